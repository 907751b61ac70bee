/*
 * Reaches a document's label through a runtime cast.
 */
#include "label/TLabelDocument.h"

#include "platform/TDocument.h"

TLabel* IGetLabel(TDocument* document) {
  // TLabelDocument doesn't derive from TDocument, so static_cast wouldn't do.
  auto* held = dynamic_cast<TLabelDocument*>(document);
  return held ? held->GetLabel() : nullptr;
}
