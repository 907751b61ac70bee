// The text-file wizard reached from another process over a private session bus: a client
// (tandrel_bus_client) creates "morvane.Morvane" through the designer's automation server and calls
// StartMorvane on a file with a header row; the wizard opens in this process, where the test goes
// through its pages and finishes, and the client gets 1 and the rows to skip back.
#include "platform/IniFile.h"
#include "support/ModalAnswer.h"
#include "support/ServerOverBus.h"
#include "support/TextDataFolder.h"

#include <QAbstractButton>
#include <QTest>

#include <gtest/gtest.h>

namespace {

void ClickOn(QWidget& wizard, const char* name) {
  auto* button = wizard.findChild<QAbstractButton*>(QLatin1String(name));
  ASSERT_TRUE(button) << name;
  ASSERT_TRUE(button->isEnabled()) << name;
  QTest::mouseClick(button, Qt::LeftButton);
}

class TextWizardOverBusTest : public ServerOverBus {
protected:
  TextDataFolder folder;
};

TEST_F(TextWizardOverBusTest, AClientProcessGetsTheRowsToSkipAfterFinish) {
  const QString file = folder.Write("people.txt", "name;city\r\nOtto;Ulm\r\nAnna;Jena\r\n");
  ModalAnswer answer("TFormWizardForm", [](QWidget& wizard) {
    ClickOn(wizard, "btnNext");  // to the encoding
    ClickOn(wizard, "btnNext");  // to the file type
    ClickOn(wizard, "chbUseHeaderRow");
    for (int page = 0; page < 4; ++page)  // delimiters, field names, summary, end
      ClickOn(wizard, "btnNext");
    ClickOn(wizard, "btnFinish");
  });
  const ClientRun run = RunClient({"morvane.Morvane", "StartMorvane:0|" + file + "||"});
  EXPECT_EQ(run.exitCode, 0) << run.output.toStdString();
  EXPECT_TRUE(answer.Answered());
  EXPECT_EQ(run.output, QStringLiteral("result=1\n0=0\n1=%1\n2=\n3=START_AT_ROW=1\r\n\n").arg(file))
      << run.output.toStdString();
  EXPECT_EQ(IniFile(folder.dir.filePath("people.SCH")).value("people", "StartAtRow"), "2");
}

}  // namespace
