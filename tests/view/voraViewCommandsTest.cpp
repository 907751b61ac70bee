// The design view's commands and enablers on Qt's offscreen platform over the fixture's label (a box
// and two texts): the tools and their presets, grouping with the anchor closure and the lock check,
// ungrouping, locking with undo, rotating, the select-by-kind enablers, the side bar's colours, the
// zoom dialog, the pages of a double-sided label, the rectangles for the selection, the questions
// that guard embedding and deleting guide lines, and the loss of every printer (voraViewTools.cpp and
// voraViewCommands.cpp).
#include "core/TDeskTop.h"
#include "dialogs/TZoomDialog.h"
#include "label/LabelDialogs.h"
#include "label/TLabel.h"
#include "objects/TGroup.h"
#include "outside/barcode/TLabelBarServer.h"
#include "outside/servers/ErrorLogServer.h"
#include "platform/TColor.h"
#include "platform/TCommandEnabler.h"
#include "platform/TXOwl.h"
#include "storage/voraAppServices.h"
#include "support/BarcodeLabel.h"
#include "support/DesignViewFixture.h"
#include "support/QuietMainFrame.h"
#include "view/ViewToolbars.h"
#include "wizards/CurrentVariableType.h"
#include "wizards/ui/TAlignDialog.h"

#include <QDialogButtonBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <algorithm>

#include <functional>
#include <string>
#include <vector>

namespace {

// An application that records the toolbox buttons it pressed, with its busy counter.
class ToolboxApplication : public voraAppServices {
public:
  // Selecting is recorded as 201 in the same list as the tool buttons, so a test can read the last
  // press without caring which of the two calls made it.
  void CheckSelect() override { pressed.push_back(201); }
  void CheckTool(int button) override { pressed.push_back(button); }
  // The print job is played by this number alone: a test raises it to 1 and puts it back to 0.
  int GetBusyCount() const override { return busy; }
  std::vector<int> pressed;
  int busy = 0;
};

// A colour bar whose index is the colour's red part; index 99 has no colour.
class ColourBar : public ViewToolbars {
public:
  // Tests that want a real colour must avoid this index; they use 100 and 200.
  static constexpr int kNoColour = 99;
  void SetCustomColors(const TColor*, int, int) override {}
  // Returns 0 when the colour was given and 1 when there is none, in which case the caller's
  // colour is left untouched. Index 200 gives TColor(200, 0, 0), so an expected colour can be
  // written straight from the index passed in.
  int GetSelectedColor(int index, TColor& color) override {
    if (index == kNoColour)
      return 1;
    color = TColor(index, 0, 0);
    return 0;
  }
  void UpdateWindowMenu(HWND, const QString&) override {}
  void RemoveWindowMenu(HWND) override {}
  void SetActiveMDIChild(HWND) override {}
};

// The main frame as far as it receives close requests.
class ClosingFrame : public QuietMainFrame {
public:
  // Counts instead of closing anything, so that a test can tell one request from two.
  void PostCloseRequest() override { ++closeRequests; }
  int closeRequests = 0;
};

}  // namespace

// Puts the recording application in place of the program's services and drives the view by its
// commands. The helpers set up a selection, ask an enabler and list the groups; the label, its
// three objects and the list of reports are inherited.
class DesignViewCommands : public DesignViewFixture {
protected:
  // The base goes first because the document is used here. The changed flag is cleared last, so a
  // later IsDirty() speaks of the test's own commands and not of the set-up.
  void SetUp() override {
    DesignViewFixture::SetUp();
    InstallAppServices(&application);
    document.SetDirty(false);
  }
  // The installed objects are reached through process-wide pointers. A ColourBar or ClosingFrame
  // is a local of the test body and has ended by now, so the pointers are dropped before the base
  // takes the rest down. The zoom callback goes for the same reason, since it captures locals by
  // reference, and the variable preset is a global that the next test would inherit.
  void TearDown() override {
    InstallAppServices(nullptr);
    InstallToolbars(nullptr);
    InstallMainFrame(nullptr);
    TZoomDialog::SetRun({});
    CurrentVariableType = kNoVariableType;
    DesignViewFixture::TearDown();
  }

