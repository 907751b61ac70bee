// The record cursor: field values and their control-character notation, record selection with
// quantities, refused data sets, and the schema file of a text table.

#include "database/TVoraCursor.h"
#include "database/TVoraDatabase.h"
#include "label/TLabel.h"
#include "platform/TDocument.h"
#include "outside/servers/DatabaseDialogs.h"
#include "support/DatabaseSession.h"
#include "support/SqliteFileMaker.h"

#include "platform/IniFile.h"

#include <QTemporaryDir>
#include <optional>

namespace {

// Record selection answered by the test: the given selection text, or a cancel.
class ScriptedSelection : public DatabaseDialogs {
public:
  bool BrowseDatabase(qint32, QString&, QString&) override { return false; }
  bool DefineFields(qint32, const QString&, const QString&, QString&) override { return false; }
  bool DefineOrder(qint32, const QString&, const QStringList&, QString&) override { return false; }
  // The view is kept before the answer is looked at, so a test can check what was offered after a
  // cancel as well.
  bool SelectRecords(qint32, const RecordSelectionView& view, bool, bool, QString& selection) override {
    shown = view;
    // An unset answer stands for a cancel and leaves selection as the caller passed it. An answer
    // that is set but empty is an accepted selection of no records, which OpenTable treats
    // differently.
    if (!answer)
      return false;
    selection = *answer;
    return true;
  }
  std::optional<QString> answer;
  RecordSelectionView shown;
};

// Runs the cursor against a small SQLite file through an open database, with the record selection
// scripted by the test.
class CursorTest : public DatabaseSessionTest {
protected:
  void SetUp() override {
    DatabaseSessionTest::SetUp();
    label.SetDocument(&document);
    // Row 1 holds a notation that is decoded, row 2 three spellings of the escape character, row 3
    // plain text. The ids equal the row positions, so a selection of 3 picks id 3.
    ASSERT_TRUE(MakeSqliteFile(dir.filePath("shop.db"),
                               {"CREATE TABLE notes (id INTEGER, note TEXT)",
                                "INSERT INTO notes VALUES (1, 'line<CR>break'), (2, '<ESC>x<#1B>y<#1b>'), (3, 'plain')",
                                "CREATE TABLE empty (id INTEGER)"}));
    database.SetQDDSConnection("Driver=SQLITE\r\nDatabase=" + dir.filePath("shop.db").toUtf8() + "\r\n");
    ASSERT_TRUE(database.Open(0, false, nullptr));
    InstallDatabaseDialogs(&dialogs);
  }
  void TearDown() override {
    // The installed pointer leads to a member of this fixture, so it is taken out before that
    // member is destroyed.
    InstallDatabaseDialogs(nullptr);
    DatabaseSessionTest::TearDown();
  }
  // Reads the current record and fails the test if GetField answers false, as it does on a closed
  // cursor. A name the data set lacks still passes, with an empty value.
  QByteArray Value(const char* field) {
    TVoraContents value;
    EXPECT_TRUE(cursor.GetField(field, value));
    return value.GetNarrow();
  }

