// The text-file wizard's automation object as a client calls it (member ids 1, 2 and 201), with the
// wizard's answers scripted through its steps; and the schema it writes read back by the database
// session over the folder of text files.

#include "platform/AutoRegistry.h"
#include "platform/IniFile.h"
#include "servers/textsource/TMorvane5.h"
#include "outside/database/TextSchema.h"
#include "servers/textsource/SchemaFile.h"
#include "servers/textsource/TextFileLines.h"
#include "servers/textsource/WizardSteps.h"
#include "support/MorvaneFixture.h"
#include "support/TextDataFolder.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

const QString kMueller = QStringLiteral("M\u00fcller");

// The pages' answers for one run: the file's own type and encoding, a header row or not, and for a
// fixed-width file the column breaks.
struct Answers {
  bool useHeaderRow = false;
  std::vector<int> breaks;  // fixed width
  WizardEncoding encoding = WizardEncoding::Automatic;
};

qint32 WalkToFinish(const WizardRequest& request, const Answers& answers) {
  TMorvaneProps& props = *request.props;
  props.encoding = answers.encoding;
  if (!WizardSteps::EnterDataType(props, *request.dataModule))
    return TMorvane5::kCancelled;
  const int startRow = answers.useHeaderRow ? std::max(2, WizardSteps::ProposedStartRow(props))
                                            : WizardSteps::ProposedStartRow(props);
  WizardSteps::LeaveDataType(props, startRow, props.delimited, answers.useHeaderRow, false);
  if (props.delimited) {
    WizardSteps::MeasureColumns(props, 0);
    WizardSteps::LeaveDelimited(props);
  } else {
    props.ClearFields();
    for (const int column : answers.breaks)
      props.AddField(column, 0, QString(), 0, 0);
  }
  return TMorvane5::kFinished;
}

class MorvaneTest : public MorvaneFixture {
protected:
  void Answer(Answers answers) {
    TMorvane5::SetWizard([answers](const WizardRequest& request) { return WalkToFinish(request, answers); });
  }
};

TEST_F(MorvaneTest, AMissingFileIsNotStartedAndGivesNoProperties) {
  bool shown = false;
  TMorvane5::SetWizard([&](const WizardRequest&) {
    shown = true;
    return TMorvane5::kFinished;
  });
  QString propsOut;
  EXPECT_EQ(Start(morvane, dir.filePath("none.txt"), propsOut), TMorvane5::kNotStarted);
  EXPECT_EQ(propsOut, "");
  EXPECT_EQ(Start2(morvane, dir.filePath("none.txt")), TMorvane5::kNotStarted);
  EXPECT_EQ(Start(morvane, QString(), propsOut), TMorvane5::kNotStarted);
  EXPECT_FALSE(shown);
}

TEST_F(MorvaneTest, FinishReportsTheRowsBeforeTheData) {
  const QString file = WriteData("items.txt", "a;1\r\nbb;22\r\n");
  Answer({});
  QString propsOut;
  EXPECT_EQ(Start(morvane, file, propsOut), TMorvane5::kFinished);
  EXPECT_EQ(propsOut, "START_AT_ROW=0\r\n");
  Answer({true, {}});
  EXPECT_EQ(Start(morvane, file, propsOut), TMorvane5::kFinished);
  EXPECT_EQ(propsOut, "START_AT_ROW=1\r\n");
  EXPECT_EQ(Start2(morvane, file), TMorvane5::kFinished);
  EXPECT_EQ(IniFile(dir.filePath("items.SCH")).value("items", "StartAtRow"), "2");
}

