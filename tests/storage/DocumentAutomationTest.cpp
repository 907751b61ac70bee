// A label document's automation: the print text, printing and sessions on a virtual label printer,
// and macro lines by command.
#include "core/MacroParser.h"
#include "core/ResourceModule.h"
#include "core/StockManagerProxy.h"
#include "label/TLabel.h"
#include "objects/TRectangle.h"
#include "text/TText.h"
#include "variables/TPromptVar.h"
#include "outside/servers/ServerFiles.h"
#include "outside/servers/StockManagerServer.h"
#include "printing/TProduction.h"
#include "printing/voraClient.h"
#include "storage/AutoPrintRequest.h"
#include "storage/voraAppServices.h"
#include "storage/voraDocument.h"
#include "core/TDeskTop.h"
#include "label/LabelDialogs.h"
#include "platform/TXOwl.h"
#include "printer/TVoraPrinter.h"
#include "support/AutomationCalls.h"
#include "support/ErrorServerSandbox.h"
#include "support/LabelLinks.h"
#include "support/FileSizeLimit.h"
#include "support/GermanPrice.h"
#include "support/LabelPrinter.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QRegularExpression>
#include <QFile>
#include <QImage>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <utility>

namespace {

// The print text's fields and the option text for the print client.
struct PrintTextCase {
  const char* name;
  const char* text;
  int quantity, skip, copies, sets;
  TPrintType type;
  bool stopUpdates;
  const char* options;
};

void PrintTo(const PrintTextCase& c, std::ostream* os) { *os << c.name; }

class PrintTexts : public ::testing::TestWithParam<PrintTextCase> {};

TEST_P(PrintTexts, GiveThePrintClientsArguments) {
  const PrintTextCase& c = GetParam();
  const AutoPrintRequest request = AutoPrintRequest::FromText(QString::fromLatin1(c.text));
  EXPECT_EQ(request.Quantity, c.quantity);
  EXPECT_EQ(request.Skip, c.skip);
  EXPECT_EQ(request.Copies, c.copies);
  EXPECT_EQ(request.LabelSets, c.sets);
  EXPECT_EQ(request.PrintType, c.type);
  EXPECT_EQ(request.bStopUpdates, c.stopUpdates);
  EXPECT_EQ(request.JobOptions.toStdString(), c.options);
}

constexpr const char* kPlainAutoPrintJob = "RecallPrinting=NO\r\nNormalPrinting=NO\r\n";

INSTANTIATE_TEST_SUITE_P(
    Document, PrintTexts,
    ::testing::Values(
        PrintTextCase{"Unlimited", "unlimited", -1, 0, 1, 1, PrintAutomatic, false, kPlainAutoPrintJob},
        PrintTextCase{"Variable", " VARIABLE ", -2, 0, 1, 1, PrintAutomatic, false, kPlainAutoPrintJob},
        PrintTextCase{"AllFields", "10,0,2,1", 10, 0, 2, 1, PrintAutomatic, false, kPlainAutoPrintJob},
        PrintTextCase{"ZeroCopiesAndSetsAreOne", "10,0,0,0", 10, 0, 1, 1, PrintAutomatic, false, kPlainAutoPrintJob},
        PrintTextCase{"SkipAndSets", "5, 3, 1, 4", 5, 3, 1, 4, PrintAutomatic, false, kPlainAutoPrintJob},
        PrintTextCase{"SimulatePurePrint", "10,0,1,1,SIMULATE,PUREPRINT", 10, 0, 1, 1, PrintAutomaticNoOutput, false,
                      "PurePrint=YES\r\nRecallPrinting=NO\r\nNormalPrinting=NO\r\n"},
        PrintTextCase{"OptionsInAnyCaseWithBlanks", "1,0,1,1, disable rfid , StopUpdates,normalprinting", 1, 0, 1, 1,
                      PrintAutomatic, true, "WriteRFID=NO\r\nRecallPrinting=NO\r\nNormalPrinting=YES\r\n"},
        PrintTextCase{"StoreLocationAsWritten", "1,0,1,1,RECALLPRINTING,STORELOCATION=Slot A", 1, 0, 1, 1, PrintAutomatic,
                      false, "RecallPrinting=YES\r\nNormalPrinting=NO\r\nStoreLocation=Slot A\r\n"},
        PrintTextCase{"StoreLocationBeforeRecallIgnored", "1,0,1,1,STORELOCATION=Slot A,RECALLPRINTING", 1, 0, 1, 1,
                      PrintAutomatic, false, "RecallPrinting=YES\r\nNormalPrinting=NO\r\n"}),
    [](const ::testing::TestParamInfo<PrintTextCase>& info) { return std::string(info.param.name); });

// The application as the document sees it: its print client, a scripted interpreter that keeps
// the lines it is handed, and an auto-preview data file when a test sets one.
class ScriptedApplication : public voraAppServices {
public:
  bool OneLineProduction(int printType, const QString& line) override {
    handed.push_back({printType, line});
    return true;
  }
  QString GetAutoPreviewDataFile() const override { return previewFile; }
  voraClient* GetPrintClient() override { return &client; }
  int GetBusyCount() const override { return busy; }
  void BeginBusy() override { ++busy; }
  void EndBusy() override { --busy; }

  std::vector<std::pair<int, QString>> handed;
  int busy = 0;
  QString previewFile;
  voraClient client;
};

// A document whose label holds one box, bound to a virtual label printer, with the application
// installed.
class DocumentAutomation : public ::testing::Test, protected ErrorServerSandbox {
protected:
  void SetUp() override {
    ASSERT_TRUE(LoadResourceModule(QStringLiteral("LANGMOD32.DLL")));
    InstallAppServices(&application);
    use({});
  }
  void TearDown() override {
    document.reset();
    InstallAppServices(nullptr);
    FreeResourceModule();
  }

