// A label's database connection: its record across the file versions and forms, the members it
// derives from the connection text, the table and field lists, refusals and the password.

#include "core/RunLog.h"
#include "database/TVoraCursor.h"
#include "database/TVoraDatabase.h"
#include "label/TLabel.h"
#include "platform/CodePages.h"
#include "support/DatabaseSession.h"
#include "support/OdbcSandbox.h"
#include "support/RecordForms.h"
#include "support/SqliteFileMaker.h"

#include <QTemporaryDir>

namespace {

using recordforms::Form;

// Returns nothing because ASSERT_TRUE needs a void function. A failed open ends only this helper,
// and the calling test goes on. The file is closed on return, so the bytes are there for the next
// reader.
void WriteBytes(const QString& path, const QByteArray& bytes) {
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write(bytes);
}

// One case of the round trip: the label version that decides which members are stored, and the
// form of the record.
struct Gate {
  int version;
  Form form;
};

class RecordTest : public DatabaseSessionTest, public ::testing::WithParamInterface<Gate> {};

TEST_P(RecordTest, RoundTripsWhatItsVersionStores) {
  const auto [version, form] = GetParam();
  TLabel writer, reader;
  // Writer and reader need the same version, since it decides which members the record holds.
  writer.SetVersion(version);
  reader.SetVersion(version);
  reader.SetTextForm(form == Form::Text);
  TVoraDatabase saved(&writer);
  saved.SetQDDSConnection("Driver=TEXT\r\nDatabase=/data/shop\r\nBrowsable=TRUE\r\nPassword=\"pw\"\r\n");
  saved.Name = "Shop";
  // These values all differ from the defaults a new description has, so a member that was not
  // stored shows up as its default after loading.
  saved.bDelimited = false;
  saved.Separator = ';';
  saved.Delimiter = '\'';
  saved.FileMask = "*.csv";
  saved.bBrowseForTables = false;
  saved.DBPassword = "pw";
  TVoraDatabase loaded(&reader);
  // Binary labels before the connection text lack its sub-stream.
  const int without = version == 13 && form == Form::Binary ? TVoraDatabase::kConnectionStream : -1;
  // The last argument names the sub-stream to leave out of the record, with -1 for none. Only
  // version 13 in binary form drops one.
  recordforms::RoundTrip(
      form, [&](TIO& io) { saved.Save(io); }, [&](TIO& io) { loaded.Load(io); }, without);

  EXPECT_EQ(loaded.Name, "Shop");
  EXPECT_EQ(loaded.DriverType, "TEXT");
  EXPECT_EQ(loaded.Alias, "/data/shop");
  EXPECT_TRUE(loaded.bBrowsable);
  // The delimiting members and the file mask are stored from version 14 on; an older record leaves
  // the reader's defaults in place.
  if (version > 13) {
    EXPECT_FALSE(loaded.bDelimited);
    EXPECT_EQ(loaded.Separator, ';');
    EXPECT_EQ(loaded.Delimiter, '\'');
    EXPECT_EQ(loaded.FileMask, "*.csv");
  } else {
    EXPECT_TRUE(loaded.bDelimited);
    EXPECT_EQ(loaded.Separator, ',');
    EXPECT_EQ(loaded.Delimiter, '"');
    EXPECT_EQ(loaded.FileMask, "*.txt");
  }
  // Binding the object takes its BrowseForTables whatever the record held.
  EXPECT_TRUE(loaded.bBrowseForTables);
  // The password is stored from version 27 on. An older record loads with an empty one, although
  // the connection text may still carry it.
  EXPECT_EQ(loaded.DBPassword, version > 26 ? QByteArray("pw") : QByteArray());
  if (without >= 0) {
    // The session builds the connection text from the stored members.
    EXPECT_TRUE(loaded.QDDSConnection.contains("Driver=TEXT")) << loaded.QDDSConnection.toStdString();
    // The saved text had neither of these keys. They come from the defaults, because a version 13
    // record does not hold the members they are built from.
    EXPECT_TRUE(loaded.QDDSConnection.contains("Delimited=TRUE"));
    EXPECT_TRUE(loaded.QDDSConnection.contains("FileMask=*.txt"));
  } else {
    EXPECT_EQ(loaded.QDDSConnection, saved.QDDSConnection);
  }
  // Loading binds a database object by itself; Open has not been called.
  EXPECT_NE(loaded.GetDBObject(), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Versions, RecordTest,
                         ::testing::ValuesIn([] {
                           // Versions 13 and 14 lie on either side of one storage rule, 26 and 27
                           // of the other. Each version runs in all three forms, which makes 18
                           // cases. The current version must differ from those listed, or two
                           // cases would get the same name.
                           std::vector<Gate> gates;
                           for (int version : {13, 14, 25, 26, 27, TLabel::kCurrentVersion})
                             for (Form form : {Form::Binary, Form::Text, Form::Xml})
                               gates.push_back({version, form});
                           return gates;
                         }()),
                         [](const auto& info) {
                           // Builds names that start like V13 and end with the form. GoogleTest
                           // wants them unique and made of letters, digits and underscores.
                           return "V" + std::to_string(info.param.version) + recordforms::FormName(info.param.form);
                         });

TEST_F(DatabaseSessionTest, TheConnectionTextGivesDriverAliasAndBrowsable) {
  TLabel label;
  TVoraDatabase database(&label);
  // A new description takes the session's default connection.
  EXPECT_EQ(database.DriverType, "SQLITE");
  EXPECT_NE(database.GetDBObject(), nullptr);
  // For an ODBC connection the type is the name of the ODBC driver and not the word ODBC. The
  // value of Browsable is accepted in lower case too.
  database.SetQDDSConnection("Driver=ODBC\r\nDatabase=shop\r\nODBCDriver=SQLite3\r\nBrowsable=true\r\n");
  EXPECT_EQ(database.DriverType, "SQLite3");
  EXPECT_EQ(database.Alias, "shop");
  EXPECT_TRUE(database.bBrowsable);
  // An empty driver name falls back to ODBC. The missing Database key clears the alias instead of
  // leaving "shop" from the text before, and "yes" does not count as true.
  database.SetQDDSConnection("Driver=ODBC\r\nODBCDriver=\r\nBrowsable=yes\r\n");
  EXPECT_EQ(database.DriverType, "ODBC");
  EXPECT_EQ(database.Alias, "");
  EXPECT_FALSE(database.bBrowsable);
}

// A SQLite text column without a declared length is described as long as its longest value, so that
// a variable made of it holds every name; a declared length and an empty table keep the rules.
TEST_F(DatabaseSessionTest, ASqliteTextColumnWithoutALengthHoldsItsLongestValue) {
  QTemporaryDir dir;
  const QString file = dir.filePath("people.db");
  // Longer than the 32 given to a column that cannot be measured, so the fallback cannot pass for
  // a measured length.
  const QByteArray longName(40, 'x');
  ASSERT_TRUE(MakeSqliteFile(file, {"CREATE TABLE People (Name TEXT, Code VARCHAR(8), Note)",
                                    "CREATE TABLE Empty (Name TEXT)",
                                    "INSERT INTO People VALUES ('Anna', 'A1', 'short'), ('" + QString::fromLatin1(longName) +
                                        "', 'B2', 'M\u00fcller-L\u00fcdenscheid')"}));
  TLabel label;
  TVoraDatabase database(&label);
  database.SetQDDSConnection("Driver=SQLITE\r\nDatabase=" + file.toUtf8() + "\r\n");
  TFieldArray fields;
  // The list is read without a call to Open first; the connection text is enough.
  EXPECT_EQ(database.GetFields(0, "People", &fields, nullptr, true, nullptr), "Name,Code,Note");
  ASSERT_EQ(fields.Get_Count(), 3);
  EXPECT_EQ(fields[0].Length, 40);
  EXPECT_EQ(fields[1].Length, 8) << "the declared length";
  // The longest note has 18 characters, but its two umlauts make it 20 bytes in UTF-8.
  EXPECT_EQ(fields[2].Length, 18) << "characters, not bytes";
  TFieldArray empty;
  EXPECT_EQ(database.GetFields(0, "Empty", &empty, nullptr, true, nullptr), "Name");
  ASSERT_EQ(empty.Get_Count(), 1);
  // With no declared length and no rows to measure, the length falls back to 32.
  EXPECT_EQ(empty[0].Length, 32);
}

TEST_F(DatabaseSessionTest, CopiesCompareByTheShownMembersAndCloseTheTarget) {
  TLabel label;
  TVoraDatabase a(&label), b(&label);
  a.Name = "Shop";
  a.DBPassword = "one";
  a.FileMask = "*.csv";
  b = a;
  // A new description has an object, but assignment leaves the target without one and closed.
  EXPECT_EQ(b.GetDBObject(), nullptr);
  EXPECT_FALSE(b.Opened());
  // The password, the connection text and the file mask now differ, yet the two still compare
  // equal. A different separator is enough to make them unequal.
  b.DBPassword = "two";
  b.QDDSConnection = "Driver=TEXT";
  b.FileMask = "*.txt";
  EXPECT_TRUE(a == b);
  b.Separator = ';';
  EXPECT_FALSE(a == b);
  // Closing a description that was never opened keeps its object.
  EXPECT_TRUE(a.Close());
  EXPECT_NE(a.GetDBObject(), nullptr);

  std::vector<std::unique_ptr<TVoraDatabase>> list;
  list.push_back(std::make_unique<TVoraDatabase>(&label));
  list.back()->Name = "Shop";
  // The name is matched without regard to case. The result points to the list's own entry, so it
  // is valid only as long as the list keeps that entry.
  EXPECT_EQ(TVoraDatabase::FindDatabase(list, "SHOP"), list.back().get());
  EXPECT_EQ(TVoraDatabase::FindDatabase(list, "other"), nullptr);
}

// Gives each test an empty folder that serves as a text database, with its files as the tables.
class TextFolderTest : public DatabaseSessionTest {
protected:
  // Points the database at the folder with the given mask, which decides the files that count as
  // tables.
  TVoraDatabase& Folder(const QByteArray& mask) {
    database.SetQDDSConnection("Driver=TEXT\r\nDatabase=" + dir.path().toUtf8() + "\r\nFileMask=" + mask + "\r\n");
    return database;
  }
  QTemporaryDir dir;
  TLabel label;
  TVoraDatabase database{&label};
};

TEST_F(TextFolderTest, FileTablesOfFileDriversLoseTheirExtension) {
  WriteBytes(dir.filePath("CUST.DBF"), "");
  WriteBytes(dir.filePath("ORDERS.DBF"), "");
  Folder("*.DBF");
  EXPECT_EQ(database.GetTables(0), "CUST.DBF,ORDERS.DBF");
  // Only the driver type changes; folder and mask stay. The same two files are now listed without
  // extension and in quotes.
  database.Set_DriverType("DBASE");
  EXPECT_EQ(database.GetTables(0), "\"CUST\",\"ORDERS\"");
}

TEST_F(TextFolderTest, TheFieldListFollowsItsLengthAndOffsetRules) {
  WriteBytes(dir.filePath("t.txt"), "");
  // The field numbers skip 4, and reading stops at that gap, so Field5 is not found. The lengths 0
  // and 300 try the two ends of the length rule.
  WriteBytes(dir.filePath("T.SCH"), "[T]\nField1=first,CHAR,0,0,0\nField2=second,CHAR,5,0,0\nField3=wide,CHAR,300,0,0\n"
                               "Field5=lost,CHAR,1,0,0\n");
  Folder("*.txt");
  TFieldArray fields;
  TVoraFieldList list;
  bool flag = false;
  EXPECT_EQ(database.GetFields(0, "t.txt", &fields, &list, true, &flag), "first,second,wide");
  ASSERT_EQ(fields.Get_Count(), 3);
  // A length of 0 becomes 32 and 300 is cut to 255, while 5 stays. Offsets add up the corrected
  // lengths: 0, then 32, then 32 + 5 = 37.
  EXPECT_EQ(fields[0].Length, 32);
  EXPECT_EQ(fields[0].Offset, 0);
  EXPECT_EQ(fields[1].Length, 5);
  EXPECT_EQ(fields[1].Offset, 32);
  EXPECT_EQ(fields[2].Length, 255);
  EXPECT_EQ(fields[2].Offset, 37);
  // The same fields come back selected in the array but unselected in the list.
  EXPECT_TRUE(fields[0].bSelected);
  ASSERT_EQ(list.size(), 3u);
  EXPECT_FALSE(list[0]->bSelected);
  EXPECT_TRUE(flag);
  // Neither the corrected lengths nor the gap in the numbers counts as an error.
  EXPECT_EQ(QueuedMessages(), QStringList());
}

TEST_F(TextFolderTest, ATableWithoutSchemaNeedsFieldDefinitions) {
  WriteBytes(dir.filePath("bare.txt"), "a,b\n");
  Folder("*.txt");
  TFieldArray fields;
  // An empty result alone could also mean a table without fields; the queued messages tell that
  // the schema is missing.
  EXPECT_EQ(database.GetFields(0, "bare.txt", &fields, nullptr, true, nullptr), "");
  EXPECT_EQ(fields.Get_Count(), 0);
  EXPECT_EQ(QueuedMessages(), QStringList({"Database Module: The text table bare.txt needs field definitions.",
                                           "Database Module: Error code: 177cc"}));
  // A table name never leaves the folder.
  EXPECT_FALSE(database.CheckTable("../bare.txt"));

  // Field definitions handed to the data set describe it in place of a schema file.
  TVoraCursor cursor(&database);
  // The file has no header line, so its only line is the first record, and the comma splits it
  // into a and b.
  ASSERT_EQ(cursor.OpenTable("bare.txt", "Field1=first,CHAR,1,0,0\r\nField2=second,CHAR,1,0,0\r\n", 1, 0, false,
                             nullptr),
            0);
  ASSERT_TRUE(cursor.GetNextRecord());
  TVoraContents value;
  EXPECT_TRUE(cursor.GetField("second", value));
  EXPECT_EQ(value.GetNarrow(), "b");
}

// Takes the name of a driver the session cannot supply; the test expects the connection to fail
// for each one.
class MissingDriverTest : public DatabaseSessionTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(MissingDriverTest, ConnectFailsNamingTheDriverAndTheLabelKeepsItsConnection) {
  TLabel label;
  TVoraDatabase database(&label);
  QString text;
  IQDSession->GetConnectionStringEx(QString::fromLatin1(GetParam()), QStringLiteral("C:\\DATA"), QString(), 1, 0,
                                    '"', ',', QStringLiteral("*.db"), text);
  database.SetQDDSConnection(CodePages::toNarrow(text));
  // Copied before the attempt, so the comparison afterwards shows that a failed Open leaves the
  // connection text alone.
  const QByteArray connection = database.QDDSConnection;
  EXPECT_FALSE(database.Open(0, false, nullptr));
  EXPECT_FALSE(database.Opened());
  QString message;
  IQDSession->ErrorMessageEx(message);
  EXPECT_TRUE(message.contains(QString::fromLatin1(GetParam()))) << message.toStdString();
  EXPECT_EQ(database.QDDSConnection, connection);
  EXPECT_EQ(database.DriverType, QByteArray(GetParam()));
}

INSTANTIATE_TEST_SUITE_P(Drivers, MissingDriverTest,
                         ::testing::Values("PARADOX", "DBASE", "FOXPRO", "EXCEL", "MSACCESS"));

TEST_F(DatabaseSessionTest, APasswordReachesNoLogAndNoMessage) {
  QTemporaryDir dir;
  // The log name is global, so it is cleared again below, before the temporary folder disappears.
  // The log has to be read before that, because the name is needed to find it.
  LogFileName = dir.filePath("run.log");
  OdbcSandbox odbc;
  // The data source exists but names a driver that is not installed, so the failure comes with a
  // real error text that might quote the connection.
  odbc.AddDataSource(QStringLiteral("nowhere"), "NoSuchDriver", {});
  TLabel label;
  TVoraDatabase database(&label);
  QString text;
  IQDSession->GetConnectionStringEx(QStringLiteral("NoSuchDriver"), QStringLiteral("nowhere"),
                                    QStringLiteral("S3cr3t-Pw"), 1, 0, '"', ',', QString(), text);
  database.SetQDDSConnection(CodePages::toNarrow(text));
  EXPECT_FALSE(database.Open(0, false, nullptr));
  QString message;
  IQDSession->ErrorMessageEx(message);
  // Without a message, the search for the password in it would prove nothing.
  EXPECT_FALSE(message.isEmpty());
  // Puts at least one line into the log, so that the later check for a log with content shows that
  // logging was on.
  WriteLog("after the refused connection\r\n");
  // Hands the session's error to the message queue, the second way by which the connection text
  // could reach a user.
  TVoraDatabase::QueueSessionError();
  const QString queued = QueuedMessages().join('\n');
  const QByteArray log = FileBytes(LogFileName);
  LogFileName.clear();
  // Only the front part of the password is searched for, so a copy that was cut short would be
  // found too.
  for (const QString& where : {message, queued, QString::fromUtf8(log)})
    EXPECT_FALSE(where.contains(QStringLiteral("S3cr3t"))) << where.toStdString();
  EXPECT_FALSE(log.isEmpty());

  // A password with a line break cannot add a key of its own to a connection text.
  EXPECT_THROW(IQDSession->GetConnectionStringEx(QStringLiteral("SQLITE"), QStringLiteral("x.db"),
                                                 QStringLiteral("pw\r\nDatabase=/etc/passwd"), 1, 0, '"', ',',
                                                 QString(), text),
               AutoError);
}

} // namespace
