// The label's variable section: every kind of variable comes back, in its class, in every form.
#include "core/TDeskTop.h"
#include "label/TLabel.h"
#include "outside/common/TProfileIO.h"
#include "outside/common/TXmlIO.h"
#include "support/ErrorServerSandbox.h"
#include "support/RecordForms.h"
#include "variables/TClockVar.h"
#include "variables/TPromptVar.h"
#include "variables/TVars.h"

#include <gtest/gtest.h>

#include <typeinfo>

namespace {

using recordforms::Form;
using recordforms::RoundTrip;

struct Kind {
  const char* name;
  int inputType;
  int otherType;  // the saved or start kind of kinds 6 and 9
  bool disabled;
  int storedType;  // the kind read back
  const std::type_info* cls;
};

const Kind kVariableKinds[] = {
    {"NotSet", InputNotSet, 0, false, InputNotSet, &typeid(TVar)},
    {"Prompted", InputPrompted, 0, false, InputPrompted, &typeid(TPromptVar)},
    {"DisabledPrompted", InputPrompted, 0, true, InputPrompted, &typeid(TPromptVar)},
    {"ComputerClock", InputComputerClock, 0, false, InputComputerClock, &typeid(TClockVar)},
    {"PrinterClock", InputPrinterClock, 0, false, InputPrinterClock, &typeid(TClockVar)},
    {"HeldValue", InputHeldValue, 0, false, InputHeldValue, &typeid(TVar)},
    {"FunctionOutput", InputFunctionOutput, 0, false, InputFunctionOutput, &typeid(TVar)},
    {"OverloadedPrompt", InputOverloaded, InputPrompted, false, InputPrompted, &typeid(TPromptVar)},
    {"OverloadedClock", InputOverloaded, InputComputerClock, false, InputComputerClock, &typeid(TClockVar)},
    {"DatabaseField", InputDatabaseField, 0, false, InputDatabaseField, &typeid(TVar)},
    {"RichText", InputRichText, 0, false, InputRichText, &typeid(TVar)},
    {"ResolvedPrompt", InputResolvedAtStart, InputPrompted, false, InputPrompted, &typeid(TPromptVar)},
    {"ResolvedClock", InputResolvedAtStart, InputPrinterClock, false, InputPrinterClock, &typeid(TClockVar)},
    {"ResolvedOutput", InputResolvedAtStart, InputFunctionOutput, false, InputFunctionOutput, &typeid(TVar)},
    {"Restricted", InputRestrictedPrintTypes, 0, false, InputRestrictedPrintTypes, &typeid(TVar)},
    // A prompted variable without a kind (the barcode wizard's hidden fixed value) is written where
    // its class reads it back, and comes back fixed: reopening must not make it ask at print time.
    {"PromptedWithoutKind", InputNotSet, 0, false, InputNotSet, &typeid(TPromptVar)},
};

// A variable of the row's class.
TVar* newOfKind(TLabel& label, const Kind& kind, int id) {
  TVar* var = nullptr;
  if (*kind.cls == typeid(TPromptVar))
    var = new TPromptVar(&label, id);
  else if (*kind.cls == typeid(TClockVar))
    var = new TClockVar(&label, id);
  else
    var = new TVar(&label, id);
  var->InputType = kind.inputType;
  var->SavedInputType = kind.inputType == InputOverloaded ? kind.otherType : 0;
  var->StartInputType = kind.inputType == InputResolvedAtStart ? kind.otherType : 0;
  var->bDisabled = kind.disabled;
  var->LongName = kind.name;
  return var;
}

class EveryForm : public ::testing::TestWithParam<Form>, protected ErrorServerSandbox {};

TEST_P(EveryForm, EveryKindComesBackInItsClass) {
  TLabel saved;
  int id = 0;
  for (const Kind& kind : kVariableKinds)
    saved.GetVariables().Add(newOfKind(saved, kind, ++id));
  TLabel loaded;
  RoundTrip(GetParam(), [&](TIO& io) { saved.SaveVars(io); },
            [&](TIO& io) { EXPECT_TRUE(loaded.LoadVars(io)); });

  ASSERT_EQ(loaded.GetVariables().GetItemsInContainer(), static_cast<int>(std::size(kVariableKinds)));
  for (const Kind& kind : kVariableKinds) {
    SCOPED_TRACE(kind.name);
    TVar* var = loaded.GetVariables().FindByName(kind.name);
    ASSERT_NE(var, nullptr);
    EXPECT_EQ(var->InputType, kind.storedType);
    EXPECT_EQ(typeid(*var), *kind.cls);
    EXPECT_EQ(var->bDisabled, kind.disabled);
    EXPECT_EQ(var->Label, &loaded);
  }
  // Saving turns an overloaded variable back into its kind for good.
  EXPECT_EQ(saved.GetVariables().FindByName("OverloadedPrompt")->InputType, InputPrompted);
}

TEST_P(EveryForm, DatabaseVariablesCanBeLeftOut) {
  TLabel saved;
  saved.GetVariables().Add(newOfKind(saved, kVariableKinds[9], 1));
  saved.GetVariables().Add(newOfKind(saved, kVariableKinds[6], 2));
  TLabel loaded;
  RoundTrip(GetParam(), [&](TIO& io) { saved.SaveVars(io, false); },
            [&](TIO& io) { loaded.LoadVars(io, false); });
  ASSERT_EQ(loaded.GetVariables().GetItemsInContainer(), 1);
  EXPECT_EQ(loaded.GetVariables()[0]->LongName, "FunctionOutput");
}

TEST_P(EveryForm, ClashingNamesAreRenamedAndReported) {
  TLabel saved;
  for (int id = 1; id <= 3; ++id) {
    TVar* var = new TVar(&saved, id);
    var->InputType = InputFunctionOutput;
    var->LongName = id == 3 ? "Count2" : "Count";
    saved.GetVariables().Add(var);
  }
  TLabel loaded;
  bool result = false;
  RoundTrip(GetParam(), [&](TIO& io) { saved.SaveVars(io); }, [&](TIO& io) { result = loaded.LoadVars(io); });
  EXPECT_TRUE(result) << "renaming is no failure";
  EXPECT_EQ(loaded.GetVariables().FindByID(2)->LongName, "Count2");
  // The suffix goes after the whole name that clashes.
  EXPECT_EQ(loaded.GetVariables().FindByID(3)->LongName, "Count22");
  ASSERT_EQ(loaded.RenamedVariables().size(), 2u);
  EXPECT_EQ(loaded.RenamedVariables()[0], "VarName=Count\r\nNewVarName=Count2");
  // One report for the section, with a detail for each renamed variable.
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_EQ(reports[0].id, TLabel::kVariablesRenamed);
  EXPECT_TRUE(reports[0].details.contains(QStringLiteral("NewVarName=Count22")));
}

// The clipboard form reads into a list of its own: the label's variables stay as they are, and
// names repeated in the record are renamed Counter2, Counter3 with a 9035 detail each and one 9034.
TEST_P(EveryForm, TheClipboardFormReadsIntoItsOwnList) {
  TLabel saved;
  for (int id = 1; id <= 3; ++id) {
    TVar* var = new TVar(&saved, id);
    var->InputType = InputFunctionOutput;
    var->LongName = "Counter";
    saved.GetVariables().Add(var);
  }
  TLabel target;
  target.GetVariables().Create("Counter");
  TVars pasted(&target);
  struct Owner {
    TVars& list;
    ~Owner() {
      for (TVar* var : list)
        delete var;
    }
  } owner{pasted};
  bool result = false;
  RoundTrip(GetParam(), [&](TIO& io) { saved.SaveVars(saved.GetVariables(), io, true); },
            [&](TIO& io) { result = target.LoadVars(pasted, io, true); });

  EXPECT_TRUE(result);
  EXPECT_EQ(target.GetVariables().GetItemsInContainer(), 1);
  ASSERT_EQ(pasted.GetItemsInContainer(), 3);
  EXPECT_EQ(pasted.FindByID(1)->LongName, "Counter");
  EXPECT_EQ(pasted.FindByID(2)->LongName, "Counter2");
  EXPECT_EQ(pasted.FindByID(3)->LongName, "Counter3");
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_EQ(reports[0].id, TLabel::kVariablesRenamed);
  EXPECT_TRUE(reports[0].details.contains(QStringLiteral("NewVarName=Counter3")));
}

class ManyVariables : public ::testing::Test, protected ErrorServerSandbox {};

TEST_F(ManyVariables, OfOneNameGetTheNextFreeNumbers) {
  constexpr int kCopies = 1000;
  TLabel saved;
  for (int id = 1; id <= kCopies + 1; ++id) {
    TVar* var = new TVar(&saved, id);
    var->InputType = InputFunctionOutput;
    var->LongName = id == 1 ? "count3" : id % 2 ? "COUNT" : "Count";
    saved.GetVariables().Add(var);
  }
  TLabel loaded;
  RoundTrip(Form::Binary, [&](TIO& io) { saved.SaveVars(io); }, [&](TIO& io) { loaded.LoadVars(io); });
  const TVars& variables = loaded.GetVariables();
  ASSERT_EQ(variables.GetItemsInContainer(), kCopies + 1);
  EXPECT_EQ(variables.FindByID(2)->LongName, "Count");
  EXPECT_EQ(variables.FindByID(3)->LongName, "COUNT2");
  EXPECT_EQ(variables.FindByID(4)->LongName, "Count4");  // 3 is taken, whatever its case
  EXPECT_EQ(variables.FindByID(kCopies + 1)->LongName, "COUNT" + QByteArray::number(kCopies + 1));
  EXPECT_EQ(loaded.RenamedVariables().size(), size_t{kCopies - 1});
}

// The keyboard terminal gets neither the program's own variables nor custom sequences.
TEST_P(EveryForm, TerminalExportLeavesOutInternalVariablesAndSequences) {
  for (const bool exporting : {false, true}) {
    SCOPED_TRACE(exporting);
    TLabel saved;
    const Kind& output = kVariableKinds[6];
    TVar* counter = newOfKind(saved, output, 1);
    counter->sCustomSequence = "ABC";
    saved.GetVariables().Add(counter);
    TVar* internal = newOfKind(saved, kVariableKinds[1], 2);
    internal->LongName = "!Quantity";
    internal->bInternal = true;
    saved.GetVariables().Add(internal);
    TLabel loaded;
    DeskTop.bExportingToTerminal = exporting;
    RoundTrip(GetParam(), [&](TIO& io) { saved.SaveVars(io); }, [&](TIO& io) { loaded.LoadVars(io); });
    DeskTop.bExportingToTerminal = false;

    ASSERT_EQ(loaded.GetVariables().GetItemsInContainer(), exporting ? 1 : 2);
    EXPECT_EQ(loaded.GetVariables().FindByName("!Quantity") != nullptr, !exporting);
    const TVar* read = loaded.GetVariables().FindByName(output.name);
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->sCustomSequence, exporting ? "" : "ABC");
    // The export leaves the label's own values alone.
    EXPECT_EQ(counter->sCustomSequence, "ABC");
  }
}

