/*
 * Keeps the font list, the size list and the style states of a text formatting bar in step with
 * the label being edited. Binding to a view, or a change of selection, runs Setup, which lists the
 * printer's fonts and then calls SelectionChanged a second time with bInSetup set. That pass shows
 * either the selection or, with nothing to show, the defaults of new texts, and both ways end in
 * SetupSizes. The lists themselves live in VoraBars, while BoldState, ItalicState, UnderlineState
 * and Justify stay here for the enablers to read later.
 */
#include "shell/ui/TTextControlBar.h"

#include "core/TDeskTop.h"
#include "core/TKonv.h"
#include "label/TLabel.h"
#include "outside/common/StrictNumber.h"
#include "outside/vprint/TVoraBasePrinter.h"
#include "platform/TCommandEnabler.h"
#include "platform/TPrintDC.h"
#include "printer/TSVisor.h"
#include "printer/TVoraPrinter.h"
#include "shell/TVoraBars.h"
#include "text/TOnScreenEdit.h"
#include "text/TRTFText.h"
#include "text/TText.h"
#include "text/TVoraRichEdit.h"
#include "text/TextConversions.h"
#include "text/TextFontLists.h"
#include "view/voraView.h"

#include <QGuiApplication>
#include <QInputMethod>
#include <QLocale>
#include <QScopedValueRollback>
#include <algorithm>
#include <array>

namespace {

constexpr int kCharSetBits = 0xFF;
constexpr int kGraphicsCapsOffset = 2;
// Sizes of a scalable font, in points.
constexpr std::array kFreeSizes{4, 5, 6, 7, 8, 9, 10, 11, 12, 14, 16, 18, 20, 22, 24, 28, 36, 48, 72};

// Unpacks the data word of a list entry. For example 0x00040500 gives font type 4, face length 5
// and character set 0.
int FontTypeOf(uint32_t data) { return static_cast<int>(data >> 16); }
int FaceLengthOf(uint32_t data) { return static_cast<int>((data >> 8) & 0xFF); }
int CharSetOf(uint32_t data) { return static_cast<int>(data & kCharSetBits); }

// ReflectSelection casts an object to TText on the strength of this test alone, so a kind may be
// added here only if its class derives from TText.
bool IsFormattedKind(int kind) {
  return kind == TObject::KindText || kind == TObject::KindParagraph || kind == TTextControlBar::kWeightBlock ||
         kind == TObject::KindRichText || kind == TObject::KindCurvedText;
}

// Yields only 0 or 1. The style states also know 2, for a selection whose parts differ, which is
// set by ReflectSelection.
int StateOf(bool on) { return on ? 1 : 0; }

// Left and centre and right as a text's justification; anything else counts as left.
int JustifyOf(const TText& text) {
  return text.Justification == 2 || text.Justification == 3 ? text.Justification : TTextControlBar::kLeft;
}

}  // namespace

TTextControlBar::TTextControlBar(TVoraFrame& frame) : TVoraControlBar(kId, frame, kCommandIds) {}

// Defined here because the header only forward-declares TText, and destroying the unique_ptr to it
// needs the complete type.
TTextControlBar::~TTextControlBar() = default;

bool TTextControlBar::WorkOnObject(int kind) const { return IsFormattedKind(kind); }

// The default text belongs to the view's label: it goes with the binding.
void TTextControlBar::ClearCurrentView() {
  TVoraControlBar::ClearCurrentView();
  DefaultText.reset();
  VoraBars.TextBarClearFontList();
  VoraBars.TextBarClearSizeList();
}

// --- Binding -------------------------------------------------------------------------------------

void TTextControlBar::CeTextBold(TCommandEnabler& enabler) {
  // The check shows the state found by the last Setup, before any new binding. A mixed state of 2
  // shows as unchecked.
  enabler.SetCheck(StateOf(BoldState == 1));
  if (!BindToActiveView(enabler, true))
    return;
  CurrentView->UpdateColorPalette(true);
  Setup();
}

// --- Font list -----------------------------------------------------------------------------------

TPrintDC* TTextControlBar::PrinterDC(TLabel& label, std::unique_ptr<TPrintDC>& temporary) {
  // When the label has its own context, temporary stays untouched. Otherwise temporary owns the
  // result, so the caller must keep it alive for as long as it uses the returned pointer.
  if (TPrintDC* dc = label.GetPrnDC())
    return dc;
  if (const TVoraBasePrinter* printer = label.GetSupervisor().GetPrinter())
    temporary = TVoraBasePrinter::CreatePrintDC(printer->GetSetup());
  return temporary.get();
}

