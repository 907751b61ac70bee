// The label's object section: every kind comes back in its class and drawing order, groups take
// their members again, the version gates and a stock leave groups out, missing numbered streams read
// empty, the clipboard form carries the IDs, and a picture without its file is settled as the user
// chose while reading goes on.
#include "label/TLabel.h"
#include "objects/PictureFixture.h"
#include "objects/TGroup.h"
#include "objects/TOleObject.h"
#include "outside/common/TIOValues.h"
#include "outside/servers/ErrorLogServer.h"
#include "outside/image/PictureDialogs.h"
#include "support/BarcodeLabel.h"
#include "support/RecordForms.h"
#include "text/TCurvedText.h"
#include "text/TParagraph.h"
#include "text/TRTFText.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <typeinfo>

namespace {

using recordforms::Form;
using recordforms::RoundTrip;

class ObjectSection : private BarcodeEngine, public PictureFixture {
protected:
  template <typename T>
  T* place(T* object, const QByteArray& name) {
    object->Name = name;
    label.AttachObject(object);
    return object;
  }
  // One object of every kind the text form keeps, a group of two rectangles, and a picture on top.
  void fill() {
    place(new TRectangle(&label, label.IncObjectCount(), 100, 100, 500, 300, false, false, false), "Box");
    place(new TRectangle(&label, label.IncObjectCount(), 700, 100, 500, 0, true, false, false), "Rule");
    place(new TRectangle(&label, label.IncObjectCount(), 100, 500, 400, 400, false, false, true), "Ring");
    place(new TRectangle(&label, label.IncObjectCount(), 100, 1000, 300, 300, false, true, false), "Dark");
    place(new TText(&label, label.IncObjectCount(), 1500, 100), "Plain");
    place(new TCurvedText(&label, label.IncObjectCount(), 1500, 1000), "Arc");
    place(new TParagraph(&label, label.IncObjectCount(), 3000, 100), "Words");
    place(new TRTFText(&label, label.IncObjectCount(), 3000, 1000), "Rich");
    auto* barcode = place(new TBarcode(&label, label.IncObjectCount(), 100, 2000), "Code");
    barcode->SetCurrentValue(TVoraContents(QStringLiteral("12345")), -1, -1);
    auto* group = place(new TGroup(&label, label.IncObjectCount()), "Pair");
    for (const char* member : {"Box", "Ring"})
      group->AddMember(*label.FindObject(QByteArray(member)));
    label.DetachObject(group, false);
    group->Update();
    label.AttachObject(group);
    place(new TGraphics(&label, label.IncObjectCount(), 4000, 2000, writeRaster("logo.bmp", 30, 20)), "Logo");
  }

  static TGroup* groupOf(const TLabel& of) {
    for (TObject* object : of.GetObjects())
      if (auto* group = dynamic_cast<TGroup*>(object))
        return group;
    return nullptr;
  }
  // Groups among the others: a group keeps its place too.
  std::vector<QByteArray> drawingOrder(const TLabel& of) const {
    std::vector<QByteArray> names;
    for (const TObject* object : of.GetZOrder())
      names.push_back(object->Name);
    return names;
  }

