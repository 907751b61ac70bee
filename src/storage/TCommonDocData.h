#pragma once
// The part of a label or stock document that owns its label. A new document either creates its
// label or adopts the one a format conversion or an import left for it in the hand-over global of
// its kind (SaveAsBinaryLabel for a label document, SaveAsStockLabel for a stock), which it then
// clears. The label is deleted with the record unless a conversion took it over (DetachLabel).

#include <memory>

class TLabel;

// Labels waiting for the next new document of their kind; null at rest.
extern TLabel* SaveAsBinaryLabel;
extern TLabel* SaveAsStockLabel;

class TCommonDocData {
public:
  // toOpen: the label is read from its file next (TLabel's toBeLoaded).
  explicit TCommonDocData(bool stock, bool toOpen = false);
  ~TCommonDocData();
  TCommonDocData(const TCommonDocData&) = delete;
  TCommonDocData& operator=(const TCommonDocData&) = delete;

  TLabel* GetLabel() const { return Label.get(); }
  // Forgets the label without deleting it; the caller takes it over.
  TLabel* DetachLabel() { return Label.release(); }

private:
  std::unique_ptr<TLabel> Label;
};
