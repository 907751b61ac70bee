// Keeping a label consistent after every edit and load: object checks, relative positions, the
// size of a variable-size label, and the objects that block the deletion of an anchor parent.
#include "label/TLabel.h"
#include "label/TLabelPrivate.h"

#include "core/ErrorHandler.h"
#include "core/ResourceModule.h"
#include "core/TExtVoraError.h"
#include "functions/TOperator.h"
#include "objects/TGraphics.h"
#include "objects/TObject.h"
#include "platform/TXOwl.h"
#include "printer/TSVisor.h"
#include "platform/DevMode.h"
#include "variables/TVar.h"

#include <algorithm>
#include <optional>

namespace {

// Unit values within 5 % of the position are kept.
constexpr double kUnitTolerance = 0.05;

// The edge must not be zero, which refreshDriftedUnits makes sure of. With an edge of 1000, a unit
// value of 960 gives 0.96 and is kept, while 940 gives 0.94 and counts as drifted.
bool Drifted(const TUnit& unit, int32_t edge) {
  const double ratio = static_cast<double>(unit.GetIntValue()) / edge;
  return ratio < 1.0 - kUnitTolerance || ratio > 1.0 + kUnitTolerance;
}

bool IsMissingPicture(const TObject& object) {
  const auto* picture = dynamic_cast<const TGraphics*>(&object);
  return picture && object.Kind == TObject::KindPicture && picture->bPlaceholder;
}

// The variable is made by a GS1-128 function.
bool IsGS1Variable(const TVar* var) {
  const TOperator* maker = var ? var->FindParentOperator() : nullptr;
  return maker && maker->IsGS1();
}

// The last message of the error queue holds the text.
bool LastMessageHolds(const QString& text) {
  const int count = ExtVoraError.GetStringCount();
  if (count <= 0)
    return false;
  TVoraContents message, caption;
  ExtVoraError.GetMessageA(count - 1, message, caption);
  return message.GetWide().contains(text);
}

}  // namespace

// Update comes first because it may change the rectangles that the relative positions and the
// label size are built on. Placement is judged last, on the final positions and the final label
// size.
void TLabel::RecheckElements() {
  for (TObject* object : d->Objects) {
    if (object->bNeedsUpdate)
      object->Update();
  }
  RecalculateAllPositions(true);
  for (TObject* object : d->Objects) {
    TLabelPrivate::refreshDriftedUnits(*object);
    // An object the printer binding could not lay out stays so until the next binding.
    if (object->Status == TObject::kStatusNotShowing || object->Status == TObject::kStatusUnfit)
      continue;
    const int before = object->Status;
    // checkPlacement sets the status to valid when the object lies inside the label, so an object
    // that is invalid in itself must not get that far.
    if (object->IsInvalid())
      object->Status = TObject::kStatusInvalid;
    else
      d->checkPlacement(*object);
    if (object->Status != before && d->ParentWindow)
      object->Invalidate();
  }
  d->Supervisor->SetupHWIncrement(*this, false, false);
}

void TLabelPrivate::refreshDriftedUnits(TObject& object) {
  // Drifted divides by the edge. A zero on either axis leaves both unit values as they are.
  if (object.X() == 0 || object.Y() == 0)
    return;
  if (Drifted(object.UnitX, object.X()) || Drifted(object.UnitY, object.Y()))
    object.SetUnits();
}

void TLabelPrivate::checkPlacement(TObject& object) const {
  // Curved text is exempt from the border test and comes out valid wherever it lies.
  if (q().GetLabelRect().Contains(object.GetRect()) || object.Kind == TObject::KindCurvedText) {
    object.Status = TObject::kStatusValid;
    object.ErrorText.clear();
  } else {
    object.Status = TObject::kStatusInvalid;
    object.ErrorText = ResourceText(TLabel::kOutsideLabelText).toUtf8();
  }
  // Tested last so that it overrides the placement result: a missing picture inside the label
  // still becomes invalid, and one outside it reports the missing picture rather than the border.
  if (IsMissingPicture(object)) {
    object.Status = TObject::kStatusInvalid;
    object.ErrorText = ResourceText(kPictureMissingText).toUtf8();
  }
}

// The label size depends on the object positions, and the objects anchored to the far border
// depend on the label size. So the positions are calculated once more when CalculateLabelSize
// reports a change.
void TLabel::RecalculateAllPositions(bool interactive) {
  CalculateObjectPositions(interactive);
  if (CalculateLabelSize(interactive))
    CalculateObjectPositions(interactive);
}

