// The design window's control bars in the main window on Qt's offscreen platform: the text bar
// (TTextControlBar, TTextBarCommands) bound to the active design view through the frame's enabler,
// its font and size lists in the toolbar library and their combo boxes (TextBarLists), its
// formatting commands on each target; the align bar (TAlignControlBar), the database bar
// (TDBControlBar) and the idle enabling beneath them (TExBarWindow, TVoraControlBar).
#include "shell/ui/TTextControlBar.h"

#include "core/TDeskTop.h"
#include "label/TLabel.h"
#include "outside/barcode/Symbologies.h"
#include "outside/bars/ToolbarLibrary.h"
#include "outside/bars/ui/CommandBars.h"
#include "outside/bars/ui/TextBarLists.h"
#include "platform/KeyState.h"
#include "platform/TCommandEnabler.h"
#include "shell/ui/TAlignControlBar.h"
#include "shell/ui/TDBControlBar.h"
#include "shell/ui/TSideBarWindow.h"
#include "support/MainFrameFixture.h"
#include "support/SqliteLookup.h"
#include "text/TCurvedText.h"
#include "text/TOnScreenEdit.h"
#include "text/TParagraph.h"
#include "variables/TVar.h"
#include "variables/TVars.h"

#include <QLocale>
#include <QScopedValueRollback>
#include <QTest>
#include <algorithm>
#include <optional>

namespace {

using mainframe::MainFrameFixture;

class ControlBars : public MainFrameFixture {
protected:
  // New texts' defaults that a test writes go to a folder of its own and are forgotten after it.
  void SetUp() override {
    savedSystemDir = DeskTop.sSystemDir;
    DeskTop.sSystemDir = systemFolder.path();
    forgetTextDefaults();
    DeskTop.PrinterFontRaster = 0;
    MainFrameFixture::SetUp();
    frame->HoldCommandEnabling(true);
  }
  void TearDown() override {
    MainFrameFixture::TearDown();
    forgetTextDefaults();
    DeskTop.sSystemDir = savedSystemDir;
  }
  static void forgetTextDefaults() {
    for (const auto kind : {TDeskTop::Text, TDeskTop::Paragraph, TDeskTop::OfficeText, TDeskTop::OfficeParagraph})
      DeskTop.SetDefaultObjectBlock(kind, nullptr);
  }

  // A label open in the frame, its view shown plainly, the text bar bound to it.
  TLabel& openLabel() {
    document = &open(writeLabel(QStringLiteral("a.lbl")));
    plainView();
    // The text in a face of this system, as the texts the tests add.
    TText& text = hello();
    text.LogFont.SetFaceName(QStringLiteral("Liberation Sans"));
    text.LogFont.lfCharSet = 0;
    text.GetLimits();
    text.SetupSizes(false);
    text.Update();
    bind();
    return *document->GetLabel();
  }
  // The frame's enabler of 301 binds the text bar; that of 170 the align bar; 506 the database bar.
  void bind() {
    for (const int id : {static_cast<int>(TTextControlBar::CmBold), TAlignControlBar::kFirstCommand}) {
      TCommandEnabler enabler(id);
      frame->EvCommandEnable(enabler);
    }
    TCommandEnabler database(TDBControlBar::CmNewDatabase);
    frame->GetDBBar().EvCommandEnable(database);
  }
  TTextControlBar& bar() { return frame->GetTextBar(); }
  TLabel& label() { return *document->GetLabel(); }
  TText& hello() { return static_cast<TText&>(*named(label(), "Hello")); }

  template <typename Text>
  Text& add(const QByteArray& name, int size, TLPoint at = TLPoint(3000, 1000)) {
    auto* text = new Text(&label(), label().IncObjectCount(), at.x, at.y);
    text->LogFont.SetFaceName(QStringLiteral("Liberation Sans"));
    text->LogFont.lfCharSet = 0;
    text->Contents = TVoraContents(QByteArray("Text"));
    text->Name = name;
    text->PtSizeY = size;
    label().AttachObject(text);
    text->GetLimits();
    text->SetupSizes(false);
    text->Update();
    return *text;
  }
  void select(std::initializer_list<TObject*> objects) {
    label().Unselect();
    for (TObject* object : objects)
      label().Select(object, true);
    bar().SelectionChanged(label());
  }
  QStringList fontNames() const {
    QStringList names;
    for (const VBarsLibrary::FontEntry& entry : ToolbarLibrary().FontList())
      names << entry.name;
    return names;
  }
  void chooseFont(const QString& name) {
    const int index = static_cast<int>(fontNames().indexOf(name));
    ASSERT_GE(index, 0) << name.toStdString();
    ToolbarLibrary().TextBarSetFontSelIndex(index);
    bar().FontSelChanged();
  }
  static QString shownSize() { return ToolbarLibrary().TextBarGetSizeText(); }
  std::vector<int> reportedIds() const {
    std::vector<int> ids;
    for (const ErrorReport& report : reports)
      ids.push_back(report.id);
    return ids;
  }

