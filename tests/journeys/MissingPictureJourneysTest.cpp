// A label whose picture file went away, opened again in the assembled program: the question names
// the missing file, and Discard opens the label without the picture.
#include "journeys/AssembledProgram.h"

#include <QImage>
#include <QLineEdit>

namespace journeys {
namespace {

class MissingPicture : public AssembledProgram {};

TEST_F(MissingPicture, TheQuestionNamesTheMissingFile) {
  const QString picture = documents(QStringLiteral("logo-gone.png"));
  QImage logo(40, 20, QImage::Format_RGB32);
  logo.fill(Qt::black);
  ASSERT_TRUE(logo.save(picture));
  const QString label = documents(QStringLiteral("with-logo.lbl"));

  UserSteps user;
  newLabel(user);
  chooseTool(user, voraView::CmObjectGraphicsId);
  dragOnLabel(user, TLPoint(1000, 1000), TLPoint(1000, 1000));
  user.In("PictureFileDialog", [picture](QWidget& dialog) {
    auto* name = dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    ASSERT_NE(name, nullptr);
    name->setFocus();
    QTest::keyClicks(name, picture);
    QTest::keyClick(name, Qt::Key_Return);
  });
  answerIfAsked(user, QMessageBox::Yes);
  saveAs(user, label);
  closeLabel(user);
  ASSERT_TRUE(user.Go()) << user.Failure().toStdString();
  ASSERT_TRUE(QFile::remove(picture));

  auto asked = std::make_shared<QString>();
  user.At(*frame(), QStringLiteral("File > Open"), [](QWidget&) { chooseMenuItem(voraDocManager::CM_FILEOPEN); });
  typeFileName(user, label);
  user.InA<QMessageBox>(QStringLiteral("the missing picture's question"), [asked](QMessageBox& box) {
    *asked = box.text();
    clickButtonText(box, "Discard");
  });
  user.When(QStringLiteral("the label"), [] { return static_cast<QWidget*>(activeView()); }, [](QWidget&) {});
  ASSERT_TRUE(user.Go()) << user.Failure().toStdString();
  EXPECT_TRUE(asked->contains(QStringLiteral("The picture file %1 cannot be found.").arg(picture))) << asked->toStdString();
  ASSERT_NE(activeLabel(), nullptr);
  EXPECT_TRUE(activeLabel()->GetObjects().empty());
  user.At(*frame(), QStringLiteral("File > Close"), [](QWidget&) { chooseMenuItem(voraDocManager::CM_FILECLOSE); });
  answerIfAsked(user, QMessageBox::No);
  user.When(QStringLiteral("no design window"), [] { return activeView() ? nullptr : frame(); }, [](QWidget&) {});
  ASSERT_TRUE(user.Go()) << user.Failure().toStdString();
}

}  // namespace
}  // namespace journeys
