// A stock's data as the user types it into the stock manager's window: every line checked for its
// key and the kind of its value, and each key looked up.
#include "outside/servers/StockDataKeys.h"

#include <QStringTokenizer>

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
  (void)StockDataKeys::CheckStockData(text);
  for (QStringView line : QStringTokenizer(text, u'\n'))
    (void)StockDataKeys::KindOf(line.left(line.indexOf(u'=')));
  return 0;
}
