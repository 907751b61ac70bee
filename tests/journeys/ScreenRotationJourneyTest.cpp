// The button in the corner of a label's window turns the label on screen by a quarter turn: the
// label's width and height change places and its objects turn with it, while the label prints as
// it did. The user finds the button enabled as the window opens.
#include "journeys/ClosingSteps.h"
#include "journeys/PrintedJourney.h"

#include "support/LabelPrinter.h"

#include <QImage>
#include <QToolButton>

namespace journeys {
namespace {

class ScreenRotation : public PrintedJourney {
protected:
  void TearDown() override {
    UserSteps user;
    closeEveryLabelDiscarding(user);
    PrintedJourney::TearDown();
  }
  // The smallest rectangle that holds the page's dark dots.
  static QRect inkBounds(const QImage& page) {
    QRect bounds;
    for (int y = 0; y < page.height(); ++y)
      for (int x = 0; x < page.width(); ++x)
        if (qGray(page.pixel(x, y)) < 128)
          bounds |= QRect(x, y, 1, 1);
    return bounds;
  }
  static QImage printedImage(UserSteps& user) {
    printOne(user);
    EXPECT_TRUE(user.Go()) << user.Failure().toStdString();
    return QImage(printedPage());
  }
};

TEST_F(ScreenRotation, TheButtonTurnsTheLabelOnScreenAndNotOnThePage) {
  UserSteps user;
  newLabel(user);
  chooseTool(user, voraView::CmObjectBoxId);
  dragOnLabel(user, TLPoint(1000, 500), TLPoint(3000, 1500));
  ASSERT_TRUE(user.Go()) << user.Failure().toStdString();
  const TLabelSettings before = activeLabel()->GetSettings();
  const QImage printedBefore = printedImage(user);
  ASSERT_FALSE(printedBefore.isNull());
  const TObject* box = activeLabel()->GetObjects().front();
  const TLRect upright = box->GetRect();

  user.At(*frame(), QStringLiteral("the rotation button"),
          [](QWidget&) { click(&activeChild()->GetRotateButton()); });
  ASSERT_TRUE(user.Go()) << user.Failure().toStdString();
  const TLabelSettings& turned = activeLabel()->GetSettings();
  EXPECT_EQ(turned.LabelSizeX, before.LabelSizeY);
  EXPECT_EQ(turned.LabelSizeY, before.LabelSizeX);
  const TLRect onScreen = box->GetRect();
  EXPECT_EQ(onScreen.right - onScreen.left, upright.bottom - upright.top);
  EXPECT_EQ(onScreen.bottom - onScreen.top, upright.right - upright.left);
  EXPECT_TRUE(app().GetDocManager()->GetCurrentDoc()->IsDirty());

  // The printer's page turns with the label: the page turned back shows the box where it was,
  // within a dot of rounding.
  const QImage turnedBack = printedImage(user).transformed(QTransform().rotate(-90));
  EXPECT_EQ(turnedBack.size(), printedBefore.size());
  const QRect was = inkBounds(printedBefore), is = inkBounds(turnedBack);
  ASSERT_FALSE(was.isEmpty());
  for (const auto& [name, edge] : {std::pair{"left", &QRect::left}, {"top", &QRect::top}, {"right", &QRect::right},
                                   {"bottom", &QRect::bottom}})
    EXPECT_LE(std::abs((is.*edge)() - (was.*edge)()), 1) << name;
}

}  // namespace
}  // namespace journeys
