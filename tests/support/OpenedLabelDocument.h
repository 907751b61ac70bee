#pragma once
// A label document opened from its file as the document manager opens it.

#include "storage/voraDocument.h"

#include <QString>

#include <memory>

// The document read from path, or none when it cannot be opened.
inline std::unique_ptr<voraDocument> OpenLabelDocument(const QString& path) {
  auto document = std::make_unique<voraDocument>();
  document->SetDocPath(path);
  if (!document->InitDoc() || !document->Open(document->GetOpenMode()))
    return nullptr;
  return document;
}
