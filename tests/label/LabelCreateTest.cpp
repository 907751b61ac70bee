// Creating objects with the drawing tools: each kind's defaults, its wizard or typing on the label or
// the drag that sizes it, driver line thicknesses, pasted rich text, picture fitting, and the undo
// step and object number of every outcome.
#include "core/TDeskTop.h"
#include "label/LabelDialogs.h"
#include "label/TLabel.h"
#include "text/TCurvedText.h"
#include "objects/TBarcode.h"
#include "objects/TGraphics.h"
#include "objects/TRectangle.h"
#include "outside/servers/OutsideServers.h"
#include "outside/servers/RichTextEditorServer.h"
#include "outside/image/PictureDialogs.h"
#include "platform/AutoRegistry.h"
#include "platform/KeyState.h"
#include "platform/MessageBox.h"
#include "platform/TBitmap.h"
#include "platform/TMemoryDC.h"
#include "support/LabelPrinter.h"
#include "support/KeptSnapPreferences.h"
#include "support/ObjectFixture.h"
#include "support/StatusRecorder.h"
#include "text/TOnScreenEdit.h"
#include "text/TParagraph.h"
#include "text/TRTFText.h"
#include "text/TText.h"
#include "variables/TVar.h"
#include "variables/TVars.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QMimeData>
#include <QTemporaryDir>
#include <algorithm>
#include <optional>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Wizards that note what opened and answer as scripted.
class ScriptedWizards : public LabelDialogs {
public:
  // Contents change only when a test scripted some text, so an empty string stands for a user who
  // presses OK without typing. The bool reference is left as the caller set it.
  int TextWizard(TText& text, bool variableContents, bool&) override {
    if (!typed.isEmpty())
      text.Contents = TVoraContents(typed);
    return note("text", variableContents);
  }
  // Turns the data's rotate flag on whatever the answer is, so a test can see whether the value
  // reaches the finished object's own RotateFlag.
  int BarcodeWizard(TBarcode& barcode, bool variableContents, bool) override {
    barcode.BarcodeData.DataRotateFlag = 1;
    return note("barcode", variableContents);
  }
  int RectWizard(TRectangle&, bool) override { return note("box", false); }
  int EllipseWizard(TRectangle&, bool) override { return note("ellipse", false); }
  int LabelWizard(TLabel&, bool, bool) override { return note("setup", false); }

  // One answer serves every wizard. It stays in force until a test changes it, so a test that sets
  // nothing gets OK.
  int answer = kOk;
  // What the text wizard types, when anything.
  QString typed;
  // Grows with each wizard and is not cleared between clicks. A test that clicks twice has to
  // compare it after the first click or expect both entries.
  std::vector<std::string> opened;
  // Holds the value of the latest wizard only; the box, ellipse and setup wizards put it back to
  // false.
  bool variableContents = false;

private:
  // Records before answering, so a cancelled wizard appears in the list just as an accepted one
  // does.
  int note(const char* wizard, bool variable) {
    opened.push_back(wizard);
    variableContents = variable;
    return answer;
  }
};

// Replaces the process-wide dialogs, Ctrl state and creation preferences for one test and puts
// them back afterwards. A test scripts the wizards or the chooser, calls click() and then inspects
// the label through only().
class AddNew : public ObjectFixture {
protected:
  void SetUp() override {
    ObjectFixture::SetUp();
    InstallLabelDialogs(&wizards);
    // Units are hundredths of a millimetre, so the label is 100 x 50 mm. The sizes expected
    // further down, such as a fifth being 2000 x 1000, follow from these numbers.
    label.SetSize(10000, 5000);
    // The page is larger than the label in both directions, which lets a small picture keep its
    // own size.
    label.GetSettings().PageSizeX = label.GetSettings().PageSizeY = 20000;
    // Filled by position, so this list has to keep the order of the members of Saved.
    saved = {DeskTop.bDefaultOSE, DeskTop.nWizardUsage, DeskTop.sLastGraphicsDir};
    // Pins the key as not held, so that the tests don't depend on the real keyboard. TearDown
    // passes nullopt instead of false to take the pinned state away.
    KeyState::SetCtrlHeld(false);
  }
  void TearDown() override {
    // Tests that type on the label leave their editor open. It is ended while the label, the
    // wizards and the preferences of the test are still in place.
    label.EndOnScreenEdit();
    // The installed pointer refers to a member of this fixture and would dangle once the fixture
    // is destroyed.
    InstallLabelDialogs(nullptr);
    // The picture tests install a chooser that captures the fixture, so it must not outlive the
    // test.
    SetPictureChooser({});
    KeyState::SetCtrlHeld(std::nullopt);
    DeskTop.bDefaultOSE = saved.ose;
    DeskTop.nWizardUsage = saved.wizardBits;
    DeskTop.sLastGraphicsDir = saved.graphicsDir;
    ObjectFixture::TearDown();
  }

