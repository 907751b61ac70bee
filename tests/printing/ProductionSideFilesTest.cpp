// The files a print run leaves beside its label: the dynamic-value file through the label's
// writer, and the auto-preview records appended to the file an automation client names.
#include "printing/TProduction.h"

#include "core/TDeskTop.h"
#include "label/TLabel.h"
#include "objects/TObject.h"
#include "platform/TDocument.h"
#include "storage/voraAppServices.h"
#include "support/ErrorServerSandbox.h"
#include "variables/TFormat.h"
#include "variables/TPromptVar.h"
#include "variables/TVars.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include <sys/stat.h>

namespace {

// The application as the run sees it: the auto-preview data file an automation client named.
class PreviewApplication : public voraAppServices {
public:
  QString GetAutoPreviewDataFile() const override { return previewFile; }
  QString previewFile;
};

class ProductionSideFiles : public ::testing::Test, protected ErrorServerSandbox {
protected:
  void SetUp() override {
    ASSERT_TRUE(dir.isValid());
    InstallAppServices(&application);
    label.SetDocument(&document);
  }
  void TearDown() override { InstallAppServices(nullptr); }

  // A used prompted variable that offers its last value again, holding value.
  TPromptVar* addDynamic(const char* name, const char* value) {
    auto* var = static_cast<TPromptVar*>(label.GetVariables().CreatePrompted(name));
    var->UseCount = 1;
    var->DefaultType = TPromptVar::kDefaultValue;
    var->bDynamicValue = true;
    // Counting: a new value every five labels.
    var->Format = &counting;
    var->IncrementType = 1;
    var->Count = 5;
    var->Length = 10;
    // The value the operator entered for the run.
    var->InputType = InputResolvedAtStart;
    var->StartInputType = InputPrompted;
    var->CurrentValue = TVoraContents(value);
    var->bSetAtStart = true;
    return var;
  }
  // Runs a job of quantity labels, one per page, preparing every position as a printout does.
  void runJob(TPrintType type, int quantity) {
    job.Quantity = quantity;
    TProduction run(label, type, job, 1);
    ASSERT_EQ(run.BeginPrinting(), 0);
    for (int page = 0; page < quantity; ++page) {
      ASSERT_EQ(run.PrepareNextPage(page == 0), 0);
      ASSERT_EQ(run.PrepareElements(0), 0);
    }
    run.EndPrinting();
  }
  static QByteArray read(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
  }

  // A format that counts letters and digits.
  static TFormat countingFormat() {
    TFormat format(1, TVoraContents("letters and digits"));
    format.bCanIncrement = true;
    format.CharSet = CharacterSet::None();
    for (char c = '0'; c <= 'Z'; ++c)
      format.CharSet.Add(c);
    return format;
  }

  TFormat counting = countingFormat();
  QTemporaryDir dir;
  PreviewApplication application;
  TDocument document{dir.filePath("Box.lbl")};
  TLabel label;
  TProdInfo job;
};

TEST_F(ProductionSideFiles, ARunKeepsItsDynamicValuesBesideTheLabel) {
  struct Case {
    const char* name;
    TPrintType type;
    const char* value;
    QByteArray line;
  };
  const Case cases[] = {
      {"PrintWritesTheValueLine", PrintInteractive, "A17", "Batch\tA17\t3\tA17\n"},
      // The tab of the value is written in the text notation, so the line keeps its four fields.
      {"AValueWithATabKeepsItsFields", PrintInteractive, "A\t17", ""},
      {"SimulationWritesNone", PrintSimulation, "A17", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    QFile::remove(dir.filePath("Box.dvv"));
    TPromptVar* batch = addDynamic("Batch", c.value);
    runJob(c.type, 3);
    const QByteArray text = read(dir.filePath("Box.dvv"));
    if (c.type == PrintSimulation)
      EXPECT_FALSE(QFile::exists(dir.filePath("Box.dvv")));
    else if (!c.line.isEmpty())
      EXPECT_EQ(text, c.line);
    else {
      ASSERT_TRUE(text.endsWith('\n'));
      EXPECT_EQ(text.chopped(1).split('\t').size(), 4) << text.constData();
      EXPECT_TRUE(text.startsWith("Batch\t"));
    }
    label.GetVariables().DeleteVar(batch->ID);
  }
}

TEST_F(ProductionSideFiles, EqualStepsMergeIntoOneRecord) {
  application.previewFile = dir.filePath("preview.txt");
  TVar* lot = label.GetVariables().Create("Lot");
  lot->InputType = InputHeldValue;
  lot->UseCount = 1;
  lot->CurrentValue = TVoraContents("L1");
  {
    job.Quantity = 20;
    TProduction run(label, PrintInteractive, job, 1);
    ASSERT_EQ(run.BeginPrinting(), 0);
    run.StoreAutoPreviewData(5);
    run.StoreAutoPreviewData(7);
    lot->CurrentValue = TVoraContents("L2");
    run.StoreAutoPreviewData(1);
    run.EndPrinting();
  }
  const QByteArray prefix = "*LABEL*=" + dir.filePath("Box.lbl").toUtf8() + "\r\n*PRINTER*=\r\n";
  EXPECT_EQ(read(application.previewFile),
            prefix + "Lot=L1\r\n*QUANTITY*=12\r\n" + prefix + "Lot=L2\r\n*QUANTITY*=1\r\n");
}

TEST_F(ProductionSideFiles, ARunWithoutPrintedOutputWritesPreviewRecordsAndAPathlessLabelIsNoName) {
  application.previewFile = dir.filePath("preview.txt");
  TDocument unnamed;
  label.SetDocument(&unnamed);
  runJob(PrintAutomaticNoOutput, 2);
  EXPECT_EQ(read(application.previewFile), "*LABEL*=NoName\r\n*PRINTER*=\r\n*QUANTITY*=2\r\n");
  label.SetDocument(&document);
}

// The file is named from outside: a link or a FIFO there is not written through, and the run goes on.
TEST_F(ProductionSideFiles, APreviewFileThatIsNoRegularFileIsRefused) {
  const QString target = dir.filePath("elsewhere.txt");
  ASSERT_TRUE(QFile(target).open(QIODevice::WriteOnly));
  struct Case {
    const char* name;
    QString path;
  };
  const Case cases[] = {{"Link", dir.filePath("link.txt")}, {"Fifo", dir.filePath("fifo")}};
  ASSERT_TRUE(QFile::link(target, cases[0].path));
  ASSERT_EQ(mkfifo(QFile::encodeName(cases[1].path).constData(), 0600), 0);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    application.previewFile = c.path;
    runJob(PrintAutomaticNoOutput, 2);
    EXPECT_TRUE(read(target).isEmpty());
  }
}

// With "ReloadPrintInvalidElementsOption" a run reads "Print invalid elements" afresh and puts the
// preference back as it found it.
TEST_F(ProductionSideFiles, APrintInvalidReloadLeavesThePreferenceAsItWas) {
  DeskTop.bReloadPrintInvalid = true;
  DeskTop.bPrintInvalidElements = false;
  job.Quantity = 1;
  {
    TProduction run(label, PrintInteractive, job, 1);
    ASSERT_EQ(run.BeginPrinting(), 0);
    EXPECT_TRUE(DeskTop.bPrintInvalidElements) << "the registry's default";
    run.EndPrinting();
  }
  EXPECT_FALSE(DeskTop.bPrintInvalidElements);
  DeskTop.bReloadPrintInvalid = false;
  DeskTop.bPrintInvalidElements = true;
}

}  // namespace