TEST_F(MorvaneTest, CancelLeavesTheSchemaAsItWas) {
  const QString file = WriteData("items.txt", "a;1\r\nbb;22\r\n");
  WriteData("items.SCH", "[items]\r\nField1=x,CHAR,1,0,0\r\n");
  QString propsOut;
  TMorvane5::SetWizard([](const WizardRequest& request) {
    request.props->fields.clear();
    return TMorvane5::kCancelled;
  });
  EXPECT_EQ(Start(morvane, file, propsOut), TMorvane5::kCancelled);
  EXPECT_EQ(propsOut, "");
  EXPECT_EQ(Start2(morvane, file), TMorvane5::kCancelled);
  // Without a wizard window the run answers as on Cancel.
  TMorvane5::SetWizard(nullptr);
  EXPECT_EQ(Start(morvane, file, propsOut), TMorvane5::kCancelled);
  QFile schema(dir.filePath("items.SCH"));
  ASSERT_TRUE(schema.open(QIODevice::ReadOnly));
  EXPECT_EQ(schema.readAll(), "[items]\r\nField1=x,CHAR,1,0,0\r\n");
}

TEST_F(MorvaneTest, AnObjectsDataModuleOutlivesAnotherObject) {
  morvane.Init(1, 10, QStringLiteral("help"));
  { TMorvane5 other; }
  EXPECT_EQ(morvane.DataModule().helpFile, "help");
  EXPECT_EQ(morvane.DataModule().TranslateText(QStringLiteral("Field")), "Field");
}

// The library (MorvaneLibrary.cpp) as the program loads it: without windows the wizard answers as on
// Cancel, and writes nothing.
TEST_F(MorvaneTest, TheLibraryServesTheProgIdAndAnswersAsCancelWithoutWindows) {
  const QString file = WriteData("items.txt", "a;1\r\n");
  AutoObjectPtr loaded = AutoRegistry::Instance().Create(QString::fromLatin1(TMorvane5::kProgId));
  AutoArgs init{AutoVariant(qint32(1)), AutoVariant(qint32(10)), AutoVariant(QString())};
  EXPECT_EQ(loaded->InvokeByName("Init", AutoCallKind::Method, init).Type(), AutoType::Empty);
  EXPECT_EQ(Start2(*loaded, file), TMorvane5::kCancelled);
  EXPECT_EQ(Start2(*loaded, dir.filePath("none.txt")), TMorvane5::kNotStarted);
  EXPECT_FALSE(QFile::exists(dir.filePath("items.SCH")));
}

struct ReadBack {
  const char* name;
  QByteArray bytes;
  Answers answers;
  QByteArray fields;  // as the session lists them
  QStringList records;
};

class MorvaneReadBackTest : public MorvaneTest, public ::testing::WithParamInterface<ReadBack> {};

// The session lists the table with the wizard's fields and reads the records after the header.
TEST_P(MorvaneReadBackTest, TheSessionReadsTheTableAsTheWizardDescribedIt) {
  const QString file = WriteData("people.txt", GetParam().bytes);
  Answer(GetParam().answers);
  EXPECT_EQ(Start2(morvane, file), TMorvane5::kFinished);
  EXPECT_TRUE(database.GetTables(0).contains("people.txt"));
  const QByteArray fields = SessionFields("people.txt");
  ASSERT_EQ(fields, GetParam().fields);
  EXPECT_EQ(SessionRecords("people.txt", fields), GetParam().records);
}

INSTANTIATE_TEST_SUITE_P(
    Files, MorvaneReadBackTest,
    ::testing::Values(
        ReadBack{"DelimitedUtf8WithQuotesAndHeader", "name;city\r\n\"M\xc3\xbcller; Hans\";Berlin\r\nOtto;\"Ulm\"\r\n",
                 Answers{true, {}, WizardEncoding::Utf8}, "name,city", {kMueller + "; Hans|Berlin", "Otto|Ulm"}},
        ReadBack{"FixedWidthCodePage1252", "0001M\xfcller   Berlin \r\n0002Schmidt  Hamburg\r\n",
                 Answers{false, {0, 4, 13}}, "Field1,Field2,Field3", {"0001|" + kMueller + "|Berlin", "0002|Schmidt|Hamburg"}},
        ReadBack{"Utf16WithItsMark", TextDataFolder::Utf16WithMark("id\tname\r\n1\t" + kMueller + "\r\n2\tOtto\r\n"), Answers{true, {}}, "id,name",
                 {"1|" + kMueller, "2|Otto"}}),
    [](const auto& info) { return std::string(info.param.name); });

