// The colour bar shows the colours the toolbar library holds, a printer's as they come, and checks
// the selection's colour unless the selection mixes colours; a click posts the colour's index.
#include "outside/bars/ToolbarLibrary.h"
#include "outside/bars/ui/BarsMessage.h"
#include "outside/bars/ui/ColorBar.h"

#include <QAbstractButton>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// What the bar posts, by message and index.
class Target : public QObject {
public:
  std::vector<std::pair<int, quintptr>> posted;

protected:
  bool event(QEvent* event) override {
    if (event->type() != BarsMessage::EventType())
      return QObject::event(event);
    const auto* message = static_cast<BarsMessage*>(event);
    posted.emplace_back(message->Message, message->WParam);
    return true;
  }
};

TEST(ColorBar, ShowsThePrintersColoursAndTheSelectionsOne) {
  Target target;
  ColorBar bar(&target, QStringLiteral("Colour"));
  bar.show();
  const TColor red(255, 0, 0), black(0, 0, 0);
  const TColor printer[] = {black, red};
  ToolbarLibrary().SetCustomColors(printer, 2, 0);
  ToolbarLibrary().SetSelectedColor(red, 0);
  ASSERT_NE(bar.ButtonOf(1), nullptr);
  EXPECT_EQ(bar.ButtonOf(2), nullptr) << "the printer has two colours";
  EXPECT_EQ(bar.ButtonOf(1)->icon().pixmap(16).toImage().pixelColor(8, 8), QColor(255, 0, 0));
  EXPECT_TRUE(bar.ButtonOf(1)->isChecked());
  EXPECT_FALSE(bar.ButtonOf(0)->isChecked());
  ToolbarLibrary().SetSelectedColor(red, 1);
  EXPECT_FALSE(bar.ButtonOf(1)->isChecked()) << "a selection of mixed colours";

  QTest::mouseClick(bar.ButtonOf(1), Qt::LeftButton);
  QCoreApplication::sendPostedEvents(&target);
  EXPECT_EQ(target.posted, (std::vector<std::pair<int, quintptr>>{{BarsMessage::kSidebarSetColor, 1}}));

  ToolbarLibrary().SetCustomColors(nullptr, 0, 0);
  EXPECT_NE(bar.ButtonOf(VBarsLibrary::kColorBarSize - 1), nullptr) << "the standard colours again";
}

}  // namespace
