// Label import through converter libraries: two libraries, built for the tests and put into a
// plug-in folder of their own, offer 2 and 3 formats; the chosen entry of the import dialog picks
// the library and its format, and the converted text label becomes a new untitled label
// (voraAppImport, TImporter, ConverterLibrary).
#include "shell/voraApp.h"

#include "core/ResourceModule.h"
#include "core/TDeskTop.h"
#include "core/TSilentError.h"
#include "label/TLabel.h"
#include "label/TLabelSettings.h"
#include "outside/open/ui/LibraryFileDialog.h"
#include "storage/voraDocument.h"
#include "support/ErrorServerSandbox.h"
#include "support/ScriptedFileDialog.h"
#include "support/ShippedLabelPrinters.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <deque>

#include <cstdlib>

#include <gtest/gtest.h>

namespace {

// The formats of the two libraries as the import dialog lists them.
const QStringList kOfferedFormats{"Converter 1 format 1 (*.c11)", "Converter 1 format 2 (*.c12)",
                                  "Converter 2 format 1 (*.c21)", "Converter 2 format 2 (*.c22)",
                                  "Converter 2 format 3 (*.c23)"};

// Gives each test a private folder tree: "plugins" holds the two converter libraries, "import" is
// where the temporary text label goes, and "converter.log" collects what the converters write. The
// program finds these through process-wide state (two environment variables and the global
// DeskTop), so SetUp redirects that state and TearDown puts it back for the tests that follow.
class LabelImport : public ::testing::Test, private ShippedLabelPrinters, protected ErrorServerSandbox {
protected:
  void SetUp() override {
    ASSERT_TRUE(dir.isValid());
    ASSERT_TRUE(LoadResourceModule(QStringLiteral("LANGMOD32.DLL")));
    ASSERT_TRUE(QDir(dir.path()).mkpath("plugins") && QDir(dir.path()).mkpath("import"));
    ASSERT_TRUE(QFile::copy(TANDREL_TEST_CONVERTER1_PATH, dir.filePath("plugins/conv1.so")));
    ASSERT_TRUE(QFile::copy(TANDREL_TEST_CONVERTER2_PATH, dir.filePath("plugins/conv2.so")));
    setenv("TANDREL_PLUGIN_DIR", QFile::encodeName(dir.filePath("plugins")).constData(), 1);
    setenv("TANDREL_CONVERTER_LOG", QFile::encodeName(log()).constData(), 1);
    // Taken before the overwrites below. TearDown ties the members in this same order: count,
    // list, folder.
    saved = {DeskTop.nFilters, DeskTop.filters, DeskTop.sImportDir};
    // The second library listed is not installed.
    DeskTop.nFilters = 3;
    // "conv9.so" has no file in the plug-in folder, so the offered formats run straight from the
    // first library to the last: entries 0 and 1 are conv1's, 2 to 4 conv2's.
    DeskTop.filters = {"conv1.so", "conv9.so", "conv2.so"};
    DeskTop.sImportDir = dir.filePath("import");
  }
  void TearDown() override {
    std::tie(DeskTop.nFilters, DeskTop.filters, DeskTop.sImportDir) = saved;
    unsetenv("TANDREL_PLUGIN_DIR");
    unsetenv("TANDREL_CONVERTER_LOG");
    FreeResourceModule();
  }

  QString log() const { return dir.filePath("converter.log"); }
  QStringList logLines() const {
    QFile file(log());
    // A log that was never written reads as no lines, so a test can count calls without first
    // checking for the file.
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()).split('\n', Qt::SkipEmptyParts) : QStringList();
  }
  QStringList importFolder() const { return QDir(dir.filePath("import")).entryList(QDir::Files); }

  // A label of the program's text form under a foreign name.
  void saveForeignLabel(const QString& name) {
    voraDocument document;
    document.SetDocPath(dir.filePath(name));
    document.InitDoc();
    document.SetTextForm(true);
    // The title is the mark by which a test recognises this label after its conversion.
    document.GetLabel()->GetSettings().Title = "Shelf";
    document.SetDirty();
    ASSERT_TRUE(document.Commit(true));
  }

  // Declared first and so destroyed last: the folder outlives the application, which may still
  // hold paths into it.
  QTemporaryDir dir;
  voraApp application;
  std::tuple<int, QStringList, QString> saved;
  ScriptedFileDialog fileDialog;
  // These two refer into fileDialog, so they have to be declared after it.
  std::deque<FileDialogChoice>& choices = fileDialog.choices;
  std::vector<FileDialogPlan>& plans = fileDialog.plans;
};

