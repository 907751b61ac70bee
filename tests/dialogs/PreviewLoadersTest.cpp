// The label open dialog's preview: a label and a stock saved by the program show their texts and
// picture, and damaged or hand-made files show what can be trusted of them: the texts of an old
// label, no picture for a size of 0, a size beyond the stream or bytes that are no DIB, nothing
// for a folder named like a label.
#include "dialogs/PreviewLoaders.h"
#include "dialogs/TLabelOpenDialog.h"

#include "core/TDeskTop.h"
#include "label/TLabel.h"
#include "outside/common/TIO.h"
#include "platform/CompoundFile.h"
#include "platform/TXOwl.h"
#include "storage/TStockDocument.h"
#include "storage/voraDocument.h"
#include "support/ErrorServerSandbox.h"
#include "support/ShippedLabelPrinters.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <functional>
#include <string>

#include <gtest/gtest.h>

namespace {

// The bytes of a typed stream written by write.
QByteArray Typed(const std::function<void(TIO&)>& write) {
  MemoryByteOutput out;
  TIO io(nullptr, &out);
  write(io);
  io.Close();
  return out.data();
}

void WriteTexts(TIO& io, const char* title) {
  io.Write(title, nullptr, 1);
  io.Write("Shelf edge", nullptr, 1);
  io.Write("Ann", nullptr, 1);
}

QByteArray PreviewRecord(unsigned long size, const QByteArray& bytes) {
  return Typed([&](TIO& io) {
    io.Write(size, nullptr);
    if (!bytes.isEmpty())
      io.Write(bytes.constData(), long(bytes.size()), nullptr);
  });
}

QByteArray SmallDib() { return TDib(8, 4, 24).ToPacked(); }

class PreviewLoaders : public ::testing::Test, private ShippedLabelPrinters, protected ErrorServerSandbox {
protected:
  void SetUp() override { ASSERT_TRUE(dir.isValid()); }

  QString path(const QString& name) const { return dir.filePath(name); }

  void describe(TLabel& label) {
    TLabelSettings& s = label.GetSettings();
    s.Title = "Crate";
    s.Description = "Shelf edge";
    s.Author = "Ann";
  }

  // A label file saved by the document with its previews.
  QString saveLabel() {
    DeskTop.bSavePreview = true;
    voraDocument document;
    document.SetDocPath(path("crate.lbl"));
    document.InitDoc();
    describe(*document.GetLabel());
    document.SetDirty();
    EXPECT_TRUE(document.Commit(true));
    return document.GetDocPath();
  }

  QString saveStock() {
    DeskTop.bSavePreview = true;
    TStockDocument document;
    document.SetDocPath(path("roll.stk"));
    EXPECT_TRUE(document.InitDoc());
    describe(*document.GetLabel());
    document.SetDirty();
    EXPECT_TRUE(document.Commit(true));
    return document.GetDocPath();
  }

  // A compound file of a "Contents" stream and, when given, a "VORA Preview" stream.
  QString writeCompound(const QString& name, const QByteArray& contents, const QByteArray* preview) {
    auto file = CompoundFile::create(path(name));
    file->root().setStreamData(QStringLiteral("Contents"), contents);
    if (preview)
      file->root().setStreamData(QStringLiteral("VORA Preview"), *preview);
    file->commit();
    return path(name);
  }

  QString writeFile(const QString& name, const QByteArray& bytes) {
    QFile file(path(name));
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    return path(name);
  }

