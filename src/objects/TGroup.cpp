// The group object: membership, its record of member names, the layout that follows the members,
// selecting, resizing and drawing the members together.

#include "objects/TGroup.h"

#include "core/TDeskTop.h"
#include "label/TLabel.h"
#include "objects/ObjectMarks.h"
#include "objects/TRectangle.h"
#include "outside/common/TIO.h"
#include "outside/common/TIOValues.h"
#include "outside/common/TMyUIHandle.h"
#include "outside/common/TProfileIO.h"
#include "platform/GdiObjects.h"
#include "platform/TColor.h"
#include "platform/TDC.h"

#include <QHash>

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>

namespace {

// The smallest size of a group side, and of a member side before it is scaled, in label units.
constexpr int32_t kLeastSide = 10;
constexpr int kGroupMarkerSize = 16;
constexpr TColor kFrameBlue(0, 0, 255);
// The group's own name and drawing-order place follow the member names in a numbered stream, which
// a file written before them lacks: such a group takes a new name and the bottom place.
constexpr int kGroupPlaceStream = 1;

// A size computed in floating point, truncated toward zero and kept within the label units' range.
int32_t Truncated(double value) {
  return static_cast<int32_t>(std::clamp(value, double{INT32_MIN}, double{INT32_MAX}));
}

// The member's smallest side scaled to the group: groupSide x least / memberSide, rounded; 0 for a
// member without extent on that side (nothing to scale from).
int32_t ScaledSide(int32_t groupSide, int32_t least, int32_t memberSide) {
  if (memberSide == 0)
    return 0;
  return Truncated(static_cast<double>(groupSide) * least / memberSide + 0.5);
}

// How deep the group nests, memoized in known; a group met again while it is measured (a cycle,
// which rebuilding breaks) adds nothing. The walk stops beyond the deepest nesting.
int NestingDepth(const TGroup& group, const QHash<QByteArray, const TGroup*>& groups,
                 QHash<const TGroup*, int>& known, int level) {
  if (level > TGroup::kDeepestNesting)
    throw TIOError("groups nest deeper than " + std::to_string(TGroup::kDeepestNesting) + " levels");
  if (const auto at = known.constFind(&group); at != known.constEnd())
    return *at;
  known.insert(&group, 0);
  int depth = 1;
  for (const QByteArray& name : group.MemberNames)
    if (const TGroup* member = groups.value(name))
      depth = std::max(depth, 1 + NestingDepth(*member, groups, known, level + 1));
  if (depth > TGroup::kDeepestNesting)
    throw TIOError("groups nest deeper than " + std::to_string(TGroup::kDeepestNesting) + " levels");
  known.insert(&group, depth);
  return depth;
}

// part x fraction / whole, truncated toward zero.
int32_t Share(double fraction, double whole, int32_t part) {
  return whole == 0 ? 0 : Truncated(fraction / whole * part);
}

}  // namespace

TGroup::TGroup(TLabel* label, int id) : TObject(label, id) {
  Kind = KindGroup;
  ResizeData.bCornerProportional = true;
  ResizeData.bTurnsContents = false;
  // The group's rectangle is its members' union: only its own least size limits it.
  ResizeData.AxisX.nMin = kLeastSide;
  ResizeData.AxisY.nMin = kLeastSide;
  AssignNewName();
}

TGroup::TGroup(const TGroup& other) : TObject(other) {
  for (const TObject* member : other.Members)
    MemberNames.push_back(member->GetName());
}

TGroup::~TGroup() {
  for (TObject* member : Members)
    if (member->GetGroup() == this)
      member->SetGroup(nullptr);
  Members.clear();
}

void TGroup::AddMember(TObject& member) {
  if (std::find(Members.begin(), Members.end(), &member) == Members.end())
    Members.push_back(&member);
  member.SetGroup(this);
}

void TGroup::RemoveMember(TObject& member) {
  std::erase(Members, &member);
  if (member.GetGroup() == this)
    member.SetGroup(nullptr);
}

void TGroup::RenameMember(const QByteArray& from, const QByteArray& to) {
  std::replace(MemberNames.begin(), MemberNames.end(), from, to);
}

void TGroup::CheckNesting(const std::vector<const TObject*>& objects) {
  // Names find the first object so named, as the label's lookup does.
  QHash<QByteArray, const TGroup*> groups;
  for (const TObject* object : objects)
    if (!groups.contains(object->GetName()))
      groups.insert(object->GetName(), dynamic_cast<const TGroup*>(object));
  QHash<const TGroup*, int> known;
  for (const TObject* object : objects)
    if (const auto* group = dynamic_cast<const TGroup*>(object))
      NestingDepth(*group, groups, known, 1);
}

bool TGroup::holdsGroupOf(const TObject& object) const {
  for (const TObject* group = this; group; group = group->GetGroup())
    if (group == &object)
      return true;
  return false;
}

