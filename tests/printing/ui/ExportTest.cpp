// The exports of the print client (voraClientExport.cpp) over a saved label in a child of the real
// MDI client window, on the shipped virtual label printers: the terminal exports with their job
// and side files in the export folder and the hand-over to a downloader that records its calls,
// the export to form with its name warning and variant choice, and the export flags on every way
// out.
#include "printing/voraClient.h"

#include "core/DownloaderProxy.h"
#include "core/Globals.h"
#include "core/HelpUtilities.h"
#include "core/RunLog.h"
#include "core/TDeskTop.h"
#include "label/LabelDialogs.h"
#include "outside/servers/QuickPrintDialogServer.h"
#include "platform/InProcessHost.h"
#include "platform/Registry.h"
#include "platform/TCommandEnabler.h"
#include "printing/TPrintHost.h"
#include "printing/ui/voraClientWindow.h"
#include "support/AutomatedDocument.h"
#include "support/DesignViewFixture.h"
#include "support/LabelLinks.h"
#include "support/LabelPrinter.h"
#include "support/DownloaderExport.h"
#include "support/ModalAnswer.h"
#include "support/PseudoTerminal.h"
#include "functions/TConcOperator.h"
#include "functions/TSubsetOperator.h"
#include "variables/TFormat.h"
#include "variables/TPicture.h"

#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QFile>
#include <QMdiSubWindow>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QTemporaryDir>

#include <sys/stat.h>

namespace {

const QString kDownloader = QStringLiteral("gantrel.Downloader");

// The downloader as its contract gives it: it records the calls it receives.
class RecordingDownloader : public AutoMemberTable {
public:
  explicit RecordingDownloader(QStringList& calls) {
    AddMethod("Download", TIDownloaderProxy::kDownloadId,
              {AutoIn(AutoType::String), AutoIn(AutoType::String), AutoIn(AutoType::Long)}, [&calls](AutoArgs& a) {
                calls << QStringLiteral("Download %1 %2 %3").arg(a[0].ToString(), a[1].ToString()).arg(a[2].ToLong());
                return AutoVariant(qint32(1));
              });
    AddMethod("Init", TIDownloaderProxy::kInitId,
              {AutoIn(AutoType::Long), AutoIn(AutoType::Long), AutoIn(AutoType::String)}, [&calls](AutoArgs& a) {
                calls << QStringLiteral("Init %1 %2 %3").arg(a[0].ToLong()).arg(a[1].ToLong()).arg(a[2].ToString());
                return AutoVariant();
              });
  }
};

// The variant dialog of the export to form, answering as scripted.
class ScriptedVariantDialog : public LabelDialogs {
public:
  bool ExportVariantDialog(HWND, const std::array<QByteArray, 8>& names, int count, int& chosen) override {
    shown.push_back(QList<QByteArray>(names.begin(), names.begin() + count));
    chosen = answer;
    return confirm;
  }
  std::vector<QList<QByteArray>> shown;
  bool confirm = false;
  int answer = -1;
};

class Busy : public TPrintHost {
public:
  int GetBusyCount() const override { return 1; }
};

class Export : public DesignViewFixture {
protected:
  void SetUp() override {
    DesignViewFixture::SetUp();
    ASSERT_TRUE(label().SetPrinterA(QStringLiteral("Tandrel Thermal 203")));
    label().SetDocument(&automated);
    automated.SetDocPath(labels.filePath(QStringLiteral("Box.lbl")));
    savedExportDir = DeskTop.sExportDir;
    DeskTop.sExportDir = exportDir.path();
    ShowInClient(client, printClient);
    InstallLabelDialogs(&variantDialog);
    QuickPrintDialogServer::SetDialog([this](HWND, QuickPrintRequest& request) {
      for (const auto& v : request.variables)
        prompted << v.name;
      return promptAnswer;
    });
  }
  void TearDown() override {
    AutoRegistry::Instance().Unregister(kDownloader);
    QuickPrintDialogServer::SetDialog({});
    InstallLabelDialogs(nullptr);
    InstallPrintHost(nullptr);
    DeskTop.sExportDir = savedExportDir;
    DeskTop.bAlwaysExportToPocket = false;
    LogFileName.clear();
    label().SetDocument(&document);
    view.setParent(nullptr);
    view.show();
    QApplication::processEvents();
    DesignViewFixture::TearDown();
  }

