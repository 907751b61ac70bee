#pragma once
// The document manager of the class library, without windows: it owns the document templates and
// the open documents, makes documents from templates (reading the file unless the document is new)
// and closes them after asking FlushDoc. The application's manager derives from it and adds the
// commands, the dialogs and the reports; the base asks nothing and reports nothing.

#include "platform/TDocTemplate.h"
#include "platform/TDocument.h"

#include <QString>

#include <memory>
#include <vector>

// The windows of the documents, which the main window fills in: told of each document made (a new
// view is wanted) and of each document about to be deleted (its windows go), and asked which
// document's window the user works in.
class TDocumentViews {
public:
  virtual ~TDocumentViews() = default;
  virtual void EvNewView(TDocument& document) = 0;
  virtual void EvCloseView(TDocument& document) = 0;
  // The document of the active window, however it became active; null when no document's window
  // is active.
  virtual TDocument* ActiveDocument() const = 0;
};

class TDocManager {
public:
  // Mode flags with the class library's numbers.
  enum : unsigned { dmMDI = 0x2, dmSaveEnable = 0x10 };
  // Texts of the class library's document reports.
  static constexpr int kUnableToOpen = 32504;

  explicit TDocManager(unsigned mode = 0) : Mode(mode) {}
  TDocManager(const TDocManager&) = delete;
  TDocManager& operator=(const TDocManager&) = delete;
  virtual ~TDocManager();

  unsigned GetMode() const { return Mode; }
  TDocTemplate* AddTemplate(std::unique_ptr<TDocTemplate> tpl);
  // The templates in the order they were added.
  std::vector<TDocTemplate*> GetTemplates() const;
  // The templates offered for opening: the visible ones.
  std::vector<TDocTemplate*> GetNewTemplates() const;
  // The templates offered for saving a document: hidden ones too (they are hidden from opening
  // only); with sameDoc only those that make documents of the document's class.
  std::vector<TDocTemplate*> GetSaveTemplates(const TDocument& document, bool sameDoc) const;
  // The open dialog's file types of the templates: "description|filter|" for each.
  static QString GetTemplateDescription(const std::vector<TDocTemplate*>& templates);

  // The windows told of documents made and deleted; none by default.
  void SetViews(TDocumentViews* views) { Views = views; }

  // Makes a document of the template. With dtNewDoc in flags the document stays without a path;
  // otherwise it takes the path and, for a template with dtAutoOpen, reads its file. Null when the
  // document refuses (reported through PostDocError); a failing factory may throw. The views are
  // told of the new document unless dtNoAutoView is in flags.
  TDocument* CreateDoc(TDocTemplate* tpl, const QString& path, unsigned flags);
  // The open document with that path; null when none has it.
  TDocument* FindDocument(const QString& path) const;
  const std::vector<std::unique_ptr<TDocument>>& GetDocuments() const { return Documents; }
  // The document the user works on. With windows it is the document of the active window, asked
  // each time, so that a command acts on the label the user sees whichever way its window became
  // active; a document without a window is never current then. Without windows it is the one made
  // last.
  TDocument* GetCurrentDoc() const { return Views ? Views->ActiveDocument() : CurrentDoc; }
  void SetCurrentDoc(TDocument* document) { CurrentDoc = document; }
  // Closes a document after FlushDoc allowed it and deletes it; false when it stays open.
  bool CloseDoc(TDocument* document);
  // Closes and deletes a document without asking.
  bool DeleteDoc(TDocument* document);

  // The number that tells untitled documents apart in captions: 1, 2, ... for each new one.
  int NextUntitledIndex() { return ++UntitledIndex; }

  // True when the document may be closed; the base allows every document.
  virtual bool FlushDoc(TDocument& document) { return true; }
  // Reports a document error with a text id; the answer of the report, 0 for none.
  virtual int PostDocError(TDocument& document, int id, unsigned style) { return 0; }

protected:
  std::vector<std::unique_ptr<TDocTemplate>>& TemplateList() { return Templates; }

private:
  unsigned Mode;
  std::vector<std::unique_ptr<TDocTemplate>> Templates;
  std::vector<std::unique_ptr<TDocument>> Documents;
  TDocument* CurrentDoc = nullptr;
  int UntitledIndex = 0;
  TDocumentViews* Views = nullptr;
};
