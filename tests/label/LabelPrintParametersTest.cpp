// Print parameters and variable values set by name before a label prints, and the print checks.

#include "core/TExtVoraError.h"
#include "objects/TGraphics.h"
#include "objects/TObject.h"
#include "support/LabelLinks.h"
#include "support/LabelPrinter.h"
#include "support/ObjectFixture.h"
#include "support/ShippedLabelPrinters.h"
#include "variables/TFormat.h"
#include "variables/TPromptVar.h"

#include <algorithm>

namespace {

// The shipped 203-dpi printer with paper sources and a print speed of named values (at 120 from
// the end of the private part).
QMap<QString, QString> ParameterProfile(const QString& speedList = QStringLiteral("2|Slow|4|Medium|6|Fast")) {
  // A bin is a name and its number, while the speed list puts the number before its name, so Roll
  // stands for 15 and Fast for 6. An empty speedList leaves the parameter described but with no
  // value to choose.
  return {{QStringLiteral("Paper/Bin1"), QStringLiteral("Upper Tray|1")},
          {QStringLiteral("Paper/Bin2"), QStringLiteral("Roll|15")},
          {QStringLiteral("Parameters/Param8"), QStringLiteral("309|1|2|4||") + speedList}};
}

// Reads back what OverLoadPrintParam wrote into the printer's DEVMODE. Both helpers dereference
// the printer setup, so a test binds a LabelPrinter before it calls them; the tests without one
// check only return codes and offsets.
class PrintParameters : public ObjectFixture {
protected:
  const DevMode& devMode() { return *label.GetSupervisor().GetPrinter()->GetSetup().GetDevMode(); }
  int speed() { return devMode().i32(devMode().end() - 120); }
};

// The offsets belong to the label, so they are taken with no printer bound, and each call sets one
// axis and leaves the other. PRINTDARKNESS6 is no known name at all, unlike PRINTDARKNESS below,
// which is known but finds no value.
TEST_F(PrintParameters, OffsetsAreTakenWhateverTheCaseOfTheName) {
  EXPECT_EQ(label.OverLoadPrintParam("printoffsetx", "-25"), 0);
  EXPECT_EQ(label.OverLoadPrintParam("PrintOffsetY", "7"), 0);
  EXPECT_EQ(label.GetPrnOffsetAdjust(), TSize(-25, 7));
  EXPECT_EQ(label.OverLoadPrintParam("PRINTDARKNESS6", "1"), TLabel::kNoSuchPrintParameter);
}

TEST_F(PrintParameters, PaperBinsAreFoundWithoutRegardToCase) {
  LabelPrinter printer(ParameterProfile());
  printer.bind(label);
  EXPECT_EQ(label.OverLoadPrintParam("PAPERBIN", "roll"), 0);
  EXPECT_EQ(devMode().i16(DevMode::kDefaultSource), 15);
  // A driver heeds the default source only when its bit stands in the fields mask, so the number
  // alone would not change the tray.
  EXPECT_TRUE(devMode().fields() & DevMode::DM_DEFAULTSOURCE);
  EXPECT_EQ(label.OverLoadPrintParam("PAPERBIN", "Lower Tray"), TLabel::kNoSuchPaperBin);
  EXPECT_EQ(devMode().i16(DevMode::kDefaultSource), 15);
}

// The text is looked up among the names of the driver's value list and the number beside it is
// written: "fast" finds Fast and stores 6 in place of 2. An unknown name writes nothing, so the 6
// stays.
TEST_F(PrintParameters, DriverParametersTakeTheValueOfTheirName) {
  LabelPrinter printer(ParameterProfile());
  printer.bind(label);
  EXPECT_EQ(speed(), 2);
  EXPECT_EQ(label.OverLoadPrintParam("PRINTSPEED", "fast"), 0);
  EXPECT_EQ(speed(), 6);
  EXPECT_EQ(label.OverLoadPrintParam("PRINTSPEED", "Turbo"), TLabel::kValueNotAmongParameters);
  EXPECT_EQ(speed(), 6);
  // A parameter the driver does not describe.
  EXPECT_EQ(label.OverLoadPrintParam("PRINTDARKNESS", "Dark"), TLabel::kValueNotAmongParameters);
}

TEST_F(PrintParameters, AnEmptyValueListChangesNothing) {
  LabelPrinter printer(ParameterProfile(QString()));
  printer.bind(label);
  // QByteArray copies the bytes here, so the comparison below sees a write made into the live
  // structure.
  const QByteArray before(devMode().data(), devMode().end());
  EXPECT_EQ(label.OverLoadPrintParam("PRINTSPEED", "Fast"), TLabel::kValueNotAmongParameters);
  EXPECT_EQ(QByteArray(devMode().data(), devMode().end()), before);
}

// The value's position comes from the driver: one outside the private part is not written.
TEST_F(PrintParameters, APositionOutsideThePrivatePartIsRefused) {
  QMap<QString, QString> profile = ParameterProfile();
  profile.remove(QStringLiteral("Parameters/Param8"));
  // Parameters 8 to 42 fill the private part's slots (the last at its very start); the 43rd lies
  // before it, in the public part.
  for (int i = 8; i <= 42; ++i)
    profile.insert(QStringLiteral("Parameters/Param%1").arg(i), QStringLiteral("%1|2|0|4|").arg(600 + i));
  // The speed parameter again, with Fast in its list, so that the name would be found and only the
  // position can be the ground for refusal. The return code differs from that of an unknown value.
  profile.insert(QStringLiteral("Parameters/Param43"), QStringLiteral("309|1|2|4||2|Slow|6|Fast"));
  LabelPrinter printer(profile);
  printer.bind(label);
  const QByteArray before(devMode().data(), devMode().end());
  EXPECT_EQ(label.OverLoadPrintParam("PRINTSPEED", "Fast"), TLabel::kNoParameterDescription);
  EXPECT_EQ(QByteArray(devMode().data(), devMode().end()), before);
}

// The two kinds of parameter fail with different codes: the speed for want of a description, the
// bin because no bin has that name.
TEST_F(PrintParameters, WithoutADriverDescriptionTheParameterIsRefused) {
  EXPECT_EQ(label.OverLoadPrintParam("PRINTSPEED", "Fast"), TLabel::kNoParameterDescription);
  EXPECT_EQ(label.OverLoadPrintParam("PAPERBIN", "Roll"), TLabel::kNoSuchPaperBin);
}

// The driver's formats join the label's list at every printer change in place of the last
// driver's; a variable or object whose driver format the new printer lacks takes format 0.
TEST_F(ObjectFixture, DriverFormatsFollowThePrinter) {
  ShippedLabelPrinters printers;
  TVar* lot = links::AddVar(label, 10001, InputPrompted, "Lot");
  TVar* code = links::AddVar(label, 10002, InputPrompted, "Code");
  TObject* box = add(TObject::KindBase, "Box");
  const auto bindTo = [this](const char* printer) {
    label.GetPrinter().SetVoraPrinter(QString::fromLatin1(printer));
    label.ChangePrinter(false, false, true);
  };
  const auto driverFormats = [this] {
    std::vector<int> ids;
    for (const TFormat* format : label.GetFormats())
      if (format->IsDriverFormat())
        ids.push_back(format->ID);
    return ids;
  };
  bindTo("Tandrel Thermal 300");
  EXPECT_EQ(driverFormats(), (std::vector<int>{1001, 1002, 1003}));
  // Lot and the box take 1003, which the second printer lacks, and code takes 1002, which both
  // printers offer; the next switch must part the two cases.
  lot->Set_FormatID(1003);
  code->Set_FormatID(1002);
  box->SetFormatID(1003);
  ASSERT_TRUE(lot->Format);
  EXPECT_EQ(lot->Format->Name.GetWide(), QStringLiteral("Alphanumeric"));
  EXPECT_TRUE(lot->Format->CharSet.Contains('\r') && lot->Format->CharSet.Contains('\n'));
  EXPECT_FALSE(lot->Format->CharSet.Contains('a'));
  EXPECT_TRUE(lot->Format->bCanIncrement);

  bindTo("Tandrel Thermal 203");
  EXPECT_EQ(driverFormats(), (std::vector<int>{1001, 1002})) << "the last driver's are gone";
  EXPECT_EQ(lot->FormatID, 0);
  EXPECT_EQ(box->Get_FormatID(), 0);
  EXPECT_EQ(code->FormatID, 1002);
  // The ID is the same but the format object must be the new one: a pointer kept from the last
  // driver's formats would no longer be in the label's list.
  EXPECT_EQ(code->Format, label.FindFormat(1002)) << "bound to the new driver's format";
  EXPECT_TRUE(std::is_sorted(label.GetFormats().begin(), label.GetFormats().end(),
                             [](const TFormat* a, const TFormat* b) { return a->ID < b->ID; }));

  // Without a defined printer the label keeps no driver format.
  label.SetNotDefined(true);
  label.ChangePrinter(false, false, true);
  EXPECT_TRUE(driverFormats().empty());
  EXPECT_EQ(code->FormatID, 0);
}

// An internal variable is found but refused, with two different codes: kVariableNotSettable is
// returned, while kVariableValueError goes to the global error list together with the variable's
// name.
TEST_F(ObjectFixture, VariablesAreSetByNameWithoutRegardToCaseAndBlanks) {
  TVar* var = links::AddVar(label, 10001, InputPrompted, "Batch");
  var->Name = "Batch";
  TVoraContents value("A-7");
  EXPECT_EQ(label.OverLoadVariable("  batch ", value, 1, 1), 0);
  TVoraContents missing("1");
  EXPECT_EQ(label.OverLoadVariable("Lot", missing, 1, 1), TLabel::kNoSuchVariable);

  var->bInternal = true;
  // The error list is shared, so it is emptied first for the count of 1 to mean this call, and
  // again at the end for the tests that follow.
  ExtVoraError.Flush();
  EXPECT_EQ(label.OverLoadVariable("BATCH", value, 1, 1), TLabel::kVariableNotSettable);
  int id = 0;
  TVoraContents text;
  ASSERT_EQ(ExtVoraError.GetErrorCount(), 1);
  ExtVoraError.GetError(id, text, 0);
  EXPECT_EQ(id, TLabel::kVariableValueError);
  EXPECT_TRUE(text.GetWide().contains(QStringLiteral("VarName=Batch"))) << text.GetWide().toStdString();
  ExtVoraError.Flush();
}

// One name for a variable: the long name that clients see in the variable list, also before the
// label was saved (which gives the short name); the short name saved beside it still serves.
TEST_F(ObjectFixture, VariablesAreSetByTheNameClientsSee) {
  TVar* sensor = links::AddVar(label, 10001, InputPrompted, "Temperature_Sensor_1");
  sensor->Name = "Temperatur~1";
  TVar* fresh = label.GetVariables().CreatePrompted("Customer");
  ASSERT_TRUE(fresh->Name.isEmpty());
  // The sensor is reached through both its names, the long one in another case; the new prompt has
  // only a long name, as its Name is still empty.
  for (const auto& [name, var] : std::vector<std::pair<QByteArray, TVar*>>{
           {"temperature_sensor_1", sensor}, {"Temperatur~1", sensor}, {"Customer", fresh}}) {
    TVoraContents value("42");
    EXPECT_EQ(label.OverLoadVariable(name, value, 1, 1), 0) << name.constData();
    EXPECT_EQ(label.GetVariables().FindByName(var->LongName), var);
  }
}

// Clearing marks only the prompted variable that is not internal; the database field, the function
// output and the internal one keep bCleared false. Setting a value through OverLoad takes the mark
// off again.
TEST_F(ObjectFixture, ClearingValuesLeavesDatabaseFieldsAndFunctionOutputs) {
  TVar* prompted = links::AddVar(label, 10001, InputPrompted, "Prompted");
  TVar* field = links::AddVar(label, 10002, InputDatabaseField, "Field");
  TVar* output = links::AddVar(label, 10003, InputFunctionOutput, "Output");
  TVar* internal = links::AddVar(label, 10004, InputPrompted, "Internal");
  internal->bInternal = true;
  EXPECT_TRUE(label.ClearVariableValues());
  EXPECT_TRUE(prompted->bCleared);
  EXPECT_FALSE(field->bCleared);
  EXPECT_FALSE(output->bCleared);
  EXPECT_FALSE(internal->bCleared);
  TVoraContents value("x");
  TIncStep step;
  int count = 1;
  prompted->OverLoad(value, step, count);
  EXPECT_FALSE(prompted->bCleared) << "a value set again is no longer cleared";
}

// One asking prompt shown by a barcode is enough to rule easy production out; shown by a text it
// is allowed. The fixed prompt sits on a barcode as well and does not count.
TEST_F(ObjectFixture, EasyProductionNeedsEveryAskingPromptOnAPlainText) {
  TVar* prompt = links::AddVar(label, 10001, InputPrompted, "Asked");
  TObject* shown = links::AddObject(label, prompt);
  shown->Kind = TObject::KindBarcode;
  EXPECT_FALSE(label.CanEasyProd());
  shown->Kind = TObject::KindText;
  EXPECT_TRUE(label.CanEasyProd());
  TPromptVar* fixed = links::AddFixedPrompt(label, 10002);
  links::AddObject(label, fixed)->Kind = TObject::KindBarcode;
  EXPECT_TRUE(label.CanEasyProd()) << "a fixed prompt does not ask";
}

}  // namespace