  // The label of the tests: Lot and the concatenation Code (of Lot and CustomerNumberLong) shown in
  // the printer's own font, a subset Part of Lot, a clock, a disabled prompt and a second long name
  // that clashes with the first one's short name.
  void fillLabel() {
    lot = promptedVar(1, "Lot", "L42");
    customer = promptedVar(2, "CustomerNumberLong", "C7");
    promptedVar(3, "Retired", "R")->bDisabled = true;
    clash = promptedVar(4, "CustomerNumberShort", "S");
    links::AddVar(label(), 5, InputComputerClock, "Now")->Name = "Now";
    TVar* code = output(6, "Code");
    TVar* part = output(7, "Part");
    auto* conc = new TConcOperator(&label(), 1, label().GetVariables(), false);
    label().GetOperators().Add(conc);
    EXPECT_EQ(conc->AddInputVar(lot), 0);
    EXPECT_EQ(conc->AddInputVar(customer), 0);
    EXPECT_EQ(conc->AddOutputVar(code), 0);
    auto* subset = new TSubsetOperator(&label(), 2, label().GetVariables(), false);
    label().GetOperators().Add(subset);
    EXPECT_EQ(subset->AddInputVar(lot), 0);
    EXPECT_EQ(subset->AddOutputVar(part), 0);
    subset->Length = 2;
    showInPrinterFont(*firstText, *lot);
    showInPrinterFont(*secondText, *code);
  }
  TVar* promptedVar(int id, const char* name, const char* value) {
    TVar* var = links::AddVar(label(), id, InputPrompted, name);
    var->Length = 20;
    // The print dialog offers the default: an empty one is refused for a required value.
    var->CurrentValue = var->DefaultValue = TVoraContents(value);
    return var;
  }
  TVar* output(int id, const char* name) {
    TVar* var = links::AddVar(label(), id, InputFunctionOutput, name);
    var->Name = name;
    var->Length = 20;
    return var;
  }
  void showInPrinterFont(TText& text, TVar& var) {
    text.LogFont.SetFaceName(QStringLiteral("TT Sans"));
    text.SetVariable(var.ID);
    text.GetLimits();
    text.SetupSizes(false);
    text.Update();
  }
  void registerDownloader() {
    AutoRegistry::Instance().RegisterFactory(kDownloader, [this] { return std::make_shared<RecordingDownloader>(calls); });
  }
  QString exported(const char* name) const { return QDir(exportDir.path()).filePath(QString::fromLatin1(name)); }
  static QByteArray contents(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
  }
  // The value of a key in a section of a text-form file.
  static QString value(const QByteArray& file, const QString& section, const QString& key) {
    const QString text = QString::fromLocal8Bit(file);
    const qsizetype at = text.indexOf(QStringLiteral("[%1]").arg(section));
    if (at < 0)
      return QStringLiteral("<no section>");
    const QString body = text.mid(at).section(QStringLiteral("\n["), 0, 0);
    const QRegularExpressionMatch m =
        QRegularExpression(QStringLiteral("(?m)^%1=(.*?)\\r?$").arg(QRegularExpression::escape(key))).match(body);
    return m.hasMatch() ? m.captured(1) : QStringLiteral("<no key>");
  }
  static int endDocs() {
    return int(EscapeLogLines(qEnvironmentVariable("TANDREL_TEST_HOME") + QStringLiteral("/shipped-printer-output"))
                   .filter(QStringLiteral("EndDoc"))
                   .size());
  }
  void expectFlagsOff() {
    EXPECT_FALSE(DeskTop.bExportingToTerminal);
    EXPECT_FALSE(DeskTop.bExportingToPocket);
    EXPECT_FALSE(DeskTop.bExportingToForm);
  }
  bool enabled(void (voraClient::*enabler)(TCommandEnabler&), int id) {
    TCommandEnabler e(id);
    (printClient.*enabler)(e);
    return e.IsEnabled();
  }

