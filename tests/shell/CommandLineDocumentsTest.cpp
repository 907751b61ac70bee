// The command line: the first job file runs and -x ends the program with the job's status, labels
// named with blanks in their folder open as one file, dropped files stop at the first that cannot
// be fetched (DroppedFiles), and restart copies written at the session's end (RestartCopies) are
// reopened by "/restartmanager".

#include "shell/voraApp.h"

#include "core/ResourceModule.h"
#include "outside/bars/ToolbarLibrary.h"
#include "platform/IniFile.h"
#include "shell/TVoraBars.h"
#include "storage/TStockDocument.h"
#include "storage/voraDocument.h"
#include "support/ErrorServerSandbox.h"
#include "support/ShippedLabelPrinters.h"
#include "support/UserSettingsFolder.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

class CommandLineDocuments : public ::testing::Test, private ShippedLabelPrinters, protected ErrorServerSandbox {
protected:
  void SetUp() override { ASSERT_TRUE(LoadResourceModule(QStringLiteral("LANGMOD32.DLL"))); }
  void TearDown() override { FreeResourceModule(); }

  // The recent files that the bars keep start empty.
  UserSettingsFolder userSettings;

  // A saved label (or stock) at path.
  static void SaveDocument(TDocument&& document, const QString& path) {
    ASSERT_TRUE(document.SetDocPath(path));
    ASSERT_TRUE(document.Commit(true));
  }
  static void SaveLabel(const QString& path) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    SaveDocument(voraDocument(), path);
  }
  QString writeJob(const QString& name, const QString& made) {
    const QString path = home.filePath(name);
    QFile job(path);
    EXPECT_TRUE(job.open(QIODevice::WriteOnly));
    job.write(QStringLiteral("CREATEFILE \"%1\"\n").arg(made).toUtf8());
    return path;
  }
  static std::vector<QString> OpenPaths(voraApp& application) {
    std::vector<QString> paths;
    for (const auto& document : application.GetDocManager()->GetDocuments())
      paths.push_back(document->GetDocPath());
    return paths;
  }

  QTemporaryDir home;
};

// Only the first job file runs; with -x the program ends with the job's status.
TEST_F(CommandLineDocuments, RunsTheFirstJobFileOnly) {
  const QString a = writeJob(QStringLiteral("a.job"), home.filePath(QStringLiteral("from-a")));
  const QString b = writeJob(QStringLiteral("b.job"), home.filePath(QStringLiteral("from-b")));
  {
    voraApp application({QStringLiteral("tandrel"), a, b});
    application.ProcessCommandLine();
    EXPECT_FALSE(application.IsMainWindowClosed());
  }
  EXPECT_TRUE(QFile::exists(home.filePath(QStringLiteral("from-a"))));
  EXPECT_FALSE(QFile::exists(home.filePath(QStringLiteral("from-b"))));
  voraApp exporting({QStringLiteral("tandrel"), b, QStringLiteral("-x")});
  exporting.ProcessCommandLine();
  EXPECT_TRUE(exporting.IsMainWindowClosed());
  EXPECT_EQ(exporting.GetExitStatus(), 0);
  EXPECT_EQ(exporting.GetCommandLineMode(), 2);
  EXPECT_TRUE(QFile::exists(home.filePath(QStringLiteral("from-b"))));
}

// An unquoted path with a blank in a folder name opens one file; a stock is opened only when no
// label is named; a folder called "/images" is no switch.
TEST_F(CommandLineDocuments, OpensLabelsNamedWithBlanks) {
  const QString label = home.filePath(QStringLiteral("images/My Labels/a.lbl"));
  SaveLabel(label);
  const QString stock = home.filePath(QStringLiteral("b.stk"));
  SaveDocument(TStockDocument(), stock);
  voraApp application({QStringLiteral("tandrel"), home.filePath(QStringLiteral("images/My")), QStringLiteral("Labels/a.lbl"), stock});
  application.ProcessCommandLine();
  EXPECT_EQ(OpenPaths(application), std::vector<QString>{label});
  EXPECT_EQ(application.GetCommandLineMode(), 0);
  voraApp stocks({QStringLiteral("tandrel"), stock});
  stocks.ProcessCommandLine();
  EXPECT_EQ(OpenPaths(stocks), std::vector<QString>{stock});
}

