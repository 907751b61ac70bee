// The design view's response table on Qt's offscreen platform: each of its entries, sent to the view
// as a message, reaches the handler named for it with the message's id; and the view's enablers
// follow margin mode, the design lock and a print job holding the application (ViewResponseTable.cpp).
#include "support/DesignViewFixture.h"

#include "label/TLabel.h"
#include "platform/TCommandEnabler.h"
#include "storage/voraAppServices.h"
#include "support/QuietMainFrame.h"
#include "view/ViewResponseTable.h"
#include "wizards/CurrentVariableType.h"

#include <QApplication>
#include <QClipboard>
#include <QDialog>
#include <QGuiApplication>
#include <QMenu>
#include <QTimer>

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace {

using namespace ViewResponses;

// The main frame: no bar takes a command, the bars take every enabler; what the client and the bars
// are given is kept.
class ClientFrame : public QuietMainFrame {
public:
  // Keeps the id in order of arrival, so a test can tell both that a command was passed on and
  // that it came once.
  void ClientCommand(int id) override { commands.push_back(id); }
  // Switches the enabler on as well as recording it, so that the command counts as answered by the
  // client.
  void ClientCommandEnable(TCommandEnabler& enabler) override {
    enablers.push_back(enabler.GetId());
    enabler.Enable(true);
  }
  // Returning true says a bar took the enabler. It is recorded apart from the client's enablers,
  // so a test can see which of the two routes a handler chose.
  bool OfferCommandEnable(TCommandEnabler& enabler) override {
    barEnablers.push_back(enabler.GetId());
    enabler.Enable(true);
    return true;
  }
  std::vector<int> commands, enablers, barEnablers;
};

// One expected row. The number counts from 1 and serves just the failure trace; the comparison
// goes by position, so inserting a row means renumbering those after it by hand.
struct Entry {
  int number;
  ResponseKind kind;
  int id;
  const char* handler;
};

// The table as the view must answer it, in its order.
const std::vector<Entry> kExpected{
    {1, ResponseKind::WindowMessage, WM_GETMINMAXINFO, "EvGetMinMaxInfo"},
    {2, ResponseKind::OcEvent, OC_VIEWSHOWTOOLS, "EvOcViewShowTools"},
    {3, ResponseKind::WindowMessage, WM_LBUTTONDBLCLK, "EvLButtonDblClk"},
    {4, ResponseKind::WindowMessage, WM_LBUTTONDOWN, "EvLButtonDown"},
    {5, ResponseKind::WindowMessage, WM_MOUSEMOVE, "EvMouseMove"},
    {6, ResponseKind::WindowMessage, WM_RBUTTONUP, "EvRButtonUp"},
    {7, ResponseKind::WindowMessage, WM_LBUTTONUP, "EvLButtonUp"},
    {8, ResponseKind::Command, 24313, "CmEditInsertObject"},
    {9, ResponseKind::Command, 24323, "CmEditCopy"},
    {10, ResponseKind::Command, 24322, "CmEditCut"},
    {11, ResponseKind::Command, 24324, "CmEditPaste"},
    {12, ResponseKind::Command, 137, "CmEditPastePoint"},
    {13, ResponseKind::Command, 24312, "CmEditPasteLink"},
    {14, ResponseKind::Command, 24311, "CmEditPasteSpecial"},
    {15, ResponseKind::Command, 24325, "CmEditDelete"},
    {16, ResponseKind::WindowMessage, WM_SETCURSOR, "EvSetCursor"},
    {17, ResponseKind::Enabler, 24325, "CeEditDelete"},
    {18, ResponseKind::Command, 103, "CmZoomIn"},
    {19, ResponseKind::Command, 104, "CmZoomOut"},
    {20, ResponseKind::Command, 24337, "CmFilePrint"},
    {21, ResponseKind::WindowMessage, WM_HSCROLL, "EvHScroll"},
    {22, ResponseKind::WindowMessage, WM_VSCROLL, "EvVScroll"},
    {23, ResponseKind::Command, 207, "CmObjectBox"},
    {24, ResponseKind::Command, 205, "CmObjectInverse"},
    {25, ResponseKind::Command, 206, "CmObjectLine"},
    {26, ResponseKind::Command, 220, "CmObjectDiagonalLine"},
    {27, ResponseKind::Command, 214, "CmObjectEllipse"},
    {28, ResponseKind::Command, 24329, "CmEditRedo"},
    {29, ResponseKind::Enabler, 24329, "CeEditRedo"},
    {30, ResponseKind::Command, 24321, "CmEditUndo"},
    {31, ResponseKind::Enabler, 24321, "CeEditUndo"},
    {32, ResponseKind::Command, 107, "CmRotate"},
    {33, ResponseKind::Command, 138, "CmTransEmbedGraphics"},
    {34, ResponseKind::Enabler, 138, "CeTransEmbedGraphics"},
    {35, ResponseKind::Enabler, 107, "CeRotate"},
    {36, ResponseKind::Command, 737, "CmGroup"},
    {37, ResponseKind::Enabler, 737, "CeGroup"},
    {38, ResponseKind::Command, 738, "CmUngroup"},
    {39, ResponseKind::Enabler, 738, "CeUngroup"},
    {40, ResponseKind::Enabler, 207, "CeObjectBox"},
    {41, ResponseKind::Enabler, 205, "CeObjectInverse"},
    {42, ResponseKind::Enabler, 206, "CeObjectLine"},
    {43, ResponseKind::Enabler, 220, "CeObjectDiagonalLine"},
    {44, ResponseKind::Enabler, 214, "CeObjectEllipse"},
    {45, ResponseKind::Command, 201, "CmObjectSelect"},
    {46, ResponseKind::Enabler, 201, "CeObjectSelect"},
    {47, ResponseKind::Command, 115, "CmZoomToLabel"},
    {48, ResponseKind::Command, 116, "CmZoomToPage"},
    {49, ResponseKind::Command, 117, "CmZoomToElements"},
    {50, ResponseKind::Enabler, 117, "CeZoomToElements"},
    {51, ResponseKind::Command, 204, "CmObjectText"},
    {52, ResponseKind::Command, 208, "CmObjectVarText"},
    {53, ResponseKind::Enabler, 204, "CeObjectText"},
    {54, ResponseKind::Enabler, 208, "CeObjectText"},
    {55, ResponseKind::Command, 211, "CmObjectParagraph"},
    {56, ResponseKind::Command, 212, "CmObjectVarParagraph"},
    {57, ResponseKind::Enabler, 211, "CeObjectParagraph"},
    {58, ResponseKind::Enabler, 212, "CeObjectParagraph"},
    {59, ResponseKind::Command, 213, "CmObjectRTFText"},
    {60, ResponseKind::Enabler, 213, "CeObjectRTFText"},
    {61, ResponseKind::ChildNotification, kRichEditChild, "EvRTFSelChange"},
    {62, ResponseKind::Notification, VN_COMMIT, "VnCommit"},
    {63, ResponseKind::OcEvent, OC_VIEWGETSCALE, "EvOcViewGetScale"},
    {64, ResponseKind::OcEvent, OC_VIEWGETSITERECT, "EvOcViewGetSiteRect"},
    {65, ResponseKind::OcEvent, OC_VIEWSETSITERECT, "EvOcViewSetSiteRect"},
    {66, ResponseKind::OcEvent, OC_VIEWPASTEOBJECT, "EvOcViewPasteObject"},
    {67, ResponseKind::OcEvent, OC_VIEWDROP, "EvOcViewDrop"},
    {68, ResponseKind::WindowMessage, WM_RESCANOLE, "WMRescanOLE"},
    {69, ResponseKind::Enabler, 203, "CeObjectGraphics"},
    {70, ResponseKind::Enabler, 218, "CeObjectGraphics"},
    {71, ResponseKind::Enabler, 210, "CeObjectGraphics"},
    {72, ResponseKind::Command, 203, "CmObjectGraphics"},
    {73, ResponseKind::Command, 218, "CmObjectGraphicsClipart"},
    {74, ResponseKind::Command, 210, "CmObjectVarGraphics"},
    {75, ResponseKind::Enabler, 108, "CeAlign"},
    {76, ResponseKind::Command, 108, "CmAlign"},
    {77, ResponseKind::Enabler, 141, "CeLock"},
    {78, ResponseKind::Command, 141, "CmLock"},
    {79, ResponseKind::Enabler, 24323, "CeEditCopy"},
    {80, ResponseKind::Enabler, 24322, "CeEditCut"},
    {81, ResponseKind::Enabler, 24313, "CeEditInsertObject"},
    {82, ResponseKind::Enabler, 24314, "CeEditLinks"},
    {83, ResponseKind::Enabler, 24324, "CeEditPaste"},
    {84, ResponseKind::Enabler, 137, "CeEditPaste"},
    {85, ResponseKind::Enabler, 24312, "CeEditPasteLink"},
    {86, ResponseKind::Enabler, 24311, "CeEditPasteSpecial"},
    {87, ResponseKind::Command, 105, "CmViewMargins"},
    {88, ResponseKind::Enabler, 105, "CeViewMargins"},
    {89, ResponseKind::Command, 720, "CmViewFrontPage"},
    {90, ResponseKind::Enabler, 720, "CeViewFrontPage"},
    {91, ResponseKind::Command, 721, "CmViewBackPage"},
    {92, ResponseKind::Enabler, 721, "CeViewBackPage"},
    {93, ResponseKind::Command, 506, "CmDatabaseEdit"},
    {94, ResponseKind::Command, 503, "CmDatabaseDelete"},
    {95, ResponseKind::Enabler, 506, "CeDatabase"},
    {96, ResponseKind::Enabler, 503, "CeDatabase"},
    {97, ResponseKind::Command, 202, "CmObjectBarcode"},
    {98, ResponseKind::Command, 209, "CmObjectVarBarcode"},
    {99, ResponseKind::Enabler, 202, "CeObjectBarcode"},
    {100, ResponseKind::Enabler, 209, "CeObjectBarcode"},
    {101, ResponseKind::WindowMessage, WM_KEYDOWN, "EvKeyDown"},
    {102, ResponseKind::WindowMessage, WM_SYSKEYDOWN, "EvSysKeyDown"},
    {103, ResponseKind::WindowMessage, WM_SYSKEYUP, "EvSysKeyUp"},
    {104, ResponseKind::WindowMessage, WM_KEYUP, "EvKeyUp"},
    {105, ResponseKind::WindowMessage, WM_SETFOCUS, "EvSetFocus"},
    {106, ResponseKind::WindowMessage, WM_KILLFOCUS, "EvKillFocus"},
    {107, ResponseKind::WindowMessage, WM_MDIACTIVATE, "TOleWindow::EvMDIActivate"},
    {108, ResponseKind::WindowMessage, WM_CHAR, "EvChar"},
    {109, ResponseKind::Enabler, 601, "CeEditSelectAll"},
    {110, ResponseKind::Command, 601, "CmEditSelectAll"},
    {111, ResponseKind::Enabler, 707, "CeSelectAllText"},
    {112, ResponseKind::Command, 707, "CmSelectAllText"},
    {113, ResponseKind::Enabler, 708, "CeSelectAllParagraph"},
    {114, ResponseKind::Command, 708, "CmSelectAllParagraph"},
    {115, ResponseKind::Enabler, 709, "CeSelectAllRTF"},
    {116, ResponseKind::Command, 709, "CmSelectAllRTF"},
    {117, ResponseKind::Enabler, 710, "CeSelectAllBarcode"},
    {118, ResponseKind::Command, 710, "CmSelectAllBarcode"},
    {119, ResponseKind::Enabler, 711, "CeSelectAllGraphics"},
    {120, ResponseKind::Command, 711, "CmSelectAllGraphics"},
    {121, ResponseKind::Enabler, 712, "CeSelectAllRectangle"},
    {122, ResponseKind::Command, 712, "CmSelectAllRectangle"},
    {123, ResponseKind::Enabler, 713, "CeSelectAllLine"},
    {124, ResponseKind::Command, 713, "CmSelectAllLine"},
    {125, ResponseKind::Enabler, 714, "CeSelectAllElipse"},
    {126, ResponseKind::Command, 714, "CmSelectAllElipse"},
    {127, ResponseKind::Enabler, 715, "CeSelectAllInverse"},
    {128, ResponseKind::Command, 715, "CmSelectAllInverse"},
    {129, ResponseKind::Command, 113, "CmFileLabelSetup"},
    {130, ResponseKind::Command, 743, "CmPopupLabelSetup"},
    {131, ResponseKind::Command, 178, "CmFileFormPrinting"},
    {132, ResponseKind::Enabler, 178, "CeFileFormPrinting"},
    {133, ResponseKind::Command, 136, "CmObjectEdit"},
    {134, ResponseKind::Enabler, 136, "CeObjectEdit"},
    {135, ResponseKind::Command, 716, "CmDefaultZoom"},
    {136, ResponseKind::Command, 408, "CmObjectVariableEdit"},
    {137, ResponseKind::Enabler, 408, "CeObjectVariableEdit"},
    {138, ResponseKind::Command, 158, "CmObjectBarcodeProps"},
    {139, ResponseKind::Enabler, 158, "CeObjectBarcodeProps"},
    {140, ResponseKind::Command, 432, "CmObjectDatabaseEdit"},
    {141, ResponseKind::Enabler, 432, "CeObjectDatabaseEdit"},
    {142, ResponseKind::Command, 433, "CmObjectFunctionEdit"},
    {143, ResponseKind::Enabler, 433, "CeObjectFunctionEdit"},
    {144, ResponseKind::Command, 745, "CmObjectAdvAnchoringSetup"},
    {145, ResponseKind::Enabler, 745, "CeObjectAdvAnchoringSetup"},
    {146, ResponseKind::Command, 114, "CmViewZoom"},
    {147, ResponseKind::Command, 120, "CmDirectZoom"},
    {148, ResponseKind::Enabler, 120, "CeDirectZoom"},
    {149, ResponseKind::Enabler, 121, "CeUndoDirectZoom"},
    {150, ResponseKind::Command, 121, "CmUndoDirectZoom"},
    {151, ResponseKind::Enabler, 602, "CeEditUnSelectAll"},
    {152, ResponseKind::Command, 602, "CmEditUnSelectAll"},
    {153, ResponseKind::Command, 603, "CmSelectOne"},
    {154, ResponseKind::Command, 604, "CmUnSelectOne"},
    {155, ResponseKind::Enabler, 122, "CePassToClient"},
    {156, ResponseKind::Enabler, 123, "CePassToClient"},
    {157, ResponseKind::Command, 122, "CmPassToClient"},
    {158, ResponseKind::Command, 123, "CmPassToClient"},
    {159, ResponseKind::Enabler, 812, "CePassToClient"},
    {160, ResponseKind::Enabler, 813, "CePassToClient"},
    {161, ResponseKind::Command, 812, "CmPassToClient"},
    {162, ResponseKind::Command, 813, "CmPassToClient"},
    {163, ResponseKind::Enabler, 164, "CePassToClient"},
    {164, ResponseKind::Enabler, 747, "CePassToClient"},
    {165, ResponseKind::Command, 165, "CmPassToClient"},
    {166, ResponseKind::Command, 166, "CmPassToClient"},
    {167, ResponseKind::Enabler, 165, "CePassToClient"},
    {168, ResponseKind::Enabler, 166, "CePassToClient"},
    {169, ResponseKind::Command, 702, "CmPassToClient"},
    {170, ResponseKind::Command, 703, "CmPassToClient"},
    {171, ResponseKind::Command, 719, "CmPassToClient"},
    {172, ResponseKind::Enabler, 702, "CePassToClient"},
    {173, ResponseKind::Enabler, 703, "CePassToClient"},
    {174, ResponseKind::Enabler, 719, "CePassToClient"},
    {175, ResponseKind::Command, 704, "CmPassToClient"},
    {176, ResponseKind::Enabler, 704, "CePassToClient"},
    {177, ResponseKind::Command, 142, "CmTransAddRects"},
    {178, ResponseKind::Command, 650, "CmSetNormalPrintLayout"},
    {179, ResponseKind::Command, 651, "CmSetRotatedPrintLayout"},
    {180, ResponseKind::Command, 186, "CmTransAddRects2"},
    {181, ResponseKind::WindowMessage, WM_MOUSEWHEEL, "EvMouseWheel"},
    {182, ResponseKind::Command, 430, "CmObjectVarTextEx"},
    {183, ResponseKind::Command, 431, "CmObjectVarBarcodeEx"},
    {184, ResponseKind::Command, 413, "CmObjectVarTextEx"},
    {185, ResponseKind::Command, 414, "CmObjectVarTextEx"},
    {186, ResponseKind::Command, 415, "CmObjectVarTextEx"},
    {187, ResponseKind::Command, 416, "CmObjectVarTextEx"},
    {188, ResponseKind::Command, 421, "CmObjectVarTextEx"},
    {189, ResponseKind::Command, 423, "CmObjectVarParagraphEx"},
    {190, ResponseKind::Command, 424, "CmObjectVarParagraphEx"},
    {191, ResponseKind::Command, 425, "CmObjectVarParagraphEx"},
    {192, ResponseKind::Command, 426, "CmObjectVarParagraphEx"},
    {193, ResponseKind::Command, 427, "CmObjectVarParagraphEx"},
    {194, ResponseKind::Command, 417, "CmObjectVarBarcodeEx"},
    {195, ResponseKind::Command, 418, "CmObjectVarBarcodeEx"},
    {196, ResponseKind::Command, 419, "CmObjectVarBarcodeEx"},
    {197, ResponseKind::Command, 420, "CmObjectVarBarcodeEx"},
    {198, ResponseKind::Command, 422, "CmObjectVarBarcodeEx"},
    {199, ResponseKind::WindowMessage, WM_IME_CHAR, "EvWmImeChar"},
    {200, ResponseKind::WindowMessage, WM_SIDEBARSETCOLOR, "EvSidebarSetColor"},
    {201, ResponseKind::WindowMessage, WM_SIDEBARNEWBARCODE, "EvSidebarNewBarcode"},
    {202, ResponseKind::Command, 809, "CmAddGuideline"},
    {203, ResponseKind::Enabler, 809, "CeAddGuideline"},
    {204, ResponseKind::Command, 807, "CmEditGuideline"},
    {205, ResponseKind::Enabler, 807, "CeEditGuideline"},
    {206, ResponseKind::Command, 806, "CmDeleteGuideline"},
    {207, ResponseKind::Enabler, 806, "CeDeleteGuideline"},
    {208, ResponseKind::Command, 808, "CmDeleteAllGuidelines"},
    {209, ResponseKind::Enabler, 808, "CeDeleteAllGuidelines"},
    {210, ResponseKind::Command, 221, "CmObjectCurvedText"},
    {211, ResponseKind::Enabler, 221, "CeObjectText"},
};

// Adds to the design view fixture the cleanup of process-wide state and a way to ask whether a
// command is enabled. The lock tests below build on it too.
class DesignViewResponses : public DesignViewFixture {
protected:
  // Tests install a main frame or application services that are locals of the test body, so the
  // pointers are cleared before the base teardown, which could otherwise still reach them through
  // the view. CurrentVariableType is global as well and would carry a preset into the next test.
  void TearDown() override {
    InstallMainFrame(nullptr);
    InstallAppServices(nullptr);
    CurrentVariableType = kNoVariableType;
    DesignViewFixture::TearDown();
  }
  // Sends a fresh enabler through the view, as a menu or toolbar would. Both conditions are
  // needed: an id that no handler answers counts as disabled, whatever state the enabler started
  // with.
  bool enabled(int id) {
    TCommandEnabler enabler(id);
    view.CommandEnable(enabler);
    return enabler.WasHandled() && enabler.IsEnabled();
  }
};

// The preset each variable-kind tool sets.
const std::map<int, int> kPresets{{413, 2}, {414, 1}, {415, 3}, {416, 4}, {421, 5}, {430, 6},
                                  {423, 2}, {424, 1}, {425, 3}, {426, 4}, {427, 5},
                                  {417, 2}, {418, 1}, {419, 3}, {420, 4}, {422, 5}, {431, 6}};

// Walks the expected list and the real table side by side, sends each entry's message to one and
// the same view and checks which entry took it. Effects of earlier messages therefore stay in
// place for later ones, and the order of the list is part of the test.
TEST_F(DesignViewResponses, EachEntryReachesItsHandlerWithItsId) {
  const std::span<const ViewResponse> table = Table();
  // Stops the test on a difference in length, because the loop indexes both lists with the same i.
  ASSERT_EQ(table.size(), kExpected.size());
  ClientFrame frame;
  InstallMainFrame(&frame);
  // Kind and id together form the key. The same number may stand once as a command and once as an
  // enabler, as 24325 does in entries 15 and 17, but a repeated pair would be a second entry for
  // one message.
  std::set<std::pair<ResponseKind, int>> seen;
  // The dialogs some commands run end as on Cancel.
  QTimer cancel;
  // A modal dialog runs its own event loop inside Respond, so the test's code cannot go on until
  // it closes. The timer still fires in that inner loop and ends the dialog from there; without it
  // the test would hang.
  QObject::connect(&cancel, &QTimer::timeout, [] {
    // The cast gives null when no modal widget is open or when it is not a QDialog, and the tick
    // then does nothing.
    if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget()))
      dialog->reject();
  });
  // The timer repeats every 10 ms, so it also closes a second dialog that opens after the first,
  // and it serves all entries of the loop.
  cancel.start(10);
  for (size_t i = 0; i < kExpected.size(); ++i) {
    const Entry& expected = kExpected[i];
    // Names the entry in every failure of this round, for example "20 CmFilePrint".
    SCOPED_TRACE(std::to_string(expected.number) + " " + expected.handler);
    EXPECT_EQ(table[i].kind, expected.kind);
    EXPECT_EQ(table[i].id, expected.id);
    EXPECT_STREQ(table[i].handler, expected.handler);
    // insert reports false in second when the pair was there already.
    EXPECT_TRUE(seen.insert({expected.kind, expected.id}).second) << "a second entry for the message";

    // The enabler and the records are made anew for each entry, so no answer can be left over from
    // the one before.
    TCommandEnabler enabler(expected.id);
    voraView::TMinMaxInfo limits;
    TRect site(12, 34, 56, 78);
    int scale = 0;
    // Every message carries the enabler, a nonzero lParam and a point, whatever its kind, so one
    // initializer serves all entries. Designated initializers must keep the order in which
    // ViewMessage declares its fields.
    ViewMessage message{.kind = expected.kind, .id = expected.id, .enabler = &enabler, .lParam = 1,
                        .point = TPoint(400, 300)};
    // Four messages need a record of their own type, and it is picked by id alone. An entry added
    // to the table whose handler works on a record needs a branch here; for the rest the record
    // keeps its default.
    if (expected.id == WM_GETMINMAXINFO)
      message.record = &limits;
    else if (expected.id == OC_VIEWGETSITERECT || expected.id == OC_VIEWSETSITERECT)
      message.record = &site;
    else if (expected.id == OC_VIEWGETSCALE)
      message.record = &scale;
    // The lists are emptied so that comparing with a one-element vector proves that this message,
    // and no other, was passed on exactly once.
    frame.commands.clear();
    frame.enablers.clear();
    frame.barEnablers.clear();
    // Without this reset a leftover preset could pass for a fresh one: entries 182 and 183, ids
    // 430 and 431, both expect 6, so the second would succeed even if its handler set nothing.
    CurrentVariableType = kNoVariableType;
    // Respond returns the entry that took the message, or null when none did.
    const ViewResponse* took = view.Respond(message);
    // A context menu opened by the message is hidden again, so that it does not stay on screen
    // while the later entries are sent.
    if (QMenu* menu = view.GetContextMenu())
      menu->hide();
    // Stops the test here, because the next line reads through the pointer.
    ASSERT_NE(took, nullptr);
    EXPECT_STREQ(took->handler, expected.handler);
    // A std::string is needed for the comparisons by value and for ends_with; comparing the const
    // char* directly would compare addresses.
    const std::string handler = expected.handler;
    if (handler == "CmPassToClient") {
      // The handler's name alone would not show that the id was kept. One handler serves many ids
      // here, and the client must get the one that was sent.
      EXPECT_EQ(frame.commands, std::vector<int>{expected.id});
    } else if (handler == "CePassToClient") {
      EXPECT_EQ(frame.enablers, std::vector<int>{expected.id});
    } else if (handler == "CeDatabase") {
      // The database enablers are offered to the bars and not to the client, so they are looked
      // for in the other list.
      EXPECT_EQ(frame.barEnablers, std::vector<int>{expected.id});
    } else if (handler.ends_with("Ex")) {
      // The 17 handlers whose names end in "Ex" are told apart by id: 413 must set 2 and 414 must
      // set 1, though both reach CmObjectVarTextEx. at() throws for an id without a preset, so a
      // new entry of this sort also needs a line in kPresets.
      EXPECT_EQ(CurrentVariableType, kPresets.at(expected.id));
    } else if (expected.kind == ResponseKind::Enabler) {
      // Just the fact of an answer is checked. Whether the command is on or off depends on what
      // the earlier messages did to the view; the lock tests below look at that.
      EXPECT_TRUE(enabler.WasHandled());
    }
  }
  // The id 24326 is not in the table, and the null result is what lets a caller offer the message
  // elsewhere.
  ViewMessage notTheViews;
  notTheViews.id = 24326;
  EXPECT_EQ(view.Respond(notTheViews), nullptr) << "a command of the accelerators that the view leaves to others";
}

