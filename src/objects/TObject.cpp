/*
 * Builds, copies, names and links the objects of a label, and answers which objects hang on which
 * through their anchors. Construction takes the format, page and side from the label, and the use
 * count of the linked variable is kept in step from there through copying and relinking to
 * destruction. Naming runs from AssignNewName, which picks a free name, to SetName, which refuses
 * a taken one, rewrites anchors and groups that hold the old name, and then informs the label. The
 * dependency queries either follow anchors upward through parents or scan the label's objects for
 * those anchored to this one.
 */
#include "objects/TObject.h"

#include "core/ResourceModule.h"
#include "core/ErrorHandler.h"
#include "core/VoraLanguage.h"
#include "label/TLabel.h"
#include "objects/DefaultFont.h"
#include "objects/TGroup.h"
#include "variables/TFormat.h"
#include "variables/TVar.h"

#include <algorithm>
#include <utility>

namespace {

// Language-module texts of the kinds' default names.
int DefaultNameText(int kind) {
  switch (kind) {
  case TObject::KindText: return 7611;
  case TObject::KindRectangle: return 7612;
  case TObject::KindPicture:
  case TObject::KindCardPicture: return 7613;
  case TObject::KindBarcode: return 7614;
  case TObject::KindLine: return 7615;
  case TObject::KindInverse: return 7616;
  case TObject::KindOle: return 7617;
  case TObject::KindParagraph: return 7619;
  case TObject::KindRichText: return 7622;
  case TObject::KindEllipse: return 7623;
  case TObject::KindGroup: return 9182;
  case TObject::KindCurvedText: return 9247;
  // Zero means no text: defaultName then returns an empty name without asking the language module.
  default: return 0;
  }
}

// The font of the name captions: a Japanese system has its own face.
LOGFONT MakeCaptionFont() {
  LOGFONT font;
  font.lfHeight = 15;
  SetDefaultFontFields(font);
  font.SetFaceName(GetCurVoraLanguage() == 21 ? QStringLiteral("MS UI Gothic") : QStringLiteral("Arial"));
  return font;
}

void RaiseUse(TVar* var) {
  if (var)
    ++var->UseCount;
}

// The count stops at zero, so an unmatched release cannot make it negative.
void LowerUse(TVar* var) {
  if (var && var->UseCount > 0)
    --var->UseCount;
}

}  // namespace

// Without a label the object keeps a null format, page 1 and side 0, and the naming functions must
// cope with that null label.
TObject::TObject(TLabel* label, int id)
    : ID(id), ResizeData(label), Anchor(label, this), CaptionFont(MakeCaptionFont()), Label(label) {
  if (!Label)
    return;
  Format = Label->FindFormat(0);
  // A current page of 0 becomes 1, the lowest page an object may stand on.
  PageNumber = std::max(Label->GetCurrentPage(), 1);
  Side = Label->GetCurrentSide();
}

TObject::TObject(TLabel* label, int id, int32_t left, int32_t top, int32_t width, int32_t height)
    : TObject(label, id) {
  Rect = TLRect(left, top, left + width, top + height);
}