TTextControlBar::PrinterFonts TTextControlBar::EnumeratePrinterFonts(TLabel& label, bool showCodepages) const {
  std::unique_ptr<TPrintDC> temporary;
  TPrintDC* dc = PrinterDC(label, temporary);
  PrinterFonts out;
  if (!dc)
    return out;
  // The flag is global to the desktop. The rollback puts the old value back on return, even if the
  // enumeration throws.
  const QScopedValueRollback codepages(DeskTop.bShowCodepages, showCodepages);
  TTextFontEnumStruct list;
  list.Visor = &label.GetSupervisor();
  list.PrintDC = dc;
  dc->EnumFontFamilies(QString(), [&list](const LOGFONT& font, const TEXTMETRIC& tm, int type) {
    return TextFontScriptEnumer(font, tm, type, list);
  });
  // Names, Values and PitchAndFamily are parallel lists: one index describes one font in all
  // three.
  for (qsizetype i = 0; i < list.Names.size(); ++i)
    out.fonts.push_back({list.Names[i], list.Values[static_cast<size_t>(i)], list.PitchAndFamily[static_cast<size_t>(i)]});
  out.rasterReported = list.FontType;
  return out;
}

// A font with both the TrueType and the device bit is filtered as TrueType. A font with neither
// bit is hidden only when TrueType fonts are off and printer fonts are on, so with both
// preferences off the plain screen fonts remain listed.
bool TTextControlBar::IsListed(const PrinterFont& font, bool weightBlocks) const {
  const int type = FontTypeOf(font.data);
  const bool trueType = type & Gdi::TRUETYPE_FONTTYPE;
  const bool device = type & Gdi::DEVICE_FONTTYPE;
  if (trueType && (!DeskTop.bShowTTFonts || weightBlocks))
    return false;
  if (device && !trueType && !DeskTop.bShowPrinterFonts)
    return false;
  if (!trueType && !device && !DeskTop.bShowTTFonts && DeskTop.bShowPrinterFonts)
    return false;
  // Weight blocks print in fixed-pitch fonts only.
  return !weightBlocks || (font.pitchAndFamily & 1);
}

// Only adds fonts and does not empty the list first; SelectionChanged and ClearCurrentView do
// that. Without a printer device name it returns before anything is listed or shown, so the style
// states keep their old values.
void TTextControlBar::Setup() {
  TLabel& label = CurrentLabel();
  if (label.GetPrinter().GetSetup().GetDeviceName().isEmpty())
    return;
  const bool weightBlocks = label.NumOfSelectedObjects(kWeightBlock) > 0;
  const PrinterFonts printer = EnumeratePrinterFonts(label, DeskTop.bShowCodepages);
  for (const PrinterFont& font : printer.fonts) {
    // The first raster font of the printer stays the default printer font once found.
    if ((FontTypeOf(font.data) & Gdi::DEVICE_FONTTYPE) && DeskTop.PrinterFontRaster != 1) {
      // This runs before the IsListed filter, so a font hidden by the preferences can still become
      // the default. rasterReported stands for the whole enumeration: when it is 1 the first
      // device font sticks, otherwise each later device font replaces the one before.
      DeskTop.PrinterFontName = font.name;
      DeskTop.PrinterFontData = font.data;
      DeskTop.PrinterFontRaster = printer.rasterReported;
    }
    if (IsListed(font, weightBlocks))
      VoraBars.TextBarAddFont(font.name, font.data);
  }
  // With the flag set, SelectionChanged shows the selection instead of calling Setup again.
  // Without it the two would call each other endlessly.
  const QScopedValueRollback inSetup(bInSetup, true);
  SelectionChanged(label);
}