namespace {

TEST_F(ObjectFixture, VariablesSortByNameLengthLongestFirstKeepingTies) {
  // The ID is taken from the number of variables already there, so it grows with each one added
  // and does not repeat.
  for (const char* name : {"AB", "ABCD", "XY", "A", "WXYZ"})
    links::AddVar(label, 10001 + label.GetVariables().GetItemsInContainer(), InputHeldValue)->Name = name;
  std::vector<TVar*> sorted;
  TLabel::SortVariablesByNameLength(sorted, label.GetVariables());
  std::vector<QByteArray> names;
  for (const TVar* var : sorted)
    names.push_back(var->Name);
  // ABCD stays before WXYZ and AB before XY, the order they were added in, which an unstable sort
  // would not promise.
  EXPECT_EQ(names, (std::vector<QByteArray>{"ABCD", "WXYZ", "AB", "XY", "A"}));
}

// Embedding empties FileName, which is how the test tells the two apart: logo.png is a fixed
// picture and is taken in, while photo.png hangs on a variable and keeps its name.
TEST_F(ObjectFixture, PicturesWithoutAVariableAreEmbedded) {
  auto* fixed = new TGraphics(&label, label.IncObjectCount());
  fixed->FileName = TVoraContents("logo.png");
  label.AttachObject(fixed);
  auto* variable = new TGraphics(&label, label.IncObjectCount());
  variable->FileName = TVoraContents("photo.png");
  variable->LinkVariable(links::AddVar(label, 10001, InputHeldValue));
  label.AttachObject(variable);
  label.EmbedGraphics();
  EXPECT_TRUE(fixed->FileName.IsEmpty());
  EXPECT_EQ(variable->FileName.GetNarrow(), QByteArray("photo.png"));
}

}  // namespace
