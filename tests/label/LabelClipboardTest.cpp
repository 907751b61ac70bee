// Copy, paste and drag of objects with the variables and functions they depend on: where pastes
// land, how variables and functions join the target label, what a refused paste leaves, and what the
// clipboard holds.
#include "functions/TConcOperator.h"
#include "functions/TLinFuncOperator.h"
#include "functions/TSubsetOperator.h"
#include "label/PackedStreams.h"
#include "label/TLabel.h"
#include "platform/TClipboard.h"
#include "platform/TDocument.h"
#include "objects/PictureFixture.h"
#include "platform/TMetaFilePict.h"
#include "printer/TVoraPrinter.h"
#include "support/ObjectFixture.h"
#include "support/ShippedLabelPrinters.h"
#include "text/TRTFText.h"
#include "text/TText.h"
#include "variables/TFormat.h"
#include "variables/TOperators.h"
#include "variables/TPromptVar.h"
#include "variables/TVars.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <optional>

#include <QClipboard>
#include <QGuiApplication>
#include <QFile>
#include <QImage>
#include <QMimeData>
#include <QTemporaryDir>


namespace {

class Clipboard : public ObjectFixture {
protected:
  TText* addText(TLabel& to, const QByteArray& name, const TLPoint& at, TVar* var = nullptr) {
    auto* text = new TText(&to, to.IncObjectCount(), at.x, at.y);
    text->Name = name;
    text->Contents = TVoraContents(name);
    to.AttachObject(text);
    if (var)
      text->LinkVariable(var);
    return text;
  }
  TVar* addVar(TLabel& to, const QByteArray& name, int inputType, int length = 10) {
    TVar* var = inputType == InputPrompted ? to.GetVariables().CreatePrompted(name) : to.GetVariables().Create(name);
    var->InputType = inputType;
    var->Length = length;
    return var;
  }
  // A function of the kind from the inputs to a new output named output.
  template <typename Function>
  Function* addFunction(TLabel& to, const QByteArray& name, std::initializer_list<TVar*> inputs, const QByteArray& output) {
    auto* op = new Function(&to, NewOpID(to.GetOperators()), to.GetVariables(), false);
    op->Name = name;
    to.GetOperators().Add(op);
    for (TVar* input : inputs)
      op->AddInputVar(input);
    op->AddOutputVar(addVar(to, output, InputFunctionOutput));
    return op;
  }
  // Join(A, B) of the fixture's label, its output named Joined.
  TConcOperator* addJoin(TVar* a, TVar* b) {
    auto* join = addFunction<TConcOperator>(label, "Join", {a, b}, "Joined");
    join->AppendVar(a);
    join->AppendVar(b);
    return join;
  }
  void selectOnly(TLabel& of, std::initializer_list<TObject*> objects) {
    of.Unselect();
    for (TObject* object : objects)
      of.Select(object, true);
  }
  std::vector<QByteArray> names(const TLabel& of) const {
    std::vector<QByteArray> all;
    for (const TObject* object : of.GetObjects())
      all.push_back(object->Name);
    std::sort(all.begin(), all.end());
    return all;
  }
  std::vector<QByteArray> variableNames(TLabel& of) const {
    std::vector<QByteArray> all;
    for (const TVar* var : of.GetVariables())
      all.push_back(var->LongName);
    return all;
  }

