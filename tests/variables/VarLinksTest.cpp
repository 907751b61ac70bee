// The links of variables to the label's objects and functions: the queries over a small label,
// refused circles and circles that a file brought in.
#include "core/TDeskTop.h"
#include "core/TExtVoraError.h"
#include "support/ErrorServerSandbox.h"
#include "support/LabelLinks.h"
#include "support/ShippedLabelPrinters.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

using namespace links;

namespace {

// Prompted -> Concatenate(prompted, printer clock) -> joined -> Subset -> part, shown by a printer
// element; the prompted value is also shown by a barcode that the printer counts, and a fixed value
// only by an object of the not-showing status.
class SmallLabel : public ::testing::Test {
protected:
  // Variables come first because functions and objects are linked to them as they are added. In
  // the calls to AddObject the third argument makes a printer element and the fourth makes the
  // printer count the value.
  SmallLabel() {
    prompted = AddVar(label, 1, InputPrompted, "Prompted");
    clock = AddVar(label, 2, InputPrinterClock, "Clock");
    joined = AddVar(label, 3, InputFunctionOutput, "Joined");
    part = AddVar(label, 4, InputFunctionOutput, "Part");
    fixed = AddFixedPrompt(label, 5);
    unused = AddVar(label, 6, InputPrompted, "Unused");
    concatenate = AddFunction(label, OperatorConcatenate, {prompted, clock}, {joined});
    subset = AddFunction(label, OperatorSubset, {joined}, {part});
    AddObject(label, part, true);
    barcode = AddObject(label, prompted, false, true);
    AddObject(label, fixed)->Status = TObject::kStatusNotShowing;
  }
  // The flag belongs to the program-wide DeskTop and not to the label. Tests here set it, so it is
  // put back for whatever test runs next, also when an expectation has failed.
  ~SmallLabel() override { DeskTop.bExportingToPocket = 0; }

