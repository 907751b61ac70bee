// The application's macro interpreter and job files: the lines refused and the reports they give,
// the job label opened once and a label the user has open never closed, the session table, and a
// job that stops at its first failing line or ends with its session open (voraAppJobs, JobFileRun).

#include "shell/JobFileRun.h"
#include "shell/MacroInterpreter.h"
#include "shell/voraApp.h"

#include "core/ResourceModule.h"
#include "core/TDeskTop.h"
#include "label/TLabel.h"
#include "storage/voraDocument.h"
#include "support/ErrorServerSandbox.h"
#include "support/ShippedLabelPrinters.h"
#include "variables/TPromptVar.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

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
        RefusedLine{"PrinterNotInstalled", "LABEL a,\"No such printer\"", MacroInterpreter::kPrinterNotInstalled}),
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

// A job that ends with its session open fails, and the session is ended so that nothing stays busy.
TEST_F(MacroInterpreterTest, AJobEndingInASessionFailsAndEndsIt) {
  const JobFileOutcome outcome =
      application.AutoPrint(writeJob("LABEL a\nSESSIONSTART\nSESSIONPRINT 1\n"), PrintAutomatic);
  EXPECT_EQ(outcome.kind, JobFileOutcome::LineFailed);
  EXPECT_EQ(outcome.line, 3);
  EXPECT_FALSE(application.GetInterpreter().IsSessionActive());
  EXPECT_EQ(application.GetBusyCount(), 0);
  EXPECT_TRUE(outcome.Describe(QStringLiteral("run.job")).startsWith(QStringLiteral("run.job:3: ")));
}

} // namespace
