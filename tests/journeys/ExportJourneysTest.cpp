// File > Export > To a handheld in the assembled program: a saved label's export files are
// written into the export folder (the label's own folder while the preferences name none), and a
// message tells the user which folder that is: as news, not as an error, and the error log does not
// list it.
#include "journeys/AssembledProgram.h"

#include "outside/servers/ServerFiles.h"
#include "printing/voraClient.h"

#include <QMessageBox>

namespace journeys {
namespace {

class Export : public AssembledProgram {};

TEST_F(Export, ToAHandheldWritesBesideTheLabelAndSaysWhere) {
  const QString label = documents(QStringLiteral("parcel.lbl"));
  const QString folder = QFileInfo(label).absolutePath();
  QFile::remove(documents(QStringLiteral("parcel.lvx")));
  QFile::remove(documents(QStringLiteral("parcel.pnl")));
  const QString exportFolder = DeskTop.sExportDir.isEmpty() ? folder : DeskTop.sExportDir;
  auto told = std::make_shared<QString>();
  auto icon = std::make_shared<QMessageBox::Icon>(QMessageBox::NoIcon);
  UserSteps user;
  newLabel(user);
  saveAs(user, label);
  user.At(*frame(), QStringLiteral("File > Export > To a handheld"),
          [](QWidget&) { chooseSubMenuItem(voraClient::CmFileExportToPocketId); });
  user.InA<QMessageBox>(QStringLiteral("the message"), [told, icon](QMessageBox& box) {
    *told = box.text();
    *icon = box.icon();
    QTest::mouseClick(box.button(QMessageBox::Ok), Qt::LeftButton);
  });
  ASSERT_TRUE(user.Go()) << user.Failure().toStdString();
  EXPECT_TRUE(told->contains(QDir::toNativeSeparators(exportFolder))) << told->toStdString();
  EXPECT_EQ(*icon, QMessageBox::Information);
  QFile log(ServerFiles::ErrorLogPath());
  EXPECT_FALSE(log.open(QIODevice::ReadOnly) && log.readAll().contains("error 1198")) << "the export is logged as an error";
  EXPECT_TRUE(QFileInfo(QDir(exportFolder).filePath(QStringLiteral("parcel.lvx"))).isFile());
  EXPECT_TRUE(QFileInfo(QDir(exportFolder).filePath(QStringLiteral("parcel.pnl"))).isFile());
  EXPECT_FALSE(QFileInfo::exists(QStringLiteral("parcel.lvx"))) << "written into the working folder";
  closeLabel(user);
  ASSERT_TRUE(user.Go()) << user.Failure().toStdString();
}

}  // namespace
}  // namespace journeys
