// The text bar's formatting commands. Each change goes to the first target there is: the rich-text
// editor's selection, the text of the in-place editor (no undo record), the selected objects (one
// undo step), or the defaults of new texts.
#include "shell/ui/TTextControlBar.h"

#include "core/ErrorHandler.h"
#include "core/TDeskTop.h"
#include "label/TLabel.h"
#include "platform/TMemoryDC.h"
#include "platform/TPrintDC.h"
#include "printer/TSVisor.h"
#include "printer/TVoraPrinter.h"
#include "shell/TVoraBars.h"
#include "text/TOnScreenEdit.h"
#include "text/TParagraph.h"
#include "text/TRTFText.h"
#include "text/TText.h"
#include "text/TVoraRichEdit.h"
#include "text/TextFontLists.h"
#include "text/TextFormatFilter.h"
#include "variables/TFormat.h"
#include "view/voraView.h"

#include <QScopedValueRollback>
#include <optional>

namespace {

constexpr int kHebrew = 177;
constexpr int kArabic = 178;
constexpr uint16_t kEmphasisCap = 2;
constexpr int kFontCapsOffset = 2;
constexpr unsigned kAlignmentMask = 8;

bool IsPlainTextKind(int kind) {
  return kind == TObject::KindText || kind == TObject::KindParagraph || kind == TTextControlBar::kWeightBlock ||
         kind == TObject::KindCurvedText;
}

void RecordUndoStep(TLabel& label) {
  label.RecordChange(LabelUndoRing::kNoteSelection);
  label.RecordChange(LabelUndoRing::kChangeChanged, label.GetSelectedObjects());
}

// Lays the text out again and has it drawn.
void Relayout(TText& text) {
  text.bNeedsUpdate = true;
  text.Update();
  text.Invalidate();
}

// The in-place editor gives up the focus for the change and takes the text's new layout after it.
template <typename Change>
void ChangeInPlace(TOnScreenEdit& editor, Change change) {
  editor.KillFocus();
  change(*editor.GetText());
  editor.GetText()->Update();
  editor.Setup();
  editor.ReCalcLines();
  editor.SetFocus();
}

// The defaults of new texts take the change.
template <typename Change>
void ChangeDefaults(TLabel& label, Change change) {
  TText defaults(&label, 0);
  defaults.LoadDefaults();
  change(defaults);
  defaults.SaveDefaults();
}

}  // namespace

// --- Shared steps --------------------------------------------------------------------------------

void TTextControlBar::Refresh(TLabel& label) {
  label.RecheckElements();
  MarkDocumentChanged();
  CurrentView->Invalidate();
}

void TTextControlBar::FocusView() {
  const QScopedValueRollback ignore(bIgnoreChange, true);
  CurrentView->setFocus();
}

// The change goes to the in-place editor's text (inPlace), or after one undo step to each selected
// object until eachObject answers false; true when one of them took it and the label needs the
// refresh, false when nothing is selected.
template <typename InPlace, typename EachObject>
bool TTextControlBar::ChangeTexts(TLabel& label, InPlace inPlace, EachObject eachObject) {
  if (!AnyObjectsSelected(label))
    return false;
  if (TOnScreenEdit* editor = label.GetOnScreenEdit()) {
    inPlace(*editor);
    return true;
  }
  RecordUndoStep(label);
  for (TObject* object : std::vector<TObject*>(label.GetSelectedObjects()))
    if (!eachObject(*object))
      break;
  return true;
}

bool TTextControlBar::CanEmphasise(const TText& text) const {
  if (!text.bPrinterFont)
    return true;
  const QByteArray fonts = CurrentLabel().GetSupervisor().GetFonts();
  if (fonts.size() < kFontCapsOffset + 2)
    return false;
  const uint16_t caps = static_cast<uint16_t>(static_cast<uint8_t>(fonts[kFontCapsOffset]) |
                                              static_cast<uint8_t>(fonts[kFontCapsOffset + 1]) << 8);
  return caps & kEmphasisCap;
}