  QMimeData mime;
  TClipboard clipboard{mime};
  TLabel target;
};

TEST_F(Clipboard, TheClipboardHoldsTheRecordAndThePictureAsSvgAndPng) {
  TRectangle* box = addShape(TLRect(1000, 1000, 3000, 2000));
  selectOnly(label, {box});
  ASSERT_TRUE(label.Copy(clipboard));

  EXPECT_TRUE(clipboard.HasData(QStringLiteral("VORA Label")));
  EXPECT_TRUE(mime.data(TClipboard::kSvgType).contains("<svg"));
  QImage png;
  ASSERT_TRUE(png.loadFromData(mime.data(QStringLiteral("image/png")), "PNG"));
  // 20 x 10 mm at the printer's 300 dpi, the box's edge at the picture's edge.
  EXPECT_EQ(png.size(), QSize(236, 118));
  EXPECT_EQ(qGray(png.pixel(0, 50)), 0);
  EXPECT_EQ(qGray(png.pixel(118, 59)), 255);
}

// Pastes without a point land 2 mm right and down of the copied place, each of them; a point or
// a drop puts the corner of the selection there; keeping the position keeps it.
struct LandingCase {
  const char* name;
  bool atPoint;
  bool keepPosition;
  bool drop;
  TLPoint expected;
};

class Landing : public Clipboard, public ::testing::WithParamInterface<LandingCase> {};

TEST_P(Landing, ThePasteLandsWhereItShould) {
  const LandingCase& c = GetParam();
  TRectangle* box = addShape(TLRect(1000, 1500, 3000, 2500));
  addShape(TLRect(1400, 1000, 1600, 1200));  // not selected, not copied
  selectOnly(label, {box});
  const TLPoint point(5000, 3000);
  for (int paste = 0; paste < 2; ++paste) {
    SCOPED_TRACE(paste);
    if (c.drop) {
      label.PrepareForDrop();
      EXPECT_FALSE(mime.hasFormat(TClipboard::kSvgType)) << "a drag leaves the clipboard alone";
      ASSERT_TRUE(target.Drop(point));
    } else {
      ASSERT_TRUE(label.Copy(clipboard));
      ASSERT_TRUE(target.Paste(clipboard, c.atPoint ? &point : nullptr, c.keepPosition));
    }
    ASSERT_EQ(target.GetSelectedObjects().size(), 1u);
    const TObject* pasted = target.GetSelectedObjects()[0];
    EXPECT_EQ(pasted->GetRect().TopLeft(), c.expected);
    EXPECT_EQ(pasted->GetRect().Size(), box->GetRect().Size());
  }
  EXPECT_EQ(target.GetObjects().size(), 2u);
  EXPECT_NE(target.GetObjects()[0]->Name, target.GetObjects()[1]->Name);
  EXPECT_EQ(box->GetRect(), TLRect(1000, 1500, 3000, 2500)) << "the copied object stays";
}

INSTANTIATE_TEST_SUITE_P(
    Pastes, Landing,
    ::testing::Values(LandingCase{"Plain", false, false, false, TLPoint(1200, 1700)},
                      LandingCase{"KeepPosition", false, true, false, TLPoint(1000, 1500)},
                      LandingCase{"AtPoint", true, false, false, TLPoint(5000, 3000)},
                      LandingCase{"Drop", false, false, true, TLPoint(5000, 3000)}),
    [](const auto& info) { return std::string(info.param.name); });

// Pasted objects keep their names where the target has them free; a taken one gets the first free
// number after it, named against the target's objects and the objects pasted before it.
struct PastedNameCase {
  const char* name;
  std::vector<QByteArray> held;    // the target's objects
  std::vector<QByteArray> copied;  // in drawing order
  std::vector<QByteArray> pasted;  // their names on the target, in the same order
};

const PastedNameCase kPastedNames[] = {
    {"AFreeNameStays", {"Other"}, {"Box"}, {"Box"}},
    {"ATakenNameTakesTheFirstFreeNumber", {"Box", "Box1", "Box3"}, {"Box"}, {"Box2"}},
    {"PastedObjectsTakeNamesAfterEachOther", {"Box"}, {"Box", "Box1", "Box2"}, {"Box1", "Box11", "Box2"}},
    {"AllTakenAllNumbered", {"A", "B"}, {"A", "B", "A1"}, {"A1", "B1", "A11"}},
};

class PastedNames : public Clipboard, public ::testing::WithParamInterface<PastedNameCase> {};

TEST_P(PastedNames, TakeTheFirstFreeNames) {
  const PastedNameCase& c = GetParam();
  for (const QByteArray& name : c.held)
    addText(target, name, TLPoint(100, 100));
  std::vector<TObject*> copied;
  for (const QByteArray& name : c.copied)
    copied.push_back(addText(label, name, TLPoint(1000, 1000)));
  label.Unselect();
  for (TObject* object : copied)
    label.Select(object, true);
  ASSERT_TRUE(label.Copy(clipboard));
  ASSERT_TRUE(target.Paste(clipboard, nullptr, false));

  const std::vector<TObject*>& drawn = target.GetZOrder();
  ASSERT_EQ(drawn.size(), c.held.size() + c.pasted.size());
  std::vector<QByteArray> pasted;
  for (auto object = drawn.begin() + static_cast<std::ptrdiff_t>(c.held.size()); object != drawn.end(); ++object)
    pasted.push_back((*object)->Name);
  EXPECT_EQ(pasted, c.pasted);
  for (const QByteArray& name : c.pasted)
    EXPECT_EQ(target.FindObject(name)->Name, name) << "found by its name";
}

INSTANTIATE_TEST_SUITE_P(Names, PastedNames, ::testing::ValuesIn(kPastedNames),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Clipboard, ATakenVariableNameGivesANewVariableOfTheObjectsName) {
  TVar* mine = addVar(target, "Price", InputPrompted, 8);
  addText(target, "Price", TLPoint(100, 100), mine);
  TVar* theirs = addVar(label, "Price", InputPrompted, 12);
  selectOnly(label, {addText(label, "Price", TLPoint(100, 100), theirs)});
  ASSERT_TRUE(label.Copy(clipboard));
  ASSERT_TRUE(target.Paste(clipboard, nullptr, false));

  ASSERT_EQ(target.GetVariables().GetItemsInContainer(), 2);
  const TObject* pasted = target.GetSelectedObjects().at(0);
  ASSERT_NE(pasted->GetVariable(), nullptr);
  EXPECT_NE(pasted->GetVariable(), mine);
  EXPECT_NE(pasted->Name, "Price");
  EXPECT_EQ(pasted->GetVariable()->LongName, pasted->Name);
  EXPECT_EQ(pasted->GetVariable()->Length, 12);
  EXPECT_EQ(mine->LongName, "Price");
}

// The text shows C = Show(B), B = Calc(A). The target's "Calc" is of another kind: the paste is
// refused and leaves the target as it was, its undo history too.
TEST_F(Clipboard, ASameNamedFunctionOfAnotherKindRefusesThePaste) {
  TVar* a = addVar(label, "A", InputPrompted);
  addFunction<TLinFuncOperator>(label, "Calc", {a}, "B");
  auto* show = addFunction<TLinFuncOperator>(label, "Show", {label.GetVariables().FindByName("B")}, "C");
  TText* shown = addText(label, "C", TLPoint(100, 100), show->OutputVars[0]);
  TText* fixed = addText(label, "Fixed", TLPoint(100, 900));
  selectOnly(label, {shown, fixed});

  TVar* x = addVar(target, "X", InputPrompted);
  addFunction<TSubsetOperator>(target, "Calc", {x}, "Y");
  TRectangle* mine = new TRectangle(&target, target.IncObjectCount(), 100, 100, 500, 500, false, false, false);
  mine->Name = "Mine";
  target.AttachObject(mine);
  target.Select(mine, true);
  target.RecordChange(LabelUndoRing::kNoteSelection);
  target.RecordChange(LabelUndoRing::kChangeAdded, *mine);
  const int undoCount = target.GetUndoCount();
  const std::vector<QByteArray> variablesBefore = variableNames(target);

  ASSERT_TRUE(label.Copy(clipboard));
  EXPECT_FALSE(target.Paste(clipboard, nullptr, false));

  ASSERT_EQ(reports.size(), 1u);
  EXPECT_EQ(reports[0].id, TLabel::kPasteRefused);
  EXPECT_TRUE(reports[0].details.contains(QString::number(TLabel::kFunctionConflict))) << reports[0].details.toStdString();
  EXPECT_TRUE(reports[0].details.contains(QStringLiteral("Function=Calc"))) << "the refusal names the function";
  EXPECT_EQ(names(target), std::vector<QByteArray>{"Mine"});
  EXPECT_EQ(variableNames(target), variablesBefore) << "the prompt made for the fixed text is taken back";
  EXPECT_EQ(target.GetOperators().GetItemsInContainer(), 1);
  EXPECT_EQ(target.GetUndoCount(), undoCount);
  // Undo still takes back the user's own change, not a paste.
  ASSERT_TRUE(target.Undo());
  EXPECT_TRUE(target.GetObjects().empty());
}

// The text shows Show(B), B = Calc(A); no pasted object shows Calc's output. A target without a
// function named "Calc" takes Calc as a new function, as it takes Show.
TEST_F(Clipboard, AFunctionNoObjectShowsComesNewWithoutItsNamesake) {
  TVar* a = addVar(label, "A", InputPrompted);
  addFunction<TLinFuncOperator>(label, "Calc", {a}, "B");
  auto* show = addFunction<TLinFuncOperator>(label, "Show", {label.GetVariables().FindByName("B")}, "C");
  selectOnly(label, {addText(label, "C", TLPoint(100, 100), show->OutputVars[0])});
  ASSERT_TRUE(label.Copy(clipboard));
  ASSERT_TRUE(target.Paste(clipboard, nullptr, false));

  ASSERT_EQ(target.GetOperators().GetItemsInContainer(), 2);
  for (const TOperator* op : target.GetOperators())
    EXPECT_EQ(op->Name, "Ean " + QByteArray::number(op->ID));
  const TObject* pasted = target.GetSelectedObjects().at(0);
  const TOperator* shown = pasted->GetVariable() ? pasted->GetVariable()->FindParentOperator() : nullptr;
  ASSERT_NE(shown, nullptr);
  ASSERT_EQ(shown->InputVars.GetItemsInContainer(), 1);
  const TOperator* feeding = shown->InputVars[0]->FindParentOperator();
  ASSERT_NE(feeding, nullptr);
  EXPECT_NE(feeding, shown);
}

// The text shows Join(A, B). Without A and B in the target the text comes as fixed text; with them
// the concatenation joins, renamed, and takes the target's A and B.
TEST_F(Clipboard, AConcatenationJoinsOnlyWhenTheTargetHasItsInputs) {
  TVar* a = addVar(label, "A", InputPrompted);
  TVar* b = addVar(label, "B", InputPrompted);
  TConcOperator* join = addJoin(a, b);
  selectOnly(label, {addText(label, "Joined", TLPoint(100, 100), join->OutputVars[0])});
  ASSERT_TRUE(label.Copy(clipboard));
  // Variables match only with their format, which the labels made from now on offer.
  struct OneFormat {
    OneFormat() {
      saved.swap(GlobFormats);
      AddFormat(GlobFormats, std::make_unique<TFormat>(0, TVoraContents("Any")));
    }
    ~OneFormat() { saved.swap(GlobFormats); }
    TFormats saved;
  } format;

  for (const bool withInputs : {false, true}) {
    SCOPED_TRACE(withInputs);
    TLabel to;
    TVar* ownA = withInputs ? addVar(to, "A", InputPrompted) : nullptr;
    if (withInputs)
      addVar(to, "B", InputPrompted);
    ASSERT_TRUE(to.Paste(clipboard, nullptr, false)) << (reports.empty() ? QString() : reports.back().details).toStdString();
    const TObject* pasted = to.GetSelectedObjects().at(0);
    if (!withInputs) {
      EXPECT_EQ(pasted->GetVariable(), nullptr);
      EXPECT_EQ(to.GetOperators().GetItemsInContainer(), 0);
      continue;
    }
    ASSERT_EQ(to.GetOperators().GetItemsInContainer(), 1);
    TOperator* joined = to.GetOperators().begin()[0];
    EXPECT_EQ(joined->Name, "Conc " + QByteArray::number(joined->ID));
    ASSERT_NE(pasted->GetVariable(), nullptr);
    EXPECT_EQ(pasted->GetVariable(), joined->OutputVars[0]);
    ASSERT_EQ(joined->InputVars.GetItemsInContainer(), 2);
    EXPECT_EQ(joined->InputVars[0], ownA);
    EXPECT_EQ(to.GetVariables().GetItemsInContainer(), 3) << "A and B are the target's own";
  }
}

// Copied with the texts it joins, the text of Join(A, B) joins the pasted texts in a label without
// A and B; copied alone it keeps the value it showed, and the user is told which object did.
TEST_F(Clipboard, AConcatenationJoinsTheVariablesPastedWithIt) {
  TVar* a = addVar(label, "A", InputPrompted);
  TVar* b = addVar(label, "B", InputPrompted);
  TConcOperator* join = addJoin(a, b);
  TText* joinedText = addText(label, "Joined", TLPoint(100, 100), join->OutputVars[0]);
  joinedText->Contents = TVoraContents("TAN77");
  TText* first = addText(label, "A", TLPoint(100, 900), a);
  TText* second = addText(label, "B", TLPoint(100, 1700), b);

  selectOnly(label, {joinedText, first, second});
  ASSERT_TRUE(label.Copy(clipboard));
  TLabel with;
  ASSERT_TRUE(with.Paste(clipboard, nullptr, false));
  ASSERT_EQ(with.GetOperators().GetItemsInContainer(), 1);
  const TOperator* joined = with.GetOperators().begin()[0];
  ASSERT_EQ(joined->InputVars.GetItemsInContainer(), 2);
  for (const TVar* input : joined->InputVars)
    EXPECT_TRUE(std::any_of(with.GetObjects().begin(), with.GetObjects().end(),
                            [input](const TObject* object) { return object->GetVariable() == input; }))
        << input->LongName.toStdString() << " is a pasted text's variable";
  EXPECT_TRUE(reports.empty());

  selectOnly(label, {joinedText});
  ASSERT_TRUE(label.Copy(clipboard));
  ASSERT_TRUE(target.Paste(clipboard, nullptr, false));
  const auto* pasted = dynamic_cast<const TText*>(target.GetSelectedObjects().at(0));
  ASSERT_NE(pasted, nullptr);
  EXPECT_EQ(pasted->GetVariable(), nullptr);
  EXPECT_EQ(pasted->Contents.GetNarrow(), "TAN77") << "the value it showed, not a sample";
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_EQ(reports[0].id, TLabel::kPastedAsFixed);
  EXPECT_TRUE(reports[0].details.contains(QString::fromLatin1(pasted->Name))) << reports[0].details.toStdString();
}

// A rich text's document is its contents: pasted into a new label or into its own, the rich text
// holds the document it was copied with and its new variable stays the document's.
TEST_F(Clipboard, ARichTextKeepsItsDocument) {
  const TVoraContents document(QByteArray("{\\rtf1\\ansi {\\b Bold} and plain\\par}"));
  auto* rich = new TRTFText(&label, label.IncObjectCount(), 1000, 1000);
  rich->Rect = TLRect(1000, 1000, 5000, 3000);
  label.AttachObject(rich);
  TVar* own = addVar(label, "Rich text1", InputRichText);
  rich->LinkVariable(own);
  rich->Contents = document;
  for (TLabel* into : {&target, &label}) {
    SCOPED_TRACE(into == &label ? "the same label" : "another label");
    selectOnly(label, {rich});
    ASSERT_TRUE(label.Copy(clipboard));
    ASSERT_TRUE(into->Paste(clipboard, nullptr, false));
    ASSERT_EQ(into->GetSelectedObjects().size(), 1u);
    const auto* pasted = dynamic_cast<const TRTFText*>(into->GetSelectedObjects().front());
    ASSERT_NE(pasted, nullptr);
    EXPECT_EQ(pasted->Contents, document);
    ASSERT_NE(pasted->GetVariable(), nullptr);
    EXPECT_EQ(pasted->GetVariable()->InputType, InputRichText);
    EXPECT_NE(pasted->GetVariable(), own);
  }
}

TEST_F(Clipboard, UndoTakesBackThePastedObjectsOnly) {
  TRectangle* box = addShape(TLRect(1000, 1500, 3000, 2500));
  selectOnly(label, {box});
  ASSERT_TRUE(label.Copy(clipboard));
  TRectangle* mine = new TRectangle(&target, target.IncObjectCount(), 100, 100, 500, 500, false, false, false);
  mine->Name = "Mine";
  target.AttachObject(mine);
  target.Select(mine, true);
  ASSERT_TRUE(target.Paste(clipboard, nullptr, false));
  ASSERT_EQ(target.GetObjects().size(), 2u);
  EXPECT_EQ(target.GetZOrder().back(), target.GetSelectedObjects().at(0)) << "the paste lies on top";
  ASSERT_TRUE(target.Undo());
  EXPECT_EQ(names(target), std::vector<QByteArray>{"Mine"});
}

// Any program can put bytes under the format's name: what is not a whole record is refused with
// 1118 and changes nothing.
TEST_F(Clipboard, ADamagedRecordIsRefused) {
  TRectangle* box = addShape(TLRect(1000, 1500, 3000, 2500));
  selectOnly(label, {box});
  ASSERT_TRUE(label.Copy(clipboard));
  const QByteArray record = clipboard.GetData(QStringLiteral("VORA Label"));
  const QByteArray hugeChunk = QByteArray(1, '\0') + QByteArray("\xff\xff\xff\x7f", 4) + "abc";
  const QByteArray badStream = QByteArray(1, '\x60') + QByteArray(4, '\0');
  for (const QByteArray& bytes : {QByteArray("junk"), hugeChunk, badStream, record.left(record.size() - 7)}) {
    SCOPED_TRACE(bytes.toHex().left(40).constData());
    reports.clear();
    clipboard.SetData(QStringLiteral("VORA Label"), bytes);
    EXPECT_FALSE(target.Paste(clipboard, nullptr, false));
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].id, TLabel::kPasteFailed);
    EXPECT_TRUE(target.GetObjects().empty());
    EXPECT_EQ(target.GetVariables().GetItemsInContainer(), 0);
  }
}

