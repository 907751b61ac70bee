// The text object's model: construction and copies, values from variables and print runs, the
// layout kept around a temporary value, the clipboard, the status line, hit tests, the export check
// and the automation setters.

#include "text/TText.h"

#include "text/TextConversions.h"

#include "core/ResourceModule.h"
#include "core/TDeskTop.h"
#include "core/TExtVoraError.h"
#include "functions/TEan128Operator.h"
#include "label/TLabel.h"
#include "objects/DefaultFont.h"
#include "platform/TDC.h"
#include "platform/TMemoryDC.h"
#include "printer/LabelPrinterDC.h"
#include "printer/TSVisor.h"
#include "variables/TFormat.h"
#include "variables/TVar.h"

#include <algorithm>

namespace {
constexpr int kTextInfoText = 7611;
// A hundred dots at 720 dpi are 100/720 inch, which is 10 points.
constexpr int kFontHeightDots720 = 100;
// Fillers of a default value, in the order a format is asked.
constexpr char kFillers[] = {'?', 'X', '9', 'x'};
// Export kind of a label stored in the printer's memory.
constexpr int kExportToPrinterMemory = 4;
// Font capability bits of the driver: it writes right to left and left to right.
constexpr uint16_t kRightToLeftCaps = 0x0C00;


// The character set 1 is GDI's DEFAULT_CHARSET: it ties the chosen font to no particular code
// page.
LOGFONT ChosenDefault() {
  LOGFONT font;
  font.lfCharSet = 1;
  font.SetFaceName(QStringLiteral("Arial"));
  return font;
}
}  // namespace

TText::TText(TLabel* label, int id) : TObject(label, id) {
  initDefaults();
  AssignNewName();
}

TText::TText(TLabel* label, int id, int32_t x, int32_t y) : TObject(label, id, x, y, 100, 100) {
  initDefaults();
  AssignNewName();
}

void TText::initDefaults() {
  Kind = KindText;
  PtSizeY = DeskTop.GetDefaultFontSize();
  // This height stands only for a text without a label. With one, 100 dots at 720 dpi go through
  // label units to printer dots, about 42 on a 300 dpi printer. The minus sign is GDI's way of
  // asking for a character height rather than a cell height.
  LogFont.lfHeight = -10;
  if (Label) {
    const TXY t720 = textconv::Make720();
    const int32_t labelUnits = t720.DPtoLP(kFontHeightDots720, false);
    LogFont.lfHeight = -Label->GetPrinterXY().LPtoDP(labelUnits, false);
  }
  SetDefaultFontFields(LogFont);
  // Set after SetDefaultFontFields, so the desk top's default face wins whatever that call leaves
  // in the font.
  LogFont.SetFaceName(DeskTop.GetDefaultFontName());
  ChosenLogFont = ChosenDefault();
}

// The list is kept by hand: a field missing from it starts with its initial value from the header,
// so a new field that a copy must carry has to be added here.
TText::TText(const TText& o)
    : TObject(o), Contents(o.Contents), SavedContents(o.SavedContents), SpacingX(o.SpacingX), SpacingY(o.SpacingY),
      MinSpacing(o.MinSpacing), MaxSpacing(o.MaxSpacing), bSpacingScales(o.bSpacingScales), PtSizeX(o.PtSizeX),
      PtSizeY(o.PtSizeY), FontStepGap(o.FontStepGap), TextSize(o.TextSize), ExtraSize(o.ExtraSize),
      ScreenFaceName(o.ScreenFaceName), FontFlags(o.FontFlags), LogFont(o.LogFont), bInverse(o.bInverse),
      bMirror(o.bMirror), bRTL(o.bRTL), bPrinterFont(o.bPrinterFont), bStackedText(o.bStackedText),
      FontKind(o.FontKind), Justification(o.Justification), ScaleFactor(o.ScaleFactor),
      bRecalcScale(o.bRecalcScale), bApplyScale(o.bApplyScale), NumberOfLines(o.NumberOfLines),
      LineChars(o.LineChars), LineIndent(o.LineIndent), ContentsMask(o.ContentsMask),
      MaskCharacter(o.MaskCharacter), ChosenLogFont(o.ChosenLogFont), ChosenFontKind(o.ChosenFontKind),
      bChosenFontTaken(o.bChosenFontTaken), ChosenSize(o.ChosenSize), bSizingFont(o.bSizingFont) {
  // The copy does not take the layout kept by SaveVarData, so it must not claim to have one.
  // SetLines rebuilds the display contents and line table from the copied contents, and the raised
  // flag marks the measurements as still to be made.
  bNeedsUpdate = true;
  bVarDataSaved = false;
  SetLines();
}