int TTextControlBar::GetFontIndex(const LOGFONT& font) const {
  const QString face = font.FaceName();
  const int count = VoraBars.TextBarGetCount();
  for (int i = 0; i < count; ++i) {
    const QString name = VoraBars.TextBarGetFontName(i);
    const uint32_t data = VoraBars.TextBarGetFontData(i);
    // Comparing over the longer of the two lengths keeps a face from matching by its beginning
    // alone. An entry "Arial Greek" with face length 5 matches "Arial" over 5 characters, but
    // against "Arial Black" 11 characters are compared and it fails.
    const int n = std::max<qsizetype>(FaceLengthOf(data) ? FaceLengthOf(data) : name.size(), face.size());
    if (name.left(n) != face.left(n))
      continue;
    // Both sets are narrowed to signed bytes in the same way, so high values still compare equal:
    // 204 becomes -52 on both sides.
    const auto fontSet = static_cast<int8_t>(font.lfCharSet);
    const auto entrySet = static_cast<int8_t>(CharSetOf(data));
    // With code pages hidden the face alone decides. With them shown the sets must agree, except
    // that a font with the default set also accepts an entry of set 0.
    if (!DeskTop.bShowCodepages || fontSet == entrySet || (fontSet == kDefaultCharSet && entrySet == 0))
      return i;
  }
  return -1;
}

// Writes only the face, character set and pitch; the other fields of font keep the caller's
// values. With no selected entry font is left untouched.
int TTextControlBar::GetSelFont(LOGFONT& font) const {
  const int index = VoraBars.TextBarGetFontSelIndex();
  if (index < 0)
    return index;
  const QString name = VoraBars.TextBarGetFontName(index);
  const uint32_t data = VoraBars.TextBarGetFontData(index);
  font.SetFaceName(FaceLengthOf(data) ? name.left(FaceLengthOf(data)) : name);
  const bool device = FontTypeOf(data) & Gdi::DEVICE_FONTTYPE;
  // A device font keeps its own character set even when code pages are hidden; other fonts then
  // get the default set.
  font.lfCharSet = static_cast<uint8_t>(DeskTop.bShowCodepages || device ? CharSetOf(data) : kDefaultCharSet);
  font.lfPitchAndFamily = 0;
  return index;
}

// --- Selection -----------------------------------------------------------------------------------

void TTextControlBar::SelectionChanged(TLabel& label) {
  if (!CurrentView)
    return;
  // A call from outside empties both lists and goes through Setup, which comes back here with
  // bInSetup set. If Setup stops for lack of a printer, the lists stay empty.
  if (!bInSetup) {
    // The lists follow the selection (weight blocks list fixed-pitch fonts only); Setup shows it.
    VoraBars.TextBarClearFontList();
    VoraBars.TextBarClearSizeList();
    Setup();
    return;
  }
  if (!label.GetOnScreenEdit() && label.GetSelectedObjects().empty() && !label.GetRichEdit()) {
    SetDefaultValues(label);
    return;
  }
  ReflectSelection(label);
}

