// The application's macro interpreter and job files: the lines refused and the reports they give,
// the job label opened once and a label the user has open never closed, the session table, and a
// job that stops at its first failing line or ends with its session open (voraAppJobs, JobFileRun).

#include "shell/JobFileRun.h"
#include "shell/MacroInterpreter.h"
#include "shell/voraApp.h"

#include "core/HelpUtilities.h"
#include "core/ResourceModule.h"
#include "core/TExportDef.h"
#include "core/TDeskTop.h"
#include "label/TLabel.h"
#include "outside/open/FileDialogs.h"
#include "platform/TCommandEnabler.h"
#include "printer/TVoraPrinter.h"
#include "storage/TCommonDocData.h"
#include "storage/voraDocument.h"
#include "support/ErrorServerSandbox.h"
#include "support/ShippedLabelPrinters.h"
#include "variables/TPromptVar.h"
#include "variables/TVars.h"

#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>

#include <gtest/gtest.h>

namespace {

constexpr char kPrinter[] = "Tandrel Thermal 203";

// A saved label "a.lbl" in the labels folder with the prompted variable Customer; a job file
// written there; the application that runs both.
class MacroInterpreterTest : public ::testing::Test, private ShippedLabelPrinters, protected ErrorServerSandbox {
protected:
  void SetUp() override {
    ASSERT_TRUE(LoadResourceModule(QStringLiteral("LANGMOD32.DLL")));
    labelsDir = DeskTop.sLabelsDir;
    DeskTop.sLabelsDir = home.path();
    voraDocument document;
    TLabel& label = *document.GetLabel();
    label.GetPrinter().SetVoraPrinter(QLatin1String(kPrinter));
    label.ChangePrinter(false, false, true);
    static_cast<TPromptVar*>(label.GetVariables().CreatePrompted("Customer"))->Length = 10;
    ASSERT_TRUE(document.SetDocPath(labelPath()));
    ASSERT_TRUE(document.Commit(true));
  }
  void TearDown() override {
    DeskTop.sLabelsDir = labelsDir;
    FreeResourceModule();
  }

  QString labelPath() const { return home.filePath(QStringLiteral("a.lbl")); }
  bool run(const QString& line, int printType = PrintAutomatic) {
    return application.OneLineProduction(printType, line);
  }
  int lastReport() const { return reports.empty() ? 0 : reports.back().id; }
  std::size_t openDocuments() { return application.GetDocManager()->GetDocuments().size(); }
  QString writeJob(const QByteArray& text) {
    const QString path = home.filePath(QStringLiteral("run.job"));
    QFile job(path);
    EXPECT_TRUE(job.open(QIODevice::WriteOnly | QIODevice::Truncate));
    job.write(text);
    return path;
  }