// A record whose text carries a huge negative quarter-turn count pastes without overflowing it.
TEST_F(Clipboard, AHugeQuarterTurnOfAPastedTextStaysInRange) {
  QFile record(QStringLiteral(TANDREL_SOURCE_DIR "/tests/data/clipboard/text-with-huge-quarter-turn.bin"));
  ASSERT_TRUE(record.open(QIODevice::ReadOnly));
  clipboard.SetData(QStringLiteral("VORA Label"), record.readAll());
  target.Paste(clipboard, nullptr, false);
  for (const TObject* object : target.GetObjects())
    EXPECT_TRUE(object->Rotation >= -360 && object->Rotation <= 360) << object->Rotation;
}

// A copy carries variables without the file of dynamic values beside the document: a copy writes
// none, and a paste reads none of the target's.
TEST_F(Clipboard, CopyAndPasteLeaveTheDynamicValueFilesAlone) {
  QTemporaryDir dir;
  TDocument source(dir.filePath("source.lbl"));
  TDocument into(dir.filePath("target.lbl"));
  label.SetDocument(&source);
  target.SetDocument(&into);
  auto* price = static_cast<TPromptVar*>(addVar(label, "Price", InputPrompted));
  price->DefaultType = TPromptVar::kDefaultValue;
  price->bDynamicValue = true;
  price->DefaultValue = TVoraContents("9.99");
  selectOnly(label, {addText(label, "Price", TLPoint(100, 100), price)});
  QFile dvv(dir.filePath("target.dvv"));
  ASSERT_TRUE(dvv.open(QIODevice::WriteOnly));
  dvv.write("Price\t12.50\t3\n");
  dvv.close();

  ASSERT_TRUE(label.Copy(clipboard));
  ASSERT_TRUE(target.Paste(clipboard, nullptr, false));
  EXPECT_FALSE(QFile::exists(dir.filePath("source.dvv")));
  const auto* pasted = dynamic_cast<const TPromptVar*>(target.GetVariables().FindByName("Price"));
  ASSERT_NE(pasted, nullptr);
  EXPECT_EQ(pasted->DefaultValue.GetWide(), QStringLiteral("9.99"));
  label.SetDocument(&document);
  target.SetDocument(nullptr);
}

