// The label record in its forms: a label holding every part reads back all that each form writes
// (a label file, a text-form file, a stock), the background picture in its three encodings, the
// version gates of older files, the defaults of missing streams, the fix-ups after loading and
// damaged records.
#include "core/ResourceModule.h"
#include "core/TDeskTop.h"
#include "label/TLabel.h"
#include "label/TRFIDTag.h"
#include "objects/PictureFixture.h"
#include "objects/TGraphics.h"
#include "objects/TOleObject.h"
#include "outside/common/TProfileIO.h"
#include "platform/ByteStream.h"
#include "platform/CompoundFile.h"
#include "platform/TColor.h"
#include "platform/TMetaFilePict.h"
#include "printer/TKestraWrapper.h"
#include "printer/TVoraPrinter.h"
#include "storage/voraDocument.h"
#include "support/BarcodeLabel.h"
#include "support/LabelRecordStreams.h"
#include "support/DatabaseSession.h"
#include "support/EveryFunctionKind.h"
#include "support/KestraPrinters.h"
#include "support/MetaFileMaker.h"
#include "support/ShippedLabelPrinters.h"
#include "text/TCurvedText.h"
#include "text/TParagraph.h"
#include "text/TRTFText.h"
#include "variables/TClockVar.h"
#include "variables/TOperators.h"
#include "variables/TPromptVar.h"
#include "variables/TVars.h"

#include <algorithm>
#include <gtest/gtest.h>

#include <QFile>

#include <array>
#include <functional>

namespace {

// Checks that a label survives being written and read back, both as a record in memory and through
// document files. The fixture's fill builds a label with the parts a form can keep; record writes
// it into a set of numbered streams, and load reads them into a second label, while saveDocument
// and openDocument go the same way through a voraDocument. Between writing and reading, tests
// clear streams or overwrite single bytes to imitate missing parts, newer versions and damage, so
// they depend on exact offsets. Round trips compare a record made after one load with the next
// one, because the first load generates some names and variables anew.
enum class LabelFileForm { Label, Text, Stock };

// Base classes are built in the order written and destroyed in reverse, so the barcode engine and
// the printers exist before the picture fixture and outlive it.
class LabelFile : private BarcodeEngine, private ShippedLabelPrinters, public PictureFixture {
protected:
  void SetUp() override {
    PictureFixture::SetUp();
    ASSERT_TRUE(dir.isValid());
    // Made for each test because fill ties a lookup function to this file; the later lookups of
    // "B2" and "C3" read their answers from it.
    ASSERT_TRUE(MakeItemsDatabase(path("items.db")));
  }
  void TearDown() override {
    // The setting is global to the process. Left on by the Png or MetaFile case, it would change
    // how later tests store their bitmaps.
    DeskTop.bCompressGraphics = false;
    PictureFixture::TearDown();
  }

  // Returns the object with its own type, so that the caller can go on setting it without a cast.
  // Nothing here deletes it; it is handed over to the label.
  template <typename T>
  static T* place(TLabel& on, T* object, const QByteArray& name) {
    object->Name = name;
    on.AttachObject(object);
    return object;
  }

