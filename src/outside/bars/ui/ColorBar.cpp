/*
 * Shows the library's colours as a grid of checkable buttons. Each notice from the library runs
 * Refill, which remakes the buttons if the colours differ from Shown and then sets the checks
 * again. Buttons and Shown run in parallel, so a button's index is also its colour's index and the
 * number a click posts. Arrange alone places the buttons, after a refill or a change of
 * orientation.
 */
#include "outside/bars/ui/ColorBar.h"

#include "outside/bars/ToolbarLibrary.h"
#include "outside/bars/ui/BarsMessage.h"

#include <QGridLayout>
#include <QIcon>
#include <QPainter>
#include <QPixmap>
#include <QToolButton>

namespace {

// The colours stand in this many rows (across) or columns (down).
constexpr int kLines = 2;
constexpr int kPictureSize = 16;

// A square of the colour in a dark frame, so that white shows on a white bar.
QIcon ColorPicture(TColor color) {
  QPixmap picture(kPictureSize, kPictureSize);
  picture.fill(color.ToQColor());
  QPainter painter(&picture);
  painter.setPen(QColor(0x2e, 0x34, 0x36));
  // The outline of a rectangle drawn with a one-pixel pen reaches one pixel past its width and
  // height, so 15 covers pixels 0 to 15.
  painter.drawRect(0, 0, kPictureSize - 1, kPictureSize - 1);
  return QIcon(picture);
}

}  // namespace

ColorBar::ColorBar(QObject* target, const QString& hint, QWidget* parent)
    : QWidget(parent), Target(target), Hint(hint), Grid(new QGridLayout(this)) {
  setObjectName(QStringLiteral("ColorBar"));
  Grid->setContentsMargins(0, 0, 0, 0);
  Grid->setSpacing(1);
  Refill();
  Listener = ToolbarLibrary().AddListener([this] { Refill(); });
}

ColorBar::~ColorBar() { ToolbarLibrary().RemoveListener(Listener); }

void ColorBar::SetOrientation(Qt::Orientation orientation) {
  Orientation = orientation;
  Arrange();
}

QAbstractButton* ColorBar::ButtonOf(int index) const {
  return index >= 0 && index < int(Buttons.size()) ? Buttons[size_t(index)] : nullptr;
}

// The buttons are made again only when the colours change; the check follows the selection.
void ColorBar::Refill() {
  const VBarsLibrary& library = ToolbarLibrary();
  if (library.ColorBar() != Shown) {
    Shown = library.ColorBar();
    // Deleting a button also takes it out of the grid and off the bar.
    for (QToolButton* button : Buttons)
      delete button;
    Buttons.clear();
    for (int index = 0; index < int(Shown.size()); ++index) {
      auto* button = new QToolButton(this);
      button->setObjectName(QStringLiteral("Color%1").arg(index));
      button->setIcon(ColorPicture(Shown[size_t(index)]));
      button->setAutoRaise(true);
      button->setCheckable(true);
      button->setToolTip(Hint);
      connect(button, &QToolButton::clicked, this, [this, index] {
        BarsMessage::Post(Target, BarsMessage::kSidebarSetColor, static_cast<quintptr>(index));
      });
      Buttons.push_back(button);
    }
    Arrange();
  }
  // With a flag other than 0 no button is checked; otherwise each button whose colour equals the
  // selected one is.
  const bool one = library.SelectedColorFlag() == 0;
  for (int index = 0; index < int(Buttons.size()); ++index)
    Buttons[size_t(index)]->setChecked(one && Shown[size_t(index)] == library.SelectedColor());
}

void ColorBar::Arrange() {
  // Buttons that already stand in the grid are taken out first, so that none keeps its old cell as
  // well.
  for (QToolButton* button : Buttons)
    Grid->removeWidget(button);
  // Rounds up, so an odd count leaves the last line short: 16 colours give 8 to a line, 5 give 3.
  // Without buttons this is 0, but then the loop that divides by it does not run.
  const int perLine = (int(Buttons.size()) + kLines - 1) / kLines;
  for (int index = 0; index < int(Buttons.size()); ++index) {
    const int line = index / perLine, place = index % perLine;
    if (Orientation == Qt::Horizontal)
      Grid->addWidget(Buttons[size_t(index)], line, place);
    else
      Grid->addWidget(Buttons[size_t(index)], place, line);
  }
}
