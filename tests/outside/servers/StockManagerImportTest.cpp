#include "outside/servers/StockManagerServer.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>

namespace {

// The import takes one stock a section in a single pass over the file: the first section of a name
// wins, its own keys give the stock and the other lines its description.
TEST(StockManagerImport, ManySectionsAreImportedFromTheFirstOfEachName) {
  constexpr int kStocks = 300;
  QTemporaryDir dir;
  QByteArray text;
  for (int i = 0; i < kStocks; ++i)
    text += "[Stock" + QByteArray::number(i) + "]\nType=Roll\nName=N" + QByteArray::number(i) +
            "\nQuantity=" + QByteArray::number(i) + "\nWidth=100\n";
  text += "[STOCK0]\nType=Roll\nName=shadowed\n";
  const QString path = dir.filePath("stocks.ini");
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write(text);
  file.close();

  StockManagerServer server(dir.filePath("stocks.sqlite"));
  ASSERT_TRUE(server.Open());
  AutoArgs args{AutoVariant(path), AutoVariant(AutoObjectPtr())};
  EXPECT_EQ(server.InvokeByName("ImportStocks", AutoCallKind::Method, args).ToLong(), kStocks);
  const QList<Stock> stocks = server.Stocks("Roll");
  ASSERT_EQ(stocks.size(), kStocks);
  const auto last = std::find_if(stocks.begin(), stocks.end(), [](const Stock& s) { return s.name == "N299"; });
  ASSERT_NE(last, stocks.end());
  EXPECT_EQ(last->quantity, 299);
  EXPECT_EQ(last->data, "Width=100");
}

}  // namespace
