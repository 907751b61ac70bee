// The dynamic-value file beside a label document: the last values of prompted variables and the
// rollover state of counters come back whole, foreign or cut lines change nothing, and a label
// without such variables leaves no file. A save after another program wrote the file keeps that
// program's values where the label did not change them, and never takes a counter back.
#include "label/TLabel.h"
#include "platform/Clock.h"
#include "platform/TDocument.h"
#include "variables/TPromptVar.h"
#include "variables/TVars.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

namespace {

class DvvFile : public ::testing::Test {
protected:
  void SetUp() override {
    ASSERT_TRUE(dir.isValid());
    label.SetDocument(&document);
  }
  void TearDown() override { Clock::SetSource({}); }

  TPromptVar* addPrompt(TLabel& to, const QByteArray& name, bool dynamic) {
    auto* var = new TPromptVar(&to, to.GetVariables().GetItemsInContainer() + 1);
    var->InputType = InputPrompted;
    var->LongName = name;
    var->DefaultType = TPromptVar::kDefaultValue;
    var->bDynamicValue = dynamic;
    to.GetVariables().Add(var);
    return var;
  }
  TVar* addCounter(TLabel& to, const QByteArray& name, int rolloverType) {
    TVar* var = to.GetVariables().Create(name);
    var->InputType = InputHeldValue;
    var->bRollOver = true;
    var->DataChange = true;
    var->DateRolloverType = rolloverType;
    return var;
  }
  void writeDvv(const QByteArray& text) {
    QFile file(dvvPath());
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(text);
  }
  QString dvvPath() const { return dir.filePath("shelf.dvv"); }