  QTemporaryDir dir;
};

TEST_F(PreviewLoaders, ASavedLabelAndStockShowTheirTextsAndPicture) {
  for (const QString& file : {saveLabel(), saveStock()}) {
    TLabelOpenDialog dialog;
    EXPECT_EQ(dialog.SelectionChange(file), 1);
    ASSERT_NE(dialog.GetPreview(), nullptr) << file.toStdString();
    EXPECT_GT(dialog.GetPreview()->Width(), 0);
    EXPECT_EQ(dialog.GetText(TLabelOpenDialog::AuthorText), QStringLiteral("Ann"));
    EXPECT_EQ(dialog.GetText(TLabelOpenDialog::DescriptionText), QStringLiteral("Shelf edge"));
    EXPECT_EQ(dialog.GetText(TLabelOpenDialog::TitleText), QStringLiteral("Crate"));
  }
  EXPECT_TRUE(reports.empty());
}

// Hand-made label files: the header, the texts and the picture record each as a case.
struct LabelCase {
  std::string name;
  bool header;
  bool previewStream;
  unsigned long claimedSize;
  QByteArray previewBytes;
  bool picture;
};

class PreviewLabelFile : public PreviewLoaders, public ::testing::WithParamInterface<LabelCase> {};

TEST_P(PreviewLabelFile, ShowsWhatCanBeTrusted) {
  const LabelCase& c = GetParam();
  const QByteArray contents = Typed([&](TIO& io) {
    if (c.header) {
      io.Write("Quintaral", nullptr, 1);
      io.Write(30, nullptr);
    }
    WriteTexts(io, "Crate");
  });
  const QByteArray preview = PreviewRecord(c.claimedSize, c.previewBytes);
  TVoraLoader loader;
  loader.SetDocPath(writeCompound(QStringLiteral("made.lbl"), contents, c.previewStream ? &preview : nullptr));
  ASSERT_TRUE(loader.Open(0));
  EXPECT_EQ(loader.Title, "Crate");
  EXPECT_EQ(loader.Description, "Shelf edge");
  EXPECT_EQ(loader.Author, "Ann");
  EXPECT_EQ(loader.Preview != nullptr, c.picture);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PreviewLabelFile,
    ::testing::Values(LabelCase{"WithPicture", true, true, ulong(SmallDib().size()), SmallDib(), true},
                      // A label of version 0 has no header: its texts open the stream.
                      LabelCase{"VersionZero", false, true, ulong(SmallDib().size()), SmallDib(), true},
                      LabelCase{"NoPreviewStream", true, false, 0, {}, false},
                      LabelCase{"SizeZero", true, true, 0, {}, false},
                      LabelCase{"BytesThatAreNoDib", true, true, 64, QByteArray(64, '\x7f'), false},
                      // A size beyond the stream is not allocated; the texts still show.
                      LabelCase{"SizeBeyondTheStream", true, true, 0xFFFFFF00ul, SmallDib(), false},
                      LabelCase{"SizeBeyondTheBound", true, true, ulong(TPreviewLoader::kMaxPreviewBytes + 1),
                                SmallDib(), false}),
    [](const ::testing::TestParamInfo<LabelCase>& info) { return info.param.name; });

TEST_F(PreviewLoaders, LongTextsAreCutTo255Characters) {
  const QByteArray longTitle(300, 'T');
  TVoraLoader loader;
  loader.SetDocPath(writeCompound(QStringLiteral("long.lbl"), Typed([&](TIO& io) { WriteTexts(io, longTitle.constData()); }),
                                  nullptr));
  ASSERT_TRUE(loader.Open(0));
  EXPECT_EQ(loader.Title, longTitle.left(TPreviewLoader::kMaxTextLength));
}

TEST_F(PreviewLoaders, AnOldStockHasNoInlinePicture) {
  TStockLoader loader;
  loader.SetDocPath(writeFile(QStringLiteral("old.stk"), Typed([](TIO& io) {
                                io.Write("Quintaral", nullptr, 1);
                                io.Write(TStockLoader::kLastVersionWithoutPreview, nullptr);
                                WriteTexts(io, "Roll");
                              })));
  ASSERT_TRUE(loader.Open(0));
  EXPECT_EQ(loader.Title, "Roll");
  EXPECT_EQ(loader.Author, "Ann");
  EXPECT_EQ(loader.Preview, nullptr);
}

// A stock's texts come after its picture: a size beyond the file is a read error, reported.
TEST_F(PreviewLoaders, AStockClaimingMoreThanItsFileIsAReadError) {
  TStockLoader loader;
  loader.SetDocPath(writeFile(QStringLiteral("claims.stk"), Typed([](TIO& io) {
                                io.Write("Quintaral", nullptr, 1);
                                io.Write(30, nullptr);
                                io.Write(0x7FFFFFFFul, nullptr);
                                WriteTexts(io, "Roll");
                              })));
  EXPECT_FALSE(loader.Open(0));
  EXPECT_EQ(loader.Preview, nullptr);
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_EQ(reports.front().id, TStockLoader::kOpenError);
  EXPECT_THROW(TStockLoader().Open(0, path("missing.stk")), TXOwl);
}

// Files the dialog cannot read leave the texts as they were and show no picture, without a message;
// a label grown beyond the largest size a label file may have is not read at all.
TEST_F(PreviewLoaders, UnreadableSelectionsKeepTheTexts) {
  TLabelOpenDialog dialog;
  const QString label = saveLabel();
  dialog.SelectionChange(label);
  ASSERT_NE(dialog.GetPreview(), nullptr);
  ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("folder.lbl")));
  ASSERT_TRUE(QFile::copy(label, path("grown.lbl")));
  ASSERT_TRUE(QFile::resize(path("grown.lbl"), CompoundFile::kMaxFileBytes + 1));
  const QString unreadable[] = {path("folder.lbl"), path("missing.lbl"), path("grown.lbl"),
                                writeFile(QStringLiteral("text.lbl"), "[GENERAL]\nMagic=Corvane\n"),
                                writeFile(QStringLiteral("cut.stk"), QByteArray("\x01\x02", 2)),
                                writeFile(QStringLiteral("notes.txt"), "Crate")};
  for (const QString& file : unreadable) {
    EXPECT_EQ(dialog.SelectionChange(file), 1);
    EXPECT_EQ(dialog.GetPreview(), nullptr) << file.toStdString();
    EXPECT_EQ(dialog.GetText(TLabelOpenDialog::TitleText), QStringLiteral("Crate")) << file.toStdString();
  }
}

}  // namespace
