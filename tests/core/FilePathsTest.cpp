/*
 * Checks path searches and label file names against real files in temporary folders, and web
 * documents against a local HTTP server. The first fixture gives its tests a sandbox in which they
 * create just the files a search may find, so the returned path tells which candidate won. The web
 * fixture puts the server on top of a registry sandbox, and its tests work through the global
 * VoraOpenSave, which reads a setting and so is initialised after that setting is written. The
 * other tests pass strings or a folder of their own and need no fixture.
 */
#include "core/FilePaths.h"

#include "core/TVoraOpenSave.h"
#include "outside/open/VoraOpen.h"
#include "support/LocalHttpServer.h"
#include "support/RegistrySandbox.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

class FilePathsTest : public ::testing::Test {
protected:
  void SetUp() override { ASSERT_TRUE(root.isValid()); }
  // Creates an empty file under the sandbox, along with the parent folders it lacks, and returns
  // its full path. The file is closed when the local QFile goes out of scope, so a search finds it
  // complete.
  QString make(const QString& relative) {
    const QString path = root.filePath(relative);
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    return path;
  }
  // Only builds the path and creates nothing, so it also serves for files that must be missing.
  QString at(const QString& relative) const { return root.filePath(relative); }
  QTemporaryDir root;
};

// Each row places the picture in one spot; the search must find it there and nowhere earlier.
TEST_F(FilePathsTest, Get2ndFileNameTriesItsCandidatesInOrder) {
  struct Row {
    const char* stored;       // relative to the sandbox unless it starts with "rel:"
    const char* existing;     // the file that exists
    const char* expected;
  };
  const Row rows[] = {
      {"old/pic.bmp", "old/pic.bmp", "old/pic.bmp"},           // stored path exists
      {"rel:sub/pic.bmp", "gfx/sub/pic.bmp", "gfx/sub/pic.bmp"}, // relative, in the default folder
      {"old/pic.bmp", "gfx/pic.bmp", "gfx/pic.bmp"},           // name in the default folder
      {"old/pic.bmp", "labels/pic.bmp", "labels/pic.bmp"},     // beside the label
      {"old/pic.bmp", "graphics/pic.bmp", "graphics/pic.bmp"}, // sibling folder of the label's
      {"old/Pic.BMP", "labels/pic.bmp", "labels/pic.bmp"},     // found under its real name
  };
  for (const Row& row : rows) {
    QTemporaryDir fresh;
    // The swap hands the previous row's folder to the local object, which deletes it at the end of
    // the pass. Each row thus starts with an empty sandbox, and a file left from an earlier row
    // cannot satisfy a later search.
    root.swap(fresh);
    make(row.existing);
    // A "rel:" row is passed on without its four-character mark: "rel:sub/pic.bmp" goes in as
    // "sub/pic.bmp" and must be found as gfx/sub/pic.bmp. The other rows go in as absolute sandbox
    // paths.
    const QString stored = QString(row.stored).startsWith("rel:") ? QString(row.stored).mid(4) : at(row.stored);
    EXPECT_EQ(Get2ndFileName(stored, at("labels/a.lbl"), "graphics", at("gfx")), at(row.expected)) << row.existing;
  }
}

// No file is made here, so every candidate fails and the path tried last comes back although
// nothing exists there. A caller cannot take a returned path as proof that the picture was found.
TEST_F(FilePathsTest, Get2ndFileNameGivesTheLastCandidateAndLeavesTheDefaultFolderAlone) {
  const QString defaultFolder;
  EXPECT_EQ(Get2ndFileName(at("old/pic.bmp"), at("labels/a.lbl"), "graphics", defaultFolder),
            at("graphics/pic.bmp"));
  EXPECT_TRUE(defaultFolder.isEmpty());
  // Without a label path there is no folder to look beside, and what remains is the bare name
  // behind a slash.
  EXPECT_EQ(Get2ndFileName(at("old/pic.bmp"), "", "graphics", defaultFolder), "/pic.bmp");
}

// The two files differ only in case, so this test needs a case-sensitive file system. A name that
// matches neither exactly, such as LOGO.PNG, falls back to a match that ignores case.
TEST_F(FilePathsTest, FindFileByRealNamePrefersTheExactName) {
  make("d/Logo.png");
  make("d/logo.png");
  EXPECT_EQ(FindFileByRealName(at("d/logo.png")), at("d/logo.png"));
  EXPECT_EQ(FindFileByRealName(at("d/LOGO.PNG")), at("d/Logo.png"));
  EXPECT_TRUE(FindFileByRealName(at("d/none.png")).isEmpty());
  EXPECT_TRUE(FindFileByRealName(at("missing/logo.png")).isEmpty());
}

