// Undoing a placement or a paste takes back the variables and functions it brought along with its
// objects, and redo brings them back: placed through the drawing tools with the real text and
// barcode wizards and the rich-text editor, pasted from another label's record or from the system
// clipboard.
#include "core/TDeskTop.h"
#include "functions/TConcOperator.h"
#include "label/LabelDialogs.h"
#include "label/TLabel.h"
#include "outside/barcode/Symbologies.h"
#include "outside/servers/OutsideServers.h"
#include "outside/servers/RichTextEditorServer.h"
#include "platform/AutoRegistry.h"
#include "platform/KeyState.h"
#include "platform/TBitmap.h"
#include "platform/TClipboard.h"
#include "platform/TMemoryDC.h"
#include "support/BarcodeLabel.h"
#include "support/LookupField.h"
#include "text/TRTFText.h"
#include "text/TText.h"
#include "variables/TDefPicture.h"
#include "variables/TPromptVar.h"
#include "variables/TVar.h"
#include "variables/TVars.h"
#include "wizards/TBarcodeWizardModel.h"
#include "wizards/TTextWizardModel.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <ostream>
#include <set>
#include <string>
#include <vector>

namespace {

constexpr const char* kRichDocument = "{\\rtf1{\\fonttbl{\\f0 Liberation Sans;}}\\f0\\fs20 Rich}";

// The text and barcode wizards as their windows run them: the wizard's own model, finished on the
// contents the case types.
class WizardModels : public LabelDialogs {
public:
  int TextWizard(TText& text, bool variableContents, bool&) override {
    TTextWizardModel wizard(text, false, variableContents);
    wizard.SetupWindow();
    if (answerText)
      answerText(wizard);
    wizard.FinishClicked();
    return wizard.IsClosed() && wizard.GetResult() == TWizzardFlow::kResultOk ? kOk : kCancel;
  }
  int BarcodeWizard(TBarcode& barcode, bool variableContents, bool) override {
    TBarcodeWizardModel wizard(barcode, false, variableContents, false);
    wizard.SetupWindow();
    wizard.Working.Symbology = Symbologies::kCode128;
    wizard.Xfer.Contents = "B-77";
    if (answerBarcode)
      answerBarcode(wizard);
    wizard.FinishClicked();
    return wizard.IsClosed() && wizard.GetResult() == TWizzardFlow::kResultOk ? kOk : kCancel;
  }

  std::function<void(TTextWizardModel&)> answerText;
  std::function<void(TBarcodeWizardModel&)> answerBarcode;
};

class UndoAddedVariables;

struct AddedCase {
  const char* name;
  // Adds the object as a user does; the test looks at what the label holds before and after.
  std::function<void(UndoAddedVariables&)> add;
};

// A case is named by its name in gtest's messages.
void PrintTo(const AddedCase& added, std::ostream* out) { *out << added.name; }

class UndoAddedVariables : public BarcodeLabel, public ::testing::WithParamInterface<AddedCase> {
public:
  void SetUp() override {
    BarcodeLabel::SetUp();
    loadShippedFormats();
    source.UpdateFormats();
    savedPictures = DefPictures;
    LoadDefaultPictures(QStringLiteral(TANDREL_SOURCE_DIR "/data/system/PICTURES.DEF"));
    saved = {DeskTop.bDefaultOSE, DeskTop.nWizardUsage, DeskTop.sSystemDir};
    // New objects' defaults are written where the test can throw them away.
    DeskTop.sSystemDir = systemDir.path();
    DeskTop.bDefaultOSE = false;
    DeskTop.nWizardUsage = TTextWizardModel::kUsageBit;
    KeyState::SetCtrlHeld(false);
    InstallLabelDialogs(&wizards);
    RegisterOutsideServers(AutoRegistry::Instance());
    RichTextEditorServer::SetEditor([](HWND, QString& document) {
      document = QString::fromLatin1(kRichDocument);
      return RichTextEditorServer::kAccepted;
    });
    for (TLabel* each : {&label, &source}) {
      each->SetSize(10000, 5000);
      each->GetSettings().PageSizeX = each->GetSettings().PageSizeY = 20000;
    }
  }
  void TearDown() override {
    label.EndOnScreenEdit();
    RichTextEditorServer::SetEditor({});
    InstallLabelDialogs(nullptr);
    KeyState::SetCtrlHeld(std::nullopt);
    QGuiApplication::clipboard()->clear();
    DeskTop.bDefaultOSE = saved.ose;
    DeskTop.nWizardUsage = saved.wizardBits;
    DeskTop.sSystemDir = saved.systemDir;
    DefPictures = savedPictures;
    BarcodeLabel::TearDown();
  }

  // --- Placing with a drawing tool ---