  // A fresh document on a printer with those profile changes; labels across and down.
  void use(const QMap<QString, QString>& changes, int across = 1, int down = 1) {
    document.reset();
    printer.reset();
    printer = std::make_unique<LabelPrinter>(changes);
    document = std::make_unique<voraDocument>();
    TLabel& l = label();
    l.GetPrinter().SetVoraPrinter(QStringLiteral("Tandrel Thermal 203"));
    l.ChangePrinter(false, false, true);
    l.SetLabelsOnPage(across, down);
    // Labels of 40 x 60 mm fit 2 x 2 on the page.
    l.GetSettings().LabelSizeX = 4000;
    l.GetSettings().LabelSizeY = 6000;
    auto* box = new TRectangle(&l, l.IncObjectCount(), 500, 500, 2000, 1000, false, false, false);
    l.AttachObject(box);
    box->Update();
    document->SetDirty(false);
  }
  TLabel& label() { return *document->GetLabel(); }

  // The lines of the printer's escape log that begin with the word.
  QStringList logLines(const QString& word) const {
    const QString home = LabelPrinterOutput();
    return EscapeLogLines(home).filter(QRegularExpression(QStringLiteral("^%1 ").arg(word)));
  }
  int pages() const { return static_cast<int>(logLines(QStringLiteral("StartPage")).size()); }
  int elements() const { return static_cast<int>(logLines(QStringLiteral("6095")).size()); }
  bool reported(int id) const {
    return std::any_of(reports.begin(), reports.end(), [id](const ErrorReport& r) { return r.id == id; });
  }