  // Replaces the selection by exactly these objects. Selection is set in two places, the object's
  // own mark and the label's list, and both are set here. An empty list leaves nothing selected.
  void select(std::initializer_list<TObject*> objects) {
    label().Unselect();
    for (TObject* object : objects) {
      object->Select(1);
      label().Select(object, true);
    }
  }
  // Uses a fresh TCommandEnabler for each question, so one answer cannot colour the next. Tests
  // that also read the check mark build their own enabler with the command's id.
  bool enabled(void (voraView::*enabler)(TCommandEnabler&), int id = 0) {
    TCommandEnabler e(id);
    (view.*enabler)(e);
    return e.IsEnabled();
  }
  // Scans the label anew on each call. Commands that group or ungroup replace the groups, so fetch
  // the list again after one instead of keeping its pointers.
  std::vector<TGroup*> groups() {
    std::vector<TGroup*> found;
    for (TObject* object : label().GetObjects())
      if (object->Kind == TObject::KindGroup)
        found.push_back(static_cast<TGroup*>(object));
    return found;
  }
  // Sorted, so that comparisons do not depend on the order in which a group keeps its members: the
  // expected lists are written alphabetically, as Box, First, Second.
  static std::vector<std::string> memberNames(const TGroup& group) {
    std::vector<std::string> names;
    for (const TObject* member : group.GetMembers())
      names.push_back(member->GetName().toStdString());
    std::sort(names.begin(), names.end());
    return names;
  }
  // Message boxes answer as given and are kept.
  void answerWith(qint32 answer) {
    // The answer is captured by value and stays in force until the next call. Reports are appended
    // to the fixture's list, so a test that counts them per case has to clear the list first.
    ErrorLogServer::SetMessageBox([this, answer](const ErrorReport& report) {
      reports.push_back(report);
      return answer;
    });
  }

  // A member and not a local of SetUp(), because it has to outlive the test body: TearDown()
  // uninstalls it before the fixture is destroyed.
  ToolboxApplication application;
};

// --- Tools ---------------------------------------------------------------------------------------

TEST_F(DesignViewCommands, ToolsChooseTheirStatePressTheirButtonAndSetTheVariableKindPreset) {
  // The preset column is the value expected in the global CurrentVariableType after the command.
  // For id 421 that is 5 and for 413 it is 2, while state 22 and button 204 are the same for both.
  struct Case {
    const char* name;
    std::function<void(voraView&)> command;
    int state, button, preset;
  };
  // A marker written before each command. If it is still there afterwards the command left the
  // preset alone, which differs from the unlisted id, where the command itself writes
  // kNoVariableType.
  constexpr int kKept = -7;
  const Case cases[] = {
      {"421 variable text, database field", [](voraView& v) { v.CmObjectVarTextEx(421); }, 22, 204, 5},
      {"413 variable text, counter", [](voraView& v) { v.CmObjectVarTextEx(413); }, 22, 204, 2},
      {"427 variable paragraph, database field", [](voraView& v) { v.CmObjectVarParagraphEx(427); }, 26, 211, 5},
      {"431 variable barcode, linked variables", [](voraView& v) { v.CmObjectVarBarcodeEx(431); }, 24, 202, 6},
      {"an unlisted id presets nothing", [](voraView& v) { v.CmObjectVarBarcodeEx(999); }, 24, 202, kNoVariableType},
      {"208 keeps the preset", [](voraView& v) { v.CmObjectVarText(); }, 22, 204, kKept},
      {"212 keeps the preset", [](voraView& v) { v.CmObjectVarParagraph(); }, 26, 211, kKept},
      {"diagonal line", [](voraView& v) { v.CmObjectDiagonalLine(); }, 37, 220, kKept},
      {"clip-art picture", [](voraView& v) { v.CmObjectGraphicsClipart(); }, 31, 203, kKept},
      {"rich text", [](voraView& v) { v.CmObjectRTFText(); }, 29, 213, kKept},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CurrentVariableType = kKept;
    // Going back to the select tool gives each row the same starting point; without it
    // GetPrevState() would name the tool of the row before.
    view.CmObjectSelect();
    c.command(view);
    EXPECT_EQ(view.GetState(), c.state);
    EXPECT_EQ(view.GetPrevState(), voraView::StateSelect);
    EXPECT_EQ(view.GetStickyTool(), 0);
    ASSERT_FALSE(application.pressed.empty());
    // The list keeps the presses of earlier rows too, so only its last entry belongs to this
    // command.
    EXPECT_EQ(application.pressed.back(), c.button);
    EXPECT_EQ(CurrentVariableType, c.preset);
  }
  // Shift keeps the tool after the object is made.
  const HeldModifiers shift(Qt::ShiftModifier);
  view.CmObjectEllipse();
  EXPECT_EQ(view.GetStickyTool(), voraView::StateEllipseTool);
}