  // Objects of every kind the form keeps, variables of each group, functions of each kind, a
  // background picture, guide lines and the values of the record's tail.
  void fill(TLabel& on, LabelFileForm form) {
    // A stock gets no paragraph, rich text, OLE object, function or lookup. The text form goes
    // without the OLE object, which it cannot take, and links its background picture instead of
    // embedding it.
    const bool stock = form == LabelFileForm::Stock;
    place(on, new TRectangle(&on, on.IncObjectCount(), 100, 100, 500, 300, false, false, false), "Box");
    place(on, new TRectangle(&on, on.IncObjectCount(), 700, 100, 500, 0, true, false, false), "Rule");
    place(on, new TRectangle(&on, on.IncObjectCount(), 100, 500, 400, 400, false, false, true), "Ring");
    place(on, new TRectangle(&on, on.IncObjectCount(), 100, 1000, 300, 300, false, true, false), "Dark");
    place(on, new TText(&on, on.IncObjectCount(), 1500, 100), "Plain");
    place(on, new TCurvedText(&on, on.IncObjectCount(), 1500, 1000), "Arc");
    if (!stock) {
      place(on, new TParagraph(&on, on.IncObjectCount(), 3000, 100), "Words");
      place(on, new TRTFText(&on, on.IncObjectCount(), 3000, 1000), "Rich");
    }
    auto* barcode = place(on, new TBarcode(&on, on.IncObjectCount(), 100, 2000), "Code");
    barcode->SetCurrentValue(TVoraContents(QStringLiteral("12345")), -1, -1);
    auto* pair = place(on, new TGroup(&on, on.IncObjectCount()), "Pair");
    for (const char* member : {"Box", "Ring"})
      pair->AddMember(*on.FindObject(QByteArray(member)));
    // The group was attached while still empty, so it is taken out and attached again once it has
    // its members. The false must leave the object alive, as it is used right after.
    on.DetachObject(pair, false);
    pair->Update();
    on.AttachObject(pair);
    place(on, new TGraphics(&on, on.IncObjectCount(), 4000, 2000, writeRaster("logo.bmp", 30, 20)), "Logo");
    if (form == LabelFileForm::Label) {
      auto* ole = place(on, new TOleObject(&on, on.IncObjectCount()), "Chart");
      // The name of the storage that holds the object's part in the file. ALabelFileKeepsEveryPart
      // creates a storage of this name, so the two must stay the same.
      ole->PartName = QStringLiteral("Chart");
      ole->Rect = TLRect(5000, 100, 6000, 900);
    }

    auto* prompt = new TPromptVar(&on, 7);
    prompt->LongName = "Asked";
    prompt->InputType = InputPrompted;
    on.GetVariables().Add(prompt);
    auto* clock = new TClockVar(&on, 8);
    clock->LongName = "Now";
    clock->InputType = InputComputerClock;
    on.GetVariables().Add(clock);
    AddHeldVariable(on, "Field", InputDatabaseField);
    if (stock) {
      AddHeldVariable(on, "A");
    } else {
      AddEveryFunctionKind(on);
      AddLookupWithDatabase(on, path("items.db"));
      // A rich text keeps its text in a variable of its own.
      EXPECT_EQ(on.FindObject("Rich")->SetVariable(AddHeldVariable(on, "Notes", InputRichText)->ID), 0);
    }

    on.AddGuideLine(true, TLPoint(0, 700));
    on.AddGuideLine(false, TLPoint(1200, 0));
    on.SetBgPicture(true);
    on.SetPrintBgPicture(true);
    // False on purpose: a label whose tail is missing clips its background picture, so a flag that
    // was not read would show.
    on.SetClipBgPicture(false);
    on.SetBgPicturePlacement(2);
    if (form == LabelFileForm::Text) {
      const QString file = writeRaster("back.bmp", 40, 10);
      // The text form carries the picture's path and not its bytes, so the file has to stay in the
      // folder until the label is opened again.
      on.SetBgPictureFile(file.toLocal8Bit());
      on.SetBgPictureObject(std::make_unique<TGraphics>(&on, TLabel::kBgPictureID, 0, 0, file));
    } else {
      on.SetBgPictureEmbedded(true);
      on.SetBgPictureObject(bgRaster(on));
    }
    // Both branches above have set the picture object by now; the rotation belongs to that object
    // and would have nowhere to go earlier.
    on.GetBgPictureObject()->Rotation = 90;
    // The values from here on are chosen to differ from what a missing stream gives, for example
    // print type 1 against 0 and store variant 2 against -1. A value that is lost then cannot pass
    // for one that was read.
    on.SetRFIDRead(true);
    on.SetUseRFTagInLabel(true);
    on.SetRFIDUniqueID(TVoraContents(QStringLiteral("E200-\u00e9")));
    on.SetAspectRatio(true);
    on.SetKeptText(0, "first");
    on.SetKeptText(1, "second");
    on.SetLabelColor(TColor(10, 20, 30));
    on.SetPrintType(1);
    on.SetPrintSlot("slot 3");
    on.SetStoreVariant(2);
    on.SetSynchPrint(true);
  }

  std::unique_ptr<TObject> bgRaster(TLabel& on) {
    auto picture = std::make_unique<TGraphics>(&on, TLabel::kBgPictureID, 0, 0, writeRaster("back.bmp", 40, 10));
    // Without a file name the picture exists only inside the label, which is the embedded case the
    // tests need.
    picture->FileName.Clear();
    return picture;
  }

