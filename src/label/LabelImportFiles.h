#pragma once
// What the label's import asks of the program's label documents; the storage fills it in while an
// application is installed (InstallAppServices).

#include <QString>

class TLabel;

class LabelImportFiles {
public:
  // The open dialog's filter of label files and its folder; false when the program has no label
  // documents.
  virtual bool GetOpenFilter(QString& filter, QString& folder) = 0;
  // The label of the file: of its open document, or of a document opened read-only without reports
  // for the import and closed by CloseImportSource. Null when the file cannot be opened.
  virtual TLabel* OpenImportSource(const QString& path) = 0;
  virtual void CloseImportSource() = 0;

protected:
  ~LabelImportFiles() = default;
};

// The installed documents' side of the import, or null.
LabelImportFiles* CurrentImportFiles();
void InstallImportFiles(LabelImportFiles* files);