  // A click of the tool at one inch from the label's top-left corner.
  void click(int kind, unsigned short flags = 0, int format = 0) {
    TPoint point(96, 96);
    label.AddNew(kind, point, flags, format);
  }
  // A click of the tool and the drag that sizes the new object.
  void clickAndDrag(int kind) {
    click(kind);
    TSize drag(100, 50);
    label.ResizeBy(dc, drag);
    label.EndMoveResize(dc);
  }
  void typeInTextWizard(const char* contents) {
    wizards.answerText = [contents](TTextWizardModel& wizard) {
      wizard.Xfer.Contents = TVoraContents(QString::fromLatin1(contents));
    };
  }
  void promptInTextWizard(const char* prompt) {
    wizards.answerText = [prompt](TTextWizardModel& wizard) {
      wizard.Choices = {.Variable = 1, .Prompted = 1};
      wizard.Controls.PromptText = QString::fromLatin1(prompt);
      wizard.Controls.PromptLength = 10;
    };
  }

  // --- Pasting ---

  TText* sourceText(const QByteArray& name, TVar* var = nullptr) {
    auto* text = new TText(&source, source.IncObjectCount(), 1000, 1000);
    text->Name = name;
    text->Contents = TVoraContents(name);
    source.AttachObject(text);
    if (var)
      text->LinkVariable(var);
    return text;
  }
  // Copies the objects of the source label and pastes them on the label.
  void copyAndPaste(std::initializer_list<TObject*> objects) {
    source.Unselect();
    for (TObject* object : objects)
      source.Select(object, true);
    ASSERT_TRUE(source.Copy(recordClipboard));
    ASSERT_TRUE(label.Paste(recordClipboard, nullptr, false));
  }

  // --- What the label holds ---

  std::vector<std::string> variables() {
    std::vector<std::string> names;
    for (const TVar* var : label.GetVariables())
      names.push_back(var->LongName.toStdString() + "#" + std::to_string(var->ID));
    return names;
  }
  std::vector<std::string> functions() {
    std::vector<std::string> names;
    for (const TOperator* op : label.GetOperators())
      names.push_back(op->Name.toStdString());
    return names;
  }
  // Each object by name with the variables it shows, in the order of their names.
  std::vector<std::string> objects() const {
    std::vector<std::string> shown;
    for (const TObject* object : label.GetObjects()) {
      std::string entry = object->Name.toStdString();
      for (const TVar* var : {object->GetVariable(), object->GetSecondVariable()})
        entry += var ? " " + var->LongName.toStdString() + "#" + std::to_string(var->ID) : std::string(" -");
      shown.push_back(entry);
    }
    std::sort(shown.begin(), shown.end());
    return shown;
  }

