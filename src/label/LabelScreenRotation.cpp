// Turning the label on screen by a quarter with its printer's page orientation (the label window's
// rotation button).
#include "label/TLabel.h"
#include "label/TLabelPrivate.h"
#include "label/TUndoData.h"

#include "objects/TObject.h"
#include "platform/DevMode.h"
#include "printer/TSVisor.h"

#include <memory>
#include <utility>

namespace {

constexpr short kPortrait = 1;
constexpr short kLandscape = 2;
// The driver's rotate orientation: one of these two bits set.
constexpr long kRotateBit1 = 0x4;
constexpr long kRotateBit2 = 0x8;

void Exchange(int32_t& x, int32_t& y) { std::swap(x, y); }

// Turns an object a quarter (turns 1) or three quarters (turns 3) about the frames of the turned page.
void TurnObject(TObject& object, int turns, const TLRect& a, const TLRect& b) {
  if (turns == 3) {
    object.Rotate(b);
    object.Rotate(a);
    object.Rotate(b);
  } else {
    object.Rotate(b);
  }
}

}  // namespace

void TLabelPrivate::TurnPage(bool flipRotated) {
  const DevMode* current = Printer.GetSetup().GetDevMode();
  const bool landscape = current && current->orientation() == kLandscape;
  const short turned = landscape ? kPortrait : kLandscape;
  if (std::optional<DevMode> local = Printer.GetLocalDevMode()) {
    local->setOrientation(turned);
    Printer.GetSetup().SetDevMode(&*local);
  }
  if (flipRotated) {
    const long rotated = Supervisor->GetRotated();
    if (rotated == 0 || rotated == 1)
      Supervisor->SetRotated(Printer, rotated == 0 ? 1 : 0);
  }
  TLabelSettings& s = Settings;
  Exchange(s.PhysPageSizeX, s.PhysPageSizeY);
  Exchange(s.PageSizeX, s.PageSizeY);
  Exchange(s.LabelSizeX, s.LabelSizeY);
  Exchange(s.LabelOffsetX, s.LabelOffsetY);
  Exchange(s.GapX, s.GapY);
  std::swap(s.WebX, s.WebY);
  Exchange(s.PaperSizeX, s.PaperSizeY);
  s.SetUnits(&q());
  Orientation = turned;
  bWorkplaceArranged = false;
  q().ChangePrinter(false, false, false);
}

void TLabel::TurnOnScreen() {
  const DevMode* current = d->Printer.GetSetup().GetDevMode();
  const long orient = d->Supervisor->GetRotateOrient();
  const bool rotFlag = ((orient & kRotateBit1) != 0) != ((orient & kRotateBit2) != 0);
  const bool landscape = current && current->orientation() == kLandscape;
  const bool flipRotated = d->Supervisor->bNullLayout() && landscape != rotFlag;

  // Relative objects are turned as absolute ones and get their anchors back afterwards.
  for (TObject* object : d->Objects) {
    if (!object->Anchor.IsPositionRelative())
      continue;
    object->SavedAnchor = std::make_unique<TObjectAnchor>(this, object);
    *object->SavedAnchor = object->Anchor;
    object->Anchor = TObjectAnchor(this, object);
  }
  const int turns = d->Supervisor->bNullLayout() || !landscape ? 3 : 1;

  const bool hasObjects = !d->Objects.empty();
  TUndoData* record = nullptr;
  if (hasObjects) {
    const TUndoData* before = d->UndoRing.NewestChange();
    RecordChange(LabelUndoRing::kNoteSelection);
    RecordChange(LabelUndoRing::kChangeChanged, d->Objects);
    if (d->UndoRing.NewestChange() != before)
      record = d->UndoRing.NewestChange();
  }
  d->TurnPage(flipRotated);

  const TLRect a(0, 0, d->Settings.LabelSizeX, d->Settings.LabelSizeX);
  const TLRect b(0, 0, d->Settings.LabelSizeY, d->Settings.LabelSizeY);
  for (TObject* object : d->Objects)
    TurnObject(*object, turns, a, b);
  if (hasObjects)
    RecheckElements();
  if (TObject* background = GetBgPictureObject())
    TurnObject(*background, turns, a, b);

  for (TObject* object : d->Objects) {
    if (!object->SavedAnchor)
      continue;
    object->Anchor = *object->SavedAnchor;
    object->SavedAnchor.reset();
    if (object->Anchor.IsPositionRelative()) {
      object->Anchor.FlipSettings(turns);
      object->Anchor.AdjustOffset();
    }
  }
  // The undo step turns the page back with the objects; without a record of its own (a change too
  // large to record) no older step may be undone onto the turned page.
  if (record) {
    record->bPageTurned = true;
    record->bRotatedFlipped = flipRotated;
  } else if (hasObjects) {
    d->UndoRing.Clear();
  }
  SetDirty(true);
}
