// The pictures of a text's variable follow its kind and format: a prompted text turned into a date
// of the computer's clock in Object > Variable... takes a date's pictures and prints the date. On
// a printer with a clock, the date wizard's "Use the printer's clock" is open for a new text, which
// takes one of the printer's fonts, and grey for a text in a font of the computer, saying why; the
// variable dialog offers a text in the printer's font the printer's own date formats for its
// clock, and the printer prints its clock's date in the format chosen. The wizard's date or time
// now follows the form chosen in its list, as the text prints it. A counter, whose Numeric format
// takes no amounts, is offered the money picture as soon as another format is chosen in the dialog.
#include "journeys/VariableJourney.h"

#include "core/ResourceModule.h"
#include "support/SteppedClock.h"
#include "wizards/TVariableObjectWizard.h"

namespace journeys::clockpictures {

const TLPoint kAt(1000, 1000);
// A point inside the text placed at kAt.
const TLPoint kOnText(1100, 1100);
// The wizards' box "Use the printer's clock", the computer clock's forms, and the date and the
// time now.
constexpr int kPrinterClockBox = 1590, kClockForms = 316, kDateNow = 328, kTimeNow = 329;

class ClockPictures : public VariableRuns {
protected:
  // The wizard that opens next: the state of its printer's clock box, and Finish or Cancel.
  static void readPrinterClockBox(UserSteps& user, const char* wizard, bool finish, bool& enabled, QString& hint) {
    user.In(wizard, [finish, &enabled, &hint](QWidget& window) {
      auto& variablePages = static_cast<TVariableWizardWindow&>(window);
      QWidget* box = variablePages.Control(kPrinterClockBox);
      ASSERT_NE(box, nullptr);
      enabled = box->isEnabled();
      hint = box->toolTip();
      click(finish ? variablePages.FinishButton() : variablePages.CancelButton());
    });
  }
};

TEST_F(ClockPictures, APromptedTextTurnedIntoADatePrintsTheDate) {
  REQUIRE_TOOL("tesseract");
  SteppedClock clock(QDateTime(QDate(2025, 6, 1), QTime(12, 0, 0)));
  UserSteps user;
  newLabel(user);
  textWithVariable(user, kPromptedTextCommand, kAt);
  editVariableAt(user, kOnText, [](TVarDialogWindow& dialog) {
    chooseIn(dialog, "InputTypes", QStringLiteral("Computer clock"));
    chooseIn(dialog, "Formats", QStringLiteral("Date"));
    confirm(dialog);
  });
  printOne(user);
  ASSERT_TRUE(user.Go()) << user.Failure().toStdString();
  ASSERT_NE(theText(), nullptr);
  const TVar* var = theText()->GetVariable();
  EXPECT_EQ(var->OutputPicture->Type, PictureDate);
  // The date, neither empty nor the picture a date without a value shows.
  const QString shown = theText()->Contents.GetWide();
  EXPECT_FALSE(shown.isEmpty());
  EXPECT_NE(shown, var->OutputPicture->Picture);
  EXPECT_TRUE(printedWords(shown));
  closeUnsaved(user);
  ASSERT_TRUE(user.Go()) << user.Failure().toStdString();
}

TEST_F(ClockPictures, ThePrinterPrintsItsClocksDateInItsOwnFormat) {
  REQUIRE_TOOL("tesseract");
  SteppedClock clock(QDateTime(QDate(2025, 6, 1), QTime(12, 0, 0)));
  UserSteps user;
  newLabelOn(user, "Tandrel Thermal 300");
  user.At(*frame(), QStringLiteral("Object > With a variable > Text, date"),
          [](QWidget&) { chooseNestedMenuItem(kDateTextCommand); });
  dragOnLabel(user, kAt, kAt);
  // A new text takes the printer's font.
  bool openInAPrintersFont = false;
  QString hintInAPrintersFont;
  readPrinterClockBox(user, "TTextWizard", true, openInAPrintersFont, hintInAPrintersFont);
  dragOnLabel(user, kOnText, kOnText);
  chooseFace(user, QStringLiteral("Liberation Sans"));
  bool openInAComputersFont = true;
  QString hintInAComputersFont;
  doubleClickOnLabel(user, kOnText);
  readPrinterClockBox(user, "TTextWizard", false, openInAComputersFont, hintInAComputersFont);
  chooseFace(user, QStringLiteral("TT Scalable"));
  QStringList offered;
  editVariableAt(user, kOnText, [&offered](TVarDialogWindow& dialog) {
    chooseIn(dialog, "InputTypes", QStringLiteral("Printer clock"));
    auto* pictures = fieldOn<QComboBox>(dialog, "OutputPictures");
    for (int entry = 0; entry < pictures->count(); ++entry)
      offered << pictures->itemText(entry);
    offered << pictures->currentText();
    confirm(dialog);
  });
  printOne(user);
  ASSERT_TRUE(user.Go()) << user.Failure().toStdString();
  EXPECT_FALSE(openInAComputersFont);
  EXPECT_EQ(hintInAComputersFont, ResourceText(TVariableObjectWizard::kPrinterClockNeedsPrinterFont));
  EXPECT_TRUE(openInAPrintersFont);
  EXPECT_TRUE(hintInAPrintersFont.isEmpty());
  // The printer's date formats, the first chosen.
  EXPECT_EQ(offered, QStringList({"DD.MM.YY", "MM/DD/YY", "JJJ", "DD.MM.YY"}));
  EXPECT_TRUE(printedWords(QStringLiteral("01.06.25")));
  closeUnsaved(user);
  ASSERT_TRUE(user.Go()) << user.Failure().toStdString();
}

// A printer whose clock keeps the time but no date: the date wizard's "Use the printer's clock" is
// grey and says why, where it could be ticked and Finish then refused it; Finish makes the date a
// computer clock's.
TEST_F(ClockPictures, APrinterClockWithoutADateIsGreyForADate) {
  UserSteps user;
  newLabelOn(user, kPrinter);
  user.At(*frame(), QStringLiteral("Object > With a variable > Text, date"),
          [](QWidget&) { chooseNestedMenuItem(kDateTextCommand); });
  dragOnLabel(user, kAt, kAt);
  bool open = true;
  QString hint;
  readPrinterClockBox(user, "TTextWizard", true, open, hint);
  ASSERT_TRUE(user.Go()) << user.Failure().toStdString();
  EXPECT_FALSE(open);
  EXPECT_EQ(hint, ResourceText(TVariableObjectWizard::kPrinterClockHasNoDate));
  ASSERT_NE(theText(), nullptr) << "Finish placed no date";
  EXPECT_EQ(theText()->GetVariable()->InputType, InputComputerClock);
  closeUnsaved(user);
  ASSERT_TRUE(user.Go()) << user.Failure().toStdString();
}

// A counter's dialog offers no Number or Money picture for its Numeric format; All characters chosen
// in the same dialog offers both at once, where the list kept the Numeric format's entries until the
// dialog was opened again; Money chosen, the text prints the counter's first value as an amount.
TEST_F(ClockPictures, ACountersDialogOffersMoneyOnceItsFormatTakesAmounts) {
  REQUIRE_TOOL("tesseract");
  const auto entries = [](QComboBox* box) {
    QStringList shown;
    for (int entry = 0; box && entry < box->count(); ++entry)
      shown << box->itemText(entry);
    return shown;
  };
  QStringList numeric, anyCharacters;
  UserSteps user;
  newLabel(user);
  textWithVariable(user, kCounterTextCommand, kAt);
  editVariableAt(user, kOnText, [&](TVarDialogWindow& dialog) {
    numeric = entries(fieldOn<QComboBox>(dialog, "PictureTypes"));
    chooseIn(dialog, "Formats", QStringLiteral("All characters"));
    anyCharacters = entries(fieldOn<QComboBox>(dialog, "PictureTypes"));
    chooseIn(dialog, "PictureTypes", QStringLiteral("Money"));
    confirm(dialog);
  });
  printOne(user);
  ASSERT_TRUE(user.Go()) << user.Failure().toStdString();
  EXPECT_EQ(numeric, QStringList({"Text", "Date", "Time", "Binary"}));
  EXPECT_EQ(anyCharacters, QStringList({"Text", "Date", "Time", "Number", "Money", "Binary"}));
  ASSERT_NE(theText(), nullptr);
  EXPECT_EQ(theText()->GetVariable()->OutputPicture->Type, PictureMoney);
  EXPECT_TRUE(printedWords(QStringLiteral("1.00")));
  closeUnsaved(user);
  ASSERT_TRUE(user.Go()) << user.Failure().toStdString();
}

// A text of today's date or the time now, its form chosen in the wizard: the sample beside the list
// shows the clock's reading in that form, and the text prints it so.
struct ChosenForm {
  const char* name;
  bool date;
  const char* form;
  const char* shown;
  friend void PrintTo(const ChosenForm& row, std::ostream* out) { *out << row.name; }
};

class ClockNowFollowsTheForm : public ClockPictures, public ::testing::WithParamInterface<ChosenForm> {};

TEST_P(ClockNowFollowsTheForm, AsTheTextPrintsIt) {
  REQUIRE_TOOL("tesseract");
  const ChosenForm& row = GetParam();
  SteppedClock clock(QDateTime(QDate(2025, 6, 1), QTime(12, 0, 0)));
  UserSteps user;
  newLabel(user);
  const int command = row.date ? kDateTextCommand : kTimeTextCommand;
  user.At(*frame(), QStringLiteral("Object > With a variable > command %1").arg(command),
          [command](QWidget&) { chooseNestedMenuItem(command); });
  dragOnLabel(user, kAt, kAt);
  QString now;
  user.In("TTextWizard", [&row, &now](QWidget& window) {
    auto& wizard = static_cast<TVariableWizardWindow&>(window);
    chooseText(wizard.Control(kClockForms), QLatin1String(row.form));
    auto* sample = qobject_cast<QLineEdit*>(wizard.Control(row.date ? kDateNow : kTimeNow));
    ASSERT_NE(sample, nullptr);
    now = sample->text();
    click(wizard.FinishButton());
  });
  printOne(user);
  ASSERT_TRUE(user.Go()) << user.Failure().toStdString();
  EXPECT_EQ(now, QLatin1String(row.shown));
  EXPECT_TRUE(printedWords(QLatin1String(row.shown)));
  closeUnsaved(user);
  ASSERT_TRUE(user.Go()) << user.Failure().toStdString();
}

INSTANTIATE_TEST_SUITE_P(ClockPictures, ClockNowFollowsTheForm,
                         ::testing::Values(ChosenForm{"Date", true, "DD.MM.YYYY", "01.06.2025"},
                                           ChosenForm{"Time", false, "HH:mm", "12:00"}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace journeys::clockpictures
