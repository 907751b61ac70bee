/*
 * Shows a table's fields as rows of check boxes and converts between them and a comma-joined order
 * text. The constructor parses the given order into two name lists and ticks the rows whose names
 * match; Order() reads the ticks back from top to bottom. Names in the given order that match no
 * field therefore drop out.
 */
#include "outside/servers/ui/DefineOrderForm.h"

#include "outside/servers/ServerTexts.h"

#include <QDialogButtonBox>
#include <QHeaderView>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

enum OrderColumn { FieldColumn, DescendingColumn };
// The leading space keeps a field named NODESC from being read as descending.
constexpr QLatin1String kDescending(" DESC");

// The item can be ticked but not edited, so its text stays the field name that Order() writes.
QTableWidgetItem* CheckItem(const QString& text, bool checked) {
  auto* item = new QTableWidgetItem(text);
  item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable);
  item->setCheckState(checked ? Qt::Checked : Qt::Unchecked);
  return item;
}

}  // namespace

DefineOrderForm::DefineOrderForm(const QString& table, const QStringList& fields, const QString& order, QWidget* parent)
    : QDialog(parent), fields_(new QTableWidget(int(fields.size()), 2, this)) {
  setWindowTitle(ServerTexts::Text(96160, QStringLiteral("Sort Order")) + QStringLiteral(" - ") + table);
  fields_->setHorizontalHeaderLabels({ServerTexts::Text(96161, QStringLiteral("Field")),
                                      ServerTexts::Text(96162, QStringLiteral("Descending"))});
  fields_->horizontalHeader()->setStretchLastSection(true);
  QStringList used, descending;
  for (const QString& item : order.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
    QString name = item.trimmed();
    if (name.endsWith(kDescending, Qt::CaseInsensitive)) {
      // "Size desc" loses its last five characters and becomes "Size", which goes into both lists.
      name = name.chopped(kDescending.size()).trimmed();
      descending << name;
    }
    used << name;
  }
  for (int row = 0; row < fields.size(); ++row) {
    fields_->setItem(row, FieldColumn, CheckItem(fields[row], used.contains(fields[row])));
    fields_->setItem(row, DescendingColumn, CheckItem(QString(), descending.contains(fields[row])));
  }
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(fields_, 1);
  layout->addWidget(buttons);
}

QString DefineOrderForm::Order() const {
  QStringList items;
  for (int row = 0; row < fields_->rowCount(); ++row) {
    const QTableWidgetItem* field = fields_->item(row, FieldColumn);
    // An unticked field is left out even when its Descending box is ticked.
    if (field->checkState() != Qt::Checked)
      continue;
    const bool descending = fields_->item(row, DescendingColumn)->checkState() == Qt::Checked;
    items << (descending ? field->text() + kDescending : field->text());
  }
  return items.join(QLatin1Char(','));
}