TEST_F(Clipboard, CanCopyOneOleObjectButNotAmongOthers) {
  EXPECT_FALSE(label.CanCopy());
  TObject* ole = add(TObject::KindOle, "Ole");
  label.Select(ole, true);
  EXPECT_TRUE(label.CanCopy());
  label.Select(addShape(TLRect(100, 100, 200, 200)), true);
  EXPECT_FALSE(label.CanCopy());
}

// Without a record, text or a picture that another program put on the system clipboard comes as a
// new object at the point, or at the label's corner, selected as one undo step.
struct NewObjectCase {
  const char* name;
  bool picture;
  bool atPoint;
};

class PastedAsNewObject : public Clipboard, public ::testing::WithParamInterface<NewObjectCase> {
protected:
  void TearDown() override {
    QGuiApplication::clipboard()->clear();
    Clipboard::TearDown();
  }
};

TEST_P(PastedAsNewObject, ThroughTheDrawingToolsPaste) {
  const NewObjectCase& c = GetParam();
  TClipboard system;
  system.Empty();
  if (c.picture) {
    QImage image(40, 20, QImage::Format_RGB32);
    image.fill(Qt::black);
    system.SetDib(TDib::FromImage(image));
  }
  system.Close();
  if (!c.picture)
    QGuiApplication::clipboard()->setText(QStringLiteral("Pasted text"));
  const TLPoint point(5000, 3000);
  ASSERT_TRUE(target.Paste(system, c.atPoint ? &point : nullptr, false));

  ASSERT_EQ(target.GetObjects().size(), 1u);
  TObject* pasted = target.GetObjects()[0];
  EXPECT_EQ(pasted->Kind, c.picture ? TObject::KindPicture : TObject::KindText);
  if (auto* text = dynamic_cast<TText*>(pasted)) {
    EXPECT_EQ(text->Contents.GetWide(), QStringLiteral("Pasted text"));
  }
  if (auto* picture = dynamic_cast<TGraphics*>(pasted)) {
    EXPECT_EQ(picture->PixelSize, TSize(40, 20));
  }
  EXPECT_TRUE(pasted->IsSelected());
  EXPECT_EQ(target.GetUndoCount(), 1);
  // The point goes through the screen: within a pixel of it.
  const TLPoint expected = c.atPoint ? point : TLPoint(0, 0);
  EXPECT_NEAR(pasted->X(), expected.x, 30);
  EXPECT_NEAR(pasted->Y(), expected.y, 30);
  EXPECT_FALSE(target.Paste(clipboard, nullptr, false)) << "a private clipboard offers only a record";
}

