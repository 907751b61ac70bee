/*
 * Checks what the About window shows and does for a reseller: where its link leads, how logo and
 * link text are fitted, and how long the add-on may wait. Most of it works on plain values passed
 * in by the test. The exception is FromPreferences, which reads the global DeskTop; the last test
 * therefore changes those preferences and has to put them back for the tests after it.
 */
#include "core/AboutBranding.h"

#include "core/TDeskTop.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <tuple>

namespace {

TEST(AboutBranding, LinksOpenOverHttpsOnly) {
  const std::pair<QString, QString> cases[] = {
      {"www.reseller.example", "https://www.reseller.example"},
      {" www.reseller.example/labels?x=1 ", "https://www.reseller.example/labels?x=1"},
      {"http://www.reseller.example/a", "https://www.reseller.example/a"},
      {"HTTPS://www.reseller.example", "https://www.reseller.example"},
      {"file:///etc/passwd", ""},
      {"javascript://alert(1)", ""},
      {"ftp://www.reseller.example", ""},
      {"", ""},
      {"http://", ""},
  };
  for (const auto& [text, expected] : cases)
    EXPECT_EQ(HttpsUrl(text).toString(), expected) << qPrintable(text);
}

// Without bOEM the maker's address wins even though linkText is set. With it the link text serves
// as address until a linkAction is given, which then takes precedence.
TEST(AboutBranding, TheLinkLeadsToTheMakerOrTheResellersAction) {
  AboutBranding branding;
  branding.linkText = "shown.example";
  EXPECT_EQ(AboutLinkUrl(branding, "www.maker.example"), QUrl("https://www.maker.example"));
  branding.bOEM = true;
  EXPECT_EQ(AboutLinkUrl(branding, "www.maker.example"), QUrl("https://shown.example"));
  branding.linkAction = "http://action.example/go";
  EXPECT_EQ(AboutLinkUrl(branding, "www.maker.example"), QUrl("https://action.example/go"));
}

TEST(AboutBranding, TheAddOnWaitsOnlyWithBrandingAndADelay) {
  // Seconds become milliseconds, 5 giving 5000. The result is capped at one day, 86,400,000,
  // because 2,000,000,000 seconds times 1000 would overflow an int.
  const std::tuple<bool, int, std::optional<int>> cases[] = {
      {false, 5, std::nullopt}, {true, 0, std::nullopt}, {true, -3, std::nullopt},
      {true, 5, 5000},          {true, 2'000'000'000, 24 * 3600 * 1000}};
  for (const auto& [bOEM, seconds, expected] : cases) {
    AboutBranding branding;
    branding.bOEM = bOEM;
    branding.timeOutSeconds = seconds;
    EXPECT_EQ(OEMAddOnDelayMs(branding), expected) << bOEM << " " << seconds;
  }
}

// The frame is 150 x 80 with its corner at (11, 272). A 300 x 80 picture is halved to 150 x 40,
// leaving 20 above it: top 292. A 100 x 200 picture becomes 40 x 80, leaving 55 at its left: left
// 66.
TEST(AboutBranding, TheLogoFillsItsFrameWidthOrHeightCentred) {
  const std::pair<QSize, TRect> cases[] = {
      {{300, 80}, TRect(11, 292, 161, 332)},   // wide: 150 x 40
      {{150, 80}, TRect(11, 272, 161, 352)},   // exactly the frame
      {{100, 200}, TRect(66, 272, 106, 352)},  // tall: 40 x 80
      {{0, 10}, TRect(11, 272, 11, 272)},      // no picture
  };
  for (const auto& [picture, expected] : cases) {
    const TRect rect = OEMLogoRect(picture);
    EXPECT_EQ(std::tie(rect.left, rect.top, rect.right, rect.bottom),
              std::tie(expected.left, expected.top, expected.right, expected.bottom))
        << picture.width() << "x" << picture.height();
  }
}

TEST(AboutBranding, TheResellersLinkShrinksUntilItFits) {
  // Width grows with the height: 20 pixels a pixel of height.
  const auto width = [](int height, bool) { return height * 20; };
  // Height 10 gives 100 pixels here and is kept, with the flag false. At 20 pixels per unit it
  // comes down to 7, 140 pixels wide, and a text that fits at no height stops at 5.
  EXPECT_EQ(OEMLinkFontHeight([](int height, bool) { return height * 10; }), std::make_pair(10, false));
  EXPECT_EQ(OEMLinkFontHeight(width), std::make_pair(7, true));
  EXPECT_EQ(OEMLinkFontHeight([](int, bool) { return 1000; }), std::make_pair(5, true));
}

TEST(AboutBranding, ComesFromThePreferencesOnlyWhenSwitchedOn) {
  QTemporaryDir system;
  QFile logo(system.filePath("Logo.PNG"));
  ASSERT_TRUE(logo.open(QIODevice::WriteOnly));
  logo.close();
  // Nothing between here and the restoring line may leave the test early, so the checks are EXPECT
  // and the one ASSERT comes before.
  const auto saved = std::make_tuple(DeskTop.bOEM, DeskTop.sOEMTitle, DeskTop.sOEMLogo, DeskTop.nOEMTimeOut);
  DeskTop.bOEM = false;
  DeskTop.sOEMTitle = "Reseller";
  DeskTop.sOEMLogo = system.filePath("logo.png");  // the preference names it in other case
  DeskTop.nOEMTimeOut = 3;
  EXPECT_TRUE(AboutBranding::FromPreferences().title.isEmpty());
  DeskTop.bOEM = true;
  const AboutBranding branding = AboutBranding::FromPreferences();
  EXPECT_EQ(branding.title, "Reseller");
  // The path comes back as spelled on disk, so the lookup has to ignore case even where the file
  // system does not.
  EXPECT_EQ(branding.logoPath, system.filePath("Logo.PNG"));
  EXPECT_EQ(branding.timeOutSeconds, 3);
  std::tie(DeskTop.bOEM, DeskTop.sOEMTitle, DeskTop.sOEMLogo, DeskTop.nOEMTimeOut) = saved;
  // Without the add-on library nothing happens.
  RunOEMAddOn(1, 0, true);
}

}  // namespace
