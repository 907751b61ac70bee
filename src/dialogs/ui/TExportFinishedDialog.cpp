/*
 * Builds the list, the caption and an OK button, then fills them through SetupWindow, which
 * therefore has to come last in the constructor.
 */
#include "dialogs/ui/TExportFinishedDialog.h"

#include "core/ResourceModule.h"
#include "dialogs/ui/DialogPlacing.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QListWidget>
#include <QVBoxLayout>

TExportFinishedDialog::TExportFinishedDialog(QWidget* parent, const QStringList& files, int captionId)
    : QDialog(parent), files_(new QListWidget(this)), caption_(new QLabel(this)) {
  files_->setObjectName(QStringLiteral("103"));
  caption_->setObjectName(QStringLiteral("104"));
  caption_->setWordWrap(true);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(caption_);
  layout->addWidget(files_);
  layout->addWidget(buttons);
  SetupWindow(files, captionId);
}

void TExportFinishedDialog::SetupWindow(const QStringList& files, int captionId) {
  CentreOnScreen(*this);
  files_->clear();
  files_->addItems(files);
  // With id 0 the caption keeps the empty text its label was made with. A loaded text is cut to
  // its first 512 characters; a shorter one is kept whole.
  if (captionId != 0)
    caption_->setText(ResourceText(captionId).left(kMaxCaption));
}
