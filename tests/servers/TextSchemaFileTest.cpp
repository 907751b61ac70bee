// The text-file wizard's schema file: what it reads of its own and of the designer's schemas, what it
// writes, and how unnamed fields are named.

#include "outside/database/TextSchema.h"
#include "platform/IniFile.h"
#include "servers/textsource/SchemaFile.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using namespace SchemaFile;

const QString kField = QStringLiteral("Field");

class TextSchemaFileTest : public ::testing::Test {
protected:
  void WriteFile(const QString& name, const QByteArray& bytes) {
    QFile file(dir.filePath(name));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
  }
  // The state prepared for data.txt, with its schema read.
  TMorvaneProps Prepared() {
    TMorvaneProps props;
    EXPECT_TRUE(PrepareSchema(props, dir.filePath("data.txt")));
    return props;
  }
  TMorvaneProps WrittenAndReadBack(TMorvaneProps props) {
    QString error;
    EXPECT_TRUE(WriteSchemaFile(props, kField, error)) << error.toStdString();
    return Prepared();
  }
  QByteArray Key(const char* key) { return IniFile(dir.filePath("data.SCH")).value("data", key, "<none>"); }

  QTemporaryDir dir;
};

TEST_F(TextSchemaFileTest, WithoutASchemaTheStateStartsFromTheDefaults) {
  const TMorvaneProps props = Prepared();
  EXPECT_EQ(props.schemaFile, dir.filePath("data.SCH"));
  // The section the session looks up (the one rule of every writer).
  EXPECT_EQ(props.section, "DATA");
  EXPECT_EQ(props.separator, QLatin1Char('\t'));
  EXPECT_EQ(props.qualifier, QLatin1Char('"'));
  EXPECT_EQ(props.startRow, 1);
  EXPECT_FALSE(props.detectionDone);
  EXPECT_TRUE(props.fields.empty());
  TMorvaneProps unusable;
  EXPECT_FALSE(PrepareSchema(unusable, QString()));
}

// Separators written and read back, the space as "\s" and TAB as the character itself.
TEST_F(TextSchemaFileTest, SeparatorsAndQualifiersSurviveTheRoundTrip) {
  struct Case {
    QChar separator, qualifier;
    QByteArray written;
  };
  for (const Case& c : {Case{QLatin1Char(' '), QChar(), "\\s"}, Case{QLatin1Char('\t'), QLatin1Char('\''), "\t"},
                        Case{QChar(0xA7), QLatin1Char('"'), "\xC2\xA7"}}) {
    TMorvaneProps props = Prepared();
    props.delimited = true;
    props.separator = c.separator;
    props.qualifier = c.qualifier;
    props.fields = {{0, 4, "a", 0}};
    const TMorvaneProps read = WrittenAndReadBack(props);
    EXPECT_EQ(SeparatorForSchema(c.separator), c.written);
    EXPECT_EQ(read.separator, c.separator) << c.written.toStdString();
    EXPECT_EQ(read.qualifier, c.qualifier) << c.written.toStdString();
    EXPECT_TRUE(read.delimited);
  }
}

TEST_F(TextSchemaFileTest, FixedWidthFieldsReadBackWithTheirGapsAndATrailingField) {
  TMorvaneProps props = Prepared();
  props.encoding = WizardEncoding::Ascii;
  props.longestLine = 15;
  props.fields = {{0, 0, "a", 0}, {5, 0, QString(), 1}, {10, 0, "b", 0}};
  const TMorvaneProps read = WrittenAndReadBack(props);
  EXPECT_EQ(Key("Field1"), "a,CHAR,5,0,0");
  EXPECT_EQ(Key("Field2"), "b,CHAR,5,0,10");
  EXPECT_EQ(Key("FileEncoding"), "ASCII");
  EXPECT_FALSE(read.delimited);
  EXPECT_EQ(read.encoding, WizardEncoding::Ascii);
  EXPECT_TRUE(read.detectionDone);
  EXPECT_EQ(read.fields, (std::vector<TDataField>{
                             {0, 5, "a", 0}, {5, 5, QString(), 1}, {10, 5, "b", 0}, {15, kTrailingLength, QString(), 1}}));
}

