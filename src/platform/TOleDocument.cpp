/*
 * Builds new part objects from the document's storage on each call.
 */
#include "platform/TOleDocument.h"

std::vector<std::shared_ptr<TOcPart>> TOleDocument::GetParts() {
  const CompoundStorage* storage = GetStorage();
  return storage ? TOcPart::FindParts(*storage) : std::vector<std::shared_ptr<TOcPart>>{};
}
