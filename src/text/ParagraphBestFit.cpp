// Best fit of a paragraph: the font size (a bisection of the printer font's steps, or of the point
// size up to what the box can hold) or the width scale (printer width steps, or a bisection of the
// percentage) is searched with one layout run per trial, judged by whether the text fitted. Paragraphs of one face
// that share their fit size are then brought to the smallest size among them. SetupSizes maps the
// point sizes onto a printer font's steps.

#include "text/TParagraph.h"

#include "text/TextConversions.h"

#include "label/TLabel.h"

#include <algorithm>
#include <cstdlib>
#include <optional>

namespace {

// On while a paragraph refits the other members of its fit group, so that they start no group
// update of their own.
bool GroupFitRunning = false;

struct GroupFitSwitch {
  GroupFitSwitch() { GroupFitRunning = true; }
  ~GroupFitSwitch() { GroupFitRunning = false; }
  GroupFitSwitch(const GroupFitSwitch&) = delete;
  GroupFitSwitch& operator=(const GroupFitSwitch&) = delete;
};

int Points(int tenths) { return (tenths + 5) / 10; }

// The layouts one bisection may run: either search halves its range with every trial, so a range of
// any int ends far sooner; the bound keeps a layout that judges fits unsteadily from running on.
constexpr int kMostFitTrials = 64;

}  // namespace

// A size in printer dots as tenths of a point.
int TParagraph::pointsOfStep(int dots, bool horizontal) const {
  const TXY t720 = textconv::Make720();
  return t720.LPtoDP(Label->GetPrinterXY().DPtoLP(dots, horizontal), horizontal);
}

// Lays the text out at the height step i with the width step nearest to its own, scaled; true when
// the text fits.
bool TParagraph::fitsAtStep(int i) {
  const TAxisData& widths = ResizeData.AxisX;
  const TAxisData& heights = ResizeData.AxisY;
  int b = 0;
  int x = PtSizeX;
  if (widths.nFactors > 0) {
    const int target = widths.pFactors[std::min(i, widths.nFactors - 1)] * ScaleFactor / 100;
    b = stepIndexNearest(widths, target, widths.nFactors - 1);
    x = pointsOfStep(widths.pFactors[b], true);
  }
  FontStepsX.nCurrent = b;
  FontStepsY.nCurrent = i;
  PtSizeX = x;
  PtSizeY = pointsOfStep(heights.pFactors[i], false);
  UpdateOne();
  return !bDoesNotFit;
}

// The largest size in tenths of a point at which a line can stand in the box: a font whose em is
// taller than the box across the text never fits. None while the box follows the text's height.
std::optional<int> TParagraph::tallestFittingSize() const {
  if (bAutoHeight)
    return std::nullopt;
  const bool horizontal = HorizRotation();
  const int32_t across = horizontal ? Rect.Height() : Rect.Width();
  return std::max(1, textconv::Make720().LPtoDP(across, !horizontal));
}

void TParagraph::UpdateBestFitFontSize() {
  if (!bBestFitStale || !Label) {
    UpdateOne();
    return;
  }
  const TAxisData& heights = ResizeData.AxisY;
  if (heights.nFactors > 0) {
    // The steps are searched at every layout: the flag stays set. Those whose whole points lie
    // within the limits are bisected for the largest that fits, the largest tried first; when none
    // fits, the smallest of them stays.
    int lowest = 0;
    int highest = heights.nFactors - 1;
    while (lowest < heights.nFactors && Points(pointsOfStep(heights.pFactors[lowest], false)) < Points(MinSizeY))
      ++lowest;
    while (highest >= 0 && Points(pointsOfStep(heights.pFactors[highest], false)) > Points(MaxSizeY))
      --highest;
    if (lowest > highest) {
      UpdateOne();
    } else if (!fitsAtStep(highest)) {
      int fitting = -1;
      int last = highest;
      for (int low = lowest, high = highest - 1; low <= high;) {
        last = low + (high - low) / 2;
        if (fitsAtStep(last)) {
          fitting = last;
          low = last + 1;
        } else {
          high = last - 1;
        }
      }
      const int kept = fitting >= 0 ? fitting : lowest;
      if (kept != last)
        fitsAtStep(kept);
    }
  } else {
    bBestFitStale = false;
    // No size above the box is tried, nor a search started there.
    const std::optional<int> tallest = tallestFittingSize();
    const int ceiling = tallest ? std::max(static_cast<int>(MinSizeY), std::min(static_cast<int>(MaxSizeY), *tallest))
                                : static_cast<int>(MaxSizeY);
    if (PtSizeY > ceiling) {
      PtSizeY = ceiling;
      bApplyScale = true;
    }
    std::optional<TSize> fitted;
    TSize upper, lower;
    bool first = true;
    for (int trial = 0; trial < kMostFitTrials; ++trial) {
      UpdateOne();
      const bool fits = !bDoesNotFit;
      const TSize current(PtSizeX, PtSizeY);
      if (fits)
        fitted = current;
      if (first) {
        upper = fits ? TSize(static_cast<int>(MaxSizeX), std::max(ceiling, PtSizeY)) : current;
        lower = fits ? current : TSize(static_cast<int>(MinSizeX), static_cast<int>(MinSizeY));
        first = false;
      }
      // Halve the distance to the bound until the step is under 0.6 point, then try the bound.
      bool last = false;
      int d = 0;
      if (fits) {
        d = (upper.cy - PtSizeY) / 2;
        if (d < 6) {
          d = upper.cy - PtSizeY;
          last = true;
        }
        lower = current;
      } else {
        d = (lower.cy - PtSizeY) / 2;
        if (d > -6) {
          d = lower.cy - PtSizeY;
          last = true;
        }
        upper = current;
      }
      if (!last && d > -5 && d < 5)
        break;
      PtSizeY += d;
      bApplyScale = true;
      if (last) {
        UpdateOne();
        break;
      }
    }
    if (bDoesNotFit && fitted) {
      PtSizeX = fitted->cx;
      PtSizeY = fitted->cy;
      UpdateOne();
    }
  }
  fitCommonSize(false);
}

