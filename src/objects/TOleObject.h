#pragma once
// TOleObject: an object embedded in or linked from the label document (kind 307). The part itself
// lives in the document's storage (TOcPart); the object keeps the part's name, which is all its record
// stores after the common record, and a holder of the part shared with its copies (TvoraPart, counted:
// the last holder to go closes, detaches and releases the part). The part's rectangle is kept in step
// with the object's in tenths of a millimetre (label units / 10). OLE objects do not turn. The label
// binds parts to objects by name when it reads its document (TLabel::RescanOleObjects).

#include "objects/TObject.h"

#include <QString>

#include <memory>

class TOcPart;

// The shared holder of a part.
class TvoraPart {
public:
  explicit TvoraPart(std::shared_ptr<TOcPart> part) : Part(std::move(part)) {}
  TvoraPart(const TvoraPart&) = delete;
  TvoraPart& operator=(const TvoraPart&) = delete;
  // Closes and detaches the part, then lets it go.
  ~TvoraPart();

  std::shared_ptr<TOcPart> Part;
  int RefCount = 0;
};

class TOleObject : public TObject {
public:
  // A null part to attach.
  static constexpr int kNoPart = 10009;
  static constexpr int32_t kLabelUnitsPerPartUnit = 10;
  static constexpr int kMaxPartName = 255;

  TOleObject(TLabel* label, int id);
  // Shares the part of other.
  TOleObject(const TOleObject& other);
  ~TOleObject() override;

  TObject* Clone() const override { return new TOleObject(*this); }
  QString GetInfoString() override;
  // Draws the part into the object's rectangle; an object of no size takes the part's, and stays
  // undrawn when that has none either.
  void Show(TDC& dc, const TLRect& area) override;
  void Select(int on) override;
  void MoveBy(const TLSize& offset) override;
  void ResizeBy(const TLSize& offset) override;
  // OLE objects do not turn.
  void GetLimits() override { RotateFlag = 0; }
  void Rotate(const TLRect& /*area*/) override {}
  void Update() override;
  void Load(TIO& io, bool defaults, bool keepNames) override;
  void Save(TIO& io, bool defaults) override;
  // A bitmap for drivers from version 3, the drawing itself for older ones; 0.
  int Print(TVoraPrintDC& dc, const TRect& area, int part) override;
  AutoObjectPtr GetUnknown() override;

  // Holds the part (alone), and takes its name. Throws TXOwl(10009) for a null part and changes nothing.
  void Attach(std::shared_ptr<TOcPart> part);
  // The object's rectangle from the part's.
  void UpdateFromOleRect();
  // The part's rectangle from the object's.
  void SetOleRect();
  TOcPart* GetPart() const;
  // Before the view edits the part in place: EditRect keeps the part's rectangle.
  void PrepareForEdit();

  int bPartFound = 0;
  QString PartName;
  TvoraPart* Part = nullptr;
  TRect EditRect;
  bool bEmptyPart = false;
  // The part went away: the label removes the object when it paints next.
  bool bDeleteMark = false;

private:
  void releasePart();
};