// Fields left out of this list start from their defaults. Group is therefore null, so the copy is
// no member of the original's group, and the page values and rendered bitmap start empty. The ID
// is copied, so copy and original compare equal, and SetName does not treat the original as
// another holder of the name.
TObject::TObject(const TObject& other)
    : LiveAnchor(),
      Name(other.Name),
      PrintPartCount(other.PrintPartCount),
      bPrintOnce(other.bPrintOnce),
      ID(other.ID),
      bReserved7(other.bReserved7),
      Kind(other.Kind),
      Status(other.Status),
      ConstructError(other.ConstructError),
      Rect(other.Rect),
      UnitX(other.UnitX),
      UnitY(other.UnitY),
      UnitWidth(other.UnitWidth),
      UnitHeight(other.UnitHeight),
      Color(other.Color),
      ColorBarIndex(other.ColorBarIndex),
      SelState(other.SelState),
      ResizeData(other.ResizeData.GetLabel()),
      ResizeFlag(other.ResizeFlag),
      ResizeHandle(other.ResizeHandle),
      RotateFlag(other.RotateFlag),
      Rotation(other.Rotation),
      TargetQuarter(other.TargetQuarter),
      SavedRect(other.SavedRect),
      TrackRect(other.TrackRect),
      bLocked(other.bLocked),
      AnchorPoint(other.AnchorPoint),
      AnchorElementID(other.AnchorElementID),
      AnchorLevel(other.AnchorLevel),
      StoredVarID(other.StoredVarID),
      FormatID(other.FormatID),
      bValueSaved(other.bValueSaved),
      bHWCounter(other.bHWCounter),
      HWCount(other.HWCount),
      HWStep(other.HWStep),
      bPrinterVariable(other.bPrinterVariable),
      bPrinterVariableMissing(other.bPrinterVariableMissing),
      bPrinterVariableDefaulted(other.bPrinterVariableDefaulted),
      bPrinterClock(other.bPrinterClock),
      SavedSelState(other.SavedSelState),
      bNeedsUpdate(other.bNeedsUpdate),
      ZOrder(other.ZOrder),
      PageNumber(other.PageNumber),
      Side(other.Side),
      SideData(other.SideData),
      FontCaps(other.FontCaps),
      Anchor(other.Label, this),
      bPositionDone(other.bPositionDone),
      ContentsSource(other.ContentsSource),
      RFIDField(other.RFIDField),
      RFIDFormat(other.RFIDFormat),
      RFIDOffset(other.RFIDOffset),
      RFIDLength(other.RFIDLength),
      Reserved28(other.Reserved28),
      MarkerOffset(other.MarkerOffset),
      bMarkerLine(other.bMarkerLine),
      CaptionFont(other.CaptionFont),
      bPrinterElement(other.bPrinterElement),
      Label(other.Label),
      Variable(other.Variable),
      SecondVariable(other.SecondVariable),
      Format(other.Format) {
  ResizeData = other.ResizeData;
  Anchor = other.Anchor;
  // Variable was initialised directly rather than through LinkVariable, so the use is counted here
  // to balance the LowerUse in the destructor.
  RaiseUse(Variable);
}

TObject::~TObject() {
  // The group holds a plain pointer to each member, which would dangle if it were not removed
  // here. A group destroyed first has already cleared this link.
  if (Group)
    Group->RemoveMember(*this);
  LowerUse(Variable);
}

TObject* TObject::Clone() const { return new TObject(*this); }

void TObject::LinkVariable(TVar* var) {
  // Relinking the same variable must not touch the count. Otherwise the move is one down, one up:
  // from a variable with 2 uses to one with 0, both end at 1.
  if (var == Variable)
    return;
  LowerUse(Variable);
  Variable = var;
  RaiseUse(Variable);
}

void TObject::SetFormatID(int id) {
  // The ID is kept even when the label has no such format and Format becomes null.
  FormatID = id;
  Format = Label ? Label->FindFormat(id) : nullptr;
}

bool TObject::GetListOfValues(QByteArray& out) {
  out.clear();
  return true;
}

QByteArray TObject::defaultName() const {
  const int text = DefaultNameText(Kind);
  if (text == 0)
    return {};
  QString name;
  StringFromResource(nullptr, text, name);
  return name.toUtf8();
}

void TObject::AssignNewName(const QByteArray& base, bool keepReferences, const QByteArray& suffix) {
  if (!Label)
    return;
  // The default name depends on Kind, so a derived constructor must set Kind before calling this,
  // as TGroup does. The suffix joins the stem before the test: base "Box" with suffix "A" is
  // looked up as "BoxA".
  const QByteArray stem = (base.isEmpty() ? defaultName() : base) + suffix;
  // A kind's own name is always numbered; a given one only when it is taken.
  const bool numbered = base.isEmpty() || Label->FindObject(stem) != nullptr;
  SetName(numbered ? Label->FirstFreeObjectName(stem) : stem, keepReferences);
}

