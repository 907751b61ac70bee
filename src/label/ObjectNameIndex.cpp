/*
 * Looks objects up by name in a multi-hash, where one name may have several holders, and remembers
 * for each stem where the search for a free number can start. Adding names leaves that memory
 * valid; taking one out may free a lower number, so Remove and Rename drop it. The label's
 * functions at the end go through its index when it has one.
 */
#include "label/ObjectNameIndex.h"

#include "label/TLabelPrivate.h"
#include "objects/TObject.h"

#include <QSet>

#include <algorithm>

ObjectNameIndex::ObjectNameIndex(const std::vector<TObject*>& objects) {
  byName_.reserve(static_cast<qsizetype>(objects.size()));
  for (TObject* object : objects)
    Add(*object);
}

void ObjectNameIndex::Add(TObject& object) { byName_.insert(object.Name, &object); }

void ObjectNameIndex::Remove(TObject& object, const QByteArray& name) {
  if (byName_.remove(name, &object) > 0)
    firstFree_.clear();
}

// The object must carry its new name already, since Add reads it from there. One not indexed under
// the old name stays out.
void ObjectNameIndex::Rename(TObject& object, const QByteArray& old) {
  if (byName_.remove(old, &object) == 0)
    return;
  firstFree_.clear();
  Add(object);
}

TObject* ObjectNameIndex::Find(const QByteArray& name, bool& known) const {
  const qsizetype holders = byName_.count(name);
  known = holders <= 1;
  return holders == 1 ? byName_.value(name) : nullptr;
}

// With Text1 and Text2 taken, the stem Text gives 3, and the next call starts at 3. A new stem's
// entry begins as 0 and is raised to 1.
int ObjectNameIndex::FirstFreeNumber(const QByteArray& stem) {
  int& number = firstFree_[stem];
  number = std::max(number, 1);
  while (byName_.contains(stem + QByteArray::number(number)))
    ++number;
  return number;
}

QByteArray LabelObjectList::FirstFreeObjectName(const QByteArray& stem) {
  if (ObjectNameIndex* index = TLabelPrivate::of(*this).NameIndex.get())
    return stem + QByteArray::number(index->FirstFreeNumber(stem));
  // The names that begin with the stem, gathered in one pass: trying each number against every
  // object made a name on a label of many numbered objects cost the square of their count.
  QSet<QByteArray> taken;
  for (const TObject* object : TLabelPrivate::of(*this).Objects)
    if (object->Name.startsWith(stem))
      taken.insert(object->Name);
  for (int number = 1;; ++number) {
    QByteArray name = stem + QByteArray::number(number);
    if (!taken.contains(name))
      return name;
  }
}

void LabelObjectList::ObjectRenamed(TObject& object, const QByteArray& old) {
  if (ObjectNameIndex* index = TLabelPrivate::of(*this).NameIndex.get())
    index->Rename(object, old);
}