// Three dropped files whose second cannot be fetched: the first opens, 180123 names the second,
// the third is not opened; dropping an open label again opens nothing.
TEST_F(CommandLineDocuments, DroppedFilesStopAtTheFirstThatCannotBeFetched) {
  const QString first = home.filePath(QStringLiteral("first.lbl"));
  const QString third = home.filePath(QStringLiteral("third.lbl"));
  SaveLabel(first);
  SaveLabel(third);
  const QString unreachable = QStringLiteral("http://127.0.0.1:9/second.lbl");
  voraApp application;
  ASSERT_EQ(VoraBars.Init(10, 0x409, QString(), 2, QString(), QStringLiteral("Corvane")), 0);
  FileDropTarget()->AddFiles({{first, {}, true}, {unreachable, {}, true}, {third, {}, true}});
  EXPECT_EQ(OpenPaths(application), std::vector<QString>{first});
  ASSERT_FALSE(reports.empty());
  EXPECT_EQ(reports.back().id, voraDocManager::kWebCopyFailed);
  EXPECT_TRUE(reports.back().message.contains(QStringLiteral("LabelName=") + unreachable) ||
              reports.back().details.contains(QStringLiteral("LabelName=") + unreachable))
      << reports.back().message.toStdString();
  application.AddFiles({{first, {}, true}});
  EXPECT_EQ(OpenPaths(application).size(), 1u);
  EXPECT_EQ(ToolbarLibrary().RecentFiles(), std::vector<QString>{first});
  VoraBars.CloseBars();
}

// Two labels (one changed, one never saved) and a stock give two entries and nFiles 3; a start
// with "/restartmanager" reopens them under their names with their changed states and deletes the
// copies and the record. The documents themselves keep their paths and changed flags.
TEST_F(CommandLineDocuments, RestartCopiesAreWrittenAndReopened) {
  const QString saved = home.filePath(QStringLiteral("saved.lbl"));
  const QString stock = home.filePath(QStringLiteral("s.stk"));
  SaveLabel(saved);
  SaveDocument(TStockDocument(), stock);
  QStringList copies;
  {
    voraApp application;
    voraDocManager& manager = *application.GetDocManager();
    TDocument* changed = manager.CreateDoc(application.GetLabelTemplate(), saved, 0);
    ASSERT_TRUE(changed);
    changed->SetDirty(true);
    ASSERT_TRUE(manager.CreateDoc(application.GetLabelTemplate(), QString(), TDocTemplate::dtNewDoc));
    ASSERT_TRUE(manager.CreateDoc(application.GetStockTemplate(), stock, 0));
    application.SaveRestartCopies();
    EXPECT_EQ(changed->GetDocPath(), saved);
    EXPECT_TRUE(changed->IsDirty());
    const IniFile ini(voraApp::RestartFilePath());
    EXPECT_EQ(ini.value("GENERAL", "WasRMClosed"), "1");
    EXPECT_EQ(ini.value("FILES", "nFiles"), "3");
    EXPECT_EQ(ini.value("FILES", "FileOrig1"), QFile::encodeName(saved));
    EXPECT_EQ(ini.value("FILES", "FileDirty1"), "1");
    EXPECT_EQ(ini.value("FILES", "FileOrig2"), "");
    EXPECT_EQ(ini.value("FILES", "FileDirty2"), "0");
    EXPECT_FALSE(ini.find("FILES", "FileTemp3"));
    for (const char* key : {"FileTemp1", "FileTemp2"})
      copies << QFile::decodeName(ini.value("FILES", key));
    for (const QString& copy : copies)
      EXPECT_TRUE(QFileInfo(copy).isFile()) << copy.toStdString();
  }
  voraApp restarted({QStringLiteral("tandrel"), QStringLiteral("/restartmanager")});
  restarted.ProcessCommandLine();
  const auto& documents = restarted.GetDocManager()->GetDocuments();
  ASSERT_EQ(documents.size(), 2u);
  EXPECT_EQ(documents[0]->GetDocPath(), saved);
  EXPECT_TRUE(documents[0]->IsDirty());
  EXPECT_EQ(documents[1]->GetDocPath(), QString());
  EXPECT_FALSE(documents[1]->IsDirty());
  for (const QString& copy : copies)
    EXPECT_FALSE(QFile::exists(copy)) << copy.toStdString();
  EXPECT_FALSE(QFile::exists(voraApp::RestartFilePath()));
}

} // namespace