  // The 203-dpi printer's numeric format, which counts.
  static constexpr int kCountingFormat = 1002;
  ScriptedApplication application;
  std::unique_ptr<LabelPrinter> printer;
  std::unique_ptr<voraDocument> document;
};

TEST_F(DocumentAutomation, PrintsEveryCopyOfEveryLabel) {
  ASSERT_TRUE(document->Print(QStringLiteral("10,0,2,1")));
  EXPECT_EQ(SilentError.nErrorID, 0);
  // Twenty identical labels, one a page: one page drawn once, which the driver prints 20 times.
  EXPECT_EQ(pages(), 1);
  EXPECT_EQ(elements(), 1);
  EXPECT_EQ(logLines(QStringLiteral("6094")).size(), 2 * 1 * 1 + 1);
  EXPECT_TRUE(logLines(QStringLiteral("6098"))[0].contains(QStringLiteral("copies 20,")));
  EXPECT_EQ(logLines(QStringLiteral("EndDoc")).size(), 1);
  EXPECT_FALSE(document->IsDirty());
}

TEST_F(DocumentAutomation, LabelSetsPrintTheJobAgain) {
  ASSERT_TRUE(document->Print(QStringLiteral("3,0,1,2")));
  // Each set's three identical labels go as one page the driver prints three times.
  EXPECT_EQ(pages(), 2);
  EXPECT_EQ(logLines(QStringLiteral("6098")).filter(QStringLiteral("copies 3,")).size(), 2);
  EXPECT_EQ(logLines(QStringLiteral("EndDoc")).size(), 2);
}

TEST_F(DocumentAutomation, PrintsNothingForASimulationOrARecall) {
  EXPECT_TRUE(document->Print(QStringLiteral("10,0,1,1,SIMULATE,PUREPRINT")));
  EXPECT_TRUE(document->Print(QStringLiteral("5,0,1,1,RECALLPRINTING")));
  EXPECT_EQ(pages(), 0);
}

// A quantity that asks for no labels is an error the client learns of, not a print of nothing.
TEST_F(DocumentAutomation, AQuantityOfNoLabelsIsRefused) {
  for (const char* quantity : {"abc", "0", "-5", "0,0,1,1"}) {
    SCOPED_TRACE(quantity);
    EXPECT_FALSE(document->Print(QString::fromLatin1(quantity)));
    EXPECT_EQ(SilentError.nErrorID, voraDocument::kBadQuantity);
    const QString word = QString::fromLatin1(quantity).section(QLatin1Char(','), 0, 0);
    EXPECT_TRUE(SilentError.sErrorMessage.contains(QStringLiteral("\"%1\"").arg(word))) << SilentError.sErrorMessage.toStdString();
  }
  EXPECT_EQ(pages(), 0);
  EXPECT_TRUE(document->Print(QStringLiteral("UNLIMITED,0,1,1,SIMULATE")));
}

// A job whose pages the virtual printer cannot write fails as a printer error would: the client
// learns which file, no page of it is left in the output folder, and the saved counter stands
// where it stood. On a full disk the counter cannot be kept either, and the job is refused before
// its first page. The same job printed afterwards moves it on.
TEST_F(DocumentAutomation, OutputThePrinterCannotWriteFailsTheJobAndKeepsTheCounter) {
  QTemporaryDir base;
  // A user's folder, named in letters the narrow code page lacks: the refusal names it whole.
  const QDir folder(base.filePath(QStringLiteral("Größe-ţară")));
  ASSERT_TRUE(folder.mkpath(QStringLiteral(".")));
  const QString dvv = folder.filePath(QStringLiteral("Box.dvv"));
  struct Case {
    const char* name;
    bool folderIsAFile;
    int error;
    const char* words;
  };
  for (const Case& c : {Case{"OutputFolderIsAFile", true, TVoraBasePrinter::SP_ERROR, "cannot be written"},
                        Case{"OutputFolderIsFull", false, TProduction::kCountersCannotBeKept, "cannot be kept"}}) {
    SCOPED_TRACE(c.name);
    use({});
    ASSERT_TRUE(document->SetDocPath(folder.filePath(QStringLiteral("Box.lbl"))));
    auto* counter = static_cast<TPromptVar*>(links::AddVar(label(), 10003, InputPrompted, "Counter"));
    counter->FormatID = kCountingFormat;
    counter->Format = label().FindFormat(kCountingFormat);
    counter->DefaultType = TPromptVar::kDefaultValue;
    counter->bDynamicValue = true;
    counter->bValueRequired = false;
    counter->DefaultValue = counter->CurrentValue = TVoraContents(QByteArray("0001"));
    counter->Length = 4;
    counter->IncrementType = 1;
    auto* text = new TText(&label(), label().IncObjectCount(), 500, 2000);
    label().AttachObject(text);
    text->LinkVariable(counter);
    QFile::remove(dvv);
    QDir(LabelPrinterOutput()).removeRecursively();
    bool printed = true;
    if (c.folderIsAFile) {
      QFile blocker(LabelPrinterOutput());
      ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
      printed = document->Print(QStringLiteral("3"));
      blocker.remove();
    } else {
      const FileSizeLimit full(64);
      printed = document->Print(QStringLiteral("3"));
    }
    EXPECT_FALSE(printed);
    EXPECT_EQ(SilentError.nErrorID, c.error);
    EXPECT_TRUE(SilentError.DetailedMessage().contains(QLatin1String(c.words))) << SilentError.DetailedMessage().toStdString();
    if (c.error == TProduction::kCountersCannotBeKept) {
      EXPECT_TRUE(SilentError.DetailedMessage().contains(folder.path())) << SilentError.DetailedMessage().toStdString();
    }
    QStringList pageImages;
    for (QDirIterator it(LabelPrinterOutput(), {QStringLiteral("*.png")}, QDir::Files, QDirIterator::Subdirectories); it.hasNext();)
      pageImages << it.next();
    EXPECT_TRUE(pageImages.isEmpty()) << pageImages.join(' ').toStdString();
    EXPECT_EQ(counter->CurrentValue.GetNarrow(), "0001");
    EXPECT_EQ(counter->DefaultValue.GetNarrow(), "0001");
    EXPECT_FALSE(QFileInfo::exists(dvv));

    ASSERT_TRUE(document->Print(QStringLiteral("3"))) << SilentError.DetailedMessage().toStdString();
    EXPECT_EQ(counter->DefaultValue.GetNarrow(), "0004");
    QFile saved(dvv);
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    EXPECT_TRUE(saved.readAll().startsWith("Counter\t0004\t"));
  }
}

TEST_F(DocumentAutomation, PrinterFailureIsTheSilentError) {
  use({{QStringLiteral("Printer/Refuse"), QStringLiteral("6094")}});
  EXPECT_FALSE(document->Print(QStringLiteral("2")));
  EXPECT_EQ(SilentError.nErrorID, TVoraBasePrinter::SP_ERROR);
  EXPECT_FALSE(SilentError.DetailedMessage().isEmpty());
  EXPECT_FALSE(bSilentError);
  EXPECT_FALSE(label().GetPrinter().GetSilentError());
  // A macro PRINT line reports the same failure.
  EXPECT_FALSE(document->ExecuteMacro(QStringLiteral("PRINT 2")));
}

// A line the macro language does not know does nothing and tells the client why, unless the
// client asked for errors to be ignored.
TEST_F(DocumentAutomation, MalformedMacroLineIsRefusedWithItsError) {
  for (const char* line : {"GARBAGE LINE", "\t\t"}) {
    reports.clear();
    EXPECT_FALSE(document->ExecuteMacro(QString::fromLatin1(line))) << line;
    EXPECT_TRUE(reported(TParseResult::kMalformedLineError)) << line;
  }
  ASSERT_TRUE(document->ExecuteMacro(QStringLiteral("IGNOREERROR ON")));
  reports.clear();
  EXPECT_FALSE(document->ExecuteMacro(QStringLiteral("GARBAGE LINE")));
  EXPECT_TRUE(reports.empty());
  ASSERT_TRUE(document->ExecuteMacro(QStringLiteral("IGNOREERROR OFF")));
  EXPECT_EQ(pages(), 0);
}

TEST_F(DocumentAutomation, WithoutPrintClientNothingPrints) {
  InstallAppServices(nullptr);
  EXPECT_FALSE(document->Print(QStringLiteral("1")));
  EXPECT_FALSE(document->SessionStart());
  EXPECT_FALSE(document->ExecuteMacro(QStringLiteral("PRINT 1")));
}

TEST_F(DocumentAutomation, SessionGathersRequestsIntoFullPages) {
  use({}, 2, 2);
  ASSERT_TRUE(document->SessionStart());
  EXPECT_FALSE(document->SessionStart());
  for (int request = 0; request < 3; ++request)
    ASSERT_TRUE(document->SessionPrint(QStringLiteral("1")));
  EXPECT_EQ(pages(), 0);
  ASSERT_TRUE(document->SessionPrint(QStringLiteral("1")));
  EXPECT_EQ(pages(), 1);
  EXPECT_EQ(elements(), 4);
  ASSERT_TRUE(document->SessionEnd());
  EXPECT_EQ(pages(), 1);
  EXPECT_EQ(logLines(QStringLiteral("EndDoc")).size(), 1);
  EXPECT_FALSE(document->SessionEnd());
  EXPECT_FALSE(document->SessionPrint(QStringLiteral("1")));
}

TEST_F(DocumentAutomation, SessionSkipsOnItsFirstPageAndEndsWithTheRest) {
  use({}, 2, 2);
  ASSERT_TRUE(document->SessionStart());
  // 2 empty positions and 2 labels on the first page, 1 label left for the end.
  ASSERT_TRUE(document->SessionPrint(QStringLiteral("3, 2")));
  EXPECT_EQ(pages(), 1);
  EXPECT_EQ(elements(), 2);
  ASSERT_TRUE(document->SessionEnd());
  EXPECT_EQ(pages(), 2);
  EXPECT_EQ(elements(), 3);
}

TEST_F(DocumentAutomation, FailingSessionPrintEndsTheSession) {
  use({{QStringLiteral("Printer/Refuse"), QStringLiteral("6094")}});
  ASSERT_TRUE(document->SessionStart());
  EXPECT_FALSE(document->SessionPrint(QStringLiteral("1")));
  EXPECT_FALSE(document->IsSessionRunning());
  EXPECT_FALSE(document->SessionPrint(QStringLiteral("1")));
  EXPECT_FALSE(application.client.IsSessionOpen());
  // A macro session's failing print answers false too.
  ASSERT_TRUE(document->ExecuteMacro(QStringLiteral("SESSIONSTART")));
  EXPECT_FALSE(document->ExecuteMacro(QStringLiteral("SESSIONPRINT 1")));
  document->ExecuteMacro(QStringLiteral("SESSIONEND"));
  EXPECT_FALSE(document->IsSessionRunning());
  EXPECT_FALSE(application.client.IsSessionOpen());
}

TEST_F(DocumentAutomation, MacroSessionRefusesWhatItCannotDoMeanwhile) {
  EXPECT_FALSE(document->ExecuteMacro(QStringLiteral("SESSIONPRINT 1")));
  EXPECT_TRUE(reported(voraDocument::kNoSession));
  EXPECT_FALSE(document->ExecuteMacro(QStringLiteral("SESSIONEND")));

  ASSERT_TRUE(document->ExecuteMacro(QStringLiteral("SESSIONSTART")));
  reports.clear();
  for (const char* line : {"SESSIONSTART", "PRINT 1", "QUIT", "PORT x", "FILECLOSE", "PRINTER x", "PRINTJOBNAME x"}) {
    EXPECT_FALSE(document->ExecuteMacro(QString::fromLatin1(line))) << line;
    EXPECT_TRUE(reported(voraDocument::kRefusedInSession)) << line;
    reports.clear();
  }
  EXPECT_TRUE(document->ExecuteMacro(QStringLiteral("SESSIONPRINT 1")));
  EXPECT_TRUE(document->ExecuteMacro(QStringLiteral("SESSIONEND")));
  EXPECT_EQ(pages(), 1);
  EXPECT_FALSE(application.client.IsSessionOpen());
}

TEST_F(DocumentAutomation, PreviewDataFileTurnsSessionsIntoSinglePrints) {
  QTemporaryDir folder;
  application.previewFile = folder.filePath(QStringLiteral("preview.dat"));
  EXPECT_TRUE(document->ExecuteMacro(QStringLiteral("SESSIONSTART")));
  EXPECT_FALSE(document->IsSessionRunning());
  EXPECT_TRUE(document->ExecuteMacro(QStringLiteral("SESSIONPRINT 3")));
  EXPECT_TRUE(document->ExecuteMacro(QStringLiteral("SESSIONEND")));
  // Runs without printed output.
  EXPECT_EQ(pages(), 0);
}

// Macro lines that need neither printer nor session.
struct DocumentMacroCase {
  const char* name;
  const char* line;
  bool result;
};

void PrintTo(const DocumentMacroCase& c, std::ostream* os) { *os << c.name; }

class DocumentMacroLines : public DocumentAutomation, public ::testing::WithParamInterface<DocumentMacroCase> {};

TEST_P(DocumentMacroLines, AnswerByCommand) {
  EXPECT_EQ(document->ExecuteMacro(QString::fromLatin1(GetParam().line)), GetParam().result);
}

INSTANTIATE_TEST_SUITE_P(
    Document, DocumentMacroLines,
    ::testing::Values(DocumentMacroCase{"Return", "RETURN", false}, DocumentMacroCase{"ReturnInBrackets", "[RETURN]", false},
                      DocumentMacroCase{"EmptyLine", "", false}, DocumentMacroCase{"Malformed", "PRINT", false},
                      DocumentMacroCase{"MalformedValue", "SET x=", false}, DocumentMacroCase{"LabelRefused", "LABEL a.lbl", false},
                      DocumentMacroCase{"Quit", "QUIT", true}, DocumentMacroCase{"FileClose", "LABELCLOSE", true},
                      DocumentMacroCase{"UnknownVariable", "SET nothing=1", false},
                      DocumentMacroCase{"UnknownPrinter", "PRINTER No Such Printer", false},
                      DocumentMacroCase{"ClearValues", "CLEARVARIABLEVALUES", true},
                      DocumentMacroCase{"WithoutAction", "USERNAME somebody", true},
                      DocumentMacroCase{"ImportWithoutAction", "IMPORTLABEL a,b", true}),
    [](const ::testing::TestParamInfo<DocumentMacroCase>& info) { return std::string(info.param.name); });

// A price variable whose picture writes German amounts, as a label saved under a German desktop
// has it, shown by a text. Every way a value comes in from outside refuses one that the picture
// would read otherwise than written ("1234.5" as 12.345,00) and takes one it reads as written.
TEST_F(DocumentAutomation, EveryWayInRefusesAnAmountThePictureWouldMisread) {
  TVar* price = links::AddVar(label(), 10003, InputPrompted, "Price");
  price->Name = "Price";
  WriteAsGermanPrice(*price);
  price->Length = 20;
  // The first of the label's formats, as the variable dialog gives a new variable.
  ASSERT_FALSE(label().GetFormats().empty());
  price->Format = label().GetFormats().front();
  price->FormatID = price->Format->ID;
  auto* text = new TText(&label(), label().IncObjectCount(), 500, 2000);
  label().AttachObject(text);
  text->LinkVariable(price);
  struct Way {
    const char* name;
    std::function<bool(const QString&)> takes;
  };
  const Way ways[] = {
      {"SetLine", [this](const QString& value) { return document->ExecuteMacro("SET Price=\"" + value + "\""); }},
      // The print dialog hands its values over the same way.
      {"Automation",
       [price](const QString& value) {
         return automationcalls::Call(price->GetUnknown(), "SetValue", {AutoVariant(value)}) == automationcalls::Long(0);
       }},
  };
  for (const Way& way : ways) {
    SCOPED_TRACE(way.name);
    EXPECT_FALSE(way.takes(QStringLiteral("1234.5")));
    EXPECT_FALSE(way.takes(QStringLiteral("0.025")));
    EXPECT_TRUE(way.takes(QStringLiteral("1.234,5")));
    EXPECT_EQ(price->GetValue().GetWide(), QStringLiteral("1.234,50 EUR"));
  }
}

// A value in letters that the code page of the printer font lacks stops the print, naming the
// letter and the text, where the printer would print "?" in the letter's place; a value the font
// prints prints.
TEST_F(DocumentAutomation, AValueThePrinterFontCannotPrintStopsThePrint) {
  TVar* name = links::AddVar(label(), 10004, InputPrompted, "Name");
  name->Name = "Name";
  name->Length = 20;
  auto* text = new TText(&label(), label().IncObjectCount(), 500, 2000);
  label().AttachObject(text);
  text->LinkVariable(name);
  text->LogFont.SetFaceName(QStringLiteral("TT Sans"));
  text->bPrinterFont = true;
  text->GetLimits();
  text->LogFont.lfCharSet = 0;  // the ANSI code page: 1252 (or 1254 under Turkish), without "ť"
  ASSERT_TRUE(text->bPrinterFont);
  ASSERT_TRUE(document->ExecuteMacro(QStringLiteral("SET Name=\"Šťastný\"")));
  EXPECT_FALSE(document->Print(QStringLiteral("1")));
  const QString told = SilentError.DetailedMessage();
  EXPECT_TRUE(told.contains(QStringLiteral("cannot print a character"))) << told.toStdString();
  EXPECT_TRUE(told.contains(QStringLiteral("Character=ť"))) << told.toStdString();
  EXPECT_TRUE(told.contains(QStringLiteral("Object=") + QString::fromUtf8(text->Get_Name()))) << told.toStdString();
  // The document the run began is dropped without the text.
  EXPECT_TRUE(logLines(QStringLiteral("6115")).isEmpty());
  EXPECT_EQ(logLines(QStringLiteral("AbortDoc")).size(), 1);

  ASSERT_TRUE(document->ExecuteMacro(QStringLiteral("SET Name=\"Šastna\"")));
  ASSERT_TRUE(document->Print(QStringLiteral("1"))) << SilentError.DetailedMessage().toStdString();
  const QStringList texts = logLines(QStringLiteral("6115"));
  ASSERT_EQ(texts.size(), 1);
  EXPECT_FALSE(texts[0].contains(QLatin1Char('?'))) << texts[0].toStdString();
}

TEST_F(DocumentAutomation, MacroLinesSetTheDocumentsState) {
  ASSERT_TRUE(document->ExecuteMacro(QStringLiteral("PORT \"out.prn\",APPEND")));
  EXPECT_EQ(document->GetAutoPort(), QStringLiteral("out.prn,APPEND"));
  ASSERT_TRUE(document->ExecuteMacro(QStringLiteral("IGNOREERROR ON")));
  EXPECT_TRUE(application.GetMacroSwitches().bIgnoreErrors);
  reports.clear();
  EXPECT_FALSE(document->ExecuteMacro(QStringLiteral("SET nothing=1")));
  EXPECT_TRUE(reports.empty());
}

TEST_F(DocumentAutomation, FileAndMessageLinesGoToTheApplication) {
  for (const char* line : {"MESSAGEBOX hello", "DELETEFILE a.txt", "CREATEFILE b.txt", "LOGIN user"})
    EXPECT_TRUE(document->ExecuteMacro(QString::fromLatin1(line)));
  ASSERT_EQ(application.handed.size(), 4u);
  EXPECT_EQ(application.handed[1].first, PrintAutomatic);
  EXPECT_EQ(application.handed[1].second, QStringLiteral("DELETEFILE a.txt"));
}

TEST_F(DocumentAutomation, JobNameServesTheNextPrintOnly) {
  ASSERT_TRUE(document->ExecuteMacro(QStringLiteral("PRINTJOBNAME \"Batch 7\"")));
  ASSERT_TRUE(document->Print(QStringLiteral("1")));
  ASSERT_TRUE(document->Print(QStringLiteral("1")));
  const QStringList started = logLines(QStringLiteral("StartDoc"));
  ASSERT_EQ(started.size(), 2);
  EXPECT_TRUE(started[0].startsWith(QStringLiteral("StartDoc \"Batch 7\""))) << started[0].toStdString();
  EXPECT_FALSE(started[1].contains(QStringLiteral("Batch 7")));
}

TEST_F(DocumentAutomation, PortAppendsEveryLabelSet) {
  const QString output = qEnvironmentVariable("TANDREL_TEST_HOME") + QStringLiteral("/appended.prn");
  QFile::remove(output);
  document->SetAutoPort(QStringLiteral("\"%1\",append").arg(output));
  ASSERT_TRUE(document->Print(QStringLiteral("1,0,1,2")));
  EXPECT_EQ(pages(), 2);
  EXPECT_TRUE(QFile::exists(output));
  QFile::remove(output);
}

TEST_F(DocumentAutomation, PagesBeginWithTheirHeader) {
  use({}, 2, 2);
  ASSERT_TRUE(document->Print(QStringLiteral("6")));
  const QStringList headers = logLines(QStringLiteral("6098"));
  ASSERT_EQ(headers.size(), 2);
  EXPECT_TRUE(headers[0].endsWith(QStringLiteral("copies 1, parameter 0 = 0, incomplete 0, RFID read 0"))) << headers[0].toStdString();
  // Two of the four positions hold a label.
  EXPECT_TRUE(headers[1].endsWith(QStringLiteral("incomplete 1, RFID read 0"))) << headers[1].toStdString();
}

TEST_F(DocumentAutomation, APurePrintIsAnnouncedToTheDriver) {
  ASSERT_TRUE(document->Print(QStringLiteral("1")));
  EXPECT_TRUE(logLines(QStringLiteral("6143")).isEmpty());
  ASSERT_TRUE(document->Print(QStringLiteral("1,0,1,1,PUREPRINT")));
  EXPECT_EQ(logLines(QStringLiteral("6143")),
            QStringList{QStringLiteral("6143 522 bytes: job start: kind 0, store variant 0, name \"\", flags 0x1")});
}

TEST_F(DocumentAutomation, PrinterCountersAreDescribedOnEveryPage) {
  // The printer's first font counts, with a prefix or suffix, in its numeric format, in steps up to 2.
  use({{QStringLiteral("Fonts/Font1"), QStringLiteral("TT Sans|1|10x14|1 2 3 4 5 6|1 2 3 4 5 6|A|0x0003|2")},
       {QStringLiteral("Capabilities/HardwareIncrement"), QStringLiteral("1 2 9999 1 9999")}});
  auto* counter = static_cast<TPromptVar*>(links::AddVar(label(), 10002, InputPrompted, "Counter"));
  counter->FormatID = kCountingFormat;
  counter->Format = label().FindFormat(kCountingFormat);
  counter->DefaultType = TPromptVar::kDefaultValue;
  counter->bValueRequired = false;
  counter->DefaultValue = counter->CurrentValue = TVoraContents(QByteArray("0005"));
  counter->Length = 4;
  counter->IncrementType = 1;
  counter->IncStep.StepInt = 2;
  counter->Prefix = TVoraContents(QByteArray("A prefix far longer than its field of 32"));
  // The printer counts it: a text in its counting font prints it as a printer variable.
  auto* text = new TText(&label(), label().IncObjectCount(), 500, 2000);
  label().AttachObject(text);
  text->LinkVariable(counter);
  text->LogFont.SetFaceName(QStringLiteral("TT Sans"));
  text->bPrinterFont = true;
  text->bPrinterVariable = true;
  text->GetLimits();
  ASSERT_TRUE(document->Print(QStringLiteral("2"))) << SilentError.nErrorID;
  // The printer counts the two labels: they go as one page of two identical labels.
  EXPECT_TRUE(logLines(QStringLiteral("6098"))[0].contains(QStringLiteral("copies 2,")));
  const QStringList records = logLines(QStringLiteral("6121"));
  ASSERT_EQ(records.size(), 1) << logLines(QStringLiteral("\\d+")).join('\n').toStdString();
  EXPECT_TRUE(records[0].contains(QStringLiteral("variable 10002 \"Counter\": kind 316, length 4, value \"0005\"")))
      << records[0].toStdString();
  EXPECT_TRUE(records[0].endsWith(QStringLiteral("step 2, flags 0x20"))) << records[0].toStdString();
  EXPECT_EQ(logLines(QStringLiteral("6144")).size(), 1);
  EXPECT_TRUE(logLines(QStringLiteral("6144"))[0].endsWith(
      QStringLiteral("long text of variable 10002, part 2: \"A prefix far longer than its field of 32\"")));
}

TEST_F(DocumentAutomation, APrinterClockCycleGetsTheClocksAndNoLabels) {
  use({{QStringLiteral("Clock/Flags"), QStringLiteral("0x0007")}});
  TVar* clock = links::AddVar(label(), 10001, InputPrinterClock, "Clock");
  clock->FormatID = 6;
  // A text: only texts and barcodes can show the printer's clock.
  TObject* shown = links::AddObject(label(), clock);
  shown->Kind = TObject::KindText;
  shown->bPrinterClock = true;
  ASSERT_TRUE(document->Print(QStringLiteral("1")));
  const QStringList records = logLines(QStringLiteral("6121"));
  ASSERT_EQ(records.size(), 1) << logLines(QStringLiteral("\\d+")).join('\n').toStdString();
  EXPECT_TRUE(records[0].contains(QStringLiteral("variable 10001 \"Clock\": kind 317"))) << records[0].toStdString();
  // The label is drawn once, in the cycle after the clocks: its box and the clock's text.
  EXPECT_EQ(elements(), 2);
}

struct TerminalExportCase {
  const char* name;
  int kind;
  const char* sideFile;
  const char* sideText;  // what the side file must hold
};

class TerminalExport : public DocumentAutomation, public ::testing::WithParamInterface<TerminalExportCase> {};

// An export for a terminal prints the label into the job file of the export directory, beside the
// side file that describes its variables; the printer's own port gets nothing.
TEST_P(TerminalExport, PrintsIntoTheJobFileBesideItsSideFile) {
  const TerminalExportCase& c = GetParam();
  QTemporaryDir folder;
  const QDir exports(folder.path());
  auto* prompted = static_cast<TPromptVar*>(links::AddVar(label(), 10002, InputPrompted, "Customer"));
  prompted->DefaultType = TPromptVar::kFixedDefault;
  prompted->bValueRequired = false;
  prompted->DefaultValue = prompted->CurrentValue = TVoraContents(QByteArray("ACME"));
  links::AddObject(label(), prompted);
  ASSERT_TRUE(document->SetDocPath(exports.filePath(QStringLiteral("labels/Box.lbl"))));
  // An earlier export's files are replaced.
  for (const char* old : {"Box.pnl", c.sideFile}) {
    QFile stale(exports.filePath(QLatin1String(old)));
    ASSERT_TRUE(stale.open(QIODevice::WriteOnly));
    stale.write("stale");
  }
  const QString port = label().GetPrinter().GetSetup().GetOutputName();
  const QString savedExportDir = std::exchange(DeskTop.sExportDir, folder.path());
  DeskTop.bExportingToTerminal = 1;
  TProdInfo job;
  job.Quantity = 1;
  application.client.Print(nullptr, &label(), job, PrintInteractive, nullptr, c.kind);
  DeskTop.bExportingToTerminal = 0;
  DeskTop.sExportDir = savedExportDir;

  EXPECT_EQ(pages(), 1);
  QFile jobFile(exports.filePath(QStringLiteral("Box.pnl")));
  ASSERT_TRUE(jobFile.open(QIODevice::ReadOnly));
  const QByteArray printed = jobFile.readAll();
  EXPECT_GT(printed.size(), 5);
  EXPECT_FALSE(printed.startsWith("stale"));
  QFile side(exports.filePath(QLatin1String(c.sideFile)));
  ASSERT_TRUE(side.open(QIODevice::ReadOnly));
  const QByteArray described = side.readAll();
  EXPECT_TRUE(described.contains(c.sideText)) << described.constData();
  EXPECT_TRUE(described.contains("Customer")) << described.constData();
  // The printer's set-up names its own port again.
  EXPECT_EQ(label().GetPrinter().GetSetup().GetOutputName(), port);
}

INSTANTIATE_TEST_SUITE_P(DocumentAutomation, TerminalExport,
                         ::testing::Values(TerminalExportCase{"KeyboardTerminal", 0, "Box.lvr", "[PROMPTVAR1]"},
                                           TerminalExportCase{"HandheldTerminal", 2, "Box.lvx", "Box.pnl"}),
                         [](const auto& info) { return std::string(info.param.name); });

// A print leaves the label in the form it was shown in, and no variable marked as a clock printed
// from the printer's clock, also when the print fails.
TEST_F(DocumentAutomation, APrintPutsBackTheFormAndClearsThePrinterClockMarks) {
  for (const bool fails : {false, true}) {
    SCOPED_TRACE(fails);
    if (fails)
      use({{QStringLiteral("Printer/Refuse"), QStringLiteral("6094")}});
    TVar* clock = links::AddVar(label(), 10001, InputComputerClock, "Clock");
    clock->SavedClockType = InputPrinterClock;
    label().SetCurrentPage(3);
    TProdInfo job;
    job.Quantity = 1;
    if (fails)
      EXPECT_THROW(application.client.Print(nullptr, &label(), job, PrintAutomatic, nullptr, voraClient::kNoExport), TXOwl);
    else
      application.client.Print(nullptr, &label(), job, PrintAutomatic, nullptr, voraClient::kNoExport);
    EXPECT_EQ(label().GetCurrentPage(), 3);
    EXPECT_EQ(clock->SavedClockType, 0);
    EXPECT_FALSE(clock->IsPrinterClockVarForPrint());
  }
}

// The stock "Rolls / Roll 60" with 10 labels and its data; the label linked to it updates it.
class StockBooking : public DocumentAutomation {
protected:
  void SetUp() override {
    DocumentAutomation::SetUp();
    QFile::remove(ServerFiles::StockDatabasePath());
    TLabelSettings& settings = label().GetSettings();
    settings.StockType = "Rolls";
    settings.StockName = "Roll 60";
    settings.bStockUpdated = true;
  }
  void TearDown() override {
    ReleaseStockManager();
    DocumentAutomation::TearDown();
  }
  static void addStock(const QString& data) {
    StockManagerServer server;
    ASSERT_TRUE(server.Open());
    ASSERT_TRUE(server.SaveStock({"Rolls", "Roll 60", data, 10, 0, {}, {}}));
  }
  static int stockLeft() {
    StockManagerServer server;
    return server.Open() ? server.Stocks(QStringLiteral("Rolls")).value(0).quantity : -1;
  }
};

TEST_F(StockBooking, PrintedLabelsAreBooked) {
  addStock(QStringLiteral("StockFlags=16\r\n"));
  ASSERT_TRUE(document->Print(QStringLiteral("3,0,1,2")));
  EXPECT_EQ(stockLeft(), 4);
  // A simulation prints nothing to book.
  ASSERT_TRUE(document->Print(QStringLiteral("3,0,1,1,SIMULATE")));
  EXPECT_EQ(stockLeft(), 4);
}

TEST_F(StockBooking, AStockWithoutItsUpdateFlagKeepsItsQuantity) {
  addStock(QStringLiteral("StockFlags=4\r\n"));
  ASSERT_TRUE(document->Print(QStringLiteral("3")));
  EXPECT_EQ(stockLeft(), 10);
}

TEST_F(DocumentAutomation, PreviewIsAPictureOfTheSizeAsked) {
  const QString home = qEnvironmentVariable("TANDREL_TEST_HOME");
  const QString path = home + QStringLiteral("/preview.png");
  QFile::remove(path);
  ASSERT_TRUE(document->GetLabelPreview(path, 120, 80));
  const QImage picture(path);
  EXPECT_EQ(picture.size(), QSize(120, 80));
  // The box's outline is drawn on the white label.
  int dark = 0;
  for (int y = 0; y < picture.height(); ++y)
    for (int x = 0; x < picture.width(); ++x)
      dark += qGray(picture.pixel(x, y)) < 128;
  EXPECT_GT(dark, 0);
  EXPECT_FALSE(label().IsSingleLabelPreview());
  EXPECT_FALSE(document->GetLabelPreview(home + QStringLiteral("/no/folder/preview.png"), 120, 80));
  EXPECT_FALSE(document->GetLabelPreview(path + QStringLiteral(".bmp"), 0, 80));
  QFile::remove(path);
}

} // namespace

