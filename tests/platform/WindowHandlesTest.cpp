// The handles of the program's windows: a child widget's handle names it without making it a native
// window, a destroyed widget's handle finds nothing and is never given again, and one lookup finds
// both the registry's handles and a top-level window's native id.

#include "platform/WindowHandles.h"
#include "platform/ui/WidgetHandles.h"

#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

#include <memory>
#include <set>

namespace {

// A shown top-level window with a child, as the main window holds its views.
class ChildWindowHandles : public ::testing::Test {
protected:
  void SetUp() override {
    parent.resize(200, 100);
    child->setGeometry(10, 10, 50, 50);
    parent.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&parent));
  }

  QWidget parent;
  QWidget* child = new QWidget(&parent);
};

TEST_F(ChildWindowHandles, AChildsHandleNamesItAndLeavesItAndItsParentWithoutANativeWindow) {
  const HWND handle = WindowHandles::Of(*child);
  ASSERT_NE(handle, 0u);
  EXPECT_EQ(WindowHandles::Of(*child), handle) << "asked again, the handle stays";
  EXPECT_EQ(FindWidget(handle), child);
  EXPECT_EQ(OwnerWidget(handle), child);
  EXPECT_FALSE(child->testAttribute(Qt::WA_NativeWindow));
  EXPECT_FALSE(parent.testAttribute(Qt::WA_NativeWindow));
  EXPECT_EQ(child->internalWinId(), WId(0));
}

TEST_F(ChildWindowHandles, OneLookupFindsAHandleAndANativeId) {
  const HWND handle = WindowHandles::Of(*child);
  const HWND native = static_cast<HWND>(parent.winId());
  ASSERT_NE(native, 0u);
  EXPECT_NE(handle, native);
  EXPECT_EQ(FindWidget(native), &parent);
  EXPECT_EQ(FindWidget(handle), child);
  EXPECT_EQ(FindWidget(0), nullptr);
}

TEST_F(ChildWindowHandles, ADestroyedWidgetsHandleFindsNothingAndIsNotGivenAgain) {
  std::set<HWND> given{WindowHandles::Of(*child)};
  delete child;
  EXPECT_EQ(FindWidget(*given.begin()), nullptr);
  EXPECT_EQ(WindowHandles::Find(*given.begin()), nullptr);
  // New widgets, some of them at the freed addresses, each get a handle of their own.
  for (int i = 0; i < 20; ++i) {
    auto widget = std::make_unique<QWidget>(&parent);
    const HWND handle = WindowHandles::Of(*widget);
    EXPECT_TRUE(given.insert(handle).second) << "handle " << handle << " given twice";
    EXPECT_EQ(FindWidget(handle), widget.get());
  }
}

TEST(WindowHandles, ANumberNoWindowWasGivenFindsNothing) {
  QWidget window;
  const HWND handle = WindowHandles::Of(window);
  for (const HWND other : {handle + 1, handle + 1000, HWND(12345)})
    EXPECT_EQ(FindWidget(other), nullptr) << other;
}

// A handle passes through the automation layer as a positive Long, and is no X window id (whose
// top three bits are zero).
TEST(WindowHandles, AHandleIsAPositiveLongAboveTheXWindowIds) {
  QWidget window;
  const HWND handle = WindowHandles::Of(window);
  EXPECT_GE(handle, HWND(1) << 29);
  EXPECT_LE(handle, HWND(INT32_MAX));
}

}  // namespace
