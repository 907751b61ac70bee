// A label whose lookup reads a CSV text table, printed by "tandrel -x": a record that lacks its last
// value stops the print with the file's line, where it would have printed a blank for the value.
#include "ForeignLabelLookup.h"

namespace {

class TextTableRecords : public ForeignLabelLookup {
protected:
  void SetUp() override {
    ForeignLabelLookup::SetUp();
    QDir().mkpath(folder);
    write(QStringLiteral("ITEMS.SCH"), "[ITEMS.CSV]\r\nField1=code,CHAR,10,0,0\r\nField2=name,CHAR,20,0,0\r\n"
                                       "FileType=VARYING\r\nUseHeaderRow=1\r\nDelimiter=\"\r\nSeparator=;\r\n");
  }
  void write(const QString& name, const QByteArray& bytes) {
    QFile file(QDir(folder).filePath(name));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
  }
  QString connection() {
    QString text;
    IQDSession->GetConnectionStringEx(QStringLiteral("TEXT"), folder, QString(), 1, 1, '"', ';', QStringLiteral("*.csv"),
                                      text);
    return text;
  }

  QString folder = home.filePath("texts");
};

TEST_F(TextTableRecords, ARecordMissingItsLastValueStopsThePrintWithItsLine) {
  write(QStringLiteral("items.csv"), "code;name\r\nA1;Apple\r\nB2\r\n");
  const ProgramRun run = printLabel(connection(), "items.csv");
  EXPECT_EQ(run.status, 2) << run.err.toStdString();
  EXPECT_TRUE(run.err.contains(QLatin1String("items.csv cannot be read: the record on line 3 has 1 of the 2 values")))
      << run.err.toStdString();
  EXPECT_FALSE(printedTexts().contains(QLatin1String("text bytes"))) << printedTexts().toStdString();
}

TEST_F(TextTableRecords, AnEmptyLastValueIsRead) {
  write(QStringLiteral("items.csv"), "code;name\r\nA1;\r\n");
  const ProgramRun run = printLabel(connection(), "items.csv");
  EXPECT_EQ(run.status, 0) << run.err.toStdString();
  EXPECT_TRUE(printedTexts().contains(QLatin1String("text bytes \"A1\""))) << printedTexts().toStdString();
}

}  // namespace