// Takes its source from the rich-text editor, else the in-place editor, else the first formatted
// object selected. Further objects are compared with that first one to find what is mixed.
void TTextControlBar::ReflectSelection(TLabel& label) {
  BoldState = ItalicState = UnderlineState = 0;
  bool mixedFont = false;
  bool mixedSize = false;
  TText* source = nullptr;
  // The format at the editor's selection is written into the editor's own text object, so that the
  // common code at the end can read face and size from source as in the other cases.
  if (TVoraRichEdit* editor = label.GetRichEdit()) {
    source = editor->GetRTFText();
    const TRichEdit::CharFormat format = editor->GetSelectionCharFormat();
    if (format.mask & TRichEdit::Face)
      source->LogFont.SetFaceName(format.face);
    // A twip is a twentieth of a point and sizes here are tenths, so 240 twips become 120, which
    // is 12 points.
    source->PtSizeY = format.twips / 2;
    source->PtSizeX = 0;
    // A mixed size counts as a mixed font here, so both lists lose their selection even if the
    // face is uniform.
    mixedFont = !(format.mask & TRichEdit::Face) || !(format.mask & TRichEdit::Size);
    const auto uniform = [&](unsigned bit, bool on) { return format.mask & bit ? StateOf(on) : 2; };
    BoldState = uniform(TRichEdit::Bold, format.bold);
    ItalicState = uniform(TRichEdit::Italic, format.italic);
    UnderlineState = uniform(TRichEdit::Underline, format.underline);
    const int alignment = static_cast<TRTFText*>(source)->ParagraphAlignment;
    Justify = alignment == TRTFText::kAlignLeft    ? kLeft
              : alignment == TRTFText::kAlignRight  ? kRight
              : alignment == TRTFText::kAlignCentre ? kCentre
                                                    : kMixed;
  } else if (TOnScreenEdit* editor = label.GetOnScreenEdit()) {
    source = editor->GetText();
  } else {
    for (TObject* object : label.GetSelectedObjects()) {
      if (!IsFormattedKind(object->Kind))
        continue;
      auto* text = static_cast<TText*>(object);
      const int states[3] = {StateOf(text->LogFont.lfWeight > 400), StateOf(text->LogFont.lfItalic != 0),
                             StateOf(text->LogFont.lfUnderline != 0)};
      if (!source) {
        source = text;
        BoldState = states[0];
        ItalicState = states[1];
        UnderlineState = states[2];
        Justify = JustifyOf(*text);
      } else {
        mixedFont = mixedFont || text->LogFont.FaceName() != source->LogFont.FaceName() ||
                    text->LogFont.lfCharSet != source->LogFont.lfCharSet;
        mixedSize = mixedSize || text->PtSizeY != source->PtSizeY;
        // Once a state is 2 it stays 2, because later values are only 0 or 1 and always differ
        // from it. Justify stays mixed in the same way, since JustifyOf never returns kMixed.
        for (auto [state, value] : {std::pair{&BoldState, states[0]}, {&ItalicState, states[1]}, {&UnderlineState, states[2]}})
          if (*state != value)
            *state = 2;
        if (JustifyOf(*text) != Justify)
          Justify = kMixed;
      }
      // One rich text can hold several faces or sizes, so it can make the selection mixed even
      // when it is the only object.
      if (object->Kind == TObject::KindRichText) {
        const auto* rich = static_cast<const TRTFText*>(object);
        mixedFont = mixedFont || !rich->bUniformFace;
        mixedSize = mixedSize || !rich->bUniformSize;
      }
    }
  }
  // Reached when the selection holds only objects without text formatting, such as when every kind
  // was skipped above.
  if (!source) {
    SetDefaultValues(label);
    return;
  }
  const QString face = source->LogFont.FaceName();
  if (mixedFont) {
    VoraBars.TextBarSetFontSelIndex(-1);
    // SetupSizes also picks a size, so the selection must be cleared after it. The 100 (10 points)
    // only serves to fill the list.
    SetupSizes(label, face, 100, source);
    VoraBars.TextBarSetSizeSelIndex(-1);
    return;
  }
  const int index = GetFontIndex(source->LogFont);
  // A font that the filters hide or the printer lacks is still named in the box, but with no entry
  // selected.
  if (index < 0)
    VoraBars.TextBarSetFontText(face);
  else
    VoraBars.TextBarSetFontSelIndex(index);
  SetupSizes(label, face, source->PtSizeY, source);
  if (mixedSize)
    VoraBars.TextBarSetSizeSelIndex(-1);
}

// --- Size list -----------------------------------------------------------------------------------

namespace {

// Sizes show one decimal with the user's decimal separator ("," when the locale has none).
TKonv SizeConversion() {
  TKonv konv(0);
  const QString point = QLocale().decimalPoint();
  const QByteArray separator = point.isEmpty() ? QByteArray(",") : QString(point.front()).toLatin1();
  konv.SetNumberPicture("", separator.constData(), 1, 1);
  return konv;
}

}  // namespace

// Takes tenths of a point: 105 is formatted as the number 10.5.
QString TTextControlBar::SizeText(int tenths) {
  std::string out;
  SizeConversion().NumberToString(out, tenths / 10.0, 1, false);
  return QString::fromStdString(out);
}

// A point that cannot group digits where it stands is the decimal point, as in every size box.
int TTextControlBar::ParseSize(const QString& text) {
  const std::optional<double> points = ReadTypedNumber(text, QLocale());
  return points ? static_cast<int>(std::lround(*points * 10)) : 0;
}

