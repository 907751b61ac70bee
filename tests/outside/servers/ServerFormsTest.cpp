#include "outside/servers/StockManagerServer.h"
#include "outside/servers/ui/OutsideServerForms.h"
#include "outside/servers/ui/QuickPrintDialogForm.h"
#include "outside/servers/ui/StockManagerWindow.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>
#include <QSpinBox>
#include <QApplication>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <utility>

namespace {

// A request of the job text and the variables, every other member as a request starts.
QuickPrintRequest Request(const QString& jobText, QList<QuickPrintRequest::Variable> variables = {}) {
  QuickPrintRequest request;
  request.jobText = jobText;
  request.variables = std::move(variables);
  return request;
}

TEST(QuickPrintDialogFormTest, PrintAndPreviewTakeTheEditsClosingKeepsTheRequest) {
  QuickPrintRequest request = Request(QStringLiteral("SkipLabels=0,Quantity=10,\"CurrentPrintSlot=A B\""),
                                      {{"Article", "A-1", ""}, {"Batch", "7", "Batch of the day?"}});
  {
    QuickPrintDialogForm form(request);
    // A variable is asked by its question where it has one.
    EXPECT_EQ(form.VariableTable()->item(0, 0)->text(), QStringLiteral("Article"));
    EXPECT_EQ(form.VariableTable()->item(1, 0)->text(), QStringLiteral("Batch of the day?"));
    EXPECT_EQ(form.QuantityBox()->value(), 10);
    form.QuantityBox()->setValue(3);
    form.VariableTable()->item(1, 1)->setText(QStringLiteral("8"));
    form.reject();
    EXPECT_EQ(form.result(), QuickPrintDialogServer::kCancelled);
  }
  EXPECT_EQ(request.jobText, QStringLiteral("SkipLabels=0,Quantity=10,\"CurrentPrintSlot=A B\""));
  EXPECT_EQ(request.variables[1].value, QStringLiteral("7"));

  struct Case {
    const char* name;
    std::function<void(QuickPrintDialogForm&)> answer;
    int result;
  };
  for (const Case& c : {Case{"print", [](QuickPrintDialogForm& f) { f.PrintButton()->click(); }, 1},
                        Case{"preview", [](QuickPrintDialogForm& f) { f.PreviewButton()->click(); }, 2}}) {
    SCOPED_TRACE(c.name);
    QuickPrintRequest edited = request;
    QuickPrintDialogForm form(edited);
    EXPECT_FALSE(form.VariableTable()->item(0, 0)->flags() & Qt::ItemIsEditable);
    form.QuantityBox()->setValue(25);
    form.PagesBox()->setChecked(true);
    form.LabelSetsBox()->setValue(3);
    form.VariableTable()->item(1, 1)->setText(QStringLiteral("8"));
    c.answer(form);
    EXPECT_EQ(form.result(), c.result);
    EXPECT_EQ(QuickPrintJobText::Value(edited.jobText, QStringLiteral("Quantity")), QStringLiteral("25"));
    EXPECT_EQ(QuickPrintJobText::Value(edited.jobText, QStringLiteral("PagesSet")), QStringLiteral("1"));
    EXPECT_EQ(QuickPrintJobText::Value(edited.jobText, QStringLiteral("NumberOfLabelSets")), QStringLiteral("3"));
    EXPECT_EQ(QuickPrintJobText::Value(edited.jobText, QStringLiteral("CurrentPrintSlot")), QStringLiteral("A B"));
    EXPECT_EQ(edited.variables[1].value, QStringLiteral("8"));
  }
}

// A value takes what the user types after a double click on it: the editor opens with the keys
// and keeps them, the dialog staying the active window, and Print takes the value.
TEST(QuickPrintDialogFormTest, ADoubleClickedValueTakesTheKeysTyped) {
  QuickPrintRequest request = Request(QStringLiteral("Quantity=1"), {{"Article", "A-1", ""}, {"Batch", "7", ""}});
  QuickPrintDialogForm form(request);
  form.show();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
  QTableWidget* table = form.VariableTable();
  const QPoint cell = table->visualItemRect(table->item(1, 1)).center();
  // As a user's double click comes: a click, the second press that makes it a double click, and
  // its release.
  QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, cell);
  QTest::mouseDClick(table->viewport(), Qt::LeftButton, {}, cell);
  QTest::mouseRelease(table->viewport(), Qt::LeftButton, {}, cell);
  // The editor opens; what the clicks posted besides (a focus or activation change) is handled before
  // the checks.
  ASSERT_TRUE(QTest::qWaitFor([] { return qobject_cast<QLineEdit*>(QApplication::focusWidget()) != nullptr; }))
      << "the keys go to no editor";
  QCoreApplication::sendPostedEvents();
  QCoreApplication::processEvents();
  EXPECT_TRUE(form.isActiveWindow());
  auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
  ASSERT_NE(editor, nullptr) << "the editor lost the keys";
  EXPECT_EQ(editor->parentWidget(), table->viewport()) << "the keys go to another control";
  QTest::keyClicks(editor, QStringLiteral("12"));
  QTest::keyClick(editor, Qt::Key_Return);
  EXPECT_TRUE(form.isVisible()) << "Return in the value ends its editing, not the dialog";
  QTest::mouseClick(form.PrintButton(), Qt::LeftButton);
  EXPECT_EQ(request.variables[1].value, QStringLiteral("12"));
  EXPECT_EQ(request.variables[0].value, QStringLiteral("A-1"));
}

