// The design view takes a client's requests on its label (ILabel's window requests, voraView's
// TakeRequest): an object's properties open its editor, an object is deleted with its undo step,
// and what the view has no dialog for is answered false.
#include "support/DesignViewFixture.h"

#include "label/LabelDialogs.h"
#include "label/TLabel.h"
#include "platform/AutoVariant.h"
#include "support/AutomationCalls.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using namespace automationcalls;

class RecordedEditors : public LabelDialogs {
public:
  int RectWizard(TRectangle& box, bool) override {
    opened.push_back(box.Get_ID());
    return kCancel;
  }
  std::vector<int> opened;
};

class ViewLabelRequests : public DesignViewFixture {
protected:
  void SetUp() override {
    DesignViewFixture::SetUp();
    InstallLabelDialogs(&editors);
    automation = label().GetUnknown();
  }
  void TearDown() override {
    InstallLabelDialogs(nullptr);
    DesignViewFixture::TearDown();
  }
  AutoVariant request(const char* member, int id) { return Call(automation, member, {Long(id)}); }

  RecordedEditors editors;
  AutoObjectPtr automation;
};

TEST_F(ViewLabelRequests, ObjectRequestsActOnTheObject) {
  const int id = box->Get_ID();
  EXPECT_EQ(request("ObjectProperties", id), Long(1));
  EXPECT_EQ(editors.opened, std::vector<int>{id});
  EXPECT_EQ(request("ObjectProperties", 999), Long(0));
  EXPECT_EQ(request("DeleteObject", 999), Long(0));

  const size_t objects = label().GetObjects().size();
  EXPECT_EQ(request("DeleteObject", id), Long(1));
  EXPECT_EQ(label().GetObjects().size(), objects - 1);
  EXPECT_EQ(label().FindObject(id), nullptr);
  ASSERT_TRUE(label().Undo());
  EXPECT_NE(label().FindObject(id), nullptr);
}

TEST_F(ViewLabelRequests, RequestsWithoutADialogAreNotTaken) {
  EXPECT_EQ(Call(automation, "NewFunction"), Long(0));
  EXPECT_EQ(request("FunctionProperties", 1), Long(0));
  EXPECT_EQ(request("DeleteFunction", 1), Long(0));
  auto* line = new TRectangle(&label(), label().IncObjectCount(), 500, 500, 2000, 10, true, false, false);
  label().AttachObject(line);
  EXPECT_EQ(request("ObjectProperties", line->Get_ID()), Long(0));
  EXPECT_TRUE(editors.opened.empty());
}

}  // namespace
