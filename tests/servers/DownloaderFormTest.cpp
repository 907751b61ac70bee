// The downloader's windows under the offscreen platform, driven with mouse and key events: the main
// window's results, the preferences and the serial-port dialog, and the header panel's drawing.

#include "servers/downloader/DownloaderSettings.h"
#include "servers/downloader/TDownloader.h"
#include "servers/downloader/ui/TFPrenos.h"
#include "servers/downloader/ui/TQDPanel.h"
#include "servers/downloader/ui/TfMainDLL.h"
#include "servers/downloader/ui/TfrmComPortProp.h"
#include "support/DownloaderExport.h"
#include "support/Mnemonics.h"
#include "support/ModalAnswer.h"
#include "support/PseudoTerminal.h"
#include "support/RegistrySandbox.h"
#include "support/ShownMessages.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Drives the downloader's dialogs with simulated clicks and keys, then checks what they leave in
// the registry, the job and the serial line. A ModalAnswer is set up before the call that opens a
// modal window; its lambda gets that window and has to close it, because the call under test
// returns only then. The fixture joins a sandboxed registry, an initialised downloader, an export
// folder and the messages shown, so a test prepares these and then calls Download. The TQDPanel
// tests at the end need none of this and look at painted pixels and enabled states.
void PressButton(QWidget& window, const char* button) {
  auto* widget = window.findChild<QPushButton*>(QLatin1String(button));
  ASSERT_NE(widget, nullptr) << button;
  QTest::mouseClick(widget, Qt::LeftButton);
}

// The button must exist, since the result of the lookup is dereferenced at once.
QString ButtonText(QWidget& window, const char* button) {
  return window.findChild<QPushButton*>(QLatin1String(button))->text();
}

// Picks the entry of a list by its text with the keyboard.
void Choose(QWidget& window, const char* list, const QString& text) {
  auto* box = window.findChild<QComboBox*>(QLatin1String(list));
  ASSERT_NE(box, nullptr) << list;
  const int at = box->findText(text);
  // findText gives -1 for an entry that is not in the list. The assertion leaves only this helper,
  // so the calling lambda carries on and can still close its window.
  ASSERT_GE(at, 0) << text.toStdString();
  box->setFocus();
  // Home selects entry 0 whatever was selected before, so the index found is also the number of
  // Down keys: for index 2 it is Home, Down, Down.
  QTest::keyClick(box, Qt::Key_Home);
  for (int step = 0; step < at; ++step)
    QTest::keyClick(box, Qt::Key_Down);
}

class DownloaderFormTest : public RegistrySandbox {
protected:
  void SetUp() override {
    // The sandbox has to stand before the downloader is initialised, so that nothing here reaches
    // the user's own registry.
    RegistrySandbox::SetUp();
    InstallDownloaderForm();
    // The second argument is the language; the translation test calls Init again with 4 to get
    // German.
    downloader.Init(10, 1, QString());
  }
  void TearDown() override {
    // The window is set on the class, not on the object, so it would outlast this fixture if it
    // were not cleared.
    TDownloader::SetWindow(nullptr);
    RegistrySandbox::TearDown();
  }
  // Writes the pair shelf.lvr and shelf.pnl into the export folder. A test that leaves this out
  // gets "Cannot find files!" when it presses the download button.
  void Export() {
    for (const char* extension : {".lvr", ".pnl"}) {
      QFile file(folder.filePath(QStringLiteral("shelf") + QLatin1String(extension)));
      ASSERT_TRUE(file.open(QIODevice::WriteOnly));
      // The view compares the characters of the extension, where a plain == on two char pointers
      // would compare addresses. The panel text is 6 bytes long, a number that comes back in the
      // bytes sent to the terminal.
      file.write(QByteArrayView(extension) == ".lvr" ? "[GENERAL]\n" : "^XA^XZ");
    }
  }
  // Blocks until the main window is closed and gives its result code. The last argument is the
  // owner window's handle, 0 for none.
  int Download(const QString& name = QStringLiteral("shelf")) { return downloader.Download(folder.path(), name, 0); }
  RegistryKey Stored() { return key(RegistryRoot::CurrentUser, DownloaderExport::kSettingsKey); }