void TTextControlBar::SetupSizes(TLabel& label, const QString& face, int size, TText* text) {
  // Stands in when the caller has a face but no text object. It is declared at function scope
  // because text points to it until the end.
  std::unique_ptr<TText> probe;
  if (!text && !face.isEmpty()) {
    probe = std::make_unique<TText>(&label, 0);
    probe->LogFont.SetFaceName(face);
    probe->GetLimits();
    text = probe.get();
  }
  VoraBars.TextBarClearSizeList();
  // Without a text or a face, or for a font that is not stepped, the fixed list of sizes is
  // offered.
  if (!text || face.isEmpty() || text->FontKind != TText::kSteppedFont) {
    for (const int points : kFreeSizes)
      VoraBars.TextBarAddSize(QString::number(points));
  } else {
    const TAxisData& heights = text->ResizeData.AxisY;
    const TXY t720 = textconv::Make720();
    const TXY& tp = label.GetPrinterXY();
    bool matched = false;
    int below = -1;
    int first = -1;
    for (int i = 0; i < heights.nFactors; ++i) {
      // Converts a height in printer dots by way of logical units to 720 units per inch, each a
      // tenth of a point. At 300 dots per inch a height of 50 dots gives 120, or 12 points.
      const int tenths = t720.LPtoDP(tp.DPtoLP(heights.pFactors[i], false), false);
      VoraBars.TextBarAddSize(SizeText(tenths));
      // Sizes match when they round to the same whole point: 118 and 120 both give 12, while 114
      // gives 11.
      matched = matched || (tenths + 5) / 10 == (size + 5) / 10;
      if (first < 0)
        first = tenths;
      // Keeps the last smaller height in list order, which is the nearest one only while the
      // heights ascend.
      if (tenths < size)
        below = tenths;
    }
    // With heights 80, 120 and 240, a size of 170 falls back to 120, and a size of 50 to 80, the
    // first. With no heights the size stays as asked.
    if (!matched && first >= 0)
      size = below >= 0 ? below : first;
  }
  const QString shown = SizeText(size);
  const int index = VoraBars.TextBarGetSizeIndex(shown);
  if (index >= 0)
    VoraBars.TextBarSetSizeSelIndex(index);
  else
    VoraBars.TextBarSetSizeText(shown);
}

// --- Defaults ------------------------------------------------------------------------------------

void TTextControlBar::ShowDefaultStates(const TText& text) {
  // 400 is the normal weight in GDI, so anything heavier counts as bold, for instance 600.
  BoldState = StateOf(text.LogFont.lfWeight > 400);
  ItalicState = StateOf(text.LogFont.lfItalic != 0);
  UnderlineState = StateOf(text.LogFont.lfUnderline != 0);
  Justify = JustifyOf(text);
}

// DefaultText is kept between calls. It is rebuilt when the input locale or the default face
// changes; otherwise only its sizes are taken over from the freshly loaded defaults.
void TTextControlBar::SetDefaultValues(TLabel& label) {
  const QString layout = QGuiApplication::inputMethod()->locale().name();
  if (layout != KeyboardLayout) {
    KeyboardLayout = layout;
    DefaultText.reset();
  }
  if (DefaultText) {
    TText defaults(&label, 0);
    defaults.LoadDefaults();
    if (defaults.LogFont.FaceName() != DefaultText->LogFont.FaceName()) {
      DefaultText.reset();
    } else {
      DefaultText->PtSizeX = defaults.PtSizeX;
      DefaultText->PtSizeY = defaults.PtSizeY;
    }
  }
  if (!DefaultText) {
    DefaultText = std::make_unique<TText>(&label, 0);
    DefaultText->LoadDefaults();
    DefaultText->GetLimits();
  }
  int index = GetFontIndex(DefaultText->LogFont);
  const bool available = index >= 0;
  if (!available)
    index = 0;
  VoraBars.TextBarSetFontSelIndex(index);
  // Starts as a copy of the default font, so that its face is still there for SetupSizes when
  // GetSelFont finds no selected entry.
  LOGFONT font = DefaultText->LogFont;
  GetSelFont(font);
  SetupSizes(label, font.FaceName(), DefaultText->PtSizeY, DefaultText.get());
  ShowDefaultStates(*DefaultText);
  // The first listed font becomes the default of new texts.
  if (!available && VoraBars.TextBarGetCount() > 0)
    FontSelChanged();
}

// --- Commands and enablers -----------------------------------------------------------------------

bool TTextControlBar::EvCommand(int id) {
  switch (id) {
    case CmFontList: FontSelChanged(); return true;
    case CmSizeList: SizeSelChanged(); return true;
    case CmBold: case CmBoldOff: BoldClicked(id); return true;
    case CmItalic: case CmItalicOff: ItalicClicked(id); return true;
    case CmUnderline: case CmUnderlineOff: UnderlineClicked(id); return true;
    case CmLeft: case CmCentre: case CmRight: JustifyClicked(id); return true;
    case CmShowTT: ShowTTClicked(); return true;
    case CmShowPrinter: ShowPrinterClicked(); return true;
    case CmDownsize: CeDownsizeClicked(); return true;
    case CmUpsize: CeUpsizeClicked(); return true;
    default: return false;
  }
}

