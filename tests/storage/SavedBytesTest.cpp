// The bytes of a saved label file: a label of every kind of object, with variables, functions and
// an embedded picture, is written exactly as the reference file in tests/data/labels holds it, on
// its first save (which paints the previews) and on a save of the unchanged label (which writes
// the previews it kept). A save after a change, which paints the kept preview again where objects
// changed, writes the previews a whole paint of the label gives.
#include "core/TDeskTop.h"
#include "label/TLabel.h"
#include "outside/common/TIO.h"
#include "platform/ByteStream.h"
#include "platform/CompoundFile.h"
#include "objects/TRectangle.h"
#include "storage/voraDocument.h"
#include "support/BarcodeLabel.h"
#include "support/EveryObjectKindLabel.h"
#include "text/TText.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cctype>
#include <functional>
#include <string>

namespace {

const QString kReference = QStringLiteral(TANDREL_SOURCE_DIR "/tests/data/labels/saved-bytes.lbl");

class SavedBytes : private BarcodeEngine, public ::testing::Test {
protected:
  static QByteArray contents(const QString& file) {
    QFile read(file);
    return read.open(QIODevice::ReadOnly) ? read.readAll() : QByteArray();
  }

  void TearDown() override {
    DeskTop.bEmbedGraphics = embedGraphics;
    DeskTop.bSavePreview = savePreview;
  }

