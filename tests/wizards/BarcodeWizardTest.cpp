// The barcode wizard's model on a real label with the program's barcode engine: the frame and the
// GS1 rules of page 0, the limits a symbology sets on the pages, the engine's Define dialog (as a
// scripted dialog) with the contents it keeps, and Finish: its checks in order, the engine's
// failure report, the data sources it makes and what a refused Finish leaves.
#include "core/ResourceModule.h"
#include "core/TDeskTop.h"
#include "core/TExtVoraError.h"
#include "functions/TAppID.h"
#include "functions/TAppIDData.h"
#include "functions/TEan128Operator.h"
#include "outside/barcode/BarcodeDefinition.h"
#include "outside/barcode/TLabelBarServer.h"
#include "printer/TSVisor.h"
#include "support/BarcodeLabel.h"
#include "support/LookupField.h"
#include "text/TText.h"
#include "variables/TDefPicture.h"
#include "variables/TFormat.h"
#include "variables/TPromptVar.h"
#include "variables/TVar.h"
#include "variables/TVars.h"
#include "core/ResourceModule.h"
#include "wizards/TBarcodeWizardModel.h"

#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <functional>
#include <memory>

namespace {

using Page = TVariableObjectWizard::Page;

class BarcodeWizard : public BarcodeLabel {
protected:
  void SetUp() override {
    BarcodeLabel::SetUp();
    loadShippedFormats();
    savedPictures = DefPictures;
    LoadDefaultPictures(QStringLiteral(TANDREL_SOURCE_DIR "/data/system/PICTURES.DEF"));
    savedDefine = DeskTop.nBarcodeDefine;
    savedSystem = DeskTop.sSystemDir;
    DeskTop.sSystemDir = systemDir.path();
  }
  void TearDown() override {
    wizard.reset();
    TLabelBarServer::SetDefineDialog({});
    DeskTop.nBarcodeDefine = savedDefine;
    DeskTop.sSystemDir = savedSystem;
    DefPictures = savedPictures;
    BarcodeLabel::TearDown();
  }

  TBarcodeWizardModel& open(TBarcode* barcode, bool preset = false, bool defineAtOnce = false) {
    wizard = std::make_unique<TBarcodeWizardModel>(*barcode, false, preset, defineAtOnce);
    wizard->SetupWindow();
    return *wizard;
  }

  // The Define dialog answers by choosing the symbology (accepted) or not at all (0).
  static void defineAnswers(int symbology) {
    TLabelBarServer::SetDefineDialog([symbology](HWND, BarcodeDefinition& definition) {
      if (symbology)
        definition.SetSymbology(symbology);
      return symbology != 0;
    });
  }

  // A GS1 row of the identifier with a fixed value.
  static void addRow(TEanWizData& data, int appID, const char* value) {
    auto row = std::make_unique<TAppIDData>(data.Label, data.Variables, true);
    row->AppID = appID;
    row->Var->DefaultValue = TVoraContents(QString::fromLatin1(value));
    ASSERT_TRUE(data.AppendRow(std::move(row)));
  }