  QTemporaryDir home;
  QString labelsDir;
  voraApp application;
};

struct RefusedLine {
  const char* name;
  const char* line;
  int report;
};

class RefusedLines : public MacroInterpreterTest, public ::testing::WithParamInterface<RefusedLine> {};

// Each line stops a job on a fresh interpreter with its report.
TEST_P(RefusedLines, StopTheJobWithTheirReport) {
  EXPECT_FALSE(run(QString::fromUtf8(GetParam().line)));
  EXPECT_EQ(lastReport(), GetParam().report);
  EXPECT_EQ(openDocuments(), 0u);
}

INSTANTIATE_TEST_SUITE_P(
    Lines, RefusedLines,
    ::testing::Values(
        // Lines that need a job label.
        RefusedLine{"SetWithoutLabel", "SET Customer=\"x\"", MacroInterpreter::kNoJobLabel},
        RefusedLine{"PrinterWithoutLabel", "PRINTER \"Tandrel Thermal 203\"", MacroInterpreter::kNoJobLabel},
        RefusedLine{"PrintWithoutLabel", "PRINT 1", MacroInterpreter::kNoJobLabel},
        // Session lines without a session.
        RefusedLine{"SessionPrintWithoutSession", "SESSIONPRINT 1", MacroInterpreter::kNoSession},
        RefusedLine{"SessionEndWithoutSession", "SESSIONEND", MacroInterpreter::kNoSession},
        // Malformed lines: a line of tabs, an indented semicolon.
        RefusedLine{"TabsAreMalformed", "\t\t", MacroInterpreter::kMalformedLine},
        RefusedLine{"IndentedSemicolonIsMalformed", "   ;x", MacroInterpreter::kMalformedLine},
        // LABEL lines that open nothing: no file, no template (text-form labels are off), a printer
        // that is not installed.
        RefusedLine{"MissingLabelFile", "LABEL missing", MacroInterpreter::kLabelFileMissing},
        RefusedLine{"NoTemplateServesTheFile", "LABEL \"notes.lbt\"", MacroInterpreter::kNoLabelTemplate},
        RefusedLine{"PrinterNotInstalled", "LABEL a,\"No such printer\"", MacroInterpreter::kPrinterNotInstalled},
        // Conversions: an export needs a job label; an import needs a converter, which none is.
        RefusedLine{"ExportWithoutLabel", "EXPORTLABEL \"a.exp\",0", MacroInterpreter::kNoJobLabel},
        RefusedLine{"ImportWithoutConverter", "IMPORTLABEL \"a.foreign\",\"b.lbl\",0,1", voraApp::kNoConverters}),
    [](const auto& info) { return std::string(info.param.name); });

// A bare name opens from the labels folder with ".lbl" added; naming it again opens nothing more,
// and FILECLOSE closes the label the job opened.
TEST_F(MacroInterpreterTest, OpensTheJobLabelOnce) {
  ASSERT_TRUE(run(QStringLiteral("LABEL a")));
  voraDocument* opened = application.GetInterpreter().GetJobDocument();
  ASSERT_TRUE(opened);
  EXPECT_EQ(opened->GetDocPath(), labelPath());
  EXPECT_TRUE(application.GetInterpreter().IsJobDocumentOwned());
  ASSERT_TRUE(run(QStringLiteral("LABEL \"%1\"").arg(labelPath())));
  EXPECT_EQ(application.GetInterpreter().GetJobDocument(), opened);
  EXPECT_EQ(openDocuments(), 1u);
  EXPECT_TRUE(run(QStringLiteral("SET Customer=\"ACME\"")));
  EXPECT_TRUE(run(QStringLiteral("FILECLOSE")));
  EXPECT_EQ(openDocuments(), 0u);
  EXPECT_EQ(application.GetInterpreter().GetJobDocument(), nullptr);
}

// A label whose content the reader refuses, and which nobody writes meanwhile, is read once: one
// report, not one for every attempt that waits for a writer.
TEST_F(MacroInterpreterTest, ADamagedJobLabelIsReadOnce) {
  QFile damaged(home.filePath(QStringLiteral("damaged.lbl")));
  ASSERT_TRUE(damaged.open(QIODevice::WriteOnly));
  damaged.write(QByteArray("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8) + QByteArray(4096, '\x7F'));
  damaged.close();
  EXPECT_FALSE(run(QStringLiteral("LABEL damaged")));
  const auto refusals = std::count_if(reports.begin(), reports.end(),
                                      [](const auto& report) { return report.id == voraDocument::kNotALabel; });
  EXPECT_EQ(refusals, 1);
  EXPECT_EQ(openDocuments(), 0u);
}

// A label the user has open is bound as it is and stays open after FILECLOSE and the job's end.
TEST_F(MacroInterpreterTest, LeavesALabelTheUserHasOpenOpen) {
  voraDocManager& manager = *application.GetDocManager();
  TDocument* users = manager.CreateDoc(application.GetLabelTemplate(), labelPath(), 0);
  ASSERT_TRUE(users);
  ASSERT_TRUE(run(QStringLiteral("LABEL a")));
  EXPECT_EQ(application.GetInterpreter().GetJobDocument(), users);
  EXPECT_FALSE(application.GetInterpreter().IsJobDocumentOwned());
  EXPECT_TRUE(run(QStringLiteral("FILECLOSE")));
  ASSERT_TRUE(run(QStringLiteral("LABEL a")));
  application.GetInterpreter().ReleaseJobDocument();
  EXPECT_EQ(manager.FindDocument(labelPath()), users);
}

// The session table: a session opens on SESSIONSTART, refuses the lines that change the job label,
// prints batches and ends; without a session its lines are refused, in a simulation they print
// whole. The busy count is back at 0 at the end.
TEST_F(MacroInterpreterTest, RunsTheSessionTable) {
  MacroInterpreter& interpreter = application.GetInterpreter();
  EXPECT_FALSE(run(QStringLiteral("SESSIONSTART")));
  EXPECT_EQ(lastReport(), MacroInterpreter::kNoJobLabel);
  ASSERT_TRUE(run(QStringLiteral("LABEL a")));
  ASSERT_TRUE(run(QStringLiteral("SESSIONSTART")));
  EXPECT_TRUE(interpreter.IsSessionActive());
  EXPECT_EQ(application.GetBusyCount(), 1);
  for (const char* refused : {"LABEL a", "PRINT 1", "FILECLOSE", "PORT \"x\"", "RETURN"}) {
    EXPECT_FALSE(run(QString::fromUtf8(refused))) << refused;
    EXPECT_EQ(lastReport(), MacroInterpreter::kRefusedInSession) << refused;
  }
  EXPECT_TRUE(run(QStringLiteral("SET Customer=\"ACME\"")));
  EXPECT_TRUE(run(QStringLiteral("SESSIONPRINT 2")));
  EXPECT_TRUE(run(QStringLiteral("SESSIONEND")));
  EXPECT_FALSE(interpreter.IsSessionActive());
  EXPECT_EQ(application.GetBusyCount(), 0);
  // A simulated run has no sessions: its start and end pass, its session print prints whole.
  EXPECT_TRUE(run(QStringLiteral("SESSIONSTART"), PrintSimulation));
  EXPECT_FALSE(interpreter.IsSessionActive());
  EXPECT_TRUE(run(QStringLiteral("SESSIONEND"), PrintSimulation));
}

// RETURN and QUIT end a job without a failure; QUIT in a simulation is refused with 5506.
TEST_F(MacroInterpreterTest, ReturnAndQuitEndTheJob) {
  EXPECT_FALSE(run(QStringLiteral("RETURN")));
  EXPECT_TRUE(application.GetInterpreter().EndRequested());
  EXPECT_TRUE(reports.empty());
  EXPECT_FALSE(run(QStringLiteral("QUIT"), PrintSimulation));
  EXPECT_EQ(lastReport(), MacroInterpreter::kQuitRefused);
  EXPECT_FALSE(application.IsMainWindowClosed());
  EXPECT_FALSE(run(QStringLiteral("QUIT")));
  EXPECT_TRUE(application.IsMainWindowClosed());
  // Closed before the program's loop runs, it leaves the loops entered later running.
  QEventLoop later;
  bool ran = false;
  QTimer::singleShot(0, &later, [&] {
    ran = true;
    later.quit();
  });
  later.exec();
  EXPECT_TRUE(ran);
}

// A job stops at its first failing line: the lines before it ran, those after it did not.
TEST_F(MacroInterpreterTest, AJobStopsAtItsFirstFailingLine) {
  const QString made = home.filePath(QStringLiteral("made"));
  const QByteArray job = QStringLiteral("CREATEFILE \"%1.1\"\nCREATEFILE \"%1.2\"\nSET Customer=\"x\"\nCREATEFILE \"%1.3\"\n")
                             .arg(made)
                             .toUtf8();
  const JobFileOutcome outcome = application.AutoPrint(writeJob(job), PrintAutomatic);
  EXPECT_EQ(outcome.kind, JobFileOutcome::LineFailed);
  EXPECT_EQ(outcome.line, 3);
  EXPECT_EQ(outcome.ExitStatus(), 2);
  EXPECT_TRUE(QFile::exists(made + ".1") && QFile::exists(made + ".2"));
  EXPECT_FALSE(QFile::exists(made + ".3"));
  EXPECT_EQ(application.AutoPrint(home.filePath(QStringLiteral("none.job")), PrintAutomatic).ExitStatus(), 1);
  EXPECT_EQ(lastReport(), JobFileOutcome::kNoJobFile);
}

// EXPORTLABEL prints the job label as a form into the line's file, or beside the label with its
// variables when the flag is TRUE; a variant the label does not have is refused with 1574, and
// without a report after IGNOREERROR ON.
TEST_F(MacroInterpreterTest, ExportsTheJobLabelAsAForm) {
  // The shipped Export.def lets the driver's export query give the variants.
  const QString systemDir = std::exchange(DeskTop.sSystemDir, QStringLiteral(TANDREL_SOURCE_DIR "/data/system"));
  const auto restore = qScopeGuard([&] { DeskTop.sSystemDir = systemDir; });
  const QString form = home.filePath(QStringLiteral("form.prn"));
  ASSERT_TRUE(run(QStringLiteral("LABEL a")));
  ASSERT_TRUE(run(QStringLiteral("PRINTER \"Tandrel Thermal 300\"")));
  ASSERT_TRUE(run(QStringLiteral("EXPORTLABEL \"%1\",0").arg(form))) << lastReport();
  EXPECT_GT(QFileInfo(form).size(), 0);
  ASSERT_TRUE(run(QStringLiteral("EXPORTLABEL \"beside the label\",0,TRUE"))) << lastReport();
  EXPECT_GT(QFileInfo(home.filePath(QStringLiteral("a.exp"))).size(), 0);
  EXPECT_TRUE(QFileInfo(home.filePath(QStringLiteral("a.lvr"))).isFile());
  EXPECT_TRUE(reports.empty());
  const TExportDef* definition = application.GetInterpreter().GetJobDocument()->GetLabel()->GetExportDef();
  const int variants = definition ? definition->HowManyExportToFormVariants(MacroInterpreter::kFormVariantKind) : 1;
  ASSERT_GE(variants, 1);
  EXPECT_FALSE(run(QStringLiteral("EXPORTLABEL \"%1\",%2").arg(form).arg(variants)));
  EXPECT_EQ(lastReport(), MacroInterpreter::kNoExportVariant);
  ASSERT_TRUE(run(QStringLiteral("IGNOREERROR ON")));
  EXPECT_FALSE(run(QStringLiteral("EXPORTLABEL \"%1\",-1").arg(form)));
  EXPECT_EQ(reports.size(), 1u);
  ASSERT_TRUE(run(QStringLiteral("IGNOREERROR OFF")));
}

// With IGNOREERROR ON a SET that fails is done and the job goes on, without a report; a
// SETPRINTPARAM failure still stops it. Switched off, the SET fails again with its report.
TEST_F(MacroInterpreterTest, IgnoreErrorLetsAFailingSetPass) {
  const auto restore = qScopeGuard([this] { run(QStringLiteral("IGNOREERROR OFF")); });
  ASSERT_TRUE(run(QStringLiteral("LABEL a")));
  EXPECT_FALSE(run(QStringLiteral("SET Nobody=\"x\"")));
  EXPECT_NE(lastReport(), 0);
  reports.clear();
  ASSERT_TRUE(run(QStringLiteral("IGNOREERROR ON")));
  EXPECT_TRUE(run(QStringLiteral("SET Nobody=\"x\"")));
  EXPECT_TRUE(run(QStringLiteral("SET Customer=\"ACME\"")));
  EXPECT_FALSE(run(QStringLiteral("SETPRINTPARAM Nothing=1")));
  EXPECT_TRUE(reports.empty()) << lastReport();
  // The document's own macro entry keeps its rule: the line is not reported, but fails.
  EXPECT_FALSE(application.GetInterpreter().GetJobDocument()->ExecuteMacro(QStringLiteral("SET Nobody=\"x\"")));
  ASSERT_TRUE(run(QStringLiteral("IGNOREERROR OFF")));
  EXPECT_FALSE(run(QStringLiteral("SET Nobody=\"x\"")));
  EXPECT_NE(lastReport(), 0);
}

// A converted text-form label becomes a new binary label at its target. A text label that does
// not open leaves no label waiting: the next new label starts empty.
TEST_F(MacroInterpreterTest, AConvertedTextLabelBecomesANewBinaryLabel) {
  const QString text = home.filePath(QStringLiteral("converted.lbt"));
  {
    voraDocument document;
    document.SetDocPath(text);
    document.InitDoc();
    document.SetTextForm(true);
    document.GetLabel()->GetSettings().Title = "Shelf";
    document.SetDirty();
    ASSERT_TRUE(document.Commit(true));
  }
  const QString target = home.filePath(QStringLiteral("imported.lbl"));
  voraDocManager& manager = *application.GetDocManager();
  TDocument* imported = application.LabelFromTextForm(text, target);
  ASSERT_TRUE(imported);
  EXPECT_TRUE(imported->IsDirty());
  ASSERT_TRUE(imported->Commit(true));
  manager.DeleteDoc(imported);
  EXPECT_TRUE(manager.GetDocuments().empty()) << "the text label is closed";
  QFile saved(target);
  ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
  EXPECT_TRUE(saved.read(4) == QByteArray("\xD0\xCF\x11\xE0")) << "a compound file, not the text form";
  auto* reopened = dynamic_cast<voraDocument*>(manager.CreateDoc(application.GetLabelTemplate(), target, 0));
  ASSERT_TRUE(reopened);
  EXPECT_EQ(reopened->GetLabel()->GetSettings().Title, "Shelf");
  manager.DeleteDoc(reopened);

  QFile broken(home.filePath(QStringLiteral("broken.lbt")));
  ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
  broken.write("not a label");
  broken.close();
  EXPECT_EQ(application.LabelFromTextForm(broken.fileName(), target), nullptr);
  EXPECT_EQ(SaveAsBinaryLabel, nullptr);
  TDocument* fresh = manager.CreateDoc(application.GetLabelTemplate(), QString(), TDocTemplate::dtNewDoc);
  ASSERT_TRUE(fresh);
  EXPECT_NE(dynamic_cast<voraDocument*>(fresh)->GetLabel()->GetSettings().Title, "Shelf");
}

// The job commands: with F1 held they show their help and ask nothing; a chosen job runs and the
// label it opened is closed after it; an XML or CSV job runs nothing; a cancelled choice still
// unbinds a job label left over.
TEST_F(MacroInterpreterTest, TheJobCommandsRunTheChosenJobFile) {
  std::vector<FileDialogPlan> plans;
  QStringList chosen;
  VoraOpen::SetFileDialog([&](const FileDialogPlan& plan, FileDialogChoice& choice) {
    plans.push_back(plan);
    if (chosen.isEmpty())
      return false;
    choice.files = {chosen.takeFirst()};
    return true;
  });
  for (const int command : {voraApp::CM_AUTOMATICPRINT, voraApp::CM_AUTOSIMULATE}) {
    tfF1Pressed = true;
    EXPECT_TRUE(application.EvCommand(command));
    EXPECT_FALSE(tfF1Pressed) << command;
  }
  EXPECT_TRUE(plans.empty()) << "no dialog while F1 is held";

  const QString made = home.filePath(QStringLiteral("made"));
  const QByteArray lines = QStringLiteral("LABEL a\nCREATEFILE \"%1\"\n").arg(made).toUtf8();
  writeJob(lines);
  for (const char* foreign : {"run.XML", "run.Csv"}) {
    QFile::copy(home.filePath(QStringLiteral("run.job")), home.filePath(QLatin1String(foreign)));
    chosen << home.filePath(QLatin1String(foreign));
  }
  chosen << home.filePath(QStringLiteral("run.job"));
  for (int i = 0; i < 2; ++i)
    application.EvCommand(voraApp::CM_AUTOMATICPRINT);
  EXPECT_FALSE(QFile::exists(made)) << "foreign jobs run nothing";
  application.EvCommand(voraApp::CM_AUTOMATICPRINT);
  EXPECT_TRUE(QFile::exists(made));
  EXPECT_EQ(openDocuments(), 0u) << "the label the job opened is closed";
  ASSERT_EQ(plans.size(), 3u);
  EXPECT_EQ(plans[0].folder, home.path());

  ASSERT_TRUE(run(QStringLiteral("LABEL a")));
  application.EvCommand(voraApp::CM_AUTOSIMULATE);
  EXPECT_EQ(openDocuments(), 0u);
  EXPECT_EQ(application.GetInterpreter().GetJobDocument(), nullptr);
  VoraOpen::SetFileDialog({});

  // While a print holds the program a job cannot start; a simulation always can.
  application.BeginBusy();
  for (const auto& [command, enabled] : {std::pair{voraApp::CM_AUTOMATICPRINT, false}, std::pair{voraApp::CM_AUTOSIMULATE, true}}) {
    TCommandEnabler enabler(command);
    application.CommandEnable(enabler);
    EXPECT_TRUE(enabler.WasHandled()) << command;
    EXPECT_EQ(enabler.IsEnabled(), enabled) << command;
  }
  application.EndBusy();
}

// A job's kind by its extension, in any case.
TEST(JobType, FollowsTheExtension) {
  for (const auto& [name, type] : {std::pair{"a.XML", voraApp::kXmlJob}, std::pair{"b.Csv", voraApp::kCsvJob},
                                   std::pair{"c.job", voraApp::kMacroJob}, std::pair{"plain", voraApp::kMacroJob}}) {
    EXPECT_EQ(voraApp::GetJobType(QLatin1String(name)), type) << name;
    EXPECT_TRUE(voraApp::ConvertToVoraJobFile(QLatin1String(name), type).isEmpty()) << name;
  }
}

// A job that ends with its session open fails, and the session is ended so that nothing stays busy.
TEST_F(MacroInterpreterTest, AJobEndingInASessionFailsAndEndsIt) {
  const JobFileOutcome outcome =
      application.AutoPrint(writeJob("LABEL a\nSESSIONSTART\nSESSIONPRINT 1\n"), PrintAutomatic);
  EXPECT_EQ(outcome.kind, JobFileOutcome::LineFailed);
  EXPECT_EQ(outcome.line, 3);
  EXPECT_EQ(lastReport(), JobFileOutcome::kSessionLeftOpen);
  EXPECT_FALSE(application.GetInterpreter().IsSessionActive());
  EXPECT_EQ(application.GetBusyCount(), 0);
  EXPECT_TRUE(outcome.Describe(QStringLiteral("run.job")).startsWith(QStringLiteral("run.job:3: ")));
}

} // namespace
