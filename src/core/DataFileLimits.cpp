/*
 * Caps counts and texts from data files and logs each cut.
 */
#include "core/DataFileLimits.h"

#include "core/RunLog.h"

#include <QFileInfo>

#include <algorithm>

int CountBoundedByFile(int count, const QString& file, const char* what) {
  // QFileInfo gives size 0 for a file that does not exist, so a count of 5 for it becomes 0.
  const qint64 bytes = QFileInfo(file).size();
  if (count <= 0)
    return 0;
  if (count <= bytes)
    return count;
  WriteLog(".%s: count %d cut to %lld\r\n", what, count, static_cast<long long>(bytes));
  return static_cast<int>(std::max<qint64>(bytes, 0));
}

QByteArray LimitedText(const QByteArray& text, int maxLength, const char* what) {
  if (text.size() <= maxLength)
    return text;
  WriteLog(".%s cut to %d characters\r\n", what, maxLength);
  return text.left(maxLength);
}