  // The pointers below lead to items of this label. The fixture deletes none of them itself, and
  // they are of no use after the label is gone.
  TLabel label;
  TVar* prompted;
  TVar* clock;
  TVar* joined;
  TVar* part;
  TPromptVar* fixed;
  TVar* unused;
  TOperator* concatenate;
  TOperator* subset;
  TObject* barcode;
};

// The question is kept as a function and not as a result, so it is asked in the loop, where a
// failure is reported together with its description.
struct Query {
  const char* what;
  std::function<bool()> ask;
  bool expected;
};

TEST_F(SmallLabel, QueriesFollowObjectsAndFunctions) {
  // Many answers come from following the chain. The clock has no object of its own, for example,
  // but it is used: it feeds the Concatenate, whose output feeds the Subset, whose output is
  // shown.
  const std::vector<Query> queries = {
      {"shown prompted value is used", [&] { return prompted->IsUsed(false); }, true},
      {"clock is used through the functions to a shown output", [&] { return clock->IsUsed(false); }, true},
      {"a value shown only by an object of the not-showing status is a phantom", [&] { return fixed->IsPhantom(); }, true},
      {"clock feeds a used function", [&] { return clock->IsPhantom(); }, false},
      {"part is computed from the prompted value", [&] { return part->DependsOn(*prompted); }, true},
      {"the prompted value is not computed from part", [&] { return prompted->DependsOn(*part); }, false},
      {"part depends on the Concatenate", [&] { return part->DependsOn(*concatenate); }, true},
      {"joined does not depend on the Subset", [&] { return joined->DependsOn(*subset); }, false},
      {"joined is some function's output", [&] { return joined->IsOutputOfAnotherOperator(nullptr); }, true},
      {"joined has no producer besides its own", [&] { return joined->IsOutputOfAnotherOperator(concatenate); }, false},
      {"the Concatenate's output is no exported Concatenate's", [&] { return joined->IsConcOutputVar(); }, false},
      {"part is connected to an element", [&] { return part->IsConnectedToElement(label); }, true},
      {"part is printed by a printer element", [&] { return part->IsUsedOnElement(label); }, true},
      {"the prompted value's barcode is no printer element", [&] { return prompted->IsUsedOnElement(label); }, false},
      {"a function output on a printer element does not count", [&] { return prompted->IsConnectedToPrinterElements(label); }, false},
      {"the prompted value is shown outside printer elements", [&] { return prompted->IsNotConnectedToPrinterElements(label); }, true},
      {"a function output shown by a printer element still needs its value", [&] { return part->IsNotConnectedToPrinterElements(label); }, true},
      {"the printer counts the prompted value", [&] { return prompted->IsHWCounter(label); }, true},
      {"the printer clock feeds a Concatenate", [&] { return clock->IsPrinterClockConcInputVar(); }, true},
      {"the prompted value feeds a Concatenate", [&] { return prompted->IsConcInputVar(); }, true},
      {"the prompted value feeds the Concatenate", [&] { return prompted->IsInputVar(label, *concatenate); }, true},
      {"and through it the Subset", [&] { return prompted->IsInputVar(label, *subset); }, true},
      {"it feeds a function of two inputs", [&] { return prompted->IsInputVar(label); }, true},
      {"an unused variable is no input", [&] { return unused->IsInputVar(label); }, false},
      {"the prompted value is stored", [&] { return prompted->IsStoreVar(label); }, true},
      {"a fixed value is never stored", [&] { return fixed->IsStoreVar(label); }, false},
      {"a fixed prompt is a fixed element", [&] { return fixed->IsFixedElementVariable(); }, true},
      {"a fixed prompt is fixed for the printer clock", [&] { return fixed->IsFixedForRTC(); }, true},
      {"a Concatenate of a prompt is not fixed", [&] { return joined->IsFixedForRTC(); }, false},
      {"the clock's Concatenate also takes a value that is asked", [&] { return clock->CanBeSetToRTC(); }, false},
      {"only printer clocks can stay on the printer clock", [&] { return prompted->CanBeSetToRTC(); }, false},
      {"the Concatenate output is exported as a prompt", [&] { return joined->IsExportedAsPrompt(); }, true},
  };
  for (const Query& query : queries)
    EXPECT_EQ(query.ask(), query.expected) << query.what;
  // The parent is the function that produces the variable, not one that reads it. The prompted
  // value feeds the Concatenate but is produced by none, so it has no parent.
  EXPECT_EQ(part->FindParentOperator(), subset);
  EXPECT_EQ(prompted->FindParentOperator(), nullptr);
}

TEST_F(SmallLabel, PrinterElementsShowingTheVariableOrWhatIsComputedFromIt) {
  AddObject(label, unused, true);
  // The output is a database field on purpose. A function output shown by a printer element would
  // not count as a connection, as the queries above show for the prompted value.
  TVar* copy = AddVar(label, 40, InputDatabaseField, "Copy");
  AddFunction(label, OperatorLookup, {fixed}, {copy});
  AddObject(label, copy, true);
  EXPECT_TRUE(unused->IsConnectedToPrinterElements(label)) << "shown by a printer element";
  EXPECT_TRUE(fixed->IsConnectedToPrinterElements(label)) << "a field computed from it is";
  // The variable and its printer element are unchanged from the check above; the export flag alone
  // turns the answer round.
  DeskTop.bExportingToPocket = 1;
  EXPECT_FALSE(unused->IsConnectedToPrinterElements(label));
}

// The same three questions are answered with true on the same label when nothing is exported to
// the pocket program, so the flag is the one reason for the changed answers.
TEST_F(SmallLabel, PocketExportTakesDirectInputsAway) {
  DeskTop.bExportingToPocket = 1;
  EXPECT_FALSE(prompted->IsConcInputVar());
  EXPECT_FALSE(prompted->IsInputVar(label, *concatenate));
  EXPECT_FALSE(part->IsNotConnectedToPrinterElements(label));
}

TEST_F(SmallLabel, TheFunctionOfAPromptedVariableIsNoParent) {
  // The variable is an output of this function from the start, but while its kind is prompted the
  // function is not given as its parent. Changing just the kind below makes the same link count.
  auto* op = AddFunction(label, OperatorLinear, {}, {unused});
  EXPECT_EQ(unused->FindParentOperator(), nullptr);
  unused->InputType = InputFunctionOutput;
  EXPECT_EQ(unused->FindParentOperator(), op);
}

TEST_F(SmallLabel, PrinterCountsOnlyWhenEveryObjectCounts) {
  // The barcode is so far the one object that shows the prompted value, and the printer counts it.
  // One further object without counting is enough to turn the answer to false.
  EXPECT_TRUE(prompted->HWIncrement(label));
  EXPECT_FALSE(joined->HWIncrement(label)) << "no object shows it";
  AddObject(label, prompted);
  EXPECT_FALSE(prompted->HWIncrement(label));
}

TEST_F(SmallLabel, ObjectsCountTheirUse) {
  // The barcode accounts for the first use. A second object makes it 2, linking that object to
  // another variable moves one use over, and detaching the object gives that use back.
  EXPECT_EQ(prompted->UseCount, 1);
  TObject* second = AddObject(label, prompted);
  EXPECT_EQ(prompted->UseCount, 2);
  second->LinkVariable(unused);
  EXPECT_EQ(prompted->UseCount, 1);
  EXPECT_EQ(unused->UseCount, 1);
  label.DetachObject(second, true);
  EXPECT_EQ(unused->UseCount, 0);
}

TEST_F(SmallLabel, PrinterClockInputsOfAConcatenate) {
  TVar* secondClock = AddVar(label, 10, InputPrinterClock, "Clock2");
  TVar* out = AddVar(label, 11, InputFunctionOutput, "Stamp");
  struct Case {
    const char* what;
    std::vector<TVar*> inputs;
    bool expected;
    // The number of printer clocks among the function's direct inputs. A clock that arrives
    // through another function's output is not counted, so the last case expects 0.
    int count;
  };
  const std::vector<Case> cases = {
      {"a clock between two fixed values", {fixed, clock, AddFixedPrompt(label, 12)}, true, 1},
      {"two printer clocks", {clock, fixed, secondClock}, false, 2},
      {"a value that is asked", {clock, prompted}, false, 1},
      {"a clock inside a further Concatenate", {joined}, false, 0},
  };
  for (const Case& c : cases) {
    // A function on the stack that is not added to the label's list. Its links are made from its
    // own side only, so a case leaves nothing behind in the variables' dependants for the next
    // one.
    TOperator op(&label, 99);
    for (TVar* input : c.inputs)
      op.InputVars.Add(input);
    op.OutputVars.Add(out);
    // Count and found are reset for each case, so that neither can carry a result over from the
    // case before.
    int count = 0;
    TVar* found = nullptr;
    EXPECT_EQ(out->IsPrnClock(op, count, found), c.expected) << c.what;
    EXPECT_EQ(count, c.count) << c.what;
  }
}

// A printer clock between two fixed values joined into a shown stamp, a computer clock the print
// run hands to the printer and one it does not, a held value, and a printer clock nothing shows;
// the label's supervisor is bound to the named shipped printer (none: a printer without clock).
struct ClockLabel {
  ClockLabel(ShippedLabelPrinters& printers, const char* printer) {
    // With an empty name nothing is bound, and the label is left with a printer that has no clock.
    if (*printer)
      printers.bind(label.GetSupervisor(), QString::fromLatin1(printer));
    clock = AddVar(label, 1, InputPrinterClock, "Clock");
    stamp = AddVar(label, 2, InputFunctionOutput, "Stamp");
    AddFunction(label, OperatorConcatenate, {AddFixedPrompt(label, 3), clock, AddFixedPrompt(label, 4)}, {stamp});
    AddObject(label, stamp, true);
    handed = AddVar(label, 5, InputComputerClock, "Handed");
    // The kind stays computer clock; the saved clock type is what marks it as handed to the
    // printer. "Computer" below has the same kind without that mark, so the two differ in this
    // field alone.
    handed->SavedClockType = InputPrinterClock;
    AddObject(label, handed, true);
    computer = AddVar(label, 6, InputComputerClock, "Computer");
    AddObject(label, computer, true);
    held = AddVar(label, 7, InputHeldValue, "Held");
    AddObject(label, held, true);
    // No object is added for this one. It has the printer clock's kind but must not count as
    // printed, as nothing shows it.
    idle = AddVar(label, 8, InputPrinterClock, "Idle");
  }

