// A picture fed by a variable: the value names a file inside the picture folders, a memory-card
// graphic or a database image. A value that cannot be shown keeps the previous name and queues
// 15030 (file) or 15017 (memory-card graphic); in the design view "unknown.bmp" stands in for it.

#include "core/TDeskTop.h"
#include "core/TExtVoraError.h"
#include "label/TLabel.h"
#include "objects/TGraphics.h"
#include "platform/CodePages.h"
#include "printer/TSVisor.h"
#include "variables/TVar.h"

#include <algorithm>
#include <functional>

namespace {

constexpr int kCardDetail = 15017;
constexpr int kFileDetail = 15030;

TVoraContents Trimmed(const TVoraContents& value) {
  const QString text = value.GetWide().trimmed();
  if (text.isEmpty() && !value.IsEmpty())
    return value;
  return value.IsWide() ? TVoraContents(text) : TVoraContents(CodePages::toNarrow(text));
}

// The name stands for the value: the same, or the value as the last part of a path.
bool NamesValue(const QString& name, const QString& value) {
  if (name == value)
    return true;
  if (value.isEmpty() || !name.endsWith(value) || name.size() == value.size())
    return false;
  const QChar before = name.at(name.size() - value.size() - 1);
  return before == QLatin1Char('/') || before == QLatin1Char('\\');
}

// The index of the largest allowed size not above the extent (the first one at least).
int StepFor(int count, int32_t extent, const std::function<int64_t(int)>& size) {
  int i = 0;
  while (i < count - 1 && size(i + 1) < extent)
    ++i;
  return i;
}

TVoraContents FileNameDetail(const TVoraContents& value) { return TVoraContents("FileName=") + value; }

}  // namespace

bool TGraphics::SetCurrentValue(const TVoraContents& value, int key, int slot) {
  const TVoraContents v = Trimmed(value);
  bool load = false;
  const bool cached = key >= 0 && slot >= 0 && Label && Label->GetProduction() &&
                      slot < static_cast<int>(std::min(PageValues.size(), PageValueIndex.size()));
  if (cached) {
    const size_t at = static_cast<size_t>(slot);
    if (PageValueIndex[at] == key) {
      load = !(PageValues[at] == v);
    } else {
      PageValueIndex[at] = key;
      load = !(PageValues[at] == v);
    }
    PageValues[at] = v;
  }
  if (!load && NamesValue(FileName.GetWide(), v.GetWide()))
    return true;
  bValueChanged = true;
  const TVoraContents old = FileName;
  FileName = v;
  TSVisor* visor = Label ? &Label->GetSupervisor() : nullptr;
  if (Label && Label->GetPrintState().testPrint && bMemoryCard && GetVariable() && visor && visor->GetMCGraphCount() > 0)
    FileName = TVoraContents(visor->GetMCGraphEnum(0).Name());
  if (FileName.IsEmpty()) {
    bNeedsUpdate = true;
    return true;
  }
  if (bMemoryCard && (!visor || !visor->GetMCInfo(FileName.GetNarrow(), MCGraphic)))
    return takeCardValue(old, v);
  if (IsDatabaseImage(FileName) && GetVariable()) {
    if (GetVariable()->CurrentDib) {
      deletePictures();
      pDib = std::make_unique<TDib>(*GetVariable()->CurrentDib);
      ImageType = RasterImage;
      PixelSize = TSize(pDib->Width(), pDib->Height());
      RotateFlag = kFreeAngle;
    }
  } else if (FileName.GetWide().contains(QLatin1Char('?'))) {
    if (labelRefreshes())
      CreateFromFile(true);
  } else if (!takeFileValue(old)) {
    return false;
  }
  bNeedsUpdate = true;
  return true;
}

// A graphic the memory card does not hold.
bool TGraphics::takeCardValue(const TVoraContents& old, const TVoraContents& value) {
  if (labelRefreshes()) {
    showPlaceholderFor(old);
    return true;
  }
  ExtVoraError.AddError(kCardDetail, FileNameDetail(value));
  FileName = old;
  return false;
}

