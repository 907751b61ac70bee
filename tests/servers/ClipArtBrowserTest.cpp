// The gallery's automation object with its window, offscreen: Init and Open as a client calls them
// (member ids 1 and 2), the user's answers given through the window's widgets.

#include "platform/Registry.h"
#include "servers/gallery/TClipArtBrowser.h"
#include "servers/gallery/ui/TGalleryForm.h"
#include "support/ClipArtFolder.h"
#include "support/RegistrySandbox.h"

#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>

#include <gtest/gtest.h>

namespace {

// The gallery keeps its size and last category here, under the current user.
const QString kSettingsKey = QStringLiteral("Software\\Quendal\\Corvane\\5.0\\DESKTOP");

// The arguments go by position: language, OEM row, root folder. A failing Init comes back as an
// AutoError, which is left to the caller.
void Init(AutoObject& browser, int language, int oem, const QString& root) {
  AutoArgs args{AutoVariant(qint32(language)), AutoVariant(qint32(oem)), AutoVariant(root)};
  browser.Invoke(TClipArtBrowser::kInitId, AutoCallKind::Method, args);
}

// The name goes in and out: it is passed as the second argument and read back from the same place
// after the call. The result is 1 for a chosen picture and 0 for cancel.
qint32 Open(AutoObject& browser, QString& name) {
  AutoArgs args{AutoVariant(qint32(0)), AutoVariant(name)};
  const qint32 result = browser.Invoke(TClipArtBrowser::kOpenId, AutoCallKind::Method, args).ToLong();
  name = args[1].ToString();
  return result;
}

// ASSERT_NE leaves this function only, so after a missing button the caller goes on, with the
// failure recorded.
void Click(QWidget& gallery, const char* button) {
  auto* found = gallery.findChild<QPushButton*>(QString::fromLatin1(button));
  ASSERT_NE(found, nullptr) << button;
  QTest::mouseClick(found, Qt::LeftButton);
}

class ClipArtBrowserTest : public RegistrySandbox {
protected:
  // The sandbox is set up first, before anything can touch the registry. Sorted by file name the
  // pictures are bird, cat, dog, fish, which gives the indexes 0 to 3 used by the tests.
  void SetUp() override {
    RegistrySandbox::SetUp();
    InstallGalleryForm();
    clipArt.AddPicture("animals/cat.png", QSize(40, 30));
    clipArt.AddPicture("animals/dog.jpg", QSize(30, 40));
    clipArt.AddGif("animals/bird.gif");
    clipArt.AddWmf("animals/fish.wmf", TRect(0, 0, 1440, 720));
  }
  // The gallery is set on the class, not on one browser, so it would otherwise carry over into the
  // next test.
  void TearDown() override {
    TClipArtBrowser::SetGallery(nullptr);
    RegistrySandbox::TearDown();
  }
  // A missing value gives -1, which lets a test tell "not stored" from a stored 0.
  qint32 Setting(const char* name) {
    const std::optional<RegistryValue> value = key(RegistryRoot::CurrentUser, kSettingsKey).value(name);
    return value ? qint32(value->number) : -1;
  }

