// The program's messages about a print that failed, read from the boxes the window shows: a database
// gone since the label was made, and one that stops in the middle of a print.
#include "journeys/PrintedJourney.h"

#include "support/OdbcSandbox.h"
#include "support/PostgresDatabase.h"
#include "support/SqliteFileMaker.h"

#include <QScopeGuard>

namespace journeys {
namespace {

// Where the barcode of the database field is placed.
const TLPoint kBarcodeAt(1000, 1000);

// A label printed from a database that is gone since the label was made: the message names what
// could not be opened and the reason the session gave, each on a line of its own, in the box
// itself, not only under its details.
class Messages : public PrintedJourney {};

TEST_F(Messages, ADatabaseGoneAtPrintSaysWhichAndWhy) {
  const QString shop = documents(QStringLiteral("gone-shop.db"));
  ASSERT_TRUE(MakeSqliteFile(shop, {"CREATE TABLE orders (id INTEGER, item TEXT)", "INSERT INTO orders VALUES (1, 'APPLE-1')"}));
  UserSteps user;
  newLabel(user);
  barcodeFrom(user, kBarcodeAt, "Code 128", databaseField);
  defineDatabase(user, shop, QStringLiteral("item"));
  ASSERT_TRUE(user.Go()) << user.Failure().toStdString();
  ASSERT_TRUE(QFile::rename(shop, shop + QStringLiteral(".moved")));

  user.At(*frame(), QStringLiteral("File > Print"), [](QWidget&) { chooseMenuItem(voraView::CmFilePrintId); });
  user.InA<QuickPrintDialogForm>(QStringLiteral("the print dialog"),
                                 [](QuickPrintDialogForm& dialog) { QTest::mouseClick(dialog.PrintButton(), Qt::LeftButton); });
  QString shown;
  user.InA<QMessageBox>(QStringLiteral("the message"), [&shown](QMessageBox& box) {
    shown = box.text();
    QTest::mouseClick(box.button(QMessageBox::Ok), Qt::LeftButton);
  });
  answerIfAsked(user, QMessageBox::Ok);
  user.When(
      QStringLiteral("the print dialog again, or none"), [] { return QApplication::activeModalWidget() ? QApplication::activeModalWidget() : static_cast<QWidget*>(frame()); },
      [](QWidget& window) {
        if (auto* dialog = dynamic_cast<QuickPrintDialogForm*>(&window))
          clickButtonText(*dialog, "Close");
      });
  closeUnsaved(user);
  const bool went = user.Go();
  QFile::rename(shop + QStringLiteral(".moved"), shop);
  ASSERT_TRUE(went) << user.Failure().toStdString();
  EXPECT_FALSE(shown.contains(QStringLiteral("error number"))) << shown.toStdString();
  EXPECT_TRUE(shown.contains(QStringLiteral("The database cannot be opened"))) << shown.toStdString();
  EXPECT_TRUE(shown.contains(QDir::toNativeSeparators(shop))) << shown.toStdString();
}

// A label whose barcode takes the next record of a PostgreSQL table (through an ODBC data source)
// printed from the window, the server stopped once some labels are out: the box names the data
// source and its table with the driver's reason, never the end of the records, and says what the
// printer has of the print: nothing, as the failure aborts its document and the virtual printer
// takes back every page image it had made of it.
TEST_F(Messages, ADatabaseThatStopsDuringAPrintIsTheConnectionsFailure) {
  REQUIRE_TOOL("zbarimg");
  OdbcSandbox odbc;
  if (!odbc.Available())
    NOT_AVAILABLE("unixODBC's installer library is not installed");
  PostgresDatabase postgres;
  if (const QString why = postgres.Create({"CREATE TABLE items (code VARCHAR(8))",
                                           "INSERT INTO items SELECT 'C' || i FROM generate_series(1, 600) AS i"});
      !why.isEmpty())
    NOT_AVAILABLE(why);
  odbc.AddDriver("PostgreSQL Unicode", postgres.OdbcDriver());
  odbc.AddDataSource(QStringLiteral("pgshop"), "PostgreSQL Unicode", postgres.DataSourceSettings());
  PostgresServer& server = PostgresServer::Shared();
  const auto startAgain = qScopeGuard([&server] { EXPECT_TRUE(server.StartAgain()) << server.Error().toStdString(); });
  UserSteps user;
  newLabel(user);
  barcodeFrom(user, kBarcodeAt, "Code 128", databaseField);
  defineDatabase(user, QStringLiteral("pgshop"), QStringLiteral("code"));
  ASSERT_TRUE(user.Go()) << user.Failure().toStdString();
  const qsizetype before = printedpages::PageFiles(printerOutput()).size();

  user.At(*frame(), QStringLiteral("File > Print"), [](QWidget&) { chooseMenuItem(voraView::CmFilePrintId); });
  printFromTheDialog(user, 500);
  user.When(
      QStringLiteral("ten labels out"),
      [before]() -> QWidget* { return printedpages::PagesLoggedSoFar(printerOutput()).size() >= before + 10 ? frame() : nullptr; },
      [&server](QWidget&) { EXPECT_TRUE(server.Stop()) << server.Error().toStdString(); });
  QStringList shown;
  user.InA<QMessageBox>(QStringLiteral("the message"), [&shown](QMessageBox& box) {
    shown << box.text();
    QTest::mouseClick(box.button(QMessageBox::Ok), Qt::LeftButton);
  });
  closeThePrintDialogAgain(user);
  closeUnsaved(user);
  ASSERT_TRUE(user.Go()) << user.Failure().toStdString();
  ASSERT_EQ(shown.size(), 1) << shown.join(QLatin1String("\n---\n")).toStdString();
  for (const char* part : {"Reading the next record of the database failed, so the print was cancelled; "
                           "nothing of this print had been handed over to the printer.",
                           "server closed the connection unexpectedly", "pgshop, public.items"})
    EXPECT_TRUE(shown[0].contains(QLatin1String(part))) << part << " is not in " << shown[0].toStdString();
  for (const char* part : {"ran out", "The database query failed or found no record.", "from here on"})
    EXPECT_FALSE(shown[0].contains(QLatin1String(part))) << shown[0].toStdString();
  // The print stopped at the record it could not read, after the pages made before it; the printer
  // keeps none of them, as the box says.
  const QStringList pages = printedpages::PageFiles(printerOutput()).mid(before);
  EXPECT_GE(pages.size(), 10);
  EXPECT_LT(pages.size(), 500);
  for (const QString& page : pages)
    EXPECT_FALSE(QFileInfo::exists(page)) << page.toStdString() << " is kept";
}

}  // namespace
}  // namespace journeys