  std::unique_ptr<TBarcodeWizardModel> wizard;
  std::vector<TDefPicture> savedPictures;
  QTemporaryDir systemDir;
  QString savedSystem;
  std::uint8_t savedDefine = 0;
};

// --- Page 0 and the limits of the symbology -------------------------------------------------------

TEST_F(BarcodeWizard, TheSymbologySetsTheLimitsOfThePages) {
  // Code 128 of the engine has a maximum of its own; a record without one is limited to 255.
  TBarcode* barcode = addBarcode(Symbologies::kCode128, "AB12");
  barcode->BarcodeData.MaxLength = 0;
  TBarcodeWizardModel& w = open(barcode);
  w.Working.MaxLength = 0;
  w.Controls.StartValue = QString(300, '1');
  w.SetupBarcodeStuff();
  EXPECT_EQ(w.Xfer.TypeName, "Code 128");
  EXPECT_EQ(w.Xfer.ContentsLimit, 255);
  EXPECT_EQ(w.Controls.StartValue.size(), 255);
  EXPECT_TRUE(w.Xfer.PromptLengthEnabled);
  // A fixed length of 12 sets both lengths and disables their edits.
  w.Working.MaxLength = 12;
  w.Working.bFixedLength = true;
  w.SetupBarcodeStuff();
  EXPECT_EQ(w.Controls.PromptLength, 12);
  EXPECT_EQ(w.Controls.CounterLength, 12);
  EXPECT_FALSE(w.Xfer.PromptLengthEnabled);
  EXPECT_FALSE(w.Xfer.CounterLengthEnabled);
}

TEST_F(BarcodeWizard, ADefineToDigitsOnlyKeepsTheDigits) {
  TBarcode* barcode = addBarcode(Symbologies::kCode128, "A1B2");
  TBarcodeWizardModel& w = open(barcode);
  EXPECT_EQ(w.Xfer.Contents, "A1B2");
  defineAnswers(7);  // EAN-13: digits only
  w.DefineClicked();
  EXPECT_EQ(w.Working.Symbology, 7);
  EXPECT_EQ(w.Xfer.Contents, "12");
  EXPECT_EQ(reportedIds(), std::vector<qint32>{TBarcodeWizardModel::kContentsCut});
  // The digits-only format takes the numeric choice.
  EXPECT_TRUE(w.Controls.FormatNumeric);
  EXPECT_FALSE(w.Xfer.FormatChoicesEnabled);
  // The contents edit takes the new character set.
  EXPECT_EQ(w.Xfer.ContentsFormat, label.FindFormat(Symbologies::FormatID(SymbolCharacters::Digits)));
  // The object keeps its own record until Finish.
  EXPECT_EQ(barcode->BarcodeData.Symbology, Symbologies::kCode128);
}

// A new type makes the clock lists anew: the dates a Code 128 carries do not suit a fixed-length
// EAN-13, and a date no longer offered is not kept.
TEST_F(BarcodeWizard, ADefineRefillsTheClockLists) {
  TBarcode* barcode = addBarcode(Symbologies::kCode128, "1");
  TBarcodeWizardModel& w = open(barcode);
  w.Choices = {0, 1, 0, 0, 1};
  w.RBVarsClicked();
  const std::vector<QString> before = w.Controls.ComputerClockFormats.Strings;
  ASSERT_FALSE(before.empty());
  defineAnswers(7);
  w.DefineClicked();
  const std::vector<QString> after = w.Controls.ComputerClockFormats.Strings;
  EXPECT_NE(after, before);
  for (const QString& format : after)
    EXPECT_TRUE(barcode->IsDateTimeFormatCompatible(format, true, w.Working.DataFormatID, w.Working.MaxLength))
        << format.toStdString();
}

TEST_F(BarcodeWizard, ACancelledDefineChangesNothing) {
  TBarcode* barcode = addBarcode(Symbologies::kCode128, "A1B2");
  TBarcodeWizardModel& w = open(barcode);
  defineAnswers(0);
  w.DefineClicked();
  EXPECT_EQ(w.Working.Symbology, Symbologies::kCode128);
  EXPECT_EQ(w.Xfer.Contents, "A1B2");
  EXPECT_FALSE(w.IsClosed());
}

TEST_F(BarcodeWizard, DefineAtOnceWithAGs1TypeStaysOpenOnPageZero) {
  TBarcode* barcode = addBarcode(Symbologies::kCode128, "A1B2");
  defineAnswers(Symbologies::kGs1_128);
  TBarcodeWizardModel& w = open(barcode, false, true);
  EXPECT_FALSE(w.IsClosed());
  EXPECT_EQ(reportedIds(), std::vector<qint32>{TBarcodeWizardModel::kEngineRefused});
  EXPECT_EQ(w.GetCurrentPage(), Page::GeneralPage);
  EXPECT_TRUE(w.IsGs1());
  EXPECT_FALSE(w.Xfer.ChoicesEnabled);
  EXPECT_FALSE(w.IsFinishEnabled());
  EXPECT_TRUE(w.IsNextEnabled());
  int runs = 0;
  w.RunGs1Wizard = [&runs](TEanWizData&) {
    ++runs;
    return TWizzardFlow::kResultOk;
  };
  w.NextClicked();
  EXPECT_EQ(runs, 1);
  EXPECT_EQ(w.GetCurrentPage(), Page::GeneralPage);
}

TEST_F(BarcodeWizard, TheGs1WizardsResultClosesThisOne) {
  const struct {
    const char* name;
    int result;
    bool rows;
    bool closed;
    int closedWith;
  } cases[] = {{"cancel cancels", TWizzardFlow::kResultCancel, true, true, TWizzardFlow::kResultCancel},
               {"finish both finishes", TBarcodeWizardModel::kGs1FinishBoth, true, true, TWizzardFlow::kResultOk},
               {"finish both without rows stays", TBarcodeWizardModel::kGs1FinishBoth, false, false, 0},
               {"its own finish stays", TWizzardFlow::kResultOk, true, false, 0}};
  for (const auto& c : cases) {
    TBarcode* barcode = addBarcode(Symbologies::kGs1_128, "(01)12345678901231", c.name);
    TBarcodeWizardModel& w = open(barcode);
    w.RunGs1Wizard = [&](TEanWizData& data) {
      if (c.rows)
        addRow(data, 2, "12345678901231");
      data.SampleText = "(01)12345678901231";
      data.SampleData = "0112345678901231";
      return c.result;
    };
    w.Ean128DefineClicked();
    EXPECT_EQ(w.IsClosed(), c.closed) << c.name;
    EXPECT_EQ(w.GetResult(), c.closedWith) << c.name;
  }
}

// A date format the barcode cannot carry is refused with 15011, which names the barcode's format,
// and the list goes back to its first entry; one it can carry is kept.
TEST_F(BarcodeWizard, TheClockFormatMustSuitTheBarcode) {
  const struct {
    const char* name;
    const char* format;
    bool refused;
  } cases[] = {{"digits only", "DDMMYY", false}, {"with dots", "DD.MM.YY", true}};
  for (const auto& c : cases) {
    TBarcode* barcode = addBarcode(Symbologies::kInterleaved2of5, "1234", c.name);
    TBarcodeWizardModel& w = open(barcode);
    w.Choices = {0, 1, 0, 0, 1};
    w.Controls.ComputerClockFormats.Clear();
    w.Controls.ComputerClockFormats.AddString("YYMMDD");
    w.Controls.ComputerClockFormats.AddString(c.format, 0, true);
    reports.clear();
    w.FormatKillFocus();
    EXPECT_EQ(reportedIds(), c.refused ? std::vector<qint32>{TBarcodeWizardModel::kFormatRefused} : std::vector<qint32>{})
        << c.name;
    if (c.refused) {
      EXPECT_TRUE(reports[0].message.contains("FormatName=")) << reports[0].message.toStdString();
    }
    EXPECT_EQ(w.Controls.ComputerClockFormats.GetSelString(), c.refused ? "YYMMDD" : c.format) << c.name;
  }
}

// --- Finish: checks ------------------------------------------------------------------------------

TEST_F(BarcodeWizard, FinishChecksThePagesInOrder) {
  const struct {
    const char* name;
    std::function<void(TBarcodeWizardModel&)> set;
    int message;
  } cases[] = {
      {"no name", [](TBarcodeWizardModel& w) { w.Xfer.ObjectName.clear(); }, TBarcodeWizardModel::kNoName},
      {"name of another in other case", [](TBarcodeWizardModel& w) { w.Xfer.ObjectName = "OTHER"; },
       TBarcodeWizardModel::kNameTaken},
      {"empty fixed contents", [](TBarcodeWizardModel& w) { w.Xfer.Contents.clear(); },
       TBarcodeWizardModel::kNoContents},
      {"start value before the engine",
       [](TBarcodeWizardModel& w) {
         w.Choices = {0, 1, 1};
         w.Controls.StartValue.clear();
       },
       TBarcodeWizardModel::kNoStartValue},
  };
  for (const auto& c : cases) {
    addBarcode(Symbologies::kCode128, "X", "Other");
    TBarcode* barcode = addBarcode(Symbologies::kCode128, "AB", c.name);
    TBarcodeWizardModel& w = open(barcode);
    reports.clear();
    c.set(w);
    EXPECT_FALSE(w.CanClose()) << c.name;
    EXPECT_EQ(reportedIds(), std::vector<qint32>{c.message}) << c.name;
  }
}

// The counter's sample goes to the engine as prefix, start value and suffix; EAN-13 takes no
// letters, so the report names the sample.
TEST_F(BarcodeWizard, TheCounterSampleIsPrefixStartValueAndSuffix) {
  TBarcode* barcode = addBarcode(7, "400638133393");
  TBarcodeWizardModel& w = open(barcode);
  w.Choices = {0, 1, 1};
  w.Controls.StartValue = "1";
  w.Controls.Prefix = "A";
  w.Controls.Suffix = "Z";
  EXPECT_FALSE(w.CanClose());
  ASSERT_EQ(reportedIds(), std::vector<qint32>{TBarcodeWizardModel::kEngineRefused});
  EXPECT_TRUE(reports[0].details.contains("Contents=A1Z")) << reports[0].details.toStdString();
}

// The engine's codes 20 to 25 add detail 15016 in words with the contents; every refusal carries the
// engine's explanation (a message under "Barcode Module").
TEST_F(BarcodeWizard, TheEngineFailureReport) {
  const struct {
    const char* name;
    int symbology;
    const char* contents;
    bool checkDigitGiven;
    bool detail;
    const char* explanation;
  } cases[] = {{"21 a character", 7, "12345678901A", false, true, "not allowed"},
               {"22 a wrong check digit", 7, "4006381333932", true, true, "check digit"},
               {"20 a length", 7, "123", false, true, "must have 12"},
               {"220 outside them", 999, "123", false, false, "999"}};
  for (const auto& c : cases) {
    TBarcode* barcode = addBarcode(Symbologies::kCode128, "A", c.name);
    TBarcodeWizardModel& w = open(barcode);
    w.Working.Symbology = c.symbology;
    w.Working.bAutoCDCalculation = !c.checkDigitGiven;
    w.Xfer.Contents = c.contents;
    reports.clear();
    EXPECT_FALSE(w.CanClose()) << c.name;
    ASSERT_EQ(reportedIds(), std::vector<qint32>{TBarcodeWizardModel::kEngineRefused}) << c.name;
    const QStringList lines = reports[0].details.split('\n', Qt::SkipEmptyParts);
    EXPECT_EQ(lines.last().contains(QStringLiteral("15016: ") + ResourceText(TBarcode::kErrorValueRefused) +
                                    QStringLiteral(" (Contents=") + c.contents + QLatin1Char(')')),
              c.detail)
        << c.name << reports[0].details.toStdString();
    EXPECT_TRUE(reports[0].details.contains(c.explanation)) << c.name << reports[0].details.toStdString();
  }
}

// --- Finish: what it makes -----------------------------------------------------------------------

TEST_F(BarcodeWizard, FixedContentsGetAHiddenFixedVariable) {
  TBarcode* barcode = addBarcode(Symbologies::kCode128, "OLD", "Barcode1");
  TBarcodeWizardModel& w = open(barcode);
  w.Working.Symbology = 1;  // Code 39, as a Define would leave it
  w.Xfer.Contents = "NEW1";
  ASSERT_TRUE(w.CanClose());
  TVar* fixed = barcode->GetSecondVariable();
  ASSERT_TRUE(fixed);
  EXPECT_EQ(fixed->LongName, "Barcode1");
  EXPECT_EQ(fixed->Description, "Barcode1");
  EXPECT_EQ(fixed->DefaultValue.GetWide(), "NEW1");
  EXPECT_EQ(barcode->Contents.GetWide(), "NEW1");
  EXPECT_EQ(barcode->BarcodeData.Symbology, 1);
  // The barcode is the default for new barcodes.
  EXPECT_TRUE(QFile::exists(systemDir.filePath("DB.DOB")));
  TBarcode fresh(&label, 99, 0, 0);
  fresh.LoadDefaults();
  EXPECT_EQ(fresh.BarcodeData.Symbology, 1);
}

TEST_F(BarcodeWizard, TheFixedChoiceRemovesAnUnsharedPromptedVariable) {
  const struct {
    const char* name;
    bool shared;
  } cases[] = {{"unshared", false}, {"shared", true}};
  for (const auto& c : cases) {
    TBarcode* barcode = addBarcode(Symbologies::kCode128, "AB", c.name);
    const QByteArray name = QByteArray(c.name) + "V";
    TVar* var = label.GetVariables().CreatePrompted(name);
    barcode->LinkVariable(var);
    TBarcode* other = c.shared ? addBarcode(Symbologies::kCode128, "AB", QByteArray(c.name) + "Other") : nullptr;
    if (other)
      other->LinkVariable(var);
    TBarcodeWizardModel& w = open(barcode);
    w.Choices = {1, 0};
    w.Xfer.Contents = "FIXED";
    w.Xfer.ContentsEnabled = true;
    ASSERT_TRUE(w.CanClose()) << c.name;
    EXPECT_FALSE(barcode->GetVariable()) << c.name;
    TVar* left = FindVar(label.GetVariables(), name, -1);
    EXPECT_EQ(left != nullptr, c.shared) << c.name;
    if (other) {
      EXPECT_EQ(other->GetVariable(), left) << c.name;
    }
  }
}

// A barcode that shows a database field counts as one use of the field's variable, however often its
// wizard finishes on that field: an uncounted use saved the variable as unused.
TEST_F(BarcodeWizard, ADatabaseFieldCountsTheBarcodesOneUse) {
  TVar* fieldVar = AddLookupField(label, "Item", 20);
  TBarcode* barcode = addBarcode(Symbologies::kCode128, "AB");
  for (int finish = 1; finish <= 2; ++finish) {
    TBarcodeWizardModel& w = open(barcode);
    w.Choices = {.Variable = 1, .Database = 1};
    ASSERT_TRUE(w.CanClose()) << finish;
    EXPECT_EQ(barcode->GetVariable(), fieldVar) << finish;
    EXPECT_EQ(fieldVar->UseCount, 1) << "after finish " << finish;
    EXPECT_TRUE(fieldVar->IsUsed(false)) << finish;
  }
}

// A variable the barcode refuses, or whose value the engine refuses, leaves the label as it was:
// the old variable stays, and a second Finish adds nothing.
TEST_F(BarcodeWizard, ARefusedFinishLeavesTheLabelAsItWas) {
  TBarcode* barcode = addBarcode(7, "400638133393");
  TVar* old = label.GetVariables().CreatePrompted("OldV");
  barcode->LinkVariable(old);
  TBarcodeWizardModel& w = open(barcode);
  const int variables = label.GetVariables().GetItemsInContainer();
  w.Choices = {0, 1, 0, 1};
  w.Controls.PromptText = "Enter";
  w.Controls.PromptLength = 3;  // EAN-13 needs 12 digits
  for (int attempt = 0; attempt < 2; ++attempt) {
    EXPECT_FALSE(w.CanClose()) << attempt;
    EXPECT_EQ(barcode->GetVariable(), old) << attempt;
    EXPECT_EQ(label.GetVariables().GetItemsInContainer(), variables) << attempt;
  }
}

// --- GS1-128 -------------------------------------------------------------------------------------

// GTIN (14) and net weight (6) with both separators: data 20, text 24; an unknown identifier
// counts 10 and keeps its variable's name. SSCC barcodes name their function "SSCC"; GS1
// DataMatrix has no text object.
TEST_F(BarcodeWizard, AGs1FunctionIsBuiltFromTheRows) {
  const struct {
    const char* name;
    int symbology;
    int secondAppID;
    const char* sample;
    const char* function;
    int dataLength;
    int textLength;
    bool text;
  } cases[] = {{"GS1-128", Symbologies::kGs1_128, 13, "\xBC" "0109501101530003", "Ean ", 20, 24, true},
               {"unknown identifier", Symbologies::kGs1_128, 9999, "\xBC" "0109501101530003", "Ean ", 24, 28, true},
               {"SSCC", Symbologies::kSscc18, 13, "(00)106141411234567897", "SSCC ", 20, 24, true},
               {"DataMatrix", Symbologies::kGs1DataMatrix, 13, "\xBC" "0109501101530003", "Ean ", 20, 24, false}};
  for (const auto& c : cases) {
    TBarcode* barcode = addBarcode(Symbologies::kCode128, "A", c.name);
    TBarcodeWizardModel& w = open(barcode);
    w.Working.Symbology = c.symbology;
    w.RunGs1Wizard = [&](TEanWizData& data) {
      addRow(data, 2, "09501101530003");
      addRow(data, c.secondAppID, "000500");
      data.Rows.back()->Var->LongName = "Kept";
      data.SampleData = c.sample;
      data.SampleText = "(01)09501101530003";
      return TWizzardFlow::kResultOk;
    };
    w.Ean128DefineClicked();
    EXPECT_EQ(w.Xfer.Contents, "(01)09501101530003") << c.name;
    ASSERT_TRUE(w.CanClose()) << c.name;
    TEan128Operator* op = w.GetGs1Function();
    ASSERT_TRUE(op) << c.name;
    EXPECT_EQ(op->Get_Name(), c.function + QByteArray::number(op->ID)) << c.name;
    EXPECT_EQ(barcode->GetVariable(), op->OutGen) << c.name;
    EXPECT_EQ(op->OutGen->Length, c.dataLength) << c.name;
    EXPECT_EQ(op->OutHuman->Length, c.textLength) << c.name;
    ASSERT_EQ(op->InputVars.GetItemsInContainer(), 2) << c.name;
    EXPECT_TRUE(op->InputVars[0]->LongName.startsWith(FindAppID(2)->GetAppIDDescription())) << c.name;
    if (c.secondAppID == 9999) {
      EXPECT_EQ(op->InputVars[1]->LongName, "Kept") << c.name;
    }
    TText* text = w.GetHumanReadableText();
    EXPECT_EQ(text != nullptr, c.text) << c.name;
    if (text) {
      EXPECT_EQ(text->GetVariable(), op->OutHuman) << c.name;
      EXPECT_GE(text->Rect.top, barcode->Rect.top) << c.name;
    }
  }
}

TEST_F(BarcodeWizard, NewIdentifierVariablesGetUniqueNames) {
  const QByteArray description = FindAppID(2)->GetAppIDDescription();
  label.GetVariables().CreatePrompted(description.toUpper());
  label.GetVariables().CreatePrompted(description + "1");
  TBarcode* barcode = addBarcode(Symbologies::kCode128, "A");
  TBarcodeWizardModel& w = open(barcode);
  w.Working.Symbology = Symbologies::kGs1_128;
  addRow(w.GetGs1Data(), 2, "09501101530003");
  w.GetGs1Data().SampleData = "\xBC" "0109501101530003";
  ASSERT_TRUE(w.CanClose());
  EXPECT_EQ(w.GetGs1Function()->InputVars[0]->LongName, description + "2");
}

// Finishing a GS1 barcode again replaces its function: the old function, its outputs and the
// inputs nothing else uses go; the text and the other objects that showed the old outputs show
// the new ones.
TEST_F(BarcodeWizard, RefinishingReplacesTheGs1Function) {
  TBarcode* barcode = addBarcode(Symbologies::kCode128, "A");
  auto finish = [&](const char* value) {
    TBarcodeWizardModel& w = open(barcode);
    w.Working.Symbology = Symbologies::kGs1_128;
    TEanWizData& data = w.GetGs1Data();
    while (data.GetRowCount() > 0)
      data.TakeRow(0);
    addRow(data, 2, value);
    data.SampleData = QByteArray("\xBC" "01") + value;
    EXPECT_TRUE(w.CanClose());
    return w.GetGs1Function();
  };
  TEan128Operator* first = finish("09501101530003");
  TText* text = wizard->GetHumanReadableText();
  ASSERT_TRUE(text);
  TBarcode* copy = addBarcode(Symbologies::kCode128, "B", "Copy");
  copy->LinkVariable(first->OutGen);
  const int functions = label.GetOperators().GetItemsInContainer();
  const int variables = label.GetVariables().GetItemsInContainer();
  TEan128Operator* second = finish("09501101530010");
  // One function, two outputs and one input, as before.
  EXPECT_EQ(label.GetOperators().GetItemsInContainer(), functions);
  EXPECT_EQ(label.GetVariables().GetItemsInContainer(), variables);
  EXPECT_EQ(second->InputVars[0]->DefaultValue.GetWide(), "09501101530010");
  EXPECT_EQ(copy->GetVariable(), second->OutGen);
  EXPECT_EQ(wizard->GetHumanReadableText(), text);
  EXPECT_EQ(text->GetVariable(), second->OutHuman);
}

// --- Finish: the printer's counters and clock ----------------------------------------------------

// A virtual printer like the shipped 300 dpi one, with 7 counters of up to 10 digits, counting in
// barcodes, and a clock that feeds barcodes but takes no date offsets.
class PrinterCountingBarcode : public BarcodeWizard {
protected:
  void SetUp() override {
    BarcodeWizard::SetUp();
    QFile shipped(QStringLiteral(TANDREL_SOURCE_DIR "/data/system/printers/thermal-300.ini"));
    ASSERT_TRUE(shipped.open(QIODevice::ReadOnly));
    QString profile = QString::fromUtf8(shipped.readAll());
    profile.replace("Name=Tandrel Thermal 300", "Name=Tandrel Counting 300");
    profile.replace(QRegularExpression("HardwareIncrement=[^\n]*"), "HardwareIncrement=1 99 9999 7 10");
    profile.replace(QRegularExpression("Barcodes=0x[^\n]*"), "Barcodes=0x0007 0x0001 0");
    profile.replace(QRegularExpression("\\[Clock\\]\nFlags=[^\n]*"), "[Clock]\nFlags=0x000F");
    QFile own(folder.filePath("counting-300.ini"));
    ASSERT_TRUE(own.open(QIODevice::WriteOnly));
    own.write(profile.toUtf8());
    own.close();
    counting = std::make_unique<ShippedLabelPrinters>(folder.path());
    bindPrinter("Tandrel Counting 300");
    // The clock's record, as a print run reads it.
    counting->bind(label.GetSupervisor(), "Tandrel Counting 300");
  }
  void TearDown() override {
    wizard.reset();
    counting.reset();
    BarcodeWizard::TearDown();
  }

