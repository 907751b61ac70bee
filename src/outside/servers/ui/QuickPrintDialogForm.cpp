#include "outside/servers/ui/QuickPrintDialogForm.h"

#include "outside/servers/ServerTexts.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QTableWidget>
#include <QVBoxLayout>

QuickPrintDialogForm::QuickPrintDialogForm(QuickPrintRequest& request, QWidget* parent)
    : QDialog(parent), request_(request), jobEdit_(new QLineEdit(request.jobText)),
      variables_(new QTableWidget(int(request.variables.size()), 2)) {
  setWindowTitle(ServerTexts::Text(96101, QStringLiteral("Quick Print")));
  variables_->setHorizontalHeaderLabels(
      {ServerTexts::Text(96102, QStringLiteral("Variable")), ServerTexts::Text(96103, QStringLiteral("Value"))});
  variables_->horizontalHeader()->setStretchLastSection(true);
  for (int row = 0; row < request.variables.size(); ++row) {
    auto* name = new QTableWidgetItem(request.variables[row].name);
    name->setFlags(name->flags() & ~Qt::ItemIsEditable);
    variables_->setItem(row, 0, name);
    variables_->setItem(row, 1, new QTableWidgetItem(request.variables[row].value));
  }
  auto* form = new QFormLayout;
  form->addRow(ServerTexts::Text(96104, QStringLiteral("Job:")), jobEdit_);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(form);
  layout->addWidget(variables_);
  layout->addWidget(buttons);
}

void QuickPrintDialogForm::accept() {
  request_.jobText = jobEdit_->text();
  for (int row = 0; row < request_.variables.size(); ++row)
    request_.variables[row].value = variables_->item(row, 1)->text();
  QDialog::accept();
}
