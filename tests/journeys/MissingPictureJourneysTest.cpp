// A label whose picture file went away, opened again in the assembled program: the question names
// the missing file, and Discard opens the label without the picture. A file chosen as a picture that
// holds no picture is refused by its name.
#include "journeys/AssembledProgram.h"

#include <QImage>
#include <QLineEdit>

namespace journeys {
namespace {

class MissingPicture : public AssembledProgram {
protected:
  // The picture tool at a point of the label, and the file's name typed into the picture dialog.
  static void placePicture(UserSteps& user, const QString& file) {
    chooseTool(user, voraView::CmObjectGraphicsId);
    dragOnLabel(user, TLPoint(1000, 1000), TLPoint(1000, 1000));
    user.In("PictureFileDialog", [file](QWidget& dialog) {
      auto* name = dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
      ASSERT_NE(name, nullptr);
      name->setFocus();
      QTest::keyClicks(name, file);
      QTest::keyClick(name, Qt::Key_Return);
    });
  }
};

TEST_F(MissingPicture, TheQuestionNamesTheMissingFile) {
  const QString picture = documents(QStringLiteral("logo-gone.png"));
  QImage logo(40, 20, QImage::Format_RGB32);
  logo.fill(Qt::black);
  ASSERT_TRUE(logo.save(picture));
  const QString label = documents(QStringLiteral("with-logo.lbl"));

  UserSteps user;
  newLabel(user);
  placePicture(user, picture);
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
  closeUnsaved(user);
  ASSERT_TRUE(user.Go()) << user.Failure().toStdString();
}

// A text file saved under a picture's name: the message says which file was refused, and the label
// gets no picture.
TEST_F(MissingPicture, AFileThatIsNoPictureIsRefusedByItsName) {
  const QString notes = documents(QStringLiteral("notes.png"));
  QFile text(notes);
  ASSERT_TRUE(text.open(QIODevice::WriteOnly | QIODevice::Truncate));
  text.write("Pick up the order on Monday.\n");
  text.close();

  UserSteps user;
  newLabel(user);
  placePicture(user, notes);
  auto told = std::make_shared<QString>();
  user.InA<QMessageBox>(QStringLiteral("the refusal"), [told](QMessageBox& box) {
    *told = box.text();
    QTest::mouseClick(box.button(QMessageBox::Ok), Qt::LeftButton);
  });
  ASSERT_TRUE(user.Go()) << user.Failure().toStdString();
  EXPECT_TRUE(told->contains(notes)) << told->toStdString();
  ASSERT_NE(activeLabel(), nullptr);
  EXPECT_TRUE(activeLabel()->GetObjects().empty());
  closeUnsaved(user);
  ASSERT_TRUE(user.Go()) << user.Failure().toStdString();
  EXPECT_EQ(QFile(notes).size(), 29) << "the chosen file is left as it was";
}

}  // namespace
}  // namespace journeys
