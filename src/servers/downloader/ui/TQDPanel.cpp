/*
 * Paints a panel with a title, an etched rule beside it and a description below, all placed from
 * kMargin and the current font's metrics. The setters only store a text and schedule a repaint
 * when it differs; paintEvent works out the whole layout anew each time. A change of the enabled
 * state repaints the panel as well and may pass the disabling on to its children.
 */
#include "servers/downloader/ui/TQDPanel.h"

#include <QEvent>
#include <QPainter>

TQDPanel::TQDPanel(QWidget* parent) : QFrame(parent) {
  setFrameShape(QFrame::NoFrame);
}

TQDPanel* TQDPanel::Header(QWidget* parent, const char* name, const char* title) {
  auto* panel = new TQDPanel(parent);
  panel->setObjectName(QLatin1String(name));
  panel->SetTitle(QString::fromUtf8(title));
  panel->SetDescription(QStringLiteral(" "));
  // Room for the title row only: paintEvent's description rectangle comes out at a height of -8
  // here, whatever the font.
  panel->setFixedHeight(QFontMetrics(panel->font()).height() + 2 * kMargin);
  return panel;
}

void TQDPanel::SetTitle(const QString& title) {
  if (title == title_)
    return;
  title_ = title;
  update();
}

void TQDPanel::SetDescription(const QString& description) {
  if (description == description_)
    return;
  description_ = description;
  update();
}

QPoint TQDPanel::RuleStart() const {
  if (title_.isEmpty())
    return {kMargin, kMargin};
  const QFontMetrics metrics(font());
  // For a title 100 pixels wide in a font 16 high this is (116, 16): 8 pixels past the title's end
  // and level with its middle.
  return {metrics.horizontalAdvance(title_) + 2 * kMargin, metrics.height() / 2 + kMargin};
}

void TQDPanel::DrawText(QPainter& painter, const QRect& rect, int flags, const QString& text) const {
  const int direction = layoutDirection() == Qt::RightToLeft ? Qt::AlignRight : Qt::AlignLeft;
  if (!isEnabled()) {
    // The light copy goes first, one pixel down and right, so that the dark text lies on top of
    // it.
    painter.setPen(palette().color(QPalette::Light));
    painter.drawText(rect.translated(1, 1), flags | direction, text);
    painter.setPen(palette().color(QPalette::Dark));
  } else {
    painter.setPen(palette().color(QPalette::WindowText));
  }
  painter.drawText(rect, flags | direction, text);
}

void TQDPanel::paintEvent(QPaintEvent* event) {
  QFrame::paintEvent(event);
  QPainter painter(this);
  const QFontMetrics metrics(font());
  const int height = title_.isEmpty() ? 0 : metrics.height();
  DrawText(painter, QRect(kMargin, kMargin, metrics.horizontalAdvance(title_), height), Qt::TextSingleLine, title_);
  const QPoint start = RuleStart();
  painter.setPen(palette().color(QPalette::Dark));
  painter.drawLine(start, QPoint(width() - kMargin, start.y()));
  painter.setPen(palette().color(QPalette::Light));
  painter.drawLine(start + QPoint(0, 1), QPoint(width() - kMargin, start.y() + 1));
  // With a title, a font height of 16 and a panel of 200 by 100 this is x 16, y 32, width 176,
  // height 60, which leaves 8 pixels free at the right and bottom.
  const QRect text(2 * kMargin, height + 2 * kMargin, width() - 3 * kMargin, this->height() - height - 3 * kMargin);
  DrawText(painter, text, Qt::TextWordWrap, description_);
}

void TQDPanel::changeEvent(QEvent* event) {
  QFrame::changeEvent(event);
  if (event->type() != QEvent::EnabledChange)
    return;
  update();
  // Disabling the direct children is enough, as Qt disables their descendants with them. The
  // explicit setEnabled(false) is what keeps them disabled when the panel is enabled again.
  if (!isEnabled() && disableAllControls_)
    for (QWidget* child : findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
      child->setEnabled(false);
}
