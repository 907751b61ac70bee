/*
 * Paints the whole splash window itself, without child widgets: background, picture, title and a
 * status band. The title is settled at construction, while SetStatusMsg replaces the status text
 * and repaints.
 */
#include "dialogs/ui/TSplashDialog.h"

#include "core/ProjectRCVersion.h"
#include "dialogs/LabelSetupIds.h"
#include "dialogs/ui/SetupPictures.h"

#include <QPainter>

namespace {

const QColor kBackground(232, 238, 247);
const QColor kStatusBackground(200, 212, 232);

}  // namespace

TSplashDialog::TSplashDialog(QWidget* parent)
    : QDialog(parent, Qt::SplashScreen | Qt::FramelessWindowHint), Picture(ModulePicture(labelsetup::kProgramIcon)) {
  const ProjectRCVersion version;
  QString name, productVersion;
  // The title stays empty unless both the name and the version can be read.
  if (version.GetProductName(name) && version.GetProductVersion(productVersion))
    Title = name + " " + productVersion;
  setFixedSize(kWidth, kHeight);
}

void TSplashDialog::SetStatusMsg(const QString& text, const QString& detail) {
  Status = detail.isEmpty() ? text : text + " " + detail;
  // repaint draws before it returns; update would only queue a paint event for the event loop.
  repaint();
}

void TSplashDialog::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.fillRect(rect(), kBackground);
  if (!Picture.isNull())
    painter.drawImage(QPoint(24, 24), Picture);
  QFont title = font();
  title.setPixelSize(22);
  painter.setFont(title);
  painter.setPen(Qt::black);
  painter.drawText(QRect(80, 24, kWidth - 100, 40), Qt::AlignLeft | Qt::AlignVCenter, Title);
  // The band takes the bottom 28 of 220 rows, from 192 to 219. It is filled after the background,
  // which would otherwise cover it.
  const QRect status(0, kHeight - kStatusHeight, kWidth, kStatusHeight);
  painter.fillRect(status, kStatusBackground);
  QFont small = font();
  small.setPixelSize(12);
  painter.setFont(small);
  painter.drawText(status.adjusted(12, 0, -12, 0), Qt::AlignLeft | Qt::AlignVCenter, Status);
}