// CmBold is not answered here because its enabling also binds the bar to the view, in CeTextBold.
bool TTextControlBar::EvCommandEnable(TCommandEnabler& enabler) {
  switch (enabler.GetId()) {
    case CmLeft: case CmCentre: case CmRight: CeTextJustify(enabler); return true;
    case CmItalic: case CmUnderline: CeTextAttribute(enabler); return true;
    case CmShowTT: ShowTTEnabled(enabler); return true;
    case CmShowPrinter: ShowPrinterEnabled(enabler); return true;
    case CmDownsize: case CmUpsize: CeSizeEnabled(enabler); return true;
    default: return false;
  }
}

namespace {

// Either of the two bytes at offsets 2 and 3 being non-zero is enough. Data shorter than 4 bytes
// counts as no graphics.
bool HasGraphics(const TLabel& label) {
  const QByteArray caps = label.GetSupervisor().GetGraphics();
  return caps.size() >= kGraphicsCapsOffset + 2 &&
         (static_cast<uint8_t>(caps[kGraphicsCapsOffset]) | static_cast<uint8_t>(caps[kGraphicsCapsOffset + 1])) != 0;
}

void Disable(TCommandEnabler& enabler) {
  enabler.SetCheck(TCommandEnabler::Unchecked);
  enabler.Enable(false);
}

}  // namespace

void TTextControlBar::CeTextJustify(TCommandEnabler& enabler) {
  if (!CurrentView)
    return Disable(enabler);
  TLabel& label = CurrentLabel();
  if (label.GetRichEdit()) {
    enabler.Enable(true);
    return;
  }
  // The command ids run in the order of the justification values, so CmCentre gives 307 - 306 + 1
  // = 2, which is kCentre.
  enabler.SetCheck(StateOf(Justify != kMixed && enabler.GetId() - CmLeft + 1 == Justify));
  // The first object that settles the question ends the search. A plain text settles it only if it
  // has a line break, is stacked or has a variable; otherwise the next object is tried.
  for (const TObject* object : label.GetSelectedObjects()) {
    if (object->Kind == TObject::KindText) {
      const auto* text = static_cast<const TText*>(object);
      if (text->Contents.GetWide().contains(QStringLiteral("\r\n")) || text->bStackedText || text->GetVariable()) {
        enabler.Enable(true);
        return;
      }
    } else if (object->Kind == TObject::KindParagraph) {
      enabler.Enable(true);
      return;
    } else if (object->Kind == TObject::KindRichText) {
      enabler.Enable(false);
      return;
    }
  }
  // Nothing in the selection can be aligned, so the check set above is cleared as well.
  Disable(enabler);
}

void TTextControlBar::CeTextAttribute(TCommandEnabler& enabler) {
  if (!CurrentView)
    return Disable(enabler);
  enabler.Enable(true);
  // A mixed state of 2 shows as unchecked, as for bold.
  enabler.SetCheck(StateOf((enabler.GetId() == CmItalic ? ItalicState : UnderlineState) == 1));
}

void TTextControlBar::ShowTTEnabled(TCommandEnabler& enabler) {
  if (!CurrentView) {
    enabler.Enable(false);
    return;
  }
  // TrueType fonts can be switched only for a printer whose capability data reports graphics.
  enabler.Enable(HasGraphics(CurrentLabel()));
  enabler.SetCheck(StateOf(DeskTop.bShowTTFonts));
}

void TTextControlBar::ShowPrinterEnabled(TCommandEnabler& enabler) {
  if (!CurrentView) {
    enabler.Enable(false);
    return;
  }
  enabler.Enable(true);
  enabler.SetCheck(StateOf(DeskTop.bShowPrinterFonts));
}

void TTextControlBar::CeSizeEnabled(TCommandEnabler& enabler) {
  if (!CurrentView) {
    enabler.Enable(false);
    return;
  }
  TLabel& label = CurrentLabel();
  // One text, paragraph or curved text in the selection is enough; rich texts and weight blocks do
  // not count.
  const bool texts = label.NumOfSelectedObjects(TObject::KindText) + label.NumOfSelectedObjects(TObject::KindParagraph) +
                         label.NumOfSelectedObjects(TObject::KindCurvedText) > 0;
  enabler.Enable(HasGraphics(label) && texts);
}