// A variable of a list of values is chosen from its list, not typed: its row offers the list (a
// value the list lacks is no choice), and Print takes the value chosen.
TEST(QuickPrintDialogFormTest, AListsValueIsChosenFromTheList) {
  QuickPrintRequest request =
      Request(QStringLiteral("Quantity=1"), {{"Article", "A-1", ""}, {"Colour", "Purple", "Colour?", {"Red", "Green", "Blue"}}});
  QuickPrintDialogForm form(request);
  EXPECT_EQ(form.ChoicesOf(0), nullptr);
  QComboBox* colours = form.ChoicesOf(1);
  ASSERT_NE(colours, nullptr);
  EXPECT_FALSE(colours->isEditable());
  EXPECT_FALSE(form.VariableTable()->item(1, 1)->flags() & Qt::ItemIsEditable);
  QStringList offered;
  for (int entry = 0; entry < colours->count(); ++entry)
    offered << colours->itemText(entry);
  EXPECT_EQ(offered, QStringList({"Red", "Green", "Blue"}));
  EXPECT_EQ(colours->currentIndex(), -1);
  colours->setCurrentIndex(1);
  form.PrintButton()->click();
  EXPECT_EQ(request.variables[1].value, QStringLiteral("Green"));
}

// The job shows as its settings, never as its text: the kind and the clearing of the values are
// controls of their own, and the items no control shows go back as they came.
TEST(QuickPrintDialogFormTest, TheJobShowsAsItsSettingsAndKeepsWhatItDoesNotShow) {
  QuickPrintRequest request = Request(QStringLiteral("ProdKind=0,Quantity=4,\"CurrentPrintSlot=A B\",ClearValuesAfterPrint=0,bUsesRFID=1"));
  QuickPrintDialogForm form(request);
  for (const QLineEdit* edit : form.findChildren<QLineEdit*>())
    EXPECT_FALSE(edit->text().contains(QStringLiteral("ClearValuesAfterPrint"))) << "no job text shown";
  EXPECT_EQ(form.KindBox()->currentData().toInt(), 0);
  EXPECT_TRUE(form.QuantityBox()->isEnabled());
  EXPECT_FALSE(form.ClearValuesBox()->isChecked());
  form.KindBox()->setCurrentIndex(form.KindBox()->findData(1));
  EXPECT_FALSE(form.QuantityBox()->isEnabled()) << "no quantity until stopped";
  form.ClearValuesBox()->setChecked(true);
  form.PrintButton()->click();
  EXPECT_EQ(QuickPrintJobText::Value(request.jobText, QStringLiteral("ProdKind")), QStringLiteral("1"));
  EXPECT_EQ(QuickPrintJobText::Value(request.jobText, QStringLiteral("ClearValuesAfterPrint")), QStringLiteral("1"));
  EXPECT_EQ(QuickPrintJobText::Value(request.jobText, QStringLiteral("CurrentPrintSlot")), QStringLiteral("A B"));
  EXPECT_EQ(QuickPrintJobText::Value(request.jobText, QStringLiteral("bUsesRFID")), QStringLiteral("1"));
}