  voraDocument* document = nullptr;
  QTemporaryDir systemFolder;
  QString savedSystemDir;
};

// --- Font list -----------------------------------------------------------------------------------

struct FilterCase {
  const char* name;
  bool trueType;
  bool printer;
  // What every listed entry must be, by its font type.
  bool (*listed)(int type);
};

class FontListFilter : public ControlBars, public ::testing::WithParamInterface<FilterCase> {};

TEST_P(FontListFilter, ListsTheFontsThePreferencesAsk) {
  const FilterCase& c = GetParam();
  const QScopedValueRollback trueType(DeskTop.bShowTTFonts, c.trueType);
  const QScopedValueRollback printer(DeskTop.bShowPrinterFonts, c.printer);
  openLabel();
  for (const VBarsLibrary::FontEntry& entry : ToolbarLibrary().FontList())
    EXPECT_TRUE(c.listed(static_cast<int>(entry.data >> 16))) << entry.name.toStdString();
  if (c.printer) {
    EXPECT_TRUE(fontNames().contains(QStringLiteral("TT Sans")));
  }
  if (c.trueType) {
    EXPECT_TRUE(fontNames().contains(QStringLiteral("Liberation Sans")));
  }
}

constexpr int kTT = Gdi::TRUETYPE_FONTTYPE;
constexpr int kDevice = Gdi::DEVICE_FONTTYPE;

INSTANTIATE_TEST_SUITE_P(
    Cases, FontListFilter,
    ::testing::Values(FilterCase{"Everything", true, true, [](int) { return true; }},
                      FilterCase{"PrinterFontsOnly", false, true, [](int type) { return (type & kDevice) && !(type & kTT); }},
                      FilterCase{"TrueTypeWithoutPrinterFonts", true, false, [](int type) { return !(type & kDevice); }},
                      FilterCase{"Neither", false, false, [](int type) { return !(type & (kDevice | kTT)); }}),
    [](const auto& info) { return std::string(info.param.name); });

// The printer's resident fonts are the default printer font; the selected text's font and size
// show in the lists and their combo boxes.
TEST_F(ControlBars, TheSelectionShowsInTheListsAndTheFirstPrinterFontIsTheDefault) {
  openLabel();
  // Without a raster answer from the driver, each resident face in turn: the last one stays.
  QString lastResident;
  for (const VBarsLibrary::FontEntry& entry : ToolbarLibrary().FontList())
    if ((entry.data >> 16) & kDevice)
      lastResident = entry.name;
  EXPECT_EQ(DeskTop.PrinterFontName, lastResident);
  EXPECT_TRUE((DeskTop.PrinterFontData >> 16) & kDevice);
  select({&hello()});
  ASSERT_GE(ToolbarLibrary().TextBarGetFontSelIndex(), 0);
  EXPECT_EQ(ToolbarLibrary().TextBarFontText(), QStringLiteral("Liberation Sans"));
  EXPECT_EQ(shownSize(), QStringLiteral("10"));
  auto* fonts = frame->findChild<TextBarList*>(QStringLiteral("FontList"));
  auto* sizes = frame->findChild<TextBarList*>(QStringLiteral("SizeList"));
  ASSERT_NE(fonts, nullptr);
  ASSERT_NE(sizes, nullptr);
  EXPECT_EQ(fonts->currentText(), QStringLiteral("Liberation Sans"));
  EXPECT_EQ(sizes->currentText(), QStringLiteral("10"));
  // A size chosen in the combo box reaches the text through the bar.
  sizes->setCurrentIndex(sizes->findText(QStringLiteral("12")));
  emit sizes->activated(sizes->currentIndex());
  QApplication::processEvents();
  EXPECT_EQ(hello().PtSizeY, 120);
}

// The TrueType and printer-font buttons switch their filter, which the list follows at once.
TEST_F(ControlBars, TheFontFilterButtonsRefillTheList) {
  const QScopedValueRollback trueType(DeskTop.bShowTTFonts, true);
  const QScopedValueRollback printer(DeskTop.bShowPrinterFonts, true);
  openLabel();
  EXPECT_TRUE(frame->EvCommand(TTextControlBar::CmShowTT));
  EXPECT_FALSE(DeskTop.bShowTTFonts);
  EXPECT_FALSE(fontNames().contains(QStringLiteral("Liberation Sans")));
  EXPECT_TRUE(fontNames().contains(QStringLiteral("TT Sans")));
  EXPECT_TRUE(frame->EvCommand(TTextControlBar::CmShowPrinter));
  EXPECT_FALSE(fontNames().contains(QStringLiteral("TT Sans")));
  EXPECT_TRUE(frame->EvCommand(TTextControlBar::CmShowTT));
  EXPECT_TRUE(fontNames().contains(QStringLiteral("Liberation Sans")));
}

// A printer font of stepped heights lists them with one decimal; a size whose whole points none of
// them has selects the one below. A scalable font lists the free sizes and selects the size asked.
TEST_F(ControlBars, AStepsFontListsItsHeightsAndSelectsTheOneBelow) {
  openLabel();
  bar().SetupSizes(label(), QStringLiteral("TT Sans"), 120, nullptr);
  const std::vector<QString> heights = ToolbarLibrary().SizeList();
  ASSERT_GE(heights.size(), 3u);
  const auto points = [](const QString& text) { return QLocale().toDouble(text); };
  for (const QString& height : heights)
    EXPECT_EQ(height.section(QLocale().decimalPoint(), 1).size(), 1) << height.toStdString();
  const long selected = ToolbarLibrary().TextBarGetSizeSelIndex();
  ASSERT_GE(selected, 0);
  EXPECT_LT(points(heights[static_cast<size_t>(selected)]), 12.0);
  EXPECT_GT(points(heights[static_cast<size_t>(selected) + 1]), 12.0);

  bar().SetupSizes(label(), QStringLiteral("Liberation Sans"), 140, nullptr);
  EXPECT_EQ(ToolbarLibrary().SizeList().front(), QStringLiteral("4"));
  EXPECT_EQ(ToolbarLibrary().TextBarGetSizeText(), QStringLiteral("14"));
}

// --- Selection -----------------------------------------------------------------------------------

TEST_F(ControlBars, MixedSizesShowTheFontAndNoSizeAndBoldIsOneUndoStep) {
  openLabel();
  TParagraph& paragraph = add<TParagraph>("Paragraph", 140);
  select({&hello(), &paragraph});
  EXPECT_EQ(ToolbarLibrary().TextBarFontText(), QStringLiteral("Liberation Sans"));
  EXPECT_LT(ToolbarLibrary().TextBarGetSizeSelIndex(), 0);
  EXPECT_TRUE(shownSize().isEmpty());

  EXPECT_TRUE(frame->EvCommand(TTextControlBar::CmBold));
  EXPECT_TRUE(hello().Get_IsBold());
  EXPECT_TRUE(paragraph.Get_IsBold());
  EXPECT_TRUE(document->IsDirty());
  EXPECT_TRUE(frame->GetBoldState());
  ASSERT_TRUE(label().Undo());
  EXPECT_FALSE(static_cast<TText*>(named(label(), "Hello"))->Get_IsBold());
  EXPECT_FALSE(static_cast<TText*>(named(label(), "Paragraph"))->Get_IsBold());
}

// The bottom side bar's Bold button shows down for a bold selection, on the grabbed pixels.
TEST_F(ControlBars, BoldShowsCheckedOnTheBar) {
  openLabel();
  TSideBarWindow* bottom = frame->GetSideBar(TSideBarWindow::Bottom);
  ASSERT_TRUE(bottom->isVisible());
  QWidget* button = bottom->GetBar()->ButtonOf(TTextControlBar::CmBold);
  ASSERT_NE(button, nullptr);
  EXPECT_EQ(button->toolTip(), QStringLiteral("Bold"));
  const auto idle = [this] {
    frame->EnableCommands();
    QApplication::processEvents();
  };
  select({&hello()});
  idle();
  const QImage up = button->grab().toImage();
  hello().LogFont.lfWeight = 700;
  select({&hello()});
  idle();
  EXPECT_EQ(ToolbarLibrary().StateOf(TTextControlBar::CmBold).check, 1);
  const QImage down = button->grab().toImage();
  EXPECT_NE(up, down) << "a checked button is drawn down";
}

// --- Formatting commands -------------------------------------------------------------------------

TEST_F(ControlBars, APickedFontAppliesAndRefillsTheSizes) {
  openLabel();
  select({&hello()});
  chooseFont(QStringLiteral("TT Sans"));
  EXPECT_EQ(hello().LogFont.FaceName(), QStringLiteral("TT Sans"));
  EXPECT_EQ(hello().FontKind, TText::kSteppedFont);
  EXPECT_NE(ToolbarLibrary().SizeList().front(), QStringLiteral("4")) << "the printer font's heights";
  EXPECT_TRUE(document->IsDirty());
}

struct SizeCase {
  const char* name;
  const char* typed;
  int size;  // the text's PtSizeY afterwards
  bool cleared;
};

class SizeList : public ControlBars, public ::testing::WithParamInterface<SizeCase> {};

TEST_P(SizeList, ATypedSizeUsesTheUsersSeparator) {
  const SizeCase& c = GetParam();
  const QLocale before;
  QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
  openLabel();
  select({&hello()});
  ToolbarLibrary().TextBarSetSizeText(QString::fromLatin1(c.typed));
  bar().SizeSelChanged();
  QLocale::setDefault(before);
  EXPECT_EQ(hello().PtSizeY, c.size);
  if (c.cleared) {
    EXPECT_LT(ToolbarLibrary().TextBarGetSizeSelIndex(), 0);
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, SizeList,
                         ::testing::Values(SizeCase{"TenAndAHalf", "10,5", 105, false},
                                           SizeCase{"PointThatCannotGroupIsTheDecimal", "10.5", 105, false},
                                           SizeCase{"ZeroClearsTheSelection", "0", 100, true},
                                           SizeCase{"EmptyChangesNothing", "", 100, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ControlBars, CentreWhileEditingInPlaceAnchorsAtTheRight) {
  openLabel();
  TText& text = hello();
  // On the selection, centre anchors at the centre.
  select({&text});
  bar().JustifyClicked(TTextControlBar::CmCentre);
  EXPECT_EQ(std::pair(text.Justification, text.AnchorPoint), std::pair(int{TTextControlBar::kCentre}, 1));
  bar().JustifyClicked(TTextControlBar::CmLeft);
  label().SetOnScreenEdit(std::make_unique<TOnScreenEdit>(&label(), &text, oseDesign, false));
  bar().JustifyClicked(TTextControlBar::CmCentre);
  EXPECT_EQ(std::pair(text.Justification, text.AnchorPoint), std::pair(int{TTextControlBar::kCentre}, 2));
}

// A font that cannot print RFID data stops at the RFID-fed text: the texts before it keep the new
// font, and the label is marked changed so that closing asks to save them.
TEST_F(ControlBars, AnRFIDTextStopsAFontChangeAndWhatChangedStaysMarked) {
  openLabel();
  // The selection runs by size: the RFID text is the middle one.
  TText& rfid = add<TText>("Tag", 100);
  rfid.SetContents(QStringLiteral("Medium text"));
  rfid.ContentsSource = TObject::kRFIDContents;
  TText& after = add<TText>("After", 100, TLPoint(3000, 2500));
  after.SetContents(QStringLiteral("A much longer text than both"));
  select({&hello(), &rfid, &after});
  document->SetDirty(false);
  chooseFont(QStringLiteral("Liberation Serif"));
  EXPECT_EQ(reportedIds(), std::vector<int>{TTextControlBar::kFontNotForRFID});
  const std::vector<TObject*>& order = label().GetSelectedObjects();
  ASSERT_EQ(order.size(), 3u);
  EXPECT_EQ(order[1], &rfid);
  EXPECT_EQ(static_cast<TText*>(order[0])->LogFont.FaceName(), QStringLiteral("Liberation Serif"));
  EXPECT_EQ(rfid.LogFont.FaceName(), QStringLiteral("Liberation Sans"));
  EXPECT_EQ(static_cast<TText*>(order[2])->LogFont.FaceName(), QStringLiteral("Liberation Sans"));
  EXPECT_TRUE(document->IsDirty());
}

TEST_F(ControlBars, UnderlineLeavesCurvedTextAlone) {
  openLabel();
  TCurvedText& curved = add<TCurvedText>("Curved", 100);
  select({&hello(), &curved});
  bar().UnderlineClicked(TTextControlBar::CmUnderline);
  bar().ItalicClicked(TTextControlBar::CmItalic);
  EXPECT_TRUE(hello().Get_IsUnderlined());
  EXPECT_FALSE(curved.Get_IsUnderlined());
  EXPECT_TRUE(curved.Get_IsItalic());
}

// With nothing selected, a font goes into the defaults of the next new text.
TEST_F(ControlBars, WithNothingSelectedAFontReachesTheNextNewText) {
  openLabel();
  select({});
  chooseFont(QStringLiteral("Liberation Serif"));
  TText next(&label(), 0);
  next.LoadDefaults();
  EXPECT_EQ(next.LogFont.FaceName(), QStringLiteral("Liberation Serif"));
  TParagraph paragraph(&label(), 0);
  paragraph.LoadDefaults();
  EXPECT_EQ(paragraph.LogFont.FaceName(), QStringLiteral("Liberation Serif"));
}

// A new text in the font picked for new texts keeps it when the printer cache is cleared (which
// binds the label to its printer again): the font is the text's chosen one, not a stand-in.
TEST_F(ControlBars, ANewTextKeepsThePickedDefaultFontThroughAClearedPrinterCache) {
  openLabel();
  select({});
  chooseFont(QStringLiteral("Liberation Serif"));
  auto* text = new TText(&label(), label().IncObjectCount(), 3000, 1000);
  text->LoadDefaults();
  text->Contents = TVoraContents(QByteArray("Serif"));
  label().AttachObject(text);
  text->GetLimits();
  text->Update();
  ASSERT_EQ(text->LogFont.FaceName(), QStringLiteral("Liberation Serif"));
  EXPECT_TRUE(frame->EvCommand(voraApp::kClearPrinterCacheCommand));
  EXPECT_EQ(text->LogFont.FaceName(), QStringLiteral("Liberation Serif"));
}

// --- Align bar -----------------------------------------------------------------------------------

TEST_F(ControlBars, CtrlAlignsLeftEdgesToTheLabelAndTheButtonsNeedASelection) {
  EXPECT_EQ(TAlignControlBar::AlignFlags(173) | TLabel::kAlignToLabel, 0x1010u);
  openLabel();
  select({});
  TCommandEnabler off(173);
  frame->EvCommandEnable(off);
  EXPECT_FALSE(off.IsEnabled());
  TObject& box = *named(label(), "Box");
  select({&box, &hello()});
  TCommandEnabler on(173);
  frame->EvCommandEnable(on);
  EXPECT_TRUE(on.IsEnabled());
  KeyState::SetCtrlHeld(true);
  EXPECT_TRUE(frame->EvCommand(173));
  KeyState::SetCtrlHeld(std::nullopt);
  EXPECT_EQ(box.GetRect().left, 0);
  EXPECT_EQ(hello().GetRect().left, 0);
  EXPECT_TRUE(document->IsDirty());
}

// --- Database bar --------------------------------------------------------------------------------

TEST_F(ControlBars, TheDatabaseBarShowsTheFirstLookupAndDeletesItUnlessUsed) {
  openLabel();
  TSeekOperator* first = AddSqliteLookup(label(), QStringLiteral("first.db"), "Customers", 0, {"Name"});
  AddSqliteLookup(label(), QStringLiteral("second.db"), "Orders", 0, {"Number"});
  TVar* output = label().GetVariables().Create("CustomerName");
  first->AddOutputVar(output);
  frame->GetDBBar().NeedUpdate();
  bind();
  EXPECT_EQ(ToolbarLibrary().DatabaseList(), std::vector<QString>{QStringLiteral("Customers")});
  EXPECT_EQ(ToolbarLibrary().DatabaseSelection(), 0);
  // The view's variable commands are on while the bar is bound, off while a text is edited in place.
  TCommandEnabler variableText(413);
  frame->EvCommandEnable(variableText);
  EXPECT_TRUE(variableText.IsEnabled());
  label().SetOnScreenEdit(std::make_unique<TOnScreenEdit>(&label(), &hello(), oseDesign, false));
  TCommandEnabler whileEditing(413);
  frame->EvCommandEnable(whileEditing);
  EXPECT_FALSE(whileEditing.IsEnabled());
  label().EndOnScreenEdit();
  bind();

  // In use: reported, nothing changes.
  hello().LinkVariable(output);
  document->SetDirty(false);
  EXPECT_TRUE(frame->EvCommand(TDBControlBar::CmDeleteDatabase));
  EXPECT_EQ(reportedIds(), std::vector<int>{1285});
  EXPECT_EQ(frame->GetDBBar().GetCurrentDatabase(), first);
  EXPECT_FALSE(document->IsDirty());

  // Unused: gone with its output; the second lookup shows.
  hello().LinkVariable(nullptr);
  EXPECT_TRUE(frame->EvCommand(TDBControlBar::CmDeleteDatabase));
  EXPECT_EQ(label().GetVariables().GetItemsInContainer(), 0);
  EXPECT_EQ(ToolbarLibrary().DatabaseList(), std::vector<QString>{QStringLiteral("Orders")});
  EXPECT_TRUE(document->IsDirty());
}

// --- Command enabling ----------------------------------------------------------------------------

// A record nothing enables went to the library once, as changed, with the pass after the start;
// then only changes go; never in a silent run.
TEST_F(ControlBars, EnablingHandsOverOnlyChanges) {
  TAlignControlBar& align = frame->GetAlignBar();
  int pushes = 0;
  const int listener = ToolbarLibrary().AddListener([&pushes] { ++pushes; });
  const auto calls = [&](int count) {
    pushes = 0;
    for (int i = 0; i < count; ++i)
      align.EnableCommands();
    return pushes;
  };
  for (const TExBarEnablerData& state : align.GetCommandStates())
    EXPECT_EQ(std::tuple(state.Check, state.Enabled, state.Changed), std::tuple(0, 0, 0)) << state.Id;
  EXPECT_EQ(calls(4), 0) << "nothing changed";
  EXPECT_FALSE(ToolbarLibrary().StateOf(TAlignControlBar::kFirstCommand).enabled);

  // The text bar's own enablers: 510 is on once bound; a silent run hands nothing over.
  openLabel();
  {
    const QScopedValueRollback silent(DeskTop.bSilent, true);
    pushes = 0;
    bar().EnableCommands();
    EXPECT_EQ(pushes, 0);
  }
  bar().EnableCommands();
  EXPECT_TRUE(ToolbarLibrary().StateOf(TTextControlBar::CmShowPrinter).enabled);
  EXPECT_EQ(ToolbarLibrary().StateOf(TTextControlBar::CmShowPrinter).check, 1);
  ToolbarLibrary().RemoveListener(listener);
}

// A closed view unbinds every bar; its lists go.
TEST_F(ControlBars, AClosedViewUnbindsTheBars) {
  openLabel();
  EXPECT_NE(bar().GetCurrentView(), nullptr);
  EXPECT_FALSE(ToolbarLibrary().FontList().empty());
  frame->GetClientWindow().closeAllSubWindows();
  QApplication::processEvents();
  EXPECT_EQ(bar().GetCurrentView(), nullptr);
  EXPECT_EQ(frame->GetDBBar().GetCurrentView(), nullptr);
  EXPECT_TRUE(ToolbarLibrary().FontList().empty());
  EXPECT_EQ(bar().windowTitle(), QStringLiteral("Text"));
  // Without a label window the object tools are off.
  TCommandEnabler textTool(204);
  frame->EvCommandEnable(textTool);
  EXPECT_TRUE(textTool.WasHandled());
  EXPECT_FALSE(textTool.IsEnabled());
}

// The barcode list lists the barcode engine's symbologies with their kind.
TEST_F(ControlBars, TheBarcodeListListsTheEnginesSymbologies) {
  const auto& list = ToolbarLibrary().BarcodeList();
  const auto qr = std::find_if(list.begin(), list.end(), [](const auto& entry) { return entry.type == Symbologies::kQrCode; });
  ASSERT_NE(qr, list.end());
  EXPECT_TRUE(qr->twoDimensional);
  const auto code128 = std::find_if(list.begin(), list.end(), [](const auto& entry) { return entry.type == Symbologies::kCode128; });
  ASSERT_NE(code128, list.end());
  EXPECT_FALSE(code128->twoDimensional);
}

}  // namespace
