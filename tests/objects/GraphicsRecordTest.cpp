/*
 * Saves pictures into object records and reads them back in the binary, text and XML forms, then
 * gives the binary reader damaged records and records whose picture file is gone. A round trip
 * writes one object, may change the disk in between and reads into a fresh object, so the result
 * depends on the record and on the files present at reading time. The damage tests build the
 * record field by field; where a shape follows the picture, reading it whole shows that the
 * picture's reader stopped at the right place. The last group passes load failures to
 * TakePictureLoadFailure and checks whether the object is kept or dropped.
 */
#include "objects/PictureFixture.h"

#include "core/ProgramMode.h"
#include "objects/MissingPicture.h"
#include "objects/TRectangle.h"
#include "outside/common/TIO.h"
#include "outside/servers/ErrorLogServer.h"
#include "platform/ByteStream.h"
#include "support/RecordForms.h"

#include <memory>

namespace {

using recordforms::Form;

class PictureRecord : public PictureFixture, public ::testing::WithParamInterface<Form> {
protected:
  // The between step runs after the record is written and before it is read, so a test can remove
  // or replace the picture's file at that moment. Writing may change the given picture too:
  // embedding empties its FileName.
  std::unique_ptr<TGraphics> roundTrip(TGraphics& picture, const std::function<void()>& between = {}) {
    auto read = std::make_unique<TGraphics>(&label, 99);
    recordforms::RoundTrip(
        GetParam(),
        [&](TIO& io) {
          picture.WriteRecord(io, false);
          if (between)
            between();
        },
        [&](TIO& io) { read->ReadRecord(io, false, true); });
    return read;
  }
};

TEST_P(PictureRecord, AnEmbeddedRasterPictureComesBackWithoutItsFile) {
  DeskTop.bEmbedGraphics = true;
  const QString path = writeRaster("logo.bmp", 30, 20);
  TGraphics* picture = addPicture(path);
  // One mirror flag is set and the other left, so reading them in the wrong order would show.
  picture->bHorzMirror = true;
  picture->ResizeMode = TGraphics::FillFrame;
  // With the file gone before reading, the pixels can come from the record alone. OrigFileName
  // still keeps the path.
  std::unique_ptr<TGraphics> read = roundTrip(*picture, [&] { QFile::remove(path); });
  EXPECT_TRUE(picture->FileName.IsEmpty()) << "the picture went into the file instead of its name";
  EXPECT_TRUE(read->FileName.IsEmpty());
  EXPECT_EQ(read->OrigFileName.GetWide(), path);
  ASSERT_NE(read->pDib, nullptr);
  EXPECT_EQ(read->pDib->ToPacked(), picture->pDib->ToPacked());
  EXPECT_EQ(read->PixelSize.cx, 30);
  EXPECT_TRUE(read->bHorzMirror);
  EXPECT_FALSE(read->bVertMirror);
  EXPECT_EQ(read->ResizeMode, TGraphics::FillFrame);
}

// The file the picture came from wins over the embedded copy while it is there.
TEST_P(PictureRecord, AnEmbeddedPictureIsReadAgainFromItsFile) {
  DeskTop.bEmbedGraphics = true;
  const QString path = writeRaster("logo.bmp", 30, 20);
  TGraphics* picture = addPicture(path);
  // The new file is 12 x 14, so the width tells the source: 12 from disk, 30 from the embedded
  // copy.
  std::unique_ptr<TGraphics> read = roundTrip(*picture, [&] { writeRaster("logo.bmp", 12, 14); });
  EXPECT_EQ(read->FileName.GetWide(), path);
  EXPECT_EQ(read->PixelSize.cx, 12);
}

TEST_P(PictureRecord, EmbeddedPngAndMetaFilesComeBack) {
  DeskTop.bEmbedGraphics = true;
  DeskTop.bCompressGraphics = true;
  for (const QString& path : {writeRaster("a.png", 9, 7, 1), writeWmf("a.wmf", true),
                              writeBytes("a.emf", metafiles::MakeEmf())}) {
    TGraphics* picture = addPicture(path);
    std::unique_ptr<TGraphics> read = roundTrip(*picture, [&] { QFile::remove(path); });
    EXPECT_EQ(read->ImageType, picture->ImageType) << path.toStdString();
    EXPECT_EQ(read->PixelSize.cx, picture->PixelSize.cx);
    EXPECT_TRUE(read->pDib || read->pMetaFile || read->pEnhMetaFile) << path.toStdString();
    if (read->pDib) {
      EXPECT_EQ(read->pDib->ToImage(), picture->pDib->ToImage());
    }
  }
}

TEST_P(PictureRecord, AVariableFedPictureIsSavedByNameWithPlaceholderMarks) {
  DeskTop.bEmbedGraphics = true;
  TGraphics* picture = addPicture(writeRaster("logo.bmp", 30, 20));
  linkVariable(*picture);
  picture->FileName = TVoraContents("logo.bmp");
  std::unique_ptr<TGraphics> read = roundTrip(*picture);
  // One mark joins a name, while the empty name of the next test turns into five. The marked name
  // matches no file, so the placeholder appears although logo.bmp is on disk.
  EXPECT_EQ(read->FileName.GetWide(), "logo.bmp?");
  EXPECT_EQ(read->pDib->Width(), kUnknownSide) << "the placeholder shows";
}

// The emptiness of the stored name says that picture data follow, before any "?" marks: the
// next object is read from where the picture ends.
TEST_P(PictureRecord, AVariableFedPictureWithoutNameLeavesTheNextObjectWhole) {
  TGraphics* picture = addPicture(writeRaster("logo.bmp", 30, 20));
  linkVariable(*picture);
  picture->FileName.Clear();
  auto* shape = new TRectangle(&label, label.IncObjectCount(), 10, 20, 300, 400, false, false, false);
  shape->ThicknessX = 33;
  label.AttachObject(shape);
  auto readPicture = std::make_unique<TGraphics>(&label, 99);
  auto readShape = std::make_unique<TRectangle>(&label, 98);
  recordforms::RoundTrip(
      GetParam(),
      [&](TIO& io) {
        picture->WriteRecord(io, false);
        shape->WriteRecord(io, false);
      },
      [&](TIO& io) {
        readPicture->ReadRecord(io, false, true);
        readShape->ReadRecord(io, false, true);
      });
  EXPECT_EQ(readPicture->FileName.GetWide(), "?????");
  EXPECT_EQ(readShape->Rect, shape->Rect);
  EXPECT_EQ(readShape->ThicknessX, 33);
}

TEST_P(PictureRecord, AMemoryCardGraphicKeepsItsRecord) {
  TGraphics* picture = addPicture(writeRaster("LOGO1.bmp", 30, 20));
  picture->bMemoryCard = true;
  picture->MCGraphic.SetName("LOGO1");
  picture->MCGraphic.SetWords(3, 4);
  picture->MCGraphic.SetSize(120, 80);
  picture->bMCOption1 = true;
  std::unique_ptr<TGraphics> read = roundTrip(*picture);
  EXPECT_TRUE(read->bMemoryCard);
  EXPECT_EQ(read->MCGraphic.Bytes(), picture->MCGraphic.Bytes());
  EXPECT_TRUE(read->bMCOption1);
  EXPECT_FALSE(read->bMCOption2);
  // A raster otherwise gets free rotation; a memory card graphic is held to quarter turns.
  EXPECT_EQ(read->RotateFlag, TObject::kAllQuarters);
  EXPECT_EQ(read->PixelSize.cx, 120) << "the stored graphic's size";
}

TEST_P(PictureRecord, AFileOfVersion24HasNoMemoryCard) {
  TGraphics* picture = addPicture(writeRaster("logo.bmp", 30, 20));
  picture->bMemoryCard = true;
  // The version steers both writing and reading, so it stays at 24 until the round trip is done.
  // The card flag is then lost, and the size comes from the 30 x 20 bitmap again.
  label.SetVersion(24);
  std::unique_ptr<TGraphics> read = roundTrip(*picture);
  label.SetVersion(TLabel::kCurrentVersion);
  EXPECT_FALSE(read->bMemoryCard);
  EXPECT_EQ(read->PixelSize.cx, 30);
}

TEST_P(PictureRecord, AFileInACutFolderGivesACutName) {
  const QString saved = DeskTop.sGraphicsCutFolder;
  // The setting is a list split at semicolons. The matching folder stands second, so looking at
  // the first entry alone would fail.
  DeskTop.sGraphicsCutFolder = QStringLiteral("other;cut");
  QDir(graphics.path()).mkdir("cut");
  TGraphics* picture = addPicture(writeRaster("cut/logo.bmp", 30, 20));
  EXPECT_TRUE(picture->Name.startsWith("CUT_")) << picture->Name.constData();
  auto read = std::make_unique<TGraphics>(&label, 99);
  recordforms::RoundTrip(GetParam(), [&](TIO& io) { picture->WriteRecord(io, false); },
                         [&](TIO& io) { read->ReadRecord(io, false, false); });
  EXPECT_TRUE(read->Name.startsWith("CUT_")) << read->Name.constData();
  DeskTop.sGraphicsCutFolder = saved;
}

INSTANTIATE_TEST_SUITE_P(Forms, PictureRecord, ::testing::Values(Form::Binary, Form::Text, Form::Xml),
                         [](const auto& info) { return recordforms::FormName(info.param); });

// --- Damaged records and missing files (binary form) ---------------------------------------------

class DamagedPictureRecord : public PictureFixture {
protected:
  // A record as the writer makes it up to the picture data, then the given tail, then a shape.
  void readWithTail(TGraphics& picture, int imageType, const std::function<void(TIO&)>& tail) {
    bytes = std::make_shared<QByteArray>();
    MemoryByteOutput out(bytes);
    {
      TIO writer(nullptr, &out);
      // The qualified call writes the base part alone; the picture's own fields follow by hand and
      // must keep the order its reader expects. The empty name announces embedded data, and the
      // last false says that no memory card record comes before the tail.
      picture.TObject::Save(writer, false);
      writer.Write("", nullptr, 1);
      writer.Write(imageType, nullptr);
      writer.Write(30, nullptr);
      writer.Write(20, nullptr);
      writer.Write(false, nullptr);
      writer.Write(false, nullptr);
      writer.Write(1, nullptr);
      writer.Write(false, nullptr);
      tail(writer);
      TRectangle shape(&label, 77, 5, 6, 70, 80, false, false, false);
      shape.Save(writer, false);
    }
    MemoryByteInput in(*bytes);
    TIO reader(&in, nullptr);
    read = std::make_unique<TGraphics>(&label, 99);
    try {
      // A failure is noted, not passed on, because the shape is read afterwards from the same
      // stream. That works if the picture's reader has consumed its whole data before it throws.
      read->Load(reader, false, true);
    } catch (const TXGraphLoad& failure) {
      raised = failure.Code();
    }
    nextShape = std::make_unique<TRectangle>(&label, 98);
    nextShape->Load(reader, false, true);
  }