// Characters the text's format refuses are dropped, and the user hears of it.
bool TTextControlBar::FilterThroughFormat(TText& text) {
  const TFormat* format = text.GetFormat();
  if (!format || text.GetVariable())
    return false;
  const std::optional<QString> filtered = FilterByFormat(text.Contents.GetWide(), *format);
  if (!filtered)
    return false;
  text.SetCurrentValue(TVoraContents(*filtered), -1, -1);
  const QScopedValueRollback ignore(bIgnoreChange, true);
  ErrorHandler(kCharactersDropped);
  return true;
}

// The text takes the font with its own weight, italic and underline, and the chosen face.
void TTextControlBar::ApplyFont(TText& text, const LOGFONT& font, const QString& face) {
  const LOGFONT previous = text.LogFont;
  text.LogFont = font;
  text.LogFont.lfWeight = previous.lfWeight;
  text.LogFont.lfItalic = previous.lfItalic;
  text.LogFont.lfUnderline = previous.lfUnderline;
  text.LogFont.SetFaceName(face);
  if (text.LogFont.lfCharSet != previous.lfCharSet)
    text.bRTL = text.LogFont.lfCharSet == kHebrew || text.LogFont.lfCharSet == kArabic;
  if (text.Kind == TObject::KindParagraph)
    static_cast<TParagraph&>(text).bBestFitStale = true;
  // The picked face is the text's choice from now on, also in defaults saved before any layout.
  text.ChosenLogFont = text.LogFont;
  text.bChosenFontTaken = false;
}

LOGFONT TTextControlBar::CaptureFont(TLabel& label, const LOGFONT& request, int& fontType) const {
  fontType = 0;
  std::unique_ptr<TPrintDC> temporary;
  TPrintDC* dc = PrinterDC(label, temporary);
  if (!dc)
    return request;
  TTextFontEnumStruct capture;
  capture.bFind = true;
  capture.Visor = &label.GetSupervisor();
  capture.PrintDC = dc;
  dc->EnumFontFamilies(request.FaceName(), [&capture](const LOGFONT& font, const TEXTMETRIC& tm, int type) {
    return TextFontScriptEnumer(font, tm, type, capture);
  });
  if (!capture.bFound)
    return request;
  fontType = capture.FoundType;
  LOGFONT font = capture.Found;
  if (request.lfCharSet == kDefaultCharSet)
    font.lfCharSet = kDefaultCharSet;
  return font;
}

// The defaults of new texts and paragraphs take the font with their own styles.
void TTextControlBar::SaveDefaultFont(const LOGFONT& font) {
  TLabel& label = CurrentLabel();
  TText text(&label, 0);
  TParagraph paragraph(&label, 0);
  for (TText* defaults : {&text, static_cast<TText*>(&paragraph)}) {
    defaults->LoadDefaults();
    ApplyFont(*defaults, font, font.FaceName());
    defaults->SaveDefaults();
  }
}

// The one notification the library echoes after a focus move or a report is swallowed; a list
// change needs a bound view whose label has a printer.
TLabel* TTextControlBar::ListChangeLabel() {
  if (bIgnoreChange) {
    bIgnoreChange = false;
    return nullptr;
  }
  if (!CurrentView || CurrentLabel().GetPrinter().GetSetup().GetDeviceName().isEmpty())
    return nullptr;
  return &CurrentLabel();
}

// The selected size entry's text, else the size list's edit text.
QString TTextControlBar::ChosenSizeText() {
  const int selected = VoraBars.TextBarGetSizeSelIndex();
  return selected >= 0 ? VoraBars.TextBarGetSizeTextByIndex(selected) : VoraBars.TextBarGetSizeText();
}

// --- Font ----------------------------------------------------------------------------------------

