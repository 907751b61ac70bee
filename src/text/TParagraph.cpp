// The paragraph's model: construction and copies, its record after the text object's (sizes of best
// fit in the main stream, sub-streams 33 fit kind and scale limits, 35 auto height), the default
// object file DP.DOB, the font lookup, validity, values and the automation switches of best fit.
// docs/objects.md lists the record.

#include "text/TParagraph.h"

#include "core/ResourceModule.h"
#include "core/TDeskTop.h"
#include "core/TExtVoraError.h"
#include "label/TLabel.h"
#include "outside/common/TIOValues.h"
#include "outside/common/TIO.h"
#include "variables/TVar.h"

#include <QScopedValueRollback>

#include <algorithm>
#include <array>
#include <string>


namespace {
constexpr int kParagraphInfoText = 7619;
constexpr int kParagraphFitStream = 33;
constexpr int kAutoHeightStream = 35;
// The caller does the range test and passes its outcome; value and what serve only the text of the
// TIOError, which ends the load at the first number out of range.
void CheckBound(bool within, long value, const char* what) {
  if (!within)
    throw TIOError(std::string("a paragraph's ") + what + " of " + std::to_string(value) + " is out of range");
}
}  // namespace

TParagraph::TParagraph(TLabel* label, int id)
    : TText(label, id), FontStepsX(true, label), FontStepsY(false, label) {
  initParagraph();
}

TParagraph::TParagraph(TLabel* label, int id, int32_t x, int32_t y)
    : TText(label, id, x, y), FontStepsX(true, label), FontStepsY(false, label) {
  initParagraph();
}

// Both constructors end here, after TText has set Rect's top left corner, so the new box is a
// square of kNewBoxSide growing right and down from that corner.
void TParagraph::initParagraph() {
  Kind = KindParagraph;
  Justification = 1;
  Rect.right = Rect.left + kNewBoxSide;
  Rect.bottom = Rect.top + kNewBoxSide;
  AssignNewName();
}

// bNewParagraph is left out of the list and so starts false in the copy: a clone does not count as
// just drawn with the tool.
TParagraph::TParagraph(const TParagraph& o)
    : TText(o), bBestFit(o.bBestFit), bSameFitSize(o.bSameFitSize), MinSizeX(o.MinSizeX), MinSizeY(o.MinSizeY),
      MaxSizeX(o.MaxSizeX), MaxSizeY(o.MaxSizeY), MinScale(o.MinScale), MaxScale(o.MaxScale),
      LineHardBreak(o.LineHardBreak), bBestFitStale(o.bBestFitStale), bFitBySize(o.bFitBySize),
      bReserved33(o.bReserved33), FontStepsX(true, o.Label), FontStepsY(false, o.Label), bAutoHeight(o.bAutoHeight),
      bDoesNotFit(o.bDoesNotFit) {
  // The initializers only bind the two axes to the label and their direction; these assignments
  // bring over the source's steps.
  FontStepsX = o.FontStepsX;
  FontStepsY = o.FontStepsY;
}

TParagraph::~TParagraph() = default;

QString TParagraph::GetInfoString() {
  // PtSizeY counts tenths of a point, so adding 5 before the division rounds to the nearest whole
  // point: 124 shows as 12Pt, 125 as 13Pt.
  return ResourceText(kParagraphInfoText) + QStringLiteral(": ") + LogFont.FamilyName() + QStringLiteral(" %1Pt ").arg((PtSizeY + 5) / 10) +
         TObject::GetInfoString();
}

void TParagraph::ResizeBy(const TLSize& offset) {
  // The box takes the drag on both axes: the proportion flag of a bitmap font keeps the letters'
  // width and height in step, not the box the words wrap in.
  const QScopedValueRollback freeBox(ResizeData.bProportional, false);
  TObject::ResizeBy(offset);
  // A new box width moves the line breaks, so both the layout and the size found by best fit are
  // out of date.
  bNeedsUpdate = true;
  bBestFitStale = true;
}

void TParagraph::GetLimits() {
  ResizeData.bCornerProportional = false;
  TText::GetLimits();
  setupBoxSteps();
  RotateFlag = kAllQuarters;
  bNeedsUpdate = true;
}

// A text that overflows counts as invalid only when the paragraph has no variable, its label is in
// production, or the variable holds rich text. With any other variable an overflow is passed over
// here while the label is being designed.
bool TParagraph::IsInvalid() {
  if (TObject::IsInvalid())
    return true;
  const TVar* var = GetVariable();
  if (!var || (Label && Label->GetProduction()) || var->InputType == InputRichText)
    return bDoesNotFit;
  return false;
}

void TParagraph::RestoreVarData() {
  // Must come before Update, so that the layout looks for the size again for the restored contents
  // instead of keeping the one found for the variable's value.
  if (bBestFit)
    bBestFitStale = true;
  Contents = SavedContents;
  Update();
  // An object that is not showing keeps that status; any other status is reset to valid.
  if (Status != kStatusNotShowing)
    Status = kStatusValid;
  bVarDataSaved = false;
}

bool TParagraph::SetCurrentValue(const TVoraContents& value, int stamp, int page) {
  // Taken before the new value is laid out, because best fit may move the steps; the last lambda
  // below puts them back when the value is refused.
  const int stepX = FontStepsX.nCurrent, stepY = FontStepsY.nCurrent;
  const bool stale = bBestFitStale;
  if (bBestFit)
    bBestFitStale = true;
  // The first lambda decides on refusal: the object must be invalid and its error text must be
  // exactly the does-not-fit message, so a value that is invalid for another reason is not refused
  // by this test.
  return setValueUnlessRefused(
      value, stamp, page,
      [this] { return Status == kStatusInvalid && ErrorText == ResourceText(kDoesNotFit).toUtf8(); }, kDoesNotFit,
      TVoraContents(), [&] {
        FontStepsX.nCurrent = stepX;
        FontStepsY.nCurrent = stepY;
        bBestFitStale = stale;
      });
}

