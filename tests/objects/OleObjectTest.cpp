/*
 * Tests label objects that show an embedded or linked OLE part. SetUp writes a compound file with
 * three parts, commits it, opens it again and collects the parts with TOcPart::FindParts, so the
 * tests work on parts that went through a file. A test then puts a TOleObject on the label with
 * addOle, gives it a part with Attach or through RescanOleObjects, and checks drawing, printing,
 * saving or the rectangle. Objects measure in 0.01 mm and parts in 0.1 mm, which explains the
 * factor of ten between most expected numbers.
 */
#include "objects/TOleObject.h"
#include "outside/common/TIO.h"
#include "platform/CompoundFile.h"
#include "platform/TDib.h"
#include "platform/TOcPart.h"
#include "platform/TXOwl.h"
#include "support/LabelPrinter.h"
#include "support/MetaFileMaker.h"
#include "support/ObjectAutomation.h"
#include "support/ObjectFixture.h"
#include "support/RecordForms.h"
#include "support/ShownObject.h"

#include <QTemporaryDir>

#include <memory>

namespace {

using recordforms::Form;

const QString kOle = QStringLiteral("\u0001Ole");
const QString kPresentation = QStringLiteral("\u0002OlePres000");

// An OLE presentation stream holding a picture of the clipboard format with its extent in 0.01 mm.
QByteArray PresentationStream(uint32_t format, const QByteArray& picture, int width, int height) {
  // The ten 32-bit values make a 40-byte header, and the picture follows directly. Its size is the
  // last of them, so it must be taken from the same bytes that are appended.
  metafiles::Bytes b;
  b.u32(0xFFFFFFFF).u32(format).u32(4);              // standard format, no target device
  b.u32(1).u32(0xFFFFFFFF).u32(2).u32(0);            // aspect, lindex, advise flags, reserved
  b.u32(static_cast<uint32_t>(width)).u32(static_cast<uint32_t>(height)).u32(static_cast<uint32_t>(picture.size()));
  return b.data + picture;
}

QByteArray RedDib() {
  QImage red(8, 8, QImage::Format_RGB32);
  red.fill(Qt::red);
  return TDib::FromImage(red).ToPacked();
}

// A part's storage as a container writes it: the OLE stream, the class stream, maybe a cached
// picture, the server's own data and a storage of its own.
void AddPart(CompoundStorage& document, const QString& name, const QByteArray& presentation, bool linked = false) {
  CompoundStorage& part = document.createStorage(name);
  metafiles::Bytes ole;
  // The second value is what tells a linked part from an embedded one; IsLink is expected to be
  // true only for "Drawing", which is written with 1 here.
  ole.u32(0x02000001).u32(linked ? 1 : 0).u32(0).u32(0).u32(0);
  part.setStreamData(kOle, ole.data);
  // The bytes contain a zero, so the length is passed explicitly; sizeof also counts the
  // terminating zero, which the - 1 removes.
  static const char compObj[] = "\x01\x00\xfe\xff class of the server";
  part.setStreamData(QStringLiteral("\u0001CompObj"), QByteArray(compObj, sizeof compObj - 1));
  if (!presentation.isEmpty())
    part.setStreamData(kPresentation, presentation);
  // The last four bytes begin with a zero and end with 0xff, so a copy that treats the data as
  // text would cut it short or change it.
  part.setStreamData(QStringLiteral("CONTENTS"), QByteArray(300, 'c') + QByteArray("\0\1\2\xff", 4));
  part.createStorage(QStringLiteral("Inner")).setStreamData(QStringLiteral("Data"), QByteArray("inner data"));
}

// Every stream of a, recursively, is in b with the same bytes.
void ExpectSameStorage(const CompoundStorage& a, const CompoundStorage& b) {
  // Equal child counts together with finding each child of a in b also rule out extra children in
  // b. A failed ASSERT leaves only the current call of this function, and it keeps a missing
  // storage from being dereferenced below.
  ASSERT_EQ(a.children().size(), b.children().size()) << a.name().toStdString();
  for (const CompoundStorage::Entry& entry : a.children()) {
    if (entry.isStorage) {
      ASSERT_NE(b.storage(entry.name), nullptr) << entry.name.toStdString();
      ExpectSameStorage(*a.storage(entry.name), *b.storage(entry.name));
    } else {
      EXPECT_EQ(a.streamData(entry.name), b.streamData(entry.name)) << entry.name.toStdString();
    }
  }
}

class OleObject : public ObjectFixture {
protected:
  void SetUp() override {
    ObjectFixture::SetUp();
    // At 254 dpi one pixel is 0.1 mm, or ten label units. The default rectangle of addOle, 100 to
    // 1900, therefore covers pixels 10 to 190, and the pixel checks rely on that.
    label.GetScreenXY().SetupRes(254, 254);
    CompoundStorage& root = made->root();
    AddPart(root, QStringLiteral("Picture"), PresentationStream(8, RedDib(), 2000, 1000));
    AddPart(root, QStringLiteral("Drawing"), PresentationStream(3, metafiles::MakeWmf(), 1500, 1500), true);
    AddPart(root, QStringLiteral("Bare"), {});
    // A stream beside the part storages, which FindParts must pass over: three parts are expected,
    // not four.
    root.setStreamData(QStringLiteral("Label"), "not a part");
    made->commit();
    read = CompoundFile::open(made->path());
    parts = TOcPart::FindParts(read->root());
  }

