// The quick-print commands of the print client (voraClient::CallQuickPrint) over a label in a child
// of the real MDI client window on Qt's offscreen platform, with the real quick-print server whose
// dialog the tests script: what the dialog is given, what each answer leaves on the label, and the
// closing steps on every way out of the loop.
#include "printing/voraClient.h"

#include "core/TDeskTop.h"
#include "dialogs/ui/WidgetLabelDialogs.h"
#include "core/TProdInfo.h"
#include "label/TZoomState.h"
#include "outside/labelprinter/VirtualLabelDriver.h"
#include "outside/servers/QuickPrintDialogServer.h"
#include "printing/PrintTimesLog.h"
#include "printing/TSimulateStep.h"
#include "printing/ui/voraClientWindow.h"
#include "support/AutomatedDocument.h"
#include "support/DesignViewFixture.h"
#include "support/LabelLinks.h"
#include "support/LabelPrinter.h"
#include "support/ModalAnswer.h"
#include "support/PrivateCups.h"
#include "platform/CupsPrinters.h"
#include "variables/TPromptVar.h"

#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <vector>

namespace {

// The shipped label printer's numeric format.
constexpr int kPrinterDigits = 1002;

// What the scripted dialog was given, one entry per time it opened.
struct Opened {
  int mode;
  QStringList variables;
  QString jobText;
};

// The preview's step dialog, ending the first page with Print or Back as its window does.
class StepAnswer : public ISimulateDialog {
public:
  explicit StepAnswer(int answer) : answer(answer) {}
  int Execute(HWND, const TSimulateStep& step, bool&, TRect&) override {
    ++pages;
    step.job->SimulateAction = answer == TSimulateStep::kPrint ? TSimulateStep::kActionPrint : TSimulateStep::kActionInit;
    return answer;
  }
  int answer;
  int pages = 0;
};

class QuickPrint : public DesignViewFixture {
protected:
  void SetUp() override {
    DesignViewFixture::SetUp();
    label().SetDocument(&automated);
    ShowInClient(client, printClient);
  }
  void TearDown() override {
    QuickPrintDialogServer::SetDialog({});
    label().SetDocument(&document);
    // The view belongs to the fixture, not to its child window: a window of its own again.
    view.setParent(nullptr);
    view.show();
    QApplication::processEvents();
    DesignViewFixture::TearDown();
  }

  // The dialog gives the answers in turn, each after setting the job items given with it.
  struct Answer {
    int result;
    QList<std::pair<QString, QString>> items;
  };
  void script(std::vector<Answer> answers) {
    QuickPrintDialogServer::SetDialog([this, answers](HWND, QuickPrintRequest& request) {
      QStringList names;
      for (const auto& v : request.variables)
        names << v.name;
      opened.push_back({request.mode, names, request.jobText});
      const Answer& answer = answers.at(std::min(opened.size(), answers.size()) - 1);
      for (const auto& [key, value] : answer.items)
        request.jobText = QuickPrintJobText::WithValue(request.jobText, key, value);
      return answer.result;
    });
  }
  // A prompted variable shown by the first text.
  TVar* promptedOnLabel() {
    TVar* var = links::AddVar(label(), 10001, InputPrompted, "Lot");
    var->Name = "Lot";
    // The print dialog offers the default: an empty one is refused for a required value.
    var->DefaultValue = TVoraContents(QByteArray("L-1"));
    firstText->SetVariable(var->ID);
    return var;
  }

  // A counter every label changes, shown by the second text, in the printer's numeric format: the
  // label is bound to its printer as its window binds it, which gives it the printer's formats.
  void addCounter() {
    label().ChangePrinter(true, false, true);
    auto* counter = static_cast<TPromptVar*>(links::AddVar(label(), 10002, InputPrompted, "Counter"));
    counter->UseCount = 1;
    counter->Set_FormatID(kPrinterDigits);
    EXPECT_EQ(counter->FormatID, kPrinterDigits);
    counter->DefaultType = TPromptVar::kFixedDefault;
    counter->DefaultValue = counter->CurrentValue = TVoraContents(QByteArray("100"));
    counter->Length = 3;
    counter->IncrementType = 1;
    counter->Count = 1;
    secondText->SetVariable(counter->ID);
  }
  // The log of the label's printer alone: the logs of printers other tests printed on are read in
  // the folder's order, which is not the order they were written in.
  static QStringList printedLog() {
    return EscapeLogLines(qEnvironmentVariable("TANDREL_TEST_HOME") + QStringLiteral("/shipped-printer-output/") +
                          VirtualLabelDriver::fileNameOf(QLatin1String(kPrinter)));
  }
  static int endDocs() { return int(printedLog().filter(QStringLiteral("EndDoc")).size()); }
  // The printed page images in the order the printer made them.
  static std::vector<QImage> printedPages() {
    std::vector<QImage> pages;
    for (const QString& line : printedLog())
      if (line.startsWith(QStringLiteral("EndPage ")))
        pages.emplace_back(line.section(QStringLiteral(" -> "), 1));
    return pages;
  }

