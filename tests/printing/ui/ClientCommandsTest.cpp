// The print client's commands beside printing, over a label in a child of the real MDI client window
// on Qt's offscreen platform, with the application object as the client's host: the enablers of
// the print commands, the printer set-up, the options and view modes, the label parts, the test
// print on the shipped label printer, the side bars' updates and the device-change timer, all
// reached through the client's response table.
#include "printing/voraClient.h"

#include "core/PrintFlags.h"
#include "core/TDeskTop.h"
#include "outside/bars/ToolbarLibrary.h"
#include "platform/MessageBox.h"
#include "platform/TCommandEnabler.h"
#include "printer/InstalledPrinters.h"
#include "printing/ClientResponseTable.h"
#include "printing/ui/voraClientWindow.h"
#include "shell/TVoraBars.h"
#include "shell/voraApp.h"
#include "storage/TStockDocument.h"
#include "storage/ui/TStockView.h"
#include "support/DesignViewFixture.h"
#include "support/KeptSnapPreferences.h"
#include "support/LabelPrinter.h"
#include "support/ScriptedSetupDialog.h"

#include <QMdiSubWindow>

namespace {

using ClientResponses::ClientMessage;
using ClientResponses::ResponseKind;
using Id = voraClient::ClientCommandId;

// Fixture that puts the design view into a client window and sends commands and enabler queries by
// kind and id through the client's response table. command runs a handler, enabled asks for an
// entry's state, and detach and reattach let a test see the client with no label in front.
class ClientCommands : public DesignViewFixture {
protected:
  void SetUp() override {
    DesignViewFixture::SetUp();
    ShowInClient(client, printClient);
  }
  void TearDown() override {
    // DeskTop outlives the test, so the modes go back to what they were when the fixture was
    // built.
    DeskTop.nVariableViewMode = variableViewMode;
    DeskTop.nLabelViewMode = labelViewMode;
    DeskTop.bGridVisible = gridVisible;
    // The view belongs to the base fixture, but a Qt parent deletes its children. client is
    // destroyed before the base, so the view has to leave it first. Changing the parent hides a
    // widget, hence the show that follows.
    view.setParent(nullptr);
    view.show();
    QApplication::processEvents();
    DesignViewFixture::TearDown();
  }

  // The view's window leaves the client, or comes back as its active child.
  void detach() {
    client.removeSubWindow(&view);
    QApplication::processEvents();
  }
  void reattach() {
    QMdiSubWindow* child = client.addSubWindow(&view);
    child->show();
    client.setActiveSubWindow(child);
    QApplication::processEvents();
  }
  // Runs the command through the client's response table.
  void command(int id) {
    // A null answer means the table has no entry for the id. The ASSERT then leaves just this
    // helper, not the test that called it.
    ClientMessage message{ResponseKind::Command, id};
    ASSERT_NE(printClient.Respond(message), nullptr) << id;
  }
  // The enabler's answer through the table: enabled, and its check state.
  std::pair<bool, int> enabled(int id) {
    // The handler writes its answer into the enabler the message points to. EXPECT is used below
    // because ASSERT cannot stand in a function that returns a value.
    TCommandEnabler enabler(id);
    ClientMessage message{ResponseKind::Enabler, id, &enabler};
    EXPECT_NE(printClient.Respond(message), nullptr) << id;
    return {enabler.IsEnabled(), enabler.GetCheck()};
  }
  static QStringList printedLog() {
    return EscapeLogLines(qEnvironmentVariable("TANDREL_TEST_HOME") + QStringLiteral("/shipped-printer-output"));
  }