// The id of the TXOwl a print raises; 0 when it raises none.
int RaisedBy(const std::function<void()>& print) {
  try {
    print();
  } catch (const TXOwl& raised) {
    return raised.Code();
  }
  return 0;
}

TEST_F(DocumentAutomation, ARaisedPrintGivesBackTheApplicationAndThePrintersSetUp) {
  use({{QStringLiteral("Printer/Refuse"), QStringLiteral("6094")}});
  TVoraPrinter& printer = label().GetPrinter();
  printer.GetSetup().SetDevNames(QStringLiteral("winspool"), printer.GetSetup().GetDeviceName(), QStringLiteral("LPT9"));
  const QString device = printer.GetSetup().GetDeviceName();
  const QString port = qEnvironmentVariable("TANDREL_TEST_HOME") + QStringLiteral("/raised.prn");
  TProdInfo job;
  EXPECT_EQ(RaisedBy([&] { application.client.Print(nullptr, &label(), job, PrintAutomatic, &port, voraClient::kNoExport); }),
            voraClient::kPrintFailed);
  EXPECT_EQ(application.busy, 0);
  EXPECT_EQ(printer.GetSetup().GetDriverName(), QStringLiteral("winspool"));
  EXPECT_EQ(printer.GetSetup().GetDeviceName(), device);
  EXPECT_EQ(printer.GetSetup().GetOutputName(), QStringLiteral("LPT9"));
  EXPECT_FALSE(QFile::exists(port));
  // The next print goes to the printer's own port, not to the file of the failed one.
  TProdInfo next;
  RaisedBy([&] { application.client.Print(nullptr, &label(), next, PrintAutomatic, nullptr, voraClient::kNoExport); });
  const QStringList started = logLines(QStringLiteral("StartDoc"));
  ASSERT_EQ(started.size(), 2);
  EXPECT_TRUE(started[0].contains(QStringLiteral(" to "))) << started[0].toStdString();
  EXPECT_FALSE(started[1].contains(QStringLiteral(" to "))) << started[1].toStdString();
}

