// Labels of several forms saved and printed by job files, as an operator prints them: a label with a
// header and a tail label around batches of five, and a label of two forms, each with a counter, on
// every shipped virtual label printer and through a private CUPS server's PDF queue. Every page is
// read back. Also the printer a LABEL line names, and a quantity of one unchanging label.

#include "core/ResourceModule.h"
#include "label/TLabel.h"
#include "objects/TBarcode.h"
#include "outside/barcode/Symbologies.h"
#include "platform/CupsPrinters.h"
#include "printer/TVoraPrinter.h"
#include "shell/voraApp.h"
#include "storage/voraDocument.h"
#include "support/BarcodeLabel.h"
#include "support/DatabaseSession.h"
#include "support/ErrorServerSandbox.h"
#include "support/PrintedPages.h"
#include "support/PrivateCups.h"
#include "support/PromptedCounter.h"
#include "support/ShippedFormats.h"
#include "support/ShippedLabelPrinters.h"
#include "support/SpoolerWaitForPrinting.h"
#include "variables/TFormat.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// The shipped FORMATS.DEF's numeric format, for printers without formats of their own.
constexpr int kNumericFormat = 1;

using printedpages::PageFiles;
using printedpages::PdfPages;
using printedpages::Symbols;

struct Target {
  const char* name;
  const char* printer;  // a shipped virtual printer, or empty for the CUPS PDF queue
  int counterFormat;    // the printer's own format the counter steps through
};

