// Editing a text, a rectangle or an ellipse of the label through its wizard (TLabel::DblClickText,
// DblClickRect, DblClickEllipse) with scripted wizards: what Finish and Cancel record for undo, the
// rectangle to fill, a wizard that cannot be built, a text whose database field vanished in the
// wizard, and a font chosen in the text wizard.
#include "label/LabelDialogs.h"
#include "label/TLabel.h"
#include "objects/TRectangle.h"
#include "platform/TXOwl.h"
#include "support/LabelLinks.h"
#include "support/ShownMessages.h"
#include "support/TextFixture.h"
#include "variables/TVar.h"
#include "variables/TVars.h"

#include <algorithm>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <new>
#include <typeinfo>

namespace {

// Stands in for the label's wizard dialogs, so a test decides through two replaceable functions
// what the user edits and which button is pressed. The fixtures below install it, clone an object,
// call the label's DblClick methods and then check the label, the rectangle to fill and the undo
// record. Rectangle and ellipse share one script, and the middle flag of TextWizard is not passed
// on to the text script.
class ScriptedWizards : public LabelDialogs {
public:
  int TextWizard(TText& text, bool, bool& fontChanged) override { return textWizard(text, fontChanged); }
  int RectWizard(TRectangle& box, bool editing) override { return shapeWizard(box, editing); }
  int EllipseWizard(TRectangle& ellipse, bool editing) override { return shapeWizard(ellipse, editing); }

  // Unless a test replaces them, both scripts answer Finish without touching the object or the
  // font flag.
  std::function<int(TText&, bool&)> textWizard = [](TText&, bool&) { return kOk; };
  std::function<int(TRectangle&, bool)> shapeWizard = [](TRectangle&, bool) { return kOk; };
};

class WizardEdits : public TextFixture {
protected:
  void SetUp() override {
    TextFixture::SetUp();
    // The label gets the address of a fixture member, so TearDown has to take it out again before
    // the fixture is destroyed.
    InstallLabelDialogs(&wizards);
  }
  void TearDown() override {
    // Uninstalled before the base class tears down, the reverse of the order in SetUp.
    InstallLabelDialogs(nullptr);
    TextFixture::TearDown();
  }

  // The text at the label's ZOrder, or null when it left the label.
  bool onLabel(const TObject* object) const {
    // The cast is needed because label is const inside this const method. The search compares
    // addresses and does not read through the pointer it is given.
    const auto& objects = const_cast<TLabel&>(label).GetObjects();
    return std::find(objects.begin(), objects.end(), object) != objects.end();
  }