// The schema the wizard writes for a file of any name is the one the session looks up: the same
// file and section, whatever the extension.
struct Named {
  const char* name;
  const char* file;
};

class MorvaneSchemaPlaceTest : public MorvaneTest, public ::testing::WithParamInterface<Named> {};

TEST_P(MorvaneSchemaPlaceTest, TheSessionFindsTheSchemaTheWizardWrote) {
  database.SetQDDSConnection(folder.Connection() + "FileMask=*\r\n");
  const QString file = WriteData(QString::fromLatin1(GetParam().file), "code;name\r\n1;Otto\r\n2;Ulm\r\n");
  Answer({true, {}});
  ASSERT_EQ(Start2(morvane, file), TMorvane5::kFinished);
  const QByteArray table(GetParam().file);
  EXPECT_EQ(SessionFields(table), "code,name");
  EXPECT_EQ(SessionRecords(table, "code,name"), QStringList({"1|Otto", "2|Ulm"}));
  // A second run starts from what the first one wrote.
  TMorvaneProps props;
  ASSERT_TRUE(SchemaFile::PrepareSchema(props, file));
  EXPECT_TRUE(props.useHeaderRow);
  ASSERT_EQ(props.fields.size(), 3u);
  EXPECT_EQ(props.fields[1].name, "name");
}

INSTANTIATE_TEST_SUITE_P(Extensions, MorvaneSchemaPlaceTest,
                         ::testing::Values(Named{"Txt", "orders.txt"}, Named{"Csv", "orders.csv"},
                                           Named{"Tsv", "orders.tsv"}, Named{"None", "orders"},
                                           Named{"TwoDots", "orders.2024.dat"}),
                         [](const auto& info) { return std::string(info.param.name); });

// Names from a header row come back from the session as they were written: the blanks around a
// name and the characters no field line carries (a quote, a control character) dropped.
TEST_F(MorvaneTest, HeaderNamesComeBackAsTheSessionReadsThem) {
  const QString file = WriteData("pipes.txt", "5\" Pipe Width Da\x01te\r\n1      2      3    \r\n");
  Answer({true, {0, 7, 14}, WizardEncoding::Utf8});
  ASSERT_EQ(Start2(morvane, file), TMorvane5::kFinished);
  const IniFile schema(dir.filePath("pipes.SCH"));
  EXPECT_EQ(schema.value("PIPES", "Field1"), "5 Pipe,CHAR,7,0,0");
  EXPECT_EQ(schema.value("PIPES", "Field2"), "Width,CHAR,7,0,7");
  EXPECT_EQ(SessionFields("pipes.txt"), "5 Pipe,Width,Date");
  EXPECT_EQ(SessionRecords("pipes.txt", "Width,Date"), QStringList({"2|3"}));
}

// What the session could not read as a table is answered with a reason, and no schema is written.
TEST_F(MorvaneTest, ABinaryOrBigEndianFileIsAnsweredWithAReason) {
  const QString text = QStringLiteral("id;name\r\n1;Otto\r\n");
  QByteArray bigEndian("\xFE\xFF");
  QByteArray bigEndianWithoutMark;
  for (const QChar c : text)
    bigEndianWithoutMark += QByteArray(1, char(c.unicode() >> 8)) + char(c.unicode() & 0xFF);
  bigEndian += bigEndianWithoutMark;
  const std::pair<const char*, QByteArray> files[] = {
      {"big.txt", bigEndian}, {"unmarked.txt", bigEndianWithoutMark}, {"image.txt", QByteArray("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16)}};
  for (const auto& [name, bytes] : files) {
    SCOPED_TRACE(name);
    const QString file = WriteData(QString::fromLatin1(name), bytes);
    QString error;
    EXPECT_FALSE(TextFileLines::Read(file, WizardEncoding::Automatic, error));
    EXPECT_FALSE(error.isEmpty());
    Answer({true, {}});
    EXPECT_EQ(Start2(morvane, file), TMorvane5::kCancelled);
    EXPECT_FALSE(QFile::exists(SchemaFileFor(file)));
  }
}

}  // namespace
