#pragma once
// The label's objects: the list it owns, kept smallest area first, and the drawing order (the
// z-order) over the same objects, with the walks by which the variables and functions, below the
// objects, reach them; the lookup of an object by name or ID, and the naming of objects. The label
// is built on this part, which keeps no state of its own (the lists are the label's, in its private
// part); the steps are in LabelObjectList.cpp and ObjectNameIndex.cpp.

#include <QByteArray>

#include <functional>
#include <vector>

class TObject;
class TVar;
class TVarElement;

class LabelObjectList {
public:
  // The label's objects, smallest area first, equal areas by ID (TObject::operator<).
  const std::vector<TObject*>& GetObjects() const;
  // The object with exactly that name, or null.
  TObject* FindObject(const QByteArray& name) const;
  TObject* FindObject(int id) const;
  // The first object of the list with the number, or with the name in any case.
  static TObject* FindObject(const std::vector<TObject*>& list, unsigned number);
  static TObject* FindObject(const std::vector<TObject*>& list, const QByteArray& name);
  // The label's part in naming its objects: the first of stem1, stem2, ... that no object holds,
  // and the news that an object's name changed from old (a load keeps an index of the names;
  // ObjectNameIndex.cpp).
  QByteArray FirstFreeObjectName(const QByteArray& stem);
  void ObjectRenamed(TObject& object, const QByteArray& old);
  // Whether any object passes the test, and each object in turn: how the variables and functions,
  // below the objects, reach them.
  bool AnyVarElement(const std::function<bool(const TVarElement&)>& test) const;
  void ForEachVarElement(const std::function<void(TVarElement&)>& visit) const;
  // Points the objects and functions that link the old variable (compared by identity) at the new
  // one; with none, the links are dropped. The variable list is left alone.
  void RelinkVariable(const TVar* old, TVar* now);
  // The objects in drawing order (the z-order array), bottom first.
  const std::vector<TObject*>& GetZOrder() const;
  // Adds an object; the label owns it from then on. A selected object joins the selection. byOrder
  // (loading) puts it before the first object of an equal or higher ZOrder, without renumbering;
  // otherwise it takes its remembered ZOrder place, or the top when that is negative or beyond.
  void AttachObject(TObject* object, bool byOrder = false, bool = false);
  // Removes the object from the selection, the list and the z-order, remembering its place there;
  // deleteIt destroys it (and renumbers), otherwise the caller owns it.
  void DetachObject(TObject* object, bool deleteIt, bool = false);
  // Every object's ZOrder becomes its index in the drawing order.
  void ReZOrder();
  // The selected objects to the top or the bottom of the drawing order, or one place up or down
  // past an unselected neighbour; their order among themselves stays.
  void ToFront();
  void ToBack();
  void ForwardOne();
  void BackOne();
  // The selection holds an object other than an inverse area.
  bool CanZOrder() const;
  // The next ID for a new object.
  int IncObjectCount();
  int GetObjectCount() const;

protected:
  LabelObjectList() = default;
  ~LabelObjectList() = default;
};
