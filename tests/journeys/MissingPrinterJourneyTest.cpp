// A label whose printer is not installed when the program starts, opened in the window: before the
// label opens the program says that its printer is not installed and asks which printer takes its
// place. Cancel leaves the label closed; the label prints on the printer chosen, never unasked on
// the default printer. Saved, it names the printer chosen. A printer removed while its label is
// open asks once, however often the printers change while the question is open.
#include "journeys/PrintedJourney.h"
#include "journeys/SelectPrinterQuestion.h"

#include "outside/common/ui/TWizzard.h"
#include "outside/labelprinter/VirtualPrinters.h"
#include "platform/Spooler.h"
#include "printer/TVoraPrinter.h"

#include <QFile>
#include <QEvent>
#include <QScopeGuard>
#include <QTemporaryDir>

namespace journeys {
namespace {

// Counts the select-printer questions shown, whatever window each opens over.
class QuestionCounter : public QObject {
public:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Show && qobject_cast<TSelectPrinterWindow*>(watched))
      ++shown;
    return false;
  }
  int shown = 0;
};

class MissingPrinter : public PrintedJourney {
protected:
  // A 203-dpi label printer of another name, in a profile folder of its own.
  static std::shared_ptr<VirtualPrinters> printerNamed(const QTemporaryDir& folder, const QString& name) {
    QFile shipped(QStringLiteral(TANDREL_SOURCE_DIR "/data/system/printers/thermal-203.ini"));
    EXPECT_TRUE(shipped.open(QIODevice::ReadOnly));
    QFile profile(folder.filePath(QStringLiteral("gone.ini")));
    EXPECT_TRUE(profile.open(QIODevice::WriteOnly));
    profile.write(shipped.readAll().replace("Name=Tandrel Thermal 203", "Name=" + name.toUtf8()));
    profile.close();
    return std::make_shared<VirtualPrinters>(folder.path(), folder.filePath(QStringLiteral("output")));
  }
  // A printer that goes while its label is open, installed, and another one not yet; the program
  // watches the printers often and reacts soon, so that a case need not wait for its usual
  // intervals. Everything is as before once it goes.
  struct WatchedPrinters {
    WatchedPrinters() {
      Spooler::addSource(gone);
      app().GetPrintClient()->SetDeviceTimerDelay(100);
      app().WatchPrinterList(100);
    }
    ~WatchedPrinters() {
      Spooler::removeSource(gone);
      Spooler::removeSource(extra);
      app().GetPrintClient()->SetDeviceTimerDelay(voraClient::kDeviceTimerDelay);
      app().WatchPrinterList();
    }
    WatchedPrinters(const WatchedPrinters&) = delete;
    WatchedPrinters& operator=(const WatchedPrinters&) = delete;

    const QString goneName = QStringLiteral("Tandrel Gone 203");
    const QByteArray goneNameBytes = goneName.toUtf8();
    QTemporaryDir goneProfiles, extraProfiles;
    const std::shared_ptr<VirtualPrinters> gone = printerNamed(goneProfiles, goneName);
    const std::shared_ptr<VirtualPrinters> extra = printerNamed(extraProfiles, QStringLiteral("Tandrel Extra 203"));
  };

  static void openAnswering(UserSteps& user, const QString& path, std::shared_ptr<QString> told, const QString& printer) {
    user.At(*frame(), QStringLiteral("File > Open"), [](QWidget&) { chooseMenuItem(voraDocManager::CM_FILEOPEN); });
    typeFileName(user, path);
    answerSelectPrinter(user, QStringLiteral("the question the open brings"), told, printer);
  }
};