  // The declaration order matters: the database takes the label's address and the cursor the
  // database's. Destruction runs backwards, so the folder goes last, after the objects that use
  // its file.
  QTemporaryDir dir;
  TDocument document;
  TLabel label;
  TVoraDatabase database{&label};
  TVoraCursor cursor{&database};
  ScriptedSelection dialogs;
};

TEST_F(CursorTest, ValuesDecodeTheNotationButNeverToEsc) {
  ASSERT_EQ(cursor.OpenTable("notes", "", 1, 0, false, nullptr), 0);
  ASSERT_TRUE(cursor.GetNextRecord());
  // The four characters of the notation have become the single carriage return byte.
  EXPECT_EQ(Value("note"), "line\rbreak");
  ASSERT_TRUE(cursor.GetNextRecord());
  // All three spellings come back letter for letter, so no escape byte gets into a value from the
  // data.
  EXPECT_EQ(Value("note"), "<ESC>x<#1B>y<#1b>");
  // A name the data set lacks answers true and an empty value.
  EXPECT_EQ(Value("missing"), "");
  EXPECT_EQ(cursor.GetFieldType("id"), 2);
  EXPECT_EQ(cursor.GetFieldType("other"), 0);
  // The cursor stands on record 2 here: one step back reaches record 1, and the next fails because
  // nothing lies before it.
  EXPECT_TRUE(cursor.GetPriorRecord());
  EXPECT_EQ(Value("id"), "1");
  EXPECT_FALSE(cursor.GetPriorRecord());
  EXPECT_TRUE(cursor.GetFirstRecord());
  EXPECT_EQ(Value("id"), "1");
  EXPECT_TRUE(cursor.Close());
  // A closed cursor moves and reads nothing.
  TVoraContents untouched("kept");
  EXPECT_FALSE(cursor.GetField("id", untouched));
  EXPECT_EQ(untouched.GetNarrow(), "kept");
  EXPECT_FALSE(cursor.GetNextRecord());
  // The first Close ended the data set, so a second one answers false.
  EXPECT_FALSE(cursor.Close());
}

TEST_F(CursorTest, ModesSetTheRecordCountAndAnEmptySetHasNoFirstRecord) {
  // The table has no rows, so the count checked here comes from the mode alone: 1 for modes 0 and
  // 3, 9999 for mode 1. The cursor is not closed between passes, so OpenTable must also cope with
  // being called again.
  for (const auto& [mode, count] : {std::pair{0, 1}, {1, 9999}, {3, 1}}) {
    ASSERT_EQ(cursor.OpenTable("empty", "", mode, 0, false, nullptr), 0);
    EXPECT_EQ(cursor.RecordCount, count) << mode;
    EXPECT_TRUE(cursor.IsEmpty());
    EXPECT_FALSE(cursor.GetNextRecord());
  }
}

TEST_F(CursorTest, SelectedRecordsCarryTheirQuantities) {
  cursor.SelectionText = "3";
  // Each entry is a record number, a star and a quantity. Record 9 does not exist among the three
  // rows, so only two of the three entries can be used.
  dialogs.answer = QStringLiteral("3*2,1*5,9*9");
  ASSERT_EQ(cursor.OpenTable("notes", "", 2, 0, true, nullptr), 0);
  // The dialog is offered the whole table, not just record 3 that the earlier selection named.
  EXPECT_EQ(dialogs.shown.records.size(), 3u);
  // Counts the records found, 3 and 1, and not their quantities, which would add up to 7. The text
  // below is still kept as answered, with the entry for record 9.
  EXPECT_EQ(cursor.RecordCount, 2);
  EXPECT_EQ(cursor.SelectionText, "3*2,1*5,9*9");
  EXPECT_TRUE(label.IsDirty());
  // Records come in the order of the selection, 3 before 1, and each brings its quantity as an
  // extra field.
  ASSERT_TRUE(cursor.GetNextRecord());
  EXPECT_EQ(Value("id"), "3");
  EXPECT_EQ(Value(TVoraCursor::kQuantityField), "2");
  ASSERT_TRUE(cursor.GetNextRecord());
  EXPECT_EQ(Value("id"), "1");
  EXPECT_EQ(Value(TVoraCursor::kQuantityField), "5");
  EXPECT_FALSE(cursor.GetNextRecord());
  EXPECT_TRUE(cursor.Close());
}

TEST_F(CursorTest, ASelectionOfNoRecordsOrACancelledOneSelectsNothing) {
  cursor.SelectionText = "1";
  // A set but empty answer: OpenTable returns 1, the old selection is erased and the label becomes
  // dirty.
  dialogs.answer = QString();
  EXPECT_EQ(cursor.OpenTable("notes", "", 2, 0, false, nullptr), 1);
  EXPECT_EQ(cursor.RecordCount, 0);
  EXPECT_EQ(cursor.SelectionText, "");
  EXPECT_TRUE(label.IsDirty());

  // The first half left the label dirty; without this reset the last check could not show that a
  // cancel changes nothing.
  label.SetDirty(false);
  cursor.SelectionText = "2";
  // Now a cancel: OpenTable returns 0 although no record is selected, and the former selection
  // stays.
  dialogs.answer.reset();
  EXPECT_EQ(cursor.OpenTable("notes", "", 2, 0, false, nullptr), 0);
  EXPECT_EQ(cursor.RecordCount, 0);
  EXPECT_EQ(cursor.SelectionText, "2");
  EXPECT_FALSE(label.IsDirty());
}

TEST_F(CursorTest, ARefusedDataSetQueuesTheSessionsReason) {
  EXPECT_EQ(cursor.OpenTable("missing", "", 1, 0, false, nullptr), -1);
  EXPECT_FALSE(cursor.bOpen);
  EXPECT_EQ(QueuedMessages(), QStringList({"Database Module: The table missing is not in the database.",
                                           "Database Module: Error code: 177cb"}));
  // Starts the queue afresh, so that the two messages counted next belong to the DELETE.
  ExtVoraError.Done();
  // A statement that changes data is refused like a missing table, while a SELECT with a condition
  // opens.
  EXPECT_EQ(cursor.OpenSQL("DELETE FROM notes", "notes", "", 1, 0, false, nullptr), -1);
  EXPECT_EQ(QueuedMessages().size(), 2);
  EXPECT_EQ(cursor.OpenSQL("SELECT id FROM notes WHERE id > 1", "notes", "", 1, 0, false, nullptr), 0);
}

class SchemaFileTest : public DatabaseSessionTest {
protected:
  // Each row gives number, name, length and offset. The number is set by the caller and not
  // counted, so a test can leave gaps.
  TFieldArray Fields(std::initializer_list<std::tuple<int, const char*, int, int>> rows) {
    TFieldArray fields;
    for (const auto& [number, name, length, offset] : rows) {
      TVoraField field;
      field.Number = number;
      field.name = name;
      field.Length = length;
      field.Offset = offset;
      fields.Add(field);
    }
    return fields;
  }
  // The default tells a key that is absent from one that is present but empty.
  QByteArray Key(const char* file, const char* section, const char* key) {
    return IniFile(dir.filePath(QString::fromLatin1(file))).value(section, key, "<none>");
  }