// Any extension counts as named: "/L/a.lbl.bak" stays as it is, while "/L/Shelf" becomes
// "/L/Shelf.lbl".
TEST(LabelPathToLower, AddsTheLabelExtensionOnlyWhenNoneIsNamedAndKeepsTheCase) {
  const std::pair<QString, QString> cases[] = {{"/L/Shelf", "/L/Shelf.lbl"},
                                               {"/L/Shelf.LBT", "/L/Shelf.LBT"},
                                               {"/L/a.lbl", "/L/a.lbl"},
                                               {"/L/a.lbl.bak", "/L/a.lbl.bak"}};
  for (auto [path, expected] : cases) {
    const QString given = path;
    QString out;
    LabelPathToLower(path, out);
    EXPECT_EQ(out, expected);
    EXPECT_EQ(path, given);
  }
}

TEST(GetFileName, PicksOneNameOfAMultiSelection) {
  // A multi-selection is the folder followed by the names, each ended by a null, with one more
  // null to close the list. Index 0 is the first name, so in a list of two names index 2 is past
  // the end and gives the folder alone. A single selection is one full path, returned even for
  // index 3. A folder that already ends in a slash gets no second one.
  const QString two = QStringLiteral("/home/l") + QChar(0) + "a.lbl" + QChar(0) + "b.lbl" + QChar(0) + QChar(0);
  const QString single = QStringLiteral("/home/l/a.lbl") + QChar(0) + QChar(0);
  const QString web = QStringLiteral("http://h/l/") + QChar(0) + "a.lbl" + QChar(0) + QChar(0);
  const std::tuple<QString, int, QString> cases[] = {{two, 0, "/home/l/a.lbl"}, {two, 1, "/home/l/b.lbl"},
                                                     {two, 2, "/home/l"},       {single, 3, "/home/l/a.lbl"},
                                                     {web, 0, "http://h/l/a.lbl"}};
  for (const auto& [result, index, expected] : cases) {
    QString out;
    GetFileName(out, result, index);
    EXPECT_EQ(out, expected) << index;
  }
}

// The scheme counts only with its "://", so a folder that happens to be called http does not make
// a path a web file.
TEST(IsWebFile, FindsTheWebSchemesAnywhereInAnyCase) {
  EXPECT_TRUE(TVoraOpenSave::IsWebFile(QStringLiteral("see http://h/a.lbl")));
  EXPECT_TRUE(TVoraOpenSave::IsWebFile(QByteArray("HTTP://H/A.LBL")));
  EXPECT_TRUE(TVoraOpenSave::IsWebFile(QStringLiteral("https://h/a.lbl")));
  EXPECT_FALSE(TVoraOpenSave::IsWebFile(QStringLiteral("ftp://h/a.lbl")));
  EXPECT_FALSE(TVoraOpenSave::IsWebFile(QStringLiteral("/home/http/a.lbl")));
}

TEST(TVoraOpenSave, AccessAndErrorTextFollowTheFileSystem) {
  TVoraOpenSave openSave;
  EXPECT_EQ(openSave.GetAcess(1, QString()), -1);
  QTemporaryDir dir;
  EXPECT_EQ(openSave.GetAcess(3, dir.path()), 0);
  EXPECT_NE(openSave.GetAcess(1, dir.filePath("none")), 0);
  VoraOpen::Init(10, 1, QString());
  // The preset text shows that GetLastError leaves its argument untouched and returns 0 while
  // there is no error. After the failed FileExist it returns a positive code and a text that names
  // the file.
  QString text = "kept";
  EXPECT_EQ(openSave.GetLastError(text), 0);
  EXPECT_EQ(text, "kept");
  EXPECT_NE(openSave.FileExist(dir.filePath("none")), 0);
  EXPECT_GT(openSave.GetLastError(text), 0);
  EXPECT_TRUE(text.contains("none"));
}