  TDownloader downloader;
  QTemporaryDir folder;
  ShownMessages shown;
};

TEST_F(DownloaderFormTest, ClosingWithoutADownloadShowsTheDefaultsAndAnswers2) {
  ModalAnswer answer("TfMainDLL", [this](QWidget& window) {
    EXPECT_TRUE(window.findChild<QCheckBox*>("cbDelete")->isChecked());
    EXPECT_EQ(window.findChild<QLineEdit*>("eLabelPath")->text(), folder.path() + "/");
    EXPECT_EQ(window.findChild<QLineEdit*>("eLabelName")->text(), "shelf");
    PressButton(window, "bCancle");
  });
  EXPECT_EQ(Download(), TDownloader::kCancelled);
  EXPECT_TRUE(answer.Answered());
  // Cancelling still leaves a full set of values in a key that was empty at the start.
  EXPECT_EQ(Stored().valueNames().size(), 9);
  // The registry holds the position in the list of rates, not the rate: the default 6 stands for
  // 9600 bits per second.
  EXPECT_EQ(Stored().value("BitRate"), RegistryValue::fromDWord(6));
}

// The captions' mnemonics lead to their fields, in the download window and in its preferences.
TEST_F(DownloaderFormTest, EveryMnemonicLeadsToItsControl) {
  Export();
  QStringList undrawn;
  ModalAnswer answer("TfMainDLL", [&undrawn](QWidget& window) {
    // Both windows add to one list, so the comparison at the end prints each caption that lacks a
    // buddy, whichever window it is in.
    undrawn << LabelsWithoutBuddies(window);
    window.activateWindow();
    // Qt delivers a mnemonic only in the active window, so Alt+L would be lost without this wait.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    QTest::keyClick(&window, Qt::Key_L, Qt::AltModifier);
    EXPECT_TRUE(window.findChild<QLineEdit*>("eLabelName")->hasFocus());
    PressButton(window, "bCancle");
  });
  EXPECT_EQ(Download(), TDownloader::kCancelled);
  ASSERT_TRUE(answer.Answered());
  DownloadJob job;
  // Built directly and never shown: the buddies are already set when the constructor returns. The
  // job is declared first because it has to outlive the form.
  TFPrenos preferences(nullptr, &downloader.DataModule().Dictionary, job);
  undrawn << LabelsWithoutBuddies(preferences);
  EXPECT_EQ(undrawn, QStringList());
}

TEST_F(DownloaderFormTest, EmptyLabelIsReportedAndTheWindowShows) {
  ModalAnswer answer("TfMainDLL", [](QWidget& window) { window.close(); });
  EXPECT_EQ(Download(QString()), TDownloader::kCancelled);
  EXPECT_TRUE(answer.Answered());
  // The message comes in addition to the window, which still opens and still answers as cancelled.
  EXPECT_EQ(shown.texts.first(), "Label cannot be empty!");
}

TEST_F(DownloaderFormTest, FailedDownloadKeepsCancel) {
  ModalAnswer answer("TfMainDLL", [](QWidget& window) {
    // No export was written, so the download fails and the button must keep its first caption.
    PressButton(window, "btnDownload");
    EXPECT_EQ(ButtonText(window, "bCancle"), "&Cancel");
    QTest::keyClick(&window, Qt::Key_Escape);
  });
  EXPECT_EQ(Download(), TDownloader::kCancelled);
  EXPECT_EQ(shown.texts, QStringList{"Cannot find files!"});
}