bool TGroup::TakeMembersFromNames() {
  if (Label) {
    for (const QByteArray& name : MemberNames) {
      TObject* member = Label->FindObject(name);
      if (member && !member->IsGrouped() && !holdsGroupOf(*member))
        AddMember(*member);
    }
  }
  if (Members.size() >= 2)
    return true;
  for (TObject* member : std::vector<TObject*>(Members))
    RemoveMember(*member);
  return false;
}

void TGroup::Save(TIO& io, bool /*defaults*/) {
  io.Write(static_cast<int>(Members.size()), nullptr);
  TProfileIO* text = dynamic_cast<TProfileIO*>(&io);
  if (text)
    text->StartCounter(1);
  for (const TObject* member : Members)
    io.Write(member->GetName().toStdString(), nullptr, 1);
  if (text)
    text->StopCounter();
  WriteSubStream(io, kGroupPlaceStream, [&] {
    io.Write(Name.toStdString(), nullptr, 1);
    io.WritePlace(ZOrder, nullptr);
  });
}

// A count larger than the names present ends at the first missing one with the stream's error.
void TGroup::Load(TIO& io, bool /*defaults*/, bool keepNames) {
  int count = 0;
  io.Read(count);
  MemberNames.clear();
  TProfileIO* text = dynamic_cast<TProfileIO*>(&io);
  if (text)
    text->StartCounter(1);
  for (int i = 0; i < count; ++i) {
    std::string name;
    io.Read(name);
    MemberNames.push_back(QByteArray::fromStdString(name));
  }
  if (text)
    text->StopCounter();
  std::string name;
  int order = -1;
  if (ReadSubStream(io, kGroupPlaceStream, [&] {
        io.Read(name);
        io.Read(order);
      })) {
    takeLoadedName(QByteArray::fromStdString(name), keepNames);
    ZOrder = order;
  }
}

QString TGroup::GetInfoString() { return QString::fromUtf8(defaultName()) + statusInfo(); }

void TGroup::Select(int on) {
  TObject::Select(on);
  for (TObject* member : Members) {
    if (member->SelState == SelState)
      continue;
    member->Select(on);
    if (Label)
      Label->Select(member, on != 0);
  }
}

void TGroup::SavePosition() {
  TObject::SavePosition();
  for (TObject* member : Members)
    member->SavePosition();
}

void TGroup::Update() {
  TLRect united;
  for (const TObject* member : Members)
    united |= member->Rect;
  Rect = united;
  const TLSize least = scaledMinimum();
  TObject::Update();
  ResizeData.StepsX.nMin = least.cx;
  ResizeData.StepsY.nMin = least.cy;
}

// A rectangle cannot be narrower than its two side edges nor lower than its top and bottom edges.
TLSize TGroup::scaledMinimum() const {
  TLSize least(kLeastSide, kLeastSide);
  for (const TObject* member : Members) {
    int32_t w = kLeastSide;
    int32_t h = kLeastSide;
    const TResizeData& limits = member->ResizeData;
    if (!limits.StepsX.HasSizes())
      w = limits.StepsX.nMin;
    if (!limits.StepsY.HasSizes())
      h = limits.StepsY.nMin;
    if (const auto* shape = dynamic_cast<const TRectangle*>(member); shape && member->Kind == KindRectangle) {
      w = std::max(w, static_cast<int32_t>(2 * shape->ThicknessY));
      h = std::max(h, static_cast<int32_t>(2 * shape->ThicknessX));
    }
    least.cx = std::max(least.cx, ScaledSide(W(), w, member->W()));
    least.cy = std::max(least.cy, ScaledSide(H(), h, member->H()));
  }
  return least;
}

// Members grow from their moved top-left corner: the group has already placed them.
void TGroup::ResizeBy(const TLSize& offset) {
  const TLRect g = SavedRect;
  const int column = (IsAnchorIndex(ResizeHandle) ? ResizeHandle : 8) % 3;
  const int row = (IsAnchorIndex(ResizeHandle) ? ResizeHandle : 8) / 3;
  const int32_t left = column == 0 ? offset.cx : 0;
  const int32_t right = column == 2 ? offset.cx : 0;
  const int32_t top = row == 0 ? offset.cy : 0;
  const int32_t bottom = row == 2 ? offset.cy : 0;
  TObject::ResizeBy(offset);
  const int32_t dx = offset.cx - (left - (Rect.left - g.left)) - (right - (Rect.right - g.right));
  const int32_t dy = offset.cy - (top - (Rect.top - g.top)) - (bottom - (Rect.bottom - g.bottom));
  const double w0 = g.Width();
  const double h0 = g.Height();
  for (TObject* member : Members) {
    const TLRect& m = member->SavedRect;
    TLSize move;
    TLSize grow;
    if (column == 0) {
      move.cx = Share(g.left + w0 - m.left, w0, dx);
      grow.cx = Share(m.Width(), w0, -dx);
    } else if (column == 2) {
      move.cx = Share(m.left - g.left, w0, dx);
      grow.cx = Share(m.Width(), w0, dx);
    }
    if (row == 0) {
      move.cy = Share(h0 - (m.top - g.top), h0, dy);
      grow.cy = Share(m.Height(), h0, -dy);
    } else if (row == 2) {
      move.cy = Share(m.top - g.top, h0, dy);
      grow.cy = Share(m.Height(), h0, dy);
    }
    member->SelState = NotSelected;
    if (Label)
      Label->DetachObject(member, false);
    member->MoveBy(move);
    member->ResizeHandle = 8;
    member->ResizeBy(grow);
    if (Label)
      Label->AttachObject(member);
    member->SelState = Resizing;
  }
  bNeedsUpdate = true;
}

