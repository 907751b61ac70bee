#pragma once
// The label import's access to the documents of the installed application's document manager.

#include "label/LabelImportFiles.h"

class TDocument;

class DocumentImportFiles : public LabelImportFiles {
public:
  bool GetOpenFilter(QString& filter, QString& folder) override;
  TLabel* OpenImportSource(const QString& path) override;
  void CloseImportSource() override;

private:
  // The document opened for the import, which its end closes.
  TDocument* OpenedHere = nullptr;
};
