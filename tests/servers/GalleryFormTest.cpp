// The gallery window's thumbnails, preview and help, offscreen, on the pictures of a real clip-art
// folder and on grabbed pixels.

#include "platform/PlatformLog.h"
#include "platform/Registry.h"
#include "servers/gallery/ThumbnailLayout.h"
#include "servers/gallery/ui/TGalleryForm.h"
#include "support/ClipArtFolder.h"
#include "support/RegistrySandbox.h"

#include <QDesktopServices>
#include <QGuiApplication>
#include <QScreen>
#include <QFrame>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QTest>
#include <QTreeWidget>
#include <QUrl>

#include <stdexcept>

#include <gtest/gtest.h>

namespace {

// Checks how the gallery fits pictures into a grid of small panels, reads them in slices, previews
// a clicked one and opens its help pages. The arithmetic of ThumbnailLayout is tested without a
// window; the tests that need pictures fill a clip-art folder, open a form on it with Form() and
// then pick a category, which starts the reading. ChooseCategory serves tests that want the
// finished thumbnails, StartCategory those that look at the window while it is still reading. The
// fixture collects the platform log and keeps the registry in a sandbox, from which the form takes
// its window size and the names to ignore.
struct PanelCase {
  const char* name;
  QSize picture;
  QSize panel;
  QPoint offset;
};

class ThumbnailPanelTest : public ::testing::TestWithParam<PanelCase> {};

TEST_P(ThumbnailPanelTest, KeepsTheProportionsCentredInTheCell) {
  const QSize panel = ThumbnailLayout::PanelSize(GetParam().picture);
  EXPECT_EQ(panel, GetParam().panel);
  // An empty panel is never placed, so it has no offset to compare.
  if (!panel.isEmpty()) {
    EXPECT_EQ(ThumbnailLayout::PanelOffset(panel), GetParam().offset);
  }
}

// The longer side becomes 50 and the other follows in proportion, rounded down: 400 x 100 gives
// 100 * 50 / 400 = 12, set (50 - 12) / 2 = 19 pixels into the cell. For 1000 x 10 the result would
// be 0 and is raised to 1, with an offset of 49 / 2 = 24.
INSTANTIATE_TEST_SUITE_P(Pictures, ThumbnailPanelTest,
                         ::testing::Values(PanelCase{"Wide", {400, 100}, {50, 12}, {0, 19}},
                                           PanelCase{"Tall", {100, 400}, {12, 50}, {19, 0}},
                                           PanelCase{"Square", {3000, 3000}, {50, 50}, {0, 0}},
                                           // A very thin picture keeps a panel of one pixel.
                                           PanelCase{"Thin", {1000, 10}, {50, 1}, {0, 24}},
                                           // Pictures of no size get no panel (once a division by zero).
                                           PanelCase{"NoWidth", {0, 10}, {}, {}}, PanelCase{"NoHeight", {10, 0}, {}, {}}),
                         [](const auto& info) { return std::string(info.param.name); });

class GalleryFormTest : public RegistrySandbox {
protected:
  void SetUp() override {
    RegistrySandbox::SetUp();
    PlatformLog::SetWriter([this](const QByteArray& line) { log << line; });
  }
  void TearDown() override {
    // The writer holds a pointer to this fixture, so it has to go before the fixture does.
    PlatformLog::SetWriter(nullptr);
    RegistrySandbox::TearDown();
  }
  // Loads the categories by an explicit call before showing the window. The request points at the
  // fixture's dictionary, so the form must not outlive the test.
  std::unique_ptr<TGalleryForm> Form(const QString& root, const QString& helpFile = QString()) {
    auto form = std::make_unique<TGalleryForm>(nullptr, GalleryRequest{0, &dictionary, 10, 1, root, helpFile});
    form->LoadCategories();
    form->show();
    return form;
  }
  // Finds the panels by object name in the order they were created, which the tests take as the
  // order of the pictures.
  static QList<QFrame*> Panels(TGalleryForm& form) { return form.findChildren<QFrame*>("ThumbPanel"); }

