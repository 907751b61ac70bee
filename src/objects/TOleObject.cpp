/*
 * Shows an embedded OLE part as a label object and keeps the rectangles of both in step. Copies of
 * an object share one TvoraPart through its RefCount, and the last one to let go closes the part.
 * Moving, resizing and SetOleRect push the object's Rect to the part, while UpdateFromOleRect
 * pulls the part's rectangle back. Loading restores only the part's name; the part itself arrives
 * through Attach.
 */
#include "objects/TOleObject.h"

#include "core/ResourceModule.h"
#include "label/TLabel.h"
#include "outside/common/TIO.h"
#include "platform/TOcPart.h"
#include "platform/TXOwl.h"
#include "printer/TSVisor.h"
#include "printer/TVoraPrintDC.h"

#include <algorithm>

namespace {

constexpr int kOleInfoText = 7617;
constexpr int kFirstBitmapDriver = 3;


// Ten label units make one part unit. The product comes first because 100 / 1000 is 0 in integers.
// The division truncates, so 1234 becomes 123 and returns from ToLabel as 1230.
int32_t ToPart(int32_t labelUnits) { return labelUnits * 100 / 1000; }
int32_t ToLabel(int32_t partUnits) { return partUnits * 1000 / 100; }

}  // namespace

TvoraPart::~TvoraPart() {
  if (!Part)
    return;
  Part->Close();
  Part->Detach();
}

TOleObject::TOleObject(TLabel* label, int id) : TObject(label, id) {
  Kind = KindOle;
  AssignNewName();
}

TOleObject::TOleObject(const TOleObject& other) : TObject(other), PartName(other.PartName), Part(other.Part) {
  if (Part)
    ++Part->RefCount;
}

TOleObject::~TOleObject() { releasePart(); }

void TOleObject::releasePart() {
  if (Part && --Part->RefCount == 0)
    delete Part;
  // Cleared even if other copies still use the part, so a second call does nothing.
  Part = nullptr;
}

TOcPart* TOleObject::GetPart() const { return Part ? Part->Part.get() : nullptr; }

void TOleObject::Attach(std::shared_ptr<TOcPart> part) {
  // Tested before the release, so a failed call leaves the present part attached.
  if (!part)
    throw TXOwl(kNoPart, ResourceText(kNoPart));
  releasePart();
  Part = new TvoraPart(std::move(part));
  Part->RefCount = 1;
  PartName = GetPart()->GetName();
}

void TOleObject::UpdateFromOleRect() {
  TOcPart* part = GetPart();
  if (!part)
    return;
  // An object that is not in the label's list must not be added to it by the attach below, so this
  // is settled before detaching.
  const bool listed = Label && std::find(Label->GetObjects().begin(), Label->GetObjects().end(), this) !=
                                   Label->GetObjects().end();
  if (listed)
    Label->DetachObject(this, false);
  const TRect r = part->GetRect();
  Rect = TLRect(ToLabel(r.left), ToLabel(r.top), ToLabel(r.right), ToLabel(r.bottom));
  if (listed)
    Label->AttachObject(this);
}

void TOleObject::SetOleRect() {
  if (TOcPart* part = GetPart()) {
    part->SetPos(TPoint(ToPart(Rect.left), ToPart(Rect.top)));
    part->SetSize(TSize(ToPart(Rect.Width()), ToPart(Rect.Height())));
  }
}

void TOleObject::PrepareForEdit() {
  if (TOcPart* part = GetPart())
    EditRect = part->GetRect();
}

QString TOleObject::GetInfoString() { return ResourceText(kOleInfoText) + statusInfo(); }

void TOleObject::Show(TDC& dc, const TLRect& /*area*/) {
  TOcPart* part = GetPart();
  // Both sides must be zero, so a rectangle with only one zero side is still drawn. An active part
  // is not asked for its size here.
  if (W() == 0 && H() == 0 && !(part && part->IsActive()))
    UpdateFromOleRect();
  if (W() == 0 && H() == 0) {
    bEmptyPart = true;
    return;
  }
  bEmptyPart = false;
  if (part && (SelState == NotSelected || SelState == Selected))
    part->Draw(dc, deviceRectOf(Rect));
  TObject::Show(dc, Rect);
}

void TOleObject::Select(int on) {
  if (TOcPart* part = GetPart())
    part->Select(on != 0);
  TObject::Select(on);
}

void TOleObject::MoveBy(const TLSize& offset) {
  // The base class goes first because the part's position is computed from the moved Rect. The
  // size is unchanged and is not sent.
  TObject::MoveBy(offset);
  if (TOcPart* part = GetPart())
    part->SetPos(TPoint(ToPart(Rect.left), ToPart(Rect.top)));
}

void TOleObject::ResizeBy(const TLSize& offset) {
  TObject::ResizeBy(offset);
  SetOleRect();
}

void TOleObject::Update() {
  if (W() == 0 && H() == 0)
    return;
  TObject::Update();
}

void TOleObject::Load(TIO& io, bool defaults, bool keepNames) {
  TObject::Load(io, defaults, keepNames);
  std::string name;
  io.Read(name);
  PartName = QString::fromLatin1(name.substr(0, kMaxPartName));
}

void TOleObject::Save(TIO& io, bool defaults) {
  TObject::Save(io, defaults);
  // Cut to the same length as in Load, so a saved name reads back whole.
  io.Write(PartName.left(kMaxPartName).toLatin1().toStdString(), nullptr, 0);
}

int TOleObject::Print(TVoraPrintDC& dc, const TRect& area, int /*part*/) {
  // From this driver version on the object is printed as graphics; older versions, or an object
  // without a label, draw through Show.
  if (Label && Label->GetSupervisor().GetVersion() >= kFirstBitmapDriver)
    return PrintAsGraphics(dc, area);
  Show(dc, Rect);
  return 0;
}