// Margin editing, the label's design lock and a print job each disable the editing commands.
TEST_F(DesignViewCommands, EditingEnablersFollowMarginModeTheDesignLockAndThePrintJob) {
  // The selected box and the guide line give the enablers that depend on one something to work
  // with. Without them the first row could not expect everything enabled, and a disabled command
  // in the other rows would prove nothing.
  select({box});
  label().AddGuideLine(true, TLPoint(0, 1500));
  using Enabler = void (voraView::*)(TCommandEnabler&);
  const Enabler enablers[] = {&voraView::CeObjectBox,     &voraView::CeObjectText,       &voraView::CeObjectEllipse,
                              &voraView::CeEditSelectAll, &voraView::CeEditUnSelectAll,  &voraView::CeLock,
                              &voraView::CeAlign,         &voraView::CeDeleteAllGuidelines, &voraView::CeRotate};
  struct Case {
    const char* name;
    std::function<void()> hold, release;
    bool enabled;
  };
  // Each row sets one condition and takes it away again, so every condition has to disable the
  // commands by itself. CmViewMargins is a toggle, which is why the same call both enters and
  // leaves margin editing.
  const Case cases[] = {
      {"free", [] {}, [] {}, true},
      {"margin editing", [this] { view.CmViewMargins(); }, [this] { view.CmViewMargins(); }, false},
      {"design lock", [this] { label().GetSettings().bDesignLocked = true; },
       [this] { label().GetSettings().bDesignLocked = false; }, false},
      {"print job", [this] { application.busy = 1; }, [this] { application.busy = 0; }, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    c.hold();
    for (const Enabler enabler : enablers)
      EXPECT_EQ(enabled(enabler), c.enabled);
    c.release();
  }
}

TEST_F(DesignViewCommands, AddGuideLineKeepsTheLineOfTheDialogOnOk) {
  struct GuideLineAnswer : LabelDialogs {
    int answer = kGuideLineCancel;
    // Writes the line on Cancel as well. The first call therefore shows that the view goes by the
    // answer and not by whether the line was changed.
    int GuideLineDialog(HWND, TGuideLine& line) override {
      line.bHorizontal = false;
      line.Point = TLPoint(2500, 0);
      return answer;
    }
  } dialogs;
  InstallLabelDialogs(&dialogs);
  view.CmAddGuideline();
  EXPECT_TRUE(label().GetGuideLines().empty());
  EXPECT_FALSE(document.IsDirty());
  dialogs.answer = LabelDialogs::kGuideLineOk;
  view.CmAddGuideline();
  // Uninstalled before the first ASSERT, which would leave the test body at once with the pointer
  // still naming a local; TearDown() does not clear this one.
  InstallLabelDialogs(nullptr);
  ASSERT_EQ(label().GetGuideLines().size(), 1u);
  EXPECT_FALSE(label().GetGuideLines()[0].bHorizontal);
  // A vertical line is placed by its x value, so the point (2500, 0) gives 2500.
  EXPECT_EQ(label().GetGuideLines()[0].Position(), 2500);
  EXPECT_TRUE(document.IsDirty());
}

// --- Grouping ------------------------------------------------------------------------------------

TEST_F(DesignViewCommands, GroupTakesAlongTheAnchorParentOfASelectedObjectAndTheParentsGroup) {
  // Box and Second form a group first. Then First alone is selected, anchored to Box, so the chain
  // runs from First to its parent Box, on to Box's group and so to Second: one selected object
  // ends in a group of three.
  select({box, secondText});
  view.CmGroup();
  ASSERT_EQ(groups().size(), 1u);
  // Told apart by its number: a new group may take the freed old one's address.
  const int old = groups().front()->ID;
  firstText->Anchor.KindX = TObjectAnchor::OtherObject;
  // The anchor refers to its parent by name, so this has to match the box's name exactly.
  firstText->Anchor.ParentX = "Box";
  select({firstText});

  view.CmGroup();

  ASSERT_EQ(groups().size(), 1u);
  EXPECT_NE(groups().front()->ID, old);
  EXPECT_EQ(memberNames(*groups().front()), (std::vector<std::string>{"Box", "First", "Second"}));
  EXPECT_TRUE(document.IsDirty());
}

TEST_F(DesignViewCommands, AGroupAmongTheSelectionIsDissolvedIntoTheNewGroup) {
  select({box, firstText});
  view.CmGroup();
  ASSERT_EQ(groups().size(), 1u);
  // The selection mixes a group of two with a single text. The result has to list three plain
  // members, not a group inside a group.
  select({groups().front(), secondText});
  TCommandEnabler e(voraView::CmGroupId);
  view.CeGroup(e);
  EXPECT_TRUE(e.IsEnabled());

  view.CmGroup();

  ASSERT_EQ(groups().size(), 1u);
  EXPECT_EQ(memberNames(*groups().front()), (std::vector<std::string>{"Box", "First", "Second"}));
  // The member's own link must follow as well, not just the group's member list.
  EXPECT_EQ(box->GetGroup(), groups().front());
}

TEST_F(DesignViewCommands, ALockedOrFixedMemberIsNamedInTheMessageAndNothingIsGrouped) {
  struct Case {
    const char* name;
    std::function<void(TObject&)> hold;
  };
  const Case cases[] = {
      {"locked", [](TObject& o) { o.bLocked = true; }},
      {"fixed", [](TObject& o) { o.bMarkerLine = true; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    reports.clear();
    // The row before left its flag set on both texts, so all four flags are cleared; otherwise the
    // second row would test locked and fixed together.
    firstText->bLocked = firstText->bMarkerLine = secondText->bLocked = secondText->bMarkerLine = false;
    c.hold(*firstText);
    c.hold(*secondText);
    select({box, firstText, secondText});
    const int count = label().GetObjectCount();
    // A refused command must not leave an undo record behind, or the user's next undo would appear
    // to do nothing.
    const int undo = label().GetUndoCount();

    view.CmGroup();

    EXPECT_TRUE(groups().empty());
    EXPECT_EQ(label().GetObjectCount(), count);
    EXPECT_EQ(label().GetUndoCount(), undo);
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].id, voraView::kLockedNotGrouped);
    // Either order of the names is accepted. The box is selected too but free, so it does not
    // appear in the list.
    EXPECT_TRUE(reports[0].message.contains(QStringLiteral("LockedObject=First,Second")) ||
                reports[0].message.contains(QStringLiteral("LockedObject=Second,First")))
        << reports[0].message.toStdString();
  }
}

TEST_F(DesignViewCommands, UngroupingTwoGroupsDissolvesBothWithAnUndoRecordEach) {
  // Another object beside the fixture's three, so that two groups of two can be made.
  auto* extra = new TRectangle(&label(), label().IncObjectCount(), 5000, 1000, 500, 500, false, false, false);
  extra->Name = "Extra";
  label().AttachObject(extra);
  select({box, firstText});
  view.CmGroup();
  select({secondText, extra});
  view.CmGroup();
  ASSERT_EQ(groups().size(), 2u);
  select({groups()[0], groups()[1]});
  const int undo = label().GetUndoCount();

  view.CmUngroup();

  EXPECT_TRUE(groups().empty());
  // Each group has its own record, so bringing both back takes two undo steps.
  EXPECT_EQ(label().GetUndoCount(), undo + 2);
  // The casts give the braced list a single element type; the pointers are of different classes.
  for (const TObject* object : {static_cast<TObject*>(box), static_cast<TObject*>(firstText), static_cast<TObject*>(extra)})
    EXPECT_EQ(object->GetGroup(), nullptr);
  TCommandEnabler e(voraView::CmUngroupId);
  view.CeUngroup(e);
  EXPECT_FALSE(e.IsEnabled());
}

// --- Aligning ------------------------------------------------------------------------------------

TEST_F(DesignViewCommands, AlignRunsTheAlignDialogAndAlignsTheSelectionOnOk) {
  // DeskTop is global, so the remembered direction is put back at the end for the tests that
  // follow.
  const int remembered = DeskTop.nAlignDirection;
  DeskTop.nAlignDirection = TLabel::kAlignLeft;
  select({box, secondText});
  // Cancel comes first: it must leave the text at its left edge of 4000, so the Ok round still has
  // something to align.
  for (const int button : {QDialogButtonBox::Cancel, QDialogButtonBox::Ok}) {
    // Queued before the command because CmAlign() does not return until its modal dialog closes.
    // The zero timer fires inside the dialog's own event loop and clicks the button there.
    QTimer::singleShot(0, [button] {
      auto* dialog = qobject_cast<TAlignDialog*>(QApplication::activeModalWidget());
      ASSERT_NE(dialog, nullptr);
      dialog->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::StandardButton(button))->click();
    });
    view.CmAlign();
    const bool ok = button == QDialogButtonBox::Ok;
    EXPECT_EQ(secondText->GetRect().left, ok ? box->GetRect().left : 4000);
    EXPECT_EQ(document.IsDirty(), ok);
  }
  DeskTop.nAlignDirection = remembered;
}