  QTemporaryDir folder;
  std::unique_ptr<ShippedLabelPrinters> counting;
};

// Three other barcodes counted on the printer, two labels across: 8 counters for 7.
TEST_F(PrinterCountingBarcode, TooFewCountersRefuseThePrinterCounter) {
  for (const char* name : {"C1", "C2", "C3"})
    addBarcode(Symbologies::kCode128, "1", name)->bPrinterVariable = true;
  label.GetSettings().WebX = 2;
  TBarcode* barcode = addBarcode(Symbologies::kCode128, "1");
  TBarcodeWizardModel& w = open(barcode);
  w.Choices = {0, 1, 1};
  w.Controls.HWIncrement = 1;
  reports.clear();
  EXPECT_FALSE(w.CanClose());
  ASSERT_EQ(reportedIds(), std::vector<qint32>{TSVisor::kCounterFallsBack});
  EXPECT_TRUE(reports[0].details.contains(QString::number(TSVisor::kTooFewCounters))) << reports[0].details.toStdString();
  EXPECT_FALSE(w.Controls.HWIncrement);
  EXPECT_FALSE(barcode->bPrinterVariable);
}

// A date with an offset on a clock without date offsets: 1526 with 1528; without 1590 the same
// pages make a computer clock that steps.
TEST_F(PrinterCountingBarcode, DateOffsetsOnThePrinterClock) {
  const struct {
    const char* name;
    bool printer;
  } cases[] = {{"printer clock", true}, {"computer clock", false}};
  for (const auto& c : cases) {
    TBarcode* barcode = addBarcode(Symbologies::kCode128, "1", c.name);
    TBarcodeWizardModel& w = open(barcode);
    ASSERT_TRUE(w.Working.bPrinterBarcode) << c.name;
    w.Choices = {0, 1, 0, 0, 1};
    w.SelectPage(Page::DateTimePage);
    w.RBVarsClicked();
    w.Controls.HWIncrement = c.printer;
    w.CBHWIncrementClicked();
    EXPECT_EQ(w.Controls.PrinterClockListShown, c.printer) << c.name;
    w.Controls.DateSteps = {2, 0, 0};
    reports.clear();
    EXPECT_EQ(w.CanClose(), !c.printer) << c.name;
    if (c.printer) {
      ASSERT_EQ(reportedIds(), std::vector<qint32>{TBarcodeWizardModel::kClockRefused}) << c.name;
      EXPECT_TRUE(reports[0].details.contains("1526")) << reports[0].details.toStdString();
      continue;
    }
    TVar* var = barcode->GetVariable();
    ASSERT_TRUE(var) << c.name;
    EXPECT_EQ(var->InputType, InputComputerClock) << c.name;
    EXPECT_EQ(var->IncrementType, 3) << c.name;
  }
}

// The printer element on a barcode the printer does not draw: said with 1528 and its detail, not
// left queued.
TEST_F(BarcodeWizard, ThePrinterClockNeedsABarcodeThePrinterDraws) {
  TBarcode* barcode = addBarcode(Symbologies::kCode128, "1");
  TBarcodeWizardModel& w = open(barcode);
  w.Working.bPrinterBarcode = false;
  w.Choices = {0, 1, 0, 0, 1};
  w.RBVarsClicked();
  w.Controls.HWIncrement = 1;
  w.Controls.PrinterClockFormats.AddString("DD.MM.YY", 0, true);
  reports.clear();
  EXPECT_FALSE(w.CanClose());
  ASSERT_EQ(reportedIds(), std::vector<qint32>{TBarcodeWizardModel::kClockRefused});
  EXPECT_TRUE(reports[0].details.contains(QString::number(TBarcodeWizardModel::kNotPrinterResident)));
  EXPECT_EQ(ExtVoraError.GetErrorCount(), 0);
}

// The pages clear the object's counting on the printer; Cancel and a refused Finish give it back.
TEST_F(BarcodeWizard, CancelAndARefusedFinishKeepThePrinterCounting) {
  const struct {
    const char* name;
    bool cancel;
  } cases[] = {{"cancel", true}, {"refused finish", false}};
  for (const auto& c : cases) {
    TBarcode* barcode = addBarcode(Symbologies::kCode128, "1", c.name);
    barcode->bPrinterVariable = true;
    barcode->BarcodeData.PrintFlags |= TBarcodeData::kPrinterSuppliesValue;
    TBarcodeWizardModel& w = open(barcode);
    w.Choices = {0, 1, 1};
    w.RBVarsClicked();
    EXPECT_FALSE(barcode->bPrinterVariable) << c.name;
    if (c.cancel) {
      w.CmCancel();
    } else {
      w.Xfer.ObjectName.clear();
      EXPECT_FALSE(w.CanClose()) << c.name;
    }
    EXPECT_TRUE(barcode->bPrinterVariable) << c.name;
    EXPECT_TRUE(barcode->BarcodeData.PrintFlags & TBarcodeData::kPrinterSuppliesValue) << c.name;
  }
}

}  // namespace
