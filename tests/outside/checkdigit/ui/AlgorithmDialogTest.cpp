// The check-digit library's algorithm dialog: its texts come from the language module, and a value
// typed in is tried on every algorithm of the library.
#include "outside/checkdigit/ui/AlgorithmDialog.h"

#include "outside/checkdigit/TAlgo.h"
#include "outside/servers/ServerTexts.h"
#include "platform/TModule.h"

#include <QLineEdit>
#include <QTableWidget>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// Finds the row by the algorithm name in column 0 and returns the check in column 1. The fallback
// text matches no expected value, so a missing row fails the comparison in the test.
QString CheckOf(const AlgorithmDialog& dialog, const QString& algorithm) {
  QTableWidget& table = dialog.Results();
  for (int row = 0; row < table.rowCount(); ++row)
    if (table.item(row, 0)->text() == algorithm)
      return table.item(row, 1)->text();
  return "(no such row)";
}

TEST(AlgorithmDialog, TriesTheTypedValueOnEveryAlgorithm) {
  auto module = std::make_shared<TModule>();
  ASSERT_TRUE(module->LoadFile(QStringLiteral(TANDREL_SOURCE_DIR "/data/lang/langmod32.txt")));
  // The module is installed before the dialog is built, so that the title and headers can take
  // their texts from it.
  ServerTexts::SetModule(module);
  TAlgo algo;
  AlgorithmDialog dialog(algo, algo.GetID("Luhn"));
  dialog.show();
  EXPECT_EQ(dialog.windowTitle(), "Check digits");
  EXPECT_EQ(dialog.Results().horizontalHeaderItem(0)->text(), "Algorithm");
  // Rows follow the algorithm numbers, so the number given to the constructor is also the selected
  // row.
  EXPECT_EQ(dialog.Results().currentRow(), algo.GetID("Luhn"));
  const struct {
    const char* typed;
    const char* algorithm;
    const char* check;
  } cases[] = {{"7992739871", "Luhn", "3"},
               {"400638133393", "Modulo 10", "1"},
               {"ABC", "Modulo 10", "(not for this value)"},
               {"", "Luhn", ""}};
  for (const auto& c : cases) {
    // Typing adds to what the box holds, so the previous case has to go first. An empty value
    // gives an empty check, not the refusal text.
    dialog.ValueEdit().clear();
    QTest::keyClicks(&dialog.ValueEdit(), c.typed);
    EXPECT_EQ(CheckOf(dialog, c.algorithm), c.check) << c.typed;
  }
  ServerTexts::SetModule(nullptr);
}

}  // namespace