void TParagraph::CreateObjectBitmap(TDC* dc, const TRect& area, bool forPrint, bool brighten) {
  // Without best fit and outside printing no bitmap is made and the call does nothing.
  if (bBestFit || forPrint)
    TObject::CreateObjectBitmap(dc, area, forPrint, brighten);
}

// --- Record and defaults -------------------------------------------------------------------------

void TParagraph::Save(TIO& io, bool defaults) {
  // The base record comes first, and the order of the writes below must stay the same as the order
  // of the reads in Load.
  TText::Save(io, defaults);
  io.Write(bBestFit, nullptr);
  io.Write(MinSizeX, nullptr);
  io.Write(MinSizeY, nullptr);
  io.Write(MaxSizeX, nullptr);
  io.Write(MaxSizeY, nullptr);
  io.Write(bSameFitSize, nullptr);
  WriteSubStream(io, kParagraphFitStream, [&] {
    io.Write(bReserved33, nullptr);
    io.Write(bFitBySize, nullptr);
    // Scales are written as minimum width, minimum height, maximum width, maximum height; Load
    // pairs them by these positions. The casts give the long values that Load reads.
    io.Write(static_cast<long>(MinScale.cx), nullptr);
    io.Write(static_cast<long>(MinScale.cy), nullptr);
    io.Write(static_cast<long>(MaxScale.cx), nullptr);
    io.Write(static_cast<long>(MaxScale.cy), nullptr);
  });
  WriteSubStream(io, kAutoHeightStream, [&] { io.Write(bAutoHeight, nullptr); });
}

void TParagraph::Load(TIO& io, bool defaults, bool keepNames) {
  TText::Load(io, defaults, keepNames);
  io.Read(bBestFit);
  // The pointers stand in the order Save writes the sizes; each is checked as soon as it is read.
  for (long* size : {&MinSizeX, &MinSizeY, &MaxSizeX, &MaxSizeY}) {
    io.Read(*size);
    CheckBound(IsPointSize(*size), *size, "fit size");
  }
  io.Read(bSameFitSize);
  // The record written here holds no font steps, so the next layout has to find the fit anew.
  bBestFitStale = true;
  std::array<long, 4> scales{};
  bool reserved = false;
  bool bySize = true;
  // The values go into locals first, so the members change only once the sub-stream has been read
  // and all four scales have passed their check.
  if (ReadSubStream(io, kParagraphFitStream, [&] {
        io.Read(reserved);
        io.Read(bySize);
        for (long& scale : scales)
          io.Read(scale);
      })) {
    for (long scale : scales)
      CheckBound(IsScale(scale), scale, "fit scale");
    bReserved33 = reserved;
    bFitBySize = bySize;
    // A record with a limit in the wrong order is mended: each pair is taken as the range it names.
    const auto [minX, maxX] = std::minmax(scales[0], scales[2]);
    const auto [minY, maxY] = std::minmax(scales[1], scales[3]);
    // Stored scales 200, 50, 80, 120 give widths 80 to 200 and heights 50 to 120, hence MinScale
    // (80, 50) and MaxScale (200, 120).
    MinScale = TLSize(static_cast<int32_t>(minX), static_cast<int32_t>(minY));
    MaxScale = TLSize(static_cast<int32_t>(maxX), static_cast<int32_t>(maxY));
  } else {
    // Files from before the scale limits fit by size; should they switch to fitting by scale, the
    // limits of a new paragraph apply.
    bReserved33 = false;
    bFitBySize = true;
    MinScale = TLSize(20, 20);
    MaxScale = TLSize(200, 200);
  }
  bool autoHeight = false;
  // Assigned in either case, so a record without this sub-stream turns auto height off even if the
  // object had it on.
  bAutoHeight = ReadSubStream(io, kAutoHeightStream, [&] { io.Read(autoHeight); }) && autoHeight;
}

QString TParagraph::GetSettingsFile() const {
  return QString::fromLatin1(TDeskTop::DefaultObjectFile(OnOfficePrinter() ? TDeskTop::OfficeParagraph : TDeskTop::Paragraph));
}

MemoryHandle TParagraph::GetSettingsHandle(bool create) {
  // The choice between office and label paragraph must match the one in GetSettingsFile, or the
  // block and the file would belong to different defaults.
  return DeskTop.DefaultObjectBlock(OnOfficePrinter() ? TDeskTop::OfficeParagraph : TDeskTop::Paragraph, create);
}

// --- Automation ----------------------------------------------------------------------------------

void TParagraph::Set_BestFit(bool on) {
  // Recorded before the change, so that undo returns to the old setting.
  recordUndo();
  bBestFit = on;
  bBestFitStale = true;
  Update();
  Invalidate();
}

bool TParagraph::Set_MinSizeX(long size) { return setFitSize(MinSizeX, size); }
bool TParagraph::Set_MinSizeY(long size) { return setFitSize(MinSizeY, size); }
bool TParagraph::Set_MaxSizeX(long size) { return setFitSize(MaxSizeX, size); }
bool TParagraph::Set_MaxSizeY(long size) { return setFitSize(MaxSizeY, size); }

bool TParagraph::setFitSize(long& bound, long size) {
  // The range test comes before recordUndo, so a refused size leaves neither a change nor an undo
  // step.
  if (!IsPointSize(size))
    return false;
  recordUndo();
  bound = size;
  return true;
}