  QTemporaryDir dir;
  const bool embedGraphics = DeskTop.bEmbedGraphics;
  const bool savePreview = DeskTop.bSavePreview;
};

// A change to the label between two saves: what the label holds before the first, and the change.
struct Edit {
  const char* name;
  std::function<void(TLabel&)> prepare, change;
};

TText& TextOf(TLabel& label, const char* name) { return dynamic_cast<TText&>(*label.FindObject(QByteArray(name))); }

// A text of half-inch letters (sizes in 1/720 inch) that lean or turn beyond its rectangle.
void Overhanging(TText& text, bool italic, int rotation) {
  text.Set_PtSizeX(360);
  text.Set_PtSizeY(360);
  text.Set_IsItalic(italic ? 1 : 0);
  text.SetContents(QStringLiteral("fjWff"));
  if (rotation != 0)
    text.Set_Rotation(rotation);
  // The letters as they are reach a fifth beyond their rectangle, as slanted ones do their advances.
  text.Rect.right = text.Rect.left + text.Rect.Width() * 4 / 5;
  text.Rect.bottom = text.Rect.top + text.Rect.Height() * 4 / 5;
}

// A box filled white over Text1.
void Covered(TLabel& label) {
  auto* box = new TRectangle(&label, label.IncObjectCount(), 700, 2100, 1500, 600, false, false, false);
  box->FillStyle = TRectangle::kSolidFill;
  box->FillColor = TColor::White;
  box->Name = "Cover";
  label.AttachObject(box);
}

const Edit kEdits[] = {
    {"a text moved", nullptr, [](TLabel& l) { TextOf(l, "Text2").Rect += TLSize(300, 150); }},
    {"a box resized", nullptr, [](TLabel& l) {
       TObject& box = *l.FindObject("Box1");
       box.Rect.right += 700;
       box.Rect.bottom += 200;
     }},
    {"a text changed", nullptr, [](TLabel& l) { TextOf(l, "Text3").SetContents(QStringLiteral("Changed words")); }},
    {"an object deleted", nullptr, [](TLabel& l) { l.DetachObject(l.FindObject("Box2"), true); }},
    {"an object added", nullptr, [](TLabel& l) {
       auto* box = new TRectangle(&l, l.IncObjectCount(), 1500, 2500, 2500, 1500, false, false, true);
       box->Name = "Added";
       l.AttachObject(box);
     }},
    {"a text brought in front of a box", [](TLabel& l) { Covered(l); },
     [](TLabel& l) {
       TObject* text = l.FindObject("Text1");
       l.Select(text, true);
       l.ToFront();
       l.Select(text, false);
     }},
    {"the label made smaller", nullptr, [](TLabel& l) { l.SetSize(l.GetWidth() - 1000, l.GetHeight()); }},
    {"the label's colour changed", nullptr, [](TLabel& l) { l.SetLabelColor(TColor(255, 255, 192)); }},
    {"an italic text overhanging its rectangle deleted",
     [](TLabel& l) { Overhanging(TextOf(l, "Text4"), true, 0); },
     [](TLabel& l) { l.DetachObject(l.FindObject("Text4"), true); }},
    {"an italic text overhanging its rectangle moved", [](TLabel& l) { Overhanging(TextOf(l, "Text4"), true, 0); },
     [](TLabel& l) { TextOf(l, "Text4").Rect += TLSize(-200, 400); }},
    {"a turned text overhanging its rectangle moved", [](TLabel& l) { Overhanging(TextOf(l, "Text1"), false, 1); },
     [](TLabel& l) { TextOf(l, "Text1").Rect += TLSize(250, -100); }},
};

class SavedPreviewsAfterAChange : public SavedBytes, public ::testing::WithParamInterface<Edit> {
protected:
  // The preview streams of the saved file, and those a whole paint of the label gives.
  static QByteArray saved(const QString& path) {
    const auto file = CompoundFile::open(path);
    return file ? file->root().streamData(QString::fromLatin1(voraDocument::kPreviewStream)) + '|' +
                      file->root().streamData(QString::fromLatin1(voraDocument::kBigPreviewStream))
                : QByteArray();
  }
  static QByteArray painted(TLabel& label) {
    MemoryByteOutput small, big;
    TIO smallIO, bigIO;
    smallIO.AttachOutStream(0, &small);
    bigIO.AttachOutStream(0, &big);
    EXPECT_TRUE(label.SavePreviews(smallIO, bigIO));
    return small.data() + '|' + big.data();
  }
};

TEST_P(SavedPreviewsAfterAChange, WriteThePreviewsOfAWholePaint) {
  const Edit& edit = GetParam();
  const QString path = dir.filePath(QStringLiteral("changed.lbl"));
  DeskTop.bEmbedGraphics = true;
  DeskTop.bSavePreview = true;
  voraDocument document;
  document.SetDocPath(path);
  ASSERT_TRUE(document.InitDoc());
  TLabel& label = *document.GetLabel();
  everykind::Fill(label);
  label.SetSize(7000, 9000);
  // The texts laid out, as a user's typing leaves them.
  for (int row = 0; row < 6; ++row)
    TextOf(label, ("Text" + std::to_string(row)).c_str()).SetContents(QStringLiteral("Text %1").arg(row));
  if (edit.prepare)
    edit.prepare(label);
  document.SetDirty();
  ASSERT_TRUE(document.Commit(true));
  const QByteArray before = saved(path);
  edit.change(label);
  document.SetDirty();
  ASSERT_TRUE(document.Commit(true));
  const QByteArray after = saved(path);
  EXPECT_TRUE(after != before) << "the change shows";
  EXPECT_TRUE(after == painted(label)) << "the previews are those of a whole paint";
}

INSTANTIATE_TEST_SUITE_P(Edits, SavedPreviewsAfterAChange, ::testing::ValuesIn(kEdits),
                         [](const ::testing::TestParamInfo<Edit>& info) {
                           std::string name;
                           for (const char* c = info.param.name; *c; ++c)
                             if (std::isalnum(static_cast<unsigned char>(*c)))
                               name += *c;
                           return name;
                         });

TEST_F(SavedBytes, ALabelIsWrittenAsTheReferenceFileOnEverySave) {
  const QByteArray reference = contents(kReference);
  ASSERT_FALSE(reference.isEmpty()) << "the reference file is missing";
  const QString path = dir.filePath(QStringLiteral("every-kind.lbl"));
  DeskTop.bEmbedGraphics = true;
  voraDocument document;
  document.SetDocPath(path);
  ASSERT_TRUE(document.InitDoc());
  everykind::Fill(*document.GetLabel());
  for (const char* save : {"first save", "save of the unchanged label"}) {
    document.SetDirty();
    ASSERT_TRUE(document.Commit(true)) << save;
    EXPECT_TRUE(contents(path) == reference) << save;
  }
}

}  // namespace
