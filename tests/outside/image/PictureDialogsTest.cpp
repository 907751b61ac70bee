// The image library's picture dialogs: cancelled without a user interface, the Qt dialog choosing a
// picture file in its start folder, and the clip-art gallery the program installs.
#include "outside/image/PictureDialogs.h"
#include "outside/image/ui/PictureFileDialog.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

// A cancel shows in two ways: the call answers 0 and the caller's name stays as it was, here
// kept.bmp.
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
  int clipArtAsked = 0;
  // The chooser adds each request's clipArt flag to the count, so a count still at 0 after both
  // rounds shows that opening a picture asked for no clip art.
  InstallPictureDialogs([&clipArtAsked](const PictureDialogRequest& request) {
    clipArtAsked += request.clipArt;
    return QStringLiteral("/art/cat.png");
  });
  for (const bool accept : {false, true}) {
    // vdibl4Open does not return while its modal dialog is open, so the answer is queued first;
    // the zero timer fires inside the dialog's own event loop and finds it as the active modal
    // widget.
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
    // canonicalFilePath is empty for a path that does not exist, so after a cancel an untouched
    // /elsewhere/logo.png compares equal to the empty string too.
    EXPECT_EQ(QFileInfo(name).canonicalFilePath(),
              accept ? QFileInfo(picture).canonicalFilePath() : QString());
  }
  EXPECT_EQ(clipArtAsked, 0);
  // The clip-art gallery is the chooser the program gave.
  QString art;
  EXPECT_EQ(vdibl4OpenClipart(0, art, 10, 1033), 1);
  EXPECT_EQ(art, QStringLiteral("/art/cat.png"));
  EXPECT_EQ(clipArtAsked, 1);
  // The installed chooser refers to the local clipArtAsked, so it must not outlive this test.
  SetPictureChooser({});
}

}  // namespace