// --- Locking, rotating, selecting ------------------------------------------------------------------

TEST_F(DesignViewCommands, LockTogglesTheSelectionMarksTheDocumentChangedAndIsUndone) {
  // Starts from a mixed selection, the box locked and the text not. The first CmLock() locks both
  // instead of swapping them; only when all are locked does the next one unlock.
  box->bLocked = true;
  select({box, firstText});

  view.CmLock();
  EXPECT_TRUE(box->bLocked);
  EXPECT_TRUE(firstText->bLocked);
  EXPECT_TRUE(document.IsDirty());
  TCommandEnabler e(voraView::CmLockId);
  view.CeLock(e);
  EXPECT_EQ(e.GetCheck(), TCommandEnabler::Checked);

  view.CmLock();
  EXPECT_FALSE(box->bLocked);
  EXPECT_FALSE(firstText->bLocked);

  // Takes back just the last step, the unlocking, so both are locked again and not mixed as at the
  // start. The objects are looked up by name so that the test does not depend on undo keeping the
  // same ones.
  view.CmEditUndo();
  TObject* undoneBox = TLabel::FindObject(label().GetObjects(), QByteArray("Box"));
  TObject* undoneText = TLabel::FindObject(label().GetObjects(), QByteArray("First"));
  ASSERT_TRUE(undoneBox && undoneText);
  EXPECT_TRUE(undoneBox->bLocked);
  EXPECT_TRUE(undoneText->bLocked);
}

