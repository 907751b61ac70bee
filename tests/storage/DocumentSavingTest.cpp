// Saving through the document manager: Save As between the label forms and stocks, the refusals of Save As,
// the question before a changed document is closed, and the writability test of a save target.
#include "storage/voraDocManager.h"

#include "objects/TGraphics.h"
#include "objects/TOleObject.h"
#include "storage/TStockDocument.h"
#include "support/DocManagerFixture.h"
#include "support/ReadOnlyPath.h"

#include <QDir>

#include <functional>

#include <gtest/gtest.h>

namespace {

// Runs the document manager against scripted dialogs and checks what ends up on the disk and in
// its list of documents. A test queues the file dialog's result with choose and the replies to
// questions in answers, then calls a command such as CmFileSaveAs, FlushDoc or CloseDoc. What the
// manager showed is collected in plans, questions and reports, which grow through a test, so the
// expected counts include the dialogs of earlier opens. The checks then look at the current
// document, its path, template and dirty flag, and the files in the temporary folder.
class DocumentSaving : public DocManagerFixture {
protected:
  // The template position of each kind in the save dialog's list.
  int typeOf(TDocTemplate* tpl) const {
    const auto templates = manager.GetTemplates();
    // A template missing from the list gives the list's size, one past the last position, not an
    // error.
    return int(std::find(templates.begin(), templates.end(), tpl) - templates.begin());
  }
  // A new label document, current.
  voraDocument* newLabel() {
    manager.CmFileNew();
    return dynamic_cast<voraDocument*>(manager.GetCurrentDoc());
  }
  // The document opened from a file of the temporary folder.
  TDocument* openFile(const QString& name) {
    choose({name});
    // The empty path makes the manager ask through the open dialog, which returns the name just
    // chosen. Each call therefore also adds an entry to plans.
    return manager.CreateAnyDoc({}, 0);
  }
};

TEST_F(DocumentSaving, SaveAsConvertsBetweenBinaryAndTextForm) {
  // Text forms must be on here, because a text-form document cannot be saved while they are off.
  DeskTop.bEnableLBTFiles = true;
  voraDocument* document = newLabel();
  TLabel* label = document->GetLabel();
  label->GetSettings().Title = "Crate";

  choose({"crate.lbt"}, typeOf(manager.GetTextLabelTemplate()));
  manager.CmFileSaveAs();
  // Going from binary to text keeps the document object and switches its template, so document is
  // still used here. The way back below ends with a new document instead.
  EXPECT_EQ(document->GetTemplate(), manager.GetTextLabelTemplate());
  EXPECT_TRUE(voraDocument::IsTextFormFile(path("crate.lbt")));
  EXPECT_FALSE(document->IsDirty());

  choose({"crate.lbl"}, typeOf(manager.GetLabelTemplate()));
  manager.CmFileSaveAs();
  // From here on the checks go through the manager's current document, as the old one may no
  // longer exist.
  ASSERT_EQ(manager.GetDocuments().size(), 1u) << "the text-form document was replaced";
  auto* binary = dynamic_cast<voraDocument*>(manager.GetCurrentDoc());
  ASSERT_NE(binary, nullptr);
  // Pointers are compared: the label object is handed over, not read back from the file, so it has
  // to outlive the document it came from.
  EXPECT_EQ(binary->GetLabel(), label) << "the label moved to the new document";
  EXPECT_FALSE(binary->IsTextForm());
  EXPECT_EQ(binary->GetDocPath(), path("crate.lbl"));
  EXPECT_FALSE(binary->IsDirty());
  EXPECT_FALSE(voraDocument::IsTextFormFile(path("crate.lbl")));
  EXPECT_TRUE(QFile::exists(path("crate.lbt")));
  // Both saves enter the list in the order they were made, the newest last.
  EXPECT_EQ(application.Recent, QStringList({path("crate.lbt"), path("crate.lbl")}));

  // With the document closed first, the next open has to read the file, so a matching title proves
  // that it reached the disk.
  manager.CloseDoc(binary);
  choose({"crate.lbl"});
  TDocument* reopened = manager.CreateAnyDoc({}, 0);
  ASSERT_NE(reopened, nullptr);
  EXPECT_EQ(IGetLabel(reopened)->GetSettings().Title, "Crate");
}

// A saved label becomes a stock on the same label; a changed one must be saved first. A stock is
// only ever saved as a stock.
TEST_F(DocumentSaving, SaveAsTurnsASavedLabelIntoAStock) {
  voraDocument* document = newLabel();
  TLabel* label = document->GetLabel();
  // This width is the mark followed through the conversion: both stock files must give 6400 again
  // at the end.
  label->GetSettings().LabelSizeX = 6400;
  choose({"roll.lbl"});
  manager.CmFileSaveAs();
  ASSERT_FALSE(document->IsDirty());

  // The flag alone is enough for the refusal; nothing in the label differs from its file.
  document->SetDirty();
  choose({"roll.stk"}, typeOf(manager.GetStockTemplate()));
  manager.CmFileSaveAs();
  EXPECT_EQ(reportedIds(), std::vector<qint32>{voraDocManager::kDirtyToStock});
  EXPECT_EQ(manager.GetCurrentDoc(), document);
  EXPECT_EQ(document->GetDocPath(), path("roll.lbl"));
  EXPECT_FALSE(QFile::exists(path("roll.stk")));

  // The same choice is made again with the flag cleared, so the flag is the one difference between
  // the refusal above and the success below.
  document->SetDirty(false);
  choose({"roll.stk"}, typeOf(manager.GetStockTemplate()));
  manager.CmFileSaveAs();
  ASSERT_EQ(manager.GetDocuments().size(), 1u) << "the label document was replaced";
  auto* stock = dynamic_cast<TStockDocument*>(manager.GetCurrentDoc());
  ASSERT_NE(stock, nullptr);
  // The same label object now reports itself as a stock and points back to the stock document. A
  // back pointer left as it was would lead to a document the manager no longer holds.
  EXPECT_EQ(stock->GetLabel(), label);
  EXPECT_TRUE(label->IsStock());
  EXPECT_EQ(label->GetDocument(), stock);
  EXPECT_EQ(stock->GetTemplate(), manager.GetStockTemplate());
  EXPECT_EQ(stock->GetDocPath(), path("roll.stk"));
  EXPECT_FALSE(stock->IsDirty());
  EXPECT_EQ(application.Recent.back(), path("roll.stk"));

  // Saving the stock offers the stock type alone.
  choose({"copy.stk"});
  manager.CmFileSaveAs();
  EXPECT_EQ(plans.back().nameFilters.size(), 1u);
  // A writable stock keeps its document object and takes the new path, unlike the read-only stock
  // in the next test, which is replaced.
  EXPECT_EQ(manager.GetCurrentDoc(), stock);
  EXPECT_EQ(stock->GetDocPath(), path("copy.stk"));
  EXPECT_TRUE(QFile::exists(path("roll.lbl")));
  // Both files must hold the whole stock: roll.stk from the conversion and copy.stk from the
  // second save. The stock is still open as copy.stk and is closed before that file is read again.
  for (const char* name : {"roll.stk", "copy.stk"}) {
    manager.CloseDoc(manager.FindDocument(path(name)));
    choose({name});
    auto* reopened = dynamic_cast<TStockDocument*>(manager.CreateAnyDoc({}, 0));
    ASSERT_NE(reopened, nullptr) << name;
    EXPECT_EQ(reopened->GetLabel()->GetSettings().LabelSizeX, 6400) << name;
  }
}

// A stock opened read-only is saved under another name by a new stock document on its label.
TEST_F(DocumentSaving, AReadOnlyStockIsSavedAsANewStock) {
  {
    // Made without the manager and destroyed at the end of the scope, so the manager's list is
    // still empty when the file is opened below.
    TStockDocument stock;
    stock.SetDocPath(path("locked.stk"));
    ASSERT_TRUE(stock.InitDoc());
    stock.GetLabel()->GetSettings().GapX = 300;
    ASSERT_TRUE(stock.Commit(true));
  }
  const QByteArray before = bytesOf(path("locked.stk"));
  TStockDocument* stock = nullptr;
  {
    // The lock covers just the opening. CanWrite is asked after this scope, so the document has to
    // remember the state it found when it was opened.
    ReadOnlyPath locked(path("locked.stk"));
    stock = dynamic_cast<TStockDocument*>(openFile("locked.stk"));
  }
  ASSERT_NE(stock, nullptr);
  ASSERT_FALSE(stock->CanWrite());
  TLabel* label = stock->GetLabel();

  choose({"locked.stk"});
  manager.CmFileSaveAs();
  EXPECT_EQ(reportedIds(), std::vector<qint32>{voraDocManager::kSaveOverReadOnly});
  EXPECT_EQ(manager.GetCurrentDoc(), stock);

  choose({"mine.stk"});
  manager.CmFileSaveAs();
  ASSERT_EQ(manager.GetDocuments().size(), 1u);
  // The read-only state belongs to the document, so the label moves to a new one that can be
  // written, and the manager still holds a single document.
  auto* saved = dynamic_cast<TStockDocument*>(manager.GetCurrentDoc());
  ASSERT_NE(saved, nullptr);
  EXPECT_EQ(saved->GetLabel(), label);
  EXPECT_TRUE(saved->CanWrite());
  EXPECT_EQ(saved->GetDocPath(), path("mine.stk"));
  EXPECT_FALSE(saved->IsDirty());
  EXPECT_EQ(bytesOf(path("locked.stk")), before);
  // Equal bytes also show that reading a stock and writing it again changes nothing in its file.
  EXPECT_EQ(bytesOf(path("mine.stk")), before) << "the same stock under another name";
}

TEST_F(DocumentSaving, SaveAsRefusesWhatCannotBeSaved) {
  DeskTop.bEnableLBTFiles = true;
  saveLabel(path("other.lbl"));
  saveLabel(path("locked.lbl"));
  // This document stays open, which is what makes its path a taken one for the second Save As.
  openFile("other.lbl");
  {
    ReadOnlyPath locked(path("locked.lbl"));
    openFile("locked.lbl");
  }
  TDocument* locked = manager.FindDocument(path("locked.lbl"));
  ASSERT_NE(locked, nullptr);
  ASSERT_FALSE(locked->CanWrite());

  // Under its own name a read-only document is refused; its path stays.
  choose({"locked.lbl"});
  manager.CmFileSaveAs();
  // The path of another open document is refused.
  choose({"other.lbl"});
  manager.CmFileSaveAs();
  // The ids come in the order of the two attempts. The extra parentheses keep the comma of the
  // braced list from splitting the macro's arguments.
  EXPECT_EQ(reportedIds(), (std::vector<qint32>{voraDocManager::kSaveOverReadOnly, voraDocManager::kDuplicateDocument}));
  EXPECT_EQ(locked->GetDocPath(), path("locked.lbl"));
  // Two opens and two Save As dialogs make four, so index 2 is the first Save As of the read-only
  // document.
  ASSERT_EQ(plans.size(), 4u);
  // Save As puts a space between the prefix and the name; the question on closing joins them
  // without one.
  EXPECT_EQ(plans[2].fileName, ResourceText(voraDocManager::kCopyOfPrefix) + " locked.lbl")
      << "a read-only document is offered a copy's name";

  // A label with a picture kept only inside it, or with an OLE object, cannot take the text form.
  const std::function<TObject*(TLabel&)> embeddedObjects[] = {
      [](TLabel& label) { return new TGraphics(&label, label.IncObjectCount()); },
      [](TLabel& label) { return new TOleObject(&label, label.IncObjectCount()); },
  };
  for (const auto& make : embeddedObjects) {
    voraDocument* document = newLabel();
    TObject* object = make(*document->GetLabel());
    object->Rect = TLRect(1000, 1000, 2000, 2000);
    document->GetLabel()->AttachObject(object);
    // Without this the reports of the refusals above, and of the previous round, would be counted
    // in this one.
    reports.clear();
    choose({"embedded.lbt"}, typeOf(manager.GetTextLabelTemplate()));
    manager.CmFileSaveAs();
    EXPECT_EQ(reportedIds(), std::vector<qint32>{voraDocManager::kNotTextForm}) << object->Kind;
    // The document was never saved, so a refusal that came too late would show as a path here.
    EXPECT_TRUE(document->GetDocPath().isEmpty());
    EXPECT_FALSE(QFile::exists(path("embedded.lbt")));
  }
}

// Closing a changed read-only document offers a copy's name; its own name is refused.
TEST_F(DocumentSaving, ClosingAReadOnlyDocumentRefusesItsOwnName) {
  saveLabel(path("locked.lbl"));
  TDocument* document = nullptr;
  {
    ReadOnlyPath locked(path("locked.lbl"));
    document = openFile("locked.lbl");
  }
  ASSERT_NE(document, nullptr);
  document->SetDirty();
  // Yes leads on to the save dialog, since the document cannot be written in place, and the choice
  // below names the very file it came from.
  answers = {IDYES};
  choose({"locked.lbl"});
  // False tells the caller not to close: the changes are still unsaved, so the path and the dirty
  // flag must stay.
  EXPECT_FALSE(manager.FlushDoc(*document));
  EXPECT_EQ(plans.back().fileName, ResourceText(voraDocManager::kCopyOfPrefix) + "locked.lbl");
  EXPECT_EQ(reportedIds(), std::vector<qint32>{voraDocManager::kSaveOverReadOnly});
  EXPECT_EQ(document->GetDocPath(), path("locked.lbl"));
  EXPECT_TRUE(document->IsDirty());
}

TEST_F(DocumentSaving, ATextFormLabelClosedWhileTextFormsAreOffIsWrittenAsALabelFile) {
  saveLabel(path("shelf.lbt"), true);
  DeskTop.bEnableLBTFiles = false;
  TDocument* document = openFile("shelf.lbt");
  ASSERT_NE(document, nullptr);
  // Turning text forms off stops saving them, not opening them: the file still opens with its own
  // template.
  EXPECT_EQ(document->GetTemplate(), manager.GetTextLabelTemplate());
  document->SetDirty();
  EXPECT_FALSE(manager.CeFileSave()) << "text forms cannot be saved while they are off";

  answers = {IDYES};
  choose({"shelf.lbl"}, typeOf(manager.GetLabelTemplate()));
  EXPECT_TRUE(manager.FlushDoc(*document));
  EXPECT_EQ(plans.back().fileName, "shelf.lbl") << "the save dialog offers the label file's name";
  EXPECT_FALSE(voraDocument::IsTextFormFile(path("shelf.lbl")));
  EXPECT_TRUE(voraDocument::IsTextFormFile(path("shelf.lbt")));
  auto* text = dynamic_cast<voraDocument*>(document);
  // The changes went into shelf.lbl. The open document keeps its own form and path, and its dirty
  // flag is cleared because nothing is left to save.
  EXPECT_TRUE(text->IsTextForm());
  EXPECT_FALSE(text->IsDirty());
  EXPECT_EQ(text->GetDocPath(), path("shelf.lbt"));
  EXPECT_EQ(manager.GetDocuments().size(), 1u) << "the temporary copy is gone";
  EXPECT_EQ(manager.GetTextLabelTemplate()->GetFileFilter(), "*.lbt") << "the template is shown again";
}

TEST_F(DocumentSaving, ASaveThatFailsKeepsTheOldFileAndAsksAgain) {
  QDir(dir.path()).mkdir("shelf");
  const QString file = path("shelf/box.lbl");
  saveLabel(file);
  const QByteArray before = bytesOf(file);
  TDocument* document = openFile("shelf/box.lbl");
  ASSERT_NE(document, nullptr);
  document->SetDirty();
  // Locked after the opening, so that it is the write that fails. A save puts a temporary file
  // beside the target, which a read-only folder does not allow.
  ReadOnlyPath folder(path("shelf"));

  // Yes starts the save that fails, the question comes again, and Cancel ends it: two questions
  // and a result of false.
  answers = {IDYES, IDCANCEL};
  EXPECT_FALSE(manager.FlushDoc(*document));
  EXPECT_EQ(questions.size(), 2u);
  EXPECT_TRUE(document->IsDirty());
  EXPECT_EQ(bytesOf(file), before);
}

TEST_F(DocumentSaving, AChangedDocumentIsAskedAboutWhileAnotherOpensReadOnly) {
  voraDocument* document = newLabel();
  document->SetDirty();
  // The setting is for documents about to be opened; it must not make a changed document that is
  // already open pass as one that needs no saving.
  manager.SetReadOnlyOpen(true);
  answers = {IDCANCEL};
  EXPECT_FALSE(manager.FlushDoc(*document));
  EXPECT_EQ(questions.size(), 1u);
  EXPECT_TRUE(document->IsDirty());
}

TEST_F(DocumentSaving, ANewLabelSavedOnClosingEntersTheRecentFiles) {
  voraDocument* document = newLabel();
  document->SetDirty();
  answers = {IDYES};
  choose({"new.lbl"});
  EXPECT_TRUE(manager.CloseDoc(document));
  EXPECT_TRUE(manager.GetDocuments().empty());
  // The path is chosen during the closing, so it has to reach the recent files although the
  // document itself goes away.
  EXPECT_EQ(application.Recent, QStringList({path("new.lbl")}));
  EXPECT_TRUE(QFile::exists(path("new.lbl")));
}

// No drops the changes of a label that was never saved, and it closes; nothing is written.
TEST_F(DocumentSaving, ANewLabelClosedWithNoClosesUnsaved) {
  voraDocument* document = newLabel();
  document->SetDirty();
  answers = {IDNO};
  EXPECT_TRUE(manager.CloseDoc(document));
  EXPECT_EQ(questions.size(), 1u);
  EXPECT_TRUE(manager.GetDocuments().empty());
  EXPECT_TRUE(QDir(dir.path()).isEmpty());
}

TEST_F(DocumentSaving, AReadOnlyDocumentAsksBeforeSavingUnderAnotherName) {
  saveLabel(path("locked.lbl"));
  const QByteArray before = bytesOf(path("locked.lbl"));
  ReadOnlyPath locked(path("locked.lbl"));
  TDocument* document = openFile("locked.lbl");
  ASSERT_NE(document, nullptr);
  document->SetDirty();
  // No ends the command before any save dialog, so the one entry in plans comes from openFile.
  answers = {IDNO};
  manager.CmFileSave();
  ASSERT_EQ(questions.size(), 1u);
  EXPECT_EQ(questions[0].caption, ResourceText(voraDocManager::kReadOnlySaveCaption));
  EXPECT_EQ(plans.size(), 1u) << "only the open dialog was shown";
  EXPECT_TRUE(document->IsDirty());
  EXPECT_EQ(bytesOf(path("locked.lbl")), before);
}

TEST_F(DocumentSaving, ASaveTargetMustBeWritable) {
  voraDocument* document = newLabel();
  QDir(dir.path()).mkdir("closed");
  ReadOnlyPath folder(path("closed"));
  QString local, web;
  choose({"closed/new.lbl"});
  // The result is 0 when the target is refused and 1 when it is taken; local then holds the full
  // path.
  EXPECT_EQ(manager.SelectDocPath(manager.GetSaveTemplates(*document, false), local, 4096, web, 4096, 0, true,
                                  document),
            0);
  EXPECT_EQ(reportedIds(), std::vector<qint32>{voraDocManager::kNotWritable});

  // The probe of a writable folder leaves nothing behind, and a link is not followed.
  choose({"fine.lbl"});
  EXPECT_EQ(manager.SelectDocPath(manager.GetSaveTemplates(*document, false), local, 4096, web, 4096, 0, true,
                                  document),
            1);
  EXPECT_EQ(local, path("fine.lbl"));
  EXPECT_FALSE(QFile::exists(path("fine.lbl")));
  // The link points to a file that does not exist. A probe that opened it for writing would create
  // elsewhere.lbl, which the last check rules out.
  ASSERT_TRUE(QFile::link(path("elsewhere.lbl"), path("link.lbl")));
  choose({"link.lbl"});
  EXPECT_EQ(manager.SelectDocPath(manager.GetSaveTemplates(*document, false), local, 4096, web, 4096, 0, true,
                                  document),
            0);
  EXPECT_FALSE(QFile::exists(path("elsewhere.lbl")));
}

}  // namespace