  // The record of a label, with every stream bound, or the main stream only for a stock.
  static LabelRecordStreams record(TLabel& of) {
    LabelRecordStreams streams;
    streams.write([&](TIO& io) { EXPECT_TRUE(of.Save(io)); }, of.IsStock());
    return streams;
  }
  static bool load(TLabel& into, const LabelRecordStreams& streams) {
    // The result is that of Load, and its exceptions pass through: a record can fail by returning
    // false or by throwing, and the tests tell the two apart. The streams stay unchanged, so they
    // can be read again.
    return streams.read<bool>([&](TIO& io) { return into.Load(io); });
  }
  QString path(const char* name) const { return dir.filePath(QString::fromLatin1(name)); }

  // A document at path holding a label filled for the form, saved.
  std::unique_ptr<voraDocument> saveDocument(const QString& file, LabelFileForm form) {
    auto document = std::make_unique<voraDocument>();
    document->SetDocPath(file);
    EXPECT_TRUE(document->InitDoc());
    if (form == LabelFileForm::Text) {
      // The document takes the text form from what it finds at its path. The file with the text
      // header must therefore be written and closed before PreOpen looks at it; unclosed, the
      // header might still sit in the buffer.
      QFile made(file);
      EXPECT_TRUE(made.open(QIODevice::WriteOnly));
      made.write("[GENERAL]\r\nMagic=Corvane\r\n\r\n\r\n\r\n\r\n");
      made.close();
      document->PreOpen();
    }
    fill(*document->GetLabel(), form);
    document->SetDirty();
    EXPECT_TRUE(document->Commit(true));
    return document;
  }
  std::unique_ptr<voraDocument> openDocument(const QString& file) {
    // Gives null when either step fails, so callers check the pointer first. The open mode is
    // asked of the document itself, which lets one helper open binary and text-form files.
    auto document = std::make_unique<voraDocument>();
    document->SetDocPath(file);
    if (!document->InitDoc() || !document->Open(document->GetOpenMode()))
      return nullptr;
    return document;
  }

  // The names of the objects; groups take generated names when they are read.
  static std::vector<QByteArray> names(const TLabel& of) {
    std::vector<QByteArray> found;
    for (const TObject* object : of.GetObjects())
      found.push_back(object->Kind == TObject::KindGroup ? QByteArray("group") : object->Name);
    // Sorted so that the order in the label does not matter. Equal names stay as separate entries,
    // so the number of objects is compared too.
    std::sort(found.begin(), found.end());
    return found;
  }