void TTextControlBar::FontSelChanged() {
  TLabel* bound = ListChangeLabel();
  if (!bound)
    return;
  TLabel& label = *bound;
  LOGFONT request;
  request.lfCharSet = kDefaultCharSet;
  request.lfPitchAndFamily = 0;
  GetSelFont(request);
  const QString face = request.FaceName();
  if (face.isEmpty())
    return;
  SetupSizes(label, face, ParseSize(ChosenSizeText()) / 10 * 10, nullptr);
  int fontType = 0;
  const LOGFONT font = CaptureFont(label, request, fontType);
  const bool trueType = fontType & Gdi::TRUETYPE_FONTTYPE;

  if (TVoraRichEdit* editor = label.GetRichEdit()) {
    if (trueType) {
      TRichEdit::CharFormat format;
      format.mask = TRichEdit::Face;
      format.face = face;
      editor->SetSelectionCharFormat(format);
    }
    return;
  }
  TText probe(&label, 0);
  probe.LogFont = font;
  probe.GetLimits();
  const bool fitsRFID = probe.bPrinterFont || (probe.FontFlags & 1);
  const auto inPlace = [&](TOnScreenEdit& editor) {
    ChangeInPlace(editor, [&](TText& text) {
      ApplyFont(text, font, face);
      text.GetLimits();
      text.SetupSizes(false);
      FilterThroughFormat(text);
      text.SetupSizes(false);
    });
  };
  const auto eachObject = [&](TObject& object) {
    if (IsPlainTextKind(object.Kind)) {
      auto& text = static_cast<TText&>(object);
      if (object.ContentsSource == TObject::kRFIDContents && !fitsRFID) {
        // The texts changed so far keep their new font: the refresh shows them and marks the label.
        ErrorHandler(kFontNotForRFID);
        return false;
      }
      const int previousSet = text.LogFont.lfCharSet;
      ApplyFont(text, font, face);
      if (!DeskTop.bShowCodepages && previousSet != kDefaultCharSet)
        KeepCharSet(label, text, face, previousSet);
      const int previousKind = text.FontKind;
      text.GetLimits();
      if (previousKind == TText::kSteppedFont && text.FontKind != TText::kSteppedFont)
        text.PtSizeX = 0;
      text.SetupSizes(false);
      FilterThroughFormat(text);
      text.SetupSizes(false);
      Relayout(text);
    } else if (object.Kind == TObject::KindRichText && trueType) {
      auto& rich = static_cast<TText&>(object);
      rich.LogFont.SetFaceName(face);
      Relayout(rich);
    }
    return true;
  };
  if (!ChangeTexts(label, inPlace, eachObject)) {
    SaveDefaultFont(font);
    return;
  }
  Refresh(label);
  FocusView();
  label.ShowInfo(false);
  label.UpdateUnknownValues(nullptr, true, true);
}

// A text keeps its character set when the chosen face offers it.
void TTextControlBar::KeepCharSet(TLabel& label, TText& text, const QString& face, int charSet) const {
  for (const PrinterFont& entry : EnumeratePrinterFonts(label, true).fonts)
    if (entry.name.startsWith(face) && static_cast<int>(entry.data & 0xFF) == charSet) {
      text.LogFont.lfCharSet = static_cast<uint8_t>(charSet);
      return;
    }
}

// --- Size ----------------------------------------------------------------------------------------

