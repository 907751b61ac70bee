// The UTF-8 list and combo boxes under the offscreen platform: the item copy in step with the
// control, the whole bytes of long items, the columns and the focus rectangle on painted pixels,
// and the horizontal extent.
#include "dialogs/ui/TUtf8ListBox.h"

#include <QImage>
#include <QPainter>
#include <QStyleOptionViewItem>

#include <gtest/gtest.h>

namespace {

// Text goes in unsorted and is read back through both GetString and the control's own itemText, so
// a copy that files an item at another index than the control shows up at once.
TEST(Utf8Boxes, ASortedInsertKeepsTheCopyInStep) {
  TUtf8SortedComboBox box(nullptr, 346);
  for (const char* text : {"pear", "Apple", "fig", "\xc3\xa9t\xc3\xa9"})
    EXPECT_GE(box.AddString(text), 0);
  // The accented word comes last because its first byte, 0xC3, is above every ASCII letter. An
  // order by the rules of a language would put it between Apple and fig.
  const QList<QByteArray> sorted{"Apple", "fig", "pear", "\xc3\xa9t\xc3\xa9"};
  ASSERT_EQ(box.count(), 4);
  for (int i = 0; i < 4; ++i) {
    QByteArray text;
    EXPECT_EQ(box.GetString(text, i), sorted[i].size());
    EXPECT_EQ(text, sorted[i]);
    EXPECT_EQ(box.itemText(i), QString::fromUtf8(sorted[i]));
  }
  // DeleteString returns the number of items left, 4 - 1 = 3. Taking out "fig" moves "pear" from
  // index 2 to 1, and the copy has to move with the control.
  EXPECT_EQ(box.DeleteString(1), 3);
  QByteArray second;
  box.GetString(second, 1);
  EXPECT_EQ(second, "pear");
  EXPECT_EQ(box.itemText(1), "pear");
}

TEST(Utf8Boxes, GetStringGivesTheWholeBytesAndRefusesABadIndex) {
  TUtf8ListBox list(nullptr, 105);
  // 254 + 2 + 40 = 296 bytes, with the two-byte character at offsets 254 and 255. A copy cut at
  // 255 bytes would lose the tail and split that character.
  const QByteArray longText = QByteArray(254, 'a') + "\xc3\xa9" + QByteArray(40, 'b');
  list.AddString(longText);
  // The marker text tells a refused call that leaves its output alone from one that empties it.
  QByteArray text = "untouched";
  EXPECT_EQ(list.GetString(text, 0), 296);
  EXPECT_EQ(text, longText);
  text = "untouched";
  EXPECT_EQ(list.GetString(text, 1), -1);
  EXPECT_EQ(list.GetString(text, -1), -1);
  EXPECT_EQ(text, "untouched");
  // An insert past the end is refused and leaves the copy alone.
  EXPECT_LT(list.InsertString("x", 5), 0);
  EXPECT_EQ(list.GetCount(), 1);
  EXPECT_EQ(list.count(), 1);
}

struct PrefixCase {
  const char* name;
  QByteArray text;
  QByteArray drawn;
};

class Utf8Prefixes : public ::testing::TestWithParam<PrefixCase> {};

// The limit counts bytes, not characters, so a character that would cross byte 255 is left out as
// a whole.
TEST_P(Utf8Prefixes, EndWithAWholeCharacter) { EXPECT_EQ(Utf8Prefix(GetParam().text, 255), GetParam().drawn); }

// 254 letters and a two-byte character make 256 bytes; a plain cut at 255 would keep a lone 0xC3,
// so 254 remain. The three-byte character after 253 letters would leave two stray bytes, so 253
// remain. In the last case 253 + 2 is exactly 255: the character stays and only the "z" goes.
INSTANTIATE_TEST_SUITE_P(
    Cuts, Utf8Prefixes,
    ::testing::Values(PrefixCase{"Short", "abc", "abc"},
                      PrefixCase{"TwoByteCharacterAcrossTheLimit", QByteArray(254, 'a') + "\xc3\xa9",
                                 QByteArray(254, 'a')},
                      PrefixCase{"ThreeByteCharacterAcrossTheLimit", QByteArray(253, 'a') + "\xe2\x82\xac",
                                 QByteArray(253, 'a')},
                      PrefixCase{"CharacterEndingAtTheLimit", QByteArray(253, 'a') + "\xc3\xa9" + "z",
                                 QByteArray(253, 'a') + "\xc3\xa9"}),
    [](const auto& info) { return std::string(info.param.name); });

// Whether a pixel is far from the background colour.
bool inked(const QImage& image, int x, int y, QColor background) {
  // The differences of the three channels are added, at most 765, so the faint edge pixels of
  // smoothed text stay under the threshold.
  const QColor c = image.pixelColor(x, y);
  return std::abs(c.red() - background.red()) + std::abs(c.green() - background.green()) +
             std::abs(c.blue() - background.blue()) > 200;
}

// The first x at or after from whose column has ink in the rows of rect.
int firstInk(const QImage& image, const QRect& rect, int from, QColor background) {
  // The search runs column by column to the right edge of the image. Without ink the result is -1,
  // which fails the lower bounds checked on the later columns.
  for (int x = from; x < image.width(); ++x)
    for (int y = rect.top(); y <= rect.bottom(); ++y)
      if (inked(image, x, y, background))
        return x;
  return -1;
}

TEST(Utf8Boxes, TheColumnsStandAt80And95DialogUnits) {
  TUtf8ListBox list(nullptr, 119);
  list.SetUseTabStops(true);
  list.AddString("i\tl\tl");
  list.resize(400, 120);
  list.show();
  const QImage image = list.viewport()->grab().toImage();
  const QRect row = list.visualItemRect(list.item(0));
  const QColor background = list.palette().color(QPalette::Base);
  // Four horizontal dialog units make one base unit. With a base unit of 8 pixels the columns
  // start 80 * 8 / 4 = 160 and 190 pixels right of the row's left edge.
  const int unit = DialogBaseUnitX(list.font());
  const int second = row.left() + unit * 80 / 4, third = row.left() + unit * 95 / 4;
  // Two base units step over the narrow "i", so the next ink found belongs to the second column.
  // The three pixels allowed below leave room for the blank edge of a glyph.
  const int afterFirst = firstInk(image, row, row.left(), background) + unit * 2;
  const int secondInk = firstInk(image, row, afterFirst, background);
  EXPECT_GE(secondInk, second);
  EXPECT_LE(secondInk, second + 3);
  const int thirdInk = firstInk(image, row, secondInk + unit, background);
  EXPECT_GE(thirdInk, third);
  EXPECT_LE(thirdInk, third + 3);
  // Without tab stops the tabs are part of the first column.
  list.SetUseTabStops(false);
  list.viewport()->update();
  const QImage plain = list.viewport()->grab().toImage();
  EXPECT_LT(firstInk(plain, row, afterFirst, background), second);
}

TEST(Utf8Boxes, ASelectedItemGetsTheFocusRectangle) {
  TUtf8ListBox list(nullptr, 105);
  const QColor highlight = list.palette().color(QPalette::Active, QPalette::Highlight);
  const auto paint = [&](QStyle::State state) {
    // A new QImage of this size has undefined pixels, so the count of 0 without focus also needs
    // the painter to fill the whole top row with the highlight colour.
    QImage image(120, 18, QImage::Format_RGB32);
    QPainter painter(&image);
    QStyleOptionViewItem option;
    option.rect = image.rect();
    option.state = state;
    PaintUtf8Item(painter, option, list, 0, "", false);
    // Painting has to be finished before the pixels are read.
    painter.end();
    int marked = 0;
    for (int x = 0; x < image.width(); ++x)
      marked += inked(image, x, 0, highlight) ? 1 : 0;
    return marked;
  };
  // Selection alone leaves row 0 in the highlight colour; with the focus added, more than 20 of
  // its 120 pixels must stand out.
  EXPECT_EQ(paint(QStyle::State_Selected), 0);
  EXPECT_GT(paint(QStyle::State_Selected | QStyle::State_HasFocus), 20);
}

TEST(Utf8Boxes, TheExtentShrinksAfterADeleteAndStaysAfterAClear) {
  TUtf8ListBox list(nullptr, 105);
  list.AddString("short");
  list.AddString("a much, much longer item");
  const int widest = list.GetHorizontalExtent();
  EXPECT_EQ(widest, Utf8ItemWidth(list, "a much, much longer item"));
  list.DeleteString(1);
  // Deleting the widest item makes the extent fall back to the widest one left.
  EXPECT_EQ(list.GetHorizontalExtent(), Utf8ItemWidth(list, "short"));
  EXPECT_LT(list.GetHorizontalExtent(), widest);
  // ClearList removes the items but not the extent, which still has the width of "short" with
  // nothing in the list.
  const int kept = list.GetHorizontalExtent();
  list.ClearList();
  EXPECT_EQ(list.count(), 0);
  EXPECT_EQ(list.GetHorizontalExtent(), kept);
}

}  // namespace
