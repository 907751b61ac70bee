/*
 * Follows a file dialog request from its record to the chosen file and on to the local copy. The
 * first tests call the separate steps directly: filter text to Qt filters, record to plan, chosen
 * paths to result text. The fixture then runs the modal dialog while a queued callback plays the
 * user, and a local HTTP server stands in for the web. The installed dialog and the plain HTTP
 * permission outlive a test, so they are reset before it ends.
 */
#include "outside/open/FileDialogs.h"
#include "outside/open/VoraOpen.h"
#include "outside/open/ui/LibraryFileDialog.h"
#include "platform/Folders.h"
#include "support/LocalHttpServer.h"
#include "support/ReadOnlyPath.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <optional>

namespace {

TEST(FileDialogPlan, FileTypesBecomeQtFilters) {
  // The text holds pairs of description and patterns split by bars. Semicolons between patterns
  // become spaces, and both "*.*" and an empty pattern end as "*". A description with no bar after
  // it yields no filter at all.
  const std::pair<QString, QStringList> cases[] = {
      {"Labels|*.lbl|", {"Labels (*.lbl)"}},
      {"Labels|*.lbl;*.LBT|All files|*.*|", {"Labels (*.lbl *.LBT)", "All files (*)"}},
      // A description that names its patterns is not given them twice.
      {"Labels (*.lbl)|*.lbl", {"Labels (*.lbl)"}},
      {"Labels (*.lbl)|*.lbl;*.LBL|", {"Labels (*.lbl) (*.lbl *.LBL)"}},
      {"Stocks| *.stk ; |", {"Stocks (*.stk)"}},
      {"No patterns||", {"No patterns (*)"}},
      {"Labels", {}},
      {"", {}},
  };
  for (const auto& [filter, expected] : cases)
    EXPECT_EQ(VoraOpen::NameFilters(filter), expected) << qPrintable(filter);
}

TEST(FileDialogPlan, StartFolderNameBoxModeAndType) {
  QTemporaryDir dir;
  const QString labels = dir.filePath("labels");
  ASSERT_TRUE(QDir().mkpath(labels));
  const QString documents = Folders::documentsFolder();
  const QString filter = "Labels|*.lbl|Text labels|*.lbt|";
  struct Case {
    const char* what;
    TVoraOpenSaveDataExTag data;
    bool bSave;
    QString folder, fileName;
    FileDialogPlan::Mode mode;
    int selectedFilter;
  };
  using Mode = FileDialogPlan::Mode;
  // The record counts filters from one and the plan from zero, so 2 gives 1. Both 0 and 9, which
  // is past the two filters, fall back to 0. The folder of the file name wins over the initial
  // folder; a missing or web folder gives way to the documents folder.
  const Case cases[] = {
      {"folder", {0, {}, filter, labels, {}, "lbl", 0, 0, {}}, false, labels, {}, Mode::Open, 0},
      {"file's folder first", {0, {}, filter, documents, labels + "/a.lbl", "lbl", 0, 2, {}}, true, labels, "a.lbl",
       Mode::Save, 1},
      {"missing folder", {0, {}, filter, dir.filePath("gone"), {}, {}, OFN_ALLOWMULTISELECT, 1, {}}, false, documents,
       {}, Mode::OpenMany, 0},
      {"web document", {0, {}, filter, "https://host/labels", "https://host/labels/a.lbl", ".lbl", 0, 9, {}}, true,
       documents, "https://host/labels/a.lbl", Mode::Save, 0},
  };
  for (const Case& c : cases) {
    const FileDialogPlan plan = VoraOpen::PlanFileDialog(c.data, c.bSave);
    EXPECT_EQ(plan.folder, c.folder) << c.what;
    EXPECT_EQ(plan.fileName, c.fileName) << c.what;
    EXPECT_EQ(plan.mode, c.mode) << c.what;
    EXPECT_EQ(plan.selectedFilter, c.selectedFilter) << c.what;
    // The suffix is expected without its dot, so ".lbl" in the web row must come out as "lbl".
    EXPECT_EQ(plan.defaultSuffix, c.data.defaultExt.isEmpty() ? "" : "lbl") << c.what;
  }
  TVoraOpenSaveDataExTag save;
  save.flags = OFN_OVERWRITEPROMPT;
  EXPECT_TRUE(VoraOpen::PlanFileDialog(save, true).bConfirmOverwrite);
  EXPECT_FALSE(VoraOpen::PlanFileDialog(save, false).bConfirmOverwrite);
}

TEST(FileDialogChoice, OneFileSeveralFilesOrAWebLocation) {
  EXPECT_EQ(VoraOpen::ChosenFileText({}), "");
  EXPECT_EQ(VoraOpen::ChosenFileText({"/l/a.lbl"}), "/l/a.lbl");
  // Folder first, then bare names, with one extra NUL to close the list. QChar(0) is joined in by
  // hand because a char literal converted to QString stops at its first NUL.
  EXPECT_EQ(VoraOpen::ChosenFileText({"/l/a.lbl", "/l/b.lbl", "/l/c.lbl"}),
            QString("/l") + QChar(0) + "a.lbl" + QChar(0) + "b.lbl" + QChar(0) + "c.lbl" + QChar(0) + QChar(0));
  // A typed https address is trimmed and beats the files the dialog reports, whatever the case of
  // its scheme. A plain name or an ftp address does not, so the dialog's paths are returned.
  EXPECT_EQ(VoraOpen::ChosenFiles(" HTTPS://host/a.lbl ", {"/l/x"}), QStringList{"HTTPS://host/a.lbl"});
  EXPECT_EQ(VoraOpen::ChosenFiles("x.lbl", {"/l/x.lbl"}), QStringList{"/l/x.lbl"});
  EXPECT_EQ(VoraOpen::ChosenFiles("ftp://host/a.lbl", {"/l/a"}), QStringList{"/l/a"});
}

// Runs the library's dialog with the Qt dialog installed; answer works on it once it shows.
class LibraryDialogTest : public ::testing::Test {
protected:
  void SetUp() override { InstallFileDialogs(); }
  void TearDown() override { VoraOpen::SetFileDialog({}); }