  std::shared_ptr<TOcPart> part(const QString& name) const {
    for (const auto& p : parts)
      if (p->GetName() == name)
        return p;
    return nullptr;
  }

  // Sets only the name of the part. GetPart has nothing to return until the test calls Attach or
  // the label is rescanned, which lets tests use names that no part has.
  TOleObject* addOle(const QString& partName, const TLRect& rect = TLRect(100, 100, 1900, 1900)) {
    auto* ole = new TOleObject(&label, label.IncObjectCount());
    ole->PartName = partName;
    ole->Rect = rect;
    label.AttachObject(ole);
    return ole;
  }

  // The folder must be declared before made, whose initializer takes its path from it. Destruction
  // runs the other way round, so the parts and both files are gone before the folder is removed.
  QTemporaryDir dir;
  std::unique_ptr<CompoundFile> made = CompoundFile::create(dir.filePath(QStringLiteral("parts.lbl")));
  std::unique_ptr<CompoundFile> read;
  std::vector<std::shared_ptr<TOcPart>> parts;
};

TEST_F(OleObject, PartsAreTheStoragesOfObjectsWithTheirNamesAndPictureExtents) {
  ASSERT_EQ(parts.size(), 3u);
  EXPECT_EQ(part(QStringLiteral("Picture"))->GetRect(), TRect(0, 0, 200, 100)) << "2000 x 1000 hundredths of a mm";
  EXPECT_TRUE(part(QStringLiteral("Picture"))->HasPresentation());
  EXPECT_FALSE(part(QStringLiteral("Picture"))->IsLink());
  EXPECT_TRUE(part(QStringLiteral("Drawing"))->IsLink());
  EXPECT_FALSE(part(QStringLiteral("Bare"))->HasPresentation());
  EXPECT_EQ(part(QStringLiteral("Bare"))->Activate(), TOcPart::kCannotEdit()) << "nothing is run";
  EXPECT_FALSE(part(QStringLiteral("Bare"))->IsActive());
}

TEST_F(OleObject, AStoredPictureIsDrawnIntoTheObjectAndAPartWithoutOneShowsItsName) {
  TOleObject* picture = addOle(QStringLiteral("Picture"));
  picture->Attach(part(QStringLiteral("Picture")));
  QImage image = ShowOnWhite(*picture);
  EXPECT_EQ(image.pixelColor(100, 100), QColor(Qt::red)) << "the DIB stretched over the rectangle";
  EXPECT_EQ(image.pixelColor(15, 185), QColor(Qt::red));
  EXPECT_EQ(image.pixelColor(5, 5), QColor(Qt::white)) << "outside the rectangle";

  TOleObject* drawing = addOle(QStringLiteral("Drawing"));
  drawing->Attach(part(QStringLiteral("Drawing")));
  image = ShowOnWhite(*drawing);
  EXPECT_EQ(image.pixelColor(100, 100), QColor(Qt::black)) << "the metafile's rectangle over the middle";
  // The red picture added earlier covers this pixel too, so white here shows that ShowOnWhite
  // draws just the object it is given.
  EXPECT_EQ(image.pixelColor(20, 20), QColor(Qt::white));

  TOleObject* bare = addOle(QStringLiteral("Bare"));
  bare->Attach(part(QStringLiteral("Bare")));
  image = ShowOnWhite(*bare);
  EXPECT_EQ(image.pixelColor(100, 10), QColor(Qt::black)) << "a frame";
  // The frame runs along pixel 10, so the count starts at 13 to leave its lines out. What is not
  // white inside the corner must then come from the name.
  int ink = 0;
  for (int y = 13; y < 40; ++y)
    for (int x = 13; x < 100; ++x)
      ink += image.pixelColor(x, y) != QColor(Qt::white);
  EXPECT_GT(ink, 20) << "the name in its top-left corner";
}

TEST_F(OleObject, PartsAreWrittenBackUnchanged) {
  const QString copy = dir.filePath(QStringLiteral("copy.lbl"));
  {
    // The writer lives in its own block so that it is destroyed before the copy is opened for
    // reading.
    std::unique_ptr<CompoundFile> out = CompoundFile::create(copy);
    for (const auto& p : parts)
      p->SaveTo(out->root());
    out->commit();
  }
  std::unique_ptr<CompoundFile> back = CompoundFile::open(copy);
  for (const QString& name : {QStringLiteral("Picture"), QStringLiteral("Drawing"), QStringLiteral("Bare")}) {
    ASSERT_NE(back->root().storage(name), nullptr) << name.toStdString();
    ExpectSameStorage(*read->root().storage(name), *back->root().storage(name));
  }
}

// Origin and size are each cut to tenths on their own, not the two edges. The right edge 3542
// would give 354, but 1005 gives 100 and the width 2537 gives 253, so the part ends at 353.
TEST_F(OleObject, RectanglesAreTenthsOfAMillimetreOnThePart) {
  TOleObject* ole = addOle(QStringLiteral("Picture"), TLRect(1005, 2019, 1005 + 2537, 2019 + 1000));
  ole->Attach(part(QStringLiteral("Picture")));
  ole->SetOleRect();
  EXPECT_EQ(ole->GetPart()->GetRect(), TRect(100, 201, 100 + 253, 201 + 100)) << "25.37 mm is 253 tenths";
  ole->PrepareForEdit();
  EXPECT_EQ(ole->EditRect, TRect(100, 201, 353, 301)) << "kept for editing in place";
  ole->GetPart()->SetPos(TPoint(10, 20));
  ole->GetPart()->SetSize(TSize(253, 100));
  ole->UpdateFromOleRect();
  // Going back multiplies by ten: left 10 becomes 100, and the width 253 becomes 2530, which puts
  // the right edge at 2630. The 0.07 mm cut off on the way to the part does not return.
  EXPECT_EQ(ole->Rect, TLRect(100, 200, 2630, 1200));
  EXPECT_EQ(label.FindObject(ole->Name), ole) << "still on the label";
  ole->SavePosition();
  ole->MoveBy(TLSize(500, 0));
  // The move of 500 units is 50 tenths, added to the part's left edge of 10.
  EXPECT_EQ(ole->GetPart()->GetRect().left, 60) << "the part moves with the object";
}

// RefCount counts the objects that hold the part, not the shared pointers: it is 2 although the
// fixture and this test hold pointers as well. Those pointers keep the TOcPart alive, so its state
// can still be asked after the last object has closed it. The objects stay off the label so that
// the test can destroy them itself.
TEST_F(OleObject, ACloneSharesThePartAndTheLastHolderClosesIt) {
  std::shared_ptr<TOcPart> shared = part(QStringLiteral("Picture"));
  auto ole = std::make_unique<TOleObject>(&label, 50);
  ole->Attach(shared);
  EXPECT_EQ(ole->PartName, QStringLiteral("Picture"));
  std::unique_ptr<TObject> clone(ole->Clone());
  EXPECT_EQ(static_cast<TOleObject*>(clone.get())->GetPart(), shared.get());
  EXPECT_EQ(ole->Part->RefCount, 2);
  clone.reset();
  EXPECT_TRUE(shared->IsOpen()) << "the original still holds it";
  ole.reset();
  EXPECT_FALSE(shared->IsOpen());
  EXPECT_FALSE(shared->IsAttached());
}

TEST_F(OleObject, AttachingNoPartIsRefusedAndRotatingDoesNothing) {
  TOleObject* ole = addOle(QStringLiteral("Kept"));
  try {
    ole->Attach(nullptr);
    FAIL() << "no exception";
  } catch (const TXOwl& e) {
    EXPECT_EQ(e.Code(), TOleObject::kNoPart);
  }
  EXPECT_EQ(ole->PartName, QStringLiteral("Kept"));
  ole->GetLimits();
  EXPECT_EQ(ole->RotateFlag, 0);
  const TLRect before = ole->Rect;
  ole->Rotate(TLRect(0, 0, 5000, 5000));
  EXPECT_EQ(ole->Rotation, 0);
  EXPECT_EQ(ole->Rect, before);
  EXPECT_EQ(objectautomation::Get(*ole, "Left").ToLong(), 100) << "IOleObject answers the object's members";
}

TEST_F(OleObject, AnObjectOfNoSizeTakesThePartsOrStaysUndrawn) {
  TOleObject* ole = addOle(QStringLiteral("Picture"), TLRect(0, 0, 0, 0));
  ole->Attach(part(QStringLiteral("Picture")));
  // Drawn for its effect on the object: an empty rectangle is given the part's size, here 200 x
  // 100 tenths or 2000 x 1000 units.
  ShowOnWhite(*ole);
  EXPECT_EQ(ole->Rect, TLRect(0, 0, 2000, 1000)) << "the part's picture extent";
  TOleObject* empty = addOle(QStringLiteral("None"), TLRect(0, 0, 0, 0));
  const QImage image = ShowOnWhite(*empty);
  EXPECT_TRUE(empty->bEmptyPart);
  EXPECT_EQ(image.pixelColor(0, 0), QColor(Qt::white));
}

TEST_F(OleObject, ItPrintsAsABitmapOfItsPicture) {
  LabelPrinter printer;
  printer.bind(label);
  TOleObject* ole = addOle(QStringLiteral("Picture"), TLRect(1000, 1000, 3000, 2000));
  ole->Attach(part(QStringLiteral("Picture")));
  ASSERT_EQ(printer.printPage(label, {{TObject::KindOle, 3}}), 0);
  EXPECT_EQ(printer.logOf(6116).size(), 1) << "one bitmap escape";
  const QImage page = printer.lastPage();
  ASSERT_FALSE(page.isNull());
  // 203 dpi: the object covers dots 80 to 239 across and 80 to 159 down.
  EXPECT_NE(page.pixelColor(160, 120), QColor(Qt::white)) << "the picture is on the page";
  EXPECT_EQ(page.pixelColor(20, 20), QColor(Qt::white));
}

// OleObject already brings the test base class, so the parameter is added through
// WithParamInterface instead of TestWithParam.
class OleRecord : public OleObject, public ::testing::WithParamInterface<Form> {};

TEST_P(OleRecord, ThePartNameFollowsTheCommonRecord) {
  TOleObject* ole = addOle(QStringLiteral("Part 7"), TLRect(100, 200, 2637, 1200));
  // Hides the fixture's open file of the same name. This object is not attached to the label and
  // receives the record only.
  TOleObject read(&label, 99);
  recordforms::RoundTrip(GetParam(), [&](TIO& io) { ole->WriteRecord(io, false); },
                         [&](TIO& io) { read.ReadRecord(io, false, true); });
  EXPECT_EQ(read.Kind, TObject::KindOle);
  EXPECT_EQ(read.PartName, QStringLiteral("Part 7"));
  EXPECT_EQ(read.Rect, ole->Rect);
  EXPECT_EQ(read.GetPart(), nullptr) << "the part is found again by name";
}

INSTANTIATE_TEST_SUITE_P(Forms, OleRecord, ::testing::Values(Form::Binary, Form::Text, Form::Xml),
                         [](const auto& info) { return recordforms::FormName(info.param); });

TEST_F(OleObject, RescanningBindsPartsByNameAndRemovesObjectsWithoutOne) {
  TOleObject* bound = addOle(QStringLiteral("Drawing"), TLRect(1000, 1000, 3537, 2000));
  TOleObject* orphan = addOle(QStringLiteral("Gone"));
  // Copied before the rescan, which takes the orphan off the label; the check afterwards goes by
  // name and leaves the pointer alone.
  const QByteArray orphanName = orphan->Name;
  label.RescanOleObjects(parts, TLabel::kRescanLoaded);
  EXPECT_EQ(bound->bPartFound, 1);
  ASSERT_EQ(bound->GetPart(), part(QStringLiteral("Drawing")).get());
  // Here the object's rectangle wins over the picture extent the part came with: 2537 units across
  // become 253 tenths, added to the left edge at 100.
  EXPECT_EQ(bound->GetPart()->GetRect(), TRect(100, 100, 353, 200)) << "the part takes the object's rectangle";
  EXPECT_EQ(label.FindObject(orphanName), nullptr);
}

}  // namespace