TText::~TText() = default;

// --- Values ------------------------------------------------------------------------------------

bool TText::SetCurrentValue(const TVoraContents& value, int stamp, int page) {
  TVar* var = GetVariable();
  const bool inRun = Label && Label->GetProduction();
  // The page tables are used only in a print run, with a stamp and for a page that already has an
  // entry in PageValues; this also keeps the indexing below in range.
  if (stamp >= 0 && page >= 0 && page < static_cast<int>(PageValues.size()) && inRun) {
    // New entries get -1, which no stamp reaching this point can equal, so the first value of a
    // page is treated as a new stamp.
    if (page >= static_cast<int>(PageValueIndex.size()))
      PageValueIndex.resize(PageValues.size(), -1);
    // A repeated call under the same stamp leaves bValueChanged as the first call decided it. It
    // returns early only when the value is both the page's own and the one now in Contents.
    if (PageValueIndex[page] == stamp) {
      if (value == PageValues[page]) {
        if (value == Contents)
          return true;
      } else {
        PageValues[page] = value;
      }
    } else {
      // Compared before the page's entry is overwritten; afterwards the two would be equal every
      // time.
      const bool changed = !(value == PageValues[page]);
      PageValueIndex[page] = stamp;
      PageValues[page] = value;
      bValueChanged = changed;
      // An unchanged page value may still need a layout, because Contents is shared by the pages.
      // If page 0 holds "A", page 1 holds "B" and "B" was set last, "A" for page 0 is unchanged
      // but differs from Contents, so it goes on to the layout.
      if (!changed && value == Contents)
        return true;
    }
  } else if (!inRun) {
    bValueChanged = true;
  }
  TFormat* format = GetFormat();
  // The printer's clock and a field the terminal fills in are the printer's to write.
  const bool checked =
      format && !(var && (var->InputType == InputPrinterClock || var->IsPrinterFieldReference(value)));
  if (checked) {
    // StringOK needs a picture to work with, so an empty local one stands in when there is no
    // variable or it has no output picture.
    TPicture plain;
    TPicture& picture = var && var->OutputPicture ? *var->OutputPicture : plain;
    if (!format->StringOK(value, picture)) {
      // Outside a run no report follows: the reason would ride along on the next message the
      // program shows, whatever that is about.
      if (inRun)
        ExtVoraError.AddError(kValueRefused,
                              TVoraContents("FormatName=" + format->Name.GetNarrow() + "\r\nValue=") + value);
      return false;
    }
  }
  // A value the printer's font would print with "?" in place of some character stops the run,
  // naming the character and the object, rather than print so.
  if (inRun) {
    if (const QString lacked = unprintableCharacter(value); !lacked.isEmpty()) {
      ExtVoraError.AddError(kUnprintableCharacter, TVoraContents(QString::fromLatin1("Object=") + QString::fromUtf8(Name) +
                                                                 QStringLiteral("\r\nCharacter=") + lacked +
                                                                 QStringLiteral("\r\nFont=") + LogFont.FaceName()));
      return false;
    }
  }
  // Contents changes only past both checks, so a refusal leaves the text and its layout as they
  // were.
  Contents = value;
  Update();
  return true;
}

