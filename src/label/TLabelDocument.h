#pragma once
// What a label asks of the document that holds it (voraDocument of the storage fills it in).

class TLabelDocument {
public:
  // Reads the label's summary texts from the file's summary property sets, or writes them there.
  virtual bool LoadSaveProperties(bool save) = 0;

protected:
  ~TLabelDocument() = default;
};
