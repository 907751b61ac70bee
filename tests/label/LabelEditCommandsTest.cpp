// The editing commands on the selection: deleting with the variables and functions that go with
// the objects, an object showing another variable, and the double click that opens an object's
// editor or the label set-up.
#include "core/TDeskTop.h"
#include "core/TExtVoraError.h"
#include "label/LabelDialogs.h"
#include "label/TLabel.h"
#include "label/TLabelSettings.h"
#include "objects/TGraphics.h"
#include "objects/TObjectAnchor.h"
#include "objects/TRectangle.h"
#include "outside/image/PictureDialogs.h"
#include "support/LabelLinks.h"
#include "support/ObjectFixture.h"
#include "support/StatusRecorder.h"
#include "variables/TOperators.h"
#include "variables/TVar.h"
#include "variables/TVars.h"

#include <QImage>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using links::AddFunction;
using links::AddVar;

// Fixture for the deletion tests, which also serves the variable swap under another name. A test
// links objects to variables, selects some of them, runs one command on the label, then checks
// which objects, variables and functions remain, what was reported and how many undo steps there
// are.
class Delete : public ObjectFixture {
protected:
  TObject* showing(TVar* var, const QByteArray& name) {
    TObject* object = add(TObject::KindText, name);
    object->LinkVariable(var);
    return object;
  }
  // Clears the selection first, so that nothing an earlier step left selected takes part in the
  // next command.
  void selectOnly(std::initializer_list<TObject*> objects) {
    label.Unselect();
    for (TObject* object : objects)
      label.Select(object, true);
  }
  // Asks by ID because a deletion may have taken the variable out of the label, and a kept pointer
  // to it could not tell. The cast is there because the lookup goes through the non-const label.
  bool hasVar(int id) const { return FindVar(const_cast<TLabel&>(label).GetVariables(), id) != nullptr; }
};

// The object shows the function's input, not its output. The whole command is refused: the object
// stays, one report is made and no undo step is left behind.
TEST_F(Delete, RefusesObjectsWhoseVariableFeedsAFunction) {
  TVar* input = AddVar(label, 1, InputPrompted, "Input");
  AddFunction(label, OperatorConcatenate, {input}, {AddVar(label, 2, InputFunctionOutput, "Out")});
  TObject* object = showing(input, "Feeding");
  selectOnly({object});
  label.Delete();
  EXPECT_EQ(label.FindObject("Feeding"), object);
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_EQ(reports[0].id, TLabel::kFeedsFunction);
  EXPECT_EQ(label.GetUndoCount(), 0);
}

// The report names the parent in its message and the objects that hold it in its details. The
// child, which was not selected before, is selected afterwards.
TEST_F(Delete, RefusesObjectsOthersAreAnchoredToAndSelectsThem) {
  TObject* parent = add(TObject::KindText, "Parent");
  TObject* child = add(TObject::KindText, "Child", TLRect(3000, 1000, 4000, 1500));
  anchorX(*child, TObjectAnchor::OtherObject, "Parent", TObjectAnchor::Right, 0);
  selectOnly({parent});
  label.Delete();
  EXPECT_EQ(label.GetObjects().size(), 2u);
  EXPECT_TRUE(child->IsSelected());
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_EQ(reports[0].id, TLabel::kAnchoredObjects);
  EXPECT_TRUE(reports[0].message.contains(QStringLiteral("Name=Parent"))) << reports[0].message.toStdString();
  EXPECT_TRUE(reports[0].details.contains(QStringLiteral("Objects=Child"))) << reports[0].details.toStdString();
  EXPECT_EQ(label.GetUndoCount(), 0);
}

// Two objects share variable 1, so the two deletions show both outcomes: the variable survives the
// first and leaves with the second. The locked object does not stop the command, it only drops out
// of the selection.
TEST_F(Delete, LockedObjectsStayUnselectedAndTheRestGoAsOneStep) {
  TVar* shared = AddVar(label, 1, InputPrompted, "Shared");
  TObject* first = showing(shared, "First");
  TObject* second = showing(shared, "Second");
  TObject* locked = add(TObject::KindText, "Locked");
  locked->bLocked = true;
  selectOnly({first, locked});
  // Created after the selection is made, so that it counts only the changes the deletion causes.
  StatusRecorder status(label);
  label.Delete();
  EXPECT_EQ(status.bars.changes, 1) << "the selection info ends the deletion";
  EXPECT_EQ(label.FindObject("First"), nullptr);
  EXPECT_EQ(label.FindObject("Locked"), locked);
  EXPECT_FALSE(locked->IsSelected());
  EXPECT_TRUE(label.GetSelectedObjects().empty());
  EXPECT_TRUE(hasVar(1)) << "the second object still shows the variable";
  EXPECT_EQ(label.GetUndoCount(), 1);

  selectOnly({second});
  label.Delete();
  EXPECT_FALSE(hasVar(1)) << "gone with the last object showing it";
  // A single undo has to bring back the object together with the variable that left with it.
  EXPECT_TRUE(label.Undo());
  ASSERT_NE(label.FindObject("Second"), nullptr);
  EXPECT_TRUE(hasVar(1));
}