  // Members are destroyed in reverse order: the database session goes first, and the folder with
  // items.db is removed after it.
  QTemporaryDir dir;
  DatabaseSession session;
};

// Each form reads back everything it writes: the record of the label read equals the record of
// the label saved.
TEST_F(LabelFile, ALabelFileKeepsEveryPart) {
  const auto saved = saveDocument(path("full.lbl"), LabelFileForm::Label);
  {
    // The OLE object's part, as the document keeps it beside the label's streams.
    auto file = CompoundFile::open(path("full.lbl"));
    // The object made by fill has a part name but no part behind it, so its storage is added to
    // the finished file by hand. The scope ends the access to the file before it is opened as a
    // document.
    file->root().createStorage("Chart").setStreamData(QStringLiteral("\u0001Ole"), QByteArray(20, '\0'));
    file->commit();
  }
  const auto opened = openDocument(path("full.lbl"));
  ASSERT_TRUE(opened);
  TLabel& read = *opened->GetLabel();
  // A first load settles what the sections make anew (generated names, a rich text's variable);
  // from then on the record reads back whole.
  const LabelRecordStreams first = record(read);
  TLabel again;
  ASSERT_TRUE(load(again, first));
  EXPECT_EQ(record(again).all(), first.all());
  EXPECT_EQ(names(read), names(*saved->GetLabel()));
  // Six functions from AddEveryFunctionKind and the lookup make seven.
  EXPECT_EQ(read.GetOperators().GetItemsInContainer(), 7);
  EXPECT_EQ(LookUpItem(read, "B2"), "Bolt") << "the lookup reads its database";
  EXPECT_EQ(read.GetGuideLines().size(), 2u);
  EXPECT_EQ(read.GetVersion(), TLabel::kCurrentVersion);
  const auto* picture = dynamic_cast<const TGraphics*>(read.GetBgPictureObject());
  ASSERT_TRUE(picture && picture->pDib);
  EXPECT_EQ(picture->pDib->ToPacked(), dynamic_cast<const TGraphics*>(saved->GetLabel()->GetBgPictureObject())->pDib->ToPacked());
  EXPECT_EQ(picture->Rotation, 90);
  EXPECT_EQ(read.GetRFIDUniqueID().GetWide(), QStringLiteral("E200-\u00e9"));
  EXPECT_EQ(read.GetPrintSlot(), "slot 3");
  EXPECT_EQ(read.GetCurrentPrintType(), 1);
}

// A label on a media-layout printer carries the printer's custom layout in stream 52 and adds it
// to the printer again when it is loaded; on any other printer the stream holds zeros, which add
// nothing.
TEST_F(LabelFile, TheCustomMediaLayoutTravelsWithTheLabel) {
  KestraPrinters printers({{QStringLiteral("Kestra"), QStringLiteral("Layout1=2050|Standard|0|1120|0|1000|1500|0\n")}});
  const QString name = printers.name(0);
  const TKestraWrapper printerLayouts;
  TLabel on;
  on.GetPrinter().SetVoraPrinter(name);
  // The printer holds 800 by 500 when the label is recorded and is then set to 700 by 400. Finding
  // 800 and 500 after the load proves that the layout came from the record and not from what the
  // printer still held.
  printerLayouts.UpdateCorvaneMediaLayout(name, 800, 500);
  const LabelRecordStreams written = record(on);
  printerLayouts.UpdateCorvaneMediaLayout(name, 700, 400);
  TLabel read;
  ASSERT_TRUE(load(read, written));
  ASSERT_EQ(read.GetPrinter().GetSetup().GetDeviceName(), name);
  const auto custom = printerLayouts.GetCorvaneMediaLayoutInf(name);
  ASSERT_TRUE(custom);
  // The label width of 800 plus 40.
  EXPECT_EQ(custom->MediaWidthPlus40(), 840);
  EXPECT_EQ(custom->Layout[tag_KRDM_MediaLayoutInf::LabelWidth], 800);
  EXPECT_EQ(custom->Layout[tag_KRDM_MediaLayoutInf::LabelLength], 500);

  TLabel elsewhere;
  // Recorded before this label is put on the media-layout printer, so its stream 52 holds zeros.
  // Loading it must leave the printer's 840 from above as it was.
  const LabelRecordStreams plain = record(elsewhere);
  elsewhere.GetPrinter().SetVoraPrinter(name);
  ASSERT_TRUE(load(elsewhere, plain));
  EXPECT_EQ(printerLayouts.GetCorvaneMediaLayoutInf(name)->MediaWidthPlus40(), 840);
}

TEST_F(LabelFile, ATextFormFileKeepsWhatItCarries) {
  const auto saved = saveDocument(path("full.lbt"), LabelFileForm::Text);
  ASSERT_TRUE(voraDocument::IsTextFormFile(path("full.lbt")));
  const auto opened = openDocument(path("full.lbt"));
  ASSERT_TRUE(opened);
  TLabel& read = *opened->GetLabel();
  EXPECT_EQ(names(read), names(*saved->GetLabel()));
  EXPECT_EQ(read.GetBgPictureFile(), saved->GetLabel()->GetBgPictureFile());
  ASSERT_TRUE(read.GetBgPictureObject()) << "the linked picture file is loaded";
  EXPECT_EQ(read.GetBgPictureObject()->Rotation, 90);
  EXPECT_EQ(read.GetLabelColor(), TColor(10, 20, 30));
  EXPECT_EQ(read.GetKeptText(1), "second");
  // Written and read again, the text is the same.
  const auto readText = [&] {
    QFile file(path("full.lbt"));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
  };
  opened->SetDirty();
  ASSERT_TRUE(opened->Commit(true));
  // The comparison starts from the first rewrite and not from the file that fill produced, because
  // the first load may generate names anew. From then on a further open and save must give the
  // same bytes.
  const QByteArray written = readText();
  const auto reopened = openDocument(path("full.lbt"));
  ASSERT_TRUE(reopened);
  reopened->SetDirty();
  ASSERT_TRUE(reopened->Commit(true));
  EXPECT_EQ(readText(), written);
  EXPECT_EQ(LookUpItem(*reopened->GetLabel(), "C3"), "Cord") << "the lookup reads its database";
}

// A stock keeps its tail in the main stream; what a label keeps in other numbered streams reads as
// the defaults.
TEST_F(LabelFile, AStockKeepsItsMainStreamRows) {
  // The constructor's true makes the label a stock, and record then binds the main stream alone.
  // The label that reads it must be a stock as well.
  TLabel stock(true);
  fill(stock, LabelFileForm::Stock);
  const LabelRecordStreams written = record(stock);
  // Stream 0 is the main stream, so the check begins at 1.
  for (int n = 1; n < TIO::kStreamCount; ++n)
    EXPECT_TRUE(written.bytes[n].isEmpty()) << n;
  TLabel read(true);
  ASSERT_TRUE(load(read, written));
  // A stock keeps no object names, so its groups go; all else reads back whole.
  const LabelRecordStreams first = record(read);
  TLabel again(true);
  ASSERT_TRUE(load(again, first));
  EXPECT_EQ(record(again).all(), first.all());
  // One fewer for the group "Pair", whose members are known by name and cannot be found again.
  EXPECT_EQ(read.GetObjects().size(), stock.GetObjects().size() - 1);
  ASSERT_TRUE(read.GetBgPictureObject());
  EXPECT_EQ(read.GetBgPictureObject()->Rotation, 90);
  // These three travel in the main stream and come back as fill set them.
  EXPECT_TRUE(read.GetRFIDRead());
  EXPECT_TRUE(read.GetAspectRatio());
  EXPECT_FALSE(read.ClipsBgPicture());
  // The rest lie in other numbered streams, which a stock does not have: fill set "first", its own
  // colour and variant 2, and the defaults come back instead.
  EXPECT_EQ(read.GetKeptText(0), "");
  EXPECT_EQ(read.GetLabelColor(), DeskTop.clrLabel);
  EXPECT_EQ(read.GetStoreVariant(), -1);
}

struct BgPictureCase {
  const char* name;
  bool metafile;
  bool compress;
};

// The fixture is a test class already, so the parameter comes from WithParamInterface;
// TestWithParam would bring in a second test base.
class BgPicture : public LabelFile, public ::testing::WithParamInterface<BgPictureCase> {};

TEST_P(BgPicture, ComesBackAsItWasStored) {
  // The setting takes effect when the record is written, so it must be in place before record is
  // called. TearDown puts it back.
  DeskTop.bCompressGraphics = GetParam().compress;
  label.SetBgPictureEmbedded(true);
  if (GetParam().metafile) {
    auto picture = std::make_unique<TGraphics>(&label, TLabel::kBgPictureID, 0, 0, writeWmf("back.wmf", true));
    picture->FileName.Clear();
    label.SetBgPictureObject(std::move(picture));
  } else {
    label.SetBgPictureObject(bgRaster(label));
  }
  const auto& saved = dynamic_cast<const TGraphics&>(*label.GetBgPictureObject());
  const LabelRecordStreams written = record(label);
  // Compression concerns bitmaps alone. The MetaFile case turns it on as well, and its record must
  // still hold no PNG data.
  EXPECT_EQ(written.bytes[0].contains("PNG"), GetParam().compress && !GetParam().metafile);
  TLabel read;
  ASSERT_TRUE(load(read, written));
  const auto* picture = dynamic_cast<const TGraphics*>(read.GetBgPictureObject());
  ASSERT_TRUE(picture);
  // The type and the size in pixels are compared for all encodings; the picture data itself
  // depends on the case, a metafile's bits or the packed bitmap.
  EXPECT_EQ(picture->ImageType, saved.ImageType);
  EXPECT_EQ(picture->PixelSize, saved.PixelSize);
  if (GetParam().metafile) {
    ASSERT_TRUE(picture->pMetaFile);
    EXPECT_EQ(picture->pMetaFile->Bits(), saved.pMetaFile->Bits());
  } else {
    ASSERT_TRUE(picture->pDib);
    EXPECT_EQ(picture->pDib->ToPacked(), saved.pDib->ToPacked());
  }
}

INSTANTIATE_TEST_SUITE_P(Encodings, BgPicture,
                         ::testing::Values(BgPictureCase{"PackedBitmap", false, false},
                                           BgPictureCase{"Png", false, true},
                                           BgPictureCase{"MetaFile", true, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(LabelFile, ABrokenEmbeddedMetaFileEndsTheLoad) {
  label.SetBgPictureEmbedded(true);
  auto picture = std::make_unique<TGraphics>(&label, TLabel::kBgPictureID, 0, 0, writeWmf("back.wmf", true));
  picture->FileName.Clear();
  // Forty zero bytes take the place of the valid metafile. Saving writes them without complaint,
  // so the failure comes from the load.
  picture->pMetaFile = std::make_unique<TMetaFilePict>(TMetaFilePict::FromBits(QByteArray(40, '\0')));
  label.SetBgPictureObject(std::move(picture));
  const LabelRecordStreams written = record(label);
  TLabel read;
  // A picture that cannot be rebuilt throws out of the load, whereas a format that is too new
  // makes it return false.
  EXPECT_THROW(load(read, written), TXGraphLoad);
}

TEST_F(LabelFile, ALinkedBackgroundPictureThatIsGoneIsReportedAndDropped) {
  label.SetBgPicture(true);
  // No file of this name is made and no picture object is set. A missing linked picture costs the
  // label its background, not the load.
  label.SetBgPictureFile(path("gone.bmp").toLocal8Bit());
  const LabelRecordStreams written = record(label);
  TLabel read;
  ASSERT_TRUE(load(read, written));
  EXPECT_FALSE(read.GetBgPictureObject());
  ASSERT_FALSE(reports.empty());
  EXPECT_EQ(reports.back().id, TLabel::kBgPictureMissing);
}

// --- Versions ------------------------------------------------------------------------------------

// The record of an older version as its program wrote it: no signature for version 0, and only the
// parts that version had.
LabelRecordStreams OldLabelRecord(TLabel& from, int version) {
  LabelRecordStreams streams;
  streams.write([&](TIO& io) {
    // The version is set on the label itself while its parts are written, and has to be put back
    // at the end because the caller goes on owning the label.
    from.SetVersion(version);
    // For version 3 this writes the signature, the number, the settings, the flag of version 2,
    // the printer values, an empty DEVMODE and the variables, then the extra number below. Version
    // 0 has just the settings and the printer values before the objects.
    if (version > 0) {
      io.Write("Quintaral", nullptr, 1);
      io.Write(version, nullptr);
    }
    from.GetSettings().Save(io, &from);
    if (version >= 2)
      io.Write(false, nullptr);
    if (version >= 8)
      io.Write(0, nullptr);
    io.Write("winspool", nullptr, 0);
    io.Write(qPrintable(from.GetPrinter().GetSetup().GetDeviceName()), nullptr, 0);
    io.Write("", nullptr, 0);
    io.Write(300, nullptr);
    io.Write(300, nullptr);
    if (version >= 3) {
      io.Write(0, nullptr);  // no DEVMODE
      from.SaveVars(io);
    }
    // A number that stands in version 3 alone, right before the objects. A reader that did not
    // take it would read the object section out of step.
    if (version == 3)
      io.Write(4711, nullptr);
    // An empty object section: an older version reads fewer of its zero counts.
    from.SaveObjects({}, io, false);
    from.SetVersion(TLabel::kCurrentVersion);
  });
  return streams;
}

struct LabelFileVersionCase {
  const char* name;
  int version;
  bool variablesRead;
};

class OldVersion : public LabelFile, public ::testing::WithParamInterface<LabelFileVersionCase> {};

TEST_P(OldVersion, ReadsWhatThatVersionHad) {
  label.GetSettings().Title = "Old";
  AddHeldVariable(label, "Kept");
  const LabelRecordStreams old = OldLabelRecord(label, GetParam().version);
  TLabel read;
  ASSERT_TRUE(load(read, old));
  EXPECT_EQ(read.GetSettings().Title, "Old");
  EXPECT_TRUE(read.GetObjects().empty());
  // "Kept" is on the label in both cases, but a record below version 3 has no variables, so
  // version 0 reads none.
  EXPECT_EQ(read.GetVariables().GetItemsInContainer(), GetParam().variablesRead ? 1 : 0);
  // An old label counts as current once it is loaded, whatever number its record carried.
  EXPECT_EQ(read.GetVersion(), TLabel::kCurrentVersion);
  EXPECT_TRUE(!read.HasBgPicture() && read.ClipsBgPicture()) << "the tail's defaults";
}

INSTANTIATE_TEST_SUITE_P(Versions, OldVersion,
                         ::testing::Values(LabelFileVersionCase{"NoSignature", 0, false}, LabelFileVersionCase{"Version3", 3, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// The signature is 14 bytes (tag, length, text); the version's four bytes follow its tag.
constexpr int kLabelFileVersionAt = 15;

TEST_F(LabelFile, ANewerFormatLoadsNothing) {
  place(label, new TRectangle(&label, label.IncObjectCount(), 100, 100, 500, 300, false, false, false), "Box");
  LabelRecordStreams written = record(label);
  // The signature fills bytes 0 to 13: a tag, four bytes of length and nine letters. Byte 14 is
  // the version's tag, so byte 15 is the lowest byte of its value. Checking it first makes sure
  // that the right byte is changed.
  ASSERT_EQ(written.bytes[0][kLabelFileVersionAt], char(TLabel::kCurrentVersion));
  written.bytes[0][kLabelFileVersionAt] = 30;
  TLabel read;
  EXPECT_FALSE(load(read, written));
  ASSERT_FALSE(reports.empty());
  EXPECT_EQ(reports.back().id, TLabel::kFileTooNew);
  // The load stops at the version, before the rectangle that the record does hold.
  EXPECT_TRUE(read.GetObjects().empty());
}

TEST_F(LabelFile, ANewerLabelLevelWarnsAndLoads) {
  place(label, new TRectangle(&label, label.IncObjectCount(), 100, 100, 500, 300, false, false, false), "Box");
  LabelRecordStreams written = record(label);
  // Byte 0 of stream 5 is the value's tag and byte 1 its lowest byte. Raising 19 to 20 makes the
  // label one level newer than this program writes.
  ASSERT_EQ(written.bytes[5][1], char(19));
  written.bytes[5][1] = 20;
  TLabel read;
  ASSERT_TRUE(load(read, written));
  ASSERT_FALSE(reports.empty());
  // Unlike a newer format, a newer level is just a warning: the load succeeds, the object is
  // there, and the level is kept as the text "20".
  EXPECT_EQ(reports.front().id, TLabel::kNewerLabelLevel);
  EXPECT_EQ(names(read), std::vector<QByteArray>{"Box"});
  EXPECT_EQ(read.GetSettings().LabelLevelVersion, "20");
}

// A label that was never bound has no DEVMODE: its record holds none, and the values after it
// still read.
TEST_F(LabelFile, ALabelWithoutAPrinterSetUpOpensAgain) {
  TLabel unbound;
  // Removes the DEVMODE so that the record is written without one. A reader that still expected
  // its bytes would lose its place before the rectangle.
  unbound.GetPrinter().GetSetup().SetDevMode(nullptr);
  place(unbound, new TRectangle(&unbound, unbound.IncObjectCount(), 100, 100, 500, 300, false, false, false), "Box");
  TLabel read;
  ASSERT_TRUE(load(read, record(unbound)));
  EXPECT_EQ(names(read), std::vector<QByteArray>{"Box"});
}

TEST_F(LabelFile, MissingTailStreamsGiveTheirDefaults) {
  fill(label, LabelFileForm::Label);
  LabelRecordStreams written = record(label);
  // The streams are still bound but empty, as if the label came from a program that did not write
  // them. Stream 52 is the printer's media layout.
  for (int n : {20, 29, 41, 52})
    written.bytes[n].clear();
  TLabel read;
  ASSERT_TRUE(load(read, written));
  EXPECT_FALSE(read.GetRFIDRead());
  // This default is not fixed: it follows from whether the label has an RFID tag, which is told by
  // an id other than -1.
  EXPECT_EQ(read.GetUseRFTagInLabel(), read.GetRFIDTag().GetID() != -1);
  EXPECT_TRUE(read.GetRFIDUniqueID().IsEmpty());
  EXPECT_FALSE(read.GetAspectRatio());
  EXPECT_EQ(read.GetKeptText(0), "");
  EXPECT_EQ(read.GetKeptText(1), "");
  EXPECT_EQ(read.GetLabelColor(), DeskTop.clrLabel);
  EXPECT_EQ(read.GetPrintType(), 0);
  EXPECT_EQ(read.GetStoreVariant(), -1);
  EXPECT_TRUE(read.GetPrintSlot().isEmpty());
  EXPECT_FALSE(read.GetSynchPrint());
  EXPECT_FALSE(read.GetKestraWrapper().GetCorvaneMediaLayoutInf(read.GetPrinter().GetSetup().GetDeviceName()));
  EXPECT_TRUE(read.GetBgPictureObject()) << "the other streams are read";
}

// --- Fix-ups -------------------------------------------------------------------------------------

TEST_F(LabelFile, AFixedPromptFindsTheObjectNamedAsItsDescription) {
  auto* shown = place(label, new TText(&label, label.IncObjectCount(), 100, 100), "Price tag");
  auto* prompt = new TPromptVar(&label, 9);
  prompt->InputType = InputPrompted;
  prompt->DefaultType = TPromptVar::kFixedDefault;
  // The description is what ties the prompt to the object in the saved label. The variable is
  // called "Var9", so its own name gives no match.
  prompt->Description = shown->Name;
  prompt->LongName = "Var9";
  label.GetVariables().Add(prompt);
  TLabel read;
  ASSERT_TRUE(load(read, record(label)));
  TObject* object = read.FindObject("Price tag");
  ASSERT_TRUE(object && object->GetSecondVariable());
  // The load makes the prompt the object's second variable and gives it the object's name in place
  // of "Var9".
  EXPECT_EQ(object->GetSecondVariable()->LongName, "Price tag");
}

TEST_F(LabelFile, AnUnusedRichTextVariableGoesWithItsFunction) {
  AddEveryFunctionKind(label);
  TVar* notes = AddHeldVariable(label, "Notes", InputRichText);
  TOperator* conc = label.GetOperators().FindByID(1);
  // The function's output goes to a rich-text variable that no object shows, which is the state
  // the load has to tidy up.
  conc->OutputVars.Add(notes);
  TLabel read;
  ASSERT_TRUE(load(read, record(label)));
  EXPECT_FALSE(read.GetVariables().FindByName("Notes"));
  EXPECT_FALSE(read.GetOperators().FindByID(1));
  // Six functions were added and the one that fed "Notes" goes, which leaves five. The others must
  // survive the removal.
  EXPECT_EQ(read.GetOperators().GetItemsInContainer(), 5);
  for (TVar* var : read.GetVariables())
    EXPECT_EQ(var->DependantOperators.Contains(conc), false);
}

// --- Damage --------------------------------------------------------------------------------------

struct LabelFileDamage {
  const char* name;
  // Damages the streams; the embedded background picture's bytes (its packed bitmap) are given.
  std::function<void(LabelRecordStreams&, qsizetype)> damage;
};

class DamagedRecord : public LabelFile, public ::testing::WithParamInterface<LabelFileDamage> {};

// A damaged main stream fails the load: the stream's error, or a section that ends early, before
// anything large is made.
TEST_P(DamagedRecord, FailsTheLoad) {
  fill(label, LabelFileForm::Label);
  LabelRecordStreams written = record(label);
  // The size of the packed bitmap is passed along so that a case can find its place by counting
  // back from the end of the stream.
  GetParam().damage(written, dynamic_cast<const TGraphics&>(*label.GetBgPictureObject()).pDib->ToPacked().size());
  TLabel read;
  // Starts as true so that only a returned false or a TIOError counts as the expected failure. An
  // exception of another type leaves the test and fails it.
  bool loaded = true;
  try {
    loaded = load(read, written);
  } catch (const TIOError&) {
    loaded = false;
  }
  EXPECT_FALSE(loaded);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DamagedRecord,
    ::testing::Values(
        LabelFileDamage{"TruncatedMainStream",
                   [](LabelRecordStreams& s, qsizetype) { s.bytes[0].truncate(s.bytes[0].size() / 2); }},
        // The main stream ends with the picture's size (tag and four bytes), its block (tag,
        // length, bytes) and the rotation (tag and four bytes).
        LabelFileDamage{"PictureClaimingMoreBytes",
                   [](LabelRecordStreams& s, qsizetype bytes) {
                     // Counts back over the rotation (5 bytes), the block (5 bytes and the
                     // picture) and the size's own 4 bytes. With a picture of 1000 bytes that is 5
                     // + 1005 + 4, so the size begins 1014 bytes before the end.
                     const qsizetype sizeAt = s.bytes[0].size() - 5 - (5 + bytes) - 4;
                     // The byte before must be the value's tag. If the layout of the tail changed,
                     // the case would stop here instead of damaging some other value.
                     ASSERT_EQ(s.bytes[0][sizeAt - 1], char(7));
                     // The lowest byte comes first, so these four bytes read as 2147483647, the
                     // largest signed 32-bit number and far more than the stream holds.
                     s.bytes[0].replace(sizeAt, 4, "\xff\xff\xff\x7f");
                   }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(LabelFile, AStockPreviewClaimingMoreBytesIsRefused) {
  TLabel stock(true);
  // The version's value takes bytes 15 to 18 and byte 19 is the tag of the preview's size, so the
  // size itself begins at 15 + 4 + 1 = 20.
  LabelRecordStreams written = record(stock);
  // The preview's size follows the version.
  written.bytes[0].replace(kLabelFileVersionAt + 4 + 1, 4, "\xff\xff\xff\x7f");
  TLabel read(true);
  // The false claim has to end in an exception, as a plain false would mean that the size was
  // accepted and the reading went on.
  EXPECT_THROW(load(read, written), TIOError);
}

}  // namespace
