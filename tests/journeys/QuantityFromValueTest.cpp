// A prompted text whose value is the print quantity ("The value is the print quantity" ticked in its
// variable dialog), asked once per print or again for every quantity: the print dialog opens on the
// quantity from the label's data, and the value typed is the number of labels printed, where the
// dialog's first choice printed one label.
#include "journeys/CounterJourney.h"

namespace journeys {
namespace {

// The menu command of Object > With a variable > Text, prompted, and the wizard's prompt text.
constexpr int kPromptedTextCommand = 414;
constexpr int kPromptText = 315;
const TLPoint kTextAt(1000, 1000);
const TLPoint kOnText(1050, 1050);

struct QuantityPrompt {
  const char* name;
  const char* choice;
};

class QuantityFromValue : public CounterRuns, public ::testing::WithParamInterface<QuantityPrompt> {};

TEST_P(QuantityFromValue, TheValueTypedIsTheNumberOfLabels) {
  UserSteps user;
  newLabel(user);
  user.At(*frame(), QStringLiteral("Object > With a variable > Text, prompted"),
          [](QWidget&) { chooseNestedMenuItem(kPromptedTextCommand); });
  dragOnLabel(user, kTextAt, kTextAt);
  user.In("TTextWizard", [](QWidget& window) {
    auto& wizard = static_cast<TVariableWizardWindow&>(window);
    PrintedJourney::typeInto(wizard.Control(kPromptText), QStringLiteral("How many?"));
    click(wizard.FinishButton());
  });
  const char* choice = GetParam().choice;
  editVariableAt(user, kOnText, [choice](TVarDialogWindow& dialog) {
    tick(dialog, "QuantityBox");
    tick(dialog, choice);
    confirm(dialog);
  });
  ASSERT_TRUE(user.Go()) << user.Failure().toStdString();
  const int before = printedpages::LabelsPrinted(printerOutput());
  QStringList kinds;
  QString shownKind;
  pressCtrlP(user);
  // The dialog as it opens: the value typed, Print.
  user.InA<QuickPrintDialogForm>(QStringLiteral("the print dialog"), [&kinds, &shownKind](QuickPrintDialogForm& dialog) {
    for (int entry = 0; entry < dialog.KindBox()->count(); ++entry)
      kinds << dialog.KindBox()->itemText(entry);
    shownKind = dialog.KindBox()->currentText();
    typeValue(dialog, 0, QStringLiteral("3"));
    QTest::mouseClick(dialog.PrintButton(), Qt::LeftButton);
  });
  closeThePrintDialogAgain(user);
  ASSERT_TRUE(user.Go()) << user.Failure().toStdString() << " offered: " << kinds.join(QStringLiteral(", ")).toStdString();
  EXPECT_EQ(printedpages::LabelsPrinted(printerOutput()) - before, 3);
  EXPECT_EQ(shownKind, QStringLiteral("The quantity from the label's data"));
  closeUnsaved(user);
  ASSERT_TRUE(user.Go()) << user.Failure().toStdString();
}

INSTANTIATE_TEST_SUITE_P(Prompts, QuantityFromValue,
                         ::testing::Values(QuantityPrompt{"AskedOncePerPrint", "AskOnceChoice"},
                                           QuantityPrompt{"AskedForEveryQuantity", "AskPerQuantityChoice"}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace journeys
