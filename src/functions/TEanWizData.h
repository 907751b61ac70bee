#pragma once
// The record the GS1-128 wizard works on: the elements of the barcode in order, their temporary
// variables, the separators of the printed text and the sample. The barcode wizard makes it and
// owns it; it outlives the GS1-128 wizard and is turned into a GS1-128 function afterwards.

#include "functions/TAppIDData.h"
#include "variables/TVars.h"

#include <QByteArray>

#include <memory>
#include <vector>

class TLabel;

class TEanWizData {
public:
  static constexpr int kMaxRows = 512;

  explicit TEanWizData(TLabel* label);
  // Deletes every row (with its variable); of the variables left in the list, those that are used
  // or not prompted are only taken off it, the rest are deleted.
  ~TEanWizData();
  TEanWizData(const TEanWizData&) = delete;
  TEanWizData& operator=(const TEanWizData&) = delete;

  int GetRowCount() const { return int(Rows.size()); }
  TAppIDData* Row(int index) const { return Rows[size_t(index)].get(); }
  bool IsFull() const { return GetRowCount() >= kMaxRows; }
  // False (and the row is deleted) when the record holds kMaxRows rows already.
  bool AppendRow(std::unique_ptr<TAppIDData> row);
  // Takes the row at index out of the record; the caller owns it.
  std::unique_ptr<TAppIDData> TakeRow(int index);
  void InsertRow(int index, std::unique_ptr<TAppIDData> row);
  int IndexOf(const TAppIDData* row) const;

  TLabel* Label;
  TVars Variables;
  std::vector<std::unique_ptr<TAppIDData>> Rows;
  char LeftSeparator = '(';
  char RightSeparator = ')';
  QByteArray SampleData;
  QByteArray SampleText;
  bool bSSCC = false;
};
