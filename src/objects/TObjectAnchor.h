#pragma once
// The relative position of a label object. On each axis the object stands either where it was put
// (kind 0), at an offset from an edge of the label (kind 1) or from an edge of another object named
// by ParentX/ParentY (kind 2). The point that keeps the offset is the object's anchor point. The
// label recomputes every relative object from its references in dependency order
// (RecalculatePosition); after the user moved an object, AdjustOffset recomputes the offsets.
//
// Anchors may form a cycle (A on B on A, or on itself) in a damaged file or after a rename: the
// queries that follow parents stop there, and RecalculatePosition takes such an axis as absolute and
// reports it once (error 155102 with the object's name).

#include "core/LabelGeometry.h"
#include "outside/common/TUnit.h"

#include <QByteArray>

#include <functional>

class TIO;
class TLabel;
class TObject;

class TObjectAnchor {
public:
  enum Kind { Absolute = 0, LabelBorder = 1, OtherObject = 2 };
  enum Edge { NoEdge = 0, Left = 1, Top = 2, Right = 3, Bottom = 4 };
  // Reported once per object when its anchors form a cycle.
  static constexpr int kAnchorCycle = 155102;

  TObjectAnchor(TLabel* label, TObject* object);
  TObjectAnchor(const TObjectAnchor&) = delete;
  // Copies every setting; the object and the label stay.
  TObjectAnchor& operator=(const TObjectAnchor& other);

  void Save(TIO& io, bool defaults) const;
  // Both offset units take the label's measuring unit.
  void Load(TIO& io, bool defaults);

  bool IsPositionRelative() const { return IsRelativeToLabelBorder() || IsRelativeToAnotherObject(); }
  bool IsRelativeToLabelBorder() const { return KindX == LabelBorder || KindY == LabelBorder; }
  bool IsRelativeToAnotherObject() const { return KindX == OtherObject || KindY == OtherObject; }
  // The object follows the edge of a label of variable length, directly or through its parents.
  bool IsRelativeToVariableLabelBorder() const;
  // False while a parent object has not been positioned in the label's current calculation.
  bool IsParentPositionChecked() const;
  TObject* GetParentObjX() const;
  TObject* GetParentObjY() const;

  int32_t GetNewAnchorPoint(int edge, int32_t current, const TLRect& rect, int32_t offset, TObject* parent) const;
  static int32_t GetNewOffset(int edge, int32_t value, const TLRect& rect, int32_t current);
  void RecalculatePosition();
  void AdjustOffset();

  void SetUnits();
  void ConvertTo(int unit);
  void SetRes();
  void ChangeRes();

  // Exchanges the axes when the label view turns by a quarter (direction 3 backward).
  void FlipSettings(int direction);

  // Whether following the parents of either axis from this object comes back to an object already
  // passed (the anchors form a cycle).
  bool HasCycle() const;
  // Calls visit for each distinct parent object (kind 2, found by name).
  void ForEachParent(const std::function<void(TObject&)>& visit) const;

  int KindX = Absolute;
  int KindY = Absolute;
  QByteArray ParentX;
  QByteArray ParentY;
  int BorderX = NoEdge;
  int BorderY = NoEdge;
  TUnit OffsetUnitX;
  TUnit OffsetUnitY;
  int32_t OffsetX = 0;
  int32_t OffsetY = 0;

private:
  TObject* findParent(int kind, const QByteArray& name) const;
  TLRect labelRect() const;
  // The reference rectangle and parent of one axis; false when the axis follows nothing.
  bool reference(bool horizontal, TLRect& rect, TObject*& parent) const;

  TObject* Object;
  TLabel* Label;
  bool CycleReported = false;
};
