#pragma once
// The names of the label's objects, kept while a load or a paste names its objects one after another,
// so that a lookup by name and the search for a free numbered name no longer walk every object. Names
// compare exactly, as the label's FindObject compares them. The index is right only while every change
// of an attached object's name goes through the label (TObject::SetName, which tells it), as during
// a load or a paste; elsewhere code sets names directly, so the label keeps no index outside them.

#include <QByteArray>
#include <QHash>
#include <QMultiHash>

#include <vector>

class TObject;

class ObjectNameIndex {
public:
  explicit ObjectNameIndex(const std::vector<TObject*>& objects);

  void Add(TObject& object);
  void Remove(TObject& object, const QByteArray& name);
  // An indexed object's name changed from old to its present one.
  void Rename(TObject& object, const QByteArray& old);
  // The object holding the name, or null; known is false when several hold it, where the index
  // cannot say which of them the label's own order finds first.
  TObject* Find(const QByteArray& name, bool& known) const;
  // The smallest number from 1 on that makes stem + number a free name.
  int FirstFreeNumber(const QByteArray& stem);

private:
  QMultiHash<QByteArray, TObject*> byName_;
  // For each stem, the number to try first: every number below it was taken when it was tried,
  // and stays taken as long as no name leaves the index.
  QHash<QByteArray, int> firstFree_;
};