struct RaiseCase {
  const char* name;
  TPrintType type;
  bool refused;
  int raised;
};

void PrintTo(const RaiseCase& c, std::ostream* os) { *os << c.name; }

class PrintRaises : public DocumentAutomation, public ::testing::WithParamInterface<RaiseCase> {};

TEST_P(PrintRaises, OnlyForTheAutomaticTypes) {
  const RaiseCase& c = GetParam();
  if (c.refused)
    use({{QStringLiteral("Printer/Refuse"), QStringLiteral("6094")}});
  TProdInfo job;
  EXPECT_EQ(RaisedBy([&] { application.client.Print(nullptr, &label(), job, c.type, nullptr, voraClient::kNoExport); }),
            c.raised);
  EXPECT_EQ(application.busy, 0);
}

INSTANTIATE_TEST_SUITE_P(Document, PrintRaises,
                         ::testing::Values(RaiseCase{"AutomaticFailure", PrintAutomatic, true, voraClient::kPrintFailed},
                                           RaiseCase{"InteractiveFailure", PrintInteractive, true, 0},
                                           RaiseCase{"AutomaticSuccess", PrintAutomatic, false, 0}),
                         [](const ::testing::TestParamInfo<RaiseCase>& info) { return std::string(info.param.name); });

// A print-to-file dialog that answers with a file of the test's home.
class FileDialogAnswer : public LabelDialogs {
public:
  bool PrintToFileDialog(HWND, const QString& title, const QString& filter, const QString& ext, const QString& folder,
                         QString& path) override {
    asked = title + QLatin1Char('|') + filter + QLatin1Char('|') + ext + QLatin1Char('|') + folder + QLatin1Char('|') + path;
    path = answer;
    return !answer.isEmpty();
  }
  QString answer;
  QString asked;
};