// An application held by a print job.
class PrintingApplication : public voraAppServices {
public:
  // Any count above zero would do; the application counts as held while it is not 0.
  int GetBusyCount() const override { return 1; }
};

// The enablers that decide by the editing-allowed test; the others ask the client or the database
// bar, look at the label's form or zoom, or stay on for margin mode itself.
bool FollowsTheLocks(const ViewResponse& entry) {
  // The exceptions are listed by id, so a new enabler is held to the lock rule unless it is added
  // here. Commands never pass the test, even with an id that is not in the list.
  static const std::set<int> kOthers{105, 117, 120, 121, 178, 503, 506, 122, 123, 164, 165, 166,
                                     702, 703, 704, 719, 747, 812, 813};
  return entry.kind == ResponseKind::Enabler && !kOthers.contains(entry.id);
}

// The name becomes the suffix of the generated test's name.
struct LockCase {
  std::string name;
  // 0 the label's design lock, 1 margin mode, 2 a print job holding the application.
  int lock;
};

// The fixture already derives from testing::Test, so the parameter comes in through
// WithParamInterface; TestWithParam would bring in a second testing::Test base.
class ViewEnablerLocks : public DesignViewResponses, public testing::WithParamInterface<LockCase> {};

// Notes which commands are enabled with no lock, applies one lock and then asks for the same ids
// again. Comparing with the state before shows that the lock itself switched them off.
TEST_P(ViewEnablerLocks, DisableWhatIsEnabledWithoutThem) {
  // Selects the box, which cut, copy and delete need in order to be enabled at all; the clipboard
  // text on the next line does the same for the paste commands.
  click(onBoxEdge());
  QGuiApplication::clipboard()->setText(QStringLiteral("text to paste"));
  std::vector<int> enabledIds;
  // Enablers that are off already are left out, since they would pass the check after the lock
  // without proving anything.
  for (const ViewResponse& entry : Table())
    if (FollowsTheLocks(entry) && enabled(entry.id))
      enabledIds.push_back(entry.id);
  // Guards against an empty or shrunken list, with which the last loop would pass without checking
  // much. Cut, copy, paste, paste at a point and delete must be in it.
  for (const int id : {24322, 24323, 24324, 137, 24325})
    EXPECT_NE(std::find(enabledIds.begin(), enabledIds.end(), id), enabledIds.end()) << id;
  // Declared outside the switch because the installed pointer must stay valid for the checks
  // below; inside a case block it would be gone by then.
  PrintingApplication busy;
  switch (GetParam().lock) {
  // The design lock is a setting of the label and is set directly, whereas margin mode is entered
  // through the view's own command and the busy state comes from the application.
  case 0: label().GetSettings().bDesignLocked = true; break;
  case 1: view.CmViewMargins(); break;
  default: InstallAppServices(&busy); break;
  }
  for (const int id : enabledIds)
    EXPECT_FALSE(enabled(id)) << id;
  // The clipboard belongs to the whole process, so the text would otherwise be there for the tests
  // that follow.
  QGuiApplication::clipboard()->clear();
}

// Each lock runs as a test of its own with a fresh fixture, so none of them has to be taken back.
INSTANTIATE_TEST_SUITE_P(Locks, ViewEnablerLocks,
                         testing::Values(LockCase{"DesignLock", 0}, LockCase{"MarginMode", 1}, LockCase{"Busy", 2}),
                         [](const testing::TestParamInfo<LockCase>& info) { return info.param.name; });

}  // namespace
