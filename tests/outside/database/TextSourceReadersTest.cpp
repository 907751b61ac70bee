// The readers of text data sources: schema files and field definitions, delimited and fixed-width
// records, and their bounds.

#include "outside/database/TextDatabase.h"
#include "outside/database/TextSchema.h"
#include "outside/database/TextTableReader.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Writes small schema and data files to a scratch folder, or passes text straight to the parsers,
// and checks the records, schema values and errors that come back. A TextSchema says how a text is
// cut: ReadTableSchema and ParseFieldDefinitions make one from schema text, while many tests build
// it by hand and give it to TextTableReader. Parse works on decoded text; Read starts from the
// file, so byte order marks, encodings and the size bound are tested through it. The last tests
// query whole folders through TextDatabase and check when a loaded table is kept or replaced.
void Write(const QString& path, const QByteArray& bytes) {
  QFile file(path);
  // Opening for writing alone empties an existing file, so Write also replaces content. A failed
  // ASSERT leaves just this helper, not the test that called it.
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write(bytes);
}

// Compares as text: a null value and an empty one both become "".
QStringList Values(const std::vector<QVariant>& record) {
  QStringList values;
  for (const QVariant& value : record)
    values << value.toString();
  return values;
}

TEST(TextSchemaTest, TheSchemaIsFoundUnderAnyCaseAndItsSectionWithOrWithoutTheExtension) {
  QTemporaryDir dir;
  // The section name lacks the extension here, while LIST.CSV below has it. The quotes keep the
  // comma inside the second name, and the separator is stored as a backslash and a t, which must
  // be read as a TAB.
  Write(dir.filePath("DATA.SCH"), "[DATA]\r\nField1=Code,CHAR,4,0,0\r\nField2=\"Name, full\",CHAR,0,0,0\r\n"
                                  "FileType=FIXED\r\nSeparator=\\t\r\n");
  Write(dir.filePath("data.txt"), "");
  const std::optional<TextSchema> schema = ReadTableSchema(dir.filePath("data.txt"));
  ASSERT_TRUE(schema);
  EXPECT_FALSE(schema->delimited);
  EXPECT_EQ(schema->separator, QLatin1Char('\t'));
  // The schema has no CharSet line, so this is the default.
  EXPECT_EQ(schema->charSet, "DBWINUS0");
  ASSERT_EQ(schema->fields.size(), 2u);
  EXPECT_EQ(schema->fields[1].name, QStringLiteral("Name, full"));
  // A length of 0 is 32 and an offset of 0 follows the field before.
  EXPECT_EQ(schema->fields[1].length, 32);
  EXPECT_EQ(schema->fields[1].offset, 4);

  Write(dir.filePath("list.csv"), "");
  Write(dir.filePath("list.sch"), "[LIST.CSV]\nField1=A,CHAR,3,0,0\n");
  EXPECT_TRUE(ReadTableSchema(dir.filePath("list.csv")));
  Write(dir.filePath("none.txt"), "");
  // A table without a schema file gives an empty optional, not an exception.
  EXPECT_FALSE(ReadTableSchema(dir.filePath("none.txt")));
}

struct BadSchema {
  const char* name;
  QByteArray text;
};

class DamagedSchemaTest : public ::testing::TestWithParam<BadSchema> {};

TEST_P(DamagedSchemaTest, IsRefusedAsUnreadable) {
  try {
    ParseFieldDefinitions(GetParam().text, QStringLiteral("t.txt"));
    FAIL() << "read";
  } catch (const DatabaseFailure& failure) {
    EXPECT_EQ(failure.Id(), DatabaseErrors::kTextUnreadable);
  }
}