// Objects are placed in dependency order without sorting: each round places those whose parents
// are done. With the list C, B, A, where C hangs on B, B on A, and A is not relative, the first
// round places B, the second C, and the third finds nothing and ends the loop.
void TLabel::CalculateObjectPositions(bool interactive) {
  for (TObject* object : d->Objects)
    object->bPositionDone = !object->Anchor.IsPositionRelative();
  const auto place = [this, interactive](TObject& object) {
    // Invalidate is called on both sides of the move so that the old place is repainted as well as
    // the new one.
    if (interactive && d->ParentWindow)
      object.Invalidate();
    object.Anchor.RecalculatePosition();
    object.bPositionDone = true;
    if (interactive && d->ParentWindow)
      object.Invalidate();
  };
  for (bool progress = true; progress;) {
    progress = false;
    for (TObject* object : d->Objects) {
      if (object->bPositionDone || !object->Anchor.IsParentPositionChecked())
        continue;
      place(*object);
      progress = true;
    }
  }
  // What is left refers to itself through its parents: RecalculatePosition reports the cycle once
  // and keeps the axes that follow it, while an axis on the label border still follows the label.
  for (TObject* object : d->Objects) {
    if (!object->bPositionDone)
      place(*object);
  }
}

// The label grows along one axis only: X in landscape, Y otherwise. The edge helpers let the size
// calculation treat both cases alike.
int32_t TLabelPrivate::farEdge(const TLRect& rect) const { return q().IsLandscape() ? rect.right : rect.bottom; }

int32_t TLabelPrivate::nearEdge(const TLRect& rect) const { return q().IsLandscape() ? rect.left : rect.top; }

void TLabelPrivate::setFarEdge(TLRect& rect, int32_t value) const { (q().IsLandscape() ? rect.right : rect.bottom) = value; }

// Objects anchored to the moving border are left out, since they follow the label size and would
// feed it back into itself. Null means a fixed-size label or no other object; of equal edges the
// first in the list wins.
TObject* TLabel::FindBottomRightObject() const {
  if (!d->Settings.bVariableLabelSize)
    return nullptr;
  TObject* found = nullptr;
  for (TObject* object : d->Objects) {
    if (object->Anchor.IsRelativeToVariableLabelBorder())
      continue;
    if (!found || d->farEdge(object->GetRect()) > d->farEdge(found->GetRect()))
      found = object;
  }
  return found;
}

TObject* TLabel::FindTopLeftObject() const {
  if (!d->Settings.bVariableLabelSize)
    return nullptr;
  TObject* found = nullptr;
  for (TObject* object : d->Objects) {
    if (!object->Anchor.IsRelativeToVariableLabelBorder())
      continue;
    if (!found || d->nearEdge(object->GetRect()) < d->nearEdge(found->GetRect()))
      found = object;
  }
  return found;
}

bool TLabelPrivate::printingRun() const {
  return q().PrintState.IsSimulation();
}

bool TLabel::CalculateLabelSize(bool interactive) {
  TObject* bottom = FindBottomRightObject();
  if (!bottom)
    return false;
  const bool alongX = IsLandscape();
  const int32_t margin = d->Settings.VariableMargin;
  TLRect grown = GetLabelRect();
  d->setFarEdge(grown, d->farEdge(bottom->GetRect()) + margin);
  if (TObject* top = FindTopLeftObject()) {
    // The objects anchored to the far border keep their distance to it.
    const int32_t length = alongX ? GetWidth() : GetHeight();
    // With a length of 1000, a nearest edge at 700 and a margin of 50, the anchored objects need
    // 1000 - (700 - 50) = 350. A shorter label would push them into the margin at the near border.
    const int32_t needed = length - (d->nearEdge(top->GetRect()) - margin);
    if (d->farEdge(grown) < needed)
      d->setFarEdge(grown, needed);
  }
  // Objects lying before the origin could otherwise give a length of zero or less.
  d->setFarEdge(grown, std::max(d->farEdge(grown), int32_t{1}));
  const int32_t length = alongX ? GetWidth() : GetHeight();
  int32_t delta = d->farEdge(grown) - length;
  const int32_t physical = alongX ? d->Settings.PhysPageSizeX : d->Settings.PhysPageSizeY;
  const int32_t minPage = alongX ? d->Settings.MinPageSize.cx : d->Settings.MinPageSize.cy;
  // Only the page is held at the minimum, not the label: with a page of 1000, a delta of -300 and
  // a minimum of 800, delta becomes -200 while grown stays as calculated.
  if (physical + delta < minPage)
    delta += minPage - (physical + delta);
  const int32_t offset = alongX ? d->Settings.LabelOffsetX : d->Settings.LabelOffsetY;
  const int32_t maxPage = alongX ? d->Settings.MaxPageSize.cx : d->Settings.MaxPageSize.cy;
  if (d->farEdge(grown) + offset > maxPage) {
    // An interactive call leaves the label at its old size. Otherwise any answer but stop goes on
    // to applyLabelSize, which cuts the length to the page limit.
    if (interactive)
      return false;
    if (ErrorHandler(kLabelTooLong) == kStopAnswer)
      throw TXOwl(kLabelTooLong, ResourceText(kLabelTooLong));
  }
  if (d->farEdge(grown) == length)
    return false;
  // The view keeps showing the same place relative to the page.
  const TLSize zoomOriginOnPage = GetCurrentZoomRectSize();
  d->applyLabelSize(grown, delta);
  if (interactive || d->printingRun()) {
    if (!d->printingRun() && d->WorkArea != FitNone) {
      const TLSize page = d->workAreaPageOrigin();
      d->ZoomOrigin = TLPoint(page.cx + zoomOriginOnPage.cx, page.cy + zoomOriginOnPage.cy);
      ArrangeWorkPlace(FitNone);
    }
    if (d->ParentWindow)
      for (TObject* object : d->Objects)
        object->Invalidate();
  }
  return true;
}

