/*
 * Lets the user pick one of up to eight named form variants and keeps the choice as an index into
 * the names given. SetData() stores the names and fills the list, showing the dialog fills it
 * again, and done() records the index on acceptance.
 */
#include "dialogs/ui/TAdvancedExport.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QListWidget>
#include <QVBoxLayout>

TAdvancedExport::TAdvancedExport(QWidget* parent)
    : QDialog(parent), pList(new QListWidget(this)), pText(new QLabel(tr("Choose the form variant to export to:"), this)) {
  setWindowTitle(tr("Export to Form"));
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(pText);
  layout->addWidget(pList);
  layout->addWidget(buttons);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  connect(pList, &QListWidget::itemDoubleClicked, this, &QDialog::accept);
}

void TAdvancedExport::SetData(const std::array<QByteArray, 8>& newNames, int count) {
  names = {};
  // A count above the array's size is cut to it, and zero or less leaves the list empty. Each name
  // keeps at most 64 bytes.
  for (int i = 0; i < std::min<int>(count, int(names.size())); ++i)
    names[i] = newNames[i].left(64);
  SetupWindow();
}

void TAdvancedExport::showEvent(QShowEvent* event) {
  SetupWindow();
  QDialog::showEvent(event);
}

void TAdvancedExport::SetupWindow() {
  pList->clear();
  for (int i = 0; i < int(names.size()); ++i) {
    if (names[i].isEmpty())
      continue;
    auto* item = new QListWidgetItem(QString::fromLocal8Bit(names[i]), pList);
    // Empty names get no row, so the row can differ from the index: with names A, empty, C, the
    // second row stores 2.
    item->setData(Qt::UserRole, i);
  }
}

// OK and a double click both end here. An item can be current without being selected, so both are
// checked; without a choice the dialog stays open. Cancel leaves nValueIndex alone.
void TAdvancedExport::done(int result) {
  if (result == QDialog::Accepted) {
    const QListWidgetItem* item = pList->currentItem();
    if (!item || !item->isSelected()) {
      pList->setFocus();
      return;
    }
    nValueIndex = item->data(Qt::UserRole).toInt();
  }
  QDialog::done(result);
}
