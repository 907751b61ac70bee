#pragma once
// A document of the class library, reduced to what its label reads and marks: the path of the
// file it was read from or saved to, whether it changed since, and its automation object.

#include "platform/AutoObject.h"

#include <QString>

class TDocument {
public:
  TDocument() = default;
  explicit TDocument(const QString& path) : DocPath(path) {}
  TDocument(const TDocument&) = delete;
  TDocument& operator=(const TDocument&) = delete;
  virtual ~TDocument() = default;

  // Empty while the document was never saved.
  const QString& GetDocPath() const { return DocPath; }
  virtual bool SetDocPath(const QString& path);
  virtual bool IsDirty() const { return bDirty; }
  void SetDirty(bool dirty = true) { bDirty = dirty; }
  // The port a label document prints to when no other is given; null for documents without one.
  virtual QString* AutomaticPort() { return nullptr; }
  // The document's automation object; none for a document that offers none.
  virtual AutoObjectPtr GetUnknown() { return nullptr; }

private:
  QString DocPath;
  bool bDirty = false;
};