class WebDocumentsTest : public RegistrySandbox {
protected:
  void SetUp() override {
    RegistrySandbox::SetUp();
    // Proxy variables could lead the requests away from the local server. They are removed for the
    // whole process, and TearDown does not put them back.
    for (const char* proxy : {"http_proxy", "HTTP_PROXY", "https_proxy", "HTTPS_PROXY", "all_proxy", "ALL_PROXY"})
      unsetenv(proxy);
    ASSERT_TRUE(server.start());
  }
  void TearDown() override {
    VoraOpenSave.Release();
    RegistrySandbox::TearDown();
  }
  // The setting has to be in the registry before Init runs, so each test calls this before it
  // touches a document. A failed assertion here leaves only this helper, not the calling test.
  void allowPlainHttp(bool allow) {
    key(RegistryRoot::CurrentUser, "SOFTWARE\\Quendal\\Corvane\\5.0\\DESKTOP")
        .setValue("AllowPlainHttpDocuments", RegistryValue::fromDWord(allow));
    ASSERT_EQ(VoraOpenSave.Init(), 0);
  }
  LocalHttpServer server;
};

TEST_F(WebDocumentsTest, ADocumentIsFetchedToALocalCopyAndWrittenBack) {
  allowPlainHttp(true);
  server.files["/labels/shelf.lbl"] = "label bytes";
  QString local;
  int flags = 1;
  ASSERT_EQ(VoraOpenSave.ToLocal(server.url("/labels/shelf.lbl"), local, &flags), 0);
  EXPECT_TRUE(local.endsWith("/shelf.lbl"));
  QFile copy(local);
  ASSERT_TRUE(copy.open(QIODevice::ReadWrite));
  EXPECT_EQ(copy.readAll(), "label bytes");
  // readAll has moved the position to the end, so the write appends and the file holds "label
  // bytes changed". It must be closed before ToWeb, or the new bytes could still sit in the
  // buffer.
  copy.write(" changed");
  copy.close();
  ASSERT_EQ(VoraOpenSave.ToWeb(local, server.url("/labels/shelf.lbl")), 0);
  EXPECT_EQ(server.files["/labels/shelf.lbl"], "label bytes changed");
  EXPECT_NE(VoraOpenSave.FileExist(server.url("/labels/none.lbl")), 0);
}

// The refusal has to come before any traffic: the server sees no request, the local path stays
// empty and the error text points to https.
TEST_F(WebDocumentsTest, PlainHttpIsRefusedUnlessTheSettingAllowsIt) {
  allowPlainHttp(false);
  server.files["/a.lbl"] = "x";
  QString local;
  EXPECT_NE(VoraOpenSave.ToLocal(server.url("/a.lbl"), local, nullptr), 0);
  EXPECT_TRUE(local.isEmpty());
  QString text;
  VoraOpenSave.GetLastError(text);
  EXPECT_TRUE(text.contains("https"));
  EXPECT_TRUE(server.requests.isEmpty());
}

TEST_F(WebDocumentsTest, PicturesOfAWebLabelAreSearchedBesideItAndInItsSubFolder) {
  allowPlainHttp(true);
  const QString label = server.url("/labels/shelf.lbl");
  server.files["/labels/graphics/logo.bmp"] = "logo";
  bool bWeb = true;
  const QString local = Get2ndFileNameEx("/nowhere/logo.bmp", "", "graphics", "", label, bWeb);
  // The flag goes in as true and comes out false for a stored local path, although the picture
  // itself was fetched from the server. With a stored web address, as below, it comes out true.
  EXPECT_FALSE(bWeb);
  QFile copy(local);
  QString error;
  VoraOpenSave.GetLastError(error);
  ASSERT_TRUE(copy.open(QIODevice::ReadOnly)) << qPrintable(server.requests.join(", ") + error);
  EXPECT_EQ(copy.readAll(), "logo");

  // The copy in the graphics folder is still on the server, so getting "beside" shows that the
  // label's own folder wins over its sub-folder.
  server.files["/labels/logo.bmp"] = "beside";
  QFile beside(Get2ndFileNameEx(server.url("/old/logo.bmp"), "", "graphics", "", label, bWeb));
  EXPECT_TRUE(bWeb);
  ASSERT_TRUE(beside.open(QIODevice::ReadOnly));
  EXPECT_EQ(beside.readAll(), "beside");

  EXPECT_TRUE(Get2ndFileNameEx("/nowhere/none.bmp", "", "graphics", "", label, bWeb).isEmpty());
}

}  // namespace