  TLabel source;
  WizardModels wizards;

private:
  QTemporaryDir systemDir;
  std::vector<TDefPicture> savedPictures;
  struct Saved {
    bool ose;
    std::uint32_t wizardBits;
    QString systemDir;
  } saved{};
  TBitmap window{300, 300, 32};
  TMemoryDC dc{window, 96, 96};
  QMimeData mime;
  TClipboard recordClipboard{mime};
};

// Every variable and function the addition brought leaves with its objects and comes back with
// them, as often as the user goes back and forth; what the label held before stays.
TEST_P(UndoAddedVariables, UndoTakesThemBackAndRedoBringsThemAgain) {
  // The label holds a variable of its own, shown by an object of its own, before the addition.
  TVar* own = label.GetVariables().CreatePrompted("Own");
  auto* mine = new TText(&label, label.IncObjectCount(), 4000, 3000);
  mine->Name = "Mine";
  label.AttachObject(mine);
  mine->LinkVariable(own);
  const std::vector<std::string> variablesBefore = variables(), functionsBefore = functions(),
                                  objectsBefore = objects();

  GetParam().add(*this);
  const std::vector<std::string> variablesAdded = variables(), functionsAdded = functions(),
                                  objectsAdded = objects();
  ASSERT_GT(objectsAdded.size(), objectsBefore.size()) << "nothing was added";
  ASSERT_GT(variablesAdded.size(), variablesBefore.size()) << "the addition brought no variable";
  std::set<int> numbers;
  for (const TVar* var : label.GetVariables())
    EXPECT_TRUE(numbers.insert(var->ID).second) << "two variables numbered " << var->ID;

  for (int round = 1; round <= 2; ++round) {
    SCOPED_TRACE(round);
    ASSERT_TRUE(label.Undo());
    EXPECT_EQ(objects(), objectsBefore);
    EXPECT_EQ(variables(), variablesBefore);
    EXPECT_EQ(functions(), functionsBefore);
    ASSERT_TRUE(label.Redo());
    EXPECT_EQ(objects(), objectsAdded);
    EXPECT_EQ(variables(), variablesAdded);
    EXPECT_EQ(functions(), functionsAdded);
  }
  for (const TVar* var : label.GetVariables())
    EXPECT_EQ(var->Label, &label) << var->LongName.toStdString();
}

// The barcode wizard on a database field that a text shows, with a prefix: the prefix goes on the
// field's variable, which the text prints too. Undoing the barcode takes off every change its wizard
// made to the label's variables, and the text prints its value as before; a redo puts the prefix
// back.
TEST_F(UndoAddedVariables, UndoGivesBackTheVariablesTheWizardChanged) {
  TVar* patient = AddLookupField(label, "Patient", 30);
  patient->Length = 30;
  auto* name = new TText(&label, label.IncObjectCount(), 4000, 3000);
  name->Name = "Name";
  label.AttachObject(name);
  name->LinkVariable(patient);
  patient->CurrentValue = TVoraContents(QStringLiteral("Ismail Isik"));
  const auto printed = [&] {
    TVoraContents value;
    patient->GetCurrentValue(value, name, false);
    return value.GetWide();
  };

  wizards.answerBarcode = [](TBarcodeWizardModel& wizard) {
    wizard.Choices = {.Variable = 1, .Database = 1};
    wizard.Controls.Prefix = QStringLiteral("(01)");
  };
  click(TObject::KindBarcode, TLabel::kAddVariable);
  ASSERT_EQ(label.GetObjects().size(), 2u) << "no barcode was placed";
  ASSERT_EQ(label.GetObjects().back()->GetVariable(), patient);
  ASSERT_EQ(printed(), QStringLiteral("(01)Ismail Isik")) << "the field's variable took the prefix";

  for (int round = 1; round <= 2; ++round) {
    SCOPED_TRACE(round);
    ASSERT_TRUE(label.Undo());
    ASSERT_EQ(label.GetObjects().size(), 1u);
    patient = FindVar(label.GetVariables(), patient->ID);
    ASSERT_NE(patient, nullptr);
    EXPECT_EQ(patient->Prefix.GetWide(), QString());
    EXPECT_EQ(patient->Length, 30);
    EXPECT_EQ(printed(), QStringLiteral("Ismail Isik"));
    ASSERT_TRUE(label.Redo());
    patient = FindVar(label.GetVariables(), patient->ID);
    ASSERT_NE(patient, nullptr);
    EXPECT_EQ(printed(), QStringLiteral("(01)Ismail Isik"));
  }
}

INSTANTIATE_TEST_SUITE_P(
    Additions, UndoAddedVariables,
    ::testing::Values(
        AddedCase{"PlacedTextWithFixedContents",
                  [](UndoAddedVariables& t) {
                    t.typeInTextWizard("Fixed");
                    t.click(TObject::KindText);
                  }},
        AddedCase{"PlacedTextWithAPromptedVariable",
                  [](UndoAddedVariables& t) {
                    t.promptInTextWizard("Amount?");
                    t.click(TObject::KindText, TLabel::kAddVariable);
                  }},
        AddedCase{"PlacedCurvedText",
                  [](UndoAddedVariables& t) {
                    t.typeInTextWizard("Around");
                    t.click(TObject::KindCurvedText);
                  }},
        AddedCase{"PlacedParagraph",
                  [](UndoAddedVariables& t) {
                    t.typeInTextWizard("Lines");
                    t.clickAndDrag(TObject::KindParagraph);
                  }},
        AddedCase{"PlacedBarcode", [](UndoAddedVariables& t) { t.click(TObject::KindBarcode); }},
        AddedCase{"PlacedRichText", [](UndoAddedVariables& t) { t.clickAndDrag(TObject::KindRichText); }},
        AddedCase{"RichTextPastedFromTheSystemClipboard",
                  [](UndoAddedVariables& t) {
                    QGuiApplication::clipboard()->setText(QString::fromLatin1(kRichDocument));
                    t.click(TObject::KindRichText, TLabel::kAddFromClipboard, TLabel::kRichTextClipboardFormat);
                  }},
        AddedCase{"PastedTextWithFixedContents",
                  [](UndoAddedVariables& t) { t.copyAndPaste({t.sourceText("Fixed")}); }},
        AddedCase{"PastedTextWithAPromptedVariable",
                  [](UndoAddedVariables& t) {
                    TVar* asked = t.source.GetVariables().CreatePrompted("Asked");
                    t.copyAndPaste({t.sourceText("Prompted", asked)});
                  }},
        AddedCase{"PastedTextShowingAConcatenation",
                  [](UndoAddedVariables& t) {
                    // The concatenation joins the label's own variable, which stays.
                    TVar* input = t.source.GetVariables().CreatePrompted("Own");
                    auto* joined = new TConcOperator(&t.source, 1, t.source.GetVariables(), true);
                    joined->Name = "Joined";
                    t.source.GetOperators().Add(joined);
                    joined->AppendVar(input);
                    TVar* output = joined->OutputVars[0];
                    output->InputType = InputFunctionOutput;
                    t.copyAndPaste({t.sourceText("Joined", output)});
                  }},
        AddedCase{"PastedRichText",
                  [](UndoAddedVariables& t) {
                    auto* rich = new TRTFText(&t.source, t.source.IncObjectCount(), 1000, 1000);
                    rich->Name = "Rich";
                    rich->Contents = TVoraContents(QByteArray(kRichDocument));
                    t.source.AttachObject(rich);
                    TVar* document = t.source.GetVariables().Create("Rich");
                    document->InputType = InputRichText;
                    rich->LinkVariable(document);
                    t.copyAndPaste({rich});
                  }},
        AddedCase{"PastedBarcode",
                  [](UndoAddedVariables& t) {
                    TBarcode* barcode = AddBarcode(t.source, Symbologies::kCode128, QStringLiteral("B-77"), "Bars");
                    t.copyAndPaste({barcode});
                  }}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
