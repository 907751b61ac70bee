// The underlined letters of the menu bar's menus in the assembled program: in an open menu, the
// letter of an item that no other item of the menu shares runs the item at once; a shared letter
// only moves the highlight from one item to the next.
#include "journeys/PrintedJourney.h"

#include <QMenu>

#include <memory>

namespace journeys {
namespace {

struct MenuKey {
  const char* name;
  // A command of the menu opened, the letter pressed in it and the command it runs.
  int inMenu;
  Qt::Key key;
  int runs;
};

class MenuKeys : public PrintedJourney, public ::testing::WithParamInterface<MenuKey> {};

// The commands of the rows.
constexpr int kSave = 24333, kValuesFromTheData = 166, kZoomToObjects = voraView::CmZoomToElementsId;

TEST_P(MenuKeys, AnItemsOwnLetterRunsIt) {
  const MenuKey& row = GetParam();
  auto ran = std::make_shared<int>(0);
  UserSteps user;
  newLabel(user);
  saveAs(user, documents(QStringLiteral("menu-keys-%1.lbl").arg(QLatin1String(row.name))));
  // A changed label with an object: its Save and its zoom to the objects are offered.
  fixedText(user, TLPoint(1000, 1000), QStringLiteral("Keys"));
  user.At(*frame(), QStringLiteral("the letter in the menu"), [&row, ran](QWidget&) {
    VoraMenuBar& bar = frame()->GetMenuBar();
    QMenu* menu = bar.MenuOf(row.inMenu);
    ASSERT_NE(menu, nullptr);
    QObject::connect(menu, &QMenu::triggered, menu, [ran](QAction* item) { *ran = item->data().toInt(); });
    for (QAction* top : bar.actions())
      if (top->menu() == menu)
        QTest::mouseClick(&bar, Qt::LeftButton, {}, bar.actionGeometry(top).center());
    ASSERT_TRUE(menu->isVisible());
    QTest::keyClick(menu, row.key);
    const bool stillOpen = menu->isVisible();
    QObject::disconnect(menu, &QMenu::triggered, menu, nullptr);
    if (stillOpen)
      menu->close();
  });
  closeUnsaved(user);
  ASSERT_TRUE(user.Go()) << user.Failure().toStdString();
  EXPECT_EQ(*ran, row.runs);
}

INSTANTIATE_TEST_SUITE_P(Rows, MenuKeys,
                         ::testing::Values(MenuKey{"SaveInTheFileMenu", kSave, Qt::Key_S, kSave},
                                           MenuKey{"ValuesFromTheDataInTheViewMenu", kZoomToObjects, Qt::Key_V,
                                                   kValuesFromTheData},
                                           MenuKey{"ZoomToObjectsInTheViewMenu", kZoomToObjects, Qt::Key_J, kZoomToObjects}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace journeys