void TGraphics::showPlaceholderFor(const TVoraContents& old) {
  FileName = TVoraContents("???");
  try {
    CreateFromFile(true);
  } catch (const TXOwl&) {
    // Without the placeholder the object shows nothing.
  }
  FileName = old;
  bNeedsUpdate = true;
}

bool TGraphics::takeFileValue(const TVoraContents& old) {
  try {
    CreateFromFile(labelRefreshes());
  } catch (const TXOwl&) {
    if ((Label && Label->GetProduction()) || !GetVariable()) {
      ExtVoraError.AddError(kFileDetail, FileNameDetail(FileName));
      FileName = old;
      return false;
    }
    showPlaceholderFor(old);
    return true;
  }
  if (!bMemoryCard) {
    int mode = ResizeMode;
    if (labelRefreshes()) {
      SavedRect = Rect;
      mode = FillFrame;
    }
    const int degrees = rotationDegrees();
    SetNewRect(ResizeGraphicsObject(mode, toLabelUnits(PixelSize), SavedRect, degrees));
  } else if (ResizeMode != NaturalSize && !labelRefreshes()) {
    fitCardPicture();
  }
  return true;
}

// The memory-card graphic at the largest magnification that fits the designed frame: the driver's
// factors for a variable-fed graphic, the object's size steps for a fixed one.
void TGraphics::fitCardPicture() {
  const TLRect& frame = SavedRect;
  int iX = 0;
  int iY = 0;
  TLSize size;
  if (GetVariable()) {
    const TMCCapabilities card = Label->GetSupervisor().GetMCGraphInfo();
    const bool odd = GetRotation90() % 2 != 0;
    const TLSize unit = toLabelUnits(odd ? TSize(MCGraphic.Height(), MCGraphic.Width())
                                         : TSize(MCGraphic.Width(), MCGraphic.Height()));
    iX = StepFor(card.WidthCount(), frame.Width(), [&](int i) { return int64_t{card.WidthFactor(i)} * unit.cx; });
    iY = StepFor(card.HeightCount(), frame.Height(), [&](int i) { return int64_t{card.HeightFactor(i)} * unit.cy; });
    if (ResizeMode == FitInside)
      iX = iY = std::min(iX, iY);
    size = TLSize(card.WidthFactor(iX) * unit.cx, card.HeightFactor(iY) * unit.cy);
  } else {
    const auto& xs = ResizeData.StepsX.pSizes;
    const auto& ys = ResizeData.StepsY.pSizes;
    if (xs.empty() || ys.empty())
      return;
    iX = StepFor(static_cast<int>(xs.size()), frame.Width(), [&](int i) { return int64_t{xs[static_cast<size_t>(i)]}; });
    iY = StepFor(static_cast<int>(ys.size()), frame.Height(), [&](int i) { return int64_t{ys[static_cast<size_t>(i)]}; });
    if (ResizeMode == FitInside)
      iX = iY = std::min(iX, iY);
    ResizeData.StepsX.nCurrent = iX;
    ResizeData.StepsY.nCurrent = iY;
    size = TLSize(xs[static_cast<size_t>(iX)], ys[static_cast<size_t>(iY)]);
  }
  SetNewRect(size);
}

void TGraphics::SetFixed() {
  if (!GetVariable())
    return;
  LinkVariable(nullptr);
  const TLRect kept = Rect;
  SetCurrentValue(TVoraContents(DeskTop.SystemFile(QStringLiteral("unknown.bmp"))), -1, -1);
  Rect = kept;
  bNeedsUpdate = true;
}

bool TGraphics::IsCompatibleWith(TVar* var, bool checkValue) {
  if (!TObject::IsCompatibleWith(var, checkValue))
    return false;
  return !(var->bStrictChecking && var->bMultiLine);
}

void TGraphics::SaveVarData() {
  SavedRect = Rect;
  SavedFileName = FileName;
}

// The designed rectangle comes back also when the designed picture cannot be loaded again.
void TGraphics::RestoreVarData() {
  FileName = SavedFileName;
  try {
    CreateFromFile(false);
  } catch (const TXOwl&) {
    // The object keeps the picture of the last value.
  }
  Rect = SavedRect;
  bNeedsUpdate = true;
}
