// The bars' command states follow what changed them as soon as the events it caused are handled,
// with no timer to wait for: the system clipboard getting a text, a key that deletes the selection.
#include "outside/bars/ui/CommandBars.h"
#include "shell/ui/TVoraFrame.h"
#include "support/MainFrameFixture.h"
#include "view/voraView.h"

#include <QApplication>
#include <QClipboard>
#include <QGuiApplication>
#include <QTest>

#include <gtest/gtest.h>

namespace {

using mainframe::MainFrameFixture;

class CommandEnabling : public MainFrameFixture {
protected:
  void SetUp() override {
    MainFrameFixture::SetUp();
    QGuiApplication::clipboard()->clear();
    open(writeLabel(QStringLiteral("enabling.lbl")));
  }
  void TearDown() override {
    QGuiApplication::clipboard()->clear();
    MainFrameFixture::TearDown();
  }
  static bool onTheBars(int command) { return ToolbarLibrary().StateOf(command).enabled; }
};

TEST_F(CommandEnabling, TheBarsFollowAChangeOnceItsEventsAreHandled) {
  voraView& view = plainView();
  QApplication::processEvents();
  EXPECT_FALSE(onTheBars(voraView::CmEditPasteId)) << "an empty clipboard";
  EXPECT_FALSE(onTheBars(voraView::CmEditUndoId)) << "nothing done yet";

  QGuiApplication::clipboard()->setText(QStringLiteral("Lot 42"));
  QApplication::processEvents();
  EXPECT_TRUE(onTheBars(voraView::CmEditPasteId)) << "a text on the clipboard";

  ASSERT_TRUE(view.EvCommand(voraView::CmEditSelectAllId));
  QApplication::processEvents();
  EXPECT_TRUE(onTheBars(voraView::CmEditDeleteId)) << "the objects selected";
  QTest::keyClick(&view, Qt::Key_Delete);
  ASSERT_TRUE(view.GetLabel().GetObjects().empty()) << "the key deleted the selection";
  QApplication::processEvents();
  EXPECT_TRUE(onTheBars(voraView::CmEditUndoId)) << "a deletion to undo";
  EXPECT_FALSE(onTheBars(voraView::CmEditDeleteId)) << "nothing selected";
}

}  // namespace
