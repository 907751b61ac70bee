// Values given to a text's variable through Object > Variable...: the source "Fixed value" with its
// value typed prints that value, also once the label is saved and opened again; the source "List of values"
// lets the print dialog offer the list, every value of it prints, and a value the list lacks, set
// by a job file, is refused with the list's message and prints nothing.
#include "journeys/VariableJourney.h"

#include "core/ResourceModule.h"
#include "support/ProgramRun.h"

#include <QComboBox>
#include <QFile>

namespace journeys::variablevalues {

const TLPoint kAt(1000, 1000);
// A point inside the text placed at kAt.
const TLPoint kOnText(1100, 1100);

class VariableValues : public VariableRuns {};

// The fixed value is kept as the text's value, never asked: the dialog opened again shows it as
// such, and the label saved and opened again prints it as before.
TEST_F(VariableValues, AFixedValuePrintsAndIsKept) {
  REQUIRE_TOOL("tesseract");
  const QString path = documents(QStringLiteral("fixed-value.lbl"));
  UserSteps user;
  newLabel(user);
  textWithVariable(user, kPromptedTextCommand, kAt);
  editVariableAt(user, kOnText, [](TVarDialogWindow& dialog) {
    chooseIn(dialog, "InputTypes", QStringLiteral("Fixed value"));
    typeField(dialog, "ValueText", QStringLiteral("ACME 42"));
    confirm(dialog);
  });
  printOne(user);
  saveAs(user, path);
  closeLabel(user);
  open(user, path);
  QStringList shown;
  editVariableAt(user, kOnText, [&shown](TVarDialogWindow& dialog) {
    shown << dialog.Field<QLineEdit>("DefaultValue")->text()
          << QString::number(dialog.Field<QAbstractButton>("FixedValueChoice")->isChecked());
    clickButtonText(dialog, "Cancel");
  });
  ASSERT_TRUE(user.Go()) << user.Failure().toStdString();
  EXPECT_TRUE(printedWords(QStringLiteral("ACME 42"))) << "as made";
  printOne(user);
  ASSERT_TRUE(user.Go()) << user.Failure().toStdString();
  EXPECT_EQ(shown, QStringList({"ACME 42", "1"}));
  EXPECT_TRUE(printedWords(QStringLiteral("ACME 42"))) << "opened again";
  closeUnsaved(user);
  ASSERT_TRUE(user.Go()) << user.Failure().toStdString();
}

TEST_F(VariableValues, AListOfValuesPrintsEachOfItsValuesAndRefusesOthers) {
  REQUIRE_TOOL("tesseract");
  const QString path = documents(QStringLiteral("colours.lbl"));
  UserSteps user;
  newLabel(user);
  textWithVariable(user, kPromptedTextCommand, kAt);
  editVariableAt(user, kOnText, [](TVarDialogWindow& dialog) {
    typeField(dialog, "NameText", QStringLiteral("Colour"));
    chooseIn(dialog, "InputTypes", QStringLiteral("List of values"));
    typeField(dialog, "ListPictureText", QStringLiteral("\"Red\",\"Green\",\"Blue\""));
    confirm(dialog);
  });
  saveAs(user, path);
  ASSERT_TRUE(user.Go()) << user.Failure().toStdString();
  for (const QString colour : {QStringLiteral("Red"), QStringLiteral("Green"), QStringLiteral("Blue")}) {
    SCOPED_TRACE(colour.toStdString());
    newPages();
    QStringList offered;
    pressCtrlP(user);
    user.InA<QuickPrintDialogForm>(QStringLiteral("the print dialog"), [colour, &offered](QuickPrintDialogForm& dialog) {
      QComboBox* choices = dialog.ChoicesOf(0);
      ASSERT_NE(choices, nullptr) << "the print dialog offers no list";
      for (int entry = 0; entry < choices->count(); ++entry)
        offered << choices->itemText(entry);
      chooseText(choices, colour);
      printQuantity(dialog, 1);
    });
    closeThePrintDialogAgain(user);
    ASSERT_TRUE(user.Go()) << user.Failure().toStdString();
    EXPECT_EQ(offered, QStringList({"Red", "Green", "Blue"}));
    EXPECT_TRUE(printedWords(colour));
  }
  closeUnsaved(user);
  ASSERT_TRUE(user.Go()) << user.Failure().toStdString();

  // A job file sets a value the list lacks.
  const QString job = documents(QStringLiteral("colours.job"));
  QFile file(job);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
  file.write(QStringLiteral("LABEL \"%1\"\nPRINTER \"%2\"\nSET Colour=\"Purple\"\nPRINT 1\n")
                 .arg(path, QLatin1String(kPrinter))
                 .toUtf8());
  file.close();
  const QString state = home->filePath(QStringLiteral("colours-state"));
  QProcessEnvironment environment;
  environment.insert(QStringLiteral("TANDREL_STATE_DIR"), state);
  const ProgramRun run = RunProgram({QStringLiteral("-x"), job}, environment);
  EXPECT_NE(run.status, 0);
  EXPECT_TRUE(run.err.contains(ResourceText(VarNotInList))) << run.err.toStdString();
  EXPECT_TRUE(printedpages::PageFiles(state + QStringLiteral("/printer-output")).isEmpty());
}

}  // namespace journeys::variablevalues