TEST_F(DesignViewCommands, RotateDoesNothingWhenASecondObjectCannotTurn) {
  // One object that cannot turn holds back the whole selection, although the enabler still offers
  // the command. The box alone turns afterwards, which shows that the text was the reason.
  secondText->RotateFlag = 0;
  select({box, secondText});
  const TLRect before = box->GetRect();
  ASSERT_TRUE(enabled(&voraView::CeRotate));

  view.CmRotate();

  EXPECT_EQ(box->GetRect(), before);
  EXPECT_FALSE(document.IsDirty());
  select({box});
  view.CmRotate();
  EXPECT_NE(box->GetRect(), before);
  EXPECT_TRUE(document.IsDirty());
}

TEST_F(DesignViewCommands, SelectByKindIsEnabledOnlyForKindsOnTheLabel) {
  // With the box gone only the two texts remain, so rectangles have nothing to select and
  // selecting all texts gives two. The pointer is cleared because the box is no longer on the
  // label.
  label().DetachObject(box, true);
  box = nullptr;
  struct Case {
    const char* name;
    void (voraView::*enabler)(TCommandEnabler&);
    bool enabled;
  };
  const Case cases[] = {
      {"rectangles", &voraView::CeSelectAllRectangle, false},
      {"texts", &voraView::CeSelectAllText, true},
      {"everything", &voraView::CeEditSelectAll, true},
      {"barcodes", &voraView::CeSelectAllBarcode, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(enabled(c.enabler), c.enabled);
  }
  view.CmSelectAllText();
  EXPECT_EQ(label().GetSelectedObjects().size(), 2u);
  EXPECT_EQ(view.GetState(), voraView::StateSelected);
  // Margin editing disables them all.
  view.CmViewMargins();
  EXPECT_FALSE(enabled(&voraView::CeSelectAllText));
}

// --- The side bar's colour -----------------------------------------------------------------------

TEST_F(DesignViewCommands, CtrlWithAColourFillsARectangleAndColoursAText) {
  ColourBar bar;
  InstallToolbars(&bar);
  select({box, firstText});
  const TColor boxLine = box->Color;
  const int undo = label().GetUndoCount();
  {
    // Held only inside this block, so the call with 100 further down runs without Ctrl and sets
    // the box's line colour instead of its fill.
    const HeldModifiers ctrl(Qt::ControlModifier);
    EXPECT_EQ(view.EvSidebarSetColor(200), 0);
  }
  EXPECT_EQ(box->FillColor, TColor(200, 0, 0));
  EXPECT_EQ(box->Color, boxLine);
  EXPECT_EQ(firstText->Color, TColor(200, 0, 0));
  EXPECT_EQ(firstText->ColorBarIndex, 200);
  // One record covers both objects. The plain call adds the second, and the colour that cannot be
  // given adds none, hence undo + 2 at the end.
  EXPECT_EQ(label().GetUndoCount(), undo + 1);
  EXPECT_TRUE(document.IsDirty());

  view.EvSidebarSetColor(100);
  EXPECT_EQ(box->Color, TColor(100, 0, 0));
  // A colour the bar cannot give changes nothing.
  view.EvSidebarSetColor(ColourBar::kNoColour);
  EXPECT_EQ(box->Color, TColor(100, 0, 0));
  EXPECT_EQ(label().GetUndoCount(), undo + 2);
}

// --- Zoom ----------------------------------------------------------------------------------------

TEST_F(DesignViewCommands, TheZoomDialogsResultsZoom) {
  struct Case {
    const char* name;
    int result;
    int typed;
    int percent;  // -1: unchanged
  };
  const Case cases[] = {
      {"OK takes the percent typed", TZoomDialog::kOk, 250, 250},
      {"102 is 100 percent whatever was typed", TZoomDialog::kActualSize, 250, 100},
      {"cancel keeps the zoom", TZoomDialog::kCancel, 250, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    label().Zoom(40);
    // Read back instead of assuming 40, so the comparison holds for whatever zoom the label really
    // took.
    const int before = label().GetZoomFactor();
    int offered = 0;
    bool elements = false;
    // Stands in for running the dialog: it notes what was offered, types 250 in every row and
    // returns the row's result. As the typed value is always the same, only the result code can
    // make the zoom 250, 100 or unchanged.
    TZoomDialog::SetRun([&](TZoomDialog& dialog) {
      offered = dialog.Transfer.Percent;
      elements = dialog.HasElements();
      dialog.Transfer.Percent = c.typed;
      return c.result;
    });
    view.CmViewZoom();
    EXPECT_EQ(offered, before);
    EXPECT_TRUE(elements);
    EXPECT_EQ(label().GetZoomFactor(), c.percent < 0 ? before : c.percent);
  }
}

// --- Pages ---------------------------------------------------------------------------------------

TEST_F(DesignViewCommands, FrontPageOfADoubleSidedLabelShowingItsFrontDoesNothing) {
  // A reference to the label's own settings, so CurrentSide below shows the page after each
  // command.
  TLabelSettings& s = label().GetSettings();
  s.bDoubleSided = true;
  s.CurrentSide = 0;
  select({box});
  // The command is offered even while the front is showing, so it has to cope itself: the
  // selection stays and the document is not marked changed. Really turning the page drops the
  // selection and marks the document.
  ASSERT_TRUE(enabled(&voraView::CeViewFrontPage));

  view.CmViewFrontPage();
  EXPECT_TRUE(box->IsSelected());
  EXPECT_EQ(label().GetSelectedObjects().size(), 1u);
  EXPECT_FALSE(document.IsDirty());

  view.CmViewBackPage();
  EXPECT_EQ(s.CurrentSide, 1);
  EXPECT_TRUE(label().GetSelectedObjects().empty());
  EXPECT_TRUE(document.IsDirty());
  TCommandEnabler back(voraView::CmViewBackPageId);
  view.CeViewBackPage(back);
  EXPECT_EQ(back.GetCheck(), TCommandEnabler::Checked);
}

// --- Rectangles for the selection ----------------------------------------------------------------

// The selected box goes and the selected text gets a box, whatever window has the focus.
TEST_F(DesignViewCommands, RectanglesForTheSelectionDeleteWithoutTheFocus) {
  QLineEdit elsewhere;
  elsewhere.show();
  elsewhere.setFocus();
  // Lets the focus change arrive before the command runs.
  QApplication::processEvents();
  select({box, firstText});
  // Copied beforehand, because the new box is compared with where the text stood before the
  // command.
  const TLRect text = firstText->GetRect();

  view.CmTransAddRects2();

  EXPECT_EQ(TLabel::FindObject(label().GetObjects(), QByteArray("Box")), nullptr);
  std::vector<TObject*> boxes;
  for (TObject* object : label().GetObjects())
    if (object->Kind == TObject::KindRectangle)
      boxes.push_back(object);
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0]->GetRect().left, text.left);
  EXPECT_EQ(boxes[0]->GetRect().top, text.top);
  // The grid must be in force again once the command is done, or later placing would go on without
  // it.
  EXPECT_FALSE(DeskTop.bGridSuspended);
  EXPECT_EQ(view.GetState(), voraView::StateSelect);
  EXPECT_TRUE(document.IsDirty());
}