  std::shared_ptr<QByteArray> bytes;
  std::unique_ptr<TGraphics> read;
  std::unique_ptr<TRectangle> nextShape;
  // Stays 0 until a load fails; readWithTail does not reset it, so it can still hold the code of
  // an earlier call.
  int raised = 0;
};

TEST_F(DamagedPictureRecord, PictureBytesThatAreNotWholeLeaveNoPicture) {
  TGraphics* picture = addPicture(writeRaster("logo.bmp", 30, 20));
  const QByteArray packed = picture->pDib->ToPacked();
  const std::vector<std::pair<const char*, std::function<void(TIO&)>>> tails = {
      {"longer than the stream", [&](TIO& io) {
         // A 30 x 20 bitmap needs 2400 bytes of pixels even at 32 bits, so the stated 100000 goes
         // far beyond the bytes written.
         io.Write(100000ul, nullptr);
         io.Write(static_cast<const void*>(packed.constData()), static_cast<long>(packed.size()), nullptr);
       }},
      {"header unlike its bytes", [&](TIO& io) {
         // Here the length is true to the bytes, but the bitmap header inside still describes the
         // full 20 rows.
         const QByteArray cut = packed.left(packed.size() / 2);
         io.Write(static_cast<unsigned long>(cut.size()), nullptr);
         io.Write(static_cast<const void*>(cut.constData()), static_cast<long>(cut.size()), nullptr);
       }},
  };
  for (const auto& [name, tail] : tails) {
    readWithTail(*picture, TGraphics::RasterImage, tail);
    EXPECT_EQ(read->pDib, nullptr) << name;
    EXPECT_EQ(read->ImageType, TGraphics::NoImage) << name;
    // The shape's last two numbers are width and height, so 5 + 70 and 6 + 80 give the right and
    // bottom edges 75 and 86.
    EXPECT_EQ(nextShape->Rect, TLRect(5, 6, 75, 86)) << name << ": the next object reads whole";
  }
}

TEST_F(DamagedPictureRecord, ABrokenEmbeddedMetaFileRaises1581) {
  TGraphics* picture = addPicture(writeRaster("logo.bmp", 30, 20));
  // The stated length is right and the 40 bytes are there, but they are no metafile, so the
  // content alone raises the failure.
  const QByteArray junk(40, 'x');
  readWithTail(*picture, TGraphics::MetaFileImage, [&](TIO& io) {
    io.Write(static_cast<unsigned long>(junk.size()), nullptr);
    io.Write(static_cast<const void*>(junk.constData()), static_cast<long>(junk.size()), nullptr);
  });
  EXPECT_EQ(raised, TXGraphLoad::kBadEmbeddedMetaFile);
  EXPECT_EQ(nextShape->Rect, TLRect(5, 6, 75, 86));
}

TEST_F(DamagedPictureRecord, AMemoryCardRecordOfAnImpossibleLengthIsDamage) {
  TGraphics* picture = addPicture(writeRaster("logo.bmp", 30, 20));
  // 300 bytes follow in each case, so 267 does not run past the end; the reader has to refuse the
  // length itself. It does so as a stream error, not as TXGraphLoad, which would concern this one
  // picture.
  for (short length : {short(1), short(267), short(-5)}) {
    auto data = std::make_shared<QByteArray>();
    MemoryByteOutput out(data);
    {
      TIO writer(nullptr, &out);
      picture->TObject::Save(writer, false);
      writer.Write("logo.bmp", nullptr, 1);
      writer.Write(1, nullptr);
      writer.Write(30, nullptr);
      writer.Write(20, nullptr);
      writer.Write(false, nullptr);
      writer.Write(false, nullptr);
      writer.Write(1, nullptr);
      writer.Write(true, nullptr);
      writer.Write(length, nullptr);
      writer.Write(static_cast<const void*>(QByteArray(300, 'x').constData()), 300, nullptr);
    }
    MemoryByteInput in(*data);
    TIO reader(&in, nullptr);
    TGraphics read(&label, 99);
    EXPECT_THROW(read.Load(reader, false, true), TIOError) << length;
  }
}

class MissingPictureFile : public PictureFixture {
protected:
  void SetUp() override {
    PictureFixture::SetUp();
    path = writeRaster("logo.bmp", 30, 20);
    picture = addPicture(path);
  }
  // Reads the picture's record after its file went away, with answer as the user's choice.
  PictureLoadOutcome readWithout(qint32 answer, int& asked) {
    ErrorLogServer::SetMessageBox([&](const ErrorReport&) {
      ++asked;
      return answer;
    });
    read = std::make_unique<TGraphics>(&label, 99);
    // Kept is also the result when nothing is thrown, so a test that expects it should check asked
    // or the picture as well.
    PictureLoadOutcome outcome = PictureLoadOutcome::Kept;
    recordforms::RoundTrip(
        Form::Binary, [&](TIO& io) { picture->WriteRecord(io, false); },
        [&](TIO& io) {
          QFile::remove(path);
          try {
            read->ReadRecord(io, false, true);
          } catch (const TXGraphLoad& failure) {
            outcome = TakePictureLoadFailure(*read, failure);
          }
        });
    return outcome;
  }

