// The variable dialog through Object > Variable...: a counter made by the barcode wizard, edited
// group by group on its saved label (the value's name and description, the prompt and its default,
// the step, the limits and the rollover at them), saved, opened again with the dialog showing what
// was typed, and printed: the pages read what the edited counter gives. The dialog's change is
// undone and redone with the Edit menu (the barcode's name with it), and a value the variable
// refuses keeps the dialog open. Asking again every N labels lasts until the label is closed.
#include "journeys/CounterJourney.h"

#include "label/TLabel.h"
#include "objects/TObject.h"
#include "variables/TPromptVar.h"
#include "variables/TVars.h"

#include <QLabel>

namespace journeys {
namespace {

class VariableDialogJourneys : public CounterRuns {
protected:
  // The long name of the label's counter.
  static QByteArray counterName() {
    for (const TVar* var : activeLabel()->GetVariables())
      if (var->IsPrompted() && var->IncrementType != 0)
        return var->LongName;
    return {};
  }
};

TEST_F(VariableDialogJourneys, EachGroupEditedSavedOpenedAgainAndPrinted) {
  REQUIRE_TOOL("zbarimg");
  const QString path = documents(QStringLiteral("variable-dialog.lbl"));
  UserSteps user;
  newLabel(user);
  barcodeCounter(user, TLPoint(1000, 1000), QStringLiteral("0099"));
  saveAs(user, path);
  editVariableAt(user, kOnBarcode, [](TVarDialogWindow& dialog) {
    typeField(dialog, "NameText", QStringLiteral("Serial"));
    typeField(dialog, "DescriptionText", QStringLiteral("The box serial"));
    typeField(dialog, "PromptText", QStringLiteral("First serial of the run"));
    tick(dialog, "AskOnceChoice");
    typeField(dialog, "DefaultValue", QStringLiteral("0500"));
    typeField(dialog, "CounterStep", QStringLiteral("2"));
    tick(dialog, "HasMinimumBox");
    typeField(dialog, "MinimumText", QStringLiteral("0500"));
    tick(dialog, "HasMaximumBox");
    typeField(dialog, "MaximumText", QStringLiteral("0504"));
    tick(dialog, "RolloverBox");
    tick(dialog, "MinMaxBox");
    confirm(dialog);
  });
  user.At(*frame(), QStringLiteral("File > Save"), [](QWidget&) { chooseMenuItem(voraDocManager::CM_FILESAVE); });
  closeLabel(user);
  open(user, path);
  ASSERT_TRUE(user.Go()) << user.Failure().toStdString();

  // The dialog on the label opened again shows every field as it was typed.
  QStringList shown;
  editVariableAt(user, kOnBarcode, [&shown](TVarDialogWindow& dialog) {
    for (const char* name : {"NameText", "DescriptionText", "PromptText", "DefaultValue", "MinimumText", "MaximumText"})
      shown << dialog.Field<QLineEdit>(name)->text();
    for (const char* name : {"AskOnceChoice", "HasMinimumBox", "HasMaximumBox", "RolloverBox", "MinMaxBox"})
      shown << QString::number(dialog.Field<QAbstractButton>(name)->isChecked());
    shown << QString::number(dialog.Field<QSpinBox>("CounterStep")->value());
    clickButtonText(dialog, "Cancel");
  });
  printWithCtrlP(user, 5);
  ASSERT_TRUE(user.Go()) << user.Failure().toStdString();
  EXPECT_EQ(shown, QStringList({"Serial", "The box serial", "First serial of the run", "0500", "0500", "0504", "1", "1",
                                "1", "1", "1", "2"}));
  // From the default, two at a time, back to the minimum past the maximum.
  EXPECT_EQ(newlyPrinted(), QStringList({"0500", "0502", "0504", "0500", "0502"}));
  closeUnsaved(user);
  ASSERT_TRUE(user.Go()) << user.Failure().toStdString();
}

TEST_F(VariableDialogJourneys, TheChangeIsUndoneAndRedone) {
  UserSteps user;
  newLabel(user);
  barcodeCounter(user, TLPoint(1000, 1000), QStringLiteral("0099"));
  QByteArray before;
  user.At(*frame(), QStringLiteral("the counter's name"), [&before](QWidget&) { before = counterName(); });
  editVariableAt(user, kOnBarcode, [](TVarDialogWindow& dialog) {
    typeField(dialog, "NameText", QStringLiteral("Serial"));
    typeField(dialog, "CounterStep", QStringLiteral("3"));
    confirm(dialog);
  });
  QList<QByteArray> names;
  QList<QByteArray> objectNames;
  QList<int> steps;
  const auto note = [&names, &objectNames, &steps](QWidget&) {
    names << counterName();
    for (const TVar* var : activeLabel()->GetVariables())
      if (var->LongName == names.back())
        steps << var->IncStep.StepInt;
    // The barcode shows the counter as its own and goes by its name.
    for (const TObject* object : activeLabel()->GetObjects())
      if (object->GetVariable() && object->GetVariable()->LongName == names.back())
        objectNames << object->GetName();
  };
  user.At(*frame(), QStringLiteral("after the dialog"), note);
  user.At(*frame(), QStringLiteral("Edit > Undo"), [](QWidget&) { chooseMenuItem(voraView::CmEditUndoId); });
  user.At(*frame(), QStringLiteral("after the undo"), note);
  user.At(*frame(), QStringLiteral("Edit > Redo"), [](QWidget&) { chooseMenuItem(voraView::CmEditRedoId); });
  user.At(*frame(), QStringLiteral("after the redo"), note);
  ASSERT_TRUE(user.Go()) << user.Failure().toStdString();
  EXPECT_EQ(names, QList<QByteArray>({"Serial", before, "Serial"}));
  EXPECT_EQ(objectNames, QList<QByteArray>({"Serial", before, "Serial"}));
  EXPECT_EQ(steps, QList<int>({3, 1, 3}));
  closeUnsaved(user);
  ASSERT_TRUE(user.Go()) << user.Failure().toStdString();
}

// A default value above the maximum typed with it is refused with the variable's message, the
// dialog stays open on what was typed, and Cancel leaves the variable as it was.
TEST_F(VariableDialogJourneys, ARefusedValueKeepsTheDialogOpen) {
  UserSteps user;
  newLabel(user);
  barcodeCounter(user, TLPoint(1000, 1000), QStringLiteral("0099"));
  editVariableAt(user, kOnBarcode, [](TVarDialogWindow& dialog) {
    tick(dialog, "HasMaximumBox");
    typeField(dialog, "MaximumText", QStringLiteral("0504"));
    tick(dialog, "AskOnceChoice");
    typeField(dialog, "DefaultValue", QStringLiteral("0600"));
    confirm(dialog);
  });
  QString message;
  user.In("QMessageBox", [&message](QWidget& window) {
    message = static_cast<QMessageBox&>(window).text();
    QTest::mouseClick(static_cast<QMessageBox&>(window).button(QMessageBox::Ok), Qt::LeftButton);
  });
  user.InA<TVarDialogWindow>(QStringLiteral("the variable dialog, still open"), [](TVarDialogWindow& dialog) {
    EXPECT_EQ(dialog.Field<QLineEdit>("DefaultValue")->text(), QStringLiteral("0600"));
    clickButtonText(dialog, "Cancel");
  });
  ASSERT_TRUE(user.Go()) << user.Failure().toStdString();
  EXPECT_TRUE(message.contains(QStringLiteral("largest value"))) << message.toStdString();
  for (const TVar* var : activeLabel()->GetVariables()) {
    if (const auto* prompted = dynamic_cast<const TPromptVar*>(var); prompted && var->IncrementType != 0) {
      EXPECT_EQ(prompted->DefaultType, TPromptVar::kFixedDefault) << "the refused change was taken";
    }
  }
  closeUnsaved(user);
  ASSERT_TRUE(user.Go()) << user.Failure().toStdString();
}

// "Ask again every N labels" lasts until the label is closed: the dialog says so beside the
// choice, shows it while the label stays open, and once the label was saved and opened again shows
// the once-per-print asking the label now has.
TEST_F(VariableDialogJourneys, AskingEveryNLabelsLastsUntilTheLabelIsClosed) {
  const QString path = documents(QStringLiteral("ask-every-n.lbl"));
  UserSteps user;
  newLabel(user);
  barcodeCounter(user, TLPoint(1000, 1000), QStringLiteral("0099"));
  QString note;
  editVariableAt(user, kOnBarcode, [&note](TVarDialogWindow& dialog) {
    typeField(dialog, "PromptText", QStringLiteral("Next serial"));
    tick(dialog, "AskEveryNChoice");
    typeField(dialog, "LabelsBetweenPrompts", QStringLiteral("5"));
    const auto* shown = dialog.findChild<QLabel*>(QStringLiteral("AskEveryNNote"));
    note = shown && shown->isVisible() ? shown->text() : QString();
    confirm(dialog);
  });
  QStringList asked;
  const auto noteAsking = [&asked](TVarDialogWindow& dialog) {
    for (const char* name : {"AskOnceChoice", "AskEveryNChoice"})
      if (fieldOn<QAbstractButton>(dialog, name)->isChecked())
        asked << QLatin1String(name);
    asked << QString::number(dialog.Field<QSpinBox>("LabelsBetweenPrompts")->value());
    clickButtonText(dialog, "Cancel");
  };
  editVariableAt(user, kOnBarcode, noteAsking);
  saveAs(user, path);
  closeLabel(user);
  open(user, path);
  editVariableAt(user, kOnBarcode, noteAsking);
  ASSERT_TRUE(user.Go()) << user.Failure().toStdString();
  EXPECT_TRUE(note.contains(QStringLiteral("until the label is closed"))) << note.toStdString();
  EXPECT_EQ(asked, QStringList({"AskEveryNChoice", "5", "AskOnceChoice", "1"}));
  closeUnsaved(user);
  ASSERT_TRUE(user.Go()) << user.Failure().toStdString();
}

}  // namespace
}  // namespace journeys
