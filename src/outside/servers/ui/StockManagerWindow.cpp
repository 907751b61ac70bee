/*
 * Edits the server's stocks in a table and writes the whole table back on Save. Load copies each
 * stock into a row; the fields without a column ride along as data roles on the type cell. One
 * text box serves all rows: when the current cell changes, KeepDescription stores the text on the
 * row being left and ShowDescription loads that of the new one. Save first keeps the text still in
 * the box, then checks the stocks and hands the list to the server only when all pass; accept
 * closes the window only after that succeeds.
 */
#include "outside/servers/ui/StockManagerWindow.h"

#include "outside/servers/ServerTexts.h"
#include "outside/servers/StockDataKeys.h"
#include "outside/servers/StockManagerServer.h"

#include <QDialogButtonBox>
#include <QHeaderView>
#include <QHBoxLayout>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTextBlock>
#include <QTextCursor>
#include <QVBoxLayout>

namespace {

enum StockColumn { kTypeColumn, kNameColumn, kQuantityColumn, kMinimumColumn, kColumns };
// Kept on the type cell: what the table does not show.
constexpr int kDescriptionRole = Qt::UserRole;
constexpr int kDevModeRole = Qt::UserRole + 1;
constexpr int kPictureRole = Qt::UserRole + 2;

using ServerTexts::Text;

// The description shows this many lines of a stock's data, of this many characters, without
// scrolling.
constexpr int kDescriptionLines = 18, kDescriptionColumns = 64;

// What is wrong with a line of a stock's data, in the user's words.
QString ProblemText(const StockDataKeys::Problem& problem) {
  using StockDataKeys::Problem;
  const QString line = QString::number(problem.line);
  switch (problem.what) {
  case Problem::NoKey:
    // Both values go in by one call of arg, so a %1 or %2 inside the user's text is not taken for
    // a place to fill.
    return Text(96118, "Line %1: \"%2\" has no key.").arg(line, problem.value);
  case Problem::UnknownKey:
    return Text(96119, "Line %1: \"%2\" is not a key of a stock.").arg(line, problem.key);
  case Problem::NotWholeNumber:
    return Text(96120, "Line %1: \"%2\" takes a whole number, not \"%3\".").arg(line, problem.key, problem.value);
  case Problem::NotNumber:
    return Text(96121, "Line %1: \"%2\" takes a number with a decimal point, not \"%3\".")
        .arg(line, problem.key, problem.value);
  }
  return {};
}

} // namespace

StockManagerWindow::StockManagerWindow(StockManagerServer& server, QWidget* parent)
    : QDialog(parent), server_(server), table_(new QTableWidget(0, kColumns)), description_(new QPlainTextEdit) {
  setObjectName(QStringLiteral("StockManagerWindow"));
  setWindowTitle(Text(96110, "Stock Management"));
  table_->setHorizontalHeaderLabels({Text(96111, "Type"), Text(96112, "Name"), Text(96113, "Quantity"),
                                     Text(96114, "Minimum")});
  table_->horizontalHeader()->setStretchLastSection(true);
  table_->setSelectionBehavior(QAbstractItemView::SelectRows);
  // Keeping comes before showing, since showing overwrites the box. When no row was current,
  // previous is -1 and nothing is kept.
  connect(table_, &QTableWidget::currentCellChanged, this, [this](int row, int, int previous, int) {
    KeepDescription(previous);
    ShowDescription(row);
  });

  auto* add = new QPushButton(Text(96115, "&Add"));
  auto* remove = new QPushButton(Text(96116, "&Remove"));
  connect(add, &QPushButton::clicked, this, &StockManagerWindow::AddRow);
  connect(remove, &QPushButton::clicked, this, &StockManagerWindow::RemoveSelectedRows);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Save | QDialogButtonBox::Close);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

  auto* rowButtons = new QHBoxLayout;
  rowButtons->addWidget(add);
  rowButtons->addWidget(remove);
  rowButtons->addStretch();
  // The data are read and edited here line by line: the box shows a whole stock's data.
  description_->setMinimumHeight(description_->fontMetrics().lineSpacing() * kDescriptionLines);
  description_->setMinimumWidth(description_->fontMetrics().averageCharWidth() * kDescriptionColumns);
  // Without wrapping, a line on screen is a whole line of the data, which ShowProblem relies on
  // when it selects the line under the cursor.
  description_->setLineWrapMode(QPlainTextEdit::NoWrap);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(table_, 1);
  layout->addLayout(rowButtons);
  layout->addWidget(description_, 2);
  layout->addWidget(buttons);
  Load();
}