TEST_F(LabelImport, TheChosenEntryPicksLibraryAndFormatAndANewUntitledLabelOpens) {
  saveForeignLabel("shelf.c22");
  // Entry 3, counted from 0 over the whole list, is "Converter 2 format 2": two formats of conv1
  // come first, leaving index 1 within conv2. The log line below therefore begins "convert 2 2".
  choices.push_back({{dir.filePath("shelf.c22")}, 3});
  application.CmImport();
  ASSERT_EQ(plans.size(), 1u);
  EXPECT_EQ(plans[0].nameFilters, kOfferedFormats);
  EXPECT_EQ(plans[0].folder, dir.filePath("import"));
  const QStringList calls = logLines();
  ASSERT_EQ(calls.size(), 1);
  // Only the two ends of the line are compared, the "vimp" start of the temporary file's name and
  // its ".lbt" extension; what stands between is left open.
  EXPECT_TRUE(calls[0].startsWith("convert 2 2 shelf.c22 vimp")) << calls[0].toStdString();
  EXPECT_TRUE(calls[0].endsWith(".lbt"));
  const auto& documents = application.GetDocManager()->GetDocuments();
  ASSERT_EQ(documents.size(), 1u);
  auto* imported = dynamic_cast<voraDocument*>(documents.front().get());
  ASSERT_NE(imported, nullptr);
  EXPECT_TRUE(imported->GetDocPath().isEmpty());
  EXPECT_EQ(imported->GetTemplate(), application.GetLabelTemplate());
  EXPECT_EQ(imported->GetLabel()->GetSettings().Title, "Shelf");
  // The source was saved in text form, so this shows that the import does not carry the form over
  // to the new label.
  EXPECT_FALSE(imported->GetLabel()->GetTextForm());
  EXPECT_TRUE(importFolder().isEmpty());
  EXPECT_TRUE(reports.empty());
}

// The library's own file dialog shows the formats under the language module's title.
TEST_F(LabelImport, TheImportDialogOpensWithItsTitleAndTheFormats) {
  QString title;
  QStringList filters;
  VoraOpen::SetFileDialog([&](const FileDialogPlan& plan, FileDialogChoice&) {
    LibraryFileDialog dialog(plan, nullptr);
    dialog.show();
    title = dialog.windowTitle();
    filters = dialog.nameFilters();
    dialog.reject();
    // False counts as a cancelled choice, so the import ends here and no converter is needed.
    return false;
  });
  application.CmImport();
  EXPECT_EQ(title, "Import a label of another program");
  EXPECT_EQ(filters, kOfferedFormats);
  EXPECT_TRUE(importFolder().isEmpty());
}

TEST_F(LabelImport, CancelAndAFailedConversionLeaveNoTemporaryFile) {
  // No choice is queued, so this import is cancelled. The single report expected at the end
  // belongs to the second import, which shows that cancelling reports nothing.
  application.CmImport();
  // No test file of this name is written, so entry 0, conv1's first format, has nothing to
  // convert.
  choices.push_back({{dir.filePath("unknown.c11")}, 0});
  application.CmImport();
  EXPECT_TRUE(importFolder().isEmpty());
  EXPECT_TRUE(application.GetDocManager()->GetDocuments().empty());
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_EQ(reports[0].id, 32504);
}

TEST_F(LabelImport, WithoutAnyFormatTheUserIsTold) {
  // The second list has entries but no usable one: "conv9.so" is absent, and "../plugins/conv1.so"
  // would lead to a real library if entries with a folder part were followed.
  for (const QStringList& filters : {QStringList{}, QStringList{"conv9.so", "../plugins/conv1.so"}}) {
    DeskTop.filters = filters;
    DeskTop.nFilters = static_cast<int>(filters.size());
    // Both rounds share one fixture; without this the second would count the first one's report
    // too.
    reports.clear();
    application.CmImport();
    EXPECT_TRUE(plans.empty());
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].id, voraApp::kNoConverters);
  }
}

// The converter's own error: its box in a run with a user, its text in the silent-error record
// otherwise.
TEST_F(LabelImport, AConvertersOwnErrorShowsInItsBoxOrGoesToTheSilentRecord) {
  const QString source = dir.filePath("refused.c11");
  const QString output = dir.filePath("out.lbt");
  // The first argument is a position in DeskTop.filters, gaps included: 0 is conv1, 2 is conv2. It
  // differs from the dialog's entry number, which counts formats.
  EXPECT_FALSE(application.ImportLabel(0, 1, source, output));
  // value(1) gives an empty string when the log has fewer than two lines, so a box that was not
  // shown fails the comparison instead of reading past the end.
  EXPECT_EQ(logLines().value(1), "shown The file could not be converted into a label. | Label import");
  bSilentError = true;
  EXPECT_FALSE(application.ImportLabel(2, 1, source, output));
  EXPECT_EQ(SilentError.nErrorID, -7);
  EXPECT_EQ(SilentError.sErrorMessage, "The file is no label of converter 2");
  EXPECT_TRUE(reports.empty());
  // The list holds positions 0 to 2, so 3 names no library and the import has to fail without
  // reaching a converter.
  EXPECT_FALSE(application.ImportLabel(3, 1, source, output));
}

}  // namespace