bool TText::setValueUnlessRefused(const TVoraContents& value, int stamp, int page,
                                  const std::function<bool()>& refused, int error, const TVoraContents& detail,
                                  const std::function<void()>& restoreOwn) {
  // Everything is copied before the call, since the base's SetCurrentValue overwrites the page
  // tables and bValueChanged and its layout may change the box, sizes and scale. Layout state that
  // a derived kind adds is not covered here and belongs in restoreOwn.
  const TVoraContents contents = Contents;
  const TLRect rect = Rect;
  const int ptSizeX = PtSizeX, ptSizeY = PtSizeY, scale = ScaleFactor;
  const bool applyScale = bApplyScale, changed = bValueChanged;
  const std::vector<TVoraContents> pageValues = PageValues;
  const std::vector<int> pageIndex = PageValueIndex;
  const int status = Status;
  const QByteArray errorText = ErrorText;
  // The qualified name bypasses virtual dispatch: an override that calls this helper would
  // otherwise call itself without end. A refusal by the format or the printer's font returns here,
  // with no second error queued.
  if (!TText::SetCurrentValue(value, stamp, page))
    return false;
  if (!refused())
    return true;
  ExtVoraError.AddError(error, detail);
  Contents = contents;
  Rect = rect;
  PtSizeX = ptSizeX;
  PtSizeY = ptSizeY;
  ScaleFactor = scale;
  bApplyScale = applyScale;
  // Runs before Update, so that the new layout starts from the kind's own earlier state. The test
  // is needed because calling an empty std::function throws.
  if (restoreOwn)
    restoreOwn();
  Update();
  // Given back after Update, so that whatever status the repeated layout sets, the one from before
  // the call stands.
  Status = status;
  ErrorText = errorText;
  PageValues = pageValues;
  PageValueIndex = pageIndex;
  bValueChanged = changed;
  return false;
}

// Takes the first filler in the format's character set, else the format's own first character. For
// a format of digits only, "?" and "X" fail and "9" is taken, so length 4 gives "9999". A negative
// length gives an empty value. Only Contents is set; the line table stays as it was until the next
// layout.
void TText::SetDefaultValue(int length) {
  char filler = '?';
  if (const TFormat* format = GetFormat()) {
    const auto accepted = std::find_if(std::begin(kFillers), std::end(kFillers), [format](char c) {
      return format->CharSet.Contains(static_cast<unsigned char>(c));
    });
    filler = accepted != std::end(kFillers) ? *accepted : format->FirstChar(false);
  }
  Contents = TVoraContents(QByteArray(std::max(length, 0), filler));
}

// There is room for one saved state: a second call before RestoreVarData replaces the first.
void TText::SaveVarData() {
  SavedContents = Contents;
  SavedRect = Rect;
  SavedTextSize = TextSize;
  SavedLineWidth = LineWidth;
  SavedLineChars = LineChars;
  SavedLineIndent = LineIndent;
  SavedLineAdvances = LineAdvances;
  bVarDataSaved = true;
}

void TText::RestoreVarData() {
  Contents = SavedContents;
  // The count is still that of the temporary value, as the lines have not been rebuilt yet. Up to
  // one line, the saved measurements are put back without measuring on the printer again; with
  // more, the text is laid out anew.
  if (NumberOfLines < 2) {
    Rect = SavedRect;
    TextSize = SavedTextSize;
    // Must come before the saved arrays are copied back, because it rebuilds the line table from
    // the restored contents and would otherwise overwrite them.
    SetLines();
    LineWidth = SavedLineWidth;
    LineIndent = SavedLineIndent;
    LineAdvances = SavedLineAdvances;
    LineChars = SavedLineChars;
  } else {
    Update();
  }
  bVarDataSaved = false;
}

bool TText::ToClipboard(QMimeData& data) const {
  data.setData(QStringLiteral("text/plain"), Contents.GetNarrow());
  return true;
}