void TTextControlBar::SizeSelChanged() {
  TLabel* bound = ListChangeLabel();
  if (!bound)
    return;
  TLabel& label = *bound;
  const QString sizeText = ChosenSizeText();
  if (sizeText.trimmed().isEmpty())
    return;
  const int size = ParseSize(sizeText);
  if (size <= 0 || !TText::IsPointSize(size)) {
    VoraBars.TextBarSetSizeSelIndex(-1);
    return;
  }
  if (TVoraRichEdit* editor = label.GetRichEdit()) {
    TRichEdit::CharFormat format;
    format.mask = TRichEdit::Size;
    format.twips = size * 2;
    editor->SetSelectionCharFormat(format);
    return;
  }
  const auto inPlace = [&](TOnScreenEdit& editor) {
    ChangeInPlace(editor, [&](TText& text) {
      text.bChosenFontTaken = false;
      text.PtSizeY = size;
      text.GetLimits();
      text.SetupSizes(false);
    });
  };
  const auto eachObject = [&](TObject& object) {
    if (!IsPlainTextKind(object.Kind) && object.Kind != TObject::KindRichText)
      return true;
    auto& text = static_cast<TText&>(object);
    // A paragraph that fits its size to one line keeps it.
    const bool fitted = object.Kind == TObject::KindParagraph && text.Get_BestFit() &&
                        static_cast<TParagraph&>(text).bSameFitSize;
    if (IsPlainTextKind(object.Kind) && !fitted) {
      text.PtSizeY = size;
      text.PtSizeX = 0;
      if (object.Kind == TObject::KindParagraph)
        static_cast<TParagraph&>(text).bBestFitStale = true;
      else
        text.ScaleFactor = 100;
      if (text.bPrinterFont) {
        text.bChosenFontTaken = false;
        text.GetLimits();
      }
      text.SetupSizes(false);
      Relayout(text);
    } else if (object.Kind == TObject::KindRichText) {
      text.PtSizeY = size;
      Relayout(text);
    }
    return true;
  };
  if (!ChangeTexts(label, inPlace, eachObject)) {
    ChangeDefaults(label, [size](TText& defaults) { defaults.PtSizeY = size; });
    return;
  }
  Refresh(label);
  // A printer font takes the size step nearest to the size typed: the box shows the size taken.
  ReflectSelection(label);
  FocusView();
  label.ShowInfo(false);
}

// --- Bold, italic, underline ---------------------------------------------------------------------

void TTextControlBar::BoldClicked(int id) {
  BoldState = id == CmBold ? 1 : 0;
  SetStyle(BoldState ? 700 : 400, CmBold);
}

void TTextControlBar::ItalicClicked(int id) {
  ItalicState = id == CmItalic ? 1 : 0;
  SetStyle(ItalicState ? 255 : 0, CmItalic);
}

void TTextControlBar::UnderlineClicked(int id) {
  UnderlineState = id == CmUnderline ? 1 : 0;
  SetStyle(UnderlineState ? 255 : 0, CmUnderline);
}

namespace {

void SetStyleOf(LOGFONT& font, int which, int value) {
  if (which == TTextControlBar::CmBold)
    font.lfWeight = value;
  else if (which == TTextControlBar::CmItalic)
    font.lfItalic = static_cast<uint8_t>(value);
  else
    font.lfUnderline = static_cast<uint8_t>(value);
}

}  // namespace

// Sets bold (which 301), italic (302) or underline (305) to value on the target.
void TTextControlBar::SetStyle(int value, int which) {
  if (!CurrentView)
    return;
  TLabel& label = CurrentLabel();
  if (TVoraRichEdit* editor = label.GetRichEdit()) {
    TRichEdit::CharFormat format;
    format.mask = which == CmBold ? TRichEdit::Bold : which == CmItalic ? TRichEdit::Italic : TRichEdit::Underline;
    format.bold = value > 400;
    format.italic = format.underline = value != 0;
    editor->SetSelectionCharFormat(format);
    return;
  }
  const auto inPlace = [&](TOnScreenEdit& editor) {
    if (CanEmphasise(*editor.GetText()))
      ChangeInPlace(editor, [&](TText& text) {
        SetStyleOf(text.LogFont, which, value);
        SetStyleOf(text.ChosenLogFont, which, value);
      });
  };
  const auto eachObject = [&](TObject& object) {
    const bool handled = IsPlainTextKind(object.Kind) && (which != CmUnderline || object.Kind != TObject::KindCurvedText);
    if (handled && CanEmphasise(static_cast<TText&>(object))) {
      auto& text = static_cast<TText&>(object);
      SetStyleOf(text.LogFont, which, value);
      SetStyleOf(text.ChosenLogFont, which, value);
      Relayout(text);
    } else if (object.Kind == TObject::KindRichText) {
      auto& rich = static_cast<TRTFText&>(object);
      const bool on = which == CmBold ? value > 400 : value != 0;
      SetStyleOf(rich.LogFont, which, which == CmBold ? (on ? 700 : 400) : (on ? 255 : 0));
      (which == CmBold ? rich.bStyleBold : which == CmItalic ? rich.bStyleItalic : rich.bStyleUnderline) = on;
      Relayout(rich);
    }
    return true;
  };
  if (ChangeTexts(label, inPlace, eachObject)) {
    Refresh(label);
    return;
  }
  // A printer-resident default font keeps its style.
  TText defaults(&label, 0);
  defaults.LoadDefaults();
  defaults.GetLimits();
  if (defaults.bPrinterFont)
    return;
  SetStyleOf(defaults.LogFont, which, value);
  defaults.SaveDefaults();
  if (DefaultText)
    SetStyleOf(DefaultText->LogFont, which, value);
}