void TLabelPrivate::applyLabelSize(const TLRect& size, int32_t delta) {
  TLabelSettings& s = Settings;
  const bool alongX = q().IsLandscape();
  // A reference into the settings, so the limit below sees the new size assigned in between. With
  // a maximum page of 1200 and an offset of 100, a length of 1150 is cut to 1100.
  int32_t& length = alongX ? s.LabelSizeX : s.LabelSizeY;
  const int32_t offset = alongX ? s.LabelOffsetX : s.LabelOffsetY;
  const int32_t maxPage = alongX ? s.MaxPageSize.cx : s.MaxPageSize.cy;
  s.LabelSizeX = size.Width();
  s.LabelSizeY = size.Height();
  if (offset + length > maxPage)
    length = maxPage - offset;
  (alongX ? s.PageSizeX : s.PageSizeY) += delta;
  int32_t& paper = alongX ? s.PaperSizeX : s.PaperSizeY;
  paper += delta;
  (alongX ? s.PhysPageSizeX : s.PhysPageSizeY) = paper;
  int32_t& radius = alongX ? s.RadiusX : s.RadiusY;
  radius = std::min(radius, length);
  s.SetUnits(&q());
  writePaperIntoDevMode(s.PaperSizeX, s.PaperSizeY);
  q().SetDirty();
  s.bLabelSizeChanged = true;
}

void TLabelPrivate::writePaperIntoDevMode(int32_t sizeX, int32_t sizeY) {
  std::optional<DevMode> copy = Printer.GetLocalDevMode();
  if (!copy)
    return;
  // DevMode describes the sheet in portrait, in tenths of a millimetre, so landscape swaps the two
  // sides. Sizes of 10160 by 5080 in landscape give a width of 508 and a length of 1016.
  const bool landscape = copy->orientation() == DevMode::DMORIENT_LANDSCAPE;
  copy->setPaperWidth((landscape ? sizeY : sizeX) / 10);
  copy->setPaperLength((landscape ? sizeX : sizeY) / 10);
  Printer.GetSetup().SetDevMode(&*copy);
}

bool TLabel::AreObjectsCompatibleWith(TVar* var, int id, HWND parent) {
  for (TObject* object : d->Objects) {
    TVar* present = object->GetVariable();
    if (!present || present->ID != id)
      continue;
    if (object->IsCompatibleWith(var, false))
      continue;
    if (IsGS1Variable(present) && LastMessageHolds(ResourceText(TLabelPrivate::kGS1RefusalText)))
      return true;
    ErrorHandler(kIncompatibleVariable, parent);
    return false;
  }
  // The RFID tag is checked after the objects, and only when there is a variable, an ID other than
  // -1 and data on the tag.
  if (var && id != -1 && d->RFIDTag.HasData() && !d->RFIDTag.IsCompatibleWith(*var, id)) {
    ErrorHandler(kIncompatibleVariable, parent);
    return false;
  }
  return true;
}

QByteArray TLabel::GetRelativeObjectsInError() const {
  QByteArray joined;
  for (const QByteArray& name : d->RelativeObjectsInError) {
    if (!joined.isEmpty())
      joined += ", ";
    joined += name;
  }
  return joined;
}

void TLabel::AddRelativeObjectInError(const QByteArray& name) {
  if (std::find(d->RelativeObjectsInError.begin(), d->RelativeObjectsInError.end(), name) == d->RelativeObjectsInError.end())
    d->RelativeObjectsInError.push_back(name);
}

bool TLabel::IsAdvancedAnchoringUsed() const {
  return std::any_of(d->Objects.begin(), d->Objects.end(),
                     [](const TObject* object) { return object->Anchor.IsPositionRelative(); });
}

void TLabel::ResetRelativeObjectsInError() { d->RelativeObjectsInError.clear(); }