QString TText::GetInfoString() {
  int height = PtSizeY;
  if (FontKind == kSteppedFont && ResizeData.AxisY.nFactors > 0 && Label) {
    // The clamp guards against a step index outside the factor table; its bounds are valid only
    // because nFactors was found above zero.
    const int index = std::clamp(ResizeData.StepsY.nCurrent, 0, ResizeData.AxisY.nFactors - 1);
    const TXY t720 = textconv::Make720();
    // The step's height goes from printer dots to label units and on to 720 dpi dots, which are
    // tenths of a point. The next line rounds to a whole point: 98 becomes 103 / 10 * 10 = 100,
    // shown as 10Pt.
    const int dots = t720.LPtoDP(Label->GetPrinterXY().DPtoLP(ResizeData.AxisY.pFactors[index], false), false);
    height = (dots + 5) / 10 * 10;
  }
  return ResourceText(kTextInfoText) + QStringLiteral(": ") + LogFont.FamilyName() +
         QStringLiteral(" %1Pt ").arg((height + 5) / 10) + TObject::GetInfoString();
}

bool TText::IsClicked(const TLPoint& point) {
  if (SelState != EditedInPlace)
    return TObject::IsClicked(point);
  if (Rect.Contains(point))
    return true;
  // During in-place editing the box may have shrunk or moved with the typed text, so clicks on the
  // box from before the edit, or between the two, still count as hits. SavedRect has a meaning
  // only while bVarDataSaved is set.
  TLRect both = Rect;
  both |= SavedRect;
  return bVarDataSaved && both.Contains(point);
}

int TText::CanBeExported(int exportKind) {
  if (const int refused = TObject::CanBeExported(exportKind))
    return refused;
  TVar* var = GetVariable();
  if (!var)
    return 0;
  // The order of the tests matters: the cast to TEan128Operator is made only once source is known
  // to exist and IsGS1 has answered true.
  if (const TOperator* source = var->FindParentOperator(); var->InputType == InputFunctionOutput && source &&
                                                           source->IsGS1() &&
                                                           static_cast<const TEan128Operator*>(source)->IsEanFixed())
    return 0;
  // Only texts fed by a variable get this far; a fixed text was accepted above even without a
  // printer font.
  if (!bPrinterFont && exportKind == kExportToPrinterMemory)
    return kNotExportable;
  return 0;
}

bool TText::IsCompatibleWith(TVar* var, bool checkValue) {
  // The printer writes its clock's value itself, so a text that is not in a printer font is
  // refused before the base is asked. A null variable goes straight to the base.
  if (var && var->InputType == InputPrinterClock && !bPrinterFont) {
    ExtVoraError.Done();
    ExtVoraError.AddError(kPrinterClockWithoutPrinterFont, TVoraContents());
    return false;
  }
  return TObject::IsCompatibleWith(var, checkValue);
}

// The text's outline, dotted, for a printer that only cuts outlines.
void TText::MaxCutOnlyShow(TDC& dc, const TLRect& area) {
  if (!CanPerformMaxCutOnlyShow()) {
    Show(dc, area);
    return;
  }
  // Style 2 is GDI's dotted pen and width 0 its one-pixel line; GDI draws dotted lines only at
  // that width. Show is virtual, so a derived kind's own drawing is what gets recorded.
  drawRecordedOutline(dc, TPen(GetColor(), 0, 2), [&](TDC& memory) { Show(memory, area); });
}

