/*
 * Checks the conversion between currencies through the euro and the loader that fills the global
 * EuroCurrencies table from an INI file. The loading tests that need their own text write it to a
 * temporary folder, pass the path to LoadEuroCurrencies and then read the table. The table
 * outlives a single test, so each load has to replace what was there before.
 */
#include "functions/TEuroCurrency.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

class EuroDef : public ::testing::Test {
protected:
  // Every text gets its own file: the INI reader keeps the file it read last.
  QString Write(const QByteArray& text) {
    const QString path = dir_.filePath(QString("EURO%1.DEF").arg(++files_));
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(text);
    // The QFile destructor flushes and closes the file on return, so the loader reads the complete
    // text.
    return path;
  }

  QTemporaryDir dir_;
  int files_ = 0;
};

TEST(TEuroCurrency, ConvertsThroughTheEuro) {
  const TEuroCurrency source{"A", "A", 2.0};
  const TEuroCurrency target{"B", "B", 3.0};
  // Rates are units per euro: 100 A / 2.0 is 50 euro, and 50 * 3.0 is 150 B.
  EXPECT_DOUBLE_EQ(target.FromEuro(source.ToEuro(100.0)), 150.0);
  const TEuroCurrency euro;
  EXPECT_EQ(euro.Name, QByteArray("Euro"));
  EXPECT_EQ(euro.Symbol, QByteArray("\x80"));
  EXPECT_DOUBLE_EQ(euro.Rate, 1.0);
}

TEST(TEuroCurrency, ShippedTableHoldsTheLegacyRates) {
  LoadEuroCurrencies(QStringLiteral(TANDREL_SOURCE_DIR "/data/system/EURO.DEF"));
  ASSERT_GE(EuroCurrencies.size(), 12u);
  EXPECT_EQ(EuroCurrencies.front().Name, QByteArray("Euro"));
  const auto mark = std::find_if(EuroCurrencies.begin(), EuroCurrencies.end(),
                                 [](const TEuroCurrency& c) { return c.Symbol == "DEM"; });
  ASSERT_NE(mark, EuroCurrencies.end());
  EXPECT_DOUBLE_EQ(mark->Rate, 1.95583);
}

TEST_F(EuroDef, MissingValuesTakeTheDefaults) {
  // The count says 3 but only two sections follow, so the third row is built from defaults alone.
  LoadEuroCurrencies(Write("[GENERAL]\r\nnCurrencies=3\r\n"
                           "[CURRENCY1]\r\nName=Lira\r\nSymbol=L.\r\nRate=1936.27\r\n"
                           "[CURRENCY2]\r\nName=Mark\r\n"));
  ASSERT_EQ(EuroCurrencies.size(), 3u);
  EXPECT_EQ(EuroCurrencies[0].Symbol, QByteArray("L."));
  EXPECT_DOUBLE_EQ(EuroCurrencies[0].Rate, 1936.27);
  EXPECT_EQ(EuroCurrencies[1].Symbol, QByteArray("Mark")) << "no symbol: the name";
  EXPECT_DOUBLE_EQ(EuroCurrencies[1].Rate, 1.0) << "no rate: 1";
  EXPECT_TRUE(EuroCurrencies[2].Name.isEmpty()) << "a missing section gives an empty name";
  EXPECT_TRUE(EuroCurrencies[2].Symbol.isEmpty());
}

TEST_F(EuroDef, DamagedEntriesAreSkipped) {
  // An unreadable rate is not treated like a missing one: missing becomes 1, "many" drops the row.
  // The survivor moves to index 0, so table positions need not match section numbers.
  LoadEuroCurrencies(Write("[GENERAL]\nnCurrencies=4\n"
                           "[CURRENCY1]\nName=Zero\nRate=0\n"
                           "[CURRENCY2]\nName=Words\nRate=many\n"
                           "[CURRENCY3]\nName=Negative\nRate=-2\n"
                           "[CURRENCY4]\nName=Good\nRate=2.5\n"));
  ASSERT_EQ(EuroCurrencies.size(), 1u);
  EXPECT_EQ(EuroCurrencies[0].Name, QByteArray("Good"));

  LoadEuroCurrencies(Write("[GENERAL]\nnCurrencies=2147483647\n[CURRENCY1]\nName=One\n"));
  EXPECT_LE(EuroCurrencies.size(), 100u) << "a count beyond what the file can hold is cut";
  EXPECT_EQ(EuroCurrencies.front().Name, QByteArray("One"));
}

TEST_F(EuroDef, NoFileOrNoCountLeavesTheTableEmpty) {
  // The row put in beforehand shows that a failed load clears the table and does not merely add
  // nothing.
  EuroCurrencies.push_back({});
  LoadEuroCurrencies(dir_.filePath("missing.def"));
  EXPECT_TRUE(EuroCurrencies.empty());
  LoadEuroCurrencies(Write("[GENERAL]\nnCurrencies=-1\n[CURRENCY1]\nName=One\n"));
  EXPECT_TRUE(EuroCurrencies.empty());
}

}  // namespace
