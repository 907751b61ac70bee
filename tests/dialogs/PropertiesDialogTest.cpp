// The label properties dialog's model: the size texts in a locale with "." and ",", the facts of a
// real label file and of a text-form one, the revision list and its kinds, and the summary that
// only OK writes back.
#include "dialogs/PropertiesDialog.h"

#include "core/ResourceModule.h"
#include "label/TLabel.h"
#include "storage/voraDocument.h"
#include "support/ErrorServerSandbox.h"
#include "support/ShippedLabelPrinters.h"

#include <QDate>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <string>

namespace {

// The name becomes the suffix of the generated test's name, so gtest needs it unique and made of
// letters, digits or underscores.
struct SizeCase {
  std::string name;
  quint64 bytes;
  QString shown;
};

class PropertiesSize : public ::testing::TestWithParam<SizeCase> {};

// The locale is passed in, so the expected separators hold whatever locale the machine runs in.
TEST_P(PropertiesSize, ShortSizeAndByteCount) {
  EXPECT_EQ(PropertiesDialog::SizeText(GetParam().bytes, QLocale(QLocale::English, QLocale::UnitedStates)),
            GetParam().shown);
}

// Units step by 1024, so 1000 is still shown in bytes. 1536 / 1024 = 1.5 is written with two
// decimals as 1.50 KB, while 104857600 = 100 * 1024 * 1024 comes out whole and drops them. The
// exact count always follows in brackets.
INSTANTIATE_TEST_SUITE_P(
    Units, PropertiesSize,
    ::testing::Values(SizeCase{"Empty", 0, "0 bytes (0 bytes)"},
                      SizeCase{"BelowAKilobyte", 1000, "1,000 bytes (1,000 bytes)"},
                      SizeCase{"WholeKilobyteDropsTheZeros", 1024, "1 KB (1,024 bytes)"},
                      SizeCase{"HundredthsTruncated", 1536, "1.50 KB (1,536 bytes)"},
                      SizeCase{"Megabytes", 104857600, "100 MB (104,857,600 bytes)"},
                      SizeCase{"Gigabytes", 1610612736, "1.50 GB (1,610,612,736 bytes)"}),
    [](const ::testing::TestParamInfo<SizeCase>& info) { return info.param.name; });

// 1536 * 1024 = 1572864 bytes is 1.5 MB; German swaps the roles of comma and point in both
// numbers.
TEST(PropertiesSizeLocale, TheLocalesSeparatorsAreUsed) {
  EXPECT_EQ(PropertiesDialog::SizeText(1536 * 1024, QLocale(QLocale::German, QLocale::Germany)),
            QStringLiteral("1,50 MB (1.572.864 bytes)"));
}

class Properties : public ::testing::Test, private ShippedLabelPrinters, protected ErrorServerSandbox {
protected:
  // A failed assertion here skips the test body, but gtest still runs TearDown.
  void SetUp() override {
    ASSERT_TRUE(dir.isValid());
    ASSERT_TRUE(LoadResourceModule(QStringLiteral("LANGMOD32.DLL")));
  }
  void TearDown() override { FreeResourceModule(); }

  // Returns void because ASSERT_TRUE can only be used in a void function.
  void save(voraDocument& document, const QString& name, bool textForm) {
    document.SetDocPath(dir.filePath(name));
    document.InitDoc();
    document.SetTextForm(textForm);
    TLabelSettings& s = document.GetLabel()->GetSettings();
    s.SummaryTitle = TVoraContents(QStringLiteral("Crate"));
    s.SummaryComments = TVoraContents(QStringLiteral("For the shelf"));
    document.SetDirty();
    ASSERT_TRUE(document.Commit(true));
  }