void TText::drawRecordedOutline(TDC& dc, const TPen& pen, const std::function<void(TDC&)>& draw) {
  TMemoryDC memory(&dc);
  if (!memory.BeginPath())
    return;
  draw(memory);
  if (!memory.EndPath())
    return;
  // With a size of 0, GetPath only reports how many points the path has, or -1 on failure; the
  // second call fills both arrays. Points and types run in parallel, each type saying how its
  // point is reached.
  const int count = memory.GetPath(nullptr, nullptr, 0);
  if (count <= 0)
    return;
  std::vector<TPoint> points(count);
  std::vector<uint8_t> types(count);
  if (memory.GetPath(points.data(), types.data(), count) != count)
    return;
  dc.SelectObject(pen);
  DrawMaxObject(dc, points.data(), types.data(), count);
  dc.RestorePen();
}

// --- Line table ----------------------------------------------------------------------------------

QByteArray TText::LineText(int line) const {
  if (line < 0 || line >= NumberOfLines)
    return {};
  return DisplayContents.GetNarrow().mid(LineStart[line], LineChars[line]);
}

QString TText::LineTextW(int line) const {
  if (line < 0 || line >= NumberOfLines)
    return {};
  // LineChars counts in the units of DisplayContents, bytes when narrow and characters when wide.
  // A narrow line is therefore cut by bytes first and widened afterwards.
  if (!DisplayContents.IsWide())
    return TVoraContents(LineText(line)).GetWide();
  return DisplayContents.GetWide().mid(LineStartW[line], LineChars[line]);
}

TVoraContents TText::LineContents(int line) const {
  return Contents.IsWide() ? TVoraContents(LineTextW(line)) : TVoraContents(LineText(line));
}

int TText::NonEmptyLineIndex(int part) const {
  int seen = -1;
  for (int i = 0; i < NumberOfLines; ++i) {
    if (LineChars[i] > 0 && ++seen == part)
      return i;
  }
  return -1;
}

// --- Automation setters --------------------------------------------------------------------------

bool TText::fontFaceExists(const QString& face) const {
  if (face.trimmed().isEmpty())
    return false;
  // The default face is accepted without a lookup, and so is any non-blank face when there is no
  // label and hence no printer to ask.
  if (face.compare(DeskTop.GetDefaultFontName(), Qt::CaseInsensitive) == 0 || !Label)
    return true;
  LabelPrinterDC printer(*Label);
  bool found = false;
  printer.dc().EnumFontFamilies(face, [&found](const LOGFONT&, const TEXTMETRIC&, int) {
    found = true;
    // Returning false ends the enumeration at the first match; one is enough.
    return false;
  });
  return found;
}

template <class Change>
void TText::setAndLayout(Change change, bool undo, bool firstInvalidate) {
  // Undo has to be recorded before the change, or it would keep the new state. The first
  // Invalidate covers the area the text occupies now, the last one the area after the layout,
  // which may differ. The template is defined in this source file, so its callers must be here
  // too, below it.
  if (undo)
    recordUndo();
  if (firstInvalidate)
    Invalidate();
  change();
  Update();
  Invalidate();
}

bool TText::Set_FontName(const QString& face) {
  if (!fontFaceExists(face))
    return false;
  setAndLayout([&] {
    LogFont.SetFaceName(face);
    bChosenFontTaken = false;
    // The order matters: GetLimits looks up the new face, SetupSizes(false) maps the sizes onto
    // that font's steps, and SetupSizes(true) then takes the point sizes back from those steps.
    GetLimits();
    SetupSizes(false);
    SetupSizes(true);
    bNeedsUpdate = true;
  });
  return true;
}

void TText::Set_IsItalic(long value) { setAndLayout([&] { LogFont.lfItalic = static_cast<uint8_t>(value); }); }
// 700 and 400 are GDI's bold and normal weights. The getter calls any weight above 400 bold, so
// putting true on a text of weight 600 makes it 700.
void TText::Set_IsBold(bool on) { setAndLayout([&] { LogFont.lfWeight = on ? 700 : 400; }); }
void TText::Set_IsInverse(bool on) { setAndLayout([&] { bInverse = on; }, true, false); }
void TText::Set_IsMirror(bool on) { setAndLayout([&] { bMirror = on; }, true, false); }