TEST_F(MissingPrinter, ALabelWhosePrinterWasGoneAtTheStartOpensOnlyOnThePrinterChosen) {
  REQUIRE_TOOL("zbarimg");
  const QString gone = QStringLiteral("Tandrel Gone 203");
  QTemporaryDir profiles;
  const auto printers = printerNamed(profiles, gone);
  Spooler::addSource(printers);
  auto removed = qScopeGuard([&] { Spooler::removeSource(printers); });

  UserSteps user;
  const QString path = documents(QStringLiteral("gone-printer.lbl"));
  const QByteArray name = gone.toUtf8();
  newLabelOn(user, name.constData());
  fixedBarcode(user, TLPoint(1000, 1000), "Code 128", QStringLiteral("GONE-2"));
  saveAs(user, path);
  closeLabel(user);
  ASSERT_TRUE(user.Go()) << user.Failure().toStdString();

  // The printer is gone by the next start.
  removed.dismiss();
  Spooler::removeSource(printers);
  restartProgram();
  auto told = std::make_shared<QString>();
  openAnswering(user, path, told, QString());
  ASSERT_TRUE(user.Go()) << user.Failure().toStdString();
  EXPECT_TRUE(told->contains(gone) && told->contains(QStringLiteral("not installed"))) << told->toStdString();
  ASSERT_TRUE(QTest::qWaitFor([] { return !QApplication::activeModalWidget(); }));
  EXPECT_EQ(activeView(), nullptr) << "Cancel leaves the label closed";

  openAnswering(user, path, told, QStringLiteral("Tandrel Thermal 300"));
  waitForView(user);
  ASSERT_TRUE(user.Go()) << user.Failure().toStdString();
  EXPECT_EQ(activeLabel()->GetPrinter().GetSetup().GetDeviceName(), QStringLiteral("Tandrel Thermal 300"));
  printOne(user);
  ASSERT_TRUE(user.Go()) << user.Failure().toStdString();
  EXPECT_EQ(printedSymbols(), QStringLiteral("GONE-2"));
  // Saved, the label names the printer chosen and opens on it without a question.
  user.At(*frame(), QStringLiteral("File > Save"), [](QWidget&) { chooseMenuItem(voraDocManager::CM_FILESAVE); });
  closeLabel(user);
  open(user, path);
  ASSERT_TRUE(user.Go()) << user.Failure().toStdString();
  EXPECT_EQ(activeLabel()->GetPrinter().GetSetup().GetDeviceName(), QStringLiteral("Tandrel Thermal 300"));
  closeLabel(user);
  ASSERT_TRUE(user.Go()) << user.Failure().toStdString();
}

// The label's printer removed while the label is open: the question comes; while it is open another
// printer is installed and the program reads the printers again: no second question comes over the
// first, where one did. The first answered, the label prints on the printer chosen.
TEST_F(MissingPrinter, APrinterRemovedWhileTheLabelIsOpenIsAskedForOnce) {
  REQUIRE_TOOL("zbarimg");
  WatchedPrinters printers;
  UserSteps user;
  newLabelOn(user, printers.goneNameBytes.constData());
  fixedBarcode(user, TLPoint(1000, 1000), "Code 128", QStringLiteral("ONCE-1"));
  ASSERT_TRUE(user.Go()) << user.Failure().toStdString();
  Spooler::removeSource(printers.gone);
  int questions = 0;
  user.InA<TSelectPrinterWindow>(QStringLiteral("the question the removal brings"), [&](TSelectPrinterWindow&) {
    Spooler::addSource(printers.extra);
  });
  // The program has read the printers again once its device timer no longer waits: by then a second
  // question would be open.
  user.When(
      QStringLiteral("the printers read again, or a second question"),
      [&questions]() -> QWidget* {
        questions = 0;
        for (QWidget* window : QApplication::topLevelWidgets())
          questions += qobject_cast<TSelectPrinterWindow*>(window) && window->isVisible() ? 1 : 0;
        return questions > 1 || !app().GetPrintClient()->IsTimerPending() ? frame() : nullptr;
      },
      [](QWidget&) {});
  auto told = std::make_shared<QString>();
  answerSelectPrinter(user, QStringLiteral("the one question"), told, QLatin1String(kPrinter));
  const bool answered = user.Go();
  EXPECT_EQ(questions, 1);
  ASSERT_TRUE(answered) << user.Failure().toStdString();
  EXPECT_EQ(activeLabel()->GetPrinter().GetSetup().GetDeviceName(), QLatin1String(kPrinter));
  printOne(user);
  ASSERT_TRUE(user.Go()) << user.Failure().toStdString();
  EXPECT_EQ(printedSymbols(), QStringLiteral("ONCE-1"));
  closeUnsaved(user);
  ASSERT_TRUE(user.Go()) << user.Failure().toStdString();
}

