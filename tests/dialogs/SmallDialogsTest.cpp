// The small dialogs' models: the printer preselected for a label whose printer is missing, the
// language list and its choice, the password entry and the error dialog's detail toggle.
#include "dialogs/TDimensionsDialog.h"
#include "dialogs/TErrorDialog.h"
#include "dialogs/TLangDialog.h"
#include "dialogs/TPasswordDialog.h"
#include "dialogs/TSelectPrinter.h"

#include "core/ResourceModule.h"
#include "core/TDeskTop.h"
#include "label/TLabel.h"
#include "platform/Spooler.h"
#include "support/RegistrySandbox.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Two printers, the second the default, with their drivers' names.
class TwoPrinters : public PrinterSource {
public:
  // Beta is second and also the default, so a case expecting "Alpha X" cannot pass through the
  // default, nor one expecting "Beta" by taking the first line.
  QList<PrinterInfo> printers() override { return {info("Alpha X", "Alpha Driver", false), info("Beta", "Beta Driver", true)}; }
  QList<PaperSize> papers(const QString&) override { return {}; }
  int maxCopies(const QString&) override { return 1; }
  QList<QPair<int, int>> resolutions(const QString&) override { return {}; }

private:
  static PrinterInfo info(const char* name, const char* driver, bool isDefault) {
    PrinterInfo printer;
    printer.name = QString::fromLatin1(name);
    printer.driver = QString::fromLatin1(driver);
    printer.isDefault = isDefault;
    printer.devMode = DevMode(printer.name);
    return printer;
  }
};

// The name becomes part of the test's name, so it must be unique and hold no blanks. The
// identification is matched with the drivers' names, not the printers'.
struct SelectCase {
  std::string name;
  QString stored;
  QString identification;
  QString preselected;
};

class SelectPrinter : public ::testing::TestWithParam<SelectCase> {
protected:
  // Clearing first keeps other printers out of the list, which the tests compare as a whole. A
  // failed load is fatal, so the test body is then skipped.
  void SetUp() override {
    Spooler::clearSources();
    Spooler::addSource(std::make_shared<TwoPrinters>());
    ASSERT_TRUE(LoadResourceModule(QStringLiteral("LANGMOD32.DLL")));
  }
  void TearDown() override {
    FreeResourceModule();
    Spooler::clearSources();
  }
};

// The dialog writes its choice into the caller's string in CanClose, so the same variable is
// compared before and after that call.
TEST_P(SelectPrinter, Preselects) {
  const SelectCase& c = GetParam();
  QString name = c.stored;
  TSelectPrinter dialog(name, c.identification);
  dialog.SetupWindow();
  EXPECT_EQ(dialog.GetLines(), (QStringList{"Alpha X", "Beta"}));
  // Fatal, because a selection of -1 would index outside the list in the next check.
  ASSERT_GE(dialog.GetSelectedLine(), 0);
  EXPECT_EQ(dialog.GetLines().at(dialog.GetSelectedLine()), c.preselected);
  EXPECT_EQ(name, c.stored);  // nothing changes before OK
  dialog.CanClose(dialog.GetSelectedLine());
  EXPECT_EQ(name, c.preselected);
}

// The printer's first word must begin the stored name, not the reverse: "Alpha" begins "ALPHAS on
// USB" when case is ignored, though "ALPHAS" does not begin "Alpha X". "Gamma 600" fits neither
// printer and ends at the default, Beta. "Gone Driver" belongs to no printer, so the name decides
// again.
INSTANTIATE_TEST_SUITE_P(
    Rules, SelectPrinter,
    ::testing::Values(SelectCase{"FirstWordBeginsTheStoredName", "Alpha 300 dpi", "", "Alpha X"},
                      SelectCase{"IgnoringCase", "ALPHAS on USB", "", "Alpha X"},
                      SelectCase{"IdentificationWins", "Alpha 300 dpi", "Beta Driver", "Beta"},
                      SelectCase{"OtherwiseTheDefault", "Gamma 600", "", "Beta"},
                      SelectCase{"UnknownIdentificationFallsBackToTheName", "Alpha", "Gone Driver", "Alpha X"}),
    [](const ::testing::TestParamInfo<SelectCase>& info) { return info.param.name; });