TEST_F(DocumentAutomation, APrintToFileFromTheDialogAsksForItsFile) {
  const QString home = qEnvironmentVariable("TANDREL_TEST_HOME");
  const QString file = home + QStringLiteral("/chosen.prn");
  QFile::remove(file);
  TProdInfo job;
  job.PrintToFile = true;
  job.RunFlags = voraClient::kRunFlagFromDialog;
  // Without dialogs the print acts as on Cancel: nothing printed, nothing raised.
  EXPECT_EQ(RaisedBy([&] { application.client.Print(nullptr, &label(), job, PrintAutomatic, nullptr, voraClient::kNoExport); }), 0);
  EXPECT_EQ(pages(), 0);

  FileDialogAnswer dialog;
  dialog.answer = file;
  InstallLabelDialogs(&dialog);
  DeskTop.sLastPrintToFileDir.clear();
  const int raised = RaisedBy([&] { application.client.Print(nullptr, &label(), job, PrintAutomatic, nullptr, voraClient::kNoExport); });
  InstallLabelDialogs(nullptr);
  EXPECT_EQ(raised, 0);
  EXPECT_EQ(dialog.asked, QStringLiteral("Print to file|Print file (*.prn)|*.prn||prn||"));
  EXPECT_EQ(pages(), 1);
  EXPECT_TRUE(QFileInfo(file).isFile());
  EXPECT_EQ(DeskTop.sLastPrintToFileDir, home);
  DeskTop.sLastPrintToFileDir.clear();
}