  AutomatedDocument automated{label()};
  voraClientWindow client;
  voraClient printClient;
  QTemporaryDir labels;
  QTemporaryDir exportDir;
  QString savedExportDir;
  ScriptedVariantDialog variantDialog;
  QStringList calls;
  QStringList prompted;
  int promptAnswer = QuickPrintDialogServer::kAccepted;
  TVar* lot = nullptr;
  TVar* customer = nullptr;
  TVar* clash = nullptr;
};

// An unsaved label and a label on a printer without the maker's driver end both terminal exports
// with their error before anything is prompted, printed or handed over.
TEST_F(Export, AnUnsavedLabelOrAPlainPrinterEndsTheExportAtOnce) {
  fillLabel();
  registerDownloader();
  struct Case {
    const char* name;
    bool saved;
    bool labelPrinter;
    int report;
  };
  for (const Case& c : {Case{"unsaved", false, true, 1197}, Case{"plain printer", true, false, 9090}}) {
    for (const int kind : {voraClient::kTerminalExport, voraClient::kHandheldExport}) {
      SCOPED_TRACE(testing::Message() << c.name << " kind " << kind);
      automated.SetDocPath(c.saved ? labels.filePath(QStringLiteral("Box.lbl")) : QString());
      label().GetPrinter().SetVoraMode(c.labelPrinter);
      reports.clear();
      const int jobs = endDocs();
      printClient.DoExport(kind);
      ASSERT_EQ(reports.size(), 1u);
      EXPECT_EQ(reports[0].id, c.report);
      EXPECT_TRUE(prompted.isEmpty());
      EXPECT_EQ(endDocs(), jobs);
      EXPECT_TRUE(calls.isEmpty());
      EXPECT_TRUE(QDir(exportDir.path()).isEmpty());
      expectFlagsOff();
    }
  }
}

// The keyboard-terminal export: the job file and the variable file under the label's name in the
// export folder, given with or without a trailing separator, and the downloader started on them.
TEST_F(Export, TheTerminalExportWritesItsFilesAndStartsTheDownloader) {
  fillLabel();
  registerDownloader();
  for (const QString& folder : {exportDir.path(), exportDir.path() + QLatin1Char('/')}) {
    SCOPED_TRACE(folder.toStdString());
    DeskTop.sExportDir = folder;
    calls.clear();
    printClient.CmFileExportToGantrel();
    EXPECT_TRUE(reports.empty());
    expectFlagsOff();
    EXPECT_EQ(QDir(exportDir.path()).entryList(QDir::Files), (QStringList{"Box.lvr", "Box.pnl"}));

    // The job stream holds the marker of the prompted field in place of its value.
    const QByteArray job = contents(exported("Box.pnl"));
    EXPECT_TRUE(job.contains("\x1b\x1b#003001")) << "the field of Lot";

    const QByteArray lvr = contents(exported("Box.lvr"));
    EXPECT_EQ(value(lvr, "GENERAL", "nPromptVariables"), QStringLiteral("3"));
    EXPECT_EQ(value(lvr, "GENERAL", "nGenVariables"), QStringLiteral("2"));
    EXPECT_EQ(value(lvr, "GENERAL", "nConcFunctions"), QStringLiteral("1"));
    EXPECT_EQ(value(lvr, "GENERAL", "nSubsetFunctions"), QStringLiteral("1"));
    // The disabled prompt is left out and takes no number.
    EXPECT_EQ(value(lvr, "PROMPTVAR1", "LongName"), QStringLiteral("Lot"));
    EXPECT_EQ(value(lvr, "PROMPTVAR2", "Name"), QStringLiteral("CustomerNu~1"));
    EXPECT_EQ(value(lvr, "PROMPTVAR2", "LongName"), QStringLiteral("CustomerNumberLong"));
    EXPECT_EQ(value(lvr, "PROMPTVAR3", "Name"), QStringLiteral("CustomerNu~2"));
    EXPECT_EQ(value(lvr, "PROMPTVAR4", "Name"), QStringLiteral("<no section>"));
    EXPECT_EQ(value(lvr, "CLOCKVAR1", "LongName"), QStringLiteral("Now"));
    EXPECT_EQ(value(lvr, "PROMPTVAR1", "FixedLength"), QStringLiteral("FALSE"));
    EXPECT_EQ(value(lvr, "PROMPTVAR1", "Used"), QStringLiteral("TRUE"));
    for (const char* key : {"ID", "Name", "Length", "FormatID", "FixedLength", "Used", "DefaultValue", "DefaultType",
                            "PromptType", "Prompt", "PromptOrder", "ValueRequired"})
      EXPECT_NE(value(lvr, "PROMPTVAR1", key), QStringLiteral("<no key>")) << key;
    for (const char* key : {"ID", "OperatorKind", "nInputVars", "InVar1", "InVar2", "nOutputVars", "OutVar1", "Separator",
                            "nVariables"})
      EXPECT_NE(value(lvr, "CONC1", key), QStringLiteral("<no key>")) << key;
    for (const char* key : {"ID", "OperatorKind", "InVar1", "OutVar1", "Offset", "Length", "Delimited", "Delimiter",
                            "Separator", "FieldNumber"})
      EXPECT_NE(value(lvr, "SUBSET1", key), QStringLiteral("<no key>")) << key;

    EXPECT_EQ(calls, (QStringList{QStringLiteral("Init 10 %1 %2").arg(CurrentLanguageId()).arg(HtmlHelpFileName),
                                  QStringLiteral("Download %1 Box %2").arg(folder).arg(client.ClientHandle())}));
  }
  EXPECT_EQ(customer->Name, "CustomerNu~1") << "the short name stays the same from export to export";
}

// Under a umask that lets the group write, the terminal export's files are still the owner's alone
// to write, as the downloader reads them. A link in place of the variable file fails the export
// with the file and why (1199), writes nothing through the link and starts no downloader.
TEST_F(Export, TheTerminalExportsFilesAreTheOwnersAloneOrTheExportFails) {
  fillLabel();
  registerDownloader();
  {
    const mode_t kept = ::umask(002);
    const auto restore = qScopeGuard([kept] { ::umask(kept); });
    printClient.CmFileExportToGantrel();
  }
  EXPECT_TRUE(reports.empty()) << (reports.empty() ? std::string() : reports[0].message.toStdString());
  for (const char* file : {"Box.lvr", "Box.pnl"})
    EXPECT_EQ(QFile::permissions(exported(file)) & (QFile::WriteGroup | QFile::WriteOther), QFile::Permissions()) << file;

  QTemporaryDir users;
  const QString usersFile = users.filePath(QStringLiteral(".bashrc"));
  ASSERT_TRUE(QFile::copy(exported("Box.lvr"), usersFile));
  const QByteArray usersLines = contents(usersFile);
  ASSERT_TRUE(QFile::remove(exported("Box.lvr")));
  ASSERT_TRUE(QFile::remove(exported("Box.pnl")));
  ASSERT_TRUE(QFile::link(usersFile, exported("Box.lvr")));
  calls.clear();
  printClient.CmFileExportToGantrel();
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_EQ(reports[0].id, 1199);
  const QString why = exported("Box.lvr") + QStringLiteral(": it is a symbolic link");
  EXPECT_TRUE(reports[0].message.contains(why) || reports[0].details.contains(why))
      << reports[0].message.toStdString() << " / " << reports[0].details.toStdString();
  EXPECT_TRUE(calls.isEmpty());
  EXPECT_FALSE(QFile::exists(exported("Box.pnl")));
  EXPECT_EQ(contents(usersFile), usersLines);
  expectFlagsOff();
}

// A prompted date shown in the printer's font goes into the job as its field whatever its picture,
// month names included: the terminal asks for the date and the printer prints it.
TEST_F(Export, ADateExportsAsItsFieldInEveryPicture) {
  registerDownloader();
  TVar* packed = promptedVar(1, "Packed", "");
  packed->Set_PictureType(PictureDate);
  packed->Set_FormatID(TFormat::kDateFormat);
  struct Case {
    const char* picture;
    const char* value;
  };
  for (const Case& c : {Case{"DD.MM.YYYY", "05.01.2027"}, Case{"DD MMMM YYYY", "05 January 2027"},
                        Case{"DDDD, D. MMMM YYYY", "Tuesday, 5. January 2027"}}) {
    SCOPED_TRACE(c.picture);
    packed->Set_OutputPicture(QLatin1String(c.picture));
    packed->CurrentValue = TVoraContents(c.value);
    showInPrinterFont(*firstText, *packed);
    reports.clear();
    calls.clear();
    QFile::remove(exported("Box.pnl"));
    printClient.CmFileExportToGantrel();
    EXPECT_TRUE(reports.empty()) << (reports.empty() ? std::string() : reports[0].message.toStdString());
    EXPECT_TRUE(contents(exported("Box.pnl")).contains("\x1b\x1b#003001")) << "the field of Packed";
    EXPECT_EQ(calls.size(), 2);
    expectFlagsOff();
  }
}

TEST_F(Export, TheHandheldExportWritesTheXmlSideFile) {
  fillLabel();
  registerDownloader();
  printClient.CmFileExportToPocket();
  // The user is told which folder holds the files, as news and not as an error.
  EXPECT_TRUE(reports.empty());
  ASSERT_EQ(news.size(), 1u);
  EXPECT_TRUE(news[0].contains(QDir::toNativeSeparators(exportDir.path()))) << news[0].toStdString();
  expectFlagsOff();
  EXPECT_EQ(QDir(exportDir.path()).entryList(QDir::Files), (QStringList{"Box.lvx", "Box.pnl"}));
  const QByteArray lvx = contents(exported("Box.lvx"));
  EXPECT_TRUE(lvx.contains("2.0"));
  EXPECT_TRUE(QRegularExpression(QStringLiteral("<Data>\\s*<File[^>]*>Box\\.pnl</File>")).match(QString::fromUtf8(lvx)).hasMatch())
      << lvx.toStdString();
  EXPECT_FALSE(lvx.contains("EXTERNAL"));
  // The downloader serves the terminal export only.
  EXPECT_TRUE(calls.isEmpty());
}

// The real downloader, loaded from its library, shows the exported label and the export folder,
// then builds the terminal's files from the export and sends them over the line.
TEST_F(Export, TheRealDownloaderShowsAndSendsTheExport) {
  fillLabel();
  AutoRegistry::Instance().RegisterLibrary(kDownloader, QStringLiteral("libgantrel.so"));
  InProcessHost::SetFormsAllowed(true);
  const auto formsOff = qScopeGuard([] { InProcessHost::SetFormsAllowed(false); });
  PseudoTerminal line;
  ASSERT_TRUE(line.IsOpen());
  line.StartReading();
  RegistryKey::open(RegistryRoot::CurrentUser, DownloaderExport::kSettingsKey, RegistryKey::Access::ReadWrite, true)
      ->setValue(QStringLiteral("COM1"), RegistryValue::fromString(line.SlaveName()));
  QString shownName, shownFolder;
  ModalAnswer answer("TfMainDLL", [&](QWidget& window) {
    shownName = window.findChild<QLineEdit*>(QStringLiteral("eLabelName"))->text();
    shownFolder = window.findChild<QLineEdit*>(QStringLiteral("eLabelPath"))->text();
    QTest::mouseClick(window.findChild<QPushButton*>(QStringLiteral("btnDownload")), Qt::LeftButton);
    QTest::mouseClick(window.findChild<QPushButton*>(QStringLiteral("bCancle")), Qt::LeftButton);
  });
  printClient.CmFileExportToGantrel();
  EXPECT_TRUE(answer.Answered());
  EXPECT_TRUE(reports.empty());
  EXPECT_EQ(shownName, "Box");
  EXPECT_EQ(shownFolder, exportDir.path() + QLatin1Char('/'));
  const QByteArray sent = line.ReadAll();
  EXPECT_TRUE(sent.startsWith("DOWNLOAD \"BOX.BAS\"\r\n")) << sent.left(80).toStdString();
  EXPECT_TRUE(sent.contains("EOP\r\nDOWNLOAD \"BOX.DAT\","));
  EXPECT_TRUE(sent.contains("DOWNLOAD \"BOX.CNT\","));
}

// Without the downloader the files are written and the bind failure is logged and reported once.
TEST_F(Export, AMissingDownloaderIsLoggedAndReportedOnce) {
  fillLabel();
  // Registered as the program registers it, but with no library file to load.
  AutoRegistry::Instance().RegisterLibrary(kDownloader, QStringLiteral("libgantrel-absent.so"));
  QTemporaryDir logs;
  LogFileName = logs.filePath(QStringLiteral("run.log"));
  printClient.DoExport(voraClient::kTerminalExport);
  LogFileName.clear();
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_EQ(reports[0].id, 1290);
  EXPECT_EQ(contents(logs.filePath(QStringLiteral("run.log"))).count(".....Bind error for VGantrel.Downloader: "), 1);
  EXPECT_TRUE(QFileInfo::exists(exported("Box.pnl")));
  expectFlagsOff();
}

// A job file that cannot be written fails the export: the failure is the export's, names the
// folder, and the downloader is not started on what is there.
TEST_F(Export, AFailedPrintEndsTheExportWithoutTheDownloader) {
  fillLabel();
  registerDownloader();
  ASSERT_TRUE(QDir(exportDir.path()).mkdir(QStringLiteral("Box.pnl")));
  printClient.DoExport(voraClient::kTerminalExport);
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_EQ(reports[0].id, 1199);
  EXPECT_TRUE(reports[0].message.startsWith(QStringLiteral("The label could not be exported into the folder %1.")
                                                .arg(exportDir.path())))
      << reports[0].message.toStdString();
  EXPECT_TRUE(calls.isEmpty());
  expectFlagsOff();
}

// An export folder that is missing (a new user without a documents folder) is made with the folders
// above it; one that cannot be made gives way to the label's own folder. Either export writes there,
// and the downloader or the message names that folder.
TEST_F(Export, TheExportFolderIsMadeOrTheFilesGoBesideTheLabel) {
  fillLabel();
  registerDownloader();
  QFile blocker(exportDir.filePath(QStringLiteral("blocker")));
  ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
  blocker.close();
  struct Case {
    const char* name;
    QString preference;
    QString written;
  };
  const QString missing = exportDir.filePath(QStringLiteral("Documents/My Labels/Labels"));
  const Case cases[] = {{"missing", missing, missing},
                        {"cannot be made", exportDir.filePath(QStringLiteral("blocker/Labels")), labels.path()}};
  for (const Case& c : cases) {
    for (const int kind : {voraClient::kTerminalExport, voraClient::kHandheldExport}) {
      SCOPED_TRACE(testing::Message() << c.name << " kind " << kind);
      DeskTop.sExportDir = c.preference;
      reports.clear();
      news.clear();
      calls.clear();
      printClient.DoExport(kind);
      const QString sideFile = kind == voraClient::kTerminalExport ? QStringLiteral("Box.lvr") : QStringLiteral("Box.lvx");
      EXPECT_TRUE(QFileInfo(QDir(c.written).filePath(QStringLiteral("Box.pnl"))).isFile());
      EXPECT_TRUE(QFileInfo(QDir(c.written).filePath(sideFile)).isFile());
      if (kind == voraClient::kTerminalExport) {
        EXPECT_TRUE(reports.empty());
        ASSERT_EQ(calls.size(), 2);
        EXPECT_EQ(calls[1], QStringLiteral("Download %1 Box %2").arg(c.written).arg(client.ClientHandle()));
      } else {
        EXPECT_TRUE(reports.empty());
        ASSERT_EQ(news.size(), 1u);
        EXPECT_TRUE(news[0].contains(c.written)) << news[0].toStdString();
      }
      expectFlagsOff();
    }
  }
}

// A cancelled prompt for the store variables ends the export; the next ordinary print is as
// before: no export flag on, the variable prompted again in its dialog.
TEST_F(Export, ACancelledStorePromptEndsTheExportAndLeavesTheNextPrintAlone) {
  registerDownloader();
  // Shown in a font of the computer, the printer cannot keep it with a stored label.
  TVar* batch = promptedVar(9, "Batch", "B1");
  firstText->SetVariable(batch->ID);
  promptAnswer = QuickPrintDialogServer::kCancelled;
  printClient.DoExport(voraClient::kTerminalExport);
  EXPECT_TRUE(prompted.contains(QStringLiteral("Batch"))) << prompted.join(',').toStdString();
  EXPECT_TRUE(reports.empty());
  EXPECT_TRUE(calls.isEmpty());
  EXPECT_TRUE(QDir(exportDir.path()).isEmpty());
  expectFlagsOff();
  EXPECT_EQ(batch->InputType, InputPrompted);

  prompted.clear();
  const int jobs = endDocs();
  promptAnswer = QuickPrintDialogServer::kConfirmed;
  QuickPrintDialogServer::SetDialog([this](HWND, QuickPrintRequest& request) {
    for (const auto& v : request.variables)
      prompted << v.name;
    return std::exchange(promptAnswer, QuickPrintDialogServer::kCancelled);
  });
  printClient.CallQuickPrint(voraClient::kQuickPrint);
  EXPECT_TRUE(prompted.contains(QStringLiteral("Batch")));
  EXPECT_EQ(endDocs(), jobs + 1);
  EXPECT_TRUE(QDir(exportDir.path()).isEmpty()) << "an ordinary print writes no export files";
}

TEST_F(Export, TheEnablersFollowTheLabelTheDriverAndTheBusyCount) {
  EXPECT_TRUE(enabled(&voraClient::CeFileExportToGantrel, 820));
  EXPECT_TRUE(enabled(&voraClient::CeFileExportToPocket, 146));
  EXPECT_FALSE(enabled(&voraClient::CeFileExportToForm, 147)) << "the 203-dpi driver takes no stored forms";
  ASSERT_TRUE(label().SetPrinterA(QStringLiteral("Tandrel Thermal 300")));
  EXPECT_TRUE(enabled(&voraClient::CeFileExportToForm, 147));

  Busy busy;
  InstallPrintHost(&busy);
  EXPECT_FALSE(enabled(&voraClient::CeFileExportToGantrel, 820));
  EXPECT_FALSE(enabled(&voraClient::CeFileExportToPocket, 146));
  EXPECT_FALSE(enabled(&voraClient::CeFileExportToForm, 147));
  InstallPrintHost(nullptr);

  // Without a label window only the preference enables the handheld export, which then does nothing.
  voraClient noWindows;
  for (const bool always : {false, true}) {
    DeskTop.bAlwaysExportToPocket = always;
    TCommandEnabler e(146);
    noWindows.CeFileExportToPocket(e);
    EXPECT_EQ(e.IsEnabled(), always);
    TCommandEnabler terminal(820);
    noWindows.CeFileExportToGantrel(terminal);
    EXPECT_FALSE(terminal.IsEnabled());
  }
  noWindows.CmFileExportToPocket();
  EXPECT_TRUE(reports.empty());
  EXPECT_TRUE(QDir(exportDir.path()).isEmpty());
}

// A form name longer than the printer keeps is shown cut to the printer's length (16 at most);
// only OK goes on.
TEST_F(Export, ALongFormNameIsWarnedAboutAndOnlyOkGoesOn) {
  LabelPrinter wide({{"Printer/Name", "Tandrel Form 30"}, {"Export/MaxFormName", "30"}});
  struct Case {
    const char* printer;
    const char* file;
    const char* shown;
  };
  const Case cases[] = {
      {"Tandrel Thermal 203", "ShippingLabelForBoxA", "8\r\nThe form is stored as Shipping"},
      {"Tandrel Form 30", "ShippingLabelForTheBoxesOfMarch1", "16\r\nThe form is stored as ShippingLabelFo"},
  };
  ErrorLogServer::SetMessageBox([this](const ErrorReport& report) {
    reports.push_back(report);
    return ErrorLogServer::kIdCancel;
  });
  for (const Case& c : cases) {
    SCOPED_TRACE(c.printer);
    ASSERT_TRUE(label().SetPrinterA(QString::fromLatin1(c.printer)));
    automated.SetDocPath(labels.filePath(QStringLiteral("%1.lbl").arg(QLatin1String(c.file))));
    reports.clear();
    const int jobs = endDocs();
    printClient.CmFileExportToForm();
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].id, 5508);
    EXPECT_EQ(reports[0].buttons, ErrorReport::Buttons::OkCancel);
    const QString all = reports[0].message + reports[0].details;
    EXPECT_TRUE(all.contains(QString::fromLatin1(c.shown))) << all.toStdString();
    EXPECT_EQ(endDocs(), jobs);
    expectFlagsOff();
  }
}

