// The label's OLE objects bound to the parts of its compound document by name: the rescans after
// loading, inserting and cutting, clicks, and the questions of the view's clipboard code.
#include "label/TLabel.h"
#include "objects/TOleObject.h"
#include "platform/CompoundFile.h"
#include "platform/TOcPart.h"
#include "support/ObjectFixture.h"

#include <QTemporaryDir>
#include <algorithm>

#include <gtest/gtest.h>

#include <memory>

namespace {

class LabelOle : public ObjectFixture {
protected:
  void SetUp() override {
    ObjectFixture::SetUp();
    auto file = CompoundFile::create(dir.filePath(QStringLiteral("parts.lbl")));
    for (const QString& name : {QStringLiteral("Chart"), QStringLiteral("Sheet")}) {
      // A part is a storage with an OLE stream: flags word, link word and three reserved words.
      file->root().createStorage(name).setStreamData(QStringLiteral("\u0001Ole"), QByteArray(20, '\0'));
    }
    file->commit();
    document = CompoundFile::open(dir.filePath(QStringLiteral("parts.lbl")));
    parts = TOcPart::FindParts(document->root());
    ASSERT_EQ(parts.size(), 2u);
  }

  TOleObject* addOle(const QString& partName, const TLRect& rect = TLRect(1000, 1000, 2000, 2000)) {
    auto* ole = new TOleObject(&label, label.IncObjectCount());
    ole->PartName = partName;
    ole->Rect = rect;
    label.AttachObject(ole);
    return ole;
  }
  std::vector<QString> oleNames() const {
    std::vector<QString> names;
    for (TObject* object : label.GetObjects())
      if (auto* ole = dynamic_cast<TOleObject*>(object))
        names.push_back(ole->PartName);
    std::sort(names.begin(), names.end());
    return names;
  }

  QTemporaryDir dir;
  std::unique_ptr<CompoundFile> document;
  std::vector<std::shared_ptr<TOcPart>> parts;
};

TEST_F(LabelOle, RescanModes) {
  struct Case {
    const char* name;
    int mode;
    std::vector<QString> after;
    int undoSteps;
  } cases[] = {
      // An object without a part goes after loading and after a cut; an insert adds the new part.
      {"Loaded", TLabel::kRescanLoaded, {"Chart"}, 0},
      {"Inserted", TLabel::kRescanInserted, {"Chart", "Gone", "Sheet"}, 1},
      {"Cut", TLabel::kRescanCut, {"Chart"}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    label.Unselect();
    for (TObject* object : std::vector<TObject*>(label.GetObjects()))
      label.DetachObject(object, true);
    const int undoBefore = label.GetUndoCount();
    TOleObject* chart = addOle(QStringLiteral("Chart"));
    addOle(QStringLiteral("Gone"));
    label.RescanOleObjects(parts, c.mode);
    EXPECT_EQ(oleNames(), c.after);
    EXPECT_EQ(chart->bPartFound, 1);
    EXPECT_EQ(chart->GetPart() != nullptr, c.mode == TLabel::kRescanLoaded) << "only loading attaches";
    EXPECT_EQ(label.GetUndoCount() - undoBefore, c.undoSteps);
  }
}

TEST_F(LabelOle, InsertedPartBecomesASelectedEmptyObjectOnce) {
  label.RescanOleObjects(parts, TLabel::kRescanInserted);
  ASSERT_EQ(oleNames(), (std::vector<QString>{"Chart", "Sheet"}));
  ASSERT_EQ(label.GetSelectedObjects().size(), 1u);
  const TObject* last = label.GetSelectedObjects().front();
  EXPECT_EQ(last->W(), 0);
  EXPECT_EQ(last->H(), 0);
  EXPECT_EQ(label.GetUndoCount(), 2);

  label.RescanOleObjects(parts, TLabel::kRescanInserted);
  EXPECT_EQ(label.GetObjects().size(), 2u) << "a part with an object of its name adds nothing";
  EXPECT_EQ(label.GetUndoCount(), 2);
}

// A deleted OLE object that is undone comes back bound to its part, which stayed open meanwhile;
// a redo deletes it again.
TEST_F(LabelOle, UndoingADeletionGivesTheObjectBackWithItsPart) {
  TOleObject* chart = addOle(QStringLiteral("Chart"), TLRect(1000, 1000, 3000, 3000));
  label.RescanOleObjects(parts, TLabel::kRescanLoaded);
  ASSERT_EQ(chart->GetPart(), parts[0].get());
  label.Select(chart, true);
  label.Delete();
  ASSERT_TRUE(oleNames().empty());
  EXPECT_TRUE(parts[0]->IsOpen()) << "the undo record holds the part";

  ASSERT_TRUE(label.Undo(TRect(), true));
  ASSERT_EQ(oleNames(), std::vector<QString>{"Chart"});
  const auto* back = dynamic_cast<const TOleObject*>(label.GetObjects().front());
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(back->GetPart(), parts[0].get());
  EXPECT_EQ(back->Rect, TLRect(1000, 1000, 3000, 3000));
  EXPECT_TRUE(parts[0]->IsOpen());

  ASSERT_TRUE(label.Redo(TRect()));
  EXPECT_TRUE(oleNames().empty());
}

TEST_F(LabelOle, ClicksPartsAndTheClipboard) {
  label.GetScreenXY().SetupRes(254, 254);  // one pixel is 0.1 mm: label units are ten times pixels
  TOleObject* chart = addOle(QStringLiteral("Chart"), TLRect(1000, 1000, 3000, 3000));
  TObject* text = add(TObject::KindText, "Text", TLRect(1500, 1500, 2000, 2000));
  label.RescanOleObjects(parts, TLabel::kRescanLoaded);

  EXPECT_EQ(label.OleObjectClicked(TPoint(120, 120)), chart);
  EXPECT_EQ(label.OleObjectClicked(TPoint(170, 170)), nullptr) << "the smaller text lies on top";
  EXPECT_EQ(label.OleObjectClicked(TPoint(10, 10)), nullptr);
  EXPECT_EQ(label.GetOleObject(*parts[0]), chart);
  EXPECT_EQ(label.GetOleObject(*parts[1]), nullptr);

  EXPECT_EQ(label.GetSelPart(), nullptr);
  EXPECT_FALSE(label.DoOleClipboard());
  label.Select(chart, true);
  EXPECT_EQ(label.GetSelPart(), chart->GetPart());
  EXPECT_TRUE(label.DoOleClipboard());
  label.Select(text, true);
  EXPECT_FALSE(label.DoOleClipboard()) << "an OLE object and a text";
  label.Select(text, false);
  label.Select(addOle(QStringLiteral("Sheet")), true);
  EXPECT_FALSE(label.DoOleClipboard()) << "two OLE objects";
}

}  // namespace
