/*
 * Shows the records as table rows with a check box each and turns the checks back into text. The
 * constructor reads the incoming selection through Chosen and sets checks and quantities from it;
 * Selection walks the table and writes the same form again, so the user's choices live in the
 * table alone. Record numbers in the text count from 1, rows from 0.
 */
#include "outside/servers/ui/SelectRecordsForm.h"

#include "outside/servers/ServerTexts.h"

#include <QDialogButtonBox>
#include <QHeaderView>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include <map>

namespace {

// The quantities the selection text gives by record number (from 1).
std::map<int, int> Chosen(const QString& selection) {
  std::map<int, int> chosen;
  // "3*2,5" gives record 3 with quantity 2 and record 5 with quantity 1. A number that does not
  // read becomes 0 and is skipped; a quantity that does not read, or is negative, becomes 0; of a
  // number given twice the last quantity stays.
  for (const QString& item : selection.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
    const QStringList parts = item.split(QLatin1Char('*'));
    const int number = parts[0].trimmed().toInt();
    if (number > 0)
      chosen[number] = parts.size() > 1 ? std::max(0, parts[1].trimmed().toInt()) : 1;
  }
  return chosen;
}

}  // namespace

SelectRecordsForm::SelectRecordsForm(const RecordSelectionView& view, bool eachRecord, bool all,
                                     const QString& selection, QWidget* parent)
    : QDialog(parent),
      records_(new QTableWidget(int(view.records.size()), int(view.fields.size()) + (eachRecord ? 2 : 1), this)),
      eachRecord_(eachRecord) {
  setWindowTitle(ServerTexts::Text(96170, QStringLiteral("Select Records")));
  QStringList headers = {QStringLiteral("#")};
  headers << view.fields;
  if (eachRecord)
    headers << ServerTexts::Text(96171, QStringLiteral("Quantity"));
  records_->setHorizontalHeaderLabels(headers);
  records_->horizontalHeader()->setStretchLastSection(true);
  const std::map<int, int> chosen = Chosen(selection);
  for (int row = 0; row < int(view.records.size()); ++row) {
    const auto given = chosen.find(row + 1);
    auto* check = new QTableWidgetItem(QString::number(row + 1));
    check->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable);
    // all counts only when the text names no valid number. A number past the last record still
    // counts as named: "99" for five records leaves every row unchecked, even with all set.
    check->setCheckState(given != chosen.end() || (chosen.empty() && all) ? Qt::Checked : Qt::Unchecked);
    records_->setItem(row, 0, check);
    const QStringList& values = view.records[size_t(row)];
    for (int column = 0; column < view.fields.size(); ++column) {
      auto* value = new QTableWidgetItem(column < values.size() ? values[column] : QString());
      value->setFlags(Qt::ItemIsEnabled);
      records_->setItem(row, column + 1, value);
    }
    // Unlike the cells before it, this one keeps the default flags and can be edited.
    if (eachRecord)
      records_->setItem(row, int(view.fields.size()) + 1,
                        new QTableWidgetItem(QString::number(given != chosen.end() ? given->second : 1)));
  }
  auto* checkAll = new QPushButton(ServerTexts::Text(96172, QStringLiteral("&All")), this);
  auto* checkNone = new QPushButton(ServerTexts::Text(96173, QStringLiteral("&None")), this);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  buttons->addButton(checkAll, QDialogButtonBox::ActionRole);
  buttons->addButton(checkNone, QDialogButtonBox::ActionRole);
  connect(checkAll, &QPushButton::clicked, this, [this] { CheckAll(true); });
  connect(checkNone, &QPushButton::clicked, this, [this] { CheckAll(false); });
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(records_, 1);
  layout->addWidget(buttons);
  resize(640, 420);
}

void SelectRecordsForm::CheckAll(bool checked) {
  for (int row = 0; row < records_->rowCount(); ++row)
    records_->item(row, 0)->setCheckState(checked ? Qt::Checked : Qt::Unchecked);
}

QString SelectRecordsForm::Selection() const {
  QStringList items;
  // With three fields and quantities the columns are 0 for the number, 1 to 3 for the fields and 4
  // for the quantity. Without quantities this index goes unused.
  const int quantityColumn = records_->columnCount() - 1;
  for (int row = 0; row < records_->rowCount(); ++row) {
    if (records_->item(row, 0)->checkState() != Qt::Checked)
      continue;
    QString item = QString::number(row + 1);
    if (eachRecord_)
      item += QLatin1Char('*') + QString::number(std::max(0, records_->item(row, quantityColumn)->text().toInt()));
    items << item;
  }
  return items.join(QLatin1Char(','));
}