  TLabel label;
  TVar* clock;
  TVar* stamp;
  TVar* handed;
  TVar* computer;
  TVar* held;
  TVar* idle;
};

class PrinterClockLinks : public ::testing::Test {
protected:
  // Both flags are program-wide and set by the cases, so they are cleared here even when a test
  // ends early.
  ~PrinterClockLinks() override { DeskTop.bExportingToTerminal = DeskTop.bExportingToForm = 0; }
  ShippedLabelPrinters printers;
};

// Thermal 300 has a clock that prints text around it and lets it feed concatenated data; Thermal
// 203 has a clock without either.
TEST_F(PrinterClockLinks, PrintedFromThePrintersClock) {
  struct Case {
    const char* printer;
    // A pointer to a member, because the label is built anew for each case and its variables do
    // not exist yet when the table is written. The loop applies it to the current label.
    TVar* ClockLabel::*var;
    bool terminalExport;
    bool formExport;
    bool expected;
    // The clock the call is expected to hand back. It is null when the variable itself is the
    // clock as well as when the answer is false; just the stamp, which contains another variable's
    // clock, names one.
    TVar* ClockLabel::*found;
  };
  // The plain clock needs nothing but a printer with a clock, so both printers give true. The
  // stamp and the handed clock are accepted on the 300 alone, and the handed one is refused there
  // too during a terminal or form export.
  const Case cases[] = {
      {"Tandrel Thermal 300", &ClockLabel::clock, false, false, true, nullptr},
      {"Tandrel Thermal 203", &ClockLabel::clock, false, false, true, nullptr},
      {"", &ClockLabel::clock, false, false, false, nullptr},
      {"Tandrel Thermal 300", &ClockLabel::idle, false, false, false, nullptr},
      {"Tandrel Thermal 300", &ClockLabel::stamp, false, false, true, &ClockLabel::clock},
      {"Tandrel Thermal 203", &ClockLabel::stamp, false, false, false, nullptr},
      {"Tandrel Thermal 300", &ClockLabel::handed, false, false, true, nullptr},
      {"Tandrel Thermal 300", &ClockLabel::handed, true, false, false, nullptr},
      {"Tandrel Thermal 300", &ClockLabel::handed, false, true, false, nullptr},
      {"Tandrel Thermal 203", &ClockLabel::handed, false, false, false, nullptr},
      {"Tandrel Thermal 300", &ClockLabel::computer, false, false, false, nullptr},
      {"Tandrel Thermal 300", &ClockLabel::held, false, false, false, nullptr},
  };
  for (const Case& c : cases) {
    ClockLabel label(printers, c.printer);
    TVar* var = label.*c.var;
    SCOPED_TRACE(testing::Message() << c.printer << " " << var->LongName.constData() << " terminal "
                                    << c.terminalExport << " form " << c.formExport);
    // Both flags are assigned in each case, also with false, so an export set for one case does
    // not reach the next.
    DeskTop.bExportingToTerminal = c.terminalExport;
    DeskTop.bExportingToForm = c.formExport;
    // Starts with a pointer that is not null. The null expected in most cases then proves that the
    // call cleared it and did not simply leave it alone.
    TVar* found = var;
    EXPECT_EQ(var->IsPrnClock(found), c.expected);
    EXPECT_EQ(found, c.found ? label.*c.found : nullptr);
    // For a computer clock the separate question about printing has to agree with the general one.
    // It is not asked for the other kinds.
    if (var->InputType == InputComputerClock) {
      EXPECT_EQ(var->IsPrinterClockVarForPrint(), c.expected);
    }
  }
}

// A Concatenate with a second printer clock, or one the printer itself computes, is not printed
// from the clock.
TEST_F(PrinterClockLinks, AConcatenateNeedsExactlyOneClock) {
  ClockLabel label(printers, "Tandrel Thermal 300");
  // The new variables have IDs from 20 upwards, since ClockLabel itself uses 1 to 8.
  TVar* second = AddVar(label.label, 20, InputPrinterClock, "Second");
  TVar* twice = AddVar(label.label, 21, InputFunctionOutput, "Twice");
  AddFunction(label.label, OperatorConcatenate, {label.clock, second}, {twice});
  // The output is shown by a printer element like the stamp. Otherwise the refusal could come from
  // the missing object, as for the idle clock, and would say nothing about the two clocks.
  AddObject(label.label, twice, true);
  TVar* found = nullptr;
  EXPECT_FALSE(twice->IsPrnClock(found));

  TVar* part = AddVar(label.label, 22, InputFunctionOutput, "Part");
  // One clock, one output and a printer element, as with an accepted stamp; what differs is the
  // function that makes the value.
  AddFunction(label.label, OperatorSubset, {label.clock}, {part});
  AddObject(label.label, part, true);
  EXPECT_FALSE(part->IsPrnClock(found)) << "made by a function that is not a Concatenate";
}

TEST_F(SmallLabel, ValuesPrintedAroundThePrinterClock) {
  // Puts the clock two Concatenates away: the clock goes into "Joined", and "Joined" goes into
  // this stamp. The search has to pass through both to find it.
  TVar* stamp = AddVar(label, 30, InputFunctionOutput, "Stamp");
  AddFunction(label, OperatorConcatenate, {fixed, joined}, {stamp});
  // A separate pair with no connection to the clock, to show that feeding a function is not enough
  // by itself.
  TVar* lot = AddVar(label, 31, InputPrompted, "Lot");
  AddFunction(label, OperatorSubset, {lot}, {AddVar(label, 32, InputFunctionOutput, "LotPart")});
  struct Case {
    const char* what;
    TVar* var;
    bool linked;
    TVar* clock;
  };
  // The last case is the one to watch. "Part" is computed from the clock's value, yet it counts as
  // not linked, because a Subset stands between them and not a Concatenate.
  const std::vector<Case> cases = {
      {"the clock feeds a Concatenate", clock, true, clock},
      {"the prompted value is joined with the clock", prompted, true, clock},
      {"a fixed value joined with the clock's Concatenate", fixed, true, clock},
      {"made by a Concatenate of the clock's Concatenate", stamp, true, clock},
      {"the clock's output joined again", joined, true, clock},
      {"feeding only a Subset of no clock", lot, false, nullptr},
      {"made by a Subset", part, false, nullptr},
  };
  for (const Case& c : cases) {
    // Begins as null, so the cases that expect no clock also check that the call does not fill it
    // in.
    TVar* found = nullptr;
    EXPECT_EQ(c.var->IsLinkedWithRTC(found), c.linked) << c.what;
    EXPECT_EQ(found, c.clock) << c.what;
  }
  // The prompted value is linked with the clock just as the fixed one is, so the second answer is
  // false for the other reason: its value is asked for.
  EXPECT_TRUE(fixed->IsFixedAndLinkedWithRTC());
  EXPECT_FALSE(prompted->IsFixedAndLinkedWithRTC());
}

// A function output leads back to its source when the function has a single input, so the copy
// answers the prompted variable's ID, 1. Two inputs give -1, a prompted variable answers itself,
// and a printer clock gives -1.
TEST_F(SmallLabel, OriginalVariableOfALinkedField) {
  TVar* copy = AddVar(label, 20, InputFunctionOutput, "Copy");
  AddFunction(label, OperatorConcatenate, {prompted}, {copy});
  EXPECT_EQ(copy->GetOriginalVarIDForLinkedField(), prompted->ID);
  EXPECT_EQ(joined->GetOriginalVarIDForLinkedField(), -1) << "two inputs";
  EXPECT_EQ(prompted->GetOriginalVarIDForLinkedField(), prompted->ID);
  EXPECT_EQ(clock->GetOriginalVarIDForLinkedField(), -1);
}

TEST_F(SmallLabel, ADeletedVariableLeavesNoLinksBehind) {
  // This object has no first variable, so the one link it can lose is the second. The barcode
  // covers the first-variable link and the Concatenate covers the function's inputs.
  TObject* carries = AddObject(label, nullptr);
  carries->SetSecondVariable(prompted);
  // The pointer to the prompted variable is not used after this call. ASSERT ends the test if the
  // deletion fails, since the checks below would then describe the wrong label.
  ASSERT_TRUE(label.GetVariables().DeleteVar(prompted->ID));
  EXPECT_EQ(carries->GetSecondVariable(), nullptr);
  EXPECT_EQ(barcode->GetVariable(), nullptr);
  // The count has to be checked before the first input is read. The clock was the second of two
  // inputs and moves up to index 0.
  ASSERT_EQ(concatenate->InputVars.GetItemsInContainer(), 1);
  EXPECT_EQ(concatenate->InputVars[0], clock);
  EXPECT_TRUE(part->DependsOn(*clock));
}

// A second variable counts as connected to an element but not as used, so code that relies on
// UseCount alone would miss this link.
TEST_F(SmallLabel, SecondVariableLinks) {
  TObject* object = AddObject(label, nullptr);
  object->SetSecondVariable(unused);
  EXPECT_TRUE(unused->IsLeVar(label));
  EXPECT_TRUE(unused->IsConnectedToElement(label));
  EXPECT_EQ(unused->UseCount, 0) << "a second variable is no use";
  EXPECT_FALSE(prompted->IsLeVar(label));
}

TEST_F(SmallLabel, DesignTimeUpdateRunsTheDependantsDepthFirst) {
  // Different lifetimes tell the two functions apart. Init leaves the current lifetime one above
  // the set one, so 2 becomes 3 and 3 becomes 4, and either number proves that its function ran.
  concatenate->Lifetime = 2;
  subset->Lifetime = 3;
  EXPECT_EQ(prompted->DoUpdateDependantOperators(), 0);
  EXPECT_EQ(concatenate->CurrentLifetime, 3) << "Init (1) ran";
  EXPECT_EQ(subset->CurrentLifetime, 4) << "and then that of the function fed by its output";
  // The update sets the label's flag for its own time at most; left on, it would make a quantity
  // variable count as used.
  EXPECT_FALSE(label.GetUpdateFlag());
}

TEST(VarLinks, QuantityVariableIsUsedWhileTheQuantityMatters) {
  struct Case {
    const char* what;
    std::function<void(TLabel&)> set;
    bool used;
  };
  // No object shows the quantity and no function reads it, so a true answer can come from nothing
  // but the setting made by the case.
  const std::vector<Case> cases = {
      {"nothing asks for the quantity", [](TLabel&) {}, false},
      {"errors are silent", [](TLabel&) { bSilentError = true; }, true},
      {"the label updates its values", [](TLabel& label) { label.SetUpdateFlag(true); }, true},
      {"the quick-print dialog runs", [](TLabel& label) { label.SetQuickPrintFlag(true); }, true},
  };
  for (const Case& c : cases) {
    TLabel label;
    TVar* quantity = AddVar(label, 1, InputPrompted, "Quantity");
    quantity->bVarQuantity = true;
    c.set(label);
    EXPECT_EQ(quantity->IsUsed(false), c.used) << c.what;
    // This setting is global, unlike the two flags kept in the label, which go with it. Without
    // the reset the later cases would be true for the wrong reason.
    bSilentError = false;
  }
}

// A function's output keeps its value for the run when every input of the function does.
TEST(VarLinks, AFunctionOutputIsSetAtStartWhenItsInputsAre) {
  TLabel label;
  TVar* fixed = AddFixedPrompt(label, 1);
  TVar* counter = AddVar(label, 2, InputPrompted, "Counter");
  // A counter changes from label to label, so it has no value that stays for the whole run. Added
  // as a second input below, it is enough to make the output lose its start value.
  counter->IncrementType = 1;
  TVar* joined = AddVar(label, 3, InputFunctionOutput, "Joined");
  TOperator* op = AddFunction(label, OperatorConcatenate, {fixed}, {joined});
  ASSERT_TRUE(fixed->IsSetAtStart());
  EXPECT_TRUE(joined->IsSetAtStart());
  // The link must be accepted, or the output would still have its fixed input alone and the last
  // expectation would test nothing new.
  ASSERT_EQ(op->AddInputVar(counter), 0);
  EXPECT_FALSE(joined->IsSetAtStart());
}

class GrowingOutputs : public ::testing::Test, protected ErrorServerSandbox {};

// Outputs of the GS1-128 and plug-in functions take the length of a longer value set from outside,
// also once that has made them overloaded; other outputs refuse it.
TEST_F(GrowingOutputs, OutputsOfGs1AndPlugInFunctionsTakeTheLengthOfTheirValues) {
  // The Concatenate is the counterexample: the same calls must be refused with VarWrongLength and
  // leave its output's length at 4.
  for (const int kind : {int(OperatorGS1), int(OperatorExternal), int(OperatorConcatenate)}) {
    SCOPED_TRACE(kind);
    TLabel label;
    TVar* input = AddVar(label, 1, InputPrompted, "In");
    TVar* output = AddVar(label, 2, InputFunctionOutput, "Out");
    output->Length = 4;
    AddFunction(label, kind, {input}, {output});
    const bool grows = kind != OperatorConcatenate;
    EXPECT_EQ(output->SetValue(TVoraContents("0123456789")), grows ? 0 : int(VarWrongLength));
    EXPECT_EQ(output->Length, grows ? 10 : 4);
    TVoraContents longer("0123456789AB");
    TIncStep step;
    int count = 0;
    // The first OverLoad, with 12 characters, makes the growing outputs overloaded. The second,
    // with 14, then checks that an output in that state still grows, from 10 by way of 12 to 14.
    EXPECT_EQ(output->OverLoad(longer, step, count), grows ? 0 : int(VarWrongLength));
    TVoraContents longest("0123456789ABCD");
    EXPECT_EQ(output->OverLoad(longest, step, count), grows ? 0 : int(VarWrongLength));
    EXPECT_EQ(output->Length, grows ? 14 : 4);
  }
}

// Links that would let a variable be computed from itself are refused and change nothing.
TEST(VarLinks, LinksThatCloseACircleAreRefused) {
  TLabel label;
  TVar* a = AddVar(label, 1, InputPrompted, "A");
  TVar* b = AddVar(label, 2, InputFunctionOutput, "B");
  TVar* c = AddVar(label, 3, InputFunctionOutput, "C");
  // The chain runs from A through the first function to B, and from B through the second to C.
  // Going back from any later place to an earlier one would close a circle.
  TOperator* first = AddFunction(label, OperatorConcatenate, {a}, {b});
  TOperator* second = AddFunction(label, OperatorConcatenate, {b}, {c});
  struct Case {
    const char* what;
    std::function<int()> link;
  };
  // The first two cases close a circle within one function, the last two across both. For each
  // length there is one attempt from the input side and one from the output side.
  const std::vector<Case> cases = {
      {"an output as an input of its own function", [&] { return first->AddInputVar(b); }},
      {"an input as an output of its own function", [&] { return first->AddOutputVar(a); }},
      {"the end of the chain as an input of its start", [&] { return first->AddInputVar(c); }},
      {"the start of the chain as an output of its end", [&] { return second->AddOutputVar(a); }},
  };
  for (const Case& c2 : cases)
    EXPECT_EQ(c2.link(), TOperator::kCyclicLink) << c2.what;
  // A refused link must not be left half made. The variable and operator counts are the same as
  // before, C has no dependants, and the list finds no circle.
  EXPECT_EQ(first->InputVars.GetItemsInContainer(), 1);
  EXPECT_EQ(first->OutputVars.GetItemsInContainer(), 1);
  EXPECT_EQ(second->OutputVars.GetItemsInContainer(), 1);
  EXPECT_EQ(c->DependantOperators.GetItemsInContainer(), 0);
  EXPECT_TRUE(label.GetOperators().FindCycle().empty());
  // Two paths to one function are no circle.
  EXPECT_EQ(second->AddInputVar(a), 0);
  EXPECT_TRUE(a->DependantOperators.Contains(second));
}

// A file can bring links in a circle; every walk ends and the design-time update answers an error.
class LoadedCircle : public ::testing::Test, protected ErrorServerSandbox {
protected:
  LoadedCircle() {
    a = AddVar(label, 1, InputFunctionOutput, "A");
    b = AddVar(label, 2, InputFunctionOutput, "B");
    // A gives B and B gives A, the shortest circle that takes two functions. AddInputVar or
    // AddOutputVar would refuse the second link, so the links are put in directly.
    first = link(1, a, b);
    second = link(2, b, a);
    // The object carries A as its second variable alone, which is no use. The circle is therefore
    // attached to the label's objects without being shown by one.
    AddObject(label, nullptr)->SetSecondVariable(a);
  }
  // Links the way a loaded function restores them, without the checks.
  TOperator* link(int id, TVar* input, TVar* output) {
    auto* op = new TOperator(&label, id);
    op->Kind = OperatorConcatenate;
    op->InputVars.Add(input);
    op->OutputVars.Add(output);
    // The link is needed at both ends, as walks towards the outputs start from a variable's
    // dependants. Without this line the circle would be open in that direction.
    input->DependantOperators.Add(op);
    // The functions enter the list in the order they are made, and FindCycle is expected to report
    // them in that order.
    label.GetOperators().Add(op);
    return op;
  }

