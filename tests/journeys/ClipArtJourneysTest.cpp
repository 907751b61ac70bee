// The clip-art tool in the assembled program: a click on the label opens the gallery alone, the
// one shipped with the program or the user's own gallery below the installation folder the machine
// names; the picture chosen there is placed on the label.
#include "journeys/AssembledProgram.h"

#include "objects/TGraphics.h"
#include "platform/Registry.h"
#include "platform/ShippedData.h"
#include "support/ClipArtFolder.h"

#include <QLineEdit>

namespace journeys {
namespace {

constexpr const char* kProgramKey = "SOFTWARE\\Quendal\\Corvane\\5.0";

class ClipArt : public AssembledProgram {
protected:
  void TearDown() override {
    if (auto key = RegistryKey::open(RegistryRoot::LocalMachine, QLatin1String(kProgramKey), RegistryKey::Access::ReadWrite, false))
      key->deleteValue(QStringLiteral("DESTINATION"));
  }

  // A new label, the clip-art tool, a click on the label; in the gallery the category, its first
  // picture, OK. The path the gallery showed for the picture.
  static QString placeFromGallery(UserSteps& user, const QString& category) {
    auto shown = std::make_shared<QString>();
    newLabel(user);
    chooseTool(user, voraView::CmObjectGraphicsClipartId);
    dragOnLabel(user, TLPoint(1000, 1000), TLPoint(1000, 1000));
    user.In("TGalleryForm", [category, shown](QWidget& gallery) {
      // The gallery is the one window the tool opens.
      QStringList shownWindows;
      for (QWidget* window : QApplication::topLevelWidgets())
        if (window->isVisible() && window != frame() && !qobject_cast<QMenu*>(window))
          shownWindows << window->objectName();
      EXPECT_EQ(shownWindows, QStringList{QStringLiteral("TGalleryForm")});
      GalleryAnswer::ChooseCategory(gallery, category);
      const QList<QWidget*> thumbnails = GalleryAnswer::Thumbnails(gallery);
      ASSERT_FALSE(thumbnails.isEmpty()) << category.toStdString() << " shows no picture";
      QTest::mouseClick(thumbnails.front(), Qt::LeftButton);
      *shown = gallery.findChild<QLineEdit*>(QStringLiteral("EFileName"))->text();
      click(gallery.findChild<QPushButton*>(QStringLiteral("bOK")));
    });
    answerIfAsked(user, QMessageBox::Yes);
    EXPECT_TRUE(user.Go()) << user.Failure().toStdString();
    return *shown;
  }
  // The one picture on the active label, or none.
  static const TGraphics* placedPicture() {
    const TGraphics* found = nullptr;
    for (const TObject* object : activeLabel()->GetObjects())
      if (object->Kind == TObject::KindPicture)
        found = static_cast<const TGraphics*>(object);
    return found;
  }
  static void closeUnsaved(UserSteps& user) {
    user.At(*frame(), QStringLiteral("File > Close"), [](QWidget&) { chooseMenuItem(voraDocManager::CM_FILECLOSE); });
    answerBox(user, QMessageBox::No);
    user.When(QStringLiteral("no design window"), [] { return activeView() ? nullptr : frame(); }, [](QWidget&) {});
    ASSERT_TRUE(user.Go()) << user.Failure().toStdString();
  }
};

TEST_F(ClipArt, TheShippedGalleryPlacesItsPicture) {
  UserSteps user;
  const QString shown = placeFromGallery(user, QStringLiteral("Handling marks"));
  EXPECT_TRUE(shown.startsWith(ShippedData::folder() + QStringLiteral("/clipart/handling/"))) << shown.toStdString();
  ASSERT_NE(placedPicture(), nullptr);
  EXPECT_EQ(placedPicture()->FileName.GetWide(), shown);
  ASSERT_NE(placedPicture()->pDib, nullptr) << "the picture was not read";
  EXPECT_GT(placedPicture()->pDib->Width(), 0);
  closeUnsaved(user);
}

// The folder the machine names as the installation holds the user's own gallery.
TEST_F(ClipArt, TheUsersOwnGalleryBelowTheInstallationFolderIsShown) {
  const QTemporaryDir installation;
  ClipArtFolder own;
  own.AddPicture(QStringLiteral("animals/cat.png"), QSize(40, 30), Qt::blue);
  ASSERT_TRUE(QFile::link(own.Root(), QDir(installation.path()).filePath(QStringLiteral("ClipArt"))));
  auto key = RegistryKey::open(RegistryRoot::LocalMachine, QLatin1String(kProgramKey), RegistryKey::Access::ReadWrite, true);
  ASSERT_TRUE(key && key->setValue(QStringLiteral("DESTINATION"), RegistryValue::fromString(installation.path())));

  UserSteps user;
  const QString shown = placeFromGallery(user, QStringLiteral("Animals"));
  EXPECT_EQ(shown, installation.path() + QStringLiteral("/ClipArt/animals/cat.png"));
  ASSERT_NE(placedPicture(), nullptr);
  EXPECT_EQ(placedPicture()->FileName.GetWide(), shown);
  closeUnsaved(user);
}

}  // namespace
}  // namespace journeys
