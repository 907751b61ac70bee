// What the quick print asks of the design view beyond the print's own steps.
#include "view/voraView.h"

#include "label/ViewChildFrame.h"
#include "label/TLabel.h"
#include "platform/TDocument.h"

void voraView::ShowModified() {
  if (ViewChildFrame* child = ViewData.GetChild())
    child->ShowModified(GetLabel().GetDocument() && GetLabel().GetDocument()->IsDirty());
}