class JobFileForms : public ::testing::TestWithParam<Target>,
                     private ShippedFormats,
                     private ShippedLabelPrinters,
                     private BarcodeEngine,
                     protected ErrorServerSandbox {
protected:
  void SetUp() override {
    ASSERT_TRUE(LoadResourceModule(QStringLiteral("LANGMOD32.DLL")));
    QDir(output()).removeRecursively();
  }
  void TearDown() override { FreeResourceModule(); }

  static QString output() { return qEnvironmentVariable("TANDREL_TEST_HOME") + QStringLiteral("/shipped-printer-output"); }

  // The printer the target prints on: the CUPS queue is made on the private server first; empty with
  // the reason in skip when the server cannot run.
  QString targetPrinter(const Target& target, QString& skip) {
    if (*target.printer)
      return QString::fromUtf8(target.printer);
    if (!(skip = cups.Start()).isEmpty())
      return {};
    QString error;
    EXPECT_TRUE(privatecups::AddPdfPrinter(cups.socket(), &error)) << error.toStdString();
    Spooler::addSource(std::make_shared<CupsPrinters>());
    return privatecups::kPrinter;
  }

  // A 60 x 30 mm label on the printer with a counter from 0001, which the main form shows as a Code 128.
  static TPromptVar* StartLabel(TLabel& label, const QString& printer, int counterFormat) {
    label.GetPrinter().SetVoraPrinter(printer);
    label.ChangePrinter(false, false, true);
    label.GetSettings().LabelSizeX = 6000;
    label.GetSettings().LabelSizeY = 3000;
    TPromptVar* counter = AddCounter(label, "Counter", counterFormat, "0001");
    EXPECT_TRUE(counter->Format) << counterFormat;
    return counter;
  }
  // A Code 128 on the form: fed by the variable, or showing the fixed value.
  static void AddCode128(TLabel& label, int form, TVar* var, const QString& fixed = {}) {
    label.SetCurrentPage(form);
    if (var) {
      auto* barcode = new TBarcode(&label, label.IncObjectCount(), 800, 800);
      barcode->BarcodeData.Symbology = Symbologies::kCode128;
      label.AttachObject(barcode);
      EXPECT_EQ(barcode->SetVariable(var->ID), 0);
    } else {
      AddBarcode(label, Symbologies::kCode128, fixed, fixed.toLatin1(), 800, 800);
    }
    label.SetCurrentPage(1);
  }
  static void Save(voraDocument& document, const QString& path) {
    for (TObject* object : document.GetLabel()->GetObjects())
      object->Update();
    ASSERT_TRUE(document.SetDocPath(path));
    ASSERT_TRUE(document.Commit(true));
  }

  // A header label and a tail label around every batch of five data labels.
  void saveHeaderAndTail(const QString& path, const QString& printer, int counterFormat) {
    voraDocument document;
    TLabel& label = *document.GetLabel();
    TLabelSettings& s = label.GetSettings();
    AddCode128(label, 1, StartLabel(label, printer, counterFormat));
    s.bHeaderLabel = s.bTailLabel = true;
    s.nLabelParts = 3;
    s.BatchMode = 1;
    s.BatchCount = 5;
    AddCode128(label, 2, nullptr, QStringLiteral("HEADER"));
    AddCode128(label, 3, nullptr, QStringLiteral("TAIL"));
    Save(document, path);
  }
  // Two forms, each with a counter of its own: the first from 0001, the second from 5001.
  void saveTwoForms(const QString& path, const QString& printer, int counterFormat) {
    voraDocument document;
    TLabel& label = *document.GetLabel();
    AddCode128(label, 1, StartLabel(label, printer, counterFormat));
    label.GetSettings().nLabelParts = 2;
    AddCode128(label, 2, AddCounter(label, "Second", counterFormat, "5001"));
    Save(document, path);
  }

  QString writeJob(const QStringList& lines) {
    const QString path = home.filePath("run.job");
    QFile job(path);
    EXPECT_TRUE(job.open(QIODevice::WriteOnly | QIODevice::Truncate));
    job.write(lines.join(QLatin1Char('\n')).toUtf8() + '\n');
    return path;
  }
  JobFileOutcome runJob(const QStringList& lines) { return application.AutoPrint(writeJob(lines), PrintAutomatic); }

  // The page images of the run on a virtual printer, or the pages of the PDF the CUPS queue made.
  QStringList printedPages(const Target& target) {
    if (*target.printer)
      return PageFiles(output());
    const QString printed = pdfs.printed();
    EXPECT_FALSE(printed.isEmpty()) << cups.errorLog().toStdString();
    return printed.isEmpty() ? QStringList() : PdfPages(printed, home.filePath("queue"));
  }

  // The symbols read on each page, in order.
  static QStringList Decoded(const QStringList& pages) {
    QStringList symbols;
    for (const QString& page : pages)
      symbols << Symbols(page);
    return symbols;
  }

  // Prints the label saved at run.lbl in that quantity on the target; the symbols of every page.
  QStringList printRun(const Target& target, int quantity) {
    const SpoolerWaitForPrinting waitForPrinting;
    const JobFileOutcome run = runJob({QStringLiteral("LABEL \"%1\"").arg(home.filePath("run.lbl")), pdfs.jobNameLine(),
                                       QStringLiteral("PRINT %1").arg(quantity)});
    EXPECT_TRUE(run.kind == JobFileOutcome::Completed) << run.Describe("run.job").toStdString();
    return run.kind == JobFileOutcome::Completed ? Decoded(printedPages(target)) : QStringList();
  }

  QTemporaryDir home;
  DatabaseSession session;
  voraApp application;
  privatecups::Server cups;
  const privatecups::CasePdfs pdfs;
};

// HEADER, 0001 to 0005, TAIL, then the next batch: the counter goes on past 0009 in decimal.
TEST_P(JobFileForms, HeaderDataAndTailDecodeOnEveryPage) {
  REQUIRE_TOOL("zbarimg");
  if (!*GetParam().printer)
    REQUIRE_TOOL("pdftoppm");
  QString skip;
  const QString printer = targetPrinter(GetParam(), skip);
  if (printer.isEmpty())
    NOT_AVAILABLE(skip);
  saveHeaderAndTail(home.filePath("run.lbl"), printer, GetParam().counterFormat);
  QStringList expected;
  for (int label = 1; label <= 12; ++label) {
    if (label % 5 == 1)
      expected << QStringLiteral("HEADER");
    expected << QStringLiteral("%1").arg(label, 4, 10, QLatin1Char('0'));
    if (label % 5 == 0 || label == 12)
      expected << QStringLiteral("TAIL");
  }
  EXPECT_EQ(printRun(GetParam(), 12), expected);
}