  // The dialog call blocks in its own event loop, so the answer is queued first and runs inside
  // that loop. It must accept or reject the dialog, or the call does not return. The callback
  // keeps its own copy of answer, which stays valid even if it fires after Run has returned.
  static int Run(TVoraOpenSaveDataExTag& data, bool bSave, std::function<void(LibraryFileDialog&)> answer) {
    QTimer::singleShot(0, [answer] {
      auto* dialog = qobject_cast<LibraryFileDialog*>(QApplication::activeModalWidget());
      ASSERT_NE(dialog, nullptr);
      answer(*dialog);
    });
    return bSave ? VoraOpen::VoraFileSaveDialog(data) : VoraOpen::VoraFileOpenDialog(data);
  }
  static void Type(LibraryFileDialog& dialog, const QString& text) {
    auto* edit = dialog.findChild<QLineEdit*>("fileNameEdit");
    ASSERT_NE(edit, nullptr);
    edit->setText(text);
  }

  QTemporaryDir dir;
};

TEST_F(LibraryDialogTest, SavingAddsTheDefaultExtensionAndGivesTheTypeChosen) {
  TVoraOpenSaveDataExTag data;
  data.filter = "Labels|*.lbl|Text labels|*.lbt|";
  data.initialDir = dir.path();
  data.defaultExt = "lbl";
  // Counted from one: 2 preselects position 1 in the combo box, and picking the first type must
  // write 1 back.
  data.filterIndex = 2;
  EXPECT_EQ(Run(data, true,
                [](LibraryFileDialog& dialog) {
                  EXPECT_EQ(dialog.findChild<QComboBox*>("fileTypeCombo")->currentIndex(), 1);
                  dialog.selectNameFilter("Labels (*.lbl)");
                  Type(dialog, "shelf");
                  dialog.accept();
                }),
            0);
  EXPECT_EQ(data.file, dir.filePath("shelf.lbl"));
  EXPECT_EQ(data.filterIndex, 1u);
}

TEST_F(LibraryDialogTest, CancellingLeavesTheRecordAndNoDialogIsAFailure) {
  TVoraOpenSaveDataExTag data;
  data.initialDir = dir.path();
  // Set beforehand to show that cancelling returns nonzero without touching this field.
  data.file = "kept";
  EXPECT_NE(Run(data, false, [](LibraryFileDialog& dialog) { dialog.reject(); }), 0);
  EXPECT_EQ(data.file, "kept");

  VoraOpen::SetFileDialog({});
  EXPECT_NE(VoraOpen::VoraFileOpenDialog(data), 0);
  EXPECT_FALSE(VoraOpen::VGetLastError().isEmpty());
}

TEST_F(LibraryDialogTest, OpeningSeveralFilesGivesTheFolderAndTheNames) {
  for (const char* name : {"a.lbl", "b.lbl"}) {
    QFile file(dir.filePath(name));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  }
  TVoraOpenSaveDataExTag data;
  data.filter = "Labels|*.lbl|";
  data.initialDir = dir.path();
  data.flags = OFN_ALLOWMULTISELECT;
  EXPECT_EQ(Run(data, false,
                [](LibraryFileDialog& dialog) {
                  Type(dialog, "\"a.lbl\" \"b.lbl\"");
                  dialog.accept();
                }),
            0);
  // Four NULs, two of them at the end, cut the text into five parts, hence the two empty strings.
  const QStringList parts = data.file.split(QChar(0));
  EXPECT_EQ(parts, QStringList({dir.path(), "a.lbl", "b.lbl", "", ""}));
}

// A local path needs no copy: it is given back as it is, and a file this user may not write
// comes back as one to be had read-only.
TEST(LocalCopies, ALocalPathIsItsOwnLocalCopy) {
  QTemporaryDir dir;
  const QString file = dir.filePath("shelf.lbl");
  QFile created(file);
  ASSERT_TRUE(created.open(QIODevice::WriteOnly));
  created.close();
  const struct {
    const char* name;
    QString path;
    bool locked;
    int flags;
  } cases[] = {
      {"writable", file, false, 2},
      {"locked", file, true, 1},
      {"missing", dir.filePath("none.lbl"), false, 2},
  };
  for (const auto& c : cases) {
    // Declared inside the loop so that the lock object ends with its row, before the temporary
    // folder is removed.
    std::optional<ReadOnlyPath> lock;
    if (c.locked)
      lock.emplace(c.path);
    QString local;
    // Goes in as 2 and comes back as 1 for the locked file, so it is set anew for each row.
    int flags = 2;
    EXPECT_EQ(VoraOpen::VoraFileOpen(c.path, local, &flags), 0) << c.name;
    EXPECT_EQ(local, c.path) << c.name;
    EXPECT_EQ(flags, c.flags) << c.name;
  }
}

// A document from a web location: the save dialog offers its web location, and keeping it
// writes the local copy back there.
TEST_F(LibraryDialogTest, AWebDocumentIsSavedBackToItsLocation) {
  LocalHttpServer server;
  ASSERT_TRUE(server.start());
  server.files["/labels/a.lbl"] = "first";
  VoraOpen::SetPlainHttpAllowed(true);
  const QString web = server.url("/labels/a.lbl");
  QString local;
  int flags = 1;
  ASSERT_EQ(VoraOpen::VoraFileOpen(web, local, &flags), 0) << qPrintable(VoraOpen::VGetLastError());

  TVoraOpenSaveDataExTag data;
  data.initialFileName = web;
  data.defaultExt = "lbl";
  // Accepted with nothing typed: the address must come back unchanged, with no second extension
  // added from defaultExt.
  EXPECT_EQ(Run(data, true, [](LibraryFileDialog& dialog) { dialog.accept(); }), 0);
  EXPECT_EQ(data.file, web);

  QFile copy(local);
  ASSERT_TRUE(copy.open(QIODevice::WriteOnly | QIODevice::Truncate));
  copy.write("second");
  // Closing flushes QFile's buffer, so that the save finds "second" in the file.
  copy.close();
  EXPECT_EQ(VoraOpen::VoraFileSave(local, data.file), 0) << qPrintable(VoraOpen::VGetLastError());
  EXPECT_EQ(server.files.value("/labels/a.lbl"), "second");
  VoraOpen::SetPlainHttpAllowed(false);
  VoraOpen::VOpenRelease();
}

// Closing a web document lets its local copy go, named by the copy or by its web location; the
// copies of other documents stay.
TEST_F(LibraryDialogTest, ClosingAWebDocumentRemovesItsLocalCopy) {
  LocalHttpServer server;
  ASSERT_TRUE(server.start());
  server.files["/labels/a.lbl"] = "first";
  VoraOpen::SetPlainHttpAllowed(true);
  const QString web = server.url("/labels/a.lbl");
  QString byCopy;
  QString byLocation;
  QString other;
  // The same address is opened three times, and each open must give a copy of its own. The flags
  // pointer may be null.
  for (QString* local : {&byCopy, &byLocation, &other})
    ASSERT_EQ(VoraOpen::VoraFileOpen(web, *local, nullptr), 0) << qPrintable(VoraOpen::VGetLastError());
  VoraOpen::SetPlainHttpAllowed(false);

  EXPECT_EQ(VoraOpen::VoraFileClose(byCopy, QString()), 0);
  EXPECT_FALSE(QFileInfo::exists(byCopy));
  EXPECT_FALSE(QFileInfo::exists(QFileInfo(byCopy).path())) << "its folder goes with it";
  // Two copies of this address are left. One close by location removes the one opened first and
  // keeps the other.
  EXPECT_EQ(VoraOpen::VoraFileClose(web, QString()), 0);
  EXPECT_FALSE(QFileInfo::exists(byLocation));
  EXPECT_TRUE(QFileInfo::exists(other));
  // Releasing drops the copy that was not closed by itself.
  VoraOpen::VOpenRelease();
  EXPECT_FALSE(QFileInfo::exists(other));
}

}  // namespace
