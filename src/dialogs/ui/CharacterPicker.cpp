/*
 * Shows a grid of single characters and copies the chosen one to the clipboard. Double-click and
 * OK both end in accept, which asks Chosen for the character and keeps the dialog open when there
 * is none. Cancel goes to reject and leaves the clipboard alone.
 */
#include "dialogs/ui/CharacterPicker.h"

#include <QClipboard>
#include <QDialogButtonBox>
#include <QGuiApplication>
#include <QHeaderView>
#include <QTableWidget>
#include <QVBoxLayout>

CharacterPicker::CharacterPicker(QWidget* parent) : QDialog(parent) {
  const int count = kLast - kFirst + 1;
  // Rounds up to whole rows: 0x20 to 0x24F is 560 characters, which fill 35 rows of 16.
  grid = new QTableWidget((count + kColumns - 1) / kColumns, kColumns, this);
  grid->horizontalHeader()->hide();
  grid->verticalHeader()->hide();
  grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
  grid->setSelectionMode(QAbstractItemView::SingleSelection);
  for (int i = 0; i < count; ++i) {
    auto* item = new QTableWidgetItem(QString(QChar(char16_t(kFirst + i))));
    item->setTextAlignment(Qt::AlignCenter);
    grid->setItem(i / kColumns, i % kColumns, item);
  }
  grid->resizeColumnsToContents();
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  connect(buttons, &QDialogButtonBox::accepted, this, &CharacterPicker::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &CharacterPicker::reject);
  connect(grid, &QTableWidget::itemDoubleClicked, this, &CharacterPicker::accept);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(grid);
  layout->addWidget(buttons);
}

QString CharacterPicker::Chosen() const {
  const QTableWidgetItem* item = grid->currentItem();
  // A cell can be current without being selected, and that does not count as a choice.
  return item && item->isSelected() ? item->text() : QString();
}

void CharacterPicker::accept() {
  const QString chosen = Chosen();
  if (chosen.isEmpty())
    return;
  QGuiApplication::clipboard()->setText(chosen);
  QDialog::accept();
}
