/*
 * Checks how the version line of the About window is put together: the product version is
 * shortened, then the build number and the distribution number read from distrib.ini are added in
 * parentheses.
 */
#include "core/AboutVersion.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

TEST(ShortProductVersion, DropsTheFirstDotZeroBlankAndAFinalDotZero) {
  // Just one ".0" goes at each place: "5.0.0" keeps "5.0", and in "5.0 R.0 x" the second one
  // stays.
  const std::pair<QString, QString> cases[] = {{"5.0 SR1", "5 SR1"},         {"5.0.0", "5.0"},
                                               {"5.0 SR1.0", "5 SR1"},        {"5.0 R.0 x", "5 R.0 x"},
                                               {"5.1", "5.1"},                {"", ""}};
  for (const auto& [version, expected] : cases)
    EXPECT_EQ(ShortProductVersion(version), expected) << qPrintable(version);
}

TEST(AboutVersionText, ShowsBuildAndDistributionNumbers) {
  // A distribution number above the build replaces it, a lower one is appended after a dot, and an
  // equal one adds nothing. Without a build the parentheses go too.
  EXPECT_EQ(AboutVersionText("5.0.0", 6940, 6940, "Build"), "5.0 (Build 6940)");
  EXPECT_EQ(AboutVersionText("5.0.0", 6940, 7000, "Build"), "5.0 (Build 7000)");
  EXPECT_EQ(AboutVersionText("5.0.0", 6940, 6900, "Build"), "5.0 (Build 6940.6900)");
  EXPECT_EQ(AboutVersionText("5.0.0", 6940, std::nullopt, "Build"), "5.0 (Build 6940)");
  EXPECT_EQ(AboutVersionText("5.0.0", std::nullopt, 6900, "Build"), "5.0");
}

TEST(ReadDistributionNumber, TakesTheLastDottedPart) {
  QTemporaryDir folder;
  // The folder is still empty, so a missing file gives no number.
  EXPECT_FALSE(ReadDistributionNumber(folder.path()));
  const std::pair<QByteArray, std::optional<int>> cases[] = {
      {"[Version]\nVersion=5.0.6940\n", 6940}, {"[Version]\nVersion=7000\n", 7000},
      {"[Version]\nVersion=\n", std::nullopt}, {"[Version]\nVersion=5.0.\n", std::nullopt},
      {"[Other]\nVersion=5\n", std::nullopt}};
  for (const auto& [text, expected] : cases) {
    QFile file(folder.filePath("distrib.ini"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(text);
    file.close();
    EXPECT_EQ(ReadDistributionNumber(folder.path()), expected) << text.constData();
  }
}

}  // namespace