// The variant of the export to form: the label's store variant in store print mode, else the
// user's choice when the driver offers more than one.
TEST_F(Export, TheFormVariantComesFromTheStoreModeOrTheUsersChoice) {
  // The shipped Export.def lets the driver's export query decide.
  const QString systemDir = std::exchange(DeskTop.sSystemDir, QStringLiteral(TANDREL_SOURCE_DIR "/data/system"));
  const auto restore = qScopeGuard([&] { DeskTop.sSystemDir = systemDir; });
  ASSERT_TRUE(label().SetPrinterA(QStringLiteral("Tandrel Thermal 300")));
  struct Case {
    const char* name;
    int printMode;
    int storeVariant;
    bool confirm;
    int dialogs;
    int variant; // -1: nothing printed
  };
  const Case cases[] = {
      {"store mode without a variant", TLabel::kStorePrintType, -1, false, 0, 1},
      {"store mode with variant 0", TLabel::kStorePrintType, 0, false, 0, 0},
      {"the user cancels", 0, -1, false, 1, -1},
      {"the user picks the second", 0, -1, true, 1, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    label().SetPrintMode(c.printMode);
    label().SetCurrentStoreVariant(c.storeVariant);
    variantDialog.shown.clear();
    variantDialog.confirm = c.confirm;
    variantDialog.answer = 1;
    DeskTop.nExportVariant = -5;
    const int jobs = endDocs();
    printClient.CmFileExportToForm();
    EXPECT_TRUE(reports.empty());
    ASSERT_EQ(int(variantDialog.shown.size()), c.dialogs);
    if (c.dialogs) {
      EXPECT_EQ(variantDialog.shown[0], (QList<QByteArray>{"Flash memory", "Memory card"}));
    }
    EXPECT_EQ(endDocs(), jobs + (c.variant >= 0 ? 1 : 0));
    if (c.variant >= 0) {
      EXPECT_EQ(DeskTop.nExportVariant, c.variant);
    }
    expectFlagsOff();
  }
}

TEST_F(Export, TheFormExportWithFilesWritesThemBesideTheLabel) {
  fillLabel();
  printClient.DoExportToForm(&view, 1, QString(), true);
  EXPECT_TRUE(reports.empty());
  EXPECT_EQ(QDir(labels.path()).entryList(QDir::Files), (QStringList{"Box.exp", "Box.lvr"}));
  const QByteArray lvr = contents(labels.filePath(QStringLiteral("Box.lvr")));
  EXPECT_EQ(value(lvr, "PROMPTVAR1", "LongName"), QStringLiteral("Lot"));
  EXPECT_EQ(value(lvr, "CONC1", "ID"), QStringLiteral("<no section>")) << "only the variables";
  EXPECT_FALSE(contents(labels.filePath(QStringLiteral("Box.exp"))).isEmpty());
  expectFlagsOff();

  automated.SetDocPath(QString());
  const int jobs = endDocs();
  printClient.DoExportToForm(&view, 1, QString(), true);
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_EQ(reports[0].id, 1197);
  EXPECT_EQ(endDocs(), jobs);
  expectFlagsOff();
}

// The output of an export to form comes from automation and job files: a link there is refused
// and the file it points to left alone.
TEST_F(Export, TheFormOutputIsNeverWrittenThroughALink) {
  const QString victim = labels.filePath(QStringLiteral("victim.txt"));
  QFile file(victim);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write("kept");
  file.close();
  const QString link = labels.filePath(QStringLiteral("out.exp"));
  ASSERT_TRUE(QFile::link(victim, link));
  printClient.DoExportToForm(&view, 1, link, false);
  EXPECT_EQ(contents(victim), QByteArray("kept"));
  expectFlagsOff();
}

} // namespace
