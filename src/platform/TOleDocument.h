#pragma once
// A storage document that holds OLE parts: sub-storages of embedded or linked objects. The parts
// are kept byte for byte in the document's storage and handed out as placeholders (TOcPart).

#include "platform/TOcPart.h"
#include "platform/TStorageDocument.h"

#include <memory>
#include <vector>

class TOleDocument : public TStorageDocument {
public:
  using TStorageDocument::TStorageDocument;

  // Prepares the document before it is opened; true when it may be opened.
  bool InitDoc() override { return true; }
  // The parts of the open document; none while it is not open.
  std::vector<std::shared_ptr<TOcPart>> GetParts();
};
