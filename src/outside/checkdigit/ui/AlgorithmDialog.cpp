/*
 * Shows a table with one row per algorithm and refills its second column whenever the text in the
 * value box changes. The constructor creates the rows and cells; TryValue afterwards only replaces
 * the text of existing cells. A row's index is the algorithm's number, so one id addresses both
 * the library and the table. InstallAlgorithmDialog hands the library a callback that runs the
 * dialog modally.
 */
#include "outside/checkdigit/ui/AlgorithmDialog.h"

#include "outside/checkdigit/TAlgo.h"
#include "outside/servers/ServerTexts.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QTableWidget>
#include <QVBoxLayout>

// The dialog keeps a reference to algo, not a copy, so algo must outlive it.
AlgorithmDialog::AlgorithmDialog(const TAlgo& algo, int selected, QWidget* parent)
    : QDialog(parent), Algo(algo), Value(new QLineEdit(this)), Table(new QTableWidget(algo.GetCount(), 2, this)) {
  setWindowTitle(ServerTexts::Text(kTitle, "Check digits"));
  auto* form = new QFormLayout;
  form->addRow(ServerTexts::Text(kValueLabel, "&Value:"), Value);
  Table->setHorizontalHeaderLabels({ServerTexts::Text(kAlgorithmHeader, "Algorithm"), ServerTexts::Text(kCheckHeader, "Check digits")});
  Table->horizontalHeader()->setStretchLastSection(true);
  Table->verticalHeader()->hide();
  Table->setEditTriggers(QAbstractItemView::NoEditTriggers);
  Table->setSelectionBehavior(QAbstractItemView::SelectRows);
  for (int id = 0; id < algo.GetCount(); ++id) {
    Table->setItem(id, 0, new QTableWidgetItem(algo.GetName(id)));
    // The empty cell has to exist before TryValue runs: item() returns null for a cell that was
    // never set.
    Table->setItem(id, 1, new QTableWidgetItem);
  }
  if (selected >= 0 && selected < algo.GetCount())
    Table->selectRow(selected);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  connect(Value, &QLineEdit::textChanged, this, &AlgorithmDialog::TryValue);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(form);
  layout->addWidget(Table);
  layout->addWidget(buttons);
  TryValue();
}

void AlgorithmDialog::TryValue() {
  const QString value = Value->text();
  for (int id = 0; id < Algo.GetCount(); ++id) {
    // An empty box is not passed to Check, so the column stays blank instead of marking algorithms
    // as unsuited.
    const std::optional<QString> check = value.isEmpty() ? std::nullopt : Algo.Check(id, value);
    Table->item(id, 1)->setText(check ? *check : value.isEmpty() ? QString() : ServerTexts::Text(kUnsuited, "(not for this value)"));
  }
}

void InstallAlgorithmDialog() {
  TAlgo::SetAlgorithmDialog([](HWND, const TAlgo& algo, int selected) {
    AlgorithmDialog dialog(algo, selected);
    dialog.exec();
  });
}