  void roundTrip(Form form, TLabel& to, int without = -1) {
    label.SetTextForm(form == Form::Text);
    to.SetTextForm(form == Form::Text);
    RoundTrip(
        form, [&](TIO& io) { label.SaveObjects(label.GetObjects(), io, false); },
        [&](TIO& io) { EXPECT_TRUE(to.LoadObjects(io)); }, without);
  }
};

struct KindCase {
  const char* name;
  int kind;
  const std::type_info* cls;
};

const KindCase kKinds[] = {
    {"Box", TObject::KindRectangle, &typeid(TRectangle)},  {"Rule", TObject::KindLine, &typeid(TRectangle)},
    {"Ring", TObject::KindEllipse, &typeid(TRectangle)},   {"Dark", TObject::KindInverse, &typeid(TRectangle)},
    {"Plain", TObject::KindText, &typeid(TText)},          {"Arc", TObject::KindCurvedText, &typeid(TCurvedText)},
    {"Words", TObject::KindParagraph, &typeid(TParagraph)}, {"Rich", TObject::KindRichText, &typeid(TRTFText)},
    {"Code", TObject::KindBarcode, &typeid(TBarcode)},     {"Logo", TObject::KindPicture, &typeid(TGraphics)},
    {"Pair", TObject::KindGroup, &typeid(TGroup)},
};

class ObjectSectionForms : public ObjectSection, public ::testing::WithParamInterface<Form> {};

TEST_P(ObjectSectionForms, EveryKindComesBackInItsClassAndPlace) {
  fill();
  TLabel loaded;
  roundTrip(GetParam(), loaded);

  ASSERT_EQ(loaded.GetObjects().size(), std::size(kKinds));
  for (const KindCase& kind : kKinds) {
    SCOPED_TRACE(kind.name);
    TObject* object = loaded.FindObject(QByteArray(kind.name));
    ASSERT_NE(object, nullptr);
    EXPECT_EQ(object->Kind, kind.kind);
    EXPECT_EQ(typeid(*object), *kind.cls);
    EXPECT_EQ(object->Rect, label.FindObject(QByteArray(kind.name))->Rect);
  }
  TGroup* group = groupOf(loaded);
  ASSERT_NE(group, nullptr);
  ASSERT_EQ(group->GetMembers().size(), 2u);
  EXPECT_EQ(group->GetMembers()[0]->Name, "Box");
  EXPECT_EQ(group->GetMembers()[1]->Name, "Ring");
  EXPECT_EQ(drawingOrder(loaded), drawingOrder(label));
}

// A load puts the objects in order of their areas (the same area: by ID) once, at its end: they
// stand as attaching each in its turn had them, beside those the label held.
TEST_P(ObjectSectionForms, ReadObjectsStandInOrderOfTheirAreas) {
  fill();
  for (const char* name : {"Same1", "Same2"})
    place(new TRectangle(&label, label.IncObjectCount(), 2000, 3000, 400, 400, false, false, false), name);
  TLabel loaded;
  auto* held = new TRectangle(&loaded, 900, 0, 0, 250, 250, false, false, false);
  held->Name = "Held";
  loaded.AttachObject(held);
  roundTrip(GetParam(), loaded);

  std::vector<TObject*> expected(label.GetObjects().begin(), label.GetObjects().end());
  expected.push_back(held);
  std::sort(expected.begin(), expected.end(), [](const TObject* a, const TObject* b) { return *a < *b; });
  std::vector<QByteArray> names, expectedNames;
  for (const TObject* object : loaded.GetObjects())
    names.push_back(object->Name);
  for (const TObject* object : expected)
    expectedNames.push_back(object->Name);
  EXPECT_EQ(names, expectedNames);
}

// Read in file order (smallest first), each object is named against those read before it: an
// empty name takes the kind's name with the first free number, a taken one its first free number.
TEST_P(ObjectSectionForms, ReadNamesAreMadeFreeInFileOrder) {
  const char* saved[] = {"", "Rectangle1", "", "Box", "Box", "Box1", ""};
  int side = 100;
  for (const char* name : saved) {
    place(new TRectangle(&label, label.IncObjectCount(), 0, 0, side, side, false, false, false), name);
    side += 10;
  }
  TLabel loaded;
  roundTrip(GetParam(), loaded);

  std::vector<QByteArray> names;
  for (const TObject* object : loaded.GetObjects())
    names.push_back(object->Name);
  const std::vector<QByteArray> expected = {"Rectangle1", "Rectangle11", "Rectangle2", "Box",
                                            "Box1",       "Box11",       "Rectangle3"};
  EXPECT_EQ(names, expected);
  EXPECT_EQ(loaded.FindObject(QByteArray("Box11")), loaded.GetObjects()[5]);
}

TEST_P(ObjectSectionForms, AnEmptyLabelReadsBackEmpty) {
  TLabel loaded;
  roundTrip(GetParam(), loaded);
  EXPECT_TRUE(loaded.GetObjects().empty());
}

INSTANTIATE_TEST_SUITE_P(Forms, ObjectSectionForms, ::testing::Values(Form::Binary, Form::Text),
                         [](const auto& info) { return recordforms::FormName(info.param); });

// Boxes (read first, in their group) and texts among each other, each saved with the drawing place
// given; the file holds the groups in turn, so the objects come out of their drawing order. An object
// goes below the ones of an equal or higher place read before it: two places made equal (by a client's
// ZOrder put) come back with the later read one below. Equal boxes keep their order by ID.
struct PlaceCase {
  const char* name;
  std::vector<std::pair<QByteArray, int>> saved;  // name ("Box..." or "Text...") and drawing place
  std::vector<QByteArray> drawn;                  // the drawing order read back, bottom first
};

const PlaceCase kPlaces[] = {
    {"KindsAmongEachOther",
     {{"Box1", 0}, {"Text1", 1}, {"Box2", 2}, {"Text2", 3}, {"Box3", 4}},
     {"Box1", "Text1", "Box2", "Text2", "Box3"}},
    {"TextsBelowBoxes", {{"Box1", 2}, {"Box2", 3}, {"Text1", 0}, {"Text2", 1}}, {"Text1", "Text2", "Box1", "Box2"}},
    {"EqualPlacesPutTheLaterReadBelow",
     {{"Box1", 1}, {"Box2", 1}, {"Text1", 1}, {"Text2", 0}},
     {"Text2", "Text1", "Box2", "Box1"}},
};

class ObjectPlaces : public ObjectSection, public ::testing::WithParamInterface<std::tuple<PlaceCase, Form>> {};

TEST_P(ObjectPlaces, TheDrawingOrderComesBackFromThePlacesSaved) {
  const auto& [places, form] = GetParam();
  for (const auto& [name, place] : places.saved) {
    TObject* object = name.startsWith("Box")
                          ? static_cast<TObject*>(new TRectangle(&label, label.IncObjectCount(), 0, 0, 300, 300,
                                                                 false, false, false))
                          : new TText(&label, label.IncObjectCount(), 0, 0);
    this->place(object, name);
  }
  for (const auto& [name, place] : places.saved)
    label.FindObject(name)->ZOrder = place;
  TLabel loaded;
  roundTrip(form, loaded);

  EXPECT_EQ(drawingOrder(loaded), places.drawn);
  std::vector<QByteArray> boxes;
  for (const TObject* object : loaded.GetObjects())
    if (object->Name.startsWith("Box"))
      boxes.push_back(object->Name);
  EXPECT_TRUE(std::is_sorted(boxes.begin(), boxes.end())) << "equal boxes by ID";
  EXPECT_TRUE(std::is_sorted(loaded.GetObjects().begin(), loaded.GetObjects().end(),
                             [](const TObject* a, const TObject* b) { return *a < *b; }));
}

INSTANTIATE_TEST_SUITE_P(Places, ObjectPlaces,
                         ::testing::Combine(::testing::ValuesIn(kPlaces),
                                            ::testing::Values(Form::Binary, Form::Text)),
                         [](const auto& info) {
                           return std::string(std::get<0>(info.param).name) + "_" +
                                  recordforms::FormName(std::get<1>(info.param));
                         });

// The binary streams an empty label writes: a zero count for each group, in its stream.
TEST_F(ObjectSection, AnEmptyLabelWritesAZeroCountForEveryGroup) {
  RoundTrip(Form::Binary, [&](TIO& io) { label.SaveObjects({}, io, false); },
            [&](TIO& io) {
              // Rectangles, texts, OLE objects, pictures, barcodes; paragraphs, rich texts and groups apart.
              for (int count = 0; count < 5; ++count)
                EXPECT_EQ(ReadInt(io), 0);
              EXPECT_THROW(ReadInt(io), TIOError);
              for (int stream : {1, 11, 27}) {
                io.SetCurrentStream(stream);
                EXPECT_EQ(ReadInt(io), 0) << stream;
                EXPECT_THROW(ReadInt(io), TIOError);
              }
            });
}

TEST_F(ObjectSection, ALabelWithoutANumberedStreamReadsThatGroupEmpty) {
  place(new TRectangle(&label, label.IncObjectCount(), 100, 100, 500, 300, false, false, false), "Box");
  place(new TText(&label, label.IncObjectCount(), 1500, 100), "Plain");
  for (int stream : {1, 11, 27}) {
    TLabel loaded;
    roundTrip(Form::Binary, loaded, stream);
    EXPECT_EQ(loaded.GetObjects().size(), 2u) << stream;
  }
}

// What LoadObjects leaves unread of the main stream after an empty label's counts: the picture and
// barcode counts that the file's version does not have yet.
struct VersionCase {
  const char* name;
  int version;
  int countsLeft;
};

class VersionGate : public ObjectSection, public ::testing::WithParamInterface<VersionCase> {};

TEST_P(VersionGate, OlderFilesHaveNoPictureOrBarcodeGroup) {
  constexpr int kSentinel = 4242;
  TLabel loaded;
  loaded.SetVersion(GetParam().version);
  RoundTrip(
      Form::Binary,
      [&](TIO& io) {
        label.SaveObjects({}, io, false);
        io.Write(kSentinel, nullptr);
      },
      [&](TIO& io) {
        EXPECT_TRUE(loaded.LoadObjects(io));
        for (int i = 0; i < GetParam().countsLeft; ++i)
          EXPECT_EQ(ReadInt(io), 0);
        EXPECT_EQ(ReadInt(io), kSentinel);
      });
}

INSTANTIATE_TEST_SUITE_P(Versions, VersionGate,
                         ::testing::Values(VersionCase{"Version0", 0, 2}, VersionCase{"Version1", 1, 1},
                                           VersionCase{"Version4", 4, 1}, VersionCase{"Version5", 5, 0},
                                           VersionCase{"Current", TLabel::kCurrentVersion, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ObjectSection, AStockKeepsNoParagraphsNorRichTexts) {
  TLabel stock(true);
  stock.AttachObject(new TParagraph(&stock, stock.IncObjectCount(), 100, 100));
  stock.AttachObject(new TRTFText(&stock, stock.IncObjectCount(), 100, 1000));
  stock.AttachObject(new TText(&stock, stock.IncObjectCount(), 1500, 100));
  TLabel loaded(true);
  RoundTrip(Form::Binary, [&](TIO& io) { stock.SaveObjects(stock.GetObjects(), io, false); },
            [&](TIO& io) { EXPECT_TRUE(loaded.LoadObjects(io)); });
  ASSERT_EQ(loaded.GetObjects().size(), 1u);
  EXPECT_EQ(loaded.GetObjects()[0]->Kind, TObject::KindText);
}

// The counts of a stock's text form keep the places they have in a label's.
TEST_F(ObjectSection, AStocksTextFormKeepsThePlacesOfTheCounts) {
  auto countKeys = [](TLabel& of) {
    QTemporaryDir dir;
    const QString path = dir.filePath("counts.lbt");
    {
      TProfileIO writer(path);
      writer.SetSection("BODY", "label");
      of.SaveObjects({}, writer, false);
      writer.Close();
    }
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    QByteArray body = file.readAll();
    QList<QByteArray> keys;
    for (const QByteArray& line : body.split('\n'))
      if (line.startsWith("label"))
        keys.push_back(line.left(line.indexOf('=')));
    return keys;
  };
  TLabel stock(true);
  TLabel plain;
  const QList<QByteArray> stockKeys = countKeys(stock);
  QList<QByteArray> labelKeys = countKeys(plain);
  ASSERT_EQ(labelKeys.size(), 7);  // no OLE count in the text form
  labelKeys.removeAt(3);           // rich texts
  labelKeys.removeAt(2);           // paragraphs
  EXPECT_EQ(stockKeys, labelKeys);
}

TEST_F(ObjectSection, TheClipboardFormCarriesTheIDsAndLeavesTheLabelAlone) {
  fill();
  auto* ole = new TOleObject(&label, 77);
  label.AttachObject(ole);
  TLabel target;
  std::vector<std::unique_ptr<TObject>> pasted;
  RoundTrip(Form::Binary, [&](TIO& io) { label.SaveObjects(label.GetObjects(), io, true); },
            [&](TIO& io) { EXPECT_TRUE(target.LoadObjects(io, &pasted)); });

  EXPECT_TRUE(target.GetObjects().empty());
  ASSERT_EQ(pasted.size(), std::size(kKinds));  // the OLE object stays out
  for (const auto& object : pasted) {
    SCOPED_TRACE(object->Name.constData());
    TObject* original = label.FindObject(object->ID);
    ASSERT_NE(original, nullptr);
    EXPECT_EQ(object->ID, original->ID);
    EXPECT_EQ(object->Kind, original->Kind);
  }
}

// Two texts promised, one present: the stream's end ends the section, and its error goes on to the
// file's reader.
TEST_F(ObjectSection, ADamagedRecordEndsTheSectionAndKeepsWhatWasRead) {
  TRectangle* box = place(new TRectangle(&label, label.IncObjectCount(), 100, 100, 500, 300, false, false, false), "Box");
  TText* text = place(new TText(&label, label.IncObjectCount(), 1500, 100), "Plain");
  TLabel loaded;
  RoundTrip(
      Form::Binary,
      [&](TIO& io) {
        io.Write(1, nullptr);
        box->WriteRecord(io, false);
        io.Write(2, nullptr);
        text->WriteRecord(io, false);
      },
      [&](TIO& io) { EXPECT_THROW(loaded.LoadObjects(io), TIOError) << "the file's reader reports the damage"; });
  EXPECT_EQ(loaded.GetObjects().size(), 2u);
}

// A picture whose file went away before the label is read again: the user's answer settles it and
// the objects after it still come.
struct AnswerCase {
  const char* name;
  qint32 answer;
  bool kept;
};

class MissingPicture : public ObjectSection, public ::testing::WithParamInterface<AnswerCase> {};

TEST_P(MissingPicture, TheAnswerSettlesThePictureAndReadingGoesOn) {
  const QString path = writeRaster("gone.bmp", 30, 20);
  DeskTop.bEmbedGraphics = false;
  place(new TGraphics(&label, label.IncObjectCount(), 100, 100, path), "Gone");
  place(new TGraphics(&label, label.IncObjectCount(), 100, 1000, writeRaster("here.bmp", 10, 10)), "Here");
  auto* barcode = place(new TBarcode(&label, label.IncObjectCount(), 100, 2000), "Code");
  barcode->SetCurrentValue(TVoraContents(QStringLiteral("12345")), -1, -1);
  ErrorLogServer::SetMessageBox([&](const ErrorReport&) { return GetParam().answer; });
  TLabel loaded;
  RoundTrip(
      Form::Binary, [&](TIO& io) { label.SaveObjects(label.GetObjects(), io, false); },
      [&](TIO& io) {
        QFile::remove(path);
        EXPECT_TRUE(loaded.LoadObjects(io));
      });
  EXPECT_NE(loaded.FindObject(QByteArray("Here")), nullptr);
  EXPECT_NE(loaded.FindObject(QByteArray("Code")), nullptr);
  TObject* gone = loaded.FindObject(QByteArray("Gone"));
  ASSERT_EQ(gone != nullptr, GetParam().kept);
  if (gone) {
    EXPECT_EQ(gone->Status, TGraphics::kStatusFileIgnored);
  }
}

INSTANTIATE_TEST_SUITE_P(Answers, MissingPicture,
                         ::testing::Values(AnswerCase{"Ignore", TXGraphLoad::kIgnore, true},
                                           AnswerCase{"Discard", TXGraphLoad::kDiscard, false},
                                           AnswerCase{"Browse", TXGraphLoad::kBrowse, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// Browsing for a missing picture: the picture file dialog starts at the missing file's name, and
// the file the user picks takes the old picture's place and size; a cancelled dialog drops the
// picture, and so does a file that is no picture, which is reported.
struct BrowseCase {
  const char* name;
  const char* chosen;  // a file of the picture folder, or none: the user cancels
  bool kept;
};

class BrowsedPicture : public ObjectSection, public ::testing::WithParamInterface<BrowseCase> {
protected:
  void TearDown() override {
    SetPictureChooser({});
    ObjectSection::TearDown();
  }
};

TEST_P(BrowsedPicture, TheChosenFileTakesTheMissingPicturesPlaceAndSize) {
  const BrowseCase& c = GetParam();
  const QString gone = writeRaster("gone.bmp", 30, 20);
  writeRaster("other.bmp", 40, 10);
  writeBytes("broken.bmp", "not a picture");
  DeskTop.bEmbedGraphics = false;
  TGraphics* picture = place(new TGraphics(&label, label.IncObjectCount(), 100, 100, gone), "Gone");
  const TLRect placed(100, 200, 2100, 1200);
  picture->Rect = placed;
  place(new TRectangle(&label, label.IncObjectCount(), 3000, 100, 500, 300, false, false, false), "After");
  ErrorLogServer::SetMessageBox([&](const ErrorReport& report) {
    reports.push_back(report);
    return TXGraphLoad::kBrowse;
  });
  std::vector<PictureDialogRequest> requests;
  const QString chosen = c.chosen ? graphics.filePath(QString::fromLatin1(c.chosen)) : QString();
  SetPictureChooser([&](const PictureDialogRequest& request) {
    requests.push_back(request);
    return chosen;
  });
  TLabel loaded;
  RoundTrip(
      Form::Binary, [&](TIO& io) { label.SaveObjects(label.GetObjects(), io, false); },
      [&](TIO& io) {
        QFile::remove(gone);
        EXPECT_TRUE(loaded.LoadObjects(io));
      });

  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(requests[0].fileName, QStringLiteral("gone.bmp"));
  EXPECT_EQ(requests[0].initialFolder, graphics.path());
  EXPECT_NE(loaded.FindObject(QByteArray("After")), nullptr);
  const auto* browsed = dynamic_cast<const TGraphics*>(loaded.FindObject(QByteArray("Gone")));
  ASSERT_EQ(browsed != nullptr, c.kept);
  if (browsed) {
    EXPECT_EQ(browsed->FileName.GetWide(), chosen);
    EXPECT_EQ(browsed->PixelSize, TSize(40, 10));
    EXPECT_EQ(browsed->GetRect(), placed);
    EXPECT_EQ(browsed->Status, TObject::kStatusValid);
    EXPECT_EQ(loaded.GetObjects().size(), 2u) << "the picture is not added a second time";
  }
  // The question, and for a file that is no picture its report.
  EXPECT_EQ(reports.size(), c.chosen && !c.kept ? 2u : 1u);
}

INSTANTIATE_TEST_SUITE_P(Choices, BrowsedPicture,
                         ::testing::Values(BrowseCase{"AnotherPicture", "other.bmp", true},
                                           BrowseCase{"Cancelled", nullptr, false},
                                           BrowseCase{"NoPicture", "broken.bmp", false}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