// TooLarge starts with a valid definition of 20 bytes and adds kMaxBytes semicolons, so it is over
// the bound by those 20 bytes and its definition is not what gets it refused.
INSTANTIATE_TEST_SUITE_P(
    Schemas, DamagedSchemaTest,
    ::testing::Values(BadSchema{"NegativeLength", "Field1=A,CHAR,-1,0,0"},
                      BadSchema{"HugeLength", "Field1=A,CHAR,70000,0,0"},
                      BadSchema{"OffsetBeyondBound", "Field1=A,CHAR,4,0,99999999"},
                      BadSchema{"LengthNotANumber", "Field1=A,CHAR,x,0,0"},
                      BadSchema{"NoName", "Field1=,CHAR,4,0,0"},
                      BadSchema{"TooLarge", QByteArray("Field1=A,CHAR,4,0,0\n") + QByteArray(TextSchema::kMaxBytes, ';')}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(TextSchemaTest, TooManyFieldsAreRefused) {
  QByteArray text;
  // Runs to one definition past the limit; each is well formed on its own.
  for (int i = 1; i <= TextSchema::kMaxFields + 1; ++i)
    text += "Field" + QByteArray::number(i) + "=F" + QByteArray::number(i) + ",CHAR,1,0,0\n";
  EXPECT_THROW(ParseFieldDefinitions(text, QStringLiteral("t.txt")), DatabaseFailure);
}

// Text fields named F0, F1 and so on; separator, qualifier, encoding and start row stay at the
// defaults of TextSchema, which the tests change as they need.
TextSchema Delimited(int fields) {
  TextSchema schema;
  for (int i = 0; i < fields; ++i)
    schema.fields.push_back({QStringLiteral("F%1").arg(i), FieldText, 10, 0});
  return schema;
}

struct DelimitedCase {
  const char* name;
  QString text;
  std::vector<QStringList> records;
};

class DelimitedRecordsTest : public ::testing::TestWithParam<DelimitedCase> {};

TEST_P(DelimitedRecordsTest, ReadsTheRecords) {
  const auto records = TextTableReader::Parse(GetParam().text, Delimited(2));
  // Two fields for each case, so a third value is an extra one.
  ASSERT_EQ(records.size(), GetParam().records.size());
  for (size_t i = 0; i < records.size(); ++i)
    EXPECT_EQ(Values(records[i]), GetParam().records[i]) << i;
}

// A separator at the end of a line still brings an empty value, so "a," is a full record of two,
// and "," is a record of two empty ones, whereas a line with nothing on it is skipped. In "b,c,d"
// the d has no field and is dropped.
INSTANTIATE_TEST_SUITE_P(
    Texts, DelimitedRecordsTest,
    ::testing::Values(
        DelimitedCase{"PlainLinesOfAnyEnd", "a,b\r\nc,d\ne,f", {{"a", "b"}, {"c", "d"}, {"e", "f"}}},
        DelimitedCase{"QuotesHoldSeparatorsAndLineBreaks", "\"a,1\",\"x\r\ny\"\n", {{"a,1", "x\r\ny"}}},
        DelimitedCase{"ADoubledQuoteIsOne", "\"say \"\"hi\"\"\",b", {{"say \"hi\"", "b"}}},
        DelimitedCase{"EmptyValuesAreReadAndExtraOnesDropped", "a,\nb,c,d\n,\n", {{"a", ""}, {"b", "c"}, {"", ""}}},
        DelimitedCase{"BlankLinesAreNoRecords", "\n\r\na,b\n\n", {{"a", "b"}}},
        DelimitedCase{"AnUnclosedQuoteRunsToTheEnd", "x,\"a,b", {{"x", "a,b"}}}),
    [](const auto& info) { return std::string(info.param.name); });

// A record that lacks a value would print a blank where the file holds none: it is refused with
// the file's line where it starts, counted over the lines before the start row and inside quotes.
TEST(TextTableReaderTest, ARecordMissingAValueIsRefusedWithItsLine) {
  TextSchema schema = Delimited(3);
  schema.startRow = 2;
  try {
    TextTableReader::Parse(QStringLiteral("h1,h2,h3\r\na,\"x\r\ny\",c\r\n\r\nd,e\r\n"), schema);
    FAIL() << "read";
  } catch (const TextTableReader::ShortRecord& shortRecord) {
    EXPECT_EQ(shortRecord.line, 5);
    EXPECT_EQ(shortRecord.values, 2);
  }
  QTemporaryDir dir;
  QFile file(dir.filePath("t.txt"));
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write("a,b,c\nd,e\n");
  file.close();
  try {
    // Parse throws ShortRecord with bare numbers; Read must turn it into a DatabaseFailure whose
    // text names the line and both counts.
    TextTableReader::Read(dir.filePath("t.txt"), Delimited(3));
    FAIL() << "read";
  } catch (const DatabaseFailure& failure) {
    EXPECT_EQ(failure.Id(), DatabaseErrors::kTextUnreadable);
    EXPECT_TRUE(failure.Text().contains("line 2 has 2 of the 3 values")) << failure.Text().toStdString();
  }
}

TEST(TextTableReaderTest, FixedWidthRecordsAreCutAtTheirOffsets) {
  TextSchema schema;
  schema.delimited = false;
  // The two numbers are length and offset: Code takes columns 0 to 3, Name 4 to 9, and Far starts
  // at 40, past the end of both lines. Unlike a delimited record, a fixed-width line that is too
  // short is accepted and the field is empty.
  schema.fields = {{"Code", FieldText, 4, 0}, {"Name", FieldText, 6, 4}, {"Far", FieldText, 3, 40}};
  const auto records = TextTableReader::Parse(QStringLiteral("0001Apple \r\n0002Pear\n\n"), schema);
  ASSERT_EQ(records.size(), 2u);
  // The padding blank after Apple is dropped.
  EXPECT_EQ(Values(records[0]), QStringList({"0001", "Apple", ""}));
  EXPECT_EQ(Values(records[1]), QStringList({"0002", "Pear", ""}));
}

TEST(TextTableReaderTest, ReadsTheAnsiCodePageOrUtf8AndRefusesAnOversizedFile) {
  QTemporaryDir dir;
  // E9 alone is é in the Western ANSI code page but not valid UTF-8; the file below holds the same
  // letter as the two bytes C3 A9.
  Write(dir.filePath("t.txt"), "caf\xe9,1\n");
  TextSchema schema = Delimited(2);
  EXPECT_EQ(Values(TextTableReader::Read(dir.filePath("t.txt"), schema)[0]), QStringList({"café", "1"}));
  Write(dir.filePath("u.txt"), "caf\xc3\xa9,1\n");
  schema.charSet = "UTF8";
  EXPECT_EQ(Values(TextTableReader::Read(dir.filePath("u.txt"), schema)[0]), QStringList({"café", "1"}));

  QFile big(dir.filePath("big.txt"));
  ASSERT_TRUE(big.open(QIODevice::WriteOnly));
  // One byte over the bound; resizing gives the file its length without the test having to build
  // that much data.
  ASSERT_TRUE(big.resize(TextTableReader::kMaxBytes + 1));
  big.close();
  EXPECT_THROW(TextTableReader::Read(dir.filePath("big.txt"), schema), DatabaseFailure);
}

struct MarkedFile {
  const char* name;
  QByteArray charSet;
};

class ByteOrderMarkTest : public ::testing::TestWithParam<MarkedFile> {};

TEST_P(ByteOrderMarkTest, IsDroppedAndTheFileReadAsUtf8) {
  QTemporaryDir dir;
  // The literal is split because the letters c, a and f are hex digits and would otherwise be
  // taken into the \xBF escape.
  Write(dir.filePath("t.txt"), "\xEF\xBB\xBF" "caf\xc3\xa9,1\n");
  TextSchema schema = Delimited(2);
  schema.charSet = GetParam().charSet;
  // The mark wins over the character set: read as ANSI, C3 A9 would come out as two characters. It
  // must not stay in front of the first value either.
  EXPECT_EQ(Values(TextTableReader::Read(dir.filePath("t.txt"), schema)[0]), QStringList({"café", "1"}));
}

INSTANTIATE_TEST_SUITE_P(CharSets, ByteOrderMarkTest,
                         ::testing::Values(MarkedFile{"DefaultCharSet", "DBWINUS0"}, MarkedFile{"Utf8", "UTF8"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(TextSchemaTest, WritingGoesIntoTheSchemaFileFoundUnderAnyCase) {
  QTemporaryDir dir;
  Write(dir.filePath("data.txt"), "");
  // The file exists under a lower-case name and holds another table's section, so the write has to
  // add to it and not start a second schema file.
  Write(dir.filePath("data.sch"), "[OTHER]\r\nField1=x,CHAR,1,0,0\r\n");
  ASSERT_TRUE(WriteTableSchema(dir.filePath("data.txt"), "Field1=Code,CHAR,4,0,0\r\n"));
  EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList({"data.sch", "data.txt"}));
  EXPECT_EQ(SchemaFileFor(dir.filePath("data.txt")), dir.filePath("data.sch"));
  EXPECT_TRUE(ReadTableSchema(dir.filePath("data.txt")));
  Write(dir.filePath("new.csv"), "");
  // With no schema file there yet, the answer is the name a new one would get: the table's base
  // name in capitals with .SCH.
  EXPECT_EQ(SchemaFileFor(dir.filePath("new.csv")), dir.filePath("NEW.SCH"));
}

TEST(TextSchemaTest, AFieldNameWithACommaIsRefusedAndNothingIsWritten) {
  QTemporaryDir dir;
  Write(dir.filePath("data.txt"), "");
  try {
    // ReadTableSchema accepts a quoted name with a comma, as the first test shows, but writing one
    // is refused.
    WriteTableSchema(dir.filePath("data.txt"), "Field1=\"Name, full\",CHAR,4,0,0\r\n");
    ADD_FAILURE() << "written";
  } catch (const DatabaseFailure& failure) {
    EXPECT_EQ(failure.Id(), DatabaseErrors::kCommaInName);
    EXPECT_TRUE(failure.Text().contains(QLatin1String("Name, full"))) << failure.Text().toStdString();
  }
  // SchemaFileOf answers an existing file or nothing, unlike SchemaFileFor, which also names one
  // still to be made; empty here proves that no file was left behind.
  EXPECT_TRUE(SchemaFileOf(dir.filePath("data.txt")).isEmpty());
}

struct SchemaKeys {
  const char* name;
  QByteArray lines;
  QChar separator;
  // A null QChar means that values have no qualifier.
  QChar delimiter;
  TextEncoding encoding;
  int startRow;
};

class SchemaKeysTest : public ::testing::TestWithParam<SchemaKeys> {};

TEST_P(SchemaKeysTest, AreReadAsEitherWriterWritesThem) {
  const std::optional<TextSchema> schema =
      ParseFieldDefinitions("Field1=A,CHAR,3,0,0\r\n" + GetParam().lines, QStringLiteral("t.txt"));
  ASSERT_TRUE(schema);
  EXPECT_EQ(schema->separator, GetParam().separator);
  EXPECT_EQ(schema->delimiter, GetParam().delimiter);
  EXPECT_EQ(schema->encoding, GetParam().encoding);
  EXPECT_EQ(schema->startRow, GetParam().startRow);
}

const QChar kQuote = QLatin1Char('"');

// Unusable values fall back differently: a separator that is too long or unfinished becomes the
// comma, while an unfinished delimiter becomes no qualifier, not the double quote that a missing
// key gives. An unknown encoding name, such as utf-8 in small letters, means Automatic.
INSTANTIATE_TEST_SUITE_P(
    Keys, SchemaKeysTest,
    ::testing::Values(
        // Missing keys take their defaults.
        SchemaKeys{"Defaults", "", QLatin1Char(','), kQuote, TextEncoding::Automatic, 1},
        // A TAB written as itself is trimmed away: empty is TAB.
        SchemaKeys{"TabWrittenAsItself", "Separator=\t\r\n", QLatin1Char('\t'), kQuote, TextEncoding::Automatic, 1},
        SchemaKeys{"TabAndSpaceEscaped", "Separator=\\s\r\n", QLatin1Char(' '), kQuote, TextEncoding::Automatic, 1},
        SchemaKeys{"OneUtf8Character", "Separator=\xC2\xA7\r\nDelimiter=\xC2\xB4\r\n", QChar(0xA7), QChar(0xB4),
                   TextEncoding::Automatic, 1},
        // U+FEFF as the separator and the qualifier is that character, not a byte order mark to drop.
        SchemaKeys{"ByteOrderMarkCharacter", "Separator=\xEF\xBB\xBF\r\nDelimiter=\xEF\xBB\xBF\r\n", QChar(0xFEFF),
                   QChar(0xFEFF), TextEncoding::Automatic, 1},
        SchemaKeys{"LongerSeparatorIsComma", "Separator=;;\r\n", QLatin1Char(','), kQuote, TextEncoding::Automatic, 1},
        // An empty delimiter is no qualifier.
        SchemaKeys{"NoQualifier", "Delimiter=\r\n", QLatin1Char(','), QChar(), TextEncoding::Automatic, 1},
        // The first byte of a character whose others are missing is no character.
        SchemaKeys{"AnUnfinishedCharacter", "Separator=\xE9\r\nDelimiter=\xE9\r\n", QLatin1Char(','), QChar(),
                   TextEncoding::Automatic, 1},
        SchemaKeys{"Ascii", "FileEncoding=ASCII\r\n", QLatin1Char(','), kQuote, TextEncoding::Ansi, 1},
        SchemaKeys{"Utf16", "FileEncoding=UTF-16\r\nStartAtRow=3\r\n", QLatin1Char(','), kQuote, TextEncoding::Utf16, 3},
        SchemaKeys{"EncodingIsCaseSensitive", "FileEncoding=utf-8\r\n", QLatin1Char(','), kQuote, TextEncoding::Automatic, 1},
        // A header row is no record even when the start row says otherwise.
        SchemaKeys{"HeaderRowStartsAtTwo", "UseHeaderRow=1\r\nStartAtRow=1\r\n", QLatin1Char(','), kQuote,
                   TextEncoding::Automatic, 2}),
    [](const auto& info) { return std::string(info.param.name); });

struct EncodedFile {
  const char* name;
  QByteArray bytes;
  TextEncoding encoding;
};

class EncodedTableTest : public ::testing::TestWithParam<EncodedFile> {};

// Each file holds a header row, a blank line and the records; the data start at row 3.
TEST_P(EncodedTableTest, IsDecodedAndReadFromItsStartRow) {
  QTemporaryDir dir;
  Write(dir.filePath("t.txt"), GetParam().bytes);
  TextSchema schema = Delimited(2);
  schema.separator = QLatin1Char(';');
  schema.encoding = GetParam().encoding;
  schema.startRow = 3;
  const auto records = TextTableReader::Read(dir.filePath("t.txt"), schema);
  ASSERT_EQ(records.size(), 2u);
  EXPECT_EQ(Values(records[0]), QStringList({"M\u00fcller", "1"}));
  EXPECT_EQ(Values(records[1]), QStringList({"b", "2"}));
}

QByteArray Utf16(const QString& text) {
  // FF FE is the little-endian mark, and utf16() gives the units in the machine's own order, so
  // the two agree on a little-endian machine. The size is passed in bytes, two for each unit,
  // because the zero bytes inside would end a plain C string.
  return QByteArray("\xFF\xFE") + QByteArray(reinterpret_cast<const char*>(text.utf16()), text.size() * 2);
}

// FC does not occur in valid UTF-8, so with Automatic the last file can only be ANSI, whereas C3
// BC is a valid pair and is read as UTF-8.
INSTANTIATE_TEST_SUITE_P(
    Files, EncodedTableTest,
    ::testing::Values(
        EncodedFile{"Ascii", "name;n\r\n\r\nM\xfcller;1\r\nb;2\r\n", TextEncoding::Ansi},
        EncodedFile{"Utf8", "name;n\n\nM\xc3\xbcller;1\nb;2\n", TextEncoding::Utf8},
        EncodedFile{"Utf16", Utf16(QStringLiteral("name;n\r\n\r\nM\u00fcller;1\r\nb;2")), TextEncoding::Utf16},
        EncodedFile{"Utf16FoundByItsMark", Utf16(QStringLiteral("name;n\n\nM\u00fcller;1\nb;2\n")),
                    TextEncoding::Automatic},
        // Without a mark, bytes that are valid UTF-8 are UTF-8, and others the ANSI code page.
        EncodedFile{"Utf8FoundWithoutAMark", "name;n\n\nM\xc3\xbcller;1\nb;2\n", TextEncoding::Automatic},
        EncodedFile{"AnsiFoundWithoutAMark", "name;n\n\nM\xfcller;1\nb;2\n", TextEncoding::Automatic}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(TextTableReaderTest, WithoutAQualifierQuotesAreText) {
  TextSchema schema = Delimited(2);
  schema.delimiter = QChar();
  // The quotes no longer protect the comma, so it splits the text into two values that keep one
  // quote each.
  EXPECT_EQ(Values(TextTableReader::Parse(QStringLiteral("\"a,b\"\n"), schema)[0]), QStringList({"\"a", "b\""}));
}

class TextDatabaseTest : public ::testing::Test {
protected:
  void SetUp() override {
    Write(dir.filePath("items.txt"), "A,1\nB,2\n");
    Write(dir.filePath("ITEMS.SCH"), "[ITEMS]\r\nField1=code,CHAR,4,0,0\r\nField2=qty,CHAR,4,0,0\r\n");
  }
  QStringList Codes(TextDatabase& database) {
    QStringList codes;
    // Runs a new query at each call, which is when the database has the chance to notice a changed
    // file. The table is named by its file name, quoted because of the dot, and sorted so that the
    // result has a fixed order.
    DataRows rows = database.Query(QStringLiteral("SELECT code FROM \"items.txt\" ORDER BY code"), {});
    rows.ReadAll();
    for (const auto& row : rows.rows)
      codes << row[0].toString();
    return codes;
  }
  QTemporaryDir dir;
};

TEST_F(TextDatabaseTest, KeepsALoadedTableWhileItsFileAndSchemaStay) {
  TextDatabase database(dir.path(), QStringLiteral("*.txt"));
  ASSERT_EQ(Codes(database), QStringList({"A", "B"}));
  // Other bytes of the same size and time: the loaded table is kept.
  const QDateTime modified = QFileInfo(dir.filePath("items.txt")).lastModified();
  Write(dir.filePath("items.txt"), "C,1\nD,2\n");
  QFile file(dir.filePath("items.txt"));
  ASSERT_TRUE(file.open(QIODevice::ReadWrite));
  // Writing set a new time; putting the old one back, with the size still 8 bytes, leaves nothing
  // but the content different. Opening with ReadWrite does not empty the file.
  ASSERT_TRUE(file.setFileTime(modified, QFileDevice::FileModificationTime));
  file.close();
  EXPECT_EQ(Codes(database), QStringList({"A", "B"}));
  // A new time, a new size or a new schema loads it again.
  Write(dir.filePath("items.txt"), "E,1\nF,2\n");
  ASSERT_TRUE(file.open(QIODevice::ReadWrite));
  // The size is again 8 bytes, so the time alone has to cause the reload; five seconds stay
  // visible even where file times are coarse.
  ASSERT_TRUE(file.setFileTime(modified.addSecs(5), QFileDevice::FileModificationTime));
  file.close();
  EXPECT_EQ(Codes(database), QStringList({"E", "F"}));
  Write(dir.filePath("items.txt"), "G,1\nH,2\nI,3\n");
  EXPECT_EQ(Codes(database), QStringList({"G", "H", "I"}));
  // The data file is not touched here. The new schema has a single field and splits at semicolons,
  // so a whole line such as "G,1" becomes the code.
  Write(dir.filePath("ITEMS.SCH"), "[ITEMS]\r\nField1=code,CHAR,4,0,0\r\nSeparator=;\r\n");
  EXPECT_EQ(Codes(database), QStringList({"G,1", "H,2", "I,3"}));
}

// Rows are read as they are reached: a query read in part keeps the tables it reads from while the
// next query loads others in their place.
TEST_F(TextDatabaseTest, AQueryReadInPartKeepsItsTablesWhileAnotherLoadsOthers) {
  QByteArray items;
  for (int i = 1; i <= 100; ++i)
    items += "C" + QByteArray::number(i) + "," + QByteArray::number(i) + "\n";
  Write(dir.filePath("items.txt"), items);
  Write(dir.filePath("other.txt"), "X,1\n");
  Write(dir.filePath("OTHER.SCH"), "[OTHER]\r\nField1=code,CHAR,4,0,0\r\nField2=qty,CHAR,4,0,0\r\n");
  TextDatabase database(dir.path(), QStringLiteral("*.txt"));
  // Not sorted on purpose of the check below: a sort has to see the whole table before it can give
  // a first row.
  DataRows first = database.Query(QStringLiteral("SELECT code FROM \"items.txt\""), {});
  ASSERT_TRUE(first.Reaches(0));
  // Rows must still be waiting in the table at this point, or the second query could not disturb
  // anything and the test would prove nothing.
  EXPECT_LT(first.rows.size(), 100u);
  DataRows other = database.Query(QStringLiteral("SELECT code FROM \"other.txt\""), {});
  other.ReadAll();
  ASSERT_EQ(other.rows.size(), 1u);
  // Reads on after the other table was loaded; the 100 rows up to C100 must still come from the
  // first one.
  first.ReadAll();
  ASSERT_EQ(first.rows.size(), 100u);
  EXPECT_EQ(first.rows.back()[0].toString(), QStringLiteral("C100"));
}

} // namespace