  ScriptedWizards wizards;
};

// --- Shapes ------------------------------------------------------------------------------------------

struct ShapeCase {
  const char* name;
  bool ellipse;
  // Serves twice: the scripted wizard returns it, and the DblClick call is expected to hand it
  // back unchanged.
  int answer;
};

class ShapeWizardEdit : public WizardEdits, public ::testing::WithParamInterface<ShapeCase> {};

TEST_P(ShapeWizardEdit, FinishRecordsTheCopyAndFillsTheRectangle) {
  const ShapeCase& c = GetParam();
  TRectangle* shape = addShape(TLRect(1000, 1000, 3000, 2000), false, false, c.ellipse);
  // A second object gives the ZOrder check its meaning: with the shape alone on the label, any way
  // of putting it back would restore the same place.
  addShape(TLRect(0, 0, 500, 500));
  const int zOrder = shape->ZOrder;
  bool editing = false;
  wizards.shapeWizard = [&](TRectangle& edited, bool asEditing) {
    EXPECT_FALSE(onLabel(&edited)) << "the shape is off the label while the wizard runs";
    editing = asEditing;
    // Both thicknesses are set so that one script suits both kinds: the check after undo reads
    // RoundThickness for an ellipse and ThicknessX for a rectangle.
    edited.ThicknessX = edited.RoundThickness = 50;
    edited.Rect.right = 4000;
    return c.answer;
  };
  // Cloned before the wizard runs, so it holds the state from before the edit, which undo has to
  // give back.
  std::unique_ptr<TObject> copy(shape->Clone());
  // No shape here has this rectangle, so finding it unchanged after Cancel proves that the call
  // did not write to it.
  TLRect filled(-1, -1, -1, -1);
  const int result = c.ellipse ? label.DblClickEllipse(*shape, *copy, filled) : label.DblClickRect(*shape, *copy, filled);
  EXPECT_EQ(result, c.answer);
  EXPECT_TRUE(editing);
  EXPECT_TRUE(onLabel(shape));
  EXPECT_EQ(shape->ZOrder, zOrder) << "it comes back at its place";
  if (c.answer != LabelDialogs::kOk) {
    EXPECT_EQ(filled, TLRect(-1, -1, -1, -1));
    EXPECT_FALSE(label.CanUndo()) << "Cancel makes no record of a change";
    return;
  }
  // The right edge is the 4000 set by the script; the other three sides are those the shape was
  // made with.
  EXPECT_EQ(filled, TLRect(1000, 1000, 4000, 2000));
  ASSERT_TRUE(label.Undo());
  // Looked up again by ID, since after an undo the object with this ID need not be the one that
  // shape points to.
  const auto* restored = static_cast<const TRectangle*>(label.FindObject(shape->ID));
  ASSERT_NE(restored, nullptr);
  EXPECT_EQ(restored->GetRect(), TLRect(1000, 1000, 3000, 2000)) << "the copy is what undo gives back";
  // 100 is the thickness from before the edit; 50 here would mean that undo had kept the wizard's
  // value.
  EXPECT_EQ(c.ellipse ? restored->RoundThickness : restored->ThicknessX, 100);
}

INSTANTIATE_TEST_SUITE_P(Answers, ShapeWizardEdit,
                         ::testing::Values(ShapeCase{"RectangleFinish", false, LabelDialogs::kOk},
                                           ShapeCase{"RectangleCancel", false, LabelDialogs::kCancel},
                                           ShapeCase{"EllipseFinish", true, LabelDialogs::kOk},
                                           ShapeCase{"EllipseCancel", true, LabelDialogs::kCancel}),
                         [](const auto& info) { return std::string(info.param.name); });

// The script returns kWizardNotBuilt as an ordinary answer, and DblClickRect turns it into a TXOwl
// exception. By then the box must be back at its ZOrder and still selected, with nothing to undo.
TEST_F(WizardEdits, AWizardThatCannotBeBuiltLeavesTheLabelAsItWas) {
  TRectangle* box = addShape(TLRect(1000, 1000, 3000, 2000));
  addShape(TLRect(0, 0, 500, 500));
  label.Select(box, true);
  const int zOrder = box->ZOrder;
  wizards.shapeWizard = [](TRectangle&, bool) { return LabelDialogs::kWizardNotBuilt; };
  std::unique_ptr<TObject> copy(box->Clone());
  TLRect filled;
  try {
    label.DblClickRect(*box, *copy, filled);
    // Reached when the call returns normally; it records a failure but lets the remaining checks
    // run.
    ADD_FAILURE() << "no exception";
  } catch (const TXOwl& failure) {
    EXPECT_EQ(failure.Code(), TLabel::kWizardNotBuilt);
  }
  EXPECT_TRUE(onLabel(box));
  EXPECT_EQ(box->ZOrder, zOrder);
  EXPECT_EQ(label.GetSelectedObjects(), std::vector<TObject*>{box});
  EXPECT_FALSE(label.CanUndo());

  // The double click reports it.
  ShownMessages shown;
  // At 254 dpi a pixel is 0.1 mm, or 10 label units, so the point 200, 150 stands for 2000, 1500:
  // the middle of the box and well away from the small one.
  label.GetScreenXY().SetupRes(254, 254);
  TPoint inside(200, 150);
  label.DblClick(inside, false, false);
  ASSERT_EQ(shown.texts.size(), 1);
  EXPECT_EQ(shown.texts[0], ResourceText(TLabel::kWizardNotBuiltText));
  EXPECT_TRUE(onLabel(box));
}

// A wizard that fails while it runs (an error raised from its window) leaves the object where it
// was, and the double click reports the failure.
struct FailingWizardCase {
  const char* name;
  bool text;
};

class FailingWizard : public WizardEdits, public ::testing::WithParamInterface<FailingWizardCase> {};

TEST_P(FailingWizard, PutsTheObjectBackOnTheLabel) {
  constexpr int kFailure = 4711;
  TObject* object = nullptr;
  if (GetParam().text) {
    TText* text = addText(TVoraContents(QStringLiteral("ABC")));
    layOut(*text);
    object = text;
  } else {
    object = addShape(TLRect(1000, 1000, 3000, 2000));
  }
  addShape(TLRect(0, 0, 500, 500));
  label.Select(object, true);
  const int zOrder = object->ZOrder;
  const TXOwl failure(kFailure, QStringLiteral("The wizard failed."));
  // Both scripts throw, so the kind of object under the double click decides which one is used.
  // The exception is captured by value, giving each script its own copy.
  wizards.textWizard = [failure](TText&, bool&) -> int { throw failure; };
  wizards.shapeWizard = [failure](TRectangle&, bool) -> int { throw failure; };
  ShownMessages shown;
  label.GetScreenXY().SetupRes(254, 254);
  // Ten units in from the top left corner, taken from the object's own rectangle because the
  // text's size depends on its layout. The double click gets this point both in pixels and in
  // label units.
  TLPoint inside(object->GetRect().left + 10, object->GetRect().top + 10);
  TPoint point = label.GetScreenXY().LPtoDP(inside);
  label.DblClick(point, false, false, &inside);
  EXPECT_TRUE(onLabel(object));
  EXPECT_EQ(object->ZOrder, zOrder) << "it comes back at its place";
  EXPECT_EQ(label.GetSelectedObjects(), std::vector<TObject*>{object});
  EXPECT_FALSE(label.CanUndo());
  // The exception's own text is shown, unlike the fixed resource text for a wizard that cannot be
  // built.
  EXPECT_EQ(shown.texts, QStringList{QStringLiteral("The wizard failed.")});
}

INSTANTIATE_TEST_SUITE_P(Kinds, FailingWizard,
                         ::testing::Values(FailingWizardCase{"Rectangle", false}, FailingWizardCase{"Text", true}),
                         [](const auto& info) { return std::string(info.param.name); });

// --- Texts -------------------------------------------------------------------------------------------

struct VanishedFieldCase {
  const char* name;
  int answer;
  // The new variable is made in the storage the deleted one left, as an allocator may place it.
  bool atTheSameAddress;
};

class VanishedField : public WizardEdits, public ::testing::WithParamInterface<VanishedFieldCase> {
protected:
  // The field's variable destroyed and a new one of its number built where it was: the label's
  // list then holds a variable at the old address that is not the text's.
  void renewInPlace(int id) {
    TVar* old = FindVar(label.GetVariables(), id);
    // A failed ASSERT leaves this helper alone; the script that called it would still return its
    // answer.
    ASSERT_NE(old, nullptr);
    // The storage is reused for a plain TVar, so the old object must be exactly that type: a
    // derived one could differ in size and would be replaced by something else.
    ASSERT_EQ(typeid(*old), typeid(TVar));
    // Takes the variable off the list but leaves the object alive, as the next step still runs its
    // destructor. DeleteVar would not leave storage to build in.
    label.GetVariables().RemoveVar(id);
    // Ends the object's life without freeing its memory, which the placement new below then fills
    // at the same address.
    old->~TVar();
    TVar* renewed = new (old) TVar(&label, id);
    renewed->InputType = InputDatabaseField;
    renewed->LongName = "Renewed";
    label.GetVariables().Add(renewed);
  }
};

// The wizard redefines the database: the field's variable goes and a new one takes its number.
TEST_P(VanishedField, DeletesTheTextEvenAfterCancel) {
  bindPrinter(QStringLiteral("Tandrel Thermal 300"));
  TVar* field = links::AddVar(label, 5, InputDatabaseField, "Field");
  TText* text = addText(TVoraContents(QStringLiteral("ABC")));
  // The name is how the test finds the text later, because the text pointer must not be used once
  // the call has deleted the object.
  text->Name = "Shown";
  text->LinkVariable(field);
  layOut(*text);
  wizards.textWizard = [&](TText&, bool&) {
    if (GetParam().atTheSameAddress) {
      renewInPlace(5);
    } else {
      label.GetVariables().DeleteVar(5);
      links::AddVar(label, 5, InputDatabaseField, "Renewed");
    }
    return GetParam().answer;
  };
  std::unique_ptr<TObject> copy(text->Clone());
  TLRect filled;
  bool deleted = false;
  EXPECT_EQ(label.DblClickText(*text, *copy, filled, deleted), GetParam().answer);
  EXPECT_TRUE(deleted);
  EXPECT_EQ(label.FindObject("Shown"), nullptr);
  // A count of 0 shows that neither the text nor its deletion left a link on the replacement.
  EXPECT_EQ(FindVar(label.GetVariables(), 5)->UseCount, 0) << "the new variable is not the text's";
  if (GetParam().answer != LabelDialogs::kOk) {
    EXPECT_FALSE(label.CanUndo());
    return;
  }
  // Finish is recorded as the text's deletion: undo gives the text back, without the field.
  ASSERT_TRUE(label.Undo());
  const TObject* back = label.FindObject("Shown");
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(back->GetVariable(), nullptr);
  // Undo must not tie the restored text to the replacement either, although it has the old number.
  EXPECT_EQ(FindVar(label.GetVariables(), 5)->UseCount, 0);
}

// Finish and Cancel are each run with the new variable allocated normally and with it built at the
// old address.
INSTANTIATE_TEST_SUITE_P(Answers, VanishedField,
                         ::testing::Values(VanishedFieldCase{"Finish", LabelDialogs::kOk, false},
                                           VanishedFieldCase{"Cancel", LabelDialogs::kCancel, false},
                                           VanishedFieldCase{"FinishWithTheNewVariableAtTheOldAddress",
                                                             LabelDialogs::kOk, true},
                                           VanishedFieldCase{"CancelWithTheNewVariableAtTheOldAddress",
                                                             LabelDialogs::kCancel, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(WizardEdits, AFieldThatStaysKeepsTheTextAndCancelRecordsNothing) {
  bindPrinter(QStringLiteral("Tandrel Thermal 300"));
  TVar* field = links::AddVar(label, 5, InputDatabaseField, "Field");
  TText* text = addText(TVoraContents(QStringLiteral("ABC")));
  text->LinkVariable(field);
  layOut(*text);
  wizards.textWizard = [](TText&, bool&) { return LabelDialogs::kCancel; };
  std::unique_ptr<TObject> copy(text->Clone());
  TLRect filled;
  // Starts as true, so the check below passes only if the call itself writes false.
  bool deleted = true;
  EXPECT_EQ(label.DblClickText(*text, *copy, filled, deleted), LabelDialogs::kCancel);
  EXPECT_FALSE(deleted);
  EXPECT_TRUE(onLabel(text));
  EXPECT_EQ(text->GetVariable(), field);
  EXPECT_FALSE(label.CanUndo());
}

struct FontCase {
  const char* name;
  bool fontChanged;
  // The face name ChosenLogFont must hold after Finish.
  const char* remembered;
};

class ChosenFont : public WizardEdits, public ::testing::WithParamInterface<FontCase> {};

TEST_P(ChosenFont, BecomesTheRememberedFontOfTheNewLayout) {
  bindPrinter(QStringLiteral("Tandrel Thermal 300"));
  TText* text = addText(TVoraContents(QStringLiteral("Wide text")));
  layOut(*text);
  // Pins the starting font: the NotChosen case expects this same name afterwards, so it would
  // prove nothing if the text began with another.
  ASSERT_EQ(text->ChosenLogFont.FaceName(), QStringLiteral("Liberation Sans"));
  const TLRect before = text->GetRect();
  wizards.textWizard = [&](TText& edited, bool& fontChanged) {
    // The face changes in both cases; what differs is the flag, so the flag alone decides whether
    // the new name is remembered.
    edited.LogFont.SetFaceName(QStringLiteral("DejaVu Sans Mono"));
    edited.Contents = TVoraContents(QStringLiteral("Much wider text than before"));
    fontChanged = GetParam().fontChanged;
    return LabelDialogs::kOk;
  };
  std::unique_ptr<TObject> copy(text->Clone());
  TLRect filled;
  bool deleted = false;
  EXPECT_EQ(label.DblClickText(*text, *copy, filled, deleted), LabelDialogs::kOk);
  EXPECT_FALSE(deleted);
  EXPECT_EQ(text->ChosenLogFont.FaceName(), QLatin1String(GetParam().remembered));
  EXPECT_EQ(filled, text->GetRect());
  // The contents grow from 9 to 27 characters, so a rectangle no wider than before would mean the
  // old layout was kept.
  EXPECT_GT(filled.Width(), before.Width()) << "laid out anew";
  EXPECT_TRUE(label.CanUndo());
}

INSTANTIATE_TEST_SUITE_P(Choices, ChosenFont,
                         ::testing::Values(FontCase{"Chosen", true, "DejaVu Sans Mono"},
                                           FontCase{"NotChosen", false, "Liberation Sans"}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
