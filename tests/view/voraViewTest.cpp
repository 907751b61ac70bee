// The design view on Qt's offscreen platform.
#include "view/voraView.h"

#include "label/TLabel.h"
#include "storage/voraDocument.h"
#include "support/ErrorServerSandbox.h"
#include "support/ViewWindows.h"

#include <gtest/gtest.h>

namespace {

class DesignViewTest : public ::testing::Test, protected ErrorServerSandbox {
protected:
  voraDocument document;
  ChildFrame child;
  voraView view{document};
};

TEST_F(DesignViewTest, OpensOnTheDocumentsLabel) {
  view.GetViewData().SetChild(&child);
  view.resize(400, 300);
  view.show();
  EXPECT_EQ(view.GetLabel().GetParentWindow(), &view);
  EXPECT_EQ(view.GetState(), voraView::StateSelect);
  EXPECT_FALSE(view.grab().isNull());
}

}  // namespace