  AutomatedDocument automated{label()};
  voraClientWindow client;
  voraClient printClient;
  std::vector<Opened> opened;
};

TEST_F(QuickPrint, ALabelWithoutPromptsOpensTheDialogAndClosingAtOnceRunsTheClosingSteps) {
  label().SetPreviewFlag(true);
  const TZoomState zoom = label().GetZoomState();
  script({{0, {{"Quantity", "9"}}}});
  printClient.CallQuickPrint(voraClient::kQuickPrint);
  ASSERT_EQ(opened.size(), 1u);
  EXPECT_EQ(opened[0].mode, voraClient::kQuickPrint);
  EXPECT_TRUE(opened[0].variables.isEmpty());
  EXPECT_EQ(QuickPrintJobText::Value(opened[0].jobText, QStringLiteral("Quantity")), QStringLiteral("1"));
  // Nothing of the closed dialog is kept; the label is put back and every child repainted.
  EXPECT_EQ(label().GetLastJob(), nullptr);
  EXPECT_NE(label().GetPreparedJob(), nullptr);
  EXPECT_FALSE(label().GetPreviewFlag());
  EXPECT_EQ(label().GetZoomState().Zoom, zoom.Zoom);
  EXPECT_TRUE(view.hasFocus());
  EXPECT_TRUE(reports.empty());
}

TEST_F(QuickPrint, AcceptedQuantityInPagesIsKeptInWholePagesAndTheNextDialogOpensWithIt) {
  label().GetSettings().WebX = 2;
  label().GetSettings().WebY = 3;
  TVar* lot = promptedOnLabel();
  script({{voraClient::kQuickAccept, {{"Quantity", "25"}, {"PagesSet", "1"}}}});
  printClient.CallQuickPrint(voraClient::kQuickPrint);
  ASSERT_EQ(opened.size(), 1u);
  EXPECT_EQ(opened[0].variables, QStringList{QStringLiteral("Lot")});
  EXPECT_EQ(label().GetDefaultQuantity(), 4);
  EXPECT_TRUE(label().GetSettings().bPrnPages);
  ASSERT_NE(label().GetLastJob(), nullptr);
  EXPECT_EQ(label().GetLastJob()->Quantity, 25);
  EXPECT_TRUE(label().GetLastJob()->UseCurrProdInfo);
  EXPECT_EQ(lot->InputType, InputPrompted);

  // The next command opens with the confirmed job.
  script({{0, {}}});
  opened.clear();
  printClient.CallQuickPrint(voraClient::kQuickPreview);
  ASSERT_EQ(opened.size(), 1u);
  EXPECT_EQ(opened[0].mode, voraClient::kQuickPreview);
  EXPECT_EQ(QuickPrintJobText::Value(opened[0].jobText, QStringLiteral("Quantity")), QStringLiteral("25"));
}

// The value typed for a prompted variable in the dialog is the one the labels print.
TEST_F(QuickPrint, TheValueEditedInTheDialogIsPrinted) {
  promptedOnLabel();
  std::vector<QImage> pages;
  for (const char* value : {"L-77", "M-88"}) {
    const size_t before = printedPages().size();
    QuickPrintDialogServer::SetDialog([value, printed = false](HWND, QuickPrintRequest& request) mutable {
      if (printed)
        return QuickPrintDialogServer::kCancelled;
      printed = true;
      request.variables[0].value = QString::fromLatin1(value);
      return QuickPrintDialogServer::kConfirmed;
    });
    printClient.CallQuickPrint(voraClient::kQuickPrint);
    const std::vector<QImage> all = printedPages();
    ASSERT_EQ(all.size(), before + 1) << value;
    pages.push_back(all.back());
  }
  EXPECT_NE(pages[0], pages[1]);
}

// The store answer and a print of a label that is to be recalled end the command at once, without
// a message, and still give the prompted variables their input type back.
TEST_F(QuickPrint, StoreAndRecallEndAtOnceAndStillRestoreTheLabel) {
  struct Case {
    const char* name;
    int printType;
    std::vector<Answer> answers;
    size_t dialogs;
  };
  const std::vector<Case> cases = {
      {"store after a preview", 0, {{voraClient::kQuickPreview, {}}, {voraClient::kQuickStore, {}}}, 2},
      {"print of a recall label", TLabel::kStorePrintType, {{voraClient::kQuickPrint, {}}}, 1},
  };
  TVar* lot = promptedOnLabel();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    label().SetPrintType(c.printType);
    opened.clear();
    script(c.answers);
    printClient.CallQuickPrint(voraClient::kQuickPrint);
    EXPECT_EQ(opened.size(), c.dialogs);
    EXPECT_EQ(lot->InputType, InputPrompted);
    EXPECT_FALSE(label().GetPreviewFlag());
    EXPECT_TRUE(reports.empty());
  }
}

