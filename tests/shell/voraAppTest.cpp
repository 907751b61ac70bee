// The application object as the documents see it: the recent-files list, the busy counter that
// disables the file commands, the printer override, the automation label table, the stock import,
// and the side bars and command switch of the design views.
#include "shell/voraApp.h"

#include "core/ResourceModule.h"
#include "core/TSilentError.h"
#include "label/TLabel.h"
#include "outside/bars/ToolbarLibrary.h"
#include "printer/TVoraPrinter.h"
#include "shell/TVoraBars.h"
#include "storage/TStockDocument.h"
#include "storage/voraDocument.h"
#include "support/ErrorServerSandbox.h"
#include "support/ShippedLabelPrinters.h"
#include "support/UserSettingsFolder.h"

#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>

#include <gtest/gtest.h>

namespace {

// Labels opened from files bind their printer: the shipped printers stand in for this computer's.
class ApplicationObject : public ::testing::Test, private ShippedLabelPrinters, protected ErrorServerSandbox {
protected:
  // The recent files that the bars keep start empty.
  UserSettingsFolder userSettings;
};

TEST_F(ApplicationObject, ServesTheDocumentsWhileItLives) {
  {
    voraApp application;
    EXPECT_EQ(&AppServices(), &application);
    EXPECT_EQ(AppServices().GetDocManager(), application.GetDocManager());
    EXPECT_EQ(application.GetLabelTemplate()->GetDefaultExt(), "lbl");
    EXPECT_EQ(application.GetStockTemplate()->GetDefaultExt(), "stk");
    EXPECT_EQ(application.GetTextLabelTemplate()->GetDefaultExt(), "lbt");
  }
  EXPECT_EQ(AppServices().GetDocManager(), nullptr);
  EXPECT_EQ(AppServices().GetBusyCount(), 0);
}

// The design views reach the side bars through the application: its toolbox checks show the tool
// chosen, and its command switch stops their commands. (They reach the bars themselves while the main
// window lives: TVoraFrameTest.)
TEST_F(ApplicationObject, ChecksTheToolboxAndSwitchesTheViewsCommands) {
  {
    voraApp application;
    ASSERT_EQ(VoraBars.Init(10, 0x409, QString(), 2, QString(), QStringLiteral("Corvane")), 0);
    for (const auto& [check, tool] : std::vector<std::pair<void (voraApp::*)(), int>>{
             {&voraApp::CheckRect, 207}, {&voraApp::CheckInverse, 205}, {&voraApp::CheckSelect, 201}}) {
      (application.*check)();
      EXPECT_EQ(ToolbarLibrary().CheckedTool(), tool);
    }
    application.CheckTool(211);
    EXPECT_EQ(ToolbarLibrary().CheckedTool(), 211);
    EXPECT_TRUE(AppServices().IsCommandProcessingEnabled());
    application.EnableCommandProcessing(false);
    EXPECT_FALSE(AppServices().IsCommandProcessingEnabled());
    VoraBars.CloseBars();
  }
  EXPECT_TRUE(AppServices().IsCommandProcessingEnabled());
}

TEST_F(ApplicationObject, RunsTheEventLoopAndEndsWithoutAMainWindow) {
  voraApp application;
  bool served = false;
  QTimer::singleShot(0, [&] { served = &AppServices() == &application; });
  EXPECT_EQ(application.Run(), 0);
  EXPECT_TRUE(served);
}

// The recent files live in the side bars' list.
TEST_F(ApplicationObject, RecentFilesMoveToTheTopAndStayBounded) {
  voraApp application;
  ASSERT_EQ(VoraBars.Init(10, 0x409, QString(), 2, QString(), QStringLiteral("Corvane")), 0);
  const std::vector<QString>& recent = ToolbarLibrary().RecentFiles();
  for (int i = 0; i < VBarsLibrary::kMaxRecentFiles + 2; ++i)
    application.SaveMenuChoice(QStringLiteral("/labels/%1.lbl").arg(i));
  application.SaveMenuChoice("/labels/5.lbl");
  ASSERT_EQ(recent.size(), size_t(VBarsLibrary::kMaxRecentFiles));
  EXPECT_EQ(recent.front(), "/labels/5.lbl");
  EXPECT_EQ(std::count(recent.begin(), recent.end(), "/labels/5.lbl"), 1);
  EXPECT_EQ(std::count(recent.begin(), recent.end(), "/labels/0.lbl"), 0);

  bSilentError = true;
  application.SaveMenuChoice("/labels/silent.lbl");
  bSilentError = false;
  application.SetRestoredByRestartManager(true);
  application.SaveMenuChoice("/labels/restored.lbl");
  EXPECT_EQ(recent.front(), "/labels/5.lbl");
  VoraBars.CloseBars();
}

TEST_F(ApplicationObject, ABusyApplicationDisablesTheFileCommands) {
  voraApp application;
  voraDocManager& manager = *application.GetDocManager();
  manager.CmFileNew();
  application.BeginBusy();
  EXPECT_FALSE(manager.CeFileNew());
  EXPECT_FALSE(manager.CeFileSaveAs());
  manager.CmFileNew();
  EXPECT_EQ(manager.GetDocuments().size(), 1u);
  application.EndBusy();
  EXPECT_TRUE(manager.CeFileNew());
}

TEST_F(ApplicationObject, APrintSessionHoldsTheApplicationUntilItEnds) {
  voraApp application;
  voraDocManager& manager = *application.GetDocManager();
  manager.CmFileNew();
  auto* document = dynamic_cast<voraDocument*>(manager.GetDocuments().front().get());
  ASSERT_NE(document, nullptr);
  document->GetLabel()->GetPrinter().SetVoraPrinter(QStringLiteral("Tandrel Thermal 203"));
  document->GetLabel()->ChangePrinter(false, false, true);

  voraClient& client = *application.GetPrintClient();
  client.StartPrint(nullptr, PrintAutomatic, document);
  ASSERT_TRUE(client.IsSessionOpen());
  EXPECT_EQ(application.GetBusyCount(), 1);
  EXPECT_FALSE(manager.CeFileNew());
  client.PrintOne(1, 0);
  EXPECT_EQ(application.GetBusyCount(), 1);
  client.EndPrint(false);
  EXPECT_EQ(application.GetBusyCount(), 0);
  EXPECT_TRUE(manager.CeFileNew());

  // A single automatic print gives the application back when it is done.
  client.AutoPrint(2, 0, 1, 1, nullptr, PrintAutomatic, document, QString());
  EXPECT_EQ(application.GetBusyCount(), 0);
}

TEST_F(ApplicationObject, UntitledLabelsAreNumbered) {
  voraApp application;
  application.GetDocManager()->CmFileNew();
  application.GetDocManager()->CmFileNew();
  const auto& documents = application.GetDocManager()->GetDocuments();
  ASSERT_EQ(documents.size(), 2u);
  EXPECT_EQ(documents[0]->GetTitle(), ResourceText(voraDocument::kUntitledText) + "1");
  EXPECT_EQ(documents[1]->GetTitle(), ResourceText(voraDocument::kUntitledText) + "2");
}

TEST_F(ApplicationObject, ThePrinterOverrideIsNamedWhileSet) {
  voraApp application;
  EXPECT_FALSE(application.IsPrinterReplaced());
  application.SetPrinterOverride("Shelf printer");
  EXPECT_TRUE(application.IsPrinterReplaced());
  EXPECT_EQ(application.GetPrinterNameForCurrentLabel(), "Shelf printer");
}

TEST_F(ApplicationObject, AutomationLabelsAreOpenedAndClosedByPath) {
  QTemporaryDir dir;
  const QString file = dir.filePath("auto.lbl");
  {
    voraDocument saved;
    saved.SetDocPath(file);
    saved.InitDoc();
    saved.SetDirty();
    ASSERT_TRUE(saved.Commit(true));
  }
  voraApp application;
  voraDocument* document = application.LabelOpenEx(file);
  ASSERT_NE(document, nullptr);
  EXPECT_TRUE(document->IsAutoCreated());
  EXPECT_TRUE(application.AutoLabelOpened(file));
  application.AutoLabelExClose(file);
  EXPECT_FALSE(application.AutoLabelOpened(file));
  EXPECT_TRUE(application.GetDocManager()->GetDocuments().empty());

  // Another document of the same path releases the automation label.
  ASSERT_NE(application.LabelOpenEx(file), nullptr);
  voraDocument other;
  other.SetDocPath(file);
  EXPECT_TRUE(other.ReleaseAutoLabelEx());
  EXPECT_FALSE(application.AutoLabelOpened(file));
  EXPECT_FALSE(other.ReleaseAutoLabelEx());

  // A label the user closed meanwhile is no longer in the table.
  document = application.LabelOpenEx(file);
  ASSERT_NE(document, nullptr);
  application.GetDocManager()->DeleteDoc(document);
  EXPECT_FALSE(application.AutoLabelOpened(file));
  EXPECT_EQ(application.LabelOpenEx(dir.filePath("missing.lbl")), nullptr);
}

TEST_F(ApplicationObject, AnImportedStockHandsOverItsLabel) {
  QTemporaryDir dir;
  const QString file = dir.filePath("roll.stk");
  {
    TStockDocument saved;
    saved.SetDocPath(file);
    ASSERT_TRUE(saved.InitDoc());
    saved.GetLabel()->GetSettings().LabelSizeY = 4200;
    ASSERT_TRUE(saved.Commit(true));
  }
  voraApp application;
  const std::unique_ptr<TLabel> label(application.ImportStock(file, {}));
  ASSERT_NE(label, nullptr);
  EXPECT_TRUE(label->IsStock());
  EXPECT_EQ(label->GetSettings().LabelSizeY, 4200);
  EXPECT_EQ(label->GetDocument(), nullptr) << "the reading document is gone";
  EXPECT_TRUE(application.GetDocManager()->GetDocuments().empty());

  EXPECT_EQ(application.ImportStock(dir.filePath("missing.stk"), {}), nullptr);
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_EQ(reports.back().id, TStockDocument::kStreamError);
}

// A change of the printer settings' sections has the printers read again; other sections do not.
TEST_F(ApplicationObject, OnlyThePrinterSectionsMarkThePrintersChanged) {
  for (const auto& [section, changed] : std::vector<std::pair<QString, bool>>{
           {"intl", false}, {"Devices", true}, {"WINDOWS", true}}) {
    voraApp application;
    application.EvWinIniChange(section);
    EXPECT_EQ(application.GetPrintClient()->IsTimerPending(), changed) << section.toStdString();
  }
}

}  // namespace