INSTANTIATE_TEST_SUITE_P(Pastes, PastedAsNewObject,
                         ::testing::Values(NewObjectCase{"Text", false, false}, NewObjectCase{"TextAtPoint", false, true},
                                           NewObjectCase{"Picture", true, false}, NewObjectCase{"PictureAtPoint", true, true}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace

namespace {

class PastedPicture : public PictureFixture {
protected:
  QMimeData mime;
  TClipboard clipboard{mime};
  TLabel target;
};

// A pasted picture takes its file from its variable's value, which names a file only inside the
// picture folders.
TEST_F(PastedPicture, TheVariablesFileIsTakenOnlyFromThePictureFolders) {
  QTemporaryDir elsewhere;
  const QString inside = writeRaster("other.bmp", 11, 13);
  const QString outside = elsewhere.filePath("secret.bmp");
  ASSERT_TRUE(QFile::copy(inside, outside));
  for (const QString& value : {inside, outside}) {
    SCOPED_TRACE(value.toStdString());
    TGraphics* picture = addPicture(writeRaster("logo.bmp", 30, 20));
    auto* var = static_cast<TPromptVar*>(linkVariable(*picture));
    var->DefaultType = TPromptVar::kFixedDefault;
    var->DefaultValue = TVoraContents(value);
    label.Unselect();
    label.Select(picture, true);
    ASSERT_TRUE(label.Copy(clipboard));
    ASSERT_TRUE(target.Paste(clipboard, nullptr, false));
    const auto* pasted = dynamic_cast<const TGraphics*>(target.GetSelectedObjects().at(0));
    ASSERT_NE(pasted, nullptr);
    EXPECT_EQ(pasted->PixelSize == TSize(11, 13), value == inside);
  }
}

// Beside the record a copy offers a single picture's own metafile or raster picture, else the
// painted selection: as PNG always, and as SVG for a single object.
struct CopiedPictureCase {
  const char* name;
  const char* selection;  // "box", "boxes", "raster" or "wmf"
  bool svg;
  bool png;
  bool wmf;
  QSize pngSize;
};

class CopiedPicture : public PictureFixture, public ::testing::WithParamInterface<CopiedPictureCase> {
protected:
  QMimeData mime;
  TClipboard clipboard{mime};
};

TEST_P(CopiedPicture, OffersWhatTheSelectionHas) {
  const CopiedPictureCase& c = GetParam();
  const std::string selection = c.selection;
  if (selection == "raster")
    label.Select(addPicture(writeRaster("logo.bmp", 30, 20)), true);
  else if (selection == "wmf")
    label.Select(addPicture(writeWmf("logo.wmf", true)), true);
  else
    label.Select(addShape(TLRect(1000, 1000, 3000, 2000)), true);
  if (selection == "boxes")
    label.Select(addShape(TLRect(3000, 1000, 4000, 2000)), true);
  ASSERT_TRUE(label.Copy(clipboard));

  EXPECT_TRUE(clipboard.HasData(QStringLiteral("VORA Label")));
  EXPECT_EQ(mime.hasFormat(TClipboard::kSvgType), c.svg);
  EXPECT_EQ(mime.hasFormat(QStringLiteral("image/png")), c.png);
  EXPECT_EQ(clipboard.HasMetaFile(), c.wmf);
  if (c.png) {
    QImage png;
    ASSERT_TRUE(png.loadFromData(mime.data(QStringLiteral("image/png")), "PNG"));
    EXPECT_EQ(png.size(), c.pngSize);
  }
  if (c.wmf) {
    const std::optional<TMetaFilePict> wmf = clipboard.GetMetaFile();
    ASSERT_TRUE(wmf);
    EXPECT_FALSE(wmf->IsPlaceable()) << "a metafile on the clipboard suggests no size";
  }
}

INSTANTIATE_TEST_SUITE_P(
    Copies, CopiedPicture,
    // 20 x 10 mm at 300 dpi is 236 x 118 pixels; 30 x 10 mm 354 x 118.
    ::testing::Values(CopiedPictureCase{"OneObject", "box", true, true, false, QSize(236, 118)},
                      CopiedPictureCase{"SeveralObjects", "boxes", false, true, false, QSize(354, 118)},
                      CopiedPictureCase{"OneRasterPicture", "raster", false, true, false, QSize(30, 20)},
                      CopiedPictureCase{"OneMetafilePicture", "wmf", false, false, true, QSize()}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace

namespace {

// A pasted text whose counter the printer counts keeps the printer's counter while the target's
// printer has one left for it (the shipped printers count one a page, on single-label pages only).
struct CounterPasteCase {
  const char* name;
  const char* printer;
  int pasted;            // counters copied together
  int across;            // the target's labels across
  bool targetCounts;     // the target has a printer-counted text already
  std::vector<bool> kept;  // the pasted texts' printer counters, in copy order
};

class PastedCounter : public Clipboard, public ::testing::WithParamInterface<CounterPasteCase> {
protected:
  void SetUp() override {
    Clipboard::SetUp();
    savedFormats.swap(GlobFormats);
    auto digits = std::make_unique<TFormat>(kDigitsFormat, TVoraContents("Digits"));
    digits->bCanIncrement = true;
    AddFormat(GlobFormats, std::move(digits));
    for (TLabel* each : {&label, &target}) {
      each->UpdateFormats();
      each->GetPrinter().SetVoraPrinter(QString::fromLatin1(GetParam().printer));
      ASSERT_TRUE(each->GetPrinter().GetSetup().GetDevMode());
      each->ChangePrinter(false, false, true);
    }
  }
  void TearDown() override {
    savedFormats.swap(GlobFormats);
    Clipboard::TearDown();
  }
  // A text in the printer's counting font showing a new counter that the printer is to count.
  TText* counterText(TLabel& on, const QByteArray& name, const TLPoint& at) {
    TVar* var = addVar(on, name + "Count", InputPrompted, 4);
    var->IncrementType = 1;
    var->Justification = 0;
    var->FormatID = kDigitsFormat;
    var->Format = on.FindFormat(kDigitsFormat);
    TText* text = addText(on, name, at, var);
    text->LogFont.SetFaceName(QStringLiteral("TT Sans"));
    text->bPrinterFont = true;
    text->bPrinterVariable = true;
    text->GetLimits();
    return text;
  }

  static constexpr int kDigitsFormat = 1;
  ShippedLabelPrinters printers;
  TFormats savedFormats;
};

TEST_P(PastedCounter, KeepsThePrintersCounterWhileOneIsLeft) {
  const CounterPasteCase& c = GetParam();
  target.SetLabelsOnPage(c.across, 1);
  if (c.targetCounts)
    counterText(target, "Mine", TLPoint(5000, 5000));
  label.Unselect();
  for (int i = 0; i < c.pasted; ++i)
    label.Select(counterText(label, "Counter" + QByteArray::number(i), TLPoint(1000, 1000 + 1000 * i)), true);
  ASSERT_TRUE(label.Copy(clipboard));
  ASSERT_TRUE(target.Paste(clipboard, nullptr, false));

  std::vector<bool> kept;
  for (int i = 0; i < c.pasted; ++i) {
    const TObject* pasted = target.FindObject("Counter" + QByteArray::number(i));
    ASSERT_NE(pasted, nullptr) << i;
    kept.push_back(pasted->bPrinterVariable);
  }
  EXPECT_EQ(kept, c.kept);
}

INSTANTIATE_TEST_SUITE_P(
    Counters, PastedCounter,
    ::testing::Values(CounterPasteCase{"OneOn203Dpi", "Tandrel Thermal 203", 1, 1, false, {true}},
                      CounterPasteCase{"OneOn300Dpi", "Tandrel Thermal 300", 1, 1, false, {true}},
                      CounterPasteCase{"TheSecondFindsNoneLeft", "Tandrel Thermal 203", 2, 1, false, {true, false}},
                      CounterPasteCase{"TheTargetCountsAlready", "Tandrel Thermal 203", 1, 1, true, {false}},
                      CounterPasteCase{"TwoLabelsAcross", "Tandrel Thermal 203", 1, 2, false, {false}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