// The last object showing an output of a GS1-128 or currency function takes the function with it;
// an input goes too unless something else still shows or reads it.
struct FunctionCase {
  const char* name;
  int kind;
  // A second object shows variable 3, the function's other output.
  bool otherOutputShown;
  bool inputShown;
  // A second function, a subset with its own output, variable 4, reads the same input.
  bool inputRead;
  // Expected result: the function leaves, and both of its outputs leave with it.
  bool functionGoes;
  bool inputGoes;
};

class DeleteFunctionOutput : public Delete, public ::testing::WithParamInterface<FunctionCase> {};

// Each row deletes the one object showing variable 2. The flags add whatever else may still need
// the function or its input before the deletion runs.
TEST_P(DeleteFunctionOutput, TakesTheFunctionOnlyWhenNothingElseNeedsIt) {
  const FunctionCase& c = GetParam();
  TVar* input = AddVar(label, 1, InputPrompted, "Input");
  TVar* out = AddVar(label, 2, InputFunctionOutput, "Out");
  TVar* other = AddVar(label, 3, InputFunctionOutput, "Other");
  AddFunction(label, c.kind, {input}, {out, other});
  if (c.inputRead)
    AddFunction(label, OperatorSubset, {input}, {AddVar(label, 4, InputFunctionOutput, "Part")});
  TObject* object = showing(out, "Shows");
  if (c.otherOutputShown)
    showing(other, "ShowsOther");
  if (c.inputShown)
    showing(input, "ShowsInput");
  selectOnly({object});
  label.Delete();
  EXPECT_EQ(label.FindObject("Shows"), nullptr);
  // The function under test counts 1 if it stays, and the extra reader counts 1 if the row added
  // it. For InputReadByAnotherFunctionStays that is 0 + 1 = 1, for Gs1GoesWithItsInputs 0 + 0 = 0.
  EXPECT_EQ(label.GetOperators().GetItemsInContainer(), (c.functionGoes ? 0 : 1) + (c.inputRead ? 1 : 0));
  EXPECT_EQ(hasVar(2), !c.functionGoes);
  // The other output shares the function's fate even though no object showed it.
  EXPECT_EQ(hasVar(3), !c.functionGoes);
  EXPECT_EQ(hasVar(1), !c.inputGoes);
  // The input may be touched only while the label still has it. Its list of readers must have lost
  // the deleted function: one reader is left if the extra function reads it, none if the only
  // function went. No row pairs an extra reader with a function that stays, which would make two.
  if (hasVar(1)) {
    EXPECT_EQ(input->DependantOperators.GetItemsInContainer(), c.inputRead ? 1 : c.functionGoes ? 0 : 1);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DeleteFunctionOutput,
    ::testing::Values(FunctionCase{"Gs1GoesWithItsInputs", OperatorGS1, false, false, false, true, true},
                      FunctionCase{"CurrencyGoesWithItsInputs", OperatorCurrency, false, false, false, true, true},
                      FunctionCase{"StaysWhileAnotherOutputIsShown", OperatorGS1, true, false, false, false, false},
                      FunctionCase{"InputShownElsewhereStays", OperatorGS1, false, true, false, true, false},
                      FunctionCase{"InputReadByAnotherFunctionStays", OperatorCurrency, false, false, true, true, false},
                      FunctionCase{"ConcatenationKeepsItsInputs", OperatorConcatenate, false, false, false, true, false},
                      FunctionCase{"OtherKindsStay", OperatorSubset, false, false, false, false, false}),
    [](const auto& info) { return std::string(info.param.name); });

// --- Showing another variable ------------------------------------------------------------------

// Database field...: the object shows the field's variable in place of its own, which leaves the
// label; one undo step brings it back, shown again, and the field stays with its database.
using ShowVariable = Delete;

TEST_F(ShowVariable, AnObjectShowsAFieldInPlaceOfItsOwnVariableAsOneUndoStep) {
  TVar* own = AddVar(label, 1, InputPrompted, "Own");
  TVar* field = AddVar(label, 2, InputDatabaseField, "photo");
  TObject* badge = showing(own, "Badge");
  ASSERT_TRUE(label.ShowVariableOn(*badge, *field));
  EXPECT_EQ(badge->GetVariable(), field);
  EXPECT_FALSE(hasVar(1));
  EXPECT_EQ(label.GetUndoCount(), 1);
  ASSERT_TRUE(label.Undo());
  // Found again by name, and its variable checked by name too, because the test does not rely on
  // the earlier pointers after the undo.
  const TObject* back = label.FindObject("Badge");
  ASSERT_NE(back, nullptr);
  ASSERT_NE(back->GetVariable(), nullptr);
  EXPECT_EQ(back->GetVariable()->LongName, "Own");
  EXPECT_TRUE(hasVar(1));
  EXPECT_TRUE(hasVar(2));
}

// --- Double click --------------------------------------------------------------------------------

class ScriptedEditors : public LabelDialogs {
public:
  // Changes the thickness before answering, so that an accepted edit leaves a difference for undo
  // to take back.
  int RectWizard(TRectangle& box, bool) override {
    opened.push_back("box");
    box.ThicknessX = 50;
    return answer;
  }
  // Cancels every time and records only which kind of set-up was asked for.
  int LabelWizard(TLabel&, bool firstSetup, bool) override {
    opened.push_back(firstSetup ? "first setup" : "setup");
    return kCancel;
  }
  // Moves the line by 500 whatever the answer is. The caller has to throw the move away on cancel:
  // a line at 1000 ends at 1500 after OK but stays at 1000 after cancel.
  int GuideLineDialog(HWND, TGuideLine& line) override {
    opened.push_back("guide line");
    line.Point.x += 500;
    return guideLineAnswer;
  }
  int answer = kOk;
  int guideLineAnswer = kGuideLineOk;
  // Names of the dialogs in the order they opened. Comparing the whole list also proves that no
  // other one opened.
  std::vector<std::string> opened;
};

class DblClick : public ObjectFixture {
protected:
  void SetUp() override {
    ObjectFixture::SetUp();
    InstallLabelDialogs(&editors);
    label.GetScreenXY().SetupRes(254, 254);  // one pixel is ten label units
  }
  // The installed dialogs are a member of this fixture, and a picture chooser may refer to a
  // test's locals, so both are removed before they are gone.
  void TearDown() override {
    InstallLabelDialogs(nullptr);
    SetPictureChooser({});
    ObjectFixture::TearDown();
  }
  // Takes pixels, while objects are placed in label units: 200 here is 2000 on the label.
  void dblClick(int x, int y, bool allSelected = false) {
    TPoint point(x, y);
    label.DblClick(point, allSelected, false);
  }
  ScriptedEditors editors;
};

// The flag is cleared although the set-up was cancelled.
TEST_F(DblClick, EmptySpaceRunsTheSetUpOnce) {
  ASSERT_TRUE(label.IsFirstSetup());
  dblClick(10, 10);
  EXPECT_FALSE(label.IsFirstSetup());
  EXPECT_EQ(editors.opened, std::vector<std::string>{"setup"}) << "a double click is no first set-up";
}

TEST_F(DblClick, SelectedBoxOpensItsWizardAsOneUndoStep) {
  TRectangle* box = addShape(TLRect(1000, 1000, 3000, 3000));
  label.Select(box, true);
  StatusRecorder status(label);
  dblClick(200, 200);
  EXPECT_EQ(editors.opened, std::vector<std::string>{"box"});
  EXPECT_EQ(status.bars.changes, 1) << "the selection info ends the edit";
  EXPECT_EQ(box->ThicknessX, 50);
  EXPECT_TRUE(label.IsDirty());
  EXPECT_EQ(label.GetUndoCount(), 1);
  EXPECT_TRUE(label.Undo());
  EXPECT_EQ(static_cast<TRectangle*>(label.GetObjects().front())->ThicknessX, 100);
}

// The click lands at 2000, 1050, inside both the selected line and the larger unselected box.
// Neither a wizard nor the set-up may open.
TEST_F(DblClick, LinesAndUnselectedObjectsOpenNothing) {
  TRectangle* line = addShape(TLRect(1000, 1000, 3000, 1100), true);
  addShape(TLRect(0, 0, 5000, 5000));
  label.Select(line, true);
  dblClick(200, 105);
  EXPECT_TRUE(editors.opened.empty()) << "a line counts as handled: no set-up either";
  EXPECT_EQ(label.GetUndoCount(), 0);
}

struct GuideLineClickCase {
  const char* name;
  int answer;
  std::vector<int32_t> lines;
};

class DblClickGuideLine : public DblClick, public ::testing::WithParamInterface<GuideLineClickCase> {
protected:
  void TearDown() override {
    DeskTop.bGuidelinesVisible = visible;
    DblClick::TearDown();
  }
  // Read when the fixture is built, before the test turns guide lines on, because the desktop
  // setting outlives the test.
  const bool visible = DeskTop.bGuidelinesVisible;
};

// Two pixels from a vertical guide line at 1000, away from any object: its dialog, not the set-up.
TEST_P(DblClickGuideLine, OpensTheGuideLineDialogInsteadOfTheSetUp) {
  DeskTop.bGuidelinesVisible = true;
  label.AddGuideLine(false, TLPoint(1000, 0));
  editors.guideLineAnswer = GetParam().answer;
  dblClick(102, 50);
  EXPECT_EQ(editors.opened, std::vector<std::string>{"guide line"});
  std::vector<int32_t> lines;
  for (const TGuideLine& line : label.GetGuideLines())
    lines.push_back(line.Point.x);
  EXPECT_EQ(lines, GetParam().lines);
}

INSTANTIATE_TEST_SUITE_P(Answers, DblClickGuideLine,
                         ::testing::Values(GuideLineClickCase{"OkMovesIt", LabelDialogs::kGuideLineOk, {1500}},
                                           GuideLineClickCase{"DeleteRemovesIt", LabelDialogs::kGuideLineDelete, {}},
                                           GuideLineClickCase{"CancelKeepsIt", LabelDialogs::kGuideLineCancel, {1000}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(DblClick, RepickedPictureMarksTheDocumentChanged) {
  QTemporaryDir dir;
  QImage image(4, 4, QImage::Format_RGB32);
  image.fill(Qt::black);
  const QString first = dir.filePath(QStringLiteral("first.png"));
  const QString second = dir.filePath(QStringLiteral("second.png"));
  ASSERT_TRUE(image.save(first));
  ASSERT_TRUE(image.scaled(8, 8).save(second));
  auto* picture = new TGraphics(&label, label.IncObjectCount(), 1000, 1000, first);
  label.AttachObject(picture);
  label.Select(picture, true);
  // Cleared after the picture is attached and selected, so that only the new choice of file can
  // mark the document changed.
  label.SetDirty(false);
  // The chooser is offered the bare file name but answers with a full path, which the picture then
  // keeps.
  SetPictureChooser([&](const PictureDialogRequest& request) {
    EXPECT_EQ(request.fileName, QStringLiteral("first.png"));
    return second;
  });
  dblClick(100, 100, true);
  EXPECT_EQ(picture->FileName.GetWide(), second);
  EXPECT_TRUE(label.IsDirty());
  EXPECT_EQ(label.GetUndoCount(), 1);
}

TEST_F(DblClick, CancelledSetUpOnTheBackSideKeepsTheBackSideOffset) {
  TLabelSettings& settings = label.GetSettings();
  settings.bDoubleSided = true;
  settings.CurrentSide = 1;
  settings.WebX = 1;
  settings.GapX = 0;
  settings.PhysPageSizeX = 10000;
  settings.LabelSizeX = 8000;
  settings.LabelOffsetX = 500;  // the front side's
  // Stored before the offset is calculated for the back side, so the stored copy holds the front
  // side's 500 while the live value becomes the back side's.
  settings.StoreSettings();
  settings.CalculateLabelOffset();
  const int32_t back = settings.LabelOffsetX;
  // With equal offsets the checks below could not tell the two sides apart.
  ASSERT_NE(back, 500);
  label.Setup();
  EXPECT_EQ(editors.opened, std::vector<std::string>{"first setup"});
  EXPECT_EQ(settings.LabelOffsetX, back);
  settings.RestoreSettings();
  EXPECT_EQ(settings.LabelOffsetX, 500) << "the front side's offset is kept for the next set-up";
}

}  // namespace
