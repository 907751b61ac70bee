// Edit > Paste follows the system clipboard in the main window on Qt's offscreen platform: the menu
// item and the bars' state that the enabling pass sets are on while the clipboard holds text, a label's
// objects or a picture, and off while it holds nothing the paste takes, however often it changes.
#include "outside/bars/ui/CommandBars.h"
#include "shell/ui/TVoraFrame.h"
#include "support/MainFrameFixture.h"
#include "view/voraView.h"

#include <QBuffer>
#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QMenu>
#include <QMimeData>

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using mainframe::MainFrameFixture;

class PasteEnabling : public MainFrameFixture {
protected:
  void SetUp() override {
    MainFrameFixture::SetUp();
    QGuiApplication::clipboard()->clear();
    open(writeLabel(QStringLiteral("paste.lbl")));
  }
  void TearDown() override {
    QGuiApplication::clipboard()->clear();
    MainFrameFixture::TearDown();
  }

  // Edit > Paste as the opened menu shows it.
  bool menuItemEnabled() {
    QMenu* menu = frame->GetMenuBar().MenuOf(voraView::CmEditPasteId);
    EXPECT_NE(menu, nullptr);
    if (!menu)
      return false;
    emit menu->aboutToShow();
    for (QAction* action : menu->actions())
      if (!action->menu() && action->data().toInt() == voraView::CmEditPasteId)
        return action->isEnabled();
    ADD_FAILURE() << "no Paste item";
    return false;
  }
  // The state the enabling pass gives the bars' Paste button.
  bool barStateEnabled() {
    frame->EnableCommands();
    const auto& states = frame->GetCommandStates();
    const auto paste = std::find_if(states.begin(), states.end(),
                                    [](const auto& state) { return state.Id == voraView::CmEditPasteId; });
    EXPECT_NE(paste, states.end());
    return paste != states.end() && paste->Enabled != 0;
  }
  void expectPaste(bool enabled, const char* offered) {
    EXPECT_EQ(menuItemEnabled(), enabled) << "menu, " << offered;
    EXPECT_EQ(barStateEnabled(), enabled) << "bars, " << offered;
  }
  static void offer(const QString& type, const QByteArray& bytes) {
    auto* mime = new QMimeData;
    mime->setData(type, bytes);
    QGuiApplication::clipboard()->setMimeData(mime);
  }
  static QByteArray png() {
    QImage image(8, 8, QImage::Format_RGB32);
    image.fill(Qt::blue);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
  }
};

TEST_F(PasteEnabling, FollowsEveryChangeOfTheClipboard) {
  expectPaste(false, "an empty clipboard");
  QGuiApplication::clipboard()->setText(QStringLiteral("Lot 42"));
  expectPaste(true, "text");
  offer(QStringLiteral("application/x-other-program"), "bytes");
  expectPaste(false, "another program's format only");
  offer(QStringLiteral("image/png"), png());
  expectPaste(true, "a PNG picture");
  QGuiApplication::clipboard()->clear();
  expectPaste(false, "the clipboard emptied");

  voraView& view = plainView();
  ASSERT_TRUE(view.EvCommand(voraView::CmEditSelectAllId));
  ASSERT_TRUE(view.EvCommand(voraView::CmEditCopyId));
  expectPaste(true, "the label's objects copied");
  QGuiApplication::clipboard()->clear();
  expectPaste(false, "the clipboard emptied again");
}

}  // namespace