void TGroup::Show(TDC& dc, const TLRect& /*area*/) {
  MarkerOffset = 0;
  if (designMarksWanted()) {
    dc.SaveDC();
    dc.SelectObject(TPen(kFrameBlue, 1, Gdi::PS_DOT));
    dc.SelectObject(TBrush::Null());
    dc.Rectangle(Inflated(deviceRectOf(Rect), 2, 2));
    dc.RestoreDC();
    showLock(dc);
    return;
  }
  showHandles(dc);
}

void TGroup::ShowInBitmap(TDC& dc, bool forPrint) {
  if (forPrint) {
    TObject::ShowInBitmap(dc, forPrint);
    return;
  }
  static constexpr std::array kLeftOut{KindParagraph, KindRectangle, KindEllipse, KindCurvedText, KindInverse};
  for (TObject* member : Members)
    if (std::find(kLeftOut.begin(), kLeftOut.end(), member->Kind) == kLeftOut.end())
      member->Show(dc, Rect);
}

void TGroup::showHandles(TDC& dc) {
  if (SelState != Moving && SelState != Resizing)
    return;
  dc.SaveDC();
  const TRect device = deviceRectOf(Rect);
  if (SelState == Moving)
    TMyUIHandle(Inflated(device, 2, 2), 2, 5, 255).Paint(dc);
  else
    TMyUIHandle(Inflated(device, 1, 1), 11, 5, ResizeFlag).Paint(dc);
  const int memberGrowth = SelState == Moving ? 1 : 0;
  for (const TObject* member : Members)
    TMyUIHandle(Inflated(deviceRectOf(member->Rect), memberGrowth, memberGrowth), 2, 5, ResizeFlag).Paint(dc);
  dc.RestoreDC();
}

void TGroup::showLock(TDC& dc) {
  if (!DeskTop.bViewLocked || !bLocked)
    return;
  const TRect device = deviceRectOf(Rect);
  if (device.Height() < kGroupMarkerSize || device.Width() < MarkerOffset + kGroupMarkerSize)
    return;
  const int32_t x = device.right - MarkerOffset - kGroupMarkerSize;
  dc.DrawImage(TRect(x, device.bottom - kGroupMarkerSize, x + kGroupMarkerSize, device.bottom),
               MultiBmp().copy(kLockCell * kMultiBmpCell, 0, kMultiBmpCell, kMultiBmpCell));
  MarkerOffset += kGroupMarkerSize;
}

int TGroup::allowedTurnsTo(int rotation) const {
  const int target = ((rotation % 4) + 4) % 4;
  const bool allowed = target == 0 || (RotateFlag & (1 << (target - 1))) != 0;
  return allowed ? (target - Rotation % 4 + 4) % 4 : 0;
}

void TGroup::UpdateAll(int rotation, TLSize& size) {
  if (W() > 0 && H() > 0 && size.cx > 0 && size.cy > 0) {
    const TLPoint anchor = GetAnchorPoint();
    const double fx = static_cast<double>(size.cx) / W();
    const double fy = static_cast<double>(size.cy) / H();
    auto scaled = [](int32_t value, int32_t origin, double factor) {
      return Truncated(origin + (static_cast<double>(value) - origin) * factor);
    };
    for (TObject* member : Members) {
      const TLRect& m = member->Rect;
      member->Rect = TLRect(scaled(m.left, anchor.x, fx), scaled(m.top, anchor.y, fy), scaled(m.right, anchor.x, fx),
                            scaled(m.bottom, anchor.y, fy));
      member->bUnitsStale = true;
      member->bNeedsUpdate = true;
    }
    SetNewRect(anchor, size);
  }
  const TLRect turnedAbout = Rect;
  const int turns = allowedTurnsTo(rotation);
  for (TObject* member : Members) {
    for (int i = 0; i < turns; ++i) {
      member->TargetQuarter = member->Rotation;
      member->Rotate(turnedAbout);
    }
    if (member->bNeedsUpdate)
      member->Update();
  }
  Rotation = (Rotation + turns) % 4;
  Update();
  size = Rect.Size();
}