TEST_F(TextSchemaFileTest, FieldsOfALongerEarlierSchemaAreRemoved) {
  WriteFile("data.SCH", "[data]\r\nFileType=VARYING\r\nField1=a,CHAR,1,0,0\r\nField2=b,CHAR,1,0,2\r\n"
                        "Field3=c,CHAR,1,0,4\r\nField4=d,CHAR,1,0,6\r\nField5=e,CHAR,1,0,8\r\n[other]\r\nField9=x\r\n");
  TMorvaneProps props = Prepared();
  props.fields.resize(3);
  WrittenAndReadBack(props);
  EXPECT_EQ(Key("Field3"), "c,CHAR,1,0,4");
  EXPECT_EQ(Key("Field4"), "<none>");
  EXPECT_EQ(Key("Field5"), "<none>");
  EXPECT_EQ(IniFile(dir.filePath("data.SCH")).value("other", "Field9"), "x");
}

TEST_F(TextSchemaFileTest, TheDesignersSchemaOpensWithTheReadersDefaults) {
  WriteFile("DATA.SCH", "[DATA]\r\nField1=Code,CHAR,4,0,0\r\nField2=Name,CHAR,x,0,5\r\nFileType=VARYING\r\n"
                        "Delimiter=\"\r\nSeparator=\\t\r\nCharSet=DBWINUS0\r\n");
  const TMorvaneProps props = Prepared();
  EXPECT_TRUE(props.delimited);
  EXPECT_EQ(props.separator, QLatin1Char('\t'));
  EXPECT_EQ(props.encoding, WizardEncoding::Automatic);
  EXPECT_EQ(props.startRow, 1);
  EXPECT_FALSE(props.useHeaderRow);
  // A length that is no number is 30.
  EXPECT_EQ(props.fields, (std::vector<TDataField>{
                              {0, 4, "Code", 0}, {5, kDefaultLength, "Name", 0}, {35, kTrailingLength, QString(), 1}}));
  // The wizard writes the same file, so that the session finds one description of the table.
  EXPECT_EQ(props.schemaFile, dir.filePath("DATA.SCH"));
}

TEST_F(TextSchemaFileTest, FinishingBeforeTheStartRowWasChosenKeepsTheSchemasStartRow) {
  WriteFile("data.SCH", "[data]\r\nStartAtRow=3\r\nField1=a,CHAR,1,0,0\r\n");
  TMorvaneProps props = Prepared();
  props.startRow = TMorvaneProps::kNotChosen;
  WrittenAndReadBack(props);
  EXPECT_EQ(Key("StartAtRow"), "3");
}

TEST_F(TextSchemaFileTest, ANameWithACommaIsNotWritten) {
  TMorvaneProps props = Prepared();
  props.fields = {{0, 3, "a,b", 0}};
  QString error;
  EXPECT_FALSE(WriteSchemaFile(props, kField, error));
  EXPECT_TRUE(error.contains("a,b"));
  EXPECT_FALSE(QFile::exists(props.schemaFile));
}

