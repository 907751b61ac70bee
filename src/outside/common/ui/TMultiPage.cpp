/*
 * Keeps a list of sections in step with a stack of page widgets. Each list row carries its section
 * name as user data, and the selected row decides what shows: a change of row looks up that
 * section's widget, making it if need be, and raises it. Switching the advanced mode rebuilds the
 * rows but leaves the widgets alone, so a page keeps its contents while it is not listed.
 */
#include "outside/common/ui/TMultiPage.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

TMultiPage::TMultiPage(QWidget* parent, std::vector<Page> table)
    : QDialog(parent), Table(std::move(table)), pList(new QListWidget(this)), pStack(new QStackedWidget(this)) {
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  pOk = buttons->button(QDialogButtonBox::Ok);
  pCancel = buttons->button(QDialogButtonBox::Cancel);
  connect(buttons, &QDialogButtonBox::accepted, this, &TMultiPage::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &TMultiPage::reject);
  connect(pList, &QListWidget::currentRowChanged, this, [this](int row) {
    // Clearing the list reports row -1; the stack then keeps its page until a new row is chosen.
    if (row >= 0)
      pStack->setCurrentWidget(SectionPage(pList->item(row)->data(Qt::UserRole).toString()));
  });
  pList->setFixedWidth(140);
  auto* body = new QHBoxLayout;
  body->addWidget(pList);
  body->addWidget(pStack, 1);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(body, 1);
  layout->addWidget(buttons);
  // Must follow the connection above, since the first selection made here is what brings up the
  // first page.
  fillList();
}

QWidget* TMultiPage::SectionPage(const QString& section) {
  for (const auto& [name, page] : Pages)
    if (name == section)
      return page;
  auto* page = new QWidget(pStack);
  pStack->addWidget(page);
  Pages.emplace_back(section, page);
  return page;
}

void TMultiPage::fillList() {
  // Read before clear, which drops the current item and with it the section to return to.
  const QString current = CurrentSection();
  pList->clear();
  for (const Page& entry : Table) {
    if (entry.flag == 1 && !bAdvanced)
      continue;
    auto* item = new QListWidgetItem(entry.title, pList);
    item->setData(Qt::UserRole, entry.section);
  }
  // Only the first fill, with nothing selected yet, asks for the table's first section. If the
  // section asked for has just been hidden, SetCurPage falls back to row 0.
  SetCurPage(current.isEmpty() && !Table.empty() ? Table.front().section : current);
}

void TMultiPage::SetAdvanced(bool advanced) {
  bAdvanced = advanced;
  fillList();
}

QStringList TMultiPage::ListedSections() const {
  QStringList sections;
  for (int row = 0; row < pList->count(); ++row)
    sections << pList->item(row)->data(Qt::UserRole).toString();
  return sections;
}

void TMultiPage::SetCurPage(const QString& section) {
  const int row = int(ListedSections().indexOf(section));
  pList->setCurrentRow(row >= 0 ? row : 0);
}

QString TMultiPage::CurrentSection() const {
  const QListWidgetItem* item = pList->currentItem();
  return item ? item->data(Qt::UserRole).toString() : QString();
}

void TMultiPage::accept() {
  if (CanClose())
    QDialog::accept();
}
