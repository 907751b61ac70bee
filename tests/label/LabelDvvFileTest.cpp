// The dynamic-value file beside a label document: the last values of prompted variables and the
// rollover state of counters come back whole, foreign or cut lines change nothing, and a label
// without such variables leaves no file.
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
  name->SetCurrentCount(7);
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

// Lines as an older writer left them: a time without its moment is today's, a time-of-day rollover
// without its time is now.
TEST_F(DvvFile, RolloverLinesWithoutTheirMoment) {
  const QDateTime now(QDate(2026, 3, 10), QTime(14, 5, 0));
  Clock::SetSource([now] { return now; });
  TVar* hourly = addCounter(label, "Hourly", 2);
  TVar* atTime = addCounter(label, "AtTime", 8);
  writeDvv("Hourly\t9\t15\t0\tROLLOVERTIME\nAtTime\t9\t3\t2026\tROLLOVERDATE\n");
  label.LoadDynamicValues();
  EXPECT_EQ(hourly->RolloverTime, QDateTime(QDate(2026, 3, 10), QTime(9, 15, 0)));
  EXPECT_EQ(atTime->RolloverDate, QDate(2026, 3, 9));
  EXPECT_EQ(atTime->LastRolloverTime, QTime(14, 5, 0));
}

TEST_F(DvvFile, ALabelWithoutDynamicVariablesLeavesNoFile) {
  writeDvv("Old\t1\t1\n");
  addPrompt(label, "Plain", false);
  label.SaveDynamicValues();
  EXPECT_FALSE(QFile::exists(dvvPath()));
}

}  // namespace