// What a field line could not carry back is refused as a comma is; the blanks around a name are
// left out, as every reader trims them.
TEST_F(TextSchemaFileTest, ANameWithAQuoteOrAControlCharacterIsNotWrittenAndBlanksAreTrimmed) {
  for (const QString& name : {QStringLiteral("5\" Pipe"), QStringLiteral("Da\x01te"), QStringLiteral("Nul\u0000l")}) {
    SCOPED_TRACE(name.toStdString());
    TMorvaneProps props = Prepared();
    props.fields = {{0, 3, name, 0}};
    QString error;
    EXPECT_FALSE(WriteSchemaFile(props, kField, error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_FALSE(QFile::exists(props.schemaFile));
  }
  TMorvaneProps props = Prepared();
  props.fields = {{0, 3, QStringLiteral("\t Width "), 0}};
  WrittenAndReadBack(props);
  EXPECT_EQ(Key("Field1"), "Width,CHAR,3,0,0");
  // Blanks alone are no name: the field is named as an unnamed one.
  props.fields = {{0, 3, QStringLiteral(" \u3000"), 0}};
  WrittenAndReadBack(props);
  EXPECT_EQ(Key("Field1"), "Field1,CHAR,3,0,0");
}

// A field line the session would refuse as damaged is not written: the writer refuses it, as it
// refuses a bad name, and what it does write the session reads back with the lengths given.
struct Extent {
  const char* name;
  bool delimited;
  int longestLine;
  std::vector<TDataField> fields;
  std::vector<int> lengthsRead;  // empty: refused
};

class FieldExtentTest : public TextSchemaFileTest, public ::testing::WithParamInterface<Extent> {};

TEST_P(FieldExtentTest, IsWrittenOnlyWhenTheSessionReadsItBack) {
  TMorvaneProps props = Prepared();
  props.delimited = GetParam().delimited;
  props.longestLine = GetParam().longestLine;
  props.fields = GetParam().fields;
  QString error;
  const bool written = WriteSchemaFile(props, kField, error);
  if (GetParam().lengthsRead.empty()) {
    EXPECT_FALSE(written);
    EXPECT_TRUE(error.contains("Qty")) << error.toStdString();
    EXPECT_FALSE(QFile::exists(props.schemaFile));
    return;
  }
  ASSERT_TRUE(written) << error.toStdString();
  const std::optional<TextSchema> schema = ReadTableSchema(dir.filePath("data.txt"));
  ASSERT_TRUE(schema);
  std::vector<int> lengths;
  for (const DatabaseField& field : schema->fields)
    lengths.push_back(field.length);
  EXPECT_EQ(lengths, GetParam().lengthsRead);
}

INSTANTIATE_TEST_SUITE_P(
    Schemas, FieldExtentTest,
    ::testing::Values(
        // Fixed-width fields out of order: each runs to the next one's position, here backwards.
        Extent{"FixedFieldsOutOfOrder", false, 0, {{768, 0, "Qty", 0}, {2, 0, "Name", 0}}, {}},
        Extent{"OutOfOrderBeforeASkippedField", false, 0,
               {{0, 0, "Code", 0}, {62968, 0, "Qty", 0}, {1792, 0, {}, 1}}, {}},
        // Lengths past the session's bound: a typed one, and the last column of very long lines.
        Extent{"TypedLengthTooLong", true, 0, {{0, 70000, "Qty", 0}}, {}},
        Extent{"LastColumnTooLong", false, 70000, {{0, 0, "Qty", 0}}, {}},
        Extent{"LengthAtTheBound", true, 0, {{0, 65535, "Qty", 0}}, {65535}},
        Extent{"FixedFieldsInOrder", false, 9, {{0, 0, "Code", 0}, {4, 0, "Qty", 0}}, {4, 5}}),
    [](const auto& info) { return std::string(info.param.name); });

struct Guess {
  const char* name;
  QByteArray header;
  bool delimited;
  std::vector<TDataField> fields;
  QString guessed;  // for the first field without a name
};

class GuessFieldNameTest : public TextSchemaFileTest, public ::testing::WithParamInterface<Guess> {};

TEST_P(GuessFieldNameTest, NamesTheFirstUnnamedField) {
  WriteFile("data.txt", GetParam().header + "\r\n1;2;3\r\n");
  TMorvaneProps props = Prepared();
  props.delimited = GetParam().delimited;
  props.separator = QLatin1Char(';');
  props.useHeaderRow = !GetParam().header.isEmpty();
  props.fields = GetParam().fields;
  const auto unnamed = std::find_if(props.fields.begin(), props.fields.end(),
                                    [](const TDataField& field) { return field.name.isEmpty(); });
  EXPECT_EQ(GuessFieldName(props, size_t(unnamed - props.fields.begin()), kField), GetParam().guessed);
}

INSTANTIATE_TEST_SUITE_P(
    Names, GuessFieldNameTest,
    ::testing::Values(
        // Without a header row: the smallest free number, names compared without regard to case.
        Guess{"SmallestFreeNumber", "", true, {{0, 1, "Field1", 0}, {2, 1, "FIELD3", 0}, {4, 1, {}, 0}}, "Field2"},
        Guess{"HeaderItem", "id;\"Na,me\";qty", true, {{0, 1, "x", 0}, {2, 1, {}, 0}, {4, 1, {}, 0}}, "Name"},
        Guess{"HeaderColumns", "id  name qty", false, {{0, 4, "x", 0}, {4, 5, {}, 0}, {9, 3, {}, 0}}, "name"},
        // An empty header item: the prefix and one more than the largest number used.
        Guess{"EmptyHeaderItem", "id;;qty", true, {{0, 1, "Field 7", 0}, {2, 1, {}, 0}}, "Field8"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
