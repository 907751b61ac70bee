/*
 * Builds the preview pane, fits it into the grid of Qt's file dialog and turns selection changes
 * and button clicks into calls of virtual methods. The versions here do nothing but return a fixed
 * result; a derived dialog overrides them and fills the pane through the setters.
 */
#include "outside/common/ui/TPreviewOpenDialog.h"

#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

TPreviewOpenDialog::TPreviewOpenDialog(QWidget* parent, const QString& title, const QString& folder,
                                       const QStringList& filters)
    : QFileDialog(parent, title, folder), pPicture(nullptr), pPaneColumn(nullptr) {
  setNameFilters(filters);
  // The widget-based dialog has the grid looked up below; a native one has no Qt layout to take
  // the pane.
  setOption(QFileDialog::DontUseNativeDialog);
  setFileMode(QFileDialog::ExistingFile);
  setAcceptMode(QFileDialog::AcceptOpen);
  auto* pane = new QWidget(this);
  auto* column = pPaneColumn = new QVBoxLayout(pane);
  pPicture = new QLabel(pane);
  pPicture->setFixedSize(kPreviewSide, kPreviewSide);
  pPicture->setAlignment(Qt::AlignCenter);
  pPicture->setFrameShape(QFrame::Box);
  column->addWidget(pPicture);
  for (QLabel*& text : Texts) {
    text = new QLabel(pane);
    text->setWordWrap(true);
    text->setMaximumWidth(kPreviewSide);
    column->addWidget(text);
  }
  column->addStretch(1);
  // Qt's dialog lays itself out on a grid: the pane takes a column of its own at the right.
  if (auto* grid = qobject_cast<QGridLayout*>(layout()))
    grid->addWidget(pane, 0, grid->columnCount(), grid->rowCount(), 1);
  connect(this, &QFileDialog::currentChanged, this, [this](const QString& path) { SelectionChange(path); });
}

int TPreviewOpenDialog::SelectionChange(const QString&) { return 1; }

// Buttons keep the order they are added in: picture, three texts and stretch make five items, so
// the first button goes in at 4 and the next at 5.
QPushButton* TPreviewOpenDialog::AddPreviewButton(int id, const QString& text) {
  auto* button = new QPushButton(text, pPicture->parentWidget());
  button->setObjectName(QStringLiteral("Button%1").arg(id));
  // An auto-default button could become the dialog's default and take the Enter key from Open.
  button->setAutoDefault(false);
  // Below the texts, above the stretch that ends the column.
  pPaneColumn->insertWidget(pPaneColumn->count() - 1, button);
  connect(button, &QPushButton::clicked, this, [this, id] { ProcessWMCommand(id); });
  return button;
}

bool TPreviewOpenDialog::ProcessWMCommand(int) { return false; }

void TPreviewOpenDialog::SetPreview(const QImage& image) {
  if (image.isNull()) {
    pPicture->clear();
    return;
  }
  // The contents rectangle leaves out the frame: with a border of one pixel it is 158 by 158, so a
  // 320 by 160 image becomes 158 by 79. Smaller images are enlarged.
  pPicture->setPixmap(QPixmap::fromImage(image.scaled(pPicture->contentsRect().size(), Qt::KeepAspectRatio)));
}

// The line runs from 0 to 2; at throws for any other.
void TPreviewOpenDialog::SetPreviewText(int line, const QString& text) { Texts.at(line)->setText(text); }
