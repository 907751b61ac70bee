/*
 * Paints a page outline that lies when the shown width exceeds the height and stands otherwise, so
 * a square page stands. Changes of size or orientation are stored first, then the widget and its
 * area in the parent are marked for repainting.
 */
#include "dialogs/ui/TLabelPreview.h"

#include "dialogs/LabelSetupIds.h"
#include "dialogs/ui/SetupPictures.h"
#include "label/TLabel.h"

#include <QPainter>

TLabelPreview::TLabelPreview(QWidget* parent, TLabel* label)
    : QWidget(parent), Label(label), Mark(ModulePicture(labelsetup::kOutlineBitmap)) {
  // Without a label the size stays invalid (-1 by -1), which paints as a standing page.
  if (label) {
    Shown = QSize(label->GetSettings().PageSizeX, label->GetSettings().PageSizeY);
    Landscape = label->GetOrientation() == 2;
  }
}

void TLabelPreview::DimChanged(QSize size) {
  Shown = size;
  InvalidateParent();
  update();
}

void TLabelPreview::SetOrientation(bool landscape) {
  // A repeated call with the same value must stop here, or it would transpose the size again and
  // turn the page back.
  if (landscape == Landscape)
    return;
  Landscape = landscape;
  Shown.transpose();
  InvalidateParent();
  update();
}

void TLabelPreview::InvalidateParent() {
  if (parentWidget())
    parentWidget()->update(geometry());
}

void TLabelPreview::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setPen(QPen(Qt::white, 1));
  painter.setBrush(Qt::NoBrush);
  const int cw = width(), ch = height();
  // QRect's corner points are inclusive, hence the -1. A wide page in a 120 by 60 widget gets
  // columns 0 to 119 and rows 10 to 49.
  const QRect outline = Shown.width() > Shown.height() ? QRect(QPoint(0, ch / 6), QPoint(cw - 1, ch - ch / 6 - 1))
                                                       : QRect(QPoint(cw / 6, 0), QPoint(cw - cw / 6 - 1, ch - 1));
  painter.drawRoundedRect(outline, cw / 12.0, ch / 12.0);
  if (!Mark.isNull())
    TransparentBlt(painter, (cw - Mark.width()) / 2, (ch - Mark.height()) / 2, Mark.width(), Mark.height(), Mark, 0, 0,
                   Mark.pixelColor(1, 1));
}