  ClipArtFolder clipArt;
  TClipArtBrowser browser;
};

// Both languages use the same browser, so the second Init must replace the names of the first. The
// answer is set up before Open, because Open returns only once the window is closed.
TEST_F(ClipArtBrowserTest, CategoriesAreNamedInTheLanguageOfInit) {
  for (const auto& [language, first] : {std::pair{4, "Tiere"}, std::pair{1, "Animals"}}) {
    Init(browser, language, 10, clipArt.Root());
    QStringList names;
    GalleryAnswer answer([&](QWidget& gallery) {
      auto* groups = gallery.findChild<QTreeWidget*>("Groups");
      for (int i = 0; i < groups->topLevelItemCount(); ++i)
        names << groups->topLevelItem(i)->text(0);
      // Cancelling closes the window, so Open gives 0 and the loop can go on.
      Click(gallery, "Button2");
    });
    QString name;
    EXPECT_EQ(Open(browser, name), 0);
    EXPECT_EQ(names, QStringList({first, "Food"}));
  }
}

// The sandbox holds no stored size here, so the 550 by 438 checked at the end is the window's own
// starting size.
TEST_F(ClipArtBrowserTest, OkGivesThePathBelowTheRootAndStoresTheWindow) {
  Init(browser, 4, 10, clipArt.Root());
  GalleryAnswer answer([](QWidget& gallery) {
    // The shipped dictionary shows the German texts.
    EXPECT_EQ(gallery.findChild<QPushButton*>("Button2")->text(), "Abbrechen");
    GalleryAnswer::ChooseCategory(gallery, "Tiere");
    // Every kind of picture gets its thumbnail; the file names sort them.
    ASSERT_EQ(GalleryAnswer::Thumbnails(gallery).size(), 4);
    // Choosing a category is not enough; a picture has to be picked before OK can be pressed.
    EXPECT_FALSE(gallery.findChild<QPushButton*>("bOK")->isEnabled());
    // Index 1 is cat.png, as bird.gif sorts before it.
    QTest::mouseClick(GalleryAnswer::Thumbnails(gallery)[1], Qt::LeftButton);
    Click(gallery, "bOK");
  });
  QString name = "before";
  EXPECT_EQ(Open(browser, name), 1);
  EXPECT_EQ(name, clipArt.Root() + "/animals/cat.png");
  EXPECT_EQ(Setting("ClipArtW"), 550);
  EXPECT_EQ(Setting("ClipArtH"), 438);
  EXPECT_EQ(Setting("ClipArtGroup"), 1);
}

// The settings must be in the registry before Open, as the window takes its size and category from
// there.
TEST_F(ClipArtBrowserTest, ADoubleClickChoosesButLeavesTheStoredWindow) {
  RegistryKey settings = key(RegistryRoot::CurrentUser, kSettingsKey);
  settings.setValue("ClipArtW", RegistryValue::fromDWord(600));
  settings.setValue("ClipArtH", RegistryValue::fromDWord(500));
  settings.setValue("ClipArtGroup", RegistryValue::fromDWord(1));
  Init(browser, 1, 10, clipArt.Root());
  GalleryAnswer answer([](QWidget& gallery) {
    EXPECT_EQ(gallery.size(), QSize(600, 500));
    // The stored category is open at once.
    ASSERT_EQ(GalleryAnswer::Thumbnails(gallery).size(), 4);
    // Changes the size so that storing it would be noticed: the values checked at the end must
    // still be 600 and 500, not 700 and 520.
    gallery.resize(700, 520);
    QTest::mouseDClick(GalleryAnswer::Thumbnails(gallery)[2], Qt::LeftButton);
  });
  QString name;
  EXPECT_EQ(Open(browser, name), 1);
  EXPECT_EQ(name, clipArt.Root() + "/animals/dog.jpg");
  EXPECT_EQ(Setting("ClipArtW"), 600);
  EXPECT_EQ(Setting("ClipArtH"), 500);
}

// A picture is picked before cancelling, to show that the choice is not passed on. The missing
// ClipArtGroup shows that cancelling stores nothing either.
TEST_F(ClipArtBrowserTest, CancelLeavesTheNameAndNoWindowAnswersAsCancel) {
  Init(browser, 1, 10, clipArt.Root());
  GalleryAnswer cancel([](QWidget& gallery) {
    GalleryAnswer::ChooseCategory(gallery, "Animals");
    QTest::mouseClick(GalleryAnswer::Thumbnails(gallery)[0], Qt::LeftButton);
    Click(gallery, "Button2");
  });
  QString name = "kept";
  EXPECT_EQ(Open(browser, name), 0);
  EXPECT_EQ(name, "kept");
  EXPECT_TRUE(cancel.Answered());
  // Nobody to answer a window.
  TClipArtBrowser::SetGallery(nullptr);
  EXPECT_EQ(Open(browser, name), 0);
  EXPECT_EQ(name, "kept");
  EXPECT_EQ(Setting("ClipArtGroup"), -1);
}

// The prepared answer would cancel a window opened by mistake, so the test would fail and not wait
// forever.
TEST_F(ClipArtBrowserTest, OpenBeforeInitFailsWithoutAWindow) {
  GalleryAnswer never([](QWidget& gallery) { Click(gallery, "Button2"); });
  QString name;
  try {
    Open(browser, name);
    FAIL() << "Open before Init";
  } catch (const AutoError& error) {
    EXPECT_EQ(error.Code(), AutoErrorCode::ServerFailure);
    EXPECT_FALSE(error.Text().isEmpty());
  }
  EXPECT_FALSE(never.Answered());
  // An OEM row that does not exist fails Init with its reason.
  try {
    // The other tests use row 10. The number in the message shows that the error names the row
    // asked for.
    Init(browser, 1, 11, clipArt.Root());
    FAIL() << "row 11";
  } catch (const AutoError& error) {
    EXPECT_EQ(error.Code(), AutoErrorCode::ServerFailure);
    EXPECT_TRUE(error.Text().contains("11"));
  }
  // After the failed Init there is no data module, so the browser is not left half set up.
  EXPECT_EQ(browser.DataModule(), nullptr);
}

// The help file is looked up again at each Init: German is asked for while only the English file
// is there, then again once the German one exists.
TEST_F(ClipArtBrowserTest, InitKeepsOneDataModuleAndFallsBackToTheEnglishHelp) {
  QTemporaryDir install;
  key(RegistryRoot::LocalMachine, "SOFTWARE\\Quendal\\Corvane\\5.0")
      .setValue("DESTINATION", RegistryValue::fromString(install.path()));
  // This creates a folder of that name, which is enough here, as the test checks the path and
  // doesn't open the help.
  QDir(install.path()).mkpath("bin/QORVELENG.help");
  Init(browser, 4, 10, clipArt.Root());
  const TDM* first = browser.DataModule();
  EXPECT_EQ(browser.HelpFile(), install.path() + "/bin/QORVELENG.help");
  // The dictionary has its own language numbers: 4 at Init gives 3, and 1 gives 25.
  EXPECT_EQ(first->Dictionary.Language(), 3);
  QDir(install.path()).mkpath("bin/QORVELGER.help");
  Init(browser, 4, 10, clipArt.Root());
  // The same pointer shows that the data module is kept and updated, so references to it stay
  // valid over a second Init.
  EXPECT_EQ(browser.DataModule(), first);
  EXPECT_EQ(browser.HelpFile(), install.path() + "/bin/QORVELGER.help");
  Init(browser, 1, 10, clipArt.Root());
  EXPECT_EQ(browser.DataModule(), first);
  EXPECT_EQ(first->Dictionary.Language(), 25);
}

}  // namespace
