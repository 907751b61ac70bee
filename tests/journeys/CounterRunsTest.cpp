// A counter made through Object > With a variable > Barcode, counter, printed run after run with
// Ctrl+P: five labels, five again, then the label closed, opened again and five more, every page
// read back. The counter the wizard makes keeps a fixed start value, so every run starts at that
// value again; the same counter with the variable dialog's dynamic-value box ticked keeps its last
// value beside the label (its .dvv) and goes on after the last value printed, also after the label
// was opened again and after the program was closed and started again. The prints never mark the label
// changed. A print whose end cannot write the counter's file says so in a box.
#include "journeys/CounterJourney.h"

#include "platform/TDocument.h"
#include "support/ReadOnlyPath.h"
#include "variables/TVar.h"
#include "variables/TVars.h"

#include <QDialog>

#include <array>
#include <cerrno>
#include <cstring>
#include <optional>

namespace journeys {
namespace {

// One counter, printed three times: what each run's pages read, and the value the label keeps
// beside it afterwards (empty: no file).
struct CounterKind {
  const char* name;
  // The counter keeps its last value beside the label: the variable dialog's dynamic-value box.
  bool dynamic;
  std::array<const char*, 3> firstOfRun;
  const char* kept;
};

class CounterKinds : public CounterRuns, public ::testing::WithParamInterface<CounterKind> {};

TEST_P(CounterKinds, PrintTwiceCloseReopenPrint) {
  REQUIRE_TOOL("zbarimg");
  const CounterKind& kind = GetParam();
  const QString path = documents(QStringLiteral("counter-%1.lbl").arg(QLatin1String(kind.name)));
  UserSteps user;
  if (kind.dynamic) {
    dynamicCounter(user);
  } else {
    newLabel(user);
    barcodeCounter(user, TLPoint(1000, 1000), QStringLiteral("0099"));
  }
  saveAs(user, path);
  ASSERT_TRUE(user.Go()) << user.Failure().toStdString();
  newlyPrinted();

  printWithCtrlP(user, 5);
  ASSERT_TRUE(user.Go()) << user.Failure().toStdString();
  EXPECT_EQ(newlyPrinted(), FiveFrom(kind.firstOfRun[0])) << "first run";
  printWithCtrlP(user, 5);
  ASSERT_TRUE(user.Go()) << user.Failure().toStdString();
  EXPECT_EQ(newlyPrinted(), FiveFrom(kind.firstOfRun[1])) << "second run";
  EXPECT_FALSE(activeLabel()->GetDocument()->IsDirty()) << "printing changed the label";

  // Closed without a question, as nothing changed, and opened again.
  closeLabel(user);
  open(user, path);
  printWithCtrlP(user, 5);
  ASSERT_TRUE(user.Go()) << user.Failure().toStdString();
  EXPECT_EQ(newlyPrinted(), FiveFrom(kind.firstOfRun[2])) << "after opening the label again";
  QFile kept(QFileInfo(path).dir().filePath(QFileInfo(path).completeBaseName() + QStringLiteral(".dvv")));
  EXPECT_EQ(kept.open(QIODevice::ReadOnly) ? kept.readAll().split('\t').value(1) : QByteArray(), QByteArray(kind.kept));
  closeLabel(user);
  ASSERT_TRUE(user.Go()) << user.Failure().toStdString();
}

// The wizard's counter has a fixed start value: every run starts there again. The same counter
// keeping its last value goes on after it, also after the label was opened again.
INSTANTIATE_TEST_SUITE_P(Kinds, CounterKinds,
                         ::testing::Values(CounterKind{"FixedStart", false, {"0099", "0099", "0099"}, ""},
                                           CounterKind{"KeepsItsLastValue", true, {"0099", "0104", "0109"}, "0114"}),
                         [](const auto& info) { return std::string(info.param.name); });

// A counter made in the windows with the dynamic-value box ticked in its variable dialog, printed,
// the program ended and started again, the label opened and printed: ten different values, the
// second run going on after the first.
TEST_F(CounterRuns, ADynamicCounterGoesOnAfterTheProgramStartsAgain) {
  REQUIRE_TOOL("zbarimg");
  const QString path = documents(QStringLiteral("counter-across-runs.lbl"));
  UserSteps user;
  dynamicCounter(user);
  saveAs(user, path);
  ASSERT_TRUE(user.Go()) << user.Failure().toStdString();
  newlyPrinted();
  printWithCtrlP(user, 5);
  closeLabel(user);
  ASSERT_TRUE(user.Go()) << user.Failure().toStdString();
  const QStringList first = newlyPrinted();

  restartProgram();
  open(user, path);
  printWithCtrlP(user, 5);
  closeLabel(user);
  ASSERT_TRUE(user.Go()) << user.Failure().toStdString();
  const QStringList second = newlyPrinted();
  EXPECT_EQ(first, FiveFrom("0099"));
  EXPECT_EQ(second, FiveFrom("0104"));
}

// The window that shows the pages going out while a print runs.
QWidget* printingWindow() {
  for (QWidget* window : QApplication::topLevelWidgets())
    if (qobject_cast<QDialog*>(window) && window->objectName() == QLatin1String("AbortWindow") && window->isVisible())
      return window;
  return nullptr;
}

// The counter's file made unwritable while the pages go out (a full disk does the same): the labels
// print, and a box says which file could not be written and why, and that the next print goes on
// after the values set aside before the print, which the file keeps. The label still open goes on
// after the labels it printed: no value prints twice.
TEST_F(CounterRuns, ACounterFileThePrintsEndCannotWriteIsToldInABox) {
  REQUIRE_TOOL("zbarimg");
  constexpr int kLabels = 20;
  const QString path = documents(QStringLiteral("counter-unwritable.lbl"));
  const QString kept = documents(QStringLiteral("counter-unwritable.dvv"));
  UserSteps user;
  dynamicCounter(user);
  saveAs(user, path);
  ASSERT_TRUE(user.Go()) << user.Failure().toStdString();
  newlyPrinted();

  std::optional<ReadOnlyPath> unwritable;
  QString shown;
  pressCtrlP(user);
  printFromTheDialog(user, kLabels);
  user.When(QStringLiteral("the pages going out"), printingWindow, [&](QWidget&) { unwritable.emplace(kept); });
  user.InA<QMessageBox>(QStringLiteral("the message"), [&shown](QMessageBox& box) {
    shown = box.text();
    QTest::mouseClick(box.button(QMessageBox::Ok), Qt::LeftButton);
  });
  closeThePrintDialogAgain(user);
  const bool went = user.Go();
  unwritable.reset();
  ASSERT_TRUE(went) << user.Failure().toStdString();
  for (const QString& part : {QStringLiteral("The labels were printed, but the counter file %1").arg(kept),
                              QString::fromLocal8Bit(std::strerror(EPERM)),
                              QStringLiteral("the next print of the label goes on after them")})
    EXPECT_TRUE(shown.contains(part)) << part.toStdString() << " is not in " << shown.toStdString();
  const QStringList printed = newlyPrinted();
  EXPECT_EQ(printed, ValuesFrom("0099", kLabels));
  EXPECT_GT(keptBeside(path).split('\t').value(1).toInt(), 99 + kLabels) << keptBeside(path).constData();

  printWithCtrlP(user, 1);
  closeLabel(user);
  ASSERT_TRUE(user.Go()) << user.Failure().toStdString();
  const QStringList next = newlyPrinted();
  ASSERT_EQ(next.size(), 1);
  EXPECT_GT(next.front().toInt(), printed.back().toInt()) << "printed again: " << next.front().toStdString();
}

}  // namespace
}  // namespace journeys
