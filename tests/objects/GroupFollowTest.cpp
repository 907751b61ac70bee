/*
 * Checks that laying out a text, barcode or picture inside a group brings the group's rectangle up
 * to date. Each parameter is a factory that builds one kind of object; the single test body groups
 * that object with a plain rectangle, shifts it and calls its Update. It does so in two selection
 * states of the group: while Moving, the group's rectangle must stay as it was, and when
 * NotSelected it must equal the union of both members.
 */
#include "objects/TGraphics.h"
#include "objects/TGroup.h"
#include "support/BarcodeLabel.h"
#include "text/TText.h"

#include <functional>

namespace {

struct MemberCase {
  const char* name;
  // A factory rather than a ready object, because the constructors need the label and an ID from
  // it, and the label exists only once the fixture does.
  std::function<TObject*(TLabel&)> make;
};

// Each kind that lays itself out: after a member's layout its group takes the members' union
// again, unless the group is being moved or resized.
class GroupFollows : public BarcodeLabel, public ::testing::WithParamInterface<MemberCase> {
protected:
  void SetUp() override {
    BarcodeLabel::SetUp();
    bindPrinter(QStringLiteral("Tandrel Thermal 203"));
  }
};

TEST_P(GroupFollows, AMembersLayoutUpdatesItsGroup) {
  TObject* member = GetParam().make(label);
  label.AttachObject(member);
  member->Update();
  TRectangle* shape = addShape(TLRect(1000, 1000, 2000, 2000));
  auto* group = new TGroup(&label, label.IncObjectCount());
  group->AddMember(*member);
  group->AddMember(*shape);
  label.AttachObject(group);
  group->Update();

  // Moving comes first: its branch puts the member back, so the second pass starts from the same
  // places.
  for (int selState : {TObject::Moving, TObject::NotSelected}) {
    const TLRect before = group->Rect;
    group->SelState = selState;
    member->Rect.Offset(8000, 6000);
    member->Update();
    if (selState == TObject::Moving) {
      EXPECT_EQ(group->Rect, before) << "a group being moved keeps its rectangle";
      member->Rect.Offset(-8000, -6000);
    } else {
      // Taken from the member's rectangle after its layout, so the check holds whatever size each
      // kind gives itself.
      TLRect united = shape->Rect;
      united |= member->Rect;
      EXPECT_EQ(group->Rect, united);
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Kinds, GroupFollows,
                         ::testing::Values(MemberCase{"Text",
                                                      [](TLabel& label) {
                                                        auto* text = new TText(&label, label.IncObjectCount(), 3000, 3000);
                                                        text->Contents = TVoraContents(QStringLiteral("grouped"));
                                                        text->GetLimits();
                                                        return text;
                                                      }},
                                           MemberCase{"Barcode",
                                                      [](TLabel& label) {
                                                        auto* barcode = new TBarcode(&label, label.IncObjectCount(), 3000, 3000);
                                                        barcode->Contents = TVoraContents(QStringLiteral("GROUPED"));
                                                        return barcode;
                                                      }},
                                           MemberCase{"Picture",
                                                      [](TLabel& label) {
                                                        auto* picture = new TGraphics(&label, label.IncObjectCount());
                                                        picture->Rect = TLRect(3000, 3000, 4000, 3500);
                                                        return picture;
                                                      }}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