// Each label set is one print job of the printer; the dialog opens again in print mode after it.
// Every set prints the same labels: the counter shows the same numbers in each.
TEST_F(QuickPrint, EveryLabelSetPrintsTheSameJobOnce) {
  addCounter();
  for (const auto& [sets, jobs] : {std::pair{"3", 3}, {"1", 1}}) {
    SCOPED_TRACE(sets);
    const int before = endDocs();
    const size_t pagesBefore = printedPages().size();
    opened.clear();
    script({{voraClient::kQuickPrint, {{"NumberOfLabelSets", sets}, {"Quantity", "2"}}}, {0, {}}});
    printClient.CallQuickPrint(voraClient::kQuickPreview);
    ASSERT_EQ(opened.size(), 2u);
    EXPECT_EQ(opened[1].mode, voraClient::kQuickPrint);
    EXPECT_EQ(endDocs() - before, jobs);
    EXPECT_EQ(label().GetPrintMode(), 0);
    const std::vector<QImage> all = printedPages();
    const std::vector<QImage> pages(all.begin() + pagesBefore, all.end());
    ASSERT_EQ(pages.size(), size_t(2 * jobs));
    EXPECT_NE(pages[0], pages[1]);
    for (size_t page = 2; page < pages.size(); ++page)
      EXPECT_EQ(pages[page], pages[page % 2]) << "page " << page;
  }
}

// A preview that ends with Print prints the job without opening the dialog first; either way the
// dialog opens again afterwards in preview mode.
TEST_F(QuickPrint, APreviewEndsWithAPrintOrBackInTheDialog) {
  struct Case {
    const char* name;
    int stepAnswer;
    int jobs;
  };
  for (const Case& c : {Case{"print", TSimulateStep::kPrint, 1}, Case{"back", TSimulateStep::kInit, 0}}) {
    SCOPED_TRACE(c.name);
    StepAnswer steps(c.stepAnswer);
    SetSimulateDialog(&steps);
    const int before = endDocs();
    opened.clear();
    script({{voraClient::kQuickPreview, {{"Quantity", "2"}}}, {0, {}}});
    printClient.CallQuickPrint(voraClient::kQuickPrint);
    SetSimulateDialog(nullptr);
    EXPECT_EQ(steps.pages, 1);
    ASSERT_EQ(opened.size(), 2u);
    EXPECT_EQ(opened[1].mode, voraClient::kQuickPreview);
    EXPECT_EQ(endDocs() - before, c.jobs);
    EXPECT_FALSE(label().GetPreviewFlag());
    EXPECT_TRUE(reports.empty());
  }
}

TEST_F(QuickPrint, WithoutAnActiveDesignViewNothingOpens) {
  client.activeSubWindow()->hide();
  client.setActiveSubWindow(nullptr);
  QApplication::processEvents();
  script({{voraClient::kQuickPrint, {}}});
  printClient.CallQuickPrint(voraClient::kQuickPrint);
  EXPECT_TRUE(opened.empty());
}

