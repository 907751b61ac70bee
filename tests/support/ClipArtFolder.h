#pragma once
// A clip-art root made by the test: the catalogue "pondrel.def" and picture files of every kind the
// gallery reads (PNG, JPEG, GIF, WMF), in category folders. GalleryAnswer answers the gallery window
// when it shows, as a user would, through its widgets' object names; it works for the gallery built
// into a test as for the one in the server library.

#include "platform/TMetaFilePict.h"
#include "support/MetaFileMaker.h"
#include "support/ModalAnswer.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>

#include <functional>

#include <gtest/gtest.h>

class ClipArtFolder {
public:
  // The catalogue of two categories: Animals (German "Tiere", folder "animals") and Food ("food").
  static QByteArray TwoCategories() {
    return "[GROUP0]\r\nName=Root\r\nnSubGroups=2\r\nSubGroups=1,2\r\n"
           "[GROUP1]\r\nName=Animals\r\nNameGER=Tiere\r\nLocation=animals\r\n"
           "[GROUP2]\r\nName=Food\r\nLocation=food\r\n";
  }

  explicit ClipArtFolder(const QByteArray& catalogue = TwoCategories()) {
    EXPECT_TRUE(dir.isValid());
    if (!catalogue.isNull())
      Write(QStringLiteral("pondrel.def"), catalogue);
  }

  QString Root() const { return dir.path(); }
  QString Path(const QString& relative) const { return QDir(dir.path()).filePath(relative); }

  void Write(const QString& relative, const QByteArray& bytes) const {
    const QString path = Path(relative);
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
    file.write(bytes);
  }
  // A picture of one colour, in the format named by the extension (PNG, JPG, BMP).
  void AddPicture(const QString& relative, const QSize& size, QColor colour = Qt::red) const {
    QImage image(size, QImage::Format_RGB32);
    image.fill(colour);
    QDir().mkpath(QFileInfo(Path(relative)).absolutePath());
    ASSERT_TRUE(image.save(Path(relative))) << relative.toStdString();
  }
  // A GIF of one pixel.
  void AddGif(const QString& relative) const {
    Write(relative, QByteArray::fromHex("47494638396101000100800000ff0000ffffff21f90401000000002c000000000100"
                                        "01000002024401003b"));
  }
  // A placeable Windows metafile of bounds in 1440ths of an inch (a zero width makes a picture of no size).
  void AddWmf(const QString& relative, const TRect& bounds) const {
    Write(relative, TMetaFilePict::FromBits(metafiles::MakeWmf(), bounds, 1440).ToPlaceableFile());
  }

private:
  QTemporaryDir dir;
};

// Runs answer on the gallery window once it is the modal window, from the event loop of its exec.
class GalleryAnswer : public ModalAnswer {
public:
  explicit GalleryAnswer(std::function<void(QWidget& gallery)> answer)
      : ModalAnswer("TGalleryForm", std::move(answer)) {}

  // Clicks the category of that name in the tree and waits for its thumbnails, as a user looks.
  static void ChooseCategory(QWidget& gallery, const QString& name) {
    StartCategory(gallery, name);
    WaitForThumbnails(gallery);
  }
  // Clicks the category of that name in the tree; its pictures are still being read.
  static void StartCategory(QWidget& gallery, const QString& name) {
    auto* groups = gallery.findChild<QTreeWidget*>(QStringLiteral("Groups"));
    ASSERT_NE(groups, nullptr);
    const QList<QTreeWidgetItem*> found = groups->findItems(name, Qt::MatchExactly | Qt::MatchRecursive);
    ASSERT_EQ(found.size(), 1) << name.toStdString();
    groups->scrollToItem(found.front());
    QTest::mouseClick(groups->viewport(), Qt::LeftButton, {}, groups->visualItemRect(found.front()).center());
  }
  // Waits while the gallery reads the category's pictures (its Stop button shows meanwhile).
  static void WaitForThumbnails(QWidget& gallery) {
    const auto* stop = gallery.findChild<QWidget*>(QStringLiteral("bStop"));
    ASSERT_NE(stop, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([stop] { return stop->isHidden(); }, 60000));
  }
  // The thumbnails in the order of their panels.
  static QList<QWidget*> Thumbnails(QWidget& gallery) {
    return gallery.findChildren<QWidget*>(QStringLiteral("Thumb"));
  }
};
