// The MDI client's window (voraClientWindow) on Qt's offscreen platform: the child under a point of
// the screen, the walk over the children, and each change of the active child told to the child
// that lost it and the one that gained it (MDIChildActivation), and files dropped on it handed on
// in their order.
#include "printing/ui/voraClientWindow.h"

#include "core/FileDrop.h"
#include "printing/ui/MDIChildActivation.h"

#include <QApplication>
#include <QLabel>
#include <QMdiSubWindow>
#include <QMimeData>

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace {

class Activations : public QMdiSubWindow, public MDIChildActivation {
public:
  void EvMDIActivate(QMdiSubWindow* activated, QMdiSubWindow* deactivated) override {
    told.emplace_back(activated, deactivated);
  }
  std::vector<std::pair<QMdiSubWindow*, QMdiSubWindow*>> told;
};

class ClientWindow : public ::testing::Test {
protected:
  void SetUp() override {
    client.resize(800, 500);
    client.show();
    for (QRect place : {QRect(0, 0, 300, 200), QRect(350, 0, 300, 200)}) {
      auto* child = new Activations;
      child->setWidget(new QLabel(QStringLiteral("label")));
      client.addSubWindow(child);
      child->setGeometry(place);
      child->show();
      children.push_back(child);
    }
    QApplication::processEvents();
  }
  QPoint onScreen(const QPoint& inClient) { return client.viewport()->mapToGlobal(inClient); }

  voraClientWindow client;
  std::vector<Activations*> children;
};

TEST_F(ClientWindow, FindsTheChildUnderAScreenPoint) {
  EXPECT_EQ(client.FindDropChild(onScreen(QPoint(100, 100))), children[0]);
  EXPECT_EQ(client.FindDropChild(onScreen(QPoint(400, 150))), children[1]);
  // Between the children, below them, and outside the client.
  EXPECT_EQ(client.FindDropChild(onScreen(QPoint(320, 100))), nullptr);
  EXPECT_EQ(client.FindDropChild(onScreen(QPoint(100, 400))), nullptr);
  EXPECT_EQ(client.FindDropChild(onScreen(QPoint(-50, 100))), nullptr);
  // An inner window of a child finds its client.
  EXPECT_EQ(voraClientWindow::Of(children[1]->widget()), &client);
  QLabel loose;
  EXPECT_EQ(voraClientWindow::Of(&loose), nullptr);
  std::vector<QMdiSubWindow*> walked;
  client.ForEachChild([&walked](QMdiSubWindow& child) { walked.push_back(&child); });
  EXPECT_EQ(walked, (std::vector<QMdiSubWindow*>{children[0], children[1]}));
}

TEST_F(ClientWindow, TellsBothChildrenOfAnActivation) {
  client.setActiveSubWindow(children[0]);
  client.setActiveSubWindow(children[1]);
  QApplication::processEvents();
  ASSERT_FALSE(children[0]->told.empty());
  const auto switched = std::make_pair<QMdiSubWindow*, QMdiSubWindow*>(children[1], children[0]);
  EXPECT_EQ(children[0]->told.back(), switched);
  EXPECT_EQ(children[1]->told.back(), switched);
  EXPECT_EQ(client.GetActiveChild(), children[1]);
}

// The application's side of a drop: the bags it was given.
class DropRecorder : public IFileDropTarget {
public:
  void AddFiles(const std::vector<TFileDrop>& bag) override { bags.push_back(bag); }
  std::vector<std::vector<TFileDrop>> bags;
};

TEST_F(ClientWindow, HandsDroppedFilesOnInTheirOrder) {
  DropRecorder recorder;
  InstallFileDropTarget(&recorder);
  QMimeData data;
  data.setUrls({QUrl::fromLocalFile(QStringLiteral("/srv/labels/a.lbl")), QUrl(QStringLiteral("https://example.org/b.lbl"))});
  const QPoint point(400, 300);
  QDragEnterEvent enter(point, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(client.viewport(), &enter);
  EXPECT_TRUE(enter.isAccepted());
  QDropEvent drop(QPointF(point), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(client.viewport(), &drop);
  InstallFileDropTarget(nullptr);
  ASSERT_EQ(recorder.bags.size(), 1u);
  const std::vector<TFileDrop>& bag = recorder.bags.front();
  ASSERT_EQ(bag.size(), 2u);
  EXPECT_EQ(bag[0].WhoAmI(), QStringLiteral("/srv/labels/a.lbl"));
  EXPECT_EQ(bag[1].WhoAmI(), QStringLiteral("https://example.org/b.lbl"));
  EXPECT_EQ(bag[0].point, point);
  EXPECT_TRUE(bag[0].bInClient);
}

}  // namespace
