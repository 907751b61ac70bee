// Files beyond what a label may be, opened in the assembled program while a label has changes not yet
// saved: a saved label grown beyond the largest size and a file of more entries than a compound file
// may have. File > Open says for each why it is not read, no window opens for it, and the program
// goes on with the other label's changes as they were.
#include "journeys/AssembledProgram.h"

#include "platform/CompoundFile.h"
#include "platform/CompoundFileReader.h"
#include "support/CompoundFileMaker.h"

namespace journeys {
namespace {

class LabelFileBounds : public AssembledProgram {
protected:
  static void drawBox(UserSteps& user, int at) {
    chooseTool(user, voraView::CmObjectBoxId);
    dragOnLabel(user, TLPoint(at, at), TLPoint(at + 1000, at + 1000));
  }
  // File > Open of the file; what the message it answers with says, its details too.
  static void openRefused(UserSteps& user, const QString& path, const std::shared_ptr<QString>& told) {
    user.At(*frame(), QStringLiteral("File > Open"), [](QWidget&) { chooseMenuItem(voraDocManager::CM_FILEOPEN); });
    typeFileName(user, path);
    user.InA<QMessageBox>(QStringLiteral("the refusal"), [told](QMessageBox& box) {
      *told = box.text() + QLatin1Char('\n') + box.detailedText();
      QTest::mouseClick(box.button(QMessageBox::Ok), Qt::LeftButton);
    });
  }
};

TEST_F(LabelFileBounds, AreRefusedAndTheOpenLabelKeepsItsChanges) {
  const QString saved = documents(QStringLiteral("boxed.lbl"));
  UserSteps user;
  newLabel(user);
  drawBox(user, 200);
  saveAs(user, saved);
  drawBox(user, 2000);
  ASSERT_TRUE(user.Go()) << user.Failure().toStdString();

  const QString grown = documents(QStringLiteral("grown.lbl"));
  ASSERT_TRUE(QFile::copy(saved, grown));
  ASSERT_TRUE(QFile::resize(grown, CompoundFile::kMaxFileBytes + 1));
  const QString crowded = documents(QStringLiteral("crowded.lbl"));
  QStringList names;
  for (int i = 0; i < CompoundFileReader::kMaxEntries; ++i)
    names << QStringLiteral("Unused %1").arg(i);
  QFile file(crowded);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write(compoundfiles::EmptyStreams(names, compoundfiles::Siblings::ToTheRight));
  file.close();

  const std::pair<QString, const char*> refusals[] = {
      {grown, "more than the 256 MiB a compound file may hold"},
      {crowded, "more than 65536 entries"},
  };
  for (const auto& [path, reason] : refusals) {
    auto told = std::make_shared<QString>();
    openRefused(user, path, told);
    ASSERT_TRUE(user.Go()) << user.Failure().toStdString();
    EXPECT_TRUE(told->contains(path) && told->contains(QLatin1String(reason))) << told->toStdString();
    EXPECT_EQ(app().GetChildCount(), 1) << "no window for " << path.toStdString();
    ASSERT_NE(activeLabel(), nullptr);
    EXPECT_EQ(activeLabel()->GetObjects().size(), 2u) << "the box drawn after the save is kept";
  }
  closeUnsaved(user);
  ASSERT_TRUE(user.Go()) << user.Failure().toStdString();
}

}  // namespace
}  // namespace journeys