  // A click at one inch from the label's top-left corner (the screen has 96 dots per inch).
  int click(int kind, unsigned short flags = 0, int format = 0) {
    // 96 pixels at 96 dpi are one inch, or 2540 label units on each axis.
    TPoint point(96, 96);
    return label.AddNew(kind, point, flags, format);
  }
  // Gives null for an empty label and also for two or more objects, so a non-null result proves
  // that exactly one exists.
  TObject* only() const { return label.GetObjects().size() == 1 ? label.GetObjects().front() : nullptr; }
  // Only fills the clipboard. The paste itself happens in a later click() with kAddFromClipboard.
  static void paste(const QString& text) { QGuiApplication::clipboard()->setText(text); }

  struct Saved {
    bool ose;
    std::uint32_t wizardBits;
    QString graphicsDir;
  } saved{};
  ScriptedWizards wizards;
};

// --- Texts: typing on the label or the wizard --------------------------------------------------

struct TextCase {
  // Becomes the suffix of the test's name, so it must be unique within the suite and made of
  // letters, digits or underscores.
  const char* name;
  bool ose;
  bool wizardBit;
  bool ctrl;
  unsigned short flags;
  bool mask;
  bool typed;  // else the wizard opens
};

class TextTool : public AddNew, public ::testing::WithParamInterface<TextCase> {};

// The outcome is read from two sides: typing leaves an open editor and no wizard, while the wizard
// route leaves no editor and one selected object.
TEST_P(TextTool, TypesOnTheLabelOrOpensTheWizard) {
  const TextCase& c = GetParam();
  DeskTop.bDefaultOSE = c.ose;
  // Sets the single bit that the text tool consults and clears all others, so each row starts from
  // a known preference.
  DeskTop.nWizardUsage = c.wizardBit ? 2u : 0u;
  KeyState::SetCtrlHeld(c.ctrl);
  if (c.mask) {
    // The text defaults give new texts a contents mask.
    TText defaults(&label, 99, 0, 0);
    defaults.ContentsMask = QStringLiteral("###");
    // Without the saved mask the row would test an ordinary text, so the test stops here if saving
    // fails.
    ASSERT_TRUE(defaults.SaveDefaults());
  }
  EXPECT_EQ(click(TObject::KindText, c.flags), 0);
  // Saved defaults would reach later tests as well. The mask is removed right after the click,
  // ahead of the assertions that can leave the test early.
  if (c.mask) {
    TText plain(&label, 99, 0, 0);
    // A new text takes its mask from the defaults just saved, so the mask has to be emptied
    // explicitly before saving again.
    plain.ContentsMask.clear();
    plain.SaveDefaults();
  }
  if (c.typed) {
    ASSERT_NE(label.GetOnScreenEdit(), nullptr);
    EXPECT_TRUE(wizards.opened.empty());
    EXPECT_TRUE(label.GetObjects().empty());  // the editor holds the text until the edit ends
  } else {
    EXPECT_EQ(label.GetOnScreenEdit(), nullptr);
    EXPECT_EQ(wizards.opened, std::vector<std::string>{"text"});
    // Only the variable tool announces variable contents. The RFID row opens the same wizard and
    // expects false.
    EXPECT_EQ(wizards.variableContents, (c.flags & TLabel::kAddVariable) != 0);
    ASSERT_NE(only(), nullptr);
    EXPECT_TRUE(only()->IsSelected());
  }
}