// The quantity from the label's data is offered only for a job whose setup flags say the label's
// data gives it (a lookup per label or one that collects, a quantity prompted for, a database field).
TEST(QuickPrintDialogFormTest, TheQuantityFromTheDataIsOfferedWhenTheLabelHasIt) {
  for (const auto& [flags, offered] : {std::pair{0, false}, {0x80, false}, {0x01, true}, {0x04, true}, {0x08, true},
                                       {0x10, true}}) {
    SCOPED_TRACE(flags);
    QuickPrintRequest request = Request(QStringLiteral("ProdKind=0,Quantity=4,SetupFlags=%1").arg(flags));
    QuickPrintDialogForm form(request);
    const int entry = form.KindBox()->findData(2);
    EXPECT_EQ(entry >= 0, offered);
    if (entry < 0)
      continue;
    form.KindBox()->setCurrentIndex(entry);
    EXPECT_FALSE(form.QuantityBox()->isEnabled());
    form.PrintButton()->click();
    EXPECT_EQ(QuickPrintJobText::Value(request.jobText, QStringLiteral("ProdKind")), QStringLiteral("2"));
  }
}

// A new job of a label whose value is the print quantity opens on the quantity from the label's
// data; a job printed from the dialog before keeps the kind the user chose, and other data leave
// the kind as the job has it.
TEST(QuickPrintDialogFormTest, AValueThatIsTheQuantityOpensOnTheQuantityFromTheData) {
  for (const auto& [job, kind] : {std::pair{"ProdKind=0,SetupFlags=8,UseCurrProdInfo=0", 2},
                                  {"ProdKind=0,SetupFlags=8,UseCurrProdInfo=1", 0},
                                  {"ProdKind=1,SetupFlags=8,UseCurrProdInfo=0", 1},
                                  {"ProdKind=0,SetupFlags=1,UseCurrProdInfo=0", 0},
                                  {"ProdKind=0,SetupFlags=16,UseCurrProdInfo=0", 0}}) {
    SCOPED_TRACE(job);
    QuickPrintRequest request = Request(QLatin1String(job));
    QuickPrintDialogForm form(request);
    EXPECT_EQ(form.KindBox()->currentData().toInt(), kind);
  }
}

// The accept button takes the edits and answers 3, which prints nothing.
TEST(QuickPrintDialogFormTest, AcceptTakesTheEditsAndAnswersThree) {
  QuickPrintRequest request = Request(QStringLiteral("Quantity=1"), {{"Article", "A-1", "Which article?"}});
  QuickPrintDialogForm form(request);
  EXPECT_EQ(form.VariableTable()->item(0, 0)->text(), QStringLiteral("Which article?"));
  form.VariableTable()->item(0, 1)->setText(QStringLiteral("B-2"));
  form.AcceptButton()->click();
  EXPECT_EQ(form.result(), QuickPrintDialogServer::kAccepted);
  EXPECT_EQ(request.variables[0].value, QStringLiteral("B-2"));
}

TEST(QuickPrintJobTextTest, TheLineFormUnquotesEveryItemAndDropsLineBreaks) {
  const QString job = QStringLiteral("Quantity=5,\"CurrentPrintSlot=a, \"\"b\"\"\",\"x=1\r\ny=2\"");
  EXPECT_EQ(QuickPrintJobText::LineForm(job), QStringLiteral("Quantity=5\r\nCurrentPrintSlot=a, \"b\"\r\nx=1y=2\r\n"));
  EXPECT_EQ(QuickPrintJobText::LineForm(QString()), QString());
}

TEST(StockManagerWindowTest, EditsAreSavedWithTheirDescriptions) {
  QTemporaryDir dir;
  StockManagerServer server(dir.filePath(QStringLiteral("stocks.sqlite")));
  ASSERT_TRUE(server.Open());
  Stock kept;
  kept.type = QStringLiteral("Rolls");
  kept.name = QStringLiteral("Old");
  kept.data = QStringLiteral("PaperSizeX=1000");
  kept.devMode = "DEVMODE";
  ASSERT_TRUE(server.SaveStock(kept));

  StockManagerWindow window(server);
  QTableWidget* table = window.Table();
  ASSERT_EQ(table->rowCount(), 1);
  window.AddRow();
  table->item(1, 0)->setText(QStringLiteral("Tags"));
  table->item(1, 1)->setText(QStringLiteral("New"));
  table->item(1, 2)->setText(QStringLiteral("40"));
  window.DescriptionEdit()->setPlainText(QStringLiteral("PaperSizeX=2000\nPaperSizeY=300"));
  table->setCurrentCell(0, 1);
  table->item(0, 1)->setText(QStringLiteral("Renamed"));
  ASSERT_TRUE(window.Save());

  const QList<Stock> stocks = server.Stocks();
  ASSERT_EQ(stocks.size(), 2);
  EXPECT_EQ(stocks[0].name, QStringLiteral("Renamed"));
  EXPECT_EQ(stocks[0].devMode, QByteArray("DEVMODE"));
  EXPECT_EQ(stocks[0].data, QStringLiteral("PaperSizeX=1000"));
  EXPECT_EQ(stocks[1].type, QStringLiteral("Tags"));
  EXPECT_EQ(stocks[1].quantity, 40);
  EXPECT_EQ(stocks[1].data, QStringLiteral("PaperSizeX=2000\r\nPaperSizeY=300"));
}