TEST_F(DocumentAutomation, AnAutomationPrintToFileWritesToItsPortOrIsRefused) {
  const QString file = qEnvironmentVariable("TANDREL_TEST_HOME") + QStringLiteral("/automation.prn");
  QFile::remove(file);
  TProdInfo job;
  job.PrintToFile = true;
  EXPECT_EQ(RaisedBy([&] { application.client.Print(nullptr, &label(), job, PrintAutomatic, nullptr, voraClient::kNoExport); }),
            voraClient::kPrintFailed);
  EXPECT_EQ(pages(), 0);
  EXPECT_EQ(RaisedBy([&] { application.client.Print(nullptr, &label(), job, PrintAutomatic, &file, voraClient::kNoExport); }), 0);
  EXPECT_EQ(pages(), 1);
  EXPECT_TRUE(QFileInfo(file).isFile());
}

// Output targets that are no regular file: a link (to a file that must stay as it is), a device and
// a folder; as the port and as the target of APPEND.
struct TargetCase {
  const char* name;
  const char* target;  // below the test's home; "/dev/null" as it is
  bool append;
};

void PrintTo(const TargetCase& c, std::ostream* os) { *os << c.name; }

class RefusedTargets : public DocumentAutomation, public ::testing::WithParamInterface<TargetCase> {};