void TObject::SetName(const QByteArray& name, bool keepReferences) {
  if (Label) {
    const TObject* holder = Label->FindObject(name);
    // IDs are compared, not pointers, so an object may keep its own name. On refusal Name stays
    // unchanged and the caller gets no return value.
    if (holder && holder->ID != ID) {
      ErrorHandler(kNameTaken, 0, nullptr, name.constData());
      return;
    }
    // Other objects refer by name to an object on the label: one the label does not hold under its
    // name (a new object naming itself) leaves their names alone.
    if (!keepReferences && !Name.isEmpty() && Label->FindObject(Name) == this) {
      // References are rewritten before Name changes, because the comparisons need the old name.
      // Each axis is checked separately, as the two may have different parents.
      for (TObject* object : Label->GetObjects()) {
        TObjectAnchor& anchor = object->Anchor;
        if (!anchor.IsRelativeToAnotherObject())
          continue;
        if (anchor.ParentX == Name && anchor.GetParentObjX())
          anchor.ParentX = name;
        if (anchor.ParentY == Name && anchor.GetParentObjY())
          anchor.ParentY = name;
      }
      // Live members are pointers and need no change, but the recorded MemberNames must follow so
      // that TakeMembersFromNames can still find the object.
      for (TObject* object : Label->GetObjects())
        if (auto* group = dynamic_cast<TGroup*>(object))
          group->RenameMember(Name, name);
    }
  }
  // The label is told only after the new name is in place, and receives the old one alongside.
  const QByteArray old = std::exchange(Name, name);
  if (Label)
    Label->ObjectRenamed(*this, old);
}

bool TObject::operator<(const TObject& other) const {
  const int64_t area = Rect.Area();
  const int64_t otherArea = other.Rect.Area();
  // Equal areas fall back to the ID: 10 x 10 and 5 x 20 both give 100, so ID 3 sorts before ID 7.
  return area != otherArea ? area < otherArea : ID < other.ID;
}

bool TObject::IsPositionDependantOn(const TObject& other) const {
  if (ID == other.ID)
    return true;
  bool dependant = false;
  // Depth-first walk up the anchors. Objects in passed are not opened again, so a ring of anchors
  // still ends; open holds those whose parents remain to be visited.
  std::vector<const TObject*> passed{this};
  std::vector<const TObject*> open{this};
  while (!open.empty() && !dependant) {
    const TObject* object = open.back();
    open.pop_back();
    object->Anchor.ForEachParent([&](TObject& parent) {
      if (std::find(passed.begin(), passed.end(), &parent) != passed.end())
        return;
      // The OR keeps a match found on one parent from being overwritten by the next.
      dependant = dependant || parent.ID == other.ID;
      passed.push_back(&parent);
      open.push_back(&parent);
    });
  }
  return dependant;
}

bool TObject::IsUsedInAnotherObject(const TObject& other, bool report) const {
  const TObjectAnchor& anchor = other.Anchor;
  if (!anchor.IsRelativeToAnotherObject())
    return false;
  // Looks one step only and by name, on either axis. The kind is tested too, so a parent name on
  // an axis not anchored to another object does not count.
  const bool used = (anchor.KindX == TObjectAnchor::OtherObject && anchor.ParentX == Name) ||
                    (anchor.KindY == TObjectAnchor::OtherObject && anchor.ParentY == Name);
  if (used && report && Label)
    Label->AddRelativeObjectInError(other.Name);
  return used;
}

bool TObject::IsUsedInAnotherObject() const {
  if (!Label)
    return false;
  for (const TObject* object : Label->GetObjects())
    if (object != this && IsUsedInAnotherObject(*object, false))
      return true;
  return false;
}

bool TObject::IsDependantOnVarObject() const {
  std::vector<const TObject*> passed{this};
  std::vector<const TObject*> open{this};
  bool dependant = false;
  while (!open.empty() && !dependant) {
    const TObject* object = open.back();
    open.pop_back();
    // Plain assignment loses nothing here, since the loop only continues while dependant is false.
    dependant = object->Anchor.IsRelativeToVariableLabelBorder();
    object->Anchor.ForEachParent([&](TObject& parent) {
      if (std::find(passed.begin(), passed.end(), &parent) != passed.end())
        return;
      // Only parents are tested for a variable; one linked to the starting object itself does not
      // count.
      dependant = dependant || parent.Variable != nullptr;
      passed.push_back(&parent);
      open.push_back(&parent);
    });
  }
  return dependant;
}

void TObject::AdjustRelativeObjects() {
  if (!Label)
    return;
  // Reaches only objects anchored directly to this one; those anchored to them in turn are not
  // visited.
  for (TObject* object : Label->GetObjects())
    if (object != this && object->Anchor.IsPositionRelative() && IsUsedInAnotherObject(*object, false))
      object->Anchor.AdjustOffset();
}