  TDictionary dictionary{QStringLiteral("pondrel.mld")};
  QList<QByteArray> log;
};

TEST_F(GalleryFormTest, AWidePictureSitsInAFlatPanelInTheMiddleOfItsCell) {
  ClipArtFolder clipArt;
  clipArt.AddPicture("food/wide.png", QSize(400, 100), Qt::blue);
  const auto form = Form(clipArt.Root());
  GalleryAnswer::ChooseCategory(*form, "Food");
  ASSERT_EQ(Panels(*form).size(), 1);
  // The first cell starts at (5, 5), and a panel 12 pixels high is set 19 further down, so it
  // covers the rows 24 to 35. The pixels probed below lie inside it at 30, above it at 22 and
  // under it at 37.
  EXPECT_EQ(Panels(*form)[0]->geometry(), QRect(5, 24, 50, 12));
  const QImage shown = form->findChild<QScrollArea*>("Thumbs")->widget()->grab().toImage();
  EXPECT_EQ(shown.pixelColor(30, 30), QColor(Qt::blue));
  EXPECT_NE(shown.pixelColor(30, 22), QColor(Qt::blue)) << "above the panel";
  EXPECT_NE(shown.pixelColor(30, 37), QColor(Qt::blue)) << "below the panel";
  // Clicked, it fills the preview's width, proportions kept, in the middle of the panel's height.
  QTest::mouseClick(form->Thumbnails()[0], Qt::LeftButton);
  auto* preview = form->findChild<QLabel*>("Preview");
  EXPECT_EQ(preview->width(), form->findChild<QFrame*>("ClipPanel")->contentsRect().width() - 5);
  // The picture is 400 x 100, so its height is a quarter of whatever width the preview gets.
  EXPECT_EQ(preview->height(), preview->width() / 4);
  EXPECT_EQ(form->findChild<QLineEdit*>("EFileName")->text(), clipArt.Path("food/wide.png"));
  EXPECT_TRUE(form->findChild<QPushButton*>("bOK")->isEnabled());
}

TEST_F(GalleryFormTest, SixThumbnailsMakeARowEachKeptAtItsPanelsSize) {
  ClipArtFolder clipArt;
  clipArt.AddPicture("food/a.jpg", QSize(3000, 3000));
  clipArt.AddPicture("food/b.png", QSize(1000, 1000));
  for (const char* name : {"c.png", "d.png", "e.png", "f.png", "g.png"})
    clipArt.AddPicture(QString("food/") + name, QSize(20, 20));
  const auto form = Form(clipArt.Root());
  GalleryAnswer::ChooseCategory(*form, "Food");
  const QList<QFrame*> panels = Panels(*form);
  ASSERT_EQ(panels.size(), 7);
  // A cell of 50 with a gap of 5 gives a step of 55. The sixth panel starts at 5 + 55 * 5 = 280,
  // and the seventh moves to the next row at y = 60.
  for (int i = 0; i < 6; ++i)
    EXPECT_EQ(panels[i]->pos(), QPoint(5 + 55 * i, 5)) << i;
  EXPECT_EQ(panels[6]->pos(), QPoint(5, 60));
  // Large pictures are scaled down and the 20 x 20 ones scaled up, so all of them end at 50 x 50.
  for (TGalleryThumb* thumb : form->Thumbnails())
    EXPECT_EQ(thumb->Picture().size(), QSize(50, 50)) << thumb->Tag();
  // A wider window takes more in a row.
  form->resize(700, 438);
  // The resize alone has to lay the panels out again: the seventh moves from the second row to x =
  // 335 in the first.
  EXPECT_EQ(Panels(*form)[6]->pos(), QPoint(5 + 55 * 6, 5));
}

TEST_F(GalleryFormTest, IgnoredNamesUnreadableAndEmptyPicturesGetNoThumbnail) {
  // Despite the name of the value, the text is matched anywhere in the file name and without
  // regard to case: small_S.png and x_s_y.png are both left out.
  key(RegistryRoot::CurrentUser, "Software\\Quendal\\Corvane\\5.0\\DESKTOP")
      .setValue("IgnoreEnding", RegistryValue::fromString("_s"));
  ClipArtFolder clipArt;
  clipArt.AddPicture("food/plain.png", QSize(20, 20));
  clipArt.AddPicture("food/small_S.png", QSize(20, 20));
  clipArt.AddPicture("food/x_s_y.png", QSize(20, 20));
  clipArt.Write("food/broken.png", "no picture");
  // A metafile whose bounds have no width can be read but has no proportions to keep. The next one
  // is 2 to 1, hence its thumbnail of 50 x 25.
  clipArt.AddWmf("food/empty.wmf", TRect(0, 0, 0, 720));
  clipArt.AddWmf("food/shape.wmf", TRect(0, 0, 1440, 720));
  const auto form = Form(clipArt.Root());
  GalleryAnswer::ChooseCategory(*form, "Food");
  EXPECT_EQ(form->FileList(), QStringList({clipArt.Path("food/plain.png"), clipArt.Path("food/shape.wmf")}));
  EXPECT_EQ(form->Thumbnails()[1]->Picture().size(), QSize(50, 25));
}

// Fifty camera-sized pictures: read a slice at a time while the window takes its events, each kept
// only as a thumbnail of its panel's size (once every decoded picture stayed whole: 7.7 MB each).
// The preview of a clicked one is read again, at the preview's size.
TEST_F(GalleryFormTest, FiftyLargePicturesAreReadBitByBitIntoThumbnailsOfTheirPanelsSize) {
  ClipArtFolder clipArt;
  clipArt.AddPicture("food/photo00.png", QSize(1600, 1200), Qt::darkGreen);
  // Copying one encoded file is much quicker than encoding fifty. The number is padded to two
  // digits, so photo01 to photo49 sort by name in numeric order.
  for (int i = 1; i < 50; ++i)
    ASSERT_TRUE(QFile::copy(clipArt.Path("food/photo00.png"), clipArt.Path(QStringLiteral("food/photo%1.png").arg(i, 2, 10, QLatin1Char('0')))));
  const auto form = Form(clipArt.Root());
  // Returns while pictures are still waiting, which the next checks rely on: the stop button is
  // visible and the progress text already knows the total.
  GalleryAnswer::StartCategory(*form, "Food");
  EXPECT_TRUE(form->IsLoading()) << "the window is not held until every picture is read";
  EXPECT_FALSE(form->findChild<QPushButton*>("bStop")->isHidden());
  EXPECT_TRUE(form->findChild<QLabel*>("Progress")->text().endsWith(" / 50"));
  GalleryAnswer::WaitForThumbnails(*form);
  ASSERT_EQ(form->Thumbnails().size(), 50);
  qsizetype bytes = 0;
  for (TGalleryThumb* thumb : form->Thumbnails()) {
    // 1200 * 50 / 1600 is 37.5, rounded down to 37.
    EXPECT_EQ(thumb->Picture().size(), QSize(50, 37));
    bytes += thumb->Picture().sizeInBytes();
  }
  // Allows each thumbnail a full 50 x 50 cell at 4 bytes a pixel, 500,000 bytes for all. A single
  // decoded picture of 1600 x 1200 would take 7,680,000 and break the limit alone.
  EXPECT_LE(bytes, 50 * 50 * 50 * 4) << "fifty thumbnails, not fifty pictures";
  QTest::mouseClick(form->Thumbnails()[7], Qt::LeftButton);
  const QPixmap preview = form->findChild<QLabel*>("Preview")->pixmap();
  EXPECT_EQ(preview.size(), form->findChild<QLabel*>("Preview")->size());
  EXPECT_EQ(preview.toImage().pixelColor(5, 5), QColor(Qt::darkGreen));
}

TEST_F(GalleryFormTest, StopEndsTheReadingWithTheThumbnailsReadSoFar) {
  ClipArtFolder clipArt;
  clipArt.AddPicture("food/photo00.png", QSize(1600, 1200));
  for (int i = 1; i < 50; ++i)
    ASSERT_TRUE(QFile::copy(clipArt.Path("food/photo00.png"), clipArt.Path(QStringLiteral("food/photo%1.png").arg(i, 2, 10, QLatin1Char('0')))));
  const auto form = Form(clipArt.Root());
  GalleryAnswer::StartCategory(*form, "Food");
  // The click is handled before this call returns, so the state can be checked at once.
  QTest::mouseClick(form->findChild<QPushButton*>("bStop"), Qt::LeftButton);
  EXPECT_FALSE(form->IsLoading());
  EXPECT_TRUE(form->findChild<QPushButton*>("bStop")->isHidden());
  const qsizetype read = form->Thumbnails().size();
  EXPECT_LT(read, 50);
  // A slice queued before the stop runs now and reads nothing.
  QCoreApplication::sendPostedEvents();
  // Runs what is driven by timers as well, which sendPostedEvents does not deliver.
  QCoreApplication::processEvents();
  EXPECT_EQ(form->Thumbnails().size(), read);
}

// A window size kept in the settings that is larger than the screen opens no larger than the screen.
TEST_F(GalleryFormTest, TheKeptWindowSizeIsBoundedByTheScreen) {
  key(RegistryRoot::CurrentUser, "Software\\Quendal\\Corvane\\5.0\\DESKTOP")
      .setValue("ClipArtW", RegistryValue::fromDWord(100000));
  key(RegistryRoot::CurrentUser, "Software\\Quendal\\Corvane\\5.0\\DESKTOP")
      .setValue("ClipArtH", RegistryValue::fromDWord(100000));
  ClipArtFolder clipArt;
  const auto form = Form(clipArt.Root());
  const QSize screen = QGuiApplication::primaryScreen()->availableSize();
  // The designed size is the lower limit: on a screen smaller than that the window keeps the
  // designed size, so the bound is the larger of the two.
  EXPECT_LE(form->width(), std::max(screen.width(), TGalleryForm::kDesignedClientSize.width()));
  EXPECT_LE(form->height(), std::max(screen.height(), TGalleryForm::kDesignedClientSize.height()));
  EXPECT_GT(form->width(), TGalleryForm::kDesignedClientSize.width() - 1);
}

TEST_F(GalleryFormTest, FoldersOutsideTheRootAreNotListed) {
  QTemporaryDir outside;
  QImage(20, 20, QImage::Format_RGB32).save(QDir(outside.path()).filePath("secret.png"));
  // The path from the temp folder to the outside folder; with "../" before it, Location climbs out
  // of the clip-art root.
  const QString away = QDir(QDir::tempPath()).relativeFilePath(outside.path());
  ClipArtFolder clipArt("[GROUP0]\nName=R\nnSubGroups=2\nSubGroups=1,2\n[GROUP1]\nName=Up\nLocation=../" + away.toUtf8() +
                        "\n[GROUP2]\nName=Link\nLocation=link\n");
  // The link's own path lies inside the root and only its target is outside, so comparing the
  // paths as written would let it through.
  ASSERT_TRUE(QFile::link(outside.path(), clipArt.Path("link")));
  const auto form = Form(clipArt.Root());
  for (const char* category : {"Up", "Link"}) {
    // Cleared for each category, so that exactly one refusal is counted for each.
    log.clear();
    GalleryAnswer::ChooseCategory(*form, category);
    EXPECT_TRUE(form->FileList().isEmpty()) << category;
    ASSERT_EQ(log.size(), 1) << category;
    EXPECT_TRUE(log[0].contains("not in the clip-art root")) << log[0].constData();
  }
}

// Records the help pages the gallery opens in the browser.
class GalleryHelpPages : public QObject {
  Q_OBJECT
public:
  QStringList urls;
public slots:
  // Keeps only the file name, as the folder is a temporary one with a new path on each run.
  void open(const QUrl& url) { urls << url.fileName(); }
};

TEST_F(GalleryFormTest, AnEmptyRootHasNoCategories) {
  const auto form = Form(QString());
  EXPECT_EQ(form->findChild<QTreeWidget*>("Groups")->topLevelItemCount(), 0);
}

TEST_F(GalleryFormTest, HelpShowsContext790OrTheDefaultTopic) {
  GalleryHelpPages opened;
  // Qt calls the slot by its name, which is why the class needs Q_OBJECT and a public slot. The
  // handler is removed again before the object goes out of scope.
  QDesktopServices::setUrlHandler("file", &opened, "open");
  QTemporaryDir help;
  ClipArtFolder clipArt;
  const auto form = Form(clipArt.Root(), help.path());
  auto* helpButton = form->findChild<QPushButton*>("Button3");
  QTest::mouseClick(helpButton, Qt::LeftButton);
  EXPECT_TRUE(opened.urls.isEmpty()) << "no pages";
  // The pages are added one at a time: with index.html alone the click falls back to it, and once
  // 790.html exists that page is preferred. F1 then opens the same page as the button, which makes
  // three entries.
  for (const char* page : {"index.html", "790.html"}) {
    QFile(QDir(help.path()).filePath(page)).open(QIODevice::WriteOnly);
    QTest::mouseClick(helpButton, Qt::LeftButton);
  }
  QTest::keyClick(form.get(), Qt::Key_F1);
  QDesktopServices::unsetUrlHandler("file");
  EXPECT_EQ(opened.urls, QStringList({"index.html", "790.html", "790.html"}));
}

// TMultiLangForm, the base of every server window, is not made without a dictionary.
TEST_F(GalleryFormTest, AFormNeedsADictionary) {
  try {
    // An empty request has no dictionary, so the constructor must throw; FAIL is reached only if
    // it does not. Catching the exception here lets the test compare its text too.
    TGalleryForm form(nullptr, GalleryRequest{});
    FAIL();
  } catch (const std::invalid_argument& error) {
    EXPECT_STREQ(error.what(), "Dictionary is nil!");
  }
}

}  // namespace

#include "GalleryFormTest.moc"
