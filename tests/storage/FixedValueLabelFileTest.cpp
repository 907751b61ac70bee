// Labels saved while the barcode wizard's hidden fixed value had no kind: that prompted variable
// was written among the plain ones, with its prompt values after its record, which a plain reader
// does not take. tests/data/labels/barcode-wizard-fixed-contents.lbl is such a file, as the program
// wrote it: a Code 128 barcode finished in the wizard with the fixed contents "TANDREL-42", a
// function output "Output" (prefix "→", suffix "été") before the fixed value and a database field
// "Field" (prefix "ß€") after it, and a text. It opens with every variable as it was made, and
// saved again it opens the same.
#include "label/TLabel.h"
#include "objects/TBarcode.h"
#include "storage/voraDocument.h"
#include "support/BarcodeLabel.h"
#include "support/ErrorServerSandbox.h"
#include "support/OpenedLabelDocument.h"
#include "support/ShippedLabelPrinters.h"
#include "variables/TPromptVar.h"
#include "variables/TVars.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

namespace {

class FixedValueLabelFile : public ::testing::Test,
                            private BarcodeEngine,
                            private ShippedLabelPrinters,
                            protected ErrorServerSandbox {
protected:
  void SetUp() override {
    ASSERT_TRUE(dir.isValid());
    ASSERT_TRUE(QFile::copy(QStringLiteral(TANDREL_SOURCE_DIR "/tests/data/labels/barcode-wizard-fixed-contents.lbl"),
                            path()));
    QFile::setPermissions(path(), QFile::ReadOwner | QFile::WriteOwner);
  }
  QString path() const { return dir.filePath(QStringLiteral("shelf.lbl")); }

  std::unique_ptr<voraDocument> open() { return OpenLabelDocument(path()); }

  // The label's variables and the barcode as they were made.
  static void expectAsMade(TLabel& label) {
    TVars& vars = label.GetVariables();
    ASSERT_EQ(vars.GetItemsInContainer(), 3);
    auto* fixed = dynamic_cast<TPromptVar*>(vars.FindByName("Barcode1"));
    ASSERT_NE(fixed, nullptr) << "the fixed value is prompted again";
    EXPECT_EQ(fixed->InputType, InputNotSet) << "the fixed value stays fixed";
    EXPECT_EQ(fixed->DefaultValue.GetWide(), QStringLiteral("TANDREL-42"));
    EXPECT_EQ(fixed->DefaultType, TPromptVar::kFixedDefault);
    EXPECT_EQ(fixed->Description, "Barcode1");
    const TVar* output = vars.FindByName("Output");
    ASSERT_NE(output, nullptr);
    EXPECT_EQ(output->InputType, InputFunctionOutput);
    EXPECT_EQ(output->Prefix.GetWide(), QStringLiteral("\u2192"));
    EXPECT_EQ(output->Suffix.GetWide(), QStringLiteral("\u00e9t\u00e9"));
    // Read after the fixed value: its values are in step again.
    const TVar* field = vars.FindByName("Field");
    ASSERT_NE(field, nullptr);
    EXPECT_EQ(field->InputType, InputDatabaseField);
    EXPECT_EQ(field->Prefix.GetWide(), QStringLiteral("\u00df\u20ac"));
    auto* barcode = dynamic_cast<TBarcode*>(label.FindObject(QByteArray("Barcode1")));
    ASSERT_NE(barcode, nullptr);
    EXPECT_EQ(barcode->GetSecondVariable(), fixed);
    EXPECT_EQ(barcode->Contents.GetWide(), QStringLiteral("TANDREL-42"));
    EXPECT_NE(label.FindObject(QByteArray("Caption")), nullptr);
  }

  QTemporaryDir dir;
};

TEST_F(FixedValueLabelFile, OpensWithEveryVariableAsItWasMade) {
  const std::unique_ptr<voraDocument> document = open();
  ASSERT_NE(document, nullptr) << testing::PrintToString(reportedIds());
  EXPECT_TRUE(reports.empty()) << reports.front().message.toStdString();
  expectAsMade(*document->GetLabel());
}

TEST_F(FixedValueLabelFile, SavedAgainOpensTheSame) {
  {
    const std::unique_ptr<voraDocument> document = open();
    ASSERT_NE(document, nullptr);
    document->SetDirty();
    ASSERT_TRUE(document->Commit(true));
  }
  const std::unique_ptr<voraDocument> reopened = open();
  ASSERT_NE(reopened, nullptr) << testing::PrintToString(reportedIds());
  expectAsMade(*reopened->GetLabel());
}

}  // namespace