// --- Alignment -----------------------------------------------------------------------------------

void TTextControlBar::JustifyClicked(int id) {
  if (!CurrentView)
    return;
  Justify = id - CmLeft + 1;
  TLabel& label = CurrentLabel();
  // Rich-edit alignment values: left 1, right 2, centre 3; the anchor follows left, centre, right.
  const int richAlignment = Justify == kLeft ? 1 : Justify == kCentre ? 3 : 2;
  const int anchor = Justify - 1;
  if (label.GetRichEdit()) {
    static_cast<TRTFText*>(label.GetRichEdit()->GetRTFText())->ParagraphAlignment = richAlignment;
    return;
  }
  const auto inPlace = [&](TOnScreenEdit& editor) {
    // The edited text keeps its place at the right while typing goes on, whatever the alignment.
    ChangeInPlace(editor, [&](TText& text) {
      text.Justification = Justify;
      text.AnchorPoint = 2;
    });
  };
  const auto eachObject = [&](TObject& object) {
    if (object.Kind == TObject::KindText || object.Kind == TObject::KindParagraph ||
        object.Kind == TObject::KindCurvedText) {
      auto& text = static_cast<TText&>(object);
      text.Justification = Justify;
      text.AnchorPoint = anchor;
      Relayout(text);
    } else if (object.Kind == TObject::KindRichText) {
      auto& rich = static_cast<TRTFText&>(object);
      rich.ParagraphMask = kAlignmentMask;
      rich.ParagraphAlignment = richAlignment;
      rich.AnchorPoint = anchor;
      Relayout(rich);
    }
    return true;
  };
  if (!ChangeTexts(label, inPlace, eachObject)) {
    ChangeDefaults(label, [this](TText& defaults) { defaults.Justification = Justify; });
    return;
  }
  Refresh(label);
}

// --- Font filters and size steps -----------------------------------------------------------------

void TTextControlBar::ShowTTClicked() {
  VoraBars.TextBarClearFontList();
  DeskTop.bShowTTFonts = !DeskTop.bShowTTFonts;
  DeskTop.Save(false);
  if (CurrentView)
    Setup();
}

void TTextControlBar::ShowPrinterClicked() {
  VoraBars.TextBarClearFontList();
  DeskTop.bShowPrinterFonts = !DeskTop.bShowPrinterFonts;
  DeskTop.Save(false);
  if (CurrentView)
    Setup();
}

void TTextControlBar::ScaleSelection(bool up) {
  if (!CurrentView)
    return;
  TLabel& label = CurrentLabel();
  TMemoryDC dc;
  label.PrepareForScale();
  label.Scale(dc, up);
  label.EndMoveResize(dc);
  CurrentView->Invalidate();
  MarkDocumentChanged();
}