TEST_F(DownloaderFormTest, CompleteDownloadTurnsCancelIntoClose) {
  PseudoTerminal line;
  ASSERT_TRUE(line.IsOpen());
  // The default PortNumber 0 is COM1. This value points COM1 at the pseudo terminal, so whatever
  // the form sends can be read back from the line.
  Stored().setValue("COM1", RegistryValue::fromString(line.SlaveName()));
  Export();
  ModalAnswer answer("TfMainDLL", [](QWidget& window) {
    PressButton(window, "btnDownload");
    EXPECT_EQ(window.findChild<QLabel*>("sbProgress")->text(), "Download complete.");
    EXPECT_EQ(ButtonText(window, "bCancle"), "&Close");
    PressButton(window, "bCancle");
  });
  EXPECT_EQ(Download(), TDownloader::kClosedAfterDownload);
  const QByteArray sent = line.ReadAll();
  EXPECT_TRUE(sent.startsWith("DOWNLOAD \"SHELF.BAS\"\r\n"));
  // Each DOWNLOAD names a file, its byte count and its content. ^XA^XZ is 6 bytes; the 3 of
  // SHELF.CNT covers the digit 6 with its CR and LF.
  EXPECT_TRUE(sent.endsWith("EOP\r\nDOWNLOAD \"SHELF.DAT\",6,^XA^XZDOWNLOAD \"SHELF.CNT\",3,6\r\n"));
  EXPECT_TRUE(shown.texts.isEmpty());
}

TEST_F(DownloaderFormTest, TheShippedDictionaryTranslatesTheWindowAndTheTerminalsTexts) {
  // Replaces the language that SetUp chose, before any window exists.
  downloader.Init(10, 4, QString());  // German
  PseudoTerminal line;
  ASSERT_TRUE(line.IsOpen());
  Stored().setValue("COM1", RegistryValue::fromString(line.SlaveName()));
  Export();
  ModalAnswer answer("TfMainDLL", [](QWidget& window) {
    EXPECT_EQ(ButtonText(window, "btnDownload"), "&Herunterladen");
    PressButton(window, "btnDownload");
    EXPECT_EQ(ButtonText(window, "bCancle"), QStringLiteral("&Schlie\u00dfen"));
    PressButton(window, "bCancle");
  });
  EXPECT_EQ(Download(), TDownloader::kClosedAfterDownload);
  // The program sent to the terminal carries prompts of its own, and these have to be translated
  // as well as the window's captions.
  EXPECT_TRUE(line.ReadAll().contains("INPUT \"Menge: \",v_QUA%\r\nPRINT \"ARBEITE...\"\r\n"));
}

TEST_F(DownloaderFormTest, PreferencesOkSavesEverythingAndCancelRestores) {
  // Each inner answer is made before the click on Button3 that needs it, as that click returns
  // only when the preferences are closed.
  ModalAnswer main("TfMainDLL", [](QWidget& window) {
    QTest::mouseClick(window.findChild<QCheckBox*>("cbDelete"), Qt::LeftButton);
    ModalAnswer cancelled("TFPrenos", [](QWidget& preferences) {
      QTest::mouseClick(preferences.findChild<QCheckBox*>("chbIncludeComments"), Qt::LeftButton);
      Choose(preferences, "cmbPorts", "COM3");
      PressButton(preferences, "btnCancel");
    });
    PressButton(window, "Button3");
    ModalAnswer saved("TFPrenos", [](QWidget& preferences) {
      EXPECT_FALSE(preferences.findChild<QCheckBox*>("chbIncludeComments")->isChecked());
      EXPECT_EQ(preferences.findChild<QComboBox*>("cmbPorts")->currentText(), "COM3");
      auto* limit = preferences.findChild<QSpinBox*>("sedtUseValFile");
      limit->setFocus();
      // One step up takes the limit from its starting value 5 to the 6 expected in the registry
      // below.
      QTest::keyClick(limit, Qt::Key_Up);
      PressButton(preferences, "btnOK");
    });
    PressButton(window, "Button3");
    EXPECT_TRUE(saved.Answered());
    window.close();
  });
  EXPECT_EQ(Download(), TDownloader::kCancelled);
  // The port kept its change through Cancel; OK stored the limit and wrote all nine at once.
  EXPECT_EQ(Stored().value("PortNumber"), RegistryValue::fromDWord(2));
  EXPECT_EQ(Stored().value("ValFileLimit"), RegistryValue::fromDWord(6));
  EXPECT_EQ(Stored().value("IncludeComments"), RegistryValue::fromDWord(0));
  // The tick was removed in the main window, not in the preferences: both windows work on the same
  // settings.
  EXPECT_EQ(Stored().value("DeleteFiles"), RegistryValue::fromDWord(0));
}

