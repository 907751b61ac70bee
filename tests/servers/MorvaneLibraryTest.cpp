// The text-file wizard server as the program reaches it: the library "libmorvane.so" beside the
// program, loaded by the ProgID registry and called by dispatch id. The library carries its own copy
// of the platform layer, whose registry knows no error handler: its errors still reach the
// program's "VLog5.ErrorHandler".

#include "outside/servers/ErrorLogServer.h"
#include "outside/servers/OutsideServers.h"
#include "platform/AutoRegistry.h"
#include "platform/InProcessHost.h"
#include "servers/textsource/TMorvane5.h"
#include "servers/textsource/TextFileLines.h"
#include "support/ModalAnswer.h"
#include "support/RegistrySandbox.h"
#include "support/TextDataFolder.h"

#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <vector>

namespace {

class MorvaneLibraryTest : public RegistrySandbox {
protected:
  void SetUp() override {
    RegistrySandbox::SetUp();
    RegisterOutsideServers(AutoRegistry::Instance());
    ErrorLogServer::SetMessageBox([this](const ErrorReport& report) {
      reported.push_back(report.id);
      return ErrorLogServer::kIdOk;
    });
    InProcessHost::SetFormsAllowed(true);
  }
  void TearDown() override {
    InProcessHost::SetFormsAllowed(false);
    ErrorLogServer::SetMessageBox({});
    RegistrySandbox::TearDown();
  }

  TextDataFolder folder;
  std::vector<qint32> reported;
};

TEST_F(MorvaneLibraryTest, AnErrorInTheLibraryReachesTheProgramsErrorHandler) {
  const QString file = folder.Write("huge.txt", "");
  ASSERT_TRUE(QFile(file).resize(TextFileLines::kMaxBytes + 1));
  ModalAnswer answer("TFormWizardForm", [this](QWidget& wizard) {
    QTest::mouseClick(wizard.findChild<QPushButton*>("btnNext"), Qt::LeftButton);
    EXPECT_EQ(reported, std::vector<qint32>({TdmData::kFileUnreadable}));
    QTest::mouseClick(wizard.findChild<QPushButton*>("btnCancel"), Qt::LeftButton);
  });
  AutoObjectPtr morvane = AutoRegistry::Instance().Create(TMorvane5::kProgId);
  AutoArgs init{AutoVariant(qint32(1)), AutoVariant(qint32(10)), AutoVariant(QString())};
  morvane->Invoke(TMorvane5::kInitId, AutoCallKind::Method, init);
  AutoArgs start{AutoVariant(qint32(0)), AutoVariant(file)};
  EXPECT_EQ(morvane->Invoke(TMorvane5::kStartMorvane2Id, AutoCallKind::Method, start).ToLong(), TMorvane5::kCancelled);
  EXPECT_TRUE(answer.Answered());
  EXPECT_EQ(reported, std::vector<qint32>({TdmData::kFileUnreadable}));
}

}  // namespace
