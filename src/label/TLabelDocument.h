#pragma once
// What a label asks of the document that holds it (voraDocument of the storage fills it in).

class TDocument;
class TLabel;

class TLabelDocument {
public:
  // The label, owned by the document; null once the document has handed it on.
  virtual TLabel* GetLabel() const = 0;
  // Reads the label's summary texts from the file's summary property sets, or writes them there.
  virtual bool LoadSaveProperties(bool save) = 0;

protected:
  ~TLabelDocument() = default;
};

// The label of a document; null for null or a document without one.
TLabel* IGetLabel(TDocument* document);
