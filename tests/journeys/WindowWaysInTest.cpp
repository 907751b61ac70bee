// A label whose serial keeps its last value beside it (its .dvv), printed from the window the ways a
// user prints it: opened with File > Open and printed with File > Print or Ctrl+P, or dropped on the
// main window and printed. Every print goes on after the last value printed; a serial whose format
// this installation does not know cannot count, and the print is refused, saying why, before
// anything prints.
#include "journeys/CounterJourney.h"

#include <QMimeData>
#include <QUrl>

namespace journeys {
namespace {

// A format no list of this installation has.
constexpr int kUnknownFormat = 77;

// How the user opens the label, and the command that opens the print dialog.
struct WindowWay {
  const char* name;
  void (*open)(UserSteps& user, const QString& path);
  void (*print)(UserSteps& user);
};

class WindowWaysIn : public CounterRuns, public ::testing::WithParamInterface<WindowWay> {
protected:
  // "NAME.lbl" of the row on the virtual label printer: Serial counts every label from 0001.
  QString saveSerialLabel(int format = kCountingFormat) {
    const QString path = documents(QStringLiteral("ways-%1.lbl").arg(QLatin1String(GetParam().name)));
    voraDocument document;
    TLabel& label = *document.GetLabel();
    label.GetPrinter().SetVoraPrinter(QLatin1String(kPrinter));
    label.ChangePrinter(false, false, true);
    addKeptCounter(label, "Serial", "0001", 1, 1000);
    for (TVar* serial : label.GetVariables()) {
      serial->FormatID = format;
      serial->Format = label.FindFormat(format);
    }
    EXPECT_TRUE(document.SetDocPath(path));
    EXPECT_TRUE(document.Commit(true));
    return path;
  }
};

// Three prints of one label each: each page the next value, and the file after the last.
TEST_P(WindowWaysIn, EveryPrintGoesOnAfterTheLast) {
  REQUIRE_TOOL("zbarimg");
  const WindowWay& way = GetParam();
  const QString path = saveSerialLabel();
  UserSteps user;
  way.open(user, path);
  ASSERT_TRUE(user.Go()) << user.Failure().toStdString();
  newlyPrinted();
  for (const char* value : {"0001", "0002", "0003"}) {
    way.print(user);
    printInTheDialog(user, 1);
    ASSERT_TRUE(user.Go()) << user.Failure().toStdString();
    EXPECT_EQ(newlyPrinted(), QStringList{QLatin1String(value)});
  }
  EXPECT_TRUE(keptBeside(path).startsWith("Serial\t0004\t")) << keptBeside(path).constData();
  closeLabel(user);
  ASSERT_TRUE(user.Go()) << user.Failure().toStdString();
}

// The refusal names the serial, the label and its format; nothing prints and the file stays.
TEST_P(WindowWaysIn, ASerialThatCannotCountIsRefused) {
  const WindowWay& way = GetParam();
  const QString path = saveSerialLabel(kUnknownFormat);
  const QByteArray kept = keptBeside(path);
  UserSteps user;
  way.open(user, path);
  ASSERT_TRUE(user.Go()) << user.Failure().toStdString();
  newlyPrinted();
  QString told;
  way.print(user);
  printFromTheDialog(user, 1);
  user.InA<QMessageBox>(QStringLiteral("the program's message"), [&told](QMessageBox& box) {
    told = box.text();
    QTest::mouseClick(box.button(QMessageBox::Ok), Qt::LeftButton);
  });
  closeThePrintDialogAgain(user);
  ASSERT_TRUE(user.Go()) << user.Failure().toStdString();
  for (const QString& part : {QStringLiteral("cannot count on, so nothing was printed"),
                              QStringLiteral("of the label %1 (its format %2 is not known here)").arg(path).arg(kUnknownFormat)})
    EXPECT_TRUE(told.contains(part)) << part.toStdString() << " is not in " << told.toStdString();
  EXPECT_TRUE(newlyPrinted().isEmpty()) << "a refused print printed";
  EXPECT_EQ(keptBeside(path), kept);
  closeLabel(user);
  ASSERT_TRUE(user.Go()) << user.Failure().toStdString();
}

// The label's file dropped on the main window's client area, as from a file manager.
void DropOnTheWindow(UserSteps& user, const QString& path) {
  user.At(CounterRuns::frame()->GetClientWindow(), QStringLiteral("drop %1").arg(path), [path](QWidget&) {
    QWidget* area = CounterRuns::frame()->GetClientWindow().viewport();
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(path)});
    const QPointF point(area->width() / 2, area->height() / 2);
    QDragEnterEvent enter(point.toPoint(), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(area, &enter);
    QDropEvent drop(point, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(area, &drop);
  });
  CounterRuns::waitForView(user);
}

void FilePrint(UserSteps& user) { CounterRuns::command(user, "File > Print", voraView::CmFilePrintId); }

INSTANTIATE_TEST_SUITE_P(Ways, WindowWaysIn,
                         ::testing::Values(WindowWay{"MenuBar", CounterRuns::open, FilePrint},
                                           WindowWay{"Keyboard", CounterRuns::open, CounterRuns::pressCtrlP},
                                           WindowWay{"Dropped", DropOnTheWindow, FilePrint}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace journeys
