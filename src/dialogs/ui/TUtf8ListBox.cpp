/*
 * Paints and measures items that are stored as UTF-8 bytes. The delegate asks its source for the
 * row's bytes, the tab setting and the extent, and passes the drawing to PaintUtf8Item, which
 * reads colours and font from the control rather than from the style option. Only the first column
 * is shortened, by Utf8Prefix; the later ones are placed by DialogBaseUnitX.
 */
#include "dialogs/ui/TUtf8ListBox.h"

#include "platform/CodePages.h"

#include <QPainter>

namespace {

// The margin of a measured item: three borders.
constexpr int kWidthMargin = 3;

}  // namespace

QByteArray Utf8Prefix(const QByteArray& text, int limit) {
  if (text.size() <= limit)
    return text;
  // text[end] is the first byte left out. With the bytes 61 C3 A9 and limit 2, text[2] is the
  // continuation A9, so end drops to 1 and only 61 is kept. A negative limit gives an empty text.
  int end = std::max(limit, 0);
  // A continuation byte at the cut belongs to a character that does not fit.
  while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80)
    --end;
  return text.left(end);
}

int DialogBaseUnitX(const QFont& font) {
  const QFontMetrics metrics(font);
  // The average letter width, rounded: 52 letters 338 pixels wide give 338 / 26 = 13, then (13 +
  // 1) / 2 = 7.
  return (metrics.horizontalAdvance(QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz")) / 26 + 1) /
         2;
}

int Utf8ItemWidth(const QWidget& box, const QByteArray& text) {
  return box.fontMetrics().horizontalAdvance(CodePages::toWide(text)) + kWidthMargin;
}

void PaintUtf8Item(QPainter& painter, const QStyleOptionViewItem& option, const QWidget& control, int item,
                   const QByteArray& text, bool tabColumns) {
  const QRect rect = option.rect;
  const QPalette& palette = control.palette();
  painter.save();
  painter.fillRect(rect, palette.color(QPalette::Active, QPalette::Base));
  if (item < 0) {
    painter.restore();
    return;
  }
  QColor ink = palette.color(QPalette::Active, QPalette::Text);
  if (option.state & QStyle::State_Selected) {
    painter.fillRect(rect, palette.color(QPalette::Active, QPalette::Highlight));
    ink = palette.color(QPalette::Active, QPalette::HighlightedText);
  } else if (!control.isEnabled()) {
    ink = palette.color(QPalette::Disabled, QPalette::Text);
  }
  painter.setPen(ink);
  painter.setFont(control.font());
  if (!text.isEmpty()) {
    QByteArray first = text, second, third;
    if (tabColumns) {
      const QList<QByteArray> columns = text.split('\t');
      first = columns.value(0);
      if (columns.size() > 1) {
        // Only the first two tabs separate columns: "a\tb\tc\td" gives "a", "b" and "c\td".
        const int secondStart = int(first.size()) + 1;
        const int thirdTab = text.indexOf('\t', secondStart);
        second = text.mid(secondStart, thirdTab < 0 ? -1 : thirdTab - secondStart);
        third = thirdTab < 0 ? QByteArray() : text.mid(thirdTab + 1);
      }
    }
    const int baseline = rect.top() + painter.fontMetrics().ascent();
    painter.drawText(QPoint(rect.left(), baseline),
                     QString::fromUtf8(Utf8Prefix(first, Utf8ItemSource::kDrawnBytes)));
    if (tabColumns) {
      const int unit = DialogBaseUnitX(control.font());
      // Multiplying before dividing keeps the precision: a unit of 7 puts the columns at 140 and
      // 166 pixels.
      painter.drawText(QPoint(rect.left() + unit * Utf8ItemSource::kSecondColumn / 4, baseline),
                       CodePages::toWide(second));
      painter.drawText(QPoint(rect.left() + unit * Utf8ItemSource::kThirdColumn / 4, baseline),
                       CodePages::toWide(third));
    }
  }
  if (option.state & QStyle::State_HasFocus) {
    painter.setPen(QPen(ink, 1, Qt::DotLine));
    painter.setBrush(Qt::NoBrush);
    // A one pixel pen draws the right and bottom edges just outside the rectangle, hence the -1.
    painter.drawRect(rect.adjusted(0, 0, -1, -1));
  }
  painter.restore();
}

void Utf8ItemDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const {
  PaintUtf8Item(*painter, option, control, index.row(), source.ItemText(index.row()), source.UsesTabStops());
}

QSize Utf8ItemDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const {
  const QSize base = QStyledItemDelegate::sizeHint(option, index);
  return QSize(std::max(source.GetHorizontalExtent(), 1), base.height());
}