TEST_F(DownloaderFormTest, SerialPortDialogMapsItsListsToTheSettings) {
  DownloadJob job;
  job.Settings.DataBits = 3;
  job.Settings.Parity = 9;  // outside the list
  TFPrenos preferences(nullptr, &downloader.DataModule().Dictionary, job);
  ModalAnswer xon("TfrmComPortProp", [](QWidget& dialog) {
    // Position 3 of the list is "8", while the parity 9 has no entry and shows as "None". OK then
    // writes that back as 0.
    EXPECT_EQ(dialog.findChild<QComboBox*>("chbDataBits")->currentText(), "8");
    EXPECT_EQ(dialog.findChild<QComboBox*>("chbParity")->currentText(), "None");
    EXPECT_FALSE(dialog.findChild<QPushButton*>("btnHelp")->isEnabled());
    Choose(dialog, "chbFlowControl", "XOn/XOff");
    Choose(dialog, "chbBaudRate", "115200");
    PressButton(dialog, "btnOk");
  });
  preferences.btnPortSettingsClick();
  // One list stands for two fields: XOn/XOff sets the software flag and clears the hardware flag.
  EXPECT_EQ(job.Settings.SwHandShaking, 1);
  EXPECT_EQ(job.Settings.HwHandShaking, 0);
  EXPECT_EQ(job.Settings.BitRate, 12);
  EXPECT_EQ(job.Settings.Parity, 0);

  ModalAnswer cancel("TfrmComPortProp", [](QWidget& dialog) {
    // The second opening starts from what the first one stored in the job; the CTS/RTS chosen next
    // must not reach it.
    EXPECT_EQ(dialog.findChild<QComboBox*>("chbFlowControl")->currentText(), "XOn/XOff");
    Choose(dialog, "chbFlowControl", "CTS/RTS");
    PressButton(dialog, "btnCancel");
  });
  preferences.btnPortSettingsClick();
  EXPECT_TRUE(cancel.Answered());
  EXPECT_EQ(job.Settings.SwHandShaking, 1);
  EXPECT_EQ(job.Settings.HwHandShaking, 0);
}

TEST(TQDPanel, RuleOfAnEmptyTitleStartsAtTheMargin) {
  QWidget window;
  window.resize(200, 60);
  TQDPanel panel(&window);
  panel.setGeometry(0, 0, 200, 60);
  window.show();
  const QImage image = panel.grab().toImage();
  const QRgb shadow = panel.palette().color(QPalette::Dark).rgb();
  // With a width of 200 and a margin of 8 on both sides, the rule runs from x = 8 to 200 - 1 - 8 =
  // 191. It is two pixels high, dark at y = 8 and light at y = 9.
  EXPECT_EQ(image.pixel(8, 8), shadow);
  EXPECT_EQ(image.pixel(191, 8), shadow);
  EXPECT_EQ(image.pixel(8, 9), panel.palette().color(QPalette::Light).rgb());
  EXPECT_NE(image.pixel(7, 8), shadow);

  panel.SetTitle("Port Settings");
  // The title's width depends on the font, so the panel is asked where its rule starts instead of
  // a pixel being fixed here.
  const QPoint start = panel.RuleStart();
  EXPECT_GT(start.x(), 16);
  EXPECT_EQ(panel.grab().toImage().pixel(start), shadow);
}

TEST(TQDPanel, DisablingItDisablesItsControlsForGood) {
  TQDPanel panel(nullptr);
  auto* child = new QPushButton(&panel);
  // By itself Qt would enable the child again together with its parent. With this flag the child
  // is disabled in its own right, and enabling the panel does not bring it back.
  panel.SetDisableAllControls(true);
  panel.setEnabled(false);
  panel.setEnabled(true);
  EXPECT_FALSE(child->isEnabled());
}

}  // namespace