  KeptSnapPreferences snapPreferences;
  // The modes are read while the members are initialised, ahead of application and client below,
  // so they are the values from before either was built.
  int variableViewMode = DeskTop.nVariableViewMode;
  int labelViewMode = DeskTop.nLabelViewMode;
  bool gridVisible = DeskTop.bGridVisible;
  voraApp application;
  voraClientWindow client;
  // Refers to an object reached through application, which must therefore be declared first.
  voraClient& printClient = *application.GetPrintClient();
};

TEST_F(ClientCommands, PrintCommandsAreOffWhileBusyInMarginModeOrWithASetUpError) {
  // Print and preview are joined by and, so a false answer needs just one of them off. The
  // negative checks below join the groups by or, so they need every group off.
  const auto printOn = [&] { return enabled(Id::CmFilePrintId).first && enabled(Id::CmFilePrintPreviewId).first; };
  const auto setupOn = [&] { return enabled(Id::CmFilePrintSetupId).first; };
  const auto propertiesOn = [&] { return enabled(Id::CmFilePrintPropertiesId).first; };
  EXPECT_TRUE(printOn() && setupOn() && propertiesOn() && enabled(Id::CmFileLabelSetupId).first);

  application.BeginBusy();
  EXPECT_FALSE(printOn() || setupOn() || propertiesOn());
  application.EndBusy();

  // The command switches margin mode on and, called again below, off. The mode stops printing but
  // leaves the printer's set-up and properties within reach.
  view.CmViewMargins();
  EXPECT_FALSE(printOn());
  EXPECT_TRUE(setupOn() && propertiesOn());
  view.CmViewMargins();

  // A label that follows the default printer has no printer to choose, but its settings to edit.
  label().GetSettings().bUseDefaultPrinter = true;
  EXPECT_TRUE(printOn());
  EXPECT_FALSE(setupOn());
  EXPECT_TRUE(propertiesOn());
  label().GetSettings().bUseDefaultPrinter = false;

  // The error is written through a reference into the label's own printer, so it stays in force
  // until it is set back to 0.
  TPrintSetup& setup = label().GetPrinter().GetSetup();
  setup.Error = 1;
  EXPECT_FALSE(printOn() || setupOn() || propertiesOn());
  setup.Error = 0;

  detach();
  EXPECT_FALSE(printOn() || setupOn() || propertiesOn() || enabled(Id::CmFileLabelSetupId).first);
  reattach();
}

TEST_F(ClientCommands, AStockViewEnablesItsPrinterSetUpButNoPrint) {
  // The document and the frame come before the view that uses them, so they are destroyed after
  // it.
  TStockDocument stock;
  ChildFrame stockFrame;
  TStockView stockView{stock};
  stockView.GetViewData().SetChild(&stockFrame);
  QMdiSubWindow* window = client.addSubWindow(&stockView);
  window->show();
  client.setActiveSubWindow(window);
  QApplication::processEvents();
  EXPECT_TRUE(enabled(Id::CmFilePrintSetupId).first);
  EXPECT_TRUE(enabled(Id::CmFilePrintPropertiesId).first);
  EXPECT_TRUE(enabled(Id::CmFileLabelSetupId).first);
  EXPECT_FALSE(enabled(Id::CmFilePrintId).first);
  EXPECT_FALSE(enabled(Id::CmTestPrintId).first);
  // stockView lives on the stack. It must have no Qt parent left when the test ends, or the parent
  // could delete it as well.
  client.removeSubWindow(&stockView);
  stockView.setParent(nullptr);
}

TEST_F(ClientCommands, OptionsToggleAndSnappingShowsNoCheckWhileGuideLinesAreHidden) {
  struct Option {
    int id;
    bool& preference;
  };
  for (const Option& option : {Option{Id::CmOptionsSnapToGridId, DeskTop.bSnapToGrid},
                               Option{Id::CmOptionsGridVisibleId, DeskTop.bGridVisible},
                               Option{Id::CmGuidelinesVisibleId, DeskTop.bGuidelinesVisible},
                               Option{Id::CmSnapToGuidelinesId, DeskTop.bSnapToGuidelines}}) {
    // The lines are made visible in every round because the third option switches them off, and
    // the fourth, snapping to them, would then show no check. It comes before the old value is
    // read, so the third round goes from true to false.
    DeskTop.bGuidelinesVisible = true;
    const bool before = option.preference;
    command(option.id);
    EXPECT_EQ(option.preference, !before) << option.id;
    EXPECT_EQ(enabled(option.id), std::make_pair(true, option.preference ? 1 : 0)) << option.id;
  }
  DeskTop.bSnapToGuidelines = true;
  DeskTop.bGuidelinesVisible = false;
  EXPECT_EQ(enabled(Id::CmSnapToGuidelinesId).second, TCommandEnabler::Unchecked);
}

TEST_F(ClientCommands, VariableViewModesCheckTheirEntry) {
  // The two entries exclude each other: choosing one checks it and clears the other, while both
  // stay enabled.
  command(Id::CmViewDataId);
  EXPECT_EQ(DeskTop.nVariableViewMode, voraClient::kDataView);
  EXPECT_EQ(enabled(Id::CmViewDataId), std::make_pair(true, 1));
  EXPECT_EQ(enabled(Id::CmViewNormalId), std::make_pair(true, 0));
  command(Id::CmViewNormalId);
  EXPECT_EQ(DeskTop.nVariableViewMode, voraClient::kNormalView);
}

TEST_F(ClientCommands, LabelPartsNeedTheirPartAndAnUnchangedChoiceChangesNothing) {
  // The label has a main part alone at first, so there is nothing to switch between and even the
  // entry for the main part is off.
  DeskTop.nLabelViewMode = 0;
  EXPECT_FALSE(enabled(Id::CmViewHeaderId).first);
  EXPECT_FALSE(enabled(Id::CmViewMainId).first);

  label().GetSettings().bHeaderLabel = true;
  EXPECT_TRUE(enabled(Id::CmViewHeaderId).first);
  EXPECT_FALSE(enabled(Id::CmViewTailId).first);
  // The choice is kept in two places that must agree: the view mode in DeskTop, and the current
  // page of the label.
  command(Id::CmViewHeaderId);
  EXPECT_EQ(DeskTop.nLabelViewMode, 1);
  EXPECT_EQ(label().GetCurrentPage(), voraClient::kHeaderPart);
  EXPECT_EQ(enabled(Id::CmViewHeaderId), std::make_pair(true, 1));

  // Header again: the selection made meanwhile stays, as nothing is done.
  label().Select(box, true);
  command(Id::CmViewHeaderId);
  EXPECT_EQ(label().GetSelectedObjects().size(), 1u);

  // A real change of part clears the selection, which is what makes the selection a sign that the
  // second choice of the header did nothing.
  command(Id::CmViewMainId);
  EXPECT_EQ(DeskTop.nLabelViewMode, 0);
  EXPECT_EQ(label().GetCurrentPage(), voraClient::kMainPart);
  EXPECT_TRUE(label().GetSelectedObjects().empty());
  EXPECT_EQ(enabled(Id::CmViewMainId), std::make_pair(true, 1));
}

TEST_F(ClientCommands, CustomExportAndImportNeedALabelAndTheImportAnUnlockedOne) {
  EXPECT_TRUE(enabled(Id::CmConfigCustomExportId).first);
  command(Id::CmConfigCustomExportId);
  EXPECT_FALSE(label().IsDirty());
  EXPECT_TRUE(enabled(Id::CmImportLabelId).first);
  label().GetSettings().bDesignLocked = true;
  EXPECT_FALSE(enabled(Id::CmImportLabelId).first);
  // The lock is lifted before the view is detached, so the two checks that follow depend on the
  // missing label alone.
  label().GetSettings().bDesignLocked = false;
  detach();
  EXPECT_FALSE(enabled(Id::CmConfigCustomExportId).first);
  EXPECT_FALSE(enabled(Id::CmTestPrintId).first);
  reattach();
}

// A properties dialog answered as cancelled (no dialogs installed) leaves the label unchanged.
TEST_F(ClientCommands, CancelledPropertiesChangeNothing) {
  EXPECT_TRUE(enabled(Id::CmFilePropertiesId).first);
  command(Id::CmFilePropertiesId);
  EXPECT_FALSE(label().IsDirty());
}

TEST_F(ClientCommands, TestPrintPrintsOneLabelAndKeepsTheDataView) {
  // The log is read anew on each call and may already hold documents, so the test compares counts
  // from before and after the print instead of expecting exactly one.
  const auto endDocs = [] { return printedLog().filter(QStringLiteral("EndDoc")).size(); };
  const qsizetype before = endDocs();
  label().SetDataViewFlag(true);
  EXPECT_TRUE(enabled(Id::CmTestPrintId).first);
  command(Id::CmTestPrintId);
  EXPECT_EQ(endDocs(), before + 1);
  // The test flag is down again after the print, while the data view set before it is still on and
  // the view has the focus.
  EXPECT_FALSE(bTestPrint);
  EXPECT_TRUE(label().GetDataViewFlag());
  EXPECT_TRUE(view.hasFocus());
}

TEST_F(ClientCommands, SideBarsHearOnlyOfChangedLayouts) {
  // The bars must start with 0 before they can be told of a layout; CloseBars at the end is the
  // counterpart.
  ASSERT_EQ(VoraBars.Init(10, 0x409, QString(), 2, QString(), QStringLiteral("Corvane")), 0);
  const auto redraws = [] { return ToolbarLibrary().PrintLayoutRedraws(); };
  // The bars remember what they were told across clients: a window without a label starts afresh.
  detach();
  // The enabler is asked for its effect: answering it is what passes the layout on to the bars.
  // The state it returns is not used.
  enabled(Id::CmVBarsUpdateId);
  reattach();
  const int start = redraws();
  for (int call = 0; call < 3; ++call)
    enabled(Id::CmVBarsUpdateId);
  // Three updates with one unchanged layout add a single redraw.
  EXPECT_EQ(redraws(), start + 1);
  EXPECT_EQ(ToolbarLibrary().Orientation(), label().GetPrinter().GetSetup().GetDevMode()->orientation());

  // A window without a label forgets the layout: the label's comes again.
  detach();
  enabled(Id::CmVBarsUpdateId);
  reattach();
  enabled(Id::CmVBarsUpdateId);
  EXPECT_EQ(redraws(), start + 2);

  // Detaching and coming back brought a redraw above; with no user interface the same steps add
  // none.
  application.SetNoUserInterface(true);
  detach();
  enabled(Id::CmVBarsUpdateId);
  reattach();
  enabled(Id::CmVBarsUpdateId);
  EXPECT_EQ(redraws(), start + 2);
  VoraBars.CloseBars();
}

TEST_F(ClientCommands, DeviceChangesWaitForTheSetUpDialogAndAPrintRunsThemFirst) {
  // Just the section that names devices starts the timer; a change to another one is ignored.
  application.EvWinIniChange(QStringLiteral("intl"));
  EXPECT_FALSE(printClient.IsTimerPending());
  application.EvWinIniChange(QStringLiteral("Devices"));
  EXPECT_TRUE(printClient.IsTimerPending());

  printClient.SetPrintSetupOpen(true);
  // The timer message is built by hand, so the test need not wait for it. While the set-up dialog
  // is open the handler puts the work off and leaves the timer pending.
  ClientMessage timer{ResponseKind::WindowMessage, ClientResponses::WM_TIMER};
  timer.wParam = voraClient::kDeviceTimer;
  printClient.Respond(timer);
  EXPECT_TRUE(printClient.IsTimerPending());
  printClient.SetPrintSetupOpen(false);

  // The print carries out the waiting device change before it starts, so no timer is left over.
  command(Id::CmTestPrintId);
  EXPECT_FALSE(printClient.IsTimerPending());
}

// The printer set-up command over the label's printer, its dialog answered from a script and its
// message boxes noted.
class ClientPrintSetup : public ClientCommands {
protected:
  void SetUp() override {
    ClientCommands::SetUp();
    GetCXPrinterInfo();
    // The handler answers OK to each box and notes its caption and text. It captures this fixture,
    // so TearDown has to remove it before the fixture goes.
    SetMessageBoxHandler([this](HWND, const QString& text, const QString& caption, unsigned) {
      boxes.push_back(caption + QStringLiteral(": ") + text);
      return IDOK;
    });
  }
  void TearDown() override {
    SetMessageBoxHandler({});
    ClientCommands::TearDown();
  }
  TVoraPrinter& printer() { return label().GetPrinter(); }
  // The settings are looked up on each call, so a test sees the current ones even after a command
  // has changed them.
  DevMode& devMode() { return *printer().GetSetup().GetDevMode(); }
  QStringList boxes;
};

TEST_F(ClientPrintSetup, AnUnusablePrinterAsksAgainAndCancelLeavesTheLabelAsItWas) {
  const QString device = printer().GetSetup().GetDeviceName();
  ASSERT_FALSE(device.isEmpty());
  // A copy, because devMode answers a reference and would otherwise be compared with itself.
  const DevMode before = devMode();
  const short orientation = label().GetOrientation();
  const TPrintDC* dc = label().GetPrnDC();
  // The script has two answers: a device that is not installed, which brings the message box and
  // the dialog again, and then no choice, which stands for Cancel. Hence two showings and one box.
  ScriptedSetupDialog dialog({TPrintSetupChoice{QStringLiteral("Gone"), 0, 0}, std::nullopt});
  command(Id::CmFilePrintSetupId);
  EXPECT_EQ(dialog.shown, 2);
  EXPECT_EQ(boxes, QStringList{QStringLiteral("Printer Setup: The printer chosen is not installed or cannot be used by "
                                              "the program. Please choose another printer.")});
  EXPECT_EQ(printer().GetSetup().GetDeviceName(), device);
  EXPECT_EQ(printer().GetSetup().Error, 0);
  EXPECT_EQ(devMode(), before);
  EXPECT_EQ(label().GetOrientation(), orientation);
  EXPECT_EQ(label().GetPrnDC(), dc);
  EXPECT_FALSE(label().IsDirty());
}

// The paper and orientation chosen survive the merge of the label's driver settings; A4 after a
// user-defined paper moves the label to the page's offset.
TEST_F(ClientPrintSetup, TheChosenPaperAndOrientationStay) {
  constexpr int kUserPaper = 256, kA4 = 9;
  devMode().setPaperSize(kUserPaper);
  // Portrait is set first so that the landscape found afterwards can have come from the dialog
  // alone.
  devMode().setOrientation(DevMode::DMORIENT_PORTRAIT);
  TLabelSettings& s = label().GetSettings();
  // The 40 keeps the label off the page's offset, so the move back to it shows.
  s.LabelOffsetX = s.PageOffsetX + 40;
  ScriptedSetupDialog dialog(TPrintSetupChoice{printer().GetSetup().GetDeviceName(), kA4, DevMode::DMORIENT_LANDSCAPE});
  command(Id::CmFilePrintSetupId);
  EXPECT_EQ(dialog.shown, 1);
  EXPECT_TRUE(boxes.isEmpty());
  EXPECT_EQ(devMode().paperSize(), kA4);
  EXPECT_EQ(devMode().orientation(), DevMode::DMORIENT_LANDSCAPE);
  EXPECT_EQ(label().GetOrientation(), DevMode::DMORIENT_LANDSCAPE);
  EXPECT_EQ(s.LabelOffsetX, s.PageOffsetX);
}

// The enabler is off for such a label, but the command is sent all the same, so the handler itself
// has to turn it away. The dialog would answer Cancel; the count of showings tells that it was not
// opened.
TEST_F(ClientPrintSetup, ALabelThatFollowsTheDefaultPrinterOpensNoDialog) {
  label().GetSettings().bUseDefaultPrinter = true;
  ScriptedSetupDialog dialog(std::nullopt);
  command(Id::CmFilePrintSetupId);
  EXPECT_EQ(dialog.shown, 0);
  label().GetSettings().bUseDefaultPrinter = false;
}

// Finding each entry at its own address also proves that no two share a kind and an id, as a
// search would then answer the same one for both. A command id without an entry gets a null
// answer.
TEST_F(ClientCommands, TheTableAnswersItsEntriesOnly) {
  for (const ClientResponses::ClientResponse& entry : ClientResponses::Table())
    EXPECT_EQ(ClientResponses::Find(entry.kind, entry.id), &entry) << entry.handler;
  ClientMessage unknown{ResponseKind::Command, 164};
  EXPECT_EQ(printClient.Respond(unknown), nullptr);
}

}  // namespace