  // As a fixture member the folder outlives the documents local to a test body, and is deleted
  // with its files after each test.
  QTemporaryDir dir;
};

TEST_F(Properties, ARealLabelsFileFacts) {
  voraDocument binary, text;
  save(binary, QStringLiteral("crate.lbl"), false);
  save(text, QStringLiteral("crate.lbt"), true);
  PropertiesDialog dialog(*binary.GetLabel());
  dialog.SetupWindow();
  const PropertiesDialog::FileFacts& facts = dialog.GetFileFacts();
  EXPECT_EQ(facts.Name, QStringLiteral("crate.lbl"));
  EXPECT_EQ(facts.Type, QStringLiteral("Corvane"));
  EXPECT_EQ(facts.Folder, QFileInfo(dir.path()).absoluteFilePath());
  // The expected size is taken from the file on disk, so the test does not depend on how long a
  // saved label happens to be.
  EXPECT_EQ(facts.Size, PropertiesDialog::SizeText(quint64(QFileInfo(binary.GetDocPath()).size())));
  // Only the date is looked for; the rest of the text is left unchecked.
  EXPECT_TRUE(facts.Modified.contains(QLocale::system().toString(QDate::currentDate(), QLocale::LongFormat)))
      << facts.Modified.toStdString();
  EXPECT_FALSE(facts.bReadOnly);
  EXPECT_FALSE(facts.bHidden);
  EXPECT_EQ(PropertiesDialogData.Summary[0], QStringLiteral("Crate"));
  EXPECT_EQ(PropertiesDialog::ReadFileFacts(text.GetDocPath()).Type, QStringLiteral("Corvane (text)"));
  // A label never saved shows no facts.
  TLabel unsaved;
  PropertiesDialog empty(unsaved);
  empty.SetupWindow();
  EXPECT_TRUE(empty.GetFileFacts().Name.isEmpty());
  EXPECT_TRUE(empty.GetFileFacts().Size.isEmpty());
}

TEST_F(Properties, OnlyOkWritesTheSummaryBack) {
  TLabel label;
  label.GetSettings().Description = "Old";
  {
    // The inner scope destroys the dialog without CanClose, so the checks after it also cover the
    // destructor.
    PropertiesDialog cancelled(label);
    cancelled.SetupWindow();
    PropertiesDialogData.Summary[5] = QStringLiteral("Never written");
  }
  EXPECT_EQ(label.GetSettings().Description, "Old");
  EXPECT_TRUE(label.GetSettings().SummaryComments.GetWide().isEmpty());
  PropertiesDialog dialog(label);
  dialog.SetupWindow();
  // PropertiesDialogData is shared by all dialogs and filled by SetupWindow, so edits must come
  // after that call. Entry 5 ends up in both SummaryComments and Description, entry 2 in Author.
  PropertiesDialogData.Summary[5] = QStringLiteral("New comment");
  PropertiesDialogData.Summary[2] = QStringLiteral("Ann");
  ASSERT_TRUE(dialog.CanClose());
  EXPECT_EQ(label.GetSettings().SummaryComments.GetWide(), QStringLiteral("New comment"));
  EXPECT_EQ(label.GetSettings().Description, "New comment");
  EXPECT_EQ(label.GetSettings().Author, "Ann");
}

TEST_F(Properties, RevisionsListNewestFirstWithTheirKinds) {
  TLabel label;
  // A record is number, kind, third field, author and comment, split at commas. Quotes protect a
  // comma inside a field, and a doubled quote stands for one. The empty record gives no row.
  label.GetSettings().RevisionHistory = {"1,1,5.0,\"Ann, Bo\",First", "2,7,5.4,Cy,\"Said \"\"hi\"\"\"", ""};
  PropertiesDialog dialog(label);
  dialog.SetupWindow();
  EXPECT_EQ(PropertiesDialogData.Revisions, (QStringList{"2\t5.4\tCy", "1\t5.0\tAnn, Bo"}));
  EXPECT_EQ(PropertiesDialogData.RevisionKind, QStringLiteral("???"));
  EXPECT_EQ(PropertiesDialogData.RevisionComment, QStringLiteral("Said \"hi\""));
  // The index counts displayed rows, so 1 picks the record stored first.
  dialog.RevisionSelected(1);
  EXPECT_EQ(PropertiesDialogData.RevisionKind, ResourceText(PropertiesDialog::kFirstRevisionKindText));
  EXPECT_EQ(PropertiesDialogData.RevisionComment, QStringLiteral("First"));
}

}  // namespace
