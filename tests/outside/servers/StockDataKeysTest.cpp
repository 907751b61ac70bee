// A stock's data as the stock manager's window checks them: the first line a reader would misread.
#include "outside/servers/StockDataKeys.h"

#include <gtest/gtest.h>

namespace {

using StockDataKeys::Problem;

// One stock text and the answer expected for it. A case with fine set stops at the first check, so
// its what, line and key keep their defaults and are not compared.
struct DataCase {
  const char* name;
  const char* data;
  bool fine;
  Problem::What what = Problem::NoKey;
  int line = 0;
  // The key as the text spells it. A line without an equals sign gives its whole word, "Sheets",
  // and "=5" gives an empty key.
  const char* key = "";
};

class StockData : public ::testing::TestWithParam<DataCase> {};

TEST_P(StockData, NamesTheFirstLineThatDoesNotRead) {
  const DataCase c = GetParam();
  const auto problem = StockDataKeys::CheckStockData(QString::fromUtf8(c.data));
  // Holds both ways: a fine text must give no problem and a bad one must give one, so past the
  // return the optional has a value.
  ASSERT_EQ(!problem.has_value(), c.fine);
  if (!problem)
    return;
  EXPECT_EQ(problem->what, c.what);
  EXPECT_EQ(problem->line, c.line);
  EXPECT_EQ(problem->key, QString::fromUtf8(c.key));
}

// The case's name becomes part of the test's name, so it must be unique and hold letters and
// digits.
INSTANTIATE_TEST_SUITE_P(
    Cases, StockData,
    ::testing::Values(
        // What the label set-up and the loader read.
        DataCase{"EveryKindOfValue", "UnitType=3\r\nULabelSizeX=50.5\r\nPrnDevice=Tandrel Thermal 203\r\nSheets = 0", true},
        DataCase{"KeysWithoutCase", "unittype=1\nulabelsizey=1.25", true},
        DataCase{"BlankLinesAndComments", "\n; a roll\n  \nWEBX=2\n", true},
        DataCase{"NegativeWholeNumber", "LabelOffsetX=-200", true},
        DataCase{"EmptyText", "Description=", true},
        // What would be misread.
        DataCase{"UnknownKey", "UnitType=1\nWidth=1000", false, Problem::UnknownKey, 2, "Width"},
        DataCase{"MisspeltKey", "PaperSizeX=10160\nLabelSizX=5000", false, Problem::UnknownKey, 2, "LabelSizX"},
        DataCase{"DecimalForAWholeNumber", "PaperSizeX=101.6", false, Problem::NotWholeNumber, 1, "PaperSizeX"},
        DataCase{"UnitAfterTheNumber", "LabelSizeY=3000 mm", false, Problem::NotWholeNumber, 1, "LabelSizeY"},
        DataCase{"EmptyWholeNumber", "UnitType=", false, Problem::NotWholeNumber, 1, "UnitType"},
        DataCase{"CommaForThePoint", "ULabelSizeX=50,5", false, Problem::NotNumber, 1, "ULabelSizeX"},
        DataCase{"TooLargeForAWholeNumber", "GapX=99999999999", false, Problem::NotWholeNumber, 1, "GapX"},
        DataCase{"LineWithoutKey", "UnitType=3\n=5", false, Problem::NoKey, 2, ""},
        DataCase{"LineWithoutEquals", "UnitType=3\nSheets", false, Problem::NoKey, 2, "Sheets"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
