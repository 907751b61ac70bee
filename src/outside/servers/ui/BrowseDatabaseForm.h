#pragma once
// The database session's Browse dialog: the kind of data source (a SQLite file, an ODBC data source
// of unixODBC's list, a folder of text files with its mask and options), its password (masked) and
// the table, chosen from the data source's own list. Accepting gives the connection text and the
// table.

#include "outside/database/ConnectionText.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QStackedWidget;

class BrowseDatabaseForm : public QDialog {
  Q_OBJECT
public:
  enum Kind { SqliteFile, OdbcSource, TextFolder };

  BrowseDatabaseForm(const QString& connection, const QString& table, QWidget* parent = nullptr);

  // The connection text and the table of the choice (valid once accepted).
  QString Connection() const;
  QString Table() const;

  QComboBox* KindBox() const { return kind_; }
  QLineEdit* FileEdit() const { return file_; }
  QComboBox* SourceBox() const { return source_; }
  QLineEdit* FolderEdit() const { return folder_; }
  QLineEdit* MaskEdit() const { return mask_; }
  QCheckBox* DelimitedBox() const { return delimited_; }
  QLineEdit* DelimiterEdit() const { return delimiter_; }
  QLineEdit* SeparatorEdit() const { return separator_; }
  QLineEdit* PasswordEdit() const { return password_; }
  QListWidget* TableList() const { return tables_; }
  QLabel* ErrorLabel() const { return error_; }

  // Lists the tables of the data source as it is set now; the reason shows when it cannot be read.
  void ListTables();
  void accept() override;

private:
  QWidget* filePage();
  QWidget* sourcePage();
  QWidget* folderPage();
  ConnectionText chosen() const;
  void browseForFile();
  void browseForFolder();

  QComboBox* kind_;
  QStackedWidget* pages_;
  QLineEdit* file_;
  QComboBox* source_;
  QLineEdit* folder_;
  QLineEdit* mask_;
  QCheckBox* delimited_;
  QLineEdit* delimiter_;
  QLineEdit* separator_;
  QLineEdit* password_;
  QListWidget* tables_;
  QLabel* error_;
};