  QTemporaryDir dir;
  TDocument document{dir.filePath("shelf.lbl")};
  TLabel label;
};

TEST_F(DvvFile, TheFileLiesBesideTheDocument) {
  EXPECT_EQ(label.GetDvvPath(), dvvPath());
  TLabel alone;
  EXPECT_TRUE(alone.GetDvvPath().isEmpty());
}

// A value line reaches only a prompted variable that keeps its last value.
TEST_F(DvvFile, AValueLineSetsTheDynamicDefaultAndCount) {
  TPromptVar* price = addPrompt(label, "Price", true);
  TPromptVar* fixed = addPrompt(label, "Weight", false);
  fixed->DefaultValue = TVoraContents("1kg");
  writeDvv("Price\t12.50\t3\nWeight\t2kg\t5\nNobody\t1\t1\n");
  label.LoadDynamicValues();
  EXPECT_EQ(price->DefaultValue.GetWide(), QStringLiteral("12.50"));
  EXPECT_EQ(price->CurrentValue.GetWide(), QStringLiteral("12.50"));
  EXPECT_EQ(price->DynamicCount, 3);
  EXPECT_EQ(fixed->DefaultValue.GetWide(), QStringLiteral("1kg"));
  EXPECT_EQ(fixed->DynamicCount, 0);
}

TEST_F(DvvFile, ALastLineWithoutItsLineEndIsLeftAlone) {
  TPromptVar* price = addPrompt(label, "Price", true);
  TPromptVar* size = addPrompt(label, "Size", true);
  writeDvv("Price\t12.50\t3\nSize\tXL\t4");
  label.LoadDynamicValues();
  EXPECT_EQ(price->DynamicCount, 3);
  EXPECT_TRUE(size->DefaultValue.IsEmpty());
}

// Values with tabs, line ends and characters beyond the code page, and every kind of rollover state,
// with the whole moment of an hourly rollover on another day.
TEST_F(DvvFile, EverythingComesBackWhole) {
  const QDateTime now(QDate(2026, 3, 10), QTime(14, 5, 0));
  Clock::SetSource([now] { return now; });
  TPromptVar* name = addPrompt(label, "Name", true);
  name->DefaultValue = TVoraContents(QStringLiteral("Łódź\tA\r\nB"));
  name->DynamicCount = 7;
  TVar* hourly = addCounter(label, "Hourly", 2);
  hourly->RolloverTime = QDateTime(QDate(2026, 3, 8), QTime(14, 30, 15));
  TVar* daily = addCounter(label, "Daily", 1);
  daily->RolloverDate = QDate(2026, 2, 28);
  TVar* atTime = addCounter(label, "AtTime", 8);
  atTime->RolloverDate = QDate(2026, 3, 9);
  atTime->LastRolloverTime = QTime(6, 45, 30);
  label.SaveDynamicValues();

  TLabel loaded;
  loaded.SetDocument(&document);
  TPromptVar* nameBack = addPrompt(loaded, "Name", true);
  TVar* hourlyBack = addCounter(loaded, "Hourly", 2);
  TVar* dailyBack = addCounter(loaded, "Daily", 1);
  TVar* atTimeBack = addCounter(loaded, "AtTime", 8);
  loaded.LoadDynamicValues();
  EXPECT_EQ(nameBack->DefaultValue.GetWide(), QStringLiteral("Łódź\tA\r\nB"));
  EXPECT_EQ(nameBack->DynamicCount, 7);
  EXPECT_EQ(hourlyBack->RolloverTime, hourly->RolloverTime);
  EXPECT_EQ(dailyBack->RolloverDate, QDate(2026, 2, 28));
  EXPECT_EQ(atTimeBack->RolloverDate, QDate(2026, 3, 9));
  EXPECT_EQ(atTimeBack->LastRolloverTime, QTime(6, 45, 30));
}

// Lines as an older writer left them: a time without its moment is its last one before now (today's,
// or yesterday's for a time later than now, which a clock behind the period would take it for), a
// time-of-day rollover without its time is now.
TEST_F(DvvFile, RolloverLinesWithoutTheirMoment) {
  const QDateTime now(QDate(2026, 3, 10), QTime(14, 5, 0));
  Clock::SetSource([now] { return now; });
  TVar* hourly = addCounter(label, "Hourly", 2);
  TVar* lateHourly = addCounter(label, "LateHourly", 2);
  TVar* atTime = addCounter(label, "AtTime", 8);
  writeDvv("Hourly\t9\t15\t0\tROLLOVERTIME\nLateHourly\t23\t30\t0\tROLLOVERTIME\n"
           "AtTime\t9\t3\t2026\tROLLOVERDATE\n");
  label.LoadDynamicValues();
  EXPECT_EQ(hourly->RolloverTime, QDateTime(QDate(2026, 3, 10), QTime(9, 15, 0)));
  EXPECT_EQ(lateHourly->RolloverTime, QDateTime(QDate(2026, 3, 9), QTime(23, 30, 0)));
  EXPECT_EQ(atTime->RolloverDate, QDate(2026, 3, 9));
  EXPECT_EQ(atTime->LastRolloverTime, QTime(14, 5, 0));
}

TEST_F(DvvFile, ALabelWithoutDynamicVariablesLeavesNoFile) {
  writeDvv("Old\t1\t1\n");
  addPrompt(label, "Plain", false);
  label.SaveDynamicValues();
  EXPECT_FALSE(QFile::exists(dvvPath()));
}

// Open, then save: each prompted variable keeps the count the file gave it.
TEST_F(DvvFile, ASaveKeepsTheCountsItRead) {
  addPrompt(label, "Price", true);
  writeDvv("Price\t12.50\t3\t12.50\n");
  label.LoadDynamicValues();
  label.SaveDynamicValues();
  QFile file(dvvPath());
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  EXPECT_EQ(file.readAll(), "Price\t12.50\t3\t12.50\n");
}

// The label read "Serial 0021" (or had it from a print); another program printed since and wrote the
// file; then the label is saved, with or without a change of its own to the value.
struct SaveAfterAnotherRun {
  const char* name;
  int incrementType;       // 1 up, 2 down, 0 a value that does not count
  const char* changedHere;  // the value the label was given since it read the file, or null
  const char* written;     // what the other program left in the file
  const char* saved;       // the value the save keeps
};

class SavesAfterAnotherRun : public DvvFile, public ::testing::WithParamInterface<SaveAfterAnotherRun> {};

TEST_P(SavesAfterAnotherRun, KeepTheFurtherPosition) {
  const SaveAfterAnotherRun& row = GetParam();
  TPromptVar* serial = addPrompt(label, "Serial", true);
  serial->IncrementType = row.incrementType;
  writeDvv("Serial\t0021\t0\t0021\n");
  label.LoadDynamicValues();
  if (row.changedHere)
    serial->DefaultValue = TVoraContents(row.changedHere);
  writeDvv(QByteArray("Serial\t") + row.written + "\t0\t" + row.written + "\n");
  label.SaveDynamicValues();
  QFile file(dvvPath());
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  EXPECT_EQ(file.readAll(), QByteArray("Serial\t") + row.saved + "\t0\t" + row.saved + "\n");
  // The label takes what it saved.
  EXPECT_EQ(serial->DefaultValue.GetNarrow(), QByteArray(row.saved));
  EXPECT_FALSE(QFile::exists(dvvPath() + ".lock"));
}

INSTANTIATE_TEST_SUITE_P(
    Rows, SavesAfterAnotherRun,
    ::testing::Values(
        // Unchanged here: the other program's value stands, whichever way it went.
        SaveAfterAnotherRun{"UnchangedTakesTheirs", 1, nullptr, "0041", "0041"},
        SaveAfterAnotherRun{"UnchangedValueTakesTheirs", 0, nullptr, "0007", "0007"},
        // Changed here: a counter keeps the further of the two positions, in its direction.
        SaveAfterAnotherRun{"CountingUpKeepsTheirsAhead", 1, "0001", "0041", "0041"},
        SaveAfterAnotherRun{"CountingUpKeepsMineAhead", 1, "0500", "0041", "0500"},
        SaveAfterAnotherRun{"LongerNumbersAreFurther", 1, "00099", "100", "100"},
        SaveAfterAnotherRun{"CountingDownKeepsTheLower", 2, "0030", "0011", "0011"},
        // A value that does not count is the label's own once changed here.
        SaveAfterAnotherRun{"ChangedValueKeepsMine", 0, "0003", "0041", "0003"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
