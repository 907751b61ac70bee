// The design view's pop-up menu in the assembled program: a right click on an object opens the menu
// whose items show what their commands' enablers say, as the menu bar's do.
#include "journeys/PrintedJourney.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMenu>

#include <map>

namespace journeys::popupmenu {

// The pop-up menu's items of an object, by the words they show.
constexpr const char *kProperties = "Properties...", *kAnchoring = "Anchoring...", *kVariable = "Variable...",
                     *kFunction = "Function...", *kPaste = "Paste";
using Items = std::map<QString, bool>;

struct PopupCase {
  const char* name;
  // Edit > Copy of the text before the right click: the clipboard holds a label object.
  bool copied;
  // A click on the text before the right click: it is selected.
  bool selected;
  Items enabled;
};

class PopupMenu : public PrintedJourney, public ::testing::WithParamInterface<PopupCase> {
protected:
  // Which of the items are enabled in the pop-up menu of a right click at the point; the menu is
  // closed with Escape.
  static Items popupAt(UserSteps& user, const TLPoint& at) {
    auto shown = std::make_shared<Items>();
    user.At(*frame(), QStringLiteral("a right click"), [at](QWidget&) {
      QTest::mouseClick(activeView()->viewport(), Qt::RightButton, {}, onView(at));
    });
    user.When(
        QStringLiteral("the pop-up menu"), [] { return QApplication::activePopupWidget(); },
        [shown](QWidget& menu) {
          for (const QAction* item : static_cast<QMenu&>(menu).actions())
            if (!item->isSeparator())
              (*shown)[item->text().remove(QLatin1Char('&'))] = item->isEnabled();
          QTest::keyClick(&menu, Qt::Key_Escape);
        });
    EXPECT_TRUE(user.Go()) << user.Failure().toStdString();
    Items asked;
    for (const auto& [words, on] : *shown)
      if (GetParam().enabled.contains(words))
        asked[words] = on;
    return asked;
  }
};

TEST_P(PopupMenu, ItemsShowWhatTheirEnablersSay) {
  QGuiApplication::clipboard()->clear();
  UserSteps user;
  newLabel(user);
  fixedText(user, TLPoint(1000, 1000), QStringLiteral("Menu"));
  ASSERT_TRUE(user.Go()) << user.Failure().toStdString();
  const TLRect text = activeLabel()->GetObjects().front()->Rect;
  const TLPoint on((text.left + text.right) / 2, (text.top + text.bottom) / 2);
  if (GetParam().copied) {
    command(user, "Edit > Copy", voraView::CmEditCopyId);
  }
  // The new text is selected; a click beside it leaves nothing selected, a click on it selects it.
  dragOnLabel(user, TLPoint(text.right + 1000, text.bottom + 1000), TLPoint(text.right + 1000, text.bottom + 1000));
  if (GetParam().selected)
    dragOnLabel(user, on, on);
  const Items shown = popupAt(user, on);
  closeUnsaved(user);
  ASSERT_TRUE(user.Go()) << user.Failure().toStdString();
  EXPECT_EQ(shown, GetParam().enabled);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, PopupMenu,
    ::testing::Values(
        // The object commands act on the selected object under the menu; a fixed text has no
        // variable or function; nothing to paste without a label object on the clipboard.
        PopupCase{"Unselected", false, false,
                  {{kProperties, false}, {kAnchoring, false}, {kVariable, false}, {kFunction, false}, {kPaste, false}}},
        PopupCase{"Selected", false, true,
                  {{kProperties, true}, {kAnchoring, true}, {kVariable, false}, {kFunction, false}, {kPaste, false}}},
        PopupCase{"SelectedAfterACopy", true, true,
                  {{kProperties, true}, {kAnchoring, true}, {kVariable, false}, {kFunction, false}, {kPaste, true}}}),
    [](const ::testing::TestParamInfo<PopupCase>& info) { return std::string(info.param.name); });

}  // namespace journeys::popupmenu
