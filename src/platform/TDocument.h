#pragma once
// A document of the class library, reduced to what its label reads and marks: the path of the
// file it was read from or saved to, whether it changed since, and its automation object.

#include "platform/AutoObject.h"

#include <QString>

#include <memory>

class TDocTemplate;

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
  // Expires when the document is deleted: what a client holds on to tells by it that the document
  // is gone.
  std::weak_ptr<const void> LifeToken() const { return Life; }

  // --- Document manager (TDocManager.cpp) ---
  // The template that made the document; null for a document made without one.
  TDocTemplate* GetTemplate() const { return Template; }
  void SetTemplate(TDocTemplate* tpl) { Template = tpl; }
  // The life of a managed document: InitDoc decides how its file is to be opened, Open reads it
  // (mode 0: as InitDoc decided), Commit writes it, Revert forgets the changes, Close lets the file
  // go. The base has no file: everything succeeds.
  virtual bool InitDoc() { return true; }
  virtual bool Open(int mode, const QString& streamName = {});
  virtual bool Close() { return true; }
  virtual bool Commit(bool force);
  virtual bool Revert(bool clear);
  // Whether the document lives inside another document's storage.
  virtual bool IsEmbedded() const { return false; }
  // Whether the document was opened so that it can be written.
  virtual bool CanWrite() const { return true; }
  // The name shown in captions: the file name, or the untitled text.
  virtual QString GetTitle() const;

private:
  QString DocPath;
  bool bDirty = false;
  std::shared_ptr<const int> Life = std::make_shared<const int>(0);
  TDocTemplate* Template = nullptr;
};