// The variable section as it was written while a prompted variable without a kind went with the
// plain variables, its prompt values after its record.
void writeOldLayout(TIO& io, const std::vector<TVar*>& plain, const std::vector<TVar*>& database) {
  auto* text = dynamic_cast<TProfileIO*>(&io);
  auto* xml = dynamic_cast<TXmlIO*>(&io);
  const auto group = [&](const std::vector<TVar*>& vars, const char* section) {
    if (!xml)
      io.Write(static_cast<int>(vars.size()), nullptr);
    int number = 0;
    for (TVar* var : vars) {
      if (text)
        text->SetSection((QByteArray(section) + QByteArray::number(++number)).constData(), "variable");
      var->Save(io);
    }
  };
  if (xml)
    xml->Createtag("Variables");
  group({}, "PROMPTVAR");
  group({}, "CLOCKVAR");
  group(plain, "VARIABLE");
  group(database, "DBVARIABLE");
  if (xml)
    xml->CloseCurrentTag();
}

TVar* named(TVar* var, const char* name, int kind, const QString& prefix) {
  var->LongName = var->Name = name;
  var->InputType = kind;
  var->Prefix = TVoraContents(prefix);
  return var;
}

// Labels saved that way open again: the variable comes back in its class, of the kind it was made
// with, with its fixed value, and the variables after it read their own values.
TEST_P(EveryForm, AFixedValueSavedAmongThePlainVariablesComesBack) {
  TLabel saved;
  auto* fixed = new TPromptVar(&saved, 1);
  named(fixed, "Barcode1", InputNotSet, QString());
  fixed->DefaultType = TPromptVar::kFixedDefault;
  fixed->DefaultValue = TVoraContents(QStringLiteral("TANDREL-\u00e9"));
  TVar* output = named(new TVar(&saved, 2), "Output", InputFunctionOutput, QStringLiteral("\u2192"));
  TVar* field = named(new TVar(&saved, 3), "Field", InputDatabaseField, QStringLiteral("\u00df\u20ac"));
  for (TVar* var : {static_cast<TVar*>(fixed), output, field})
    saved.GetVariables().Add(var);
  TLabel loaded;
  RoundTrip(GetParam(), [&](TIO& io) { writeOldLayout(io, {fixed, output}, {field}); },
            [&](TIO& io) { EXPECT_TRUE(loaded.LoadVars(io)); });

  const TVars& vars = loaded.GetVariables();
  ASSERT_EQ(vars.GetItemsInContainer(), 3);
  auto* prompted = dynamic_cast<const TPromptVar*>(vars.FindByName("Barcode1"));
  ASSERT_NE(prompted, nullptr);
  EXPECT_EQ(prompted->InputType, InputNotSet);
  EXPECT_EQ(prompted->DefaultType, TPromptVar::kFixedDefault);
  EXPECT_EQ(prompted->DefaultValue.GetWide(), QStringLiteral("TANDREL-\u00e9"));
  EXPECT_EQ(vars.FindByName("Output")->Prefix.GetWide(), QStringLiteral("\u2192"));
  EXPECT_EQ(vars.FindByName("Field")->InputType, InputDatabaseField);
  EXPECT_EQ(vars.FindByName("Field")->Prefix.GetWide(), QStringLiteral("\u00df\u20ac"));
}