  QTemporaryDir dir;
  TLabel label;
  TVoraDatabase database{&label};
  TVoraCursor cursor{&database};
};

TEST_F(SchemaFileTest, DelimitedFieldsGetRunningOffsetsAndTheTextBackendReadsThem) {
  database.SetQDDSConnection("Driver=TEXT\r\nDatabase=" + dir.path().toUtf8() + "\r\n");
  database.bDelimited = true;
  database.Separator = '\t';
  QFile data(dir.filePath("data.txt"));
  ASSERT_TRUE(data.open(QIODevice::WriteOnly));
  data.write("ABC\tdef\n");
  data.close();
  // A table without a schema whose name ends the other's is not read along with it.
  QFile other(dir.filePath("a.txt"));
  ASSERT_TRUE(other.open(QIODevice::WriteOnly));
  other.close();
  // Both offsets are 7 on purpose: delimited output ignores them and counts its own. Code starts
  // at 0 with length 10, so Name starts at 0 + 10 + 1 = 11.
  const TFieldArray fields = Fields({{1, "Code", 10, 7}, {2, "Name", 5, 7}});
  ASSERT_TRUE(cursor.SaveSchemaFile("data.txt", &fields, true));
  // The section for data.txt is DATA, without the extension; a .csv table keeps its extension in
  // the section name.
  EXPECT_EQ(Key("DATA.SCH", "DATA", "Field1"), "Code,CHAR,10,0,0");
  EXPECT_EQ(Key("DATA.SCH", "DATA", "Field2"), "Name,CHAR,5,0,11");
  EXPECT_EQ(Key("DATA.SCH", "DATA", "FileType"), "VARYING");
  // The tab is stored as a backslash and a t, not as the raw character.
  EXPECT_EQ(Key("DATA.SCH", "DATA", "Separator"), "\\t");
  EXPECT_EQ(Key("DATA.SCH", "DATA", "CharSet"), "DBWINUS0");

  // Reading the data back by field name shows that the schema just written is understood, its
  // separator included.
  ASSERT_EQ(cursor.OpenTable("data.txt", "", 1, 0, false, nullptr), 0);
  ASSERT_TRUE(cursor.GetNextRecord());
  TVoraContents value;
  EXPECT_TRUE(cursor.GetField("Name", value));
  EXPECT_EQ(value.GetNarrow(), "def");
}

TEST_F(SchemaFileTest, FixedFieldsKeepTheirOffsetsAndAnExistingCharSetStays) {
  // The folder is taken from Alias, so no connection has to be opened to write a schema.
  database.Alias = dir.path().toUtf8();
  database.bDelimited = false;
  // Creates the schema file beforehand with a CharSet of its own, which the save must not replace
  // with the default DBWINUS0.
  IniFile::writeValue(dir.filePath("DATA.SCH"), "DATA.CSV", "CharSet", "UTF8");
  // Numbers 1 and 3 only: the loop runs to the count and finds no number 2.
  const TFieldArray fields = Fields({{1, "Code", 4, 0}, {3, "Name", 6, 4}});
  ASSERT_TRUE(cursor.SaveSchemaFile("data.csv", &fields, true));
  EXPECT_EQ(Key("DATA.SCH", "DATA.CSV", "Field1"), "Code,CHAR,4,0,0");
  EXPECT_EQ(Key("DATA.SCH", "DATA.CSV", "Field2"), "<none>");
  EXPECT_EQ(Key("DATA.SCH", "DATA.CSV", "FileType"), "FIXED");
  EXPECT_EQ(Key("DATA.SCH", "DATA.CSV", "CharSet"), "UTF8");
  // Without always an existing file stays as it is.
  EXPECT_FALSE(cursor.SaveSchemaFile("data.csv", &fields, false));
}

TEST_F(SchemaFileTest, AnExistingSchemaFileUnderAnotherCaseIsTheOneWritten) {
  database.Alias = dir.path().toUtf8();
  // On a file system that tells cases apart, writing DATA.SCH would leave a second file beside
  // this one. The directory listing below would show it, and the OTHER section proves that the
  // file is extended and not replaced.
  IniFile::writeValue(dir.filePath("data.sch"), "OTHER", "Field1", "x,CHAR,1,0,0");
  const TFieldArray fields = Fields({{1, "Code", 4, 0}});
  ASSERT_TRUE(cursor.SaveSchemaFile("data.txt", &fields, true));
  EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList({"data.sch"}));
  EXPECT_EQ(Key("data.sch", "DATA", "Field1"), "Code,CHAR,4,0,0");
  EXPECT_EQ(Key("data.sch", "OTHER", "Field1"), "x,CHAR,1,0,0");
  // Without always, the file found is one that exists.
  EXPECT_FALSE(cursor.SaveSchemaFile("data.txt", &fields, false));
}

