#include "shell/StartUp.h"

#include "core/RunLog.h"
#include "core/TRegProfile.h"
#include "support/RegistrySandbox.h"

#include <QFile>

#include <cstdlib>

namespace {

TEST(HasLogSwitch, TakesTheOptionWordLogInAnyCase) {
  const std::pair<QStringList, bool> cases[] = {
      {{"-log"}, true},           {{"/LOG"}, true},       {{"label.lbl", "-Log"}, true},
      {{"log"}, false},           {{"-logfile"}, false},  {{"--log"}, false},
      {{"/home/log/a.lbl"}, false}, {{}, false},          {{"-"}, false}};
  for (const auto& [arguments, expected] : cases)
    EXPECT_EQ(HasLogSwitch(arguments), expected) << qPrintable(arguments.join(' '));
}

class StartUpTest : public RegistrySandbox {
protected:
  void SetUp() override {
    RegistrySandbox::SetUp();
    setenv("TANDREL_PROGRAM_DIR", QFile::encodeName(sandbox.filePath("program")).constData(), 1);
    setenv("TANDREL_STATE_DIR", QFile::encodeName(sandbox.filePath("state")).constData(), 1);
    QDir().mkpath(sandbox.filePath("program"));
  }
  void TearDown() override {
    unsetenv("TANDREL_PROGRAM_DIR");
    unsetenv("TANDREL_STATE_DIR");
    LogFileName.clear();
    bWriteToHKLM = false;
    crOk = 1;
    RegistrySandbox::TearDown();
  }
};

TEST_F(StartUpTest, TheLogSwitchOpensTheRunLogBesideTheProgram) {
  StartUp({"/log"});
  EXPECT_EQ(LogFileName, sandbox.filePath("program/VORARUN.LOG"));
  QFile log(LogFileName);
  ASSERT_TRUE(log.open(QIODevice::ReadOnly));
  EXPECT_TRUE(log.readAll().contains("* LOG FILE BEGIN\r\n"));
  EXPECT_TRUE(bWriteToHKLM);
  EXPECT_EQ(crOk, 0);
}

TEST_F(StartUpTest, WithoutTheSwitchThereIsNoRunLogAndAReadOnlyMachineRootIsRecorded) {
  QFile blocker(sandbox.filePath("blocked"));
  ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
  setenv("TANDREL_MACHINE_CONFIG_DIR", QFile::encodeName(sandbox.filePath("blocked/machine")).constData(), 1);
  StartUp({"label.lbl"});
  EXPECT_TRUE(LogFileName.isEmpty());
  EXPECT_FALSE(bWriteToHKLM);
  EXPECT_EQ(crOk, 1);
}

}  // namespace