void TParagraph::UpdateBestFitScale() {
  if (!bBestFitStale || !Label) {
    UpdateOne();
    return;
  }
  const TAxisData& widths = ResizeData.AxisX;
  const TAxisData& heights = ResizeData.AxisY;
  if (widths.nFactors > 0) {
    for (int i = widths.nFactors - 1; i >= 0; --i) {
      const int b = stepIndexNearest(widths, widths.pFactors[i] * ScaleFactor / 100, widths.nFactors - 1);
      FontStepsX.nCurrent = b;
      PtSizeX = pointsOfStep(widths.pFactors[b], true);
      if (heights.nFactors > 0)
        PtSizeY = pointsOfStep(heights.pFactors[std::clamp(FontStepsY.nCurrent, 0, heights.nFactors - 1)], false);
      UpdateOne();
      if (!bDoesNotFit)
        break;
    }
  } else {
    // Limits in the wrong order are searched between them all the same.
    int lo = std::min<int>(MinScale.cx, MaxScale.cx);
    int hi = std::max<int>(MinScale.cx, MaxScale.cx);
    ScaleFactor = (lo + hi) / 2;
    bBestFitStale = false;
    std::optional<int> best;
    std::optional<int> tried;
    bool fits = false;
    for (int trial = 0; trial < kMostFitTrials && hi - lo > 1; ++trial) {
      bApplyScale = true;
      UpdateOne();
      tried = ScaleFactor;
      fits = !bDoesNotFit;
      if (fits)
        best = lo = ScaleFactor;
      else
        hi = ScaleFactor - 1;
      ScaleFactor = (lo + hi) / 2;
    }
    if (best && !fits)
      ScaleFactor = *best;
    // The layout shows the scale the search ends at.
    if (tried && ScaleFactor != *tried) {
      bApplyScale = true;
      UpdateOne();
    }
    bApplyScale = true;
  }
  fitCommonSize(true);
}

// Brings the paragraphs of this face that share their fit size to the smallest size among them: the
// height when fitting by size, the width when fitting by scale.
void TParagraph::fitCommonSize(bool byWidth) {
  if (!bSameFitSize || GroupFitRunning || !Label)
    return;
  std::vector<TParagraph*> group;
  for (TObject* object : Label->GetObjects()) {
    if (object->Kind != KindParagraph || object->ID == ID)
      continue;
    auto* other = static_cast<TParagraph*>(object);
    if (other->LogFont.FaceName() == LogFont.FaceName() && other->bSameFitSize && other->bBestFit)
      group.push_back(other);
  }
  const auto size = [byWidth](const TParagraph& p) { return byWidth ? p.PtSizeX : p.PtSizeY; };
  {
    const GroupFitSwitch running;
    for (TParagraph* other : group) {
      if (size(*other) >= size(*this))
        continue;
      other->bBestFitStale = true;
      Label->InvalidateObject(other);
      other->Update();
      Label->InvalidateObject(other);
    }
  }
  const TParagraph* smallest = this;
  for (const TParagraph* other : group)
    if (size(*other) < size(*smallest))
      smallest = other;
  const int commonX = smallest->PtSizeX;
  const int commonY = smallest->PtSizeY;
  const int common = byWidth ? commonX : commonY;
  const auto take = [&](TParagraph& p) {
    p.PtSizeX = commonX;
    p.PtSizeY = commonY;
    p.SetupSizes(false);
    p.UpdateOne();
  };
  if (size(*this) != common)
    take(*this);
  for (TParagraph* other : group) {
    if (size(*other) == common)
      continue;
    Label->InvalidateObject(other);
    take(*other);
    Label->InvalidateObject(other);
  }
}

void TParagraph::SetupSizes(bool fromSteps) {
  if (fromSteps || !Label)
    return;
  const TXY t720 = textconv::Make720();
  const TXY& tp = Label->GetPrinterXY();
  const bool horizontal = HorizRotation();
  const TAxisData& widths = ResizeData.AxisX;
  const TAxisData& heights = ResizeData.AxisY;
  if (widths.nFactors > 0) {
    const int g = tp.LPtoDP(t720.DPtoLP(PtSizeY, !horizontal), !horizontal);
    FontStepsY.nCurrent = heights.nFactors > 0 ? stepIndexNearest(heights, g - 1, heights.nFactors - 1) : 0;
    const int w = widths.pFactors[std::min(FontStepsY.nCurrent, widths.nFactors - 1)] * ScaleFactor / 100;
    FontStepsX.nCurrent = stepIndexNearest(widths, w, widths.nFactors - 1);
    PtSizeX = pointsOfStep(widths.pFactors[FontStepsX.nCurrent], true);
    return;
  }
  FontStepsY.nCurrent = t720.DPtoLP(PtSizeY, !horizontal) * NumberOfLines + static_cast<int32_t>((NumberOfLines - 1) * SpacingY);
  FontStepsX.nCurrent = t720.DPtoLP(PtSizeX, horizontal);
}