bool TText::Set_PtSizeX(long size) {
  if (!IsPointSize(size))
    return false;
  setAndLayout([&] {
    // The range check on the long comes first, so narrowing to int loses nothing. Negative sizes
    // down to the same limit are let through.
    PtSizeX = static_cast<int>(size);
    SetupSizes(false);
  });
  return true;
}

bool TText::Set_PtSizeY(long size) {
  if (!IsPointSize(size))
    return false;
  setAndLayout([&] {
    PtSizeY = static_cast<int>(size);
    SetupSizes(false);
  });
  return true;
}

bool TText::spacingFits(long spacing) const {
  if (!WithinAnyLabel(spacing))
    return false;
  if (!Label)
    return true;
  // MinSpacing and MaxSpacing are in printer dots while the spacing is in label units, so it is
  // converted before comparing. Without a label only the general check above applies.
  const int dots = Label->GetPrinterXY().LPtoDP(static_cast<int32_t>(spacing), true);
  return dots >= MinSpacing && dots <= MaxSpacing;
}

bool TText::Set_SpacingX(long spacing) {
  if (!spacingFits(spacing))
    return false;
  setAndLayout([&] { SpacingX = spacing; });
  return true;
}
void TText::Set_SpacingY(long spacing) { setAndLayout([&] { SpacingY = spacing; }); }

long TText::SetContents(const QString& value) {
  if (!SetCurrentValue(TVoraContents(value), -1, -1))
    return -1;
  Update();
  if (Label)
    Label->RecheckElements();
  return 0;
}

bool TText::Get_IsRTL() const {
  const uint16_t caps = Label ? Label->GetSupervisor().GetFontCaps() : 0;
  // Both bits are required: caps of 0x0400 alone leave 0x0400 after the mask, not 0x0C00, and the
  // answer is false. The stored bRTL is not touched, so it counts again on a printer that has
  // both.
  return (caps & kRightToLeftCaps) == kRightToLeftCaps && bRTL;
}

void TText::Set_IsRTL(bool on) {
  const uint16_t caps = Label ? Label->GetSupervisor().GetFontCaps() : 0;
  // Without a label the caps are 0, so the put is ignored there as well, with no undo step and no
  // repaint.
  if ((caps & kRightToLeftCaps) != kRightToLeftCaps)
    return;
  setAndLayout([&] { bRTL = on; });
}

void TText::Set_IsStacked(bool on) { setAndLayout([&] { bStackedText = on; }); }

bool TText::Set_ScaleFactor(long factor) {
  if (!IsScale(factor))
    return false;
  setAndLayout([&] {
    ScaleFactor = static_cast<int>(factor);
    bApplyScale = true;
  });
  return true;
}

void TText::Set_ContentsMask(const QString& mask) {
  setAndLayout([&] { ContentsMask = mask; });
  if (Label)
    Label->RecheckElements();
}

void TText::Set_CharSet(long charSet) {
  setAndLayout([&] {
    LogFont.lfCharSet = static_cast<uint8_t>(charSet);
    bApplyScale = true;
  });
}

void TText::Set_IsUnderlined(long value) { setAndLayout([&] { LogFont.lfUnderline = static_cast<uint8_t>(value); }); }
void TText::Set_IsStrikeOut(long value) { setAndLayout([&] { LogFont.lfStrikeOut = static_cast<uint8_t>(value); }); }

void TText::Set_MaskCharacter(const QString& character) {
  if (character.isEmpty())
    return;
  // The false leaves out the undo step; the repaint before and after the change remains.
  setAndLayout([&] { MaskCharacter = character.at(0).toLatin1(); }, false);
}

bool TText::Set_Justification(long justification) {
  if (justification < 0 || justification > 3)
    return false;
  // Neither an undo step nor a repaint of the old area here: the text is laid out and then
  // invalidated once.
  setAndLayout([&] { Justification = static_cast<int>(justification); }, false, false);
  return true;
}
