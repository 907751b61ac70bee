// The image library's picture dialogs: cancelled without a user interface, and the Qt dialog
// choosing a picture file in its start folder.
#include "outside/image/PictureDialogs.h"
#include "outside/image/ui/PictureFileDialog.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

TEST(PictureDialogs, WithoutAChooserTheyAnswerAsOnCancel) {
  SetPictureChooser({});
  QString name = QStringLiteral("kept.bmp");
  EXPECT_EQ(vdibl4Open(0, name, QString(), 10, 1033, 0), 0);
  EXPECT_EQ(vdibl4OpenClipart(0, name, 10, 1033), 0);
  EXPECT_EQ(name, QStringLiteral("kept.bmp"));
}

TEST(PictureDialogs, QtDialogStartsInTheFolderWithTheNameAndGivesTheChoice) {
  QTemporaryDir dir;
  QFile picture(dir.filePath(QStringLiteral("logo.png")));
  ASSERT_TRUE(picture.open(QIODevice::WriteOnly));
  picture.close();
  InstallPictureDialogs();
  for (const bool accept : {false, true}) {
    QTimer::singleShot(0, [&] {
      auto* dialog = qobject_cast<PictureFileDialog*>(QApplication::activeModalWidget());
      ASSERT_NE(dialog, nullptr);
      EXPECT_EQ(QDir(dialog->directory()).canonicalPath(), QDir(dir.path()).canonicalPath());
      EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Open Picture"));
      QDialog* asDialog = dialog;
      if (accept)
        asDialog->accept();
      else
        asDialog->reject();
    });
    QString name = QStringLiteral("/elsewhere/logo.png");
    EXPECT_EQ(vdibl4Open(0, name, dir.path(), 10, 1033, 0), accept ? 1 : 0);
    EXPECT_EQ(QFileInfo(name).canonicalFilePath(),
              accept ? QFileInfo(picture).canonicalFilePath() : QString());
  }
  SetPictureChooser({});
}

}  // namespace