// --- Questions -----------------------------------------------------------------------------------

// The questions offer the answer that goes on; only that answer changes the label, and a silent run
// answers no.
TEST_F(DesignViewCommands, DeletingAllGuideLinesGoesOnOnlyWithTheAnswerThatConsents) {
  struct Case {
    const char* name;
    qint32 answer;
    bool silent;
    bool deleted;
  };
  // The silent row is given the consenting answer 4 on purpose, so that only the silence can keep
  // the guide lines.
  const Case cases[] = {
      {"yes", 4, false, true},
      {"no", ErrorLogServer::kIdNo, false, false},
      {"silent", 4, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    label().AddGuideLine(true, TLPoint(0, 1500));
    ASSERT_TRUE(enabled(&voraView::CeDeleteAllGuidelines));
    reports.clear();
    answerWith(c.answer);
    // A global flag, put back straight after the command and before any check that could leave the
    // test.
    bSilentError = c.silent;
    view.CmDeleteAllGuidelines();
    bSilentError = false;
    EXPECT_EQ(label().GetGuideLines().empty(), c.deleted);
    if (!c.silent) {
      ASSERT_EQ(reports.size(), 1u);
      const auto& choices = reports[0].choices;
      EXPECT_TRUE(std::any_of(choices.begin(), choices.end(), [](const auto& x) { return x.answer == 4; }));
    }
    // Removes the line that the refused and silent rows keep, so each row starts with just its
    // own.
    label().DeleteAllGuideLines();
  }
  EXPECT_FALSE(enabled(&voraView::CeDeleteAllGuidelines));
}

TEST_F(DesignViewCommands, EmbeddingPicturesAsksWithAnAnswerThatConsents) {
  // Refusing comes first, while the document is still unchanged; the same question answered with 4
  // then marks it.
  answerWith(ErrorLogServer::kIdNo);
  view.CmTransEmbedGraphics();
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_EQ(reports[0].id, voraView::kEmbedPicturesQuestion);
  const auto& choices = reports[0].choices;
  EXPECT_TRUE(std::any_of(choices.begin(), choices.end(), [](const auto& x) { return x.answer == 4; }));
  EXPECT_FALSE(document.IsDirty());
  answerWith(4);
  view.CmTransEmbedGraphics();
  EXPECT_TRUE(document.IsDirty());
}

// --- The loss of every printer --------------------------------------------------------------------

TEST_F(DesignViewCommands, WithNoPrinterLeftOneChangeIsReportedOnceWithOneCloseRequest) {
  ClosingFrame frame;
  InstallMainFrame(&frame);
  // A second view on its own document, since the system's notice reaches each open view.
  voraDocument otherDocument;
  voraView other(otherDocument);
  Spooler::clearSources();

  // Both calls come without a turn of the event loop between them, and that makes them one change:
  // one report and one close request for two views. Once the events have been processed, a further
  // notice counts anew.
  for (voraView* v : {&view, &other})
    v->WinIniChange(QStringLiteral("Devices"));

  ASSERT_EQ(reports.size(), 1u);
  EXPECT_EQ(reports[0].id, TLabel::kNoDefaultPrinter);
  EXPECT_EQ(frame.closeRequests, 1);
  // The next change is reported again.
  QApplication::processEvents();
  view.WinIniChange(QStringLiteral("windows"));
  EXPECT_EQ(reports.size(), 2u);
  EXPECT_EQ(frame.closeRequests, 2);
  // Other sections are not the printers' business.
  view.WinIniChange(QStringLiteral("intl"));
  EXPECT_EQ(reports.size(), 2u);
}

// --- The barcode bar -----------------------------------------------------------------------------

// The label of this view has the program's barcode engine.
class DesignViewBarcodeBar : private BarcodeEngine, public DesignViewCommands {};

// BarcodeEngine is the first base class, so it is constructed before the view fixture and
// destroyed after it.
TEST_F(DesignViewBarcodeBar, ABarcodeTypeBecomesTheEnginesDefaultAndChoosesTheBarcodeTool) {
  struct Case {
    const char* name;
    int type;
    bool skipsDefaults;
  };
  const Case cases[] = {
      {"a type the engine knows", Symbologies::kQrCode, false},
      {"type 49 always starts from the engine's defaults", 49, true},
  };
  ASSERT_NE(label().GetBarServer(), nullptr);
  // The rows share one label and one engine, so the default symbology carries over from the first
  // row to the second; both expect the QR code.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    view.CmObjectSelect();
    EXPECT_EQ(view.EvSidebarNewBarcode(c.type, 0), 0);
    EXPECT_EQ(label().GetBarServer()->GetDefaultSymbology(), Symbologies::kQrCode);
    EXPECT_EQ(label().TakeSuppressDefaults(), c.skipsDefaults);
    EXPECT_EQ(view.GetState(), voraView::StateBarcodeTool);
    // The same button as for the variable barcode in the tools test, although the tool's state
    // differs from that one's 24 only if StateBarcodeTool does.
    EXPECT_EQ(application.pressed.back(), 202);
  }
}