  QString path;
  TGraphics* picture = nullptr;
  std::unique_ptr<TGraphics> read;
};

TEST_F(MissingPictureFile, IgnoringKeepsTheObjectWithThePlaceholder) {
  int asked = 0;
  EXPECT_EQ(readWithout(TXGraphLoad::kIgnore, asked), PictureLoadOutcome::Kept);
  EXPECT_EQ(asked, 1);
  EXPECT_EQ(read->Status, TGraphics::kStatusFileIgnored);
  EXPECT_TRUE(read->bPlaceholder);
  EXPECT_EQ(read->pDib->Width(), kUnknownSide);
}

// Without a picture file dialog, browsing ends as on Cancel.
TEST_F(MissingPictureFile, DiscardAndACancelledBrowseDropTheObject) {
  int asked = 0;
  // The count adds up over both calls, one question each; by the second call the file is already
  // gone.
  EXPECT_EQ(readWithout(TXGraphLoad::kDiscard, asked), PictureLoadOutcome::Dropped);
  EXPECT_EQ(readWithout(TXGraphLoad::kBrowse, asked), PictureLoadOutcome::Dropped);
  EXPECT_EQ(asked, 2);
}

TEST_F(MissingPictureFile, AnAutomationServerDiscardsWithoutAsking) {
  int asked = 0;
  bRealAutomation = true;
  // The answer passed here would keep the object, so Dropped shows that it was not used. The
  // global flag is set back before the checks.
  const PictureLoadOutcome outcome = readWithout(TXGraphLoad::kIgnore, asked);
  bRealAutomation = false;
  EXPECT_EQ(outcome, PictureLoadOutcome::Dropped);
  EXPECT_EQ(asked, 0);
}

TEST_F(MissingPictureFile, AnyOtherFailureIsReportedAndDropsTheObject) {
  EXPECT_EQ(TakePictureLoadFailure(*picture, TXGraphLoad(TXGraphLoad::kBadEmbeddedMetaFile, "bad")),
            PictureLoadOutcome::Dropped);
  ASSERT_EQ(reports.size(), 1u);
  // The report is filed under the file-missing id, although the failure carries another code.
  EXPECT_EQ(reports[0].id, TXGraphLoad::kFileMissing);
}

TEST_F(MissingPictureFile, TheOriginalFileStandsIn) {
  const QString original = writeRaster("original.bmp", 11, 13);
  // The original name is tried when the first file is gone, before a failure is raised, so no
  // question is asked and the picture comes in 11 pixels wide instead of 30.
  picture->OrigFileName = TVoraContents(original);
  int asked = 0;
  EXPECT_EQ(readWithout(TXGraphLoad::kDiscard, asked), PictureLoadOutcome::Kept);
  EXPECT_EQ(asked, 0);
  EXPECT_EQ(read->FileName.GetWide(), original);
  EXPECT_EQ(read->PixelSize.cx, 11);
}

}  // namespace