TEST(PrintTimesLogTest, BeginPrintLinesGoToTheNamedFileOnly) {
  QTemporaryDir dir;
  const QString kept = DeskTop.sPrintTimesLog;
  struct Case {
    const char* name;
    QString path;
    bool written;
  };
  const QString existing = dir.filePath(QStringLiteral("times.log"));
  // A file of the user's elsewhere, and a link to it where the log is named.
  const QString users = dir.filePath(QStringLiteral("bashrc"));
  const QString link = dir.filePath(QStringLiteral("linked.log"));
  for (const QString& path : {existing, users}) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("earlier\r\n");
  }
  ASSERT_TRUE(QFile::link(users, link));
  for (const Case& c : {Case{"empty name", QString(), false},
                        Case{"new file", dir.filePath(QStringLiteral("new.log")), true},
                        Case{"appended", existing, true},
                        Case{"unwritable", dir.filePath(QStringLiteral("missing/dir/times.log")), false},
                        Case{"link", link, false}}) {
    SCOPED_TRACE(c.name);
    DeskTop.sPrintTimesLog = c.path;
    NotePrintTime("Begin Print");
    QFile file(c.path);
    if (!c.written) {
      EXPECT_FALSE(!c.path.isEmpty() && file.exists() && !QFileInfo(c.path).isSymLink());
      QFile untouched(users);
      ASSERT_TRUE(untouched.open(QIODevice::ReadOnly));
      EXPECT_EQ(untouched.readAll(), QByteArray("earlier\r\n"));
      continue;
    }
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QList<QByteArray> lines = file.readAll().split('\n');
    const QByteArray last = lines.at(lines.size() - 2);
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^Begin Print: \\d{1,2}:\\d\\d:\\d\\d:\\d{4}\\r$"))
                    .match(QString::fromLatin1(last))
                    .hasMatch())
        << last.constData();
    if (c.path == existing) {
      EXPECT_EQ(lines.first(), QByteArray("earlier\r"));
    }
  }
  DeskTop.sPrintTimesLog = kept;
}

// Print to file asks for its file in the save dialog: a name typed without an extension gets ".prn",
// the label prints into it, and the folder is remembered. Cancel there prints nothing.
class PrintToFile : public QuickPrint {
protected:
  void SetUp() override {
    QuickPrint::SetUp();
    InstallWidgetLabelDialogs();
    script({{voraClient::kQuickPrint, {{"PrintToFile", "1"}}}, {0, {}}});
  }
  void TearDown() override {
    InstallLabelDialogs(nullptr);
    DeskTop.sLastPrintToFileDir.clear();
    QuickPrint::TearDown();
  }
  // Puts the name into the save dialog's name box and saves with Return, as a user does (typed key
  // by key, the name would open the box's completion list over the dialog).
  static void saveAs(QWidget& dialog, const QString& name) {
    auto* edit = dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    ASSERT_NE(edit, nullptr);
    edit->setText(name);
    QTest::keyClick(edit, Qt::Key_Return);
  }
  QTemporaryDir folder;
};

TEST_F(PrintToFile, TheSaveDialogNamesThePrnFileTheLabelPrintsInto) {
  QString title;
  ModalAnswer save("PrintToFileDialog", [&](QWidget& dialog) {
    title = dialog.windowTitle();
    saveAs(dialog, folder.filePath(QStringLiteral("crates")));
  });
  printClient.CallQuickPrint(voraClient::kQuickPrint);
  ASSERT_TRUE(save.Answered());
  EXPECT_EQ(title, QStringLiteral("Print to file"));
  const QFileInfo written(folder.filePath(QStringLiteral("crates.prn")));
  EXPECT_TRUE(written.isFile());
  EXPECT_GT(written.size(), 0);
  EXPECT_EQ(DeskTop.sLastPrintToFileDir, folder.path());
  EXPECT_TRUE(reports.empty());
}

TEST_F(PrintToFile, CancelInTheSaveDialogPrintsNothing) {
  ModalAnswer cancel("PrintToFileDialog", [](QWidget& dialog) { QTest::keyClick(&dialog, Qt::Key_Escape); });
  const int before = endDocs();
  printClient.CallQuickPrint(voraClient::kQuickPrint);
  ASSERT_TRUE(cancel.Answered());
  EXPECT_EQ(endDocs(), before);
  EXPECT_TRUE(QDir(folder.path()).isEmpty());
  EXPECT_TRUE(reports.empty());
}

// An office printer's print to file is a PDF document.
TEST_F(PrintToFile, OnAnOfficePrinterTheFileIsAPdf) {
  privatecups::Server cups;
  if (const QString reason = cups.Start(); !reason.isEmpty())
    NOT_AVAILABLE(reason);
  QString error;
  ASSERT_TRUE(privatecups::AddPdfPrinter(cups.socket(), &error)) << error.toStdString();
  Spooler::clearSources();
  Spooler::addSource(std::make_shared<CupsPrinters>());
  label().GetPrinter().SetVoraPrinter(privatecups::kPrinter);
  label().ChangePrinter(false, false, true);
  ModalAnswer save("PrintToFileDialog", [&](QWidget& dialog) { saveAs(dialog, folder.filePath(QStringLiteral("office.prn"))); });
  printClient.CallQuickPrint(voraClient::kQuickPrint);
  Spooler::clearSources();
  ASSERT_TRUE(save.Answered());
  QFile written(folder.filePath(QStringLiteral("office.prn")));
  ASSERT_TRUE(written.open(QIODevice::ReadOnly));
  EXPECT_EQ(written.read(4), QByteArray("%PDF"));
}

}  // namespace