void StockManagerWindow::Load() {
  const QList<Stock> stocks = server_.Stocks();
  table_->setRowCount(int(stocks.size()));
  for (int row = 0; row < stocks.size(); ++row) {
    const Stock& stock = stocks[row];
    auto* type = new QTableWidgetItem(stock.type);
    type->setData(kDescriptionRole, stock.data);
    type->setData(kDevModeRole, stock.devMode);
    type->setData(kPictureRole, stock.picture);
    table_->setItem(row, kTypeColumn, type);
    table_->setItem(row, kNameColumn, new QTableWidgetItem(stock.name));
    table_->setItem(row, kQuantityColumn, new QTableWidgetItem(QString::number(stock.quantity)));
    table_->setItem(row, kMinimumColumn, new QTableWidgetItem(QString::number(stock.minimum)));
  }
}

void StockManagerWindow::ShowDescription(int row) {
  // Save reads this number to know which row the text in the box belongs to. Row -1, no current
  // row, empties and disables the box.
  descriptionRow_ = row;
  const QTableWidgetItem* type = row >= 0 ? table_->item(row, kTypeColumn) : nullptr;
  description_->setPlainText(type ? type->data(kDescriptionRole).toString() : QString());
  description_->setEnabled(type != nullptr);
}

void StockManagerWindow::KeepDescription(int row) {
  if (QTableWidgetItem* type = row >= 0 ? table_->item(row, kTypeColumn) : nullptr) {
    // The box ends its lines with a line feed alone; the stored data take a carriage return before
    // each one.
    QString text = description_->toPlainText();
    type->setData(kDescriptionRole, text.replace(QLatin1Char('\n'), QStringLiteral("\r\n")));
  }
}

void StockManagerWindow::AddRow() {
  const int row = table_->rowCount();
  table_->insertRow(row);
  // The cells must exist before the row becomes current, because that calls ShowDescription, which
  // reads the type cell; Save reads all four.
  for (int column = 0; column < kColumns; ++column)
    table_->setItem(row, column, new QTableWidgetItem(column >= kQuantityColumn ? QStringLiteral("0") : QString()));
  table_->setCurrentCell(row, kTypeColumn);
}

void StockManagerWindow::RemoveSelectedRows() {
  const QModelIndexList rows = table_->selectionModel()->selectedRows();
  QList<int> numbers;
  for (const QModelIndex& index : rows)
    numbers << index.row();
  // Rows go from the bottom up, as a removal renumbers the rows below it: with 1 and 3 selected,
  // removing 1 first would turn 3 into 2.
  std::sort(numbers.begin(), numbers.end(), std::greater<>());
  for (int row : numbers)
    table_->removeRow(row);
  descriptionRow_ = -1;
  ShowDescription(table_->currentRow());
}

bool StockManagerWindow::Save() {
  // Typing since the last change of cell is still only in the box, so it is stored before the rows
  // are read.
  KeepDescription(descriptionRow_);
  QList<Stock> stocks;
  for (int row = 0; row < table_->rowCount(); ++row) {
    const QTableWidgetItem* type = table_->item(row, kTypeColumn);
    Stock stock;
    stock.type = type->text().trimmed();
    stock.name = table_->item(row, kNameColumn)->text().trimmed();
    stock.quantity = table_->item(row, kQuantityColumn)->text().toInt();
    stock.minimum = table_->item(row, kMinimumColumn)->text().toInt();
    stock.data = type->data(kDescriptionRole).toString();
    stock.devMode = type->data(kDevModeRole).toByteArray();
    stock.picture = type->data(kPictureRole).toByteArray();
    // The first stock that fails ends the save before the server is called, so nothing has been
    // written.
    if (const auto problem = StockDataKeys::CheckStockData(stock.data)) {
      ShowProblem(row, stock, *problem);
      return false;
    }
    stocks << stock;
  }
  if (server_.SaveStocks(stocks, true))
    return true;
  QMessageBox::warning(this, windowTitle(),
                       server_.LastErrorMessage() + QLatin1Char('\n') + server_.LastDetailedErrorMessage());
  return false;
}

void StockManagerWindow::ShowProblem(int row, const Stock& stock, const StockDataKeys::Problem& problem) {
  table_->setCurrentCell(row, kTypeColumn);
  // The line at fault is the one the cursor stands on.
  QTextCursor cursor(description_->document()->findBlockByNumber(problem.line - 1));
  cursor.select(QTextCursor::LineUnderCursor);
  description_->setTextCursor(cursor);
  description_->setFocus();
  QMessageBox::warning(this, windowTitle(),
                       Text(96117, "The stock \"%1 / %2\" is not saved: its data do not read.").arg(stock.type, stock.name) +
                           QLatin1Char('\n') + ProblemText(problem));
}

// The Save button ends up here, as accept is virtual; after a failed save the dialog stays open
// with the edits in place.
void StockManagerWindow::accept() {
  if (Save())
    QDialog::accept();
}