// The data of a stock are read in a box that shows a whole stock; a key no reader knows or a
// number that does not read keeps every stock unsaved, and the window shows the stock with the
// line at fault selected and names the line and the key.
TEST(StockManagerWindowTest, DataThatDoNotReadAreNamedAndNothingIsSaved) {
  QTemporaryDir dir;
  StockManagerServer server(dir.filePath(QStringLiteral("stocks.sqlite")));
  ASSERT_TRUE(server.Open());
  ASSERT_TRUE(server.SaveStock({QStringLiteral("Rolls"), QStringLiteral("Kept"), QStringLiteral("UnitType=3"), 5, 0, {}, {}}));
  StockManagerWindow window(server);
  window.show();
  EXPECT_GE(window.DescriptionEdit()->height(), window.DescriptionEdit()->fontMetrics().lineSpacing() * 18)
      << "a stock's data are read without scrolling";

  QTableWidget* table = window.Table();
  window.AddRow();
  table->item(1, 0)->setText(QStringLiteral("Tags"));
  table->item(1, 1)->setText(QStringLiteral("Small"));
  window.DescriptionEdit()->setPlainText(QStringLiteral("UnitType=1\nPaperSizeX=1.5\nSheets=1"));
  table->setCurrentCell(0, 0);
  QString told;
  QTimer::singleShot(0, [&told] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    ASSERT_NE(box, nullptr);
    told = box->text();
    box->accept();
  });
  EXPECT_FALSE(window.Save());
  EXPECT_TRUE(told.contains(QStringLiteral("Tags / Small"))) << told.toStdString();
  EXPECT_TRUE(told.contains(QStringLiteral("Line 2: \"PaperSizeX\" takes a whole number, not \"1.5\"")))
      << told.toStdString();
  EXPECT_EQ(table->currentRow(), 1);
  EXPECT_EQ(window.DescriptionEdit()->textCursor().selectedText(), QStringLiteral("PaperSizeX=1.5"));
  ASSERT_EQ(server.Stocks().size(), 1) << "nothing saved";

  window.DescriptionEdit()->setPlainText(QStringLiteral("UnitType=1\nPaperSizeX=150\nSheets=1"));
  EXPECT_TRUE(window.Save());
  EXPECT_EQ(server.Stocks().size(), 2);
}

TEST(ErrorMessageBoxTest, GivesTheWindowsIdOfTheButtonChosen) {
  QTimer::singleShot(0, [] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->text(), QStringLiteral("Replace?\n\ndetails")) << "the details are in the message itself";
    box->button(QMessageBox::No)->click();
  });
  ErrorReport report;
  report.message = QStringLiteral("Replace?");
  report.details = QStringLiteral("details");
  report.buttons = ErrorReport::Buttons::YesNo;
  EXPECT_EQ(ShowErrorReport(report), ErrorLogServer::kIdNo);
}

} // namespace

namespace {

TEST(ErrorMessageBoxTest, ChoicesOfTheCallerGiveTheirOwnAnswers) {
  QTimer::singleShot(0, [] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    ASSERT_NE(box, nullptr);
    for (QAbstractButton* button : box->buttons())
      if (button->text() == QStringLiteral("Browse"))
        button->click();
  });
  ErrorReport report;
  report.message = QStringLiteral("missing.bmp");
  report.buttons = ErrorReport::Buttons::Choices;
  report.choices = {{QStringLiteral("Discard"), 128}, {QStringLiteral("Browse"), 256}};
  EXPECT_EQ(ShowErrorReport(report), 256);
}

} // namespace
