/*
 * Puts an optional label and a sunken line in one row, where the line's stretch gives it all the
 * width the label leaves.
 */
#include "outside/common/ui/TSeparator.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>

TSeparator::TSeparator(QWidget* parent, int id, const QString& heading) : QWidget(parent) {
  setObjectName(QString::number(id));
  auto* layout = new QHBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  if (!heading.isEmpty())
    layout->addWidget(new QLabel(heading, this));
  auto* line = new QFrame(this);
  line->setFrameShape(QFrame::HLine);
  line->setFrameShadow(QFrame::Sunken);
  layout->addWidget(line, 1);
}