// In the first rows Ctrl turns the choice round: with typing as the default and the bit clear, a
// plain click types and Ctrl opens the wizard; with the bit set it is the other way about. The
// last three rows would type by their preferences, yet the variable flag, the RFID flag or a mask
// forces the wizard.
INSTANTIATE_TEST_SUITE_P(
    Cases, TextTool,
    ::testing::Values(
        TextCase{"DefaultTypes", true, false, false, 0, false, true},
        TextCase{"CtrlOpensTheWizard", true, false, true, 0, false, false},
        TextCase{"WizardBitOpensTheWizard", true, true, false, 0, false, false},
        TextCase{"WizardBitWithCtrlTypes", true, true, true, 0, false, true},
        TextCase{"WithoutOseCtrlTypes", false, false, true, 0, false, true},
        TextCase{"WithoutOseTheWizard", false, false, false, 0, false, false},
        TextCase{"VariableToolAlwaysTheWizard", true, false, false, TLabel::kAddVariable, false, false},
        TextCase{"RfidAlwaysTheWizard", true, false, false, TLabel::kAddRFID, false, false},
        TextCase{"ContentsMaskAlwaysTheWizard", true, false, false, 0, true, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(AddNew, CurvedTextToolPlacesACurvedTextThroughTheWizard) {
  DeskTop.bDefaultOSE = true;  // even where a plain text is typed on the label
  wizards.typed = QStringLiteral("Around");
  EXPECT_EQ(click(TObject::KindCurvedText), 0);
  EXPECT_EQ(wizards.opened, std::vector<std::string>{"text"});
  ASSERT_NE(only(), nullptr);
  EXPECT_EQ(only()->Kind, TObject::KindCurvedText);
  // Kind is only a stored number, so the cast also proves that an object of the curved class was
  // built.
  EXPECT_NE(dynamic_cast<TCurvedText*>(only()), nullptr);
}

TEST_F(AddNew, RfidTextTakesItsDataFromTheTag) {
  click(TObject::KindText, TLabel::kAddRFID);
  ASSERT_NE(only(), nullptr);
  // The scripted wizard doesn't touch the source of the contents, so this value has to come from
  // the tool's flag.
  EXPECT_EQ(only()->ContentsSource, TObject::kRFIDContents);
}

TEST_F(AddNew, PastedTextIsAddedSelectedAsOneStep) {
  paste(QStringLiteral("Pasted"));
  EXPECT_EQ(click(TObject::KindText, TLabel::kAddFromClipboard, 13), 0);
  auto* text = dynamic_cast<TText*>(only());
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(text->Contents.GetWide(), QStringLiteral("Pasted"));
  EXPECT_TRUE(text->IsSelected());
  EXPECT_EQ(label.GetUndoCount(), 1);
}

// --- Wizards: one undo step on OK, nothing and the number given back on Cancel ----------------

struct WizardCase {
  const char* name;
  int kind;
  bool ctrl;
  unsigned short flags;
  const char* wizard;
};

class WizardTool : public AddNew, public ::testing::WithParamInterface<WizardCase> {};

// Both answers are tried on the same label, cancel first, so that the second click shows whether
// the first left a number or an undo step behind.
TEST_P(WizardTool, OkAddsOneSelectedObjectCancelAddsNothing) {
  const WizardCase& c = GetParam();
  KeyState::SetCtrlHeld(c.ctrl);
  // This is the running object number, not the count of objects present; it can rise without any
  // object being added.
  const int before = label.GetObjectCount();

  wizards.answer = LabelDialogs::kCancel;
  EXPECT_EQ(click(c.kind, c.flags), 0);
  EXPECT_EQ(wizards.opened, std::vector<std::string>{c.wizard});
  EXPECT_TRUE(label.GetObjects().empty());
  EXPECT_EQ(label.GetObjectCount(), before);
  EXPECT_EQ(label.GetUndoCount(), 0);

  wizards.answer = LabelDialogs::kOk;
  EXPECT_EQ(click(c.kind, c.flags), 0);
  ASSERT_NE(only(), nullptr);
  EXPECT_EQ(only()->Kind, c.kind);
  // Had the cancelled click kept its number, this object would have received before + 2.
  EXPECT_EQ(only()->ID, before + 1);
  EXPECT_TRUE(only()->IsSelected());
  EXPECT_EQ(label.GetUndoCount(), 1);
  EXPECT_TRUE(label.Undo());
  EXPECT_TRUE(label.GetObjects().empty());
}

// The text row uses the variable flag because that opens the wizard whatever the typing
// preferences are. Box and ellipse need Ctrl, since without it they wait for a drag.
INSTANTIATE_TEST_SUITE_P(
    Kinds, WizardTool,
    ::testing::Values(WizardCase{"Text", TObject::KindText, false, TLabel::kAddVariable, "text"},
                      WizardCase{"Barcode", TObject::KindBarcode, false, 0, "barcode"},
                      WizardCase{"BoxWithCtrl", TObject::KindRectangle, true, 0, "box"},
                      WizardCase{"EllipseWithCtrl", TObject::KindEllipse, true, 0, "ellipse"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(AddNew, BarcodeTakesTheTurnsItsWizardAllowed) {
  click(TObject::KindBarcode);
  ASSERT_NE(only(), nullptr);
  // The scripted wizard set only the flag of the barcode's data; the object's own flag shows that
  // AddNew carried it over after OK.
  EXPECT_EQ(only()->RotateFlag, 1);
}

TEST_F(AddNew, CreationFlagIgnoresCtrlForBoxes) {
  KeyState::SetCtrlHeld(true);
  // The flag is raised for this one click and lowered before the checks. The result must match a
  // click without Ctrl: no wizard, and a box waiting for its drag.
  label.SetCreationFlag(true);
  click(TObject::KindRectangle);
  label.SetCreationFlag(false);
  EXPECT_TRUE(wizards.opened.empty());
  ASSERT_NE(only(), nullptr);
  EXPECT_EQ(only()->SelState, TObject::Resizing);
}

// --- Shapes, paragraphs and rich texts sized by the user's drag --------------------------------

struct SizingCase {
  const char* name;
  int kind;
  int handle;
  // A width of zero means that the row makes no claim about the size.
  TLSize size;
};

class SizingTool : public AddNew, public ::testing::WithParamInterface<SizingCase> {};

// Covers the moment between the click and the drag: the object is already on the label, but its
// undo step is not counted yet. FirstDrag covers what happens when the drag ends.
TEST_P(SizingTool, WaitsForTheDragWithItsUndoRecordPending) {
  const SizingCase& c = GetParam();
  EXPECT_EQ(click(c.kind), 0);
  ASSERT_NE(only(), nullptr);
  EXPECT_EQ(only()->Kind, c.kind);
  EXPECT_EQ(only()->SelState, TObject::Resizing);
  EXPECT_EQ(only()->ResizeHandle, c.handle);
  EXPECT_TRUE(label.IsAddedObjectPending());
  EXPECT_EQ(label.GetUndoCount(), 0);
  if (c.size.cx) {
    EXPECT_EQ(TLSize(only()->W(), only()->H()), c.size);
  }
}

// A fifth of 10000 x 5000 is 2000 x 1000. The ellipse takes the smaller of the two, 1000, for both
// sides; the line keeps the width of 2000 and is 100 units, or 1 mm, high.
INSTANTIATE_TEST_SUITE_P(
    Kinds, SizingTool,
    ::testing::Values(SizingCase{"BoxAFifthOfTheLabel", TObject::KindRectangle, 8, TLSize(2000, 1000)},
                      SizingCase{"LineOneMillimetreHigh", TObject::KindLine, 5, TLSize(2000, 100)},
                      SizingCase{"InverseArea", TObject::KindInverse, 8, TLSize(2000, 1000)},
                      SizingCase{"EllipseACircleOfTheSmallerFifth", TObject::KindEllipse, 8, TLSize(1000, 1000)},
                      SizingCase{"Paragraph", TObject::KindParagraph, 8, TLSize()},
                      SizingCase{"RichText", TObject::KindRichText, 8, TLSize()}),
    [](const auto& info) { return std::string(info.param.name); });

// The end of the first drag: a paragraph opens its editor by a double click, a rich text its own;
// either is kept only with a text, as one step. A rich text brings the variable of its document, as
// a label read from a file gives it one; nothing else is added.
struct FirstDragCase {
  const char* name;
  int kind;
  int answer;
  // Feeds both the text wizard and the rich text editor, whichever the kind opens.
  const char* typed;
  // Expected wizards only. The rich text editor is not one of the label dialogs, so its rows list
  // none.
  std::vector<std::string> opened;
  bool kept;
  int variables = 0;  // the label's variables once the object is kept
};

class FirstDrag : public AddNew, public ::testing::WithParamInterface<FirstDragCase> {
protected:
  void SetUp() override {
    AddNew::SetUp();
    RegisterOutsideServers(AutoRegistry::Instance());
  }
  void TearDown() override {
    // The editor is installed through a static call and holds a reference to the test's parameter,
    // so it is removed with the test.
    RichTextEditorServer::SetEditor({});
    AddNew::TearDown();
  }
  // Declared before the device context that draws on it, since members are built in this order and
  // destroyed in reverse.
  TBitmap window{300, 300, 32};
  TMemoryDC dc{window, 96, 96};
};

TEST_P(FirstDrag, KeepsANewTextOnlyWithItsText) {
  const FirstDragCase& c = GetParam();
  wizards.answer = c.answer;
  wizards.typed = QString::fromLatin1(c.typed);
  // Both outcomes write the document; only the returned code tells an accepted edit from a
  // cancelled one.
  RichTextEditorServer::SetEditor([&c](HWND, QString& document) {
    document = QString::fromLatin1(c.typed);
    return c.answer == LabelDialogs::kOk ? RichTextEditorServer::kAccepted : RichTextEditorServer::kCancelled;
  });
  click(c.kind);
  // Taken after the click and before the drag, because the expected final size is this starting
  // size plus the dragged distance.
  const TLSize before = only() ? TLSize(only()->W(), only()->H()) : TLSize();
  TSize drag(100, 50);
  label.ResizeBy(dc, drag);
  // Ends the drag, which is when the editor opens and the object is either kept or dropped. The
  // new size has to be applied before this call.
  label.EndMoveResize(dc);
  EXPECT_EQ(wizards.opened, c.opened);
  EXPECT_FALSE(label.IsAddedObjectPending());
  // A dropped object must leave neither a pending record nor an undo step, as if the tool had not
  // been used.
  if (!c.kept) {
    EXPECT_TRUE(label.GetObjects().empty());
    EXPECT_EQ(label.GetUndoCount(), 0);
    return;
  }
  ASSERT_NE(only(), nullptr);
  EXPECT_EQ(only()->SelState, TObject::Selected);
  // The box is as wide and as high as the user drew it, whatever its first proportions.
  const TLSize dragged = label.GetScreenXY().DPtoLP(TSize(100, 50));
  // For the box row: 100 x 50 pixels at 96 dpi are about 2646 x 1323 units, so 2000 x 1000 grows
  // to about 4646 x 2323.
  EXPECT_EQ(TLSize(only()->W(), only()->H()), TLSize(before.cx + dragged.cx, before.cy + dragged.cy));
  EXPECT_EQ(label.GetVariables().GetItemsInContainer(), c.variables);
  EXPECT_EQ(label.GetUndoCount(), 1);
  // A single undo takes away the object together with its dragged size and its text.
  EXPECT_TRUE(label.Undo());
  EXPECT_TRUE(label.GetObjects().empty());
}

// The empty paragraph is answered with OK and is still dropped, so it is the missing text that
// decides there and not the answer.
INSTANTIATE_TEST_SUITE_P(
    Kinds, FirstDrag,
    ::testing::Values(
        FirstDragCase{"TypedParagraph", TObject::KindParagraph, LabelDialogs::kOk, "Typed", {"text"}, true},
        FirstDragCase{"EmptyParagraph", TObject::KindParagraph, LabelDialogs::kOk, "", {"text"}, false},
        FirstDragCase{"CancelledParagraph", TObject::KindParagraph, LabelDialogs::kCancel, "", {"text"}, false},
        FirstDragCase{"TypedRichText", TObject::KindRichText, LabelDialogs::kOk,
                      "{\\rtf1{\\fonttbl{\\f0 Liberation Sans;}}\\f0\\fs20 Typed}", {}, true, 1},
        FirstDragCase{"CancelledRichText", TObject::KindRichText, LabelDialogs::kCancel, "", {}, false},
        FirstDragCase{"Box", TObject::KindRectangle, LabelDialogs::kOk, "", {}, true}),
    [](const auto& info) { return std::string(info.param.name); });

// --- Snapping the click --------------------------------------------------------------------------

struct CreateSnapCase {
  const char* name;
  bool grid;
  bool verticalLine;
  bool horizontalLine;
  TLPoint at;
};

class CreateSnap : public AddNew, public ::testing::WithParamInterface<CreateSnapCase> {
protected:
  void SetUp() override {
    AddNew::SetUp();
    DeskTop.bGuidelinesVisible = DeskTop.bSnapToGuidelines = true;
    // With no offset the grid lines lie at multiples of 1000 units, which makes 3000 the nearest
    // one to a click at 2540.
    DeskTop.gridSizeX = DeskTop.gridSizeY = TUnit(TUnit::Mm, 10.0, 300);
    DeskTop.gridOffsetX = DeskTop.gridOffsetY = TUnit(TUnit::Mm, 0.0, 300);
  }
  // Constructed with the fixture, and so before SetUp changes the snapping preferences.
  KeptSnapPreferences keptSnapping;
};

// The click lies at (2540, 2540); guide lines 160 units (6 pixels) away, a grid of 10 mm.
TEST_P(CreateSnap, GuideLinesFirstThenTheGridForWhatIsLeft) {
  const CreateSnapCase& c = GetParam();
  DeskTop.bSnapToGrid = c.grid;
  // Each guide line settles one axis only: the vertical one offers x = 2700, to the right of the
  // click, and the horizontal one y = 2380, above it.
  if (c.verticalLine)
    label.AddGuideLine(false, TLPoint(2700, 0));
  if (c.horizontalLine)
    label.AddGuideLine(true, TLPoint(0, 2380));
  click(TObject::KindRectangle);
  ASSERT_NE(only(), nullptr);
  EXPECT_EQ(only()->GetRect().TopLeft(), c.at);
}

// With the vertical line alone, x goes to 2700 and y is left to the grid, 3000. With both lines
// the grid has no say; it would have pulled the corner to other values.
INSTANTIATE_TEST_SUITE_P(
    Cases, CreateSnap,
    ::testing::Values(CreateSnapCase{"NothingToSnapTo", false, false, false, {2540, 2540}},
                      CreateSnapCase{"Grid", true, false, false, {3000, 3000}},
                      CreateSnapCase{"VerticalLineThenTheGrid", true, true, false, {2700, 3000}},
                      CreateSnapCase{"BothLinesLeaveNoGrid", true, true, true, {2700, 2380}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(AddNew, EndsWithTheSelectionInfoUpdatingTheBarsButForShapes) {
  StatusRecorder status(label);
  click(TObject::KindText, TLabel::kAddVariable);
  EXPECT_EQ(status.bars.changes, 1);
  EXPECT_FALSE(status.child.info.isEmpty());
  // Removes the text so that only() finds the rectangle after the next click; with two objects it
  // would return null.
  label.DetachObject(only(), true);
  click(TObject::KindRectangle);
  // Still 1 from the text: the shape did not touch the bars, though the next check shows that the
  // selection info was renewed.
  EXPECT_EQ(status.bars.changes, 1);
  EXPECT_EQ(status.child.info, only()->GetInfoString());
}

TEST_F(AddNew, NewParagraphIsMarkedForItsEditor) {
  click(TObject::KindParagraph);
  auto* paragraph = dynamic_cast<TParagraph*>(only());
  ASSERT_NE(paragraph, nullptr);
  // The mark is set by the click itself, before any drag has given the paragraph its size.
  EXPECT_TRUE(paragraph->bNewParagraph);
}

TEST_F(AddNew, DriverLineThicknessesStopAtOneMillimetre) {
  // 24 dots at 203 dpi are 3 mm.
  const auto printer = BindLabelPrinter(label, {{"Capabilities/Box", "1 1 9999 1 9999 24 24 0x1 0 0 0 0 0x0"},
                                                {"Capabilities/Line", "1 1 9999 1 9999 24 0x1 0"}});
  click(TObject::KindRectangle);
  auto* box = dynamic_cast<TRectangle*>(only());
  ASSERT_NE(box, nullptr);
  // The driver's default of 3 mm would be 300 units; it is cut to 100, which is 1 mm.
  EXPECT_EQ(box->ThicknessX, 100);
  EXPECT_EQ(box->ThicknessY, 100);
  label.DetachObject(box, true);

  click(TObject::KindLine);
  auto* line = dynamic_cast<TRectangle*>(only());
  ASSERT_NE(line, nullptr);
  // A line keeps its thickness in another field than the box, so the limit has to hold there
  // separately.
  EXPECT_EQ(line->RoundThickness, 100);
}

TEST_F(AddNew, BoxAroundTheSelectionHasHairlinesAndIsOneStep) {
  const auto printer = BindLabelPrinter(label);
  label.Select(addShape(TLRect(1000, 1000, 4000, 3000)), true);
  // For the rectangle tool this flag asks for a box around the selection, not for variable
  // contents.
  click(TObject::KindRectangle, TLabel::kAddVariable);
  // Two objects are on the label now, so only() would give null. The new box is found by the last
  // number handed out.
  auto* box = dynamic_cast<TRectangle*>(label.FindObject(label.GetObjectCount()));
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(box->GetRect().Size(), TLSize(3000, 2000)) << "the size of the selection";
  // A hairline is one printer dot, converted for each axis separately because the two resolutions
  // may differ.
  EXPECT_EQ(box->ThicknessX, label.GetPrinterXY().DPtoLP(1, true));
  EXPECT_EQ(box->ThicknessY, label.GetPrinterXY().DPtoLP(1, false));
  EXPECT_EQ(box->SelState, TObject::NotSelected);
  EXPECT_EQ(label.GetUndoCount(), 1);
}

// --- Pasted rich text ---------------------------------------------------------------------------

TEST_F(AddNew, PastedRichTextUpToItsLimitGetsAVariableOfItsOwn) {
  paste(QString(TLabel::kMaxPastedRichText, QLatin1Char('x')));
  EXPECT_EQ(click(TObject::KindRichText, TLabel::kAddFromClipboard, 13), 0);
  // The same text is pasted again on purpose: the second object must get a variable of its own and
  // not share the first one's.
  EXPECT_EQ(click(TObject::KindRichText, TLabel::kAddFromClipboard, 13), 0);
  ASSERT_EQ(label.GetObjects().size(), 2u);
  std::vector<QByteArray> names;
  for (TObject* object : label.GetObjects()) {
    ASSERT_NE(object->GetVariable(), nullptr);
    EXPECT_EQ(object->GetVariable()->InputType, InputRichText);
    // The pasted text spans the full label width of 10000 and half of its height, 2500 of 5000.
    EXPECT_EQ(object->W(), 10000);
    EXPECT_EQ(object->H(), 2500);
    names.push_back(object->GetVariable()->Name);
  }
  // Sorted because the order of the objects in the label is not what is being tested.
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<QByteArray>{"RTF1", "RTF2"}));
  EXPECT_EQ(label.GetUndoCount(), 2);
}

TEST_F(AddNew, PastedRichTextOverItsLimitIsRefusedWithABeep) {
  std::vector<unsigned> beeps;
  SetMessageBeepHandler([&](unsigned type) { beeps.push_back(type); });
  paste(QString(TLabel::kMaxPastedRichText + 1, QLatin1Char('x')));
  const int before = label.GetObjectCount();
  // A refusal returns -1, unlike a cancelled wizard or picture dialog, which returns 0.
  EXPECT_EQ(click(TObject::KindRichText, TLabel::kAddFromClipboard, 13), -1);
  // The handler refers to the local vector, so it is taken out before any check and before the
  // vector goes away.
  SetMessageBeepHandler({});
  EXPECT_EQ(beeps, std::vector<unsigned>{MB_OK});
  EXPECT_TRUE(label.GetObjects().empty());
  EXPECT_TRUE(label.GetVariables().IsEmpty());
  EXPECT_EQ(label.GetObjectCount(), before);
  EXPECT_EQ(label.GetUndoCount(), 0);
}

// --- Pictures -------------------------------------------------------------------------------------

class PictureTool : public AddNew {
protected:
  // A PNG of that many pixels, chosen in the picture dialog.
  QString choosePicture(int width, int height) {
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::black);
    const QString path = dir.filePath(QStringLiteral("p%1x%2.png").arg(width).arg(height));
    // A fatal assertion needs a function returning void, so this helper can only note the failure
    // and go on.
    EXPECT_TRUE(image.save(path));
    // The path is copied into the chooser, which runs after this function has returned. Each
    // request is kept so that a test can see how the dialog was asked for.
    SetPictureChooser([this, path](const PictureDialogRequest& request) {
      requests.push_back(request);
      return path;
    });
    return path;
  }
  TGraphics* picture() const { return dynamic_cast<TGraphics*>(only()); }

  QTemporaryDir dir;
  std::vector<PictureDialogRequest> requests;
};

// No chooser is installed here, and AddNew treats that like a dialog the user closed without a
// choice.
TEST_F(PictureTool, CancelledDialogAddsNothing) {
  const int before = label.GetObjectCount();
  EXPECT_EQ(click(TObject::KindPicture), 0);
  EXPECT_TRUE(label.GetObjects().empty());
  EXPECT_EQ(label.GetObjectCount(), before);
}

TEST_F(PictureTool, PictureThatFitsThePageKeepsItsSizeAndTheFolderIsRemembered) {
  const QString path = choosePicture(30, 20);
  EXPECT_EQ(click(TObject::KindPicture), 0);
  ASSERT_NE(picture(), nullptr);
  EXPECT_EQ(picture()->FileName.GetWide(), path);
  // The natural size is the pixel count at the printer's resolution, not at the screen's.
  const TLSize natural = label.GetPrinterXY().DPtoLP(picture()->PixelSize);
  EXPECT_EQ(TLSize(picture()->W(), picture()->H()), natural);
  EXPECT_TRUE(picture()->IsSelected());
  EXPECT_EQ(label.GetUndoCount(), 1);
  EXPECT_EQ(DeskTop.sLastGraphicsDir, dir.path());
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_FALSE(requests[0].clipArt);
}

TEST_F(PictureTool, PictureLargerThanThePageFitsTheLabelKeepingItsProportions) {
  // At 300 dpi the picture is about 33867 units wide against a page of 12000, so it has to be
  // scaled; the target is then the label, 10000 wide, and not the page.
  label.GetSettings().PageSizeX = label.GetSettings().PageSizeY = 12000;
  // 4000 x 1000 pixels at 300 dpi: about 339 x 85 mm, wider than the 100 x 50 mm label.
  choosePicture(4000, 1000);
  click(TObject::KindPicture, TLabel::kAddClipArt);
  ASSERT_NE(picture(), nullptr);
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_TRUE(requests[0].clipArt);
  // Three dots in all are left free across the width. They are converted as two and one because
  // each conversion rounds to whole units by itself.
  const int32_t p2 = label.GetCurrentXY().DPtoLP(2, true);
  EXPECT_EQ(picture()->W(), 10000 - p2 - label.GetCurrentXY().DPtoLP(1, true));
  // The height is rounded to whole units, so the ratio of 4 to 1 is checked with a tolerance.
  EXPECT_NEAR(double(picture()->W()) / picture()->H(), 4.0, 0.05);
}

TEST_F(PictureTool, UnreadablePictureIsReportedAndGivenUp) {
  const QString path = dir.filePath(QStringLiteral("broken.png"));
  QFile broken(path);
  ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
  broken.write("not a picture");
  // Closing writes the bytes out, so the picture loader finds a file that exists but holds no
  // image.
  broken.close();
  SetPictureChooser([path](const PictureDialogRequest&) { return path; });
  const int before = label.GetObjectCount();
  EXPECT_EQ(click(TObject::KindPicture), 0);
  EXPECT_TRUE(label.GetObjects().empty());
  EXPECT_EQ(label.GetObjectCount(), before);
  // Exactly one message reaches the user. Otherwise the outcome equals a cancelled dialog: result
  // 0, no object and the number given back.
  ASSERT_EQ(reports.size(), 1u);
}

TEST_F(AddNew, OtherKindsMakeNothingButTakeANumber) {
  const int before = label.GetObjectCount();
  EXPECT_EQ(click(TObject::KindOle), 0);
  EXPECT_TRUE(label.GetObjects().empty());
  // Unlike a cancelled wizard, this path keeps the number it took, so the next object would be
  // numbered before + 2.
  EXPECT_EQ(label.GetObjectCount(), before + 1);
}

}  // namespace