// Each label prints its first form, then its second: 0001 5001 0002 5002 ...
TEST_P(JobFileForms, TwoFormsDecodeOnEveryPage) {
  REQUIRE_TOOL("zbarimg");
  if (!*GetParam().printer)
    REQUIRE_TOOL("pdftoppm");
  QString skip;
  const QString printer = targetPrinter(GetParam(), skip);
  if (printer.isEmpty())
    NOT_AVAILABLE(skip);
  saveTwoForms(home.filePath("run.lbl"), printer, GetParam().counterFormat);
  QStringList expected;
  for (int label = 1; label <= 11; ++label)
    expected << QStringLiteral("%1").arg(label, 4, 10, QLatin1Char('0')) << QString::number(5000 + label);
  EXPECT_EQ(printRun(GetParam(), 11), expected);
}

INSTANTIATE_TEST_SUITE_P(Printers, JobFileForms,
                         ::testing::Values(Target{"Thermal203", "Tandrel Thermal 203", 1002},
                                           Target{"Thermal300", "Tandrel Thermal 300", 1002},
                                           Target{"Rfid600", "Tandrel RFID 600", 1001},
                                           Target{"CupsPdf", "", kNumericFormat}),
                         [](const auto& info) { return std::string(info.param.name); });

using JobFileLabels = JobFileForms;

// A label saved for the 203-dpi printer, opened by a LABEL line that names the 300-dpi printer,
// prints on the 300-dpi printer.
TEST_F(JobFileLabels, TheLabelLinePrintsOnThePrinterItNames) {
  saveTwoForms(home.filePath("run.lbl"), QStringLiteral("Tandrel Thermal 203"), 1002);
  const JobFileOutcome run =
      runJob({QStringLiteral("LABEL \"%1\",\"Tandrel Thermal 300\"").arg(home.filePath("run.lbl")), QStringLiteral("PRINT 1")});
  ASSERT_TRUE(run.kind == JobFileOutcome::Completed) << run.Describe("run.job").toStdString();
  EXPECT_TRUE(PageFiles(output() + QStringLiteral("/Tandrel_Thermal_203")).isEmpty());
  const QStringList pages = PageFiles(output() + QStringLiteral("/Tandrel_Thermal_300"));
  ASSERT_EQ(pages.size(), 2);
  REQUIRE_TOOL("zbarimg");
  EXPECT_EQ(Decoded(pages), QStringList({QStringLiteral("0001"), QStringLiteral("5001")}));
}

// Three labels that do not change go to the printer as one page of three copies; the printer's
// output says so, in its log and in the page image's name.
TEST_F(JobFileLabels, APageOfCopiesSaysHowManyLabelsItStandsFor) {
  voraDocument document;
  TLabel& label = *document.GetLabel();
  label.GetPrinter().SetVoraPrinter(QStringLiteral("Tandrel Thermal 203"));
  label.ChangePrinter(false, false, true);
  AddCode128(label, 1, nullptr, QStringLiteral("SAME"));
  Save(document, home.filePath("same.lbl"));
  const JobFileOutcome run = runJob({QStringLiteral("LABEL \"%1\"").arg(home.filePath("same.lbl")), QStringLiteral("PRINT 3")});
  ASSERT_TRUE(run.kind == JobFileOutcome::Completed) << run.Describe("run.job").toStdString();
  const QStringList log = EscapeLogLines(output());
  const QStringList ends = log.filter(QRegularExpression(QStringLiteral("^EndPage ")));
  ASSERT_EQ(ends.size(), 1) << log.join('\n').toStdString();
  EXPECT_TRUE(ends.first().startsWith(QStringLiteral("EndPage 1 (3 copies) -> "))) << ends.first().toStdString();
  EXPECT_TRUE(ends.first().endsWith(QStringLiteral("-page-0001-3-copies.png"))) << ends.first().toStdString();
  EXPECT_EQ(log.filter(QStringLiteral("page header: copies 3")).size(), 1) << log.join('\n').toStdString();
}

}  // namespace