TEST_F(SchemaFileTest, AFieldNameWithACommaWritesNoSchema) {
  database.Alias = dir.path().toUtf8();
  // Commas separate the parts of a field line, so this name would shift the type and numbers after
  // it. The whole save is refused, the valid first field included.
  const TFieldArray fields = Fields({{1, "Code", 4, 0}, {2, "Name, full", 6, 4}});
  EXPECT_FALSE(cursor.SaveSchemaFile("data.txt", &fields, true));
  EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList());
}

TEST_F(SchemaFileTest, OnlyABareTableNameIsWritten) {
  // The table folder lies one level below the temporary one, so a file written through "../x"
  // would show up in the outer listing.
  database.Alias = dir.filePath("inner").toUtf8();
  ASSERT_TRUE(QDir(dir.path()).mkdir("inner"));
  const TFieldArray fields = Fields({{1, "Code", 4, 0}});
  for (const char* table : {"../x", "..", "a/b.txt", ""})
    EXPECT_FALSE(cursor.SaveSchemaFile(table, &fields, true)) << table;
  EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList());
  EXPECT_EQ(QDir(dir.filePath("inner")).entryList(QDir::Files), QStringList());
  // A missing field list is refused even though the table name is valid.
  EXPECT_FALSE(cursor.SaveSchemaFile("x.txt", nullptr, true));
}

} // namespace