// Cancel on the question sticks: the label's printer removed, the question cancelled, asked again
// when the user prints the label and cancelled again; then another queue comes while another
// label's set-up is open, and File > New twice: no question comes for the first label, where each
// change of the printers asked it over the set-up that was open.
TEST_F(MissingPrinter, ACancelledQuestionComesBackOnlyWithTheNextPrintOfItsLabel) {
  WatchedPrinters printers;
  QuestionCounter questions;
  qApp->installEventFilter(&questions);
  const auto uninstall = qScopeGuard([&questions] { qApp->removeEventFilter(&questions); });

  UserSteps user;
  newLabelOn(user, printers.goneNameBytes.constData());
  ASSERT_TRUE(user.Go()) << user.Failure().toStdString();
  Spooler::removeSource(printers.gone);
  auto told = std::make_shared<QString>();
  answerSelectPrinter(user, QStringLiteral("the question the removal brings"), told, QString());
  command(user, "File > Print", voraView::CmFilePrintId);
  user.InA<QuickPrintDialogForm>(QStringLiteral("the print dialog"),
                                 [](QuickPrintDialogForm& dialog) { click(dialog.PrintButton()); });
  answerSelectPrinter(user, QStringLiteral("the question the print brings"), told, QString());
  closeThePrintDialogAgain(user);
  ASSERT_TRUE(user.Go()) << user.Failure().toStdString();
  EXPECT_EQ(questions.shown, 2);
  // A queue added while the other label's set-up is open: the program reads the printers again
  // once its device timer, armed by the change, no longer waits.
  auto armed = std::make_shared<bool>(false);
  user.At(*frame(), QStringLiteral("File > New"), [](QWidget&) { chooseMenuItem(voraDocManager::CM_FILENEW); });
  user.In("TLabelWizardWindow", [&printers](QWidget&) { Spooler::addSource(printers.extra); });
  user.When(
      QStringLiteral("the printers read again, with no question over the set-up"),
      [armed]() -> QWidget* {
        *armed = *armed || app().GetPrintClient()->IsTimerPending();
        QWidget* setup = QApplication::activeModalWidget();
        const bool shown = setup && QLatin1String(setup->metaObject()->className()) == QLatin1String("TLabelWizardWindow");
        return shown && *armed && !app().GetPrintClient()->IsTimerPending() ? setup : nullptr;
      },
      [](QWidget& setup) { click(static_cast<TWizzard&>(setup).CancelButton()); });
  user.At(*frame(), QStringLiteral("File > New again"), [](QWidget&) { chooseMenuItem(voraDocManager::CM_FILENEW); });
  user.In("TLabelWizardWindow", [](QWidget& setup) { click(static_cast<TWizzard&>(setup).CancelButton()); });
  const bool ended = user.Go();
  EXPECT_EQ(questions.shown, 2) << "a question came again without a print";
  ASSERT_TRUE(ended) << user.Failure().toStdString();
  EXPECT_EQ(activeLabel()->GetPrinter().GetSetup().GetDeviceName(), printers.goneName) << "the label moved unasked";
  closeUnsaved(user);
  ASSERT_TRUE(user.Go()) << user.Failure().toStdString();
}

}  // namespace
}  // namespace journeys
