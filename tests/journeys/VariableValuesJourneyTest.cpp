// Values given to a text's variable through Object > Variable...: the source "Fixed value" with its
// value typed prints that value, also once the label is saved and opened again; the source "List of values"
// shows its own picture type, lets the print dialog offer the list, every value of it prints, and a
// value the list lacks, set by a job file, is refused with the list's message, the variable named,
// and prints nothing. A prompted date in a picture of varying width takes a two-digit day, and a
// day the month lacks is refused naming the date.
#include "journeys/VariableJourney.h"

#include "core/ResourceModule.h"
#include "support/ProgramRun.h"

#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>

namespace journeys::variablevalues {

const TLPoint kAt(1000, 1000);
// A point inside the text placed at kAt.
const TLPoint kOnText(1100, 1100);

class VariableValues : public VariableRuns {
protected:
  // "tandrel -x" of a job that sets the value (a SET line's "Name=value") on the label file and
  // prints one label, into a state folder of the job's own; printed names the folder the printer
  // writes its pages to.
  static ProgramRun refusedJob(const QString& label, const QString& set, QString& printed) {
    const QString name = QFileInfo(label).completeBaseName();
    const QString job = documents(name + QStringLiteral(".job"));
    QFile file(job);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(QStringLiteral("LABEL \"%1\"\nPRINTER \"%2\"\nSET %3\nPRINT 1\n")
                   .arg(label, QLatin1String(kPrinter), set)
                   .toUtf8());
    file.close();
    const QString state = home->filePath(name + QStringLiteral("-state"));
    printed = state + QStringLiteral("/printer-output");
    QProcessEnvironment environment;
    environment.insert(QStringLiteral("TANDREL_STATE_DIR"), state);
    return RunProgram({QStringLiteral("-x"), job}, environment);
  }
};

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
  QString pictureType;
  editVariableAt(user, kOnText, [&pictureType](TVarDialogWindow& dialog) {
    pictureType = fieldOn<QComboBox>(dialog, "PictureTypes")->currentText();
    clickButtonText(dialog, "Cancel");
  });
  saveAs(user, path);
  ASSERT_TRUE(user.Go()) << user.Failure().toStdString();
  EXPECT_EQ(pictureType, QStringLiteral("List of values"));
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
  QString printed;
  const ProgramRun run = refusedJob(path, QStringLiteral("Colour=\"Purple\""), printed);
  EXPECT_NE(run.status, 0);
  EXPECT_TRUE(run.err.contains(ResourceText(VarNotInList))) << run.err.toStdString();
  EXPECT_TRUE(run.err.contains(QStringLiteral("The value of the variable Colour was refused."))) << run.err.toStdString();
  EXPECT_FALSE(run.err.contains(QStringLiteral("%s"))) << run.err.toStdString();
  EXPECT_TRUE(printedpages::PageFiles(printed).isEmpty());
}

TEST_F(VariableValues, APromptedDateTakesEveryDayOfItsPicture) {
  REQUIRE_TOOL("tesseract");
  const QString path = documents(QStringLiteral("dated.lbl"));
  UserSteps user;
  newLabel(user);
  textWithVariable(user, kPromptedTextCommand, kAt);
  editVariableAt(user, kOnText, [](TVarDialogWindow& dialog) {
    typeField(dialog, "NameText", QStringLiteral("Packed"));
    chooseIn(dialog, "Formats", QStringLiteral("Date"));
    for (const char* pictures : {"InputPictures", "OutputPictures"}) {
      QLineEdit* edit = fieldOn<QComboBox>(dialog, pictures)->lineEdit();
      edit->selectAll();
      QTest::keyClicks(edit, QStringLiteral("D MMM YYYY"));
    }
    confirm(dialog);
  });
  saveAs(user, path);
  ASSERT_TRUE(user.Go()) << user.Failure().toStdString();
  for (const QString& day : {QStringLiteral("1 Dec 2026"), QStringLiteral("18 Dec 2026")}) {
    SCOPED_TRACE(day.toStdString());
    newPages();
    pressCtrlP(user);
    user.InA<QuickPrintDialogForm>(QStringLiteral("the print dialog"), [day](QuickPrintDialogForm& dialog) {
      typeValue(dialog, 0, day);
      printQuantity(dialog, 1);
    });
    closeThePrintDialogAgain(user);
    ASSERT_TRUE(user.Go()) << user.Failure().toStdString();
    EXPECT_TRUE(printedWords(day));
  }
  closeUnsaved(user);
  ASSERT_TRUE(user.Go()) << user.Failure().toStdString();

  // A job file sets a day February lacks.
  QString printed;
  const ProgramRun run = refusedJob(path, QStringLiteral("Packed=\"31 Feb 2026\""), printed);
  EXPECT_NE(run.status, 0);
  EXPECT_TRUE(run.err.contains(ResourceText(VarNotADateOrTime))) << run.err.toStdString();
  EXPECT_TRUE(run.err.contains(QStringLiteral("31 Feb 2026"))) << run.err.toStdString();
  EXPECT_FALSE(run.err.contains(ResourceText(VarWrongLength))) << run.err.toStdString();
  EXPECT_TRUE(printedpages::PageFiles(printed).isEmpty());
}

}  // namespace journeys::variablevalues