INSTANTIATE_TEST_SUITE_P(LabelVariableSection, EveryForm, ::testing::Values(Form::Binary, Form::Text, Form::Xml),
                         [](const auto& info) { return recordforms::FormName(info.param); });

TEST(LabelVariableSection, LongNamesGetUniqueShortNames) {
  TLabel label;
  const char* names[] = {"Temperature_Sensor_1", "Temperature_Sensor_2", "Weight", "ABCDEFGHIJKL",
                         "ProductionBatchNumber", "ProductionLineNumber"};
  int id = 0;
  for (const char* name : names) {
    TVar* var = new TVar(&label, ++id);
    var->LongName = name;
    label.GetVariables().Add(var);
  }
  label.MakeShortNames(label.GetVariables());
  EXPECT_EQ(label.GetVariables()[0]->Name, "Temperatur~1");
  EXPECT_EQ(label.GetVariables()[1]->Name, "Temperatur~2");
  EXPECT_EQ(label.GetVariables()[2]->Name, "Weight");
  EXPECT_EQ(label.GetVariables()[3]->Name, "ABCDEFGHIJKL");
  EXPECT_EQ(label.GetVariables()[4]->Name, "Production~1");
  EXPECT_EQ(label.GetVariables()[5]->Name, "Production~2");
}

}  // namespace

namespace {

// A damaged count promises records the stream does not hold: the stream's error goes on to the
// file's reader, which reports it, and the variables read so far stay with the label.
TEST(LabelVariableSection, ACountBeyondTheRecordsFailsTheLoad) {
  TLabel saved;
  TVar* var = new TPromptVar(&saved, 1);
  var->InputType = InputPrompted;
  var->LongName = "Only";
  saved.GetVariables().Add(var);
  for (int count : {2000000000, 2}) {
    SCOPED_TRACE(count);
    TLabel loaded;
    RoundTrip(Form::Binary,
              [&](TIO& io) {
                saved.SaveVars(io);
                io.Restart();
                io.Write(count, nullptr);
                var->Save(io);
              },
              [&](TIO& io) { EXPECT_THROW(loaded.LoadVars(io), TIOError) << "the file's reader reports the damage"; });
    ASSERT_EQ(loaded.GetVariables().GetItemsInContainer(), 1);
    EXPECT_EQ(loaded.GetVariables()[0]->LongName, "Only");
  }
}

}  // namespace
