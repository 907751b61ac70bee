#pragma once
// Names in use, compared without regard to case, as variable names are. A taken name is made free
// with the smallest number from 2 on; the next number to try is kept for each name, so that
// freeing many copies of one name stays linear.

#include <QByteArray>
#include <QHash>
#include <QSet>

class UniqueNames {
public:
  void Use(const QByteArray& name);
  // The name itself when it is free, else the name and its number; either way it is in use after.
  QByteArray Claim(const QByteArray& name);

private:
  bool IsUsed(const QByteArray& name) const;

  QSet<QByteArray> used_;  // in lower case
  QHash<QByteArray, int> nextNumber_;
};
