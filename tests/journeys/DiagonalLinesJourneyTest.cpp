// Object > Diagonal line draws a line from the point pressed to the point released, whichever way
// the user drags; dragging a drawn line's end handle gives it the new box and the angle that goes
// with it. The lines keep their angles through a save and print along their diagonals.
#include "journeys/ClosingSteps.h"
#include "journeys/PrintedJourney.h"

#include "objects/TRectangle.h"
#include "support/LabelPrinter.h"

#include <QImage>

#include <algorithm>

namespace journeys {
namespace {

class DiagonalLines : public PrintedJourney {
protected:
  void TearDown() override {
    UserSteps user;
    closeEveryLabelDiscarding(user);
    PrintedJourney::TearDown();
  }
  // The label's diagonal lines, the highest first.
  static std::vector<TRectangle*> lines() {
    std::vector<TRectangle*> found;
    for (TObject* object : activeLabel()->GetObjects())
      if (auto* line = dynamic_cast<TRectangle*>(object); line && line->IsDiagonalLine())
        found.push_back(line);
    std::sort(found.begin(), found.end(), [](const TRectangle* a, const TRectangle* b) {
      return a->GetRect().top < b->GetRect().top;
    });
    return found;
  }
  static void drawLine(UserSteps& user, const TLPoint& from, const TLPoint& to) {
    chooseTool(user, voraView::CmObjectDiagonalLineId);
    dragOnLabel(user, from, to);
  }
  // The end of the line the pointer lies on after a drag from start to end: the tool starts the
  // line a little off the point pressed, so a box is compared within this.
  static constexpr int32_t kNear = 150;
  static void expectBox(const TRectangle& line, const TLRect& box) {
    const TLRect is = line.GetRect();
    for (const auto& [name, edge] : {std::pair{"left", &TLRect::left}, {"top", &TLRect::top},
                                     {"right", &TLRect::right}, {"bottom", &TLRect::bottom}})
      EXPECT_LE(std::abs(is.*edge - box.*edge), kNear) << name << " " << is.*edge << " " << box.*edge;
  }
  // The line runs from top-left to bottom-right of its box (quarters 1 and 3) or from bottom-left to
  // top-right (0 and 2).
  static bool fallsToTheRight(const TRectangle& line) { return line.TargetQuarter % 2 == 1; }
  // The box's diagonal the line runs along, or the other one, at the fraction of its way.
  static TLPoint onDiagonal(const TLRect& box, bool fallingToTheRight, double at) {
    const int32_t x = box.left + int32_t(std::lround(at * (box.right - box.left)));
    const int32_t fall = int32_t(std::lround(at * (box.bottom - box.top)));
    return TLPoint(x, fallingToTheRight ? box.top + fall : box.bottom - fall);
  }
  // Ink on the page within about half a millimetre of the label point.
  static bool inkNear(const QImage& page, const TLPoint& at) {
    return LabelPrinter::InkIn(page, onPage(TLRect(at.x - 50, at.y - 50, at.x + 50, at.y + 50))) > 0;
  }
};

TEST_F(DiagonalLines, AreDrawnEitherWaySizedByTheirHandlesSavedAndPrinted) {
  UserSteps user;
  newLabel(user);
  drawLine(user, TLPoint(1000, 1000), TLPoint(4000, 3000));
  drawLine(user, TLPoint(1000, 6000), TLPoint(4000, 4000));
  ASSERT_TRUE(user.Go()) << user.Failure().toStdString();
  ASSERT_EQ(lines().size(), 2u);
  TRectangle& falling = *lines()[0];
  TRectangle& rising = *lines()[1];
  EXPECT_TRUE(fallsToTheRight(falling));
  expectBox(falling, TLRect(1000, 1000, 4000, 3000));
  EXPECT_FALSE(fallsToTheRight(rising));
  expectBox(rising, TLRect(1000, 4000, 4000, 6000));

  // The falling line selected, its bottom-right end dragged further right: a flatter line.
  const int angleBefore = falling.Get_Rotation();
  const TLRect before = falling.GetRect();
  dragOnLabel(user, TLPoint((before.left + before.right) / 2, (before.top + before.bottom) / 2),
              TLPoint((before.left + before.right) / 2, (before.top + before.bottom) / 2));
  dragOnLabel(user, TLPoint(before.right, before.bottom), TLPoint(6000, 3000));
  ASSERT_TRUE(user.Go()) << user.Failure().toStdString();
  ASSERT_EQ(lines().size(), 2u);
  expectBox(*lines()[0], TLRect(before.left, before.top, 6000, 3000));
  EXPECT_TRUE(fallsToTheRight(*lines()[0]));
  EXPECT_NE(lines()[0]->Get_Rotation(), angleBefore);

  struct Kept {
    TLRect box;
    int angle;
    bool fallsToTheRight;
  };
  std::vector<Kept> drawn;
  for (const TRectangle* line : lines())
    drawn.push_back({line->GetRect(), line->Get_Rotation(), fallsToTheRight(*line)});
  const QString path = documents(QStringLiteral("diagonal-lines.lbl"));
  QFile::remove(path);
  saveAs(user, path);
  ASSERT_TRUE(user.Go()) << user.Failure().toStdString();
  closeEveryLabelDiscarding(user);
  open(user, path);
  ASSERT_TRUE(user.Go()) << user.Failure().toStdString();
  ASSERT_EQ(lines().size(), drawn.size());
  for (size_t i = 0; i < drawn.size(); ++i) {
    EXPECT_EQ(lines()[i]->GetRect(), drawn[i].box) << i;
    EXPECT_EQ(lines()[i]->Get_Rotation(), drawn[i].angle) << i;
  }

  printOne(user);
  ASSERT_TRUE(user.Go()) << user.Failure().toStdString();
  const QImage page(printedPage());
  ASSERT_FALSE(page.isNull());
  for (size_t i = 0; i < drawn.size(); ++i) {
    const Kept& line = drawn[i];
    for (const double at : {0.2, 0.35, 0.5, 0.65, 0.8})
      EXPECT_TRUE(inkNear(page, onDiagonal(line.box, line.fallsToTheRight, at))) << "line " << i << " at " << at;
    for (const double at : {0.2, 0.8})
      EXPECT_FALSE(inkNear(page, onDiagonal(line.box, !line.fallsToTheRight, at))) << "line " << i << " at " << at;
  }
}

}  // namespace
}  // namespace journeys
