/*
 * Paints buttons whose face is a picture: one handed in by the caller, one requested from a label
 * on first paint, and one loaded by id on each paint.
 */
#include "dialogs/ui/LabelButtons.h"

#include "dialogs/LabelSetupIds.h"
#include "dialogs/ui/SetupPictures.h"
#include "label/TLabel.h"
#include "platform/TDib.h"

#include <QPainter>
#include <QStyle>

// QImage shares its data until written to, so later drawing into the caller's image does not show
// here until this is called again.
void TLabelButton::SetMemDC(const QImage& picture, QSize size) {
  Picture = picture;
  PictureSize = size;
  update();
}

void TLabelButton::paintEvent(QPaintEvent* event) {
  QPushButton::paintEvent(event);
  if (Picture.isNull())
    return;
  QPainter painter(this);
  painter.drawImage(rect(), Picture, QRect(QPoint(0, 0), PictureSize));
}

void TLabelPreviewButton::paintEvent(QPaintEvent*) {
  if (!Label)
    return;
  // Set before the attempt, so a label without a preview is asked only once. After a resize the
  // first picture is stretched, not made anew.
  if (!bTried) {
    bTried = true;
    if (std::unique_ptr<TDib> dib = Label->GetPreviewDib(width(), height(), true, true))
      Picture = dib->ToImage();
  }
  QPainter painter(this);
  painter.fillRect(rect(), Qt::black);
  if (!Picture.isNull())
    painter.drawImage(rect(), Picture);
}

void TLabelIconButton::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  const QImage icon = ModulePicture(labelsetup::kProgramIcon);
  if (!icon.isNull())
    painter.drawImage(0, 0, icon);
  else
    style()->standardIcon(QStyle::SP_MessageBoxQuestion).paint(&painter, QRect(QPoint(0, 0), QSize(32, 32)));
}