// The first 32 characters end with "Of", so " Forty" gives way to the dots. The cut is for the
// prompt alone; the caller's string stays whole.
TEST_F(SelectPrinter, PromptQuotesTheStoredNameCutAfter32Characters) {
  QString name = QStringLiteral("Printer With A Very Long Name Of Forty");
  TSelectPrinter dialog(name, {});
  dialog.SetupWindow();
  EXPECT_TRUE(dialog.GetPrompt().contains(QStringLiteral("\"Printer With A Very Long Name Of...\"")))
      << dialog.GetPrompt().toStdString();
  // OK with nothing selected keeps the name.
  dialog.CanClose(-1);
  EXPECT_EQ(name, QStringLiteral("Printer With A Very Long Name Of Forty"));
}

// The choice is kept in the global DeskTop, so the module name and the count are saved before the
// test's languages replace them and put back afterwards.
class LangDialog : public RegistrySandbox {
protected:
  void SetUp() override {
    RegistrySandbox::SetUp();
    ASSERT_TRUE(LoadResourceModule(QStringLiteral("LANGMOD32.DLL")));
    savedModule = DeskTop.sLanguageModule;
    savedCount = DeskTop.nLanguages;
    const std::pair<const char*, int> languages[] = {{"English", 1}, {"Klingon", 999}};
    DeskTop.nLanguages = 2;
    // The language tables are filled from index 1, while the module numbers start at 32: i = 0
    // fills entry 1 with LANGMOD32.DLL and i = 1 fills entry 2 with LANGMOD33.DLL.
    for (int i = 0; i < 2; ++i) {
      DeskTop.asLanguageNames[i + 1] = QString::fromLatin1(languages[i].first);
      DeskTop.aLanguageIds[i + 1] = languages[i].second;
      DeskTop.asLanguageModules[i + 1] = QStringLiteral("LANGMOD%1.DLL").arg(i + 32);
    }
    DeskTop.sLanguageModule = QStringLiteral("LANGMOD33.DLL");
  }
  void TearDown() override {
    DeskTop.sLanguageModule = savedModule;
    DeskTop.nLanguages = savedCount;
    FreeResourceModule();
    RegistrySandbox::TearDown();
  }
  QString savedModule;
  int savedCount = 0;
};

TEST_F(LangDialog, ListsTheLanguagesAndStoresTheChoice) {
  TLangDialog dialog;
  dialog.SetupWindow();
  // English has its text in the module; the second language's text is missing, so its name shows.
  EXPECT_EQ(dialog.GetLines(), (QStringList{ResourceText(TLangDialog::kFirstLanguageText + 1), "Klingon"}));
  EXPECT_EQ(dialog.GetSelectedLine(), 1);
  dialog.CanClose(-1);
  EXPECT_EQ(DeskTop.sLanguageModule, QStringLiteral("LANGMOD33.DLL"));
  dialog.CanClose(0);
  EXPECT_EQ(DeskTop.sLanguageModule, QStringLiteral("LANGMOD32.DLL"));
}