  TLabel label;
  TVar* a;
  TVar* b;
  TOperator* first;
  TOperator* second;
};

TEST_F(LoadedCircle, TheListFindsTheCircle) {
  EXPECT_EQ(label.GetOperators().FindCycle(), (std::vector<TOperator*>{first, second}));
}

TEST_F(LoadedCircle, DesignTimeUpdateEndsWithTheError) {
  // The update runs along the dependants and would come back to its start for ever. It has to
  // stop, answer the error to its caller without a report, and put back the silent setting it used
  // meanwhile.
  EXPECT_EQ(a->DoUpdateDependantOperators(), TOperator::kCyclicLink);
  EXPECT_TRUE(reports.empty()) << "reported silently";
  EXPECT_FALSE(bSilentError) << "the silent setting came back";
}

TEST_F(LoadedCircle, QueriesEndWithoutAnAnswerFromTheCircle) {
  // No walk round the circle reaches an object that shows a value, so nothing here is used. Coming
  // back to a variable already visited must count as finding nothing.
  EXPECT_FALSE(a->IsUsed(false));
  EXPECT_FALSE(first->IsUsed(false));
  EXPECT_TRUE(a->IsPhantom());
  EXPECT_TRUE(a->DependsOn(*b));
  // Following the links from A leads back to A, so the true answer is right for this label and
  // does not come from comparing the variable with itself.
  EXPECT_TRUE(a->DependsOn(*a)) << "through the circle";
  EXPECT_TRUE(b->DependsOn(*first));
  EXPECT_FALSE(a->IsFixedForRTC());
  TVar* clock2 = nullptr;
  EXPECT_FALSE(a->IsLinkedWithRTC(clock2));
  EXPECT_EQ(a->GetOriginalVarIDForLinkedField(), -1);
  int count = 0;
  TVar* clock = nullptr;
  EXPECT_FALSE(a->IsPrnClock(*first, count, clock));
  // Gives no result to compare; the test is that the call returns at all.
  a->UpdateOutputVarsForDependantOperators();
  // The counts are set by hand to stand for objects that show the variables. Questions that first
  // look at the use count then go on into the circle and do not stop before it.
  a->UseCount = 1;
  b->UseCount = 1;
  EXPECT_TRUE(a->IsInputVar(label, *first));
  EXPECT_FALSE(a->IsStoreVar(label));
}

}  // namespace