TEST_P(RefusedTargets, PrintNothing) {
  const TargetCase& c = GetParam();
  const QString home = qEnvironmentVariable("TANDREL_TEST_HOME");
  const QString kept = home + QStringLiteral("/kept.txt");
  QFile::remove(kept);
  QFile::remove(home + QStringLiteral("/link.prn"));
  {
    QFile file(kept);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("kept");
  }
  ASSERT_TRUE(QFile::link(kept, home + QStringLiteral("/link.prn")));
  QDir(home).mkpath(QStringLiteral("folder.prn"));
  const QString target = c.target[0] == '/' ? QString::fromLatin1(c.target) : home + QLatin1Char('/') + QLatin1String(c.target);
  document->SetAutoPort(c.append ? QStringLiteral("\"%1\",APPEND").arg(target) : target);
  EXPECT_FALSE(document->Print(QStringLiteral("1")));
  EXPECT_EQ(pages(), 0);
  QFile file(kept);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  EXPECT_EQ(file.readAll(), QByteArray("kept"));
  EXPECT_EQ(application.busy, 0);
}

INSTANTIATE_TEST_SUITE_P(Document, RefusedTargets,
                         ::testing::Values(TargetCase{"PortLink", "link.prn", false}, TargetCase{"PortDevice", "/dev/null", false},
                                           TargetCase{"PortFolder", "folder.prn", false},
                                           TargetCase{"AppendLink", "link.prn", true},
                                           TargetCase{"AppendDevice", "/dev/null", true}),
                         [](const ::testing::TestParamInfo<TargetCase>& info) { return std::string(info.param.name); });

TEST_F(DocumentAutomation, CopiesMultiplyTheLabelsAndNoCopiesAreOne) {
  application.client.AutoPrint(10, 0, 3, 1, nullptr, PrintAutomatic, document.get(), QString());
  application.client.AutoPrint(10, 0, 0, 1, nullptr, PrintAutomatic, document.get(), QString());
  const QStringList headers = logLines(QStringLiteral("6098"));
  ASSERT_EQ(headers.size(), 2);
  EXPECT_TRUE(headers[0].contains(QStringLiteral("copies 30,"))) << headers[0].toStdString();
  EXPECT_TRUE(headers[1].contains(QStringLiteral("copies 10,"))) << headers[1].toStdString();
}

TEST_F(DocumentAutomation, ASessionSkipOfThePageOrMoreIsIgnored) {
  use({}, 2, 2);
  ASSERT_TRUE(document->SessionStart());
  ASSERT_TRUE(document->SessionPrint(QStringLiteral("1, 4")));
  EXPECT_EQ(pages(), 0);
  ASSERT_TRUE(document->SessionEnd());
  EXPECT_EQ(pages(), 1);
  EXPECT_EQ(elements(), 1);
  EXPECT_EQ(application.busy, 0);
}
