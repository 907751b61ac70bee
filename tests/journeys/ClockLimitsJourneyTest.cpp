// A date clock's limits set through Object > Variable...: limits the clock can never meet (a
// maximum already past, a minimum above the maximum) are refused with the dialog's message and the
// dialog stays open; Cancel leaves the clock as it was, and the label prints today's date. A clock
// whose maximum passes while its label lies saved opens again and shows no value (its picture),
// and its print is refused with the limits' message: no page comes out and the program goes on.
#include "journeys/VariableJourney.h"

#include "core/ResourceModule.h"
#include "dialogs/TVarDialog.h"
#include "support/SteppedClock.h"

namespace journeys::clocklimits {

const TLPoint kAt(1000, 1000);
// A point inside the date text placed at kAt.
const TLPoint kOnText(1100, 1100);

struct LimitsCase {
  const char* name;
  const char* minimum;  // empty: no minimum
  const char* maximum;
};

void PrintTo(const LimitsCase& limits, std::ostream* out) { *out << limits.name; }

class UnmetLimits : public VariableRuns, public ::testing::WithParamInterface<LimitsCase> {};

TEST_P(UnmetLimits, AreRefusedAndTheClockPrintsOn) {
  const LimitsCase& limits = GetParam();
  SteppedClock clock(QDateTime(QDate(2025, 6, 1), QTime(12, 0, 0)));
  UserSteps user;
  newLabel(user);
  textWithVariable(user, kDateTextCommand, kAt);
  editVariableAt(user, kOnText, [limits](TVarDialogWindow& dialog) {
    if (*limits.minimum) {
      tick(dialog, "HasMinimumBox");
      typeField(dialog, "MinimumText", QLatin1String(limits.minimum));
    }
    tick(dialog, "HasMaximumBox");
    typeField(dialog, "MaximumText", QLatin1String(limits.maximum));
    confirm(dialog);
  });
  QString message;
  readMessage(user, message);
  user.InA<TVarDialogWindow>(QStringLiteral("the variable dialog, still open"),
                             [](TVarDialogWindow& dialog) { clickButtonText(dialog, "Cancel"); });
  printOne(user);
  ASSERT_TRUE(user.Go()) << user.Failure().toStdString();
  EXPECT_EQ(message, ResourceText(TVarDialog::kClockLimitsText));
  ASSERT_NE(theText(), nullptr);
  EXPECT_FALSE(theText()->GetVariable()->HasMaxValue) << "the refused limits were taken";
  // The date, not the picture a date without a value shows.
  EXPECT_NE(theText()->Contents.GetWide(), theText()->GetVariable()->OutputPicture->Picture);
  EXPECT_TRUE(printedWords(theText()->Contents.GetWide()));
  closeUnsaved(user);
  ASSERT_TRUE(user.Go()) << user.Failure().toStdString();
}

INSTANTIATE_TEST_SUITE_P(Limits, UnmetLimits,
                         ::testing::Values(LimitsCase{"MaximumPast", "", "01.01.2020"},
                                           LimitsCase{"MinimumAboveMaximum", "01.01.2031", "01.01.2030"}),
                         [](const auto& info) { return std::string(info.param.name); });

class ClockLimits : public VariableRuns {};

TEST_F(ClockLimits, AClockPastItsMaximumOpensAndRefusesToPrint) {
  SteppedClock clock(QDateTime(QDate(2025, 6, 1), QTime(12, 0, 0)));
  const QString path = documents(QStringLiteral("clock-limits.lbl"));
  UserSteps user;
  newLabel(user);
  textWithVariable(user, kDateTextCommand, kAt);
  editVariableAt(user, kOnText, [](TVarDialogWindow& dialog) {
    tick(dialog, "HasMaximumBox");
    typeField(dialog, "MaximumText", QStringLiteral("01.06.2025"));
    confirm(dialog);
  });
  saveAs(user, path);
  closeLabel(user);
  ASSERT_TRUE(user.Go()) << user.Failure().toStdString();

  clock.AdvanceDays(1);
  open(user, path);
  ASSERT_TRUE(user.Go()) << user.Failure().toStdString();
  ASSERT_NE(theText(), nullptr);
  // A date without a value shows its picture.
  EXPECT_EQ(theText()->Contents.GetWide(), theText()->GetVariable()->OutputPicture->Picture);
  newPages();
  user.At(*frame(), QStringLiteral("File > Print"), [](QWidget&) { chooseMenuItem(voraView::CmFilePrintId); });
  user.InA<QuickPrintDialogForm>(QStringLiteral("the print dialog"),
                                 [](QuickPrintDialogForm& dialog) { printQuantity(dialog, 1); });
  QString message;
  readMessage(user, message);
  // The dialog opens again for another try: Close.
  closeThePrintDialogAgain(user);
  ASSERT_TRUE(user.Go()) << user.Failure().toStdString();
  EXPECT_TRUE(message.contains(ResourceText(VarOutOfLimits))) << message.toStdString();
  // The document the refused print began is taken back whole.
  for (const QString& page : newPages())
    EXPECT_FALSE(QFileInfo::exists(page)) << page.toStdString();
  closeUnsaved(user);
  ASSERT_TRUE(user.Go()) << user.Failure().toStdString();
}

}  // namespace journeys::clocklimits
