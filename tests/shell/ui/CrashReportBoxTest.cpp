// The box that offers the crash report at the next start shows the report's path in the language
// module's texts and answers with the button pressed.
#include "shell/ui/CrashReportBox.h"

#include "core/ResourceModule.h"

#include <QAbstractButton>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

namespace {

TEST(CrashReportBox, ShowsWhereTheReportIsAndAnswersWithTheButtonPressed) {
  ASSERT_TRUE(LoadResourceModule(QStringLiteral("LANGMOD32.DLL")));
  for (const auto button : {QMessageBox::Yes, QMessageBox::No}) {
    CrashReportBox box(QStringLiteral("/home/ann/.local/state/UAELog.txt"));
    box.show();
    EXPECT_EQ(box.windowTitle(), "Error report");
    EXPECT_TRUE(box.text().contains("\n/home/ann/.local/state/UAELog.txt\nDo you want to open it?"));
    EXPECT_EQ(box.defaultButton(), box.button(QMessageBox::No));
    QTest::mouseClick(box.button(button), Qt::LeftButton);
    EXPECT_EQ(box.result(), button);
  }
  FreeResourceModule();
}

}  // namespace
