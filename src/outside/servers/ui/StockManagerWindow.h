#pragma once
// The stock management window of the stock-manager server: every stock in a table, where the
// user adds, edits and removes stocks, with the description of the current stock below the
// table. Saving writes the table to the server's database; a stock's DEVMODE block and picture
// are kept as they are.

#include "outside/servers/StockDataKeys.h"

#include <QDialog>

class QPlainTextEdit;
struct Stock;
class QTableWidget;
class StockManagerServer;

class StockManagerWindow : public QDialog {
public:
  StockManagerWindow(StockManagerServer& server, QWidget* parent = nullptr);

  QTableWidget* Table() const { return table_; }
  // The description (Key=Value lines) of the current stock.
  QPlainTextEdit* DescriptionEdit() const { return description_; }
  void AddRow();
  void RemoveSelectedRows();
  // Writes the table to the database, all or nothing; false (with a message shown) when a stock
  // is refused. A stock whose data do not read (StockDataKeys) is not saved: the window shows it
  // with the line at fault selected and names the line and the key.
  bool Save();

  void accept() override;

private:
  void Load();
  void ShowDescription(int row);
  void KeepDescription(int row);
  void ShowProblem(int row, const Stock& stock, const StockDataKeys::Problem& problem);

  StockManagerServer& server_;
  QTableWidget* table_;
  QPlainTextEdit* description_;
  int descriptionRow_ = -1;
};