// Sizes are stored in hundredths of a millimetre whatever the unit shown. 5080 gives 50.8 mm, or
// 5080 / 2540 = 2.000 inches; the gap of 254 is 2.54 mm, shown as 2.5, or 0.100 inches.
TEST(DimensionsDialog, InchesShowTheSameLabelAsMillimetres) {
  TLabel label;
  TLabelSettings& s = label.GetSettings();
  s.LabelSizeX = 5080;
  s.LabelSizeY = 2540;
  s.GapX = 254;
  s.GapY = 0;
  TDimensionsDialog dialog;
  dialog.SetLabel(&label);
  // Set after SetLabel on purpose: s refers to the label's own settings, and UpdateDimensions
  // picks up the new unit from there.
  s.LabelDimensions = 3;
  dialog.UpdateDimensions();
  EXPECT_EQ(dialog.Value(TDimensionsDialog::LabelWidth), QStringLiteral("50.8"));
  EXPECT_EQ(dialog.Value(TDimensionsDialog::LabelHeight), QStringLiteral("25.4"));
  EXPECT_EQ(dialog.Value(TDimensionsDialog::GapAcross), QStringLiteral("2.5"));
  EXPECT_EQ(dialog.Value(TDimensionsDialog::GapDown), QStringLiteral("0.0"));
  s.LabelDimensions = 1;
  dialog.UpdateDimensions();
  EXPECT_EQ(dialog.Value(TDimensionsDialog::LabelWidth), QStringLiteral("2.000"));
  EXPECT_EQ(dialog.Value(TDimensionsDialog::GapAcross), QStringLiteral("0.100"));
}

// CanClose takes the entry by reference and empties it once accepted, which is why the entry is
// filled again before the long one is tried. That one, of 60 characters, leaves a password of
// exactly kMaxLength.
TEST(PasswordDialog, RefusesAnEmptyEntryAndWipesTheEntry) {
  QString password = QStringLiteral("kept");
  TPasswordDialog dialog(password);
  QString entry;
  EXPECT_FALSE(dialog.CanClose(entry));
  EXPECT_EQ(password, QStringLiteral("kept"));
  entry = QStringLiteral("s3cret");
  EXPECT_TRUE(dialog.CanClose(entry));
  EXPECT_EQ(password, QStringLiteral("s3cret"));
  EXPECT_TRUE(entry.isEmpty());
  entry = QString(60, QLatin1Char('p'));
  dialog.CanClose(entry);
  EXPECT_EQ(password.size(), TPasswordDialog::kMaxLength);
}

// A lone line feed gains a carriage return, while an existing pair is left as it is, so text
// already normalised comes through unchanged.
TEST(ErrorDialog, LineEndsAreNormalised) {
  EXPECT_EQ(TErrorDialog::NormalizeLineEnds("\nA\nB\r\nC\n"), QStringLiteral("\r\nA\r\nB\r\nC\r\n"));
  EXPECT_EQ(TErrorDialog::NormalizeLineEnds("A\r\n\r\n"), QStringLiteral("A\r\n\r\n"));
}

// The detail text puts an empty line after each message, the last one included. Details are
// offered for three messages but not for one, and help for the number 7 but not for 0.
TEST(ErrorDialog, DetailsShowEveryMessageAndToggleBack) {
  QStringList messages{"First\nline", "Second", "Third"};
  TErrorDialog dialog(messages, 0);
  dialog.SetupWindow();
  EXPECT_EQ(dialog.GetText(), QStringLiteral("First\r\nline"));
  EXPECT_EQ(messages.front(), QStringLiteral("First\r\nline"));  // changed in the caller's list
  EXPECT_TRUE(dialog.IsDetailEnabled());
  EXPECT_FALSE(dialog.IsHelpEnabled());
  EXPECT_EQ(dialog.GetDetailTextId(), TErrorDialog::kShowDetailText);
  dialog.ShowDetailClicked();
  EXPECT_EQ(dialog.GetText(), QStringLiteral("First\r\nline\r\n\r\nSecond\r\n\r\nThird\r\n\r\n"));
  EXPECT_EQ(dialog.GetDetailTextId(), TErrorDialog::kHideDetailText);
  dialog.ShowDetailClicked();
  EXPECT_EQ(dialog.GetText(), QStringLiteral("First\r\nline"));
  QStringList one{"Only"};
  TErrorDialog single(one, 7);
  EXPECT_FALSE(single.IsDetailEnabled());
  EXPECT_TRUE(single.IsHelpEnabled());
}

}  // namespace
