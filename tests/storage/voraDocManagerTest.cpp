// The document manager: new labels and stocks, opening one or several files, stock files,
// duplicates, read-only files, document errors in silent mode, and the templates matched by file name.
#include "storage/voraDocManager.h"

#include "core/HelpUtilities.h"
#include "core/TSilentError.h"
#include "storage/TStockDocument.h"
#include "support/DocManagerFixture.h"
#include "support/ReadOnlyPath.h"

#include <gtest/gtest.h>

namespace {

class DocumentManager : public DocManagerFixture {};

// A busy application blocks the command itself as well as its enabler, so calling CmFileNew
// directly makes no document either. Save As is offered for a clean document, while Save needs a
// dirty one.
TEST_F(DocumentManager, FileNewMakesAnUntitledLabelUnlessTheApplicationIsBusy) {
  application.Busy = 1;
  manager.CmFileNew();
  EXPECT_TRUE(manager.GetDocuments().empty());
  EXPECT_FALSE(manager.CeFileNew());

  application.Busy = 0;
  manager.CmFileNew();
  ASSERT_EQ(manager.GetDocuments().size(), 1u);
  TDocument* document = manager.GetCurrentDoc();
  ASSERT_NE(dynamic_cast<voraDocument*>(document), nullptr);
  EXPECT_EQ(document->GetTemplate(), manager.GetLabelTemplate());
  EXPECT_TRUE(document->GetDocPath().isEmpty());
  EXPECT_TRUE(manager.CeFileSaveAs());
  EXPECT_FALSE(manager.CeFileSave()) << "a clean document has nothing to save";
  document->SetDirty();
  EXPECT_TRUE(manager.CeFileSave());
}

// A stock has its own template, marked hidden, so it is made through this command and not by
// choosing a type. The new document has no file yet and counts as writable.
TEST_F(DocumentManager, NewStockMakesAnUntitledStockDocument) {
  manager.CmFileNewStock();
  ASSERT_EQ(manager.GetDocuments().size(), 1u);
  auto* stock = dynamic_cast<TStockDocument*>(manager.GetCurrentDoc());
  ASSERT_NE(stock, nullptr);
  EXPECT_EQ(stock->GetTemplate(), manager.GetStockTemplate());
  EXPECT_TRUE(stock->GetLabel()->IsStock());
  EXPECT_TRUE(stock->CanWrite());
  EXPECT_EQ(stock->GetTitle(), ResourceText(voraDocManager::kUntitledText)) << "numbered only in MDI mode";
  EXPECT_TRUE(manager.GetStockTemplate()->IsFlagSet(TDocTemplate::dtHidden));
}

// In MDI mode untitled labels and stocks share one count.
TEST_F(DocumentManager, UntitledDocumentsAreNumberedInMdiMode) {
  voraDocManager mdi(TDocManager::dmMDI);
  DocManagerApplication mdiApplication(mdi);
  // The commands ask the installed application services, so the second manager's application is
  // installed while it makes its documents. The fixture's is put back before the local one is
  // destroyed.
  InstallAppServices(&mdiApplication);
  mdi.CmFileNew();
  mdi.CmFileNewStock();
  mdi.CmFileNew();
  InstallAppServices(&application);
  const QString untitled = ResourceText(voraDocManager::kUntitledText);
  ASSERT_EQ(mdi.GetDocuments().size(), 3u);
  // The stock made between the two labels takes number 2, so the second label is number 3 and not
  // 2.
  EXPECT_EQ(mdi.GetDocuments()[0]->GetTitle(), untitled + "1");
  EXPECT_EQ(mdi.GetDocuments()[1]->GetTitle(), untitled + "2");
  EXPECT_EQ(mdi.GetDocuments()[2]->GetTitle(), untitled + "3");
}

// The stock template is hidden from the open dialog; a stock file chosen there opens as a stock,
// read-only when this user may not write it.
TEST_F(DocumentManager, StockFilesOpenAsStocksAndReadOnlyWhenLocked) {
  // The files are written by real stock documents, with a width of 6200 that the test looks for
  // again after opening.
  for (const char* name : {"roll.stk", "locked.stk"}) {
    TStockDocument stock;
    stock.SetDocPath(path(name));
    ASSERT_TRUE(stock.InitDoc());
    stock.GetLabel()->GetSettings().LabelSizeX = 6200;
    ASSERT_TRUE(stock.Commit(true));
  }
  // The lock is set only after both files are written, and lasts until the end of the test.
  ReadOnlyPath locked(path("locked.stk"));
  choose({"roll.stk", "locked.stk"});
  // An empty path makes the manager ask with the open dialog, which answers with the names given
  // to choose().
  manager.CreateAnyDoc({}, 0);
  ASSERT_EQ(manager.GetDocuments().size(), 2u);
  auto* roll = dynamic_cast<TStockDocument*>(manager.FindDocument(path("roll.stk")));
  auto* lockedStock = dynamic_cast<TStockDocument*>(manager.FindDocument(path("locked.stk")));
  ASSERT_NE(roll, nullptr);
  ASSERT_NE(lockedStock, nullptr);
  EXPECT_EQ(roll->GetTemplate(), manager.GetStockTemplate());
  EXPECT_EQ(roll->GetLabel()->GetSettings().LabelSizeX, 6200);
  EXPECT_EQ(roll->GetTitle(), "roll.stk");
  EXPECT_TRUE(roll->CanWrite());
  EXPECT_FALSE(lockedStock->CanWrite());
  // Opening the locked stock must not leave the manager's own read-only choice switched on, or the
  // files opened next would be read-only too.
  EXPECT_FALSE(manager.IsReadOnlyOpen());

  // The manager's read-only choice reaches a stock as it does a label.
  manager.SetReadOnlyOpen(true);
  // roll.stk itself can be written, as the check above showed, so only the manager's choice can
  // make this document read-only.
  TDocument* chosenReadOnly = manager.CreateDoc(manager.GetStockTemplate(), path("roll.stk"), 0);
  manager.SetReadOnlyOpen(false);
  ASSERT_NE(chosenReadOnly, nullptr);
  EXPECT_FALSE(chosenReadOnly->CanWrite());
}

// A stock that cannot be read says why once, with its own error; the manager adds nothing.
TEST_F(DocumentManager, AStockThatFailsToOpenIsReportedOnce) {
  QFile damaged(path("damaged.stk"));
  ASSERT_TRUE(damaged.open(QIODevice::WriteOnly));
  damaged.write("not a stock");
  // QFile buffers what is written; closing puts the bytes on disk before the manager reads the
  // file.
  damaged.close();
  choose({"damaged.stk"});
  manager.CreateAnyDoc({}, 0);
  EXPECT_TRUE(manager.GetDocuments().empty());
  EXPECT_EQ(reportedIds(), std::vector<qint32>{TStockDocument::kStreamError});
  // Googletest evaluates the streamed text only when the check fails, so front() is never called
  // on an empty list.
  EXPECT_TRUE(questions.empty()) << questions.front().text.toStdString();
}

// In context-help mode a file command shows its help instead of running, once.
TEST_F(DocumentManager, ContextHelpModeRunsNoFileCommand) {
  // One dirty document is open beforehand, so Save and Close would have something to do if they
  // ran.
  manager.CmFileNew();
  manager.GetCurrentDoc()->SetDirty();
  const std::pair<const char*, void (voraDocManager::*)()> commands[] = {
      {"New", &voraDocManager::CmFileNew},       {"NewStock", &voraDocManager::CmFileNewStock},
      {"Open", &voraDocManager::CmFileOpen},     {"Close", &voraDocManager::CmFileClose},
      {"Save", &voraDocManager::CmFileSave},     {"SaveAs", &voraDocManager::CmFileSaveAs},
  };
  for (const auto& [name, command] : commands) {
    // Each command clears the flag, so it is set again in every round. A command that ran in spite
    // of it would leave a trace: New and NewStock a second document, Open a dialog, Close a
    // document gone or a question.
    tfF1Pressed = true;
    (manager.*command)();
    EXPECT_FALSE(tfF1Pressed) << name;
  }
  EXPECT_EQ(manager.GetDocuments().size(), 1u);
  EXPECT_TRUE(plans.empty()) << "no dialog was shown";
  EXPECT_TRUE(questions.empty());
}

// The first half looks at the list the dialog selection gives, the second at the documents opened
// from such a list.
TEST_F(DocumentManager, ThreeFilesChosenTogetherAreListedAndOpened) {
  for (const char* name : {"a.lbl", "b.lbl", "c.lbl"})
    saveLabel(path(name));
  choose({"a.lbl", "b.lbl", "c.lbl"});
  QString local, web;
  const int index = manager.SelectDocPath(manager.GetNewTemplates(), local, voraDocManager::kPathListLength, web,
                                          voraDocManager::kPathListLength, OFN_ALLOWMULTISELECT, false);
  EXPECT_EQ(index, 1);
  EXPECT_EQ(manager.GetFileCount(), 3);
  // The list holds the folder once, then each bare file name. A null character ends every entry,
  // and one more ends the list.
  const QString expected = dir.path() + QChar(0) + "a.lbl" + QChar(0) + "b.lbl" + QChar(0) + "c.lbl" + QChar(0) + QChar(0);
  EXPECT_EQ(local, expected);
  EXPECT_EQ(web, expected);

  choose({"a.lbl", "b.lbl", "c.lbl"});
  TDocument* last = manager.CreateAnyDoc({}, 0);
  ASSERT_EQ(manager.GetDocuments().size(), 3u);
  // With several files the document returned is the one for the last name. The recent files follow
  // the order of the choice, and the file count is back at 0 once the whole list is used up.
  EXPECT_EQ(last->GetDocPath(), path("c.lbl"));
  EXPECT_EQ(IGetLabel(last)->GetSettings().Title, "Shelf");
  EXPECT_EQ(application.Recent, QStringList({path("a.lbl"), path("b.lbl"), path("c.lbl")}));
  EXPECT_EQ(manager.GetFileCount(), 0);
}

TEST_F(DocumentManager, ANameListLongerThanTheBufferKeepsTheNamesThatFit) {
  choose({"first.lbl", "second.lbl", "third.lbl"});
  QString local, web;
  // The folder takes its length and a null character, first.lbl takes 9 + 1 = 10 and second.lbl 10
  // + 1 = 11. The 2 characters left have room for the null that closes the list, but not for
  // third.lbl, which needs 10 more.
  const int length = int(dir.path().size()) + 1 + 10 + 11 + 2;
  manager.SelectDocPath(manager.GetNewTemplates(), local, length, web, length, OFN_ALLOWMULTISELECT, false);
  EXPECT_EQ(manager.GetFileCount(), 2);
  // Entry 0 of the split list is the folder, so the names start at 1. A name is kept whole or left
  // out, never cut short.
  EXPECT_EQ(local.split(QChar(0)).mid(1, 2), QStringList({"first.lbl", "second.lbl"}));
}

// The label open already is the one the user goes on with: no second document, no message.
TEST_F(DocumentManager, AFileAlreadyOpenIsTheOneOpened) {
  saveLabel(path("a.lbl"));
  saveLabel(path("b.lbl"));
  choose({"a.lbl"});
  TDocument* first = manager.CreateAnyDoc({}, 0);
  ASSERT_NE(first, nullptr);

  // The file already open is put last, because the manager returns the document of the last file:
  // the result must be the very object opened before. Only b.lbl adds a document, which makes two.
  choose({"b.lbl", "a.lbl"});
  EXPECT_EQ(manager.CreateAnyDoc({}, 0), first) << "the last file was the one open";
  EXPECT_EQ(manager.GetDocuments().size(), 2u);
  EXPECT_TRUE(questions.empty());
}

TEST_F(DocumentManager, AFileThisUserMayNotWriteOpensReadOnly) {
  saveLabel(path("locked.lbl"));
  saveLabel(path("open.lbl"));
  ReadOnlyPath locked(path("locked.lbl"));
  // The locked file comes first on purpose: if its read-only state stayed on, the file opened
  // after it would show it.
  choose({"locked.lbl", "open.lbl"});
  manager.CreateAnyDoc({}, 0);
  ASSERT_EQ(manager.GetDocuments().size(), 2u);
  EXPECT_FALSE(manager.FindDocument(path("locked.lbl"))->CanWrite());
  EXPECT_EQ(manager.FindDocument(path("locked.lbl"))->GetTitle(), "locked.lbl - " + ResourceText(voraDocument::kReadOnlyText));
  EXPECT_EQ(manager.FindDocument(path("open.lbl"))->GetTitle(), "open.lbl");
  EXPECT_TRUE(manager.FindDocument(path("open.lbl"))->CanWrite()) << "the read-only flag ends with its file";
  EXPECT_FALSE(manager.IsReadOnlyOpen());
}

// No choice is prepared with choose(), so the dialog ends as if cancelled. Its plan is still
// recorded and shows what was offered: several files at once, and a single file type.
TEST_F(DocumentManager, ACancelledOpenDialogOpensNothing) {
  EXPECT_EQ(manager.CreateAnyDoc({}, 0), nullptr);
  EXPECT_TRUE(manager.GetDocuments().empty());
  ASSERT_EQ(plans.size(), 1u);
  EXPECT_EQ(plans[0].mode, FileDialogPlan::Mode::OpenMany);
  EXPECT_EQ(plans[0].nameFilters.size(), 1u) << "hidden templates are not offered for opening";
}

TEST_F(DocumentManager, TheTypeChosenLastIsPreselectedInTheNextOpenDialog) {
  // The text form is hidden until this call, so the dialog would have no second type to choose.
  manager.EnableLBTFiles();
  saveLabel(path("shelf.lbt"), true);
  choose({"shelf.lbt"}, 1);
  ASSERT_NE(manager.CreateAnyDoc({}, 0), nullptr);
  // This dialog gets no choice and opens nothing; it is run only to record which filter it starts
  // with. The filters count from 0, so 1 is the text form.
  manager.CreateAnyDoc({}, 0);
  ASSERT_EQ(plans.size(), 2u);
  EXPECT_EQ(plans[0].selectedFilter, 0);
  EXPECT_EQ(plans[1].selectedFilter, 1);
  EXPECT_EQ(manager.GetNewTemplates()[1], manager.GetTextLabelTemplate());
}

// In silent mode PostDocError asks nothing, returns 0 and stores the error in SilentError. An
// error stored already is kept, so the second call changes neither the id nor the texts.
TEST_F(DocumentManager, SilentDocumentErrorsKeepTheFirst) {
  manager.CmFileNew();
  TDocument& document = *manager.GetCurrentDoc();
  document.SetDocPath(path("first.lbl"));
  bSilentError = true;
  EXPECT_EQ(manager.PostDocError(document, voraDocManager::kDuplicateDocument, 0), 0);
  document.SetDocPath(path("second.lbl"));
  EXPECT_EQ(manager.PostDocError(document, voraDocManager::kDocumentChanged, MB_YESNOCANCEL), 0);
  EXPECT_EQ(SilentError.nErrorID, voraDocManager::kDuplicateDocument);
  EXPECT_EQ(SilentError.sErrorMessage, ResourceText(voraDocManager::kDuplicateDocument));
  // The detail is the path the document had when the first error was posted; changing the path
  // afterwards does not alter it.
  EXPECT_EQ(SilentError.sDetailedMessage, path("first.lbl"));
  EXPECT_TRUE(questions.empty());
}

// An id with no text still leads to a question, with a fixed message in place of the missing one.
// The caller gives only the buttons, and the question icon is added to them.
TEST_F(DocumentManager, AnIdWithoutTextIsReportedAsSuch) {
  manager.CmFileNew();
  manager.PostDocError(*manager.GetCurrentDoc(), 987654, MB_YESNO);
  ASSERT_EQ(questions.size(), 1u);
  EXPECT_EQ(questions[0].text, "Error: Message not found");
  EXPECT_EQ(questions[0].style, MB_YESNO | MB_ICONQUESTION);
}

// Matching ignores case, so Shelf.LBL finds the label template. Enabling and disabling the text
// form takes effect at once, on the same manager.
TEST_F(DocumentManager, TemplatesAreMatchedByTheirVisibleFilters) {
  EXPECT_EQ(manager.MatchTemplate("/labels/Shelf.LBL"), manager.GetLabelTemplate());
  EXPECT_EQ(manager.MatchTemplate("/labels/shelf.lbt"), nullptr) << "the text-form template is hidden";
  manager.EnableLBTFiles();
  EXPECT_EQ(manager.MatchTemplate("/labels/shelf.lbt"), manager.GetTextLabelTemplate());
  manager.DisableLBTFiles();
  EXPECT_EQ(manager.MatchTemplate("/labels/shelf.lbt"), nullptr);
  // Disabling also replaces the template's filter, so a name ending in .lbt no longer fits it.
  EXPECT_EQ(manager.GetTextLabelTemplate()->GetFileFilter(), "*.999");
}

// The name becomes part of the test's name, so it may hold only letters, digits and underscores
// and must differ from the others in the list.
struct FilterMatchCase {
  const char* name;
  const char* path;
  const char* spec;
  bool matches;
};

class FilterMatch : public ::testing::TestWithParam<FilterMatchCase> {};

// The match is a static function of a path and one filter, so these cases need no manager and no
// files on disk.
TEST_P(FilterMatch, FollowsTheFilterRules) {
  EXPECT_EQ(voraDocManager::VoraIsAMatch(GetParam().path, GetParam().spec), GetParam().matches);
}

// In "s*x.lbl" against shelf.lbl the s agrees, the star ends the comparison of the name and the x
// is never looked at, so the result is true. In "a?.lbl" against a.lbl no character is left for
// the question mark, so it is false. The extension is compared separately: lbl2 and lb both fail
// against lbl.
INSTANTIATE_TEST_SUITE_P(
    VoraIsAMatch, FilterMatch,
    ::testing::Values(
        // Extensions compare without case; a longer extension does not match.
        FilterMatchCase{"UpperCaseExtension", "/l/A.LBL", "*.lbl", true},
        FilterMatchCase{"LongerExtension", "/l/a.lbl2", "*.lbl", false},
        FilterMatchCase{"ShorterExtension", "/l/a.lb", "*.lbl", false},
        // A path without an extension or a file name never matches.
        FilterMatchCase{"NoExtension", "/l/readme", "*.*", false},
        FilterMatchCase{"FolderOnly", "/l/", "*.*", false},
        FilterMatchCase{"AnyExtension", "/l/a.stk", "*.*", true},
        // '?' takes exactly one character; '*' ends the test.
        FilterMatchCase{"QuestionMarkTakesOne", "/l/ab.lbl", "a?.lbl", true},
        FilterMatchCase{"QuestionMarkNeedsOne", "/l/a.lbl", "a?.lbl", false},
        FilterMatchCase{"StarIgnoresTheRest", "/l/shelf.lbl", "s*x.lbl", true},
        FilterMatchCase{"OtherName", "/l/box.lbl", "s*.lbl", false},
        // A spec without a '.' matches nothing.
        FilterMatchCase{"SpecWithoutDot", "/l/a.lbl", "*", false}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
