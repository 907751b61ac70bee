// Simulated print runs driven through the print-run engine: value lists and lifetimes label by
// label, page slots and the slot that carries the run on, label sets, page snapshots, and the
// failures that end a run.
#include "printing/TProduction.h"

#include "label/TLabel.h"
#include "objects/TObject.h"
#include "support/ErrorServerSandbox.h"
#include "support/SteppedClock.h"
#include "variables/TClockVar.h"
#include "variables/TFormat.h"
#include "variables/TPromptVar.h"
#include "variables/TVars.h"

#include <gtest/gtest.h>

namespace {

// Fixture for runs that go no further than preparing pages. A test fills variables of label, sets
// up job, builds a TProduction over both and reads back the values laid out for a page. The engine
// works on these very objects, so its changes to them are visible to the test afterwards.
class ProductionRun : public ::testing::Test, protected ErrorServerSandbox {
protected:
  // A used variable of the label.
  TVar* addVar(const char* name, int inputType = InputHeldValue) {
    TVar* var = label.GetVariables().Create(name);
    var->InputType = inputType;
    // No object shows the variable here, so the count is set by hand to make the run treat it as
    // used.
    var->UseCount = 1;
    return var;
  }
  // A used value-list variable with its values and quantities queued.
  TVar* addList(const char* name, const std::vector<std::pair<const char*, int>>& entries) {
    TVar* var = addVar(name, InputOverloaded);
    // Room for all entries is made first. nJobValues then serves as both the count and the next
    // free index, so a value and its quantity go in at the same index before it moves on.
    var->SetupJobValues(static_cast<int>(entries.size()));
    for (const auto& [value, quantity] : entries) {
      var->JobValues[static_cast<size_t>(var->nJobValues)] = TVoraContents(value);
      var->JobQuantities[static_cast<size_t>(var->nJobValues)] = quantity;
      ++var->nJobValues;
    }
    return var;
  }
  // The variable's values on the page prepared last: its page slots, empty where the page holds
  // no label.
  static std::vector<QByteArray> page(const TProduction& production, const TVar& var) {
    // A slot is read just where the position holds a data label, so a skipped position and one
    // past the end of the run both come out as an empty string.
    std::vector<QByteArray> values;
    for (int i = 0; i < production.GetLabelsPerPage(); ++i) {
      TVoraContents value;
      if (production.GetStatusOfLabelOnPage(i) == TProduction::kDataLabel)
        var.GetValue(i, value);
      values.push_back(value.GetNarrow());
    }
    return values;
  }
  // Runs the job page by page and collects the variable's page values and each page's result.
  std::vector<std::vector<QByteArray>> run(TProduction& production, const TVar& var, std::vector<int>* results = nullptr) {
    // Twenty pages is the ceiling, which stops the loop even for a job that has no end of its own.
    std::vector<std::vector<QByteArray>> pages;
    for (bool first = true; pages.size() < 20; first = false) {
      // The count from before the call is kept to tell afterwards whether the page took any label.
      const int placed = production.GetLabelsDone();
      const int result = production.PrepareNextPage(first);
      if (results)
        results->push_back(result);
      // A negative result or a page without new labels adds no page, though its result is already
      // recorded. A positive result ends the run but its page still counts: a list missing after
      // three labels, at two per page, gives the results 0 and 1 and two pages.
      if (result < 0 || production.GetLabelsDone() == placed)
        break;
      pages.push_back(page(production, var));
      if (result > 0)
        break;
    }
    return pages;
  }

  // A used counter of digits with a fixed start value, counting up by one.
  TPromptVar* addCounter(const char* name, const char* start) {
    auto* var = static_cast<TPromptVar*>(label.GetVariables().CreatePrompted(name));
    var->UseCount = 1;
    // The counter keeps the address of the fixture's format, so the format has to exist for as
    // long as runs use the counter.
    var->Format = &digits;
    var->DefaultType = TPromptVar::kFixedDefault;
    var->DefaultValue = TVoraContents(start);
    var->IncrementType = 1;
    // Three digits wide, so leading zeros are kept: 001 is followed by 002.
    var->Length = 3;
    return var;
  }

  // An object showing the variable: a counter nobody shows does not bound a step.
  void show(TVar* var) {
    auto* object = new TObject(&label, label.IncObjectCount());
    object->LinkVariable(var);
    label.AttachObject(object);
  }

  TLabel label;
  TProdInfo job;
  // Formats that count: digits, and the printable characters of dates.
  static TFormat counting(int id, char first, char last) {
    TFormat format(id, TVoraContents("counting"));
    format.bCanIncrement = true;
    // The set starts empty and takes the characters from first to last, both included. last must
    // lie below the largest char value, or the loop could not step past it.
    format.CharSet = CharacterSet::None();
    for (char c = first; c <= last; ++c)
      format.CharSet.Add(c);
    return format;
  }
  TFormat digits = counting(1, '0', '9');
  TFormat dates = counting(6, ' ', '~');
};

using Pages = std::vector<std::vector<QByteArray>>;

// Construction enters the engine in the label and destruction takes it out, which is why the inner
// block ends before the last check. GetProdInfo answers the caller's own job and not a copy, so
// what the run changes in the job reaches the caller.
TEST_F(ProductionRun, TheEngineIsRegisteredWithItsLabelForItsLifetime) {
  EXPECT_FALSE(label.GetProduction());
  {
    TProduction production(label, PrintInteractive, job, 6);
    EXPECT_EQ(label.GetProduction(), &production);
    EXPECT_EQ(production.GetPrintType(), PrintInteractive);
    EXPECT_EQ(&production.GetProdInfo(), &job);
  }
  EXPECT_FALSE(label.GetProduction());
}

// The quantities add up to 9 for a job of 10, and the last value stays for the label left over: C
// is queued for four labels but fills five, three on page two and two on page three. The pages
// take 4, 4 and 2 labels, and the two positions past the tenth stay empty.
TEST_F(ProductionRun, ValueListServesItsQuantitiesAcrossPages) {
  TVar* list = addList("Lot", {{"A", 2}, {"B", 3}, {"C", 4}});
  job.Quantity = 10;
  TProduction production(label, PrintInteractive, job, 4);
  std::vector<int> results;
  const Pages pages = run(production, *list, &results);
  const Pages expected = {{"A", "A", "B", "B"}, {"B", "C", "C", "C"}, {"C", "C", "", ""}};
  EXPECT_EQ(pages, expected);
  EXPECT_EQ(production.GetLabelsDone(), 10);
  EXPECT_EQ(results.front(), 0);
}

// Shift runs out after labels 3, 6 and 9, while A is due for five. The two labels A still has at
// the first of these ends must be carried over, so it fills page one and two positions of page
// two. B is queued for two labels but holds from 6 to 9, as nothing follows it in the list.
TEST_F(ProductionRun, AShorterLifetimeElsewhereDoesNotShortenAValue) {
  TVar* list = addList("Lot", {{"A", 5}, {"B", 2}});
  TVar* other = addVar("Shift");
  other->Lifetime = 3;
  job.Quantity = 9;
  TProduction production(label, PrintInteractive, job, 3);
  const Pages expected = {{"A", "A", "A"}, {"A", "A", "B"}, {"B", "B", "B"}};
  EXPECT_EQ(run(production, *list), expected);
  EXPECT_EQ(other->Lifetime, 3);
}

// Skipped positions count neither towards the quantity nor towards the list. The first page prints
// two labels and the second four, which makes the six of the job, and the three labels of A are
// split into two and one.
TEST_F(ProductionRun, SkippedPositionsStayEmptyOnTheFirstPageOnly) {
  TVar* list = addList("Lot", {{"A", 3}, {"B", 9}});
  job.Quantity = 6;
  job.SkipLabels = 2;
  TProduction production(label, PrintInteractive, job, 4);
  ASSERT_EQ(production.PrepareNextPage(true), 0);
  EXPECT_EQ(page(production, *list), (std::vector<QByteArray>{"", "", "A", "A"}));
  ASSERT_EQ(production.PrepareNextPage(false), 0);
  EXPECT_EQ(page(production, *list), (std::vector<QByteArray>{"A", "B", "B", "B"}));
  // The run moves the number from SkipLabels to SkippedLabels in the caller's job, so a further
  // page has nothing left to skip.
  EXPECT_EQ(job.SkipLabels, 0);
  EXPECT_EQ(job.SkippedLabels, 2);
}

TEST_F(ProductionRun, TheCarrySlotTakesTheRunToTheNextPage) {
  TVar* list = addList("Lot", {{"A", 2}, {"B", 2}});
  job.Quantity = 4;
  TProduction production(label, PrintInteractive, job, 2);
  ASSERT_EQ(production.PrepareNextPage(true), 0);
  TVoraContents carried;
  // With two labels per page the page slots are 0 and 1, and slot 2, one past them, is the carry
  // slot. It already holds B, the value of the third label, as soon as page one is ready.
  list->GetValue(2, carried);
  EXPECT_EQ(carried.GetNarrow(), "B");
  // Whatever the variable holds between pages, the next page goes on from the carry slot.
  list->CurrentValue = TVoraContents("drawn");
  ASSERT_EQ(production.PrepareNextPage(false), 0);
  EXPECT_EQ(page(production, *list), (std::vector<QByteArray>{"B", "B"}));
}

// SetValue reaches the next page through the carry slot. A plain assignment to CurrentValue, as in
// the test before, does not get there and is passed over.
TEST_F(ProductionRun, AValueSetDuringTheRunGoesIntoTheCarrySlot) {
  TVar* var = addVar("Note", InputHeldValue);
  job.Quantity = 4;
  TProduction production(label, PrintInteractive, job, 2);
  ASSERT_EQ(production.PrepareNextPage(true), 0);
  ASSERT_EQ(var->SetValue(TVoraContents("late")), 0);
  ASSERT_EQ(production.PrepareNextPage(false), 0);
  EXPECT_EQ(page(production, *var), (std::vector<QByteArray>{"late", "late"}));
}

// Five values go into a queue set up for three. OverLoad answers 0 for each, the count stops at 3,
// and the latest value, e, is found at index 3, just past the counted ones, so the array needs one
// entry more than the count.
TEST_F(ProductionRun, TheSessionQueueIsBoundByTheLabelsPerPage) {
  TVar* var = addVar("Item");
  label.SetSessionPrint(true);
  TProduction production(label, PrintInteractive, job, 3);
  var->SetupJobValues(3);
  TIncStep step;
  step.StepInt = -9999;
  int count = 0;
  for (const char* value : {"a", "b", "c", "d", "e"}) {
    TVoraContents v(value);
    ASSERT_EQ(var->OverLoad(v, step, count), 0);
  }
  EXPECT_EQ(var->nJobValues, 3);
  EXPECT_EQ(var->JobValues[3].GetNarrow(), "e");
}

TEST_F(ProductionRun, LifetimesFollowTheQuantity) {
  struct Case {
    int prodKind;
    const char* quantityValue;
    int lifetime;
  };
  // The columns are the kind of quantity, the text of the quantity variable and the lifetime
  // expected. A fixed job gives its own 25 and an unlimited one -1. A variable one reads the text
  // in place of the 25: 12 gives 12, while -4 is held at 0.
  const Case cases[] = {
      {TProdInfo::kFixedQuantity, "", 25},
      {TProdInfo::kUnlimited, "", -1},
      {TProdInfo::kVariableQuantity, "12", 12},
      {TProdInfo::kVariableQuantity, "-4", 0},
  };
  TVar* based = addVar("PerQuantity");
  based->BasedOnQuantity = true;
  TVar* quantity = addVar("Quantity", InputHeldValue);
  quantity->bVarQuantity = true;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.prodKind);
    job.ProdKind = c.prodKind;
    job.Quantity = 25;
    quantity->CurrentValue = TVoraContents(c.quantityValue);
    TProduction production(label, PrintInteractive, job, 1);
    // Called directly, so no page has to be prepared to see the lifetime set on both the variable
    // based on the quantity and the quantity variable itself.
    production.SetupVariableQuantity();
    EXPECT_EQ(based->Lifetime, c.lifetime);
    EXPECT_EQ(quantity->Lifetime, c.lifetime);
  }
}

TEST_F(ProductionRun, AVariableQuantityIsReadAgainAtEveryUpdate) {
  // The texts are the quantities the job reads: first 3, lasting three labels, then 2, lasting
  // two. Page one uses up the first, so the list already stands at 2 when that page is done.
  TVar* quantity = addList("Quantity", {{"3", 3}, {"2", 2}});
  quantity->bVarQuantity = true;
  quantity->UseCount = 0;  // no object shows it: giving the quantity is what makes it used
  TVar* based = addVar("PerQuantity");
  based->BasedOnQuantity = true;
  job.ProdKind = TProdInfo::kVariableQuantity;
  TProduction production(label, PrintInteractive, job, 3);
  ASSERT_EQ(production.PrepareNextPage(true), 0);
  EXPECT_EQ(production.GetLabelsDone(), 3);
  EXPECT_EQ(quantity->CurrentValue.GetNarrow(), "2");
  // The next label takes the new quantity.
  EXPECT_GE(production.PrepareNextPage(false), 0);
  EXPECT_EQ(based->Lifetime, 2);
}

// The variable expects a list but none is queued. Its starting value lasts three labels, so page
// one is full, page two takes one label, and the update after it finds nothing. A fixed job of 10
// has then fallen short and reports VarNoValueList, while an unlimited job takes the end of the
// values as its own end and reports nothing.
TEST_F(ProductionRun, AListThatIsMissingEndsTheRun) {
  struct Case {
    int prodKind;
    size_t reported;
  };
  for (const Case& c : {Case{TProdInfo::kFixedQuantity, 1}, Case{TProdInfo::kUnlimited, 0}}) {
    SCOPED_TRACE(c.prodKind);
    reports.clear();
    TVar* var = addVar("Missing", InputOverloaded);
    var->Lifetime = 3;
    job.ProdKind = c.prodKind;
    job.Quantity = 10;
    TProduction production(label, PrintInteractive, job, 2);
    std::vector<int> results;
    run(production, *var, &results);
    EXPECT_EQ(results, (std::vector<int>{0, 1}));
    EXPECT_EQ(production.GetLabelsDone(), 3);
    EXPECT_EQ(reports.size(), c.reported);
    if (c.reported) {
      EXPECT_EQ(reports.front().id, VarNoValueList);
    }
    // The next round creates its own variable under this name, so the old one goes first.
    label.GetVariables().DeleteVar(var->ID);
  }
}

// InitVariables keeps the failure of Asked but goes on to the variables after it. bChanged of
// Later is cleared beforehand, so finding it set shows that Later was still reached.
// PrepareNextPage with true goes through the same start and turns the failure into kInitFailed.
TEST_F(ProductionRun, APromptedVariableWithoutValueStopsTheStartAfterAllAreInitialised) {
  addVar("Asked", InputPrompted);
  TVar* later = addVar("Later", InputComputerClock);
  later->bChanged = false;
  job.Quantity = 2;
  TProduction production(label, PrintInteractive, job, 2);
  EXPECT_EQ(production.InitVariables(), VarNoValueForRun);
  EXPECT_TRUE(later->bChanged);
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_EQ(reports.front().id, VarNoValueForRun);
  reports.clear();
  EXPECT_EQ(production.PrepareNextPage(true), TProduction::kInitFailed);
}

// A print that asks nobody empties a prompted value that is not required, but a counter without a
// start value of its own cannot count from nothing: the run is refused for it. A preview shows it
// empty.
TEST_F(ProductionRun, AnUnattendedRunRefusesACounterWithoutStartValue) {
  struct Case {
    const char* name;
    int incrementType;
    TPrintType printType;
    int result;
  };
  TPromptVar* var = addCounter("Serial", "001");
  var->DefaultType = TPromptVar::kNoDefault;
  var->bValueRequired = false;
  show(var);
  for (const Case& c : {Case{"a counter in a job", 1, PrintAutomatic, VarNoValueForRun},
                        Case{"a counter in a preview", 1, PrintSimulation, 0},
                        Case{"a plain value in a job", 0, PrintAutomatic, 0}}) {
    SCOPED_TRACE(c.name);
    reports.clear();
    var->IncrementType = c.incrementType;
    // One variable serves all rounds, so its value and flag are put back each time. Starting from
    // 007 makes an empty value afterwards the work of InitVariables.
    var->CurrentValue = TVoraContents("007");
    var->bSetAtStart = false;
    TProduction production(label, c.printType, job, 1);
    EXPECT_EQ(production.InitVariables(), c.result);
    EXPECT_EQ(reports.size(), c.result ? 1u : 0u);
    if (c.result == 0) {
      EXPECT_TRUE(var->CurrentValue.IsEmpty());
    }
  }
}

// One reason is enough to spare the question, so each round writes all three settings and no case
// leans on the one before. The first two keep kNoDefault, which means the excuse has to come from
// the run and not from the variable. Storing the label excuses it here because no printer element
// shows the variable.
TEST_F(ProductionRun, NoValueIsAskedWhereTheRunNeedsNone) {
  struct Case {
    const char* name;
    int labelSetMode;
    int labelPrintType;
    int defaultType;
  };
  const Case cases[] = {
      {"a later label set", TProdInfo::kLaterLabelSet, 0, TPromptVar::kNoDefault},
      {"a run that stores the label", TProdInfo::kSingleLabelSet, TLabel::kStorePrintType, TPromptVar::kNoDefault},
      {"a fixed value", TProdInfo::kSingleLabelSet, 0, TPromptVar::kFixedDefault},
  };
  TPromptVar* var = static_cast<TPromptVar*>(label.GetVariables().CreatePrompted("Asked"));
  var->UseCount = 1;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    job.LabelSetMode = c.labelSetMode;
    label.SetCurrentPrintType(c.labelPrintType);
    var->DefaultType = c.defaultType;
    TProduction production(label, PrintInteractive, job, 1);
    EXPECT_EQ(production.InitVariables(), 0);
    EXPECT_TRUE(reports.empty());
  }
}

// Just bPrinterElement differs between the rounds. A drawn value may stay open while the label is
// stored, but a printer element needs its value at once, so the start fails with VarNoValueForRun.
TEST_F(ProductionRun, ARunThatStoresTheLabelAsksForValuesThePrinterPrints) {
  label.SetCurrentPrintType(TLabel::kStorePrintType);
  TPromptVar* var = static_cast<TPromptVar*>(label.GetVariables().CreatePrompted("Asked"));
  auto* object = new TObject(&label, label.IncObjectCount());
  object->LinkVariable(var);
  label.AttachObject(object);
  for (bool printerElement : {false, true}) {
    SCOPED_TRACE(printerElement ? "printer element" : "drawn");
    reports.clear();
    object->bPrinterElement = printerElement;
    TProduction production(label, PrintInteractive, job, 1);
    EXPECT_EQ(production.InitVariables(), printerElement ? VarNoValueForRun : 0);
    EXPECT_EQ(reports.size(), printerElement ? 1u : 0u);
  }
}

// Five labels at two per value are two whole counts and one label over, so the printer's variable
// goes from 001 to 003 with a CurrentCount of 1. Counted here, the same call takes a single step
// to 002 and leaves the count at 0.
TEST_F(ProductionRun, APrinterCountedVariableStepsInWholeCounts) {
  TPromptVar* counter = addCounter("Serial", "001");
  counter->Count = 2;
  auto* object = new TObject(&label, label.IncObjectCount());
  object->LinkVariable(counter);
  label.AttachObject(object);
  struct Case {
    bool printerIncrement;
    const char* value;
    int count;
  };
  for (const Case& c : {Case{false, "002", 0}, Case{true, "003", 1}}) {
    SCOPED_TRACE(c.printerIncrement ? "counted by the printer" : "counted here");
    object->bPrinterVariable = c.printerIncrement;
    TProduction production(label, PrintInteractive, job, 1);
    // The fixed default puts the counter back to 001, so the second round does not go on from the
    // first.
    ASSERT_EQ(counter->InitVariable(PrintInteractive), 0);
    EXPECT_EQ(production.IncrementVariables(5), 0);
    EXPECT_EQ(counter->CurrentValue.GetNarrow(), c.value);
    EXPECT_EQ(counter->CurrentCount, c.count);
  }
}

// An automatic run has nobody to ask. With bSilentError set, the failure is left in SilentError as
// VarCannotStart and the list of reports stays empty.
TEST_F(ProductionRun, SilentAutomaticRunWithoutAnAnswerCannotStart) {
  TPromptVar* var = static_cast<TPromptVar*>(label.GetVariables().CreatePrompted("Asked"));
  var->UseCount = 1;
  bSilentError = true;
  TProduction production(label, PrintAutomatic, job, 1);
  EXPECT_EQ(production.PrepareNextPage(true), TProduction::kInitFailed);
  EXPECT_EQ(SilentError.nErrorID, VarCannotStart);
  EXPECT_TRUE(reports.empty());
}

// The first label set stores the values it moves on to, not the one it starts with: A opens the
// run, B and C are stored, hence a count of 2. Its engine is scoped so that it has left the label
// before the later set's engine is built.
TEST_F(ProductionRun, ALaterLabelSetPrintsTheValuesOfTheFirst) {
  TVar* list = addList("Lot", {{"A", 2}, {"B", 2}, {"C", 2}});
  job.Quantity = 6;
  job.LabelSetMode = TProdInfo::kFirstLabelSet;
  {
    TProduction first(label, PrintInteractive, job, 2);
    EXPECT_EQ(run(first, *list), (Pages{{"A", "A"}, {"B", "B"}, {"C", "C"}}));
  }
  EXPECT_EQ(list->GetProductionValueCount(), 2);

  // The second set's own list would give other values; the stored ones are printed again.
  list->InputType = InputOverloaded;
  list->SetupJobValues(3);
  for (const char* value : {"X", "Y", "Z"}) {
    list->JobValues[static_cast<size_t>(list->nJobValues)] = TVoraContents(value);
    list->JobQuantities[static_cast<size_t>(list->nJobValues++)] = 2;
  }
  job.LabelSetMode = TProdInfo::kLaterLabelSet;
  // Eight labels are two more than the values cover. The later set opens with X from its own list,
  // then takes B and C from the store. The fourth call finds no value and places no label, so its
  // result is recorded without a page.
  job.Quantity = 8;
  TProduction later(label, PrintInteractive, job, 2);
  std::vector<int> results;
  EXPECT_EQ(run(later, *list, &results), (Pages{{"X", "X"}, {"B", "B"}, {"C", "C"}}));
  // A third update finds no stored value: the run ends with nothing on the page.
  EXPECT_EQ(results.back(), TProduction::kRunEndedEmpty);
  EXPECT_TRUE(reports.empty());
}

// Snapshots are numbered from 0 in the order they are stored. Fetching one puts its values back
// into the page slots, so the page helper reads them as if that page had just been prepared.
TEST_F(ProductionRun, PageSnapshotsBringAnEarlierPageBack) {
  TVar* list = addList("Lot", {{"A", 2}, {"B", 2}, {"C", 2}});
  job.Quantity = 6;
  TProduction production(label, PrintSimulation, job, 2);
  ASSERT_EQ(production.PrepareNextPage(true), 0);
  production.StorePageVarValues();
  ASSERT_EQ(production.PrepareNextPage(false), 0);
  production.StorePageVarValues();
  ASSERT_EQ(production.PrepareNextPage(false), 0);
  EXPECT_EQ(page(production, *list), (std::vector<QByteArray>{"C", "C"}));
  production.FetchPageVarValues(0);
  EXPECT_EQ(page(production, *list), (std::vector<QByteArray>{"A", "A"}));
  production.FetchPageVarValues(1);
  EXPECT_EQ(page(production, *list), (std::vector<QByteArray>{"B", "B"}));
  production.ClearPageVarValues();
  EXPECT_EQ(list->GetPageVarValueCount(), 0);
}

TEST_F(ProductionRun, CountersStepLabelByLabelForTheirCountAndTheCopies) {
  struct Case {
    int count;
    int copies;
    Pages pages;
  };
  // With a count of 2 the repeat runs on over the page break: 002 ends page one and opens page
  // two. Two copies at a count of 1 give the same pages, and the copies count towards the quantity
  // of 5, so 003 appears just once.
  const Case cases[] = {
      {1, 1, {{"001", "002", "003"}, {"004", "005", ""}}},
      {2, 1, {{"001", "001", "002"}, {"002", "003", ""}}},
      {1, 2, {{"001", "001", "002"}, {"002", "003", ""}}},
  };
  TPromptVar* counter = addCounter("Serial", "001");
  show(counter);
  job.Quantity = 5;
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "count " << c.count << " copies " << c.copies);
    counter->Count = c.count;
    job.nCopies = c.copies;
    // Each round builds a new engine, whose start takes the counter back to its fixed 001.
    TProduction production(label, PrintInteractive, job, 3);
    EXPECT_EQ(run(production, *counter), c.pages);
  }
}

// All six labels fall on one page, so the restarts happen between its slots. The counter opens
// with 005 and 006 while Lot is A. The changes to B and to C send it to MinValue, not back to its
// start value, which gives 001 and 002 twice.
TEST_F(ProductionRun, ACounterStartsAgainWhenTheVariableItWatchesChanges) {
  addList("Lot", {{"A", 2}, {"B", 2}, {"C", 2}});
  TPromptVar* counter = addCounter("Box", "005");
  show(counter);
  counter->MinValue = TVoraContents("001");
  counter->bRollOver = true;
  counter->MinMax = false;
  counter->VariableChange = true;
  // The watched variable is called Lot; the name is matched without regard to case.
  counter->SelectedVarName = "lot";
  job.Quantity = 6;
  TProduction production(label, PrintInteractive, job, 6);
  EXPECT_EQ(run(production, *counter), (Pages{{"005", "006", "001", "002", "001", "002"}}));
  // The field holds the last value of the watched variable, not its name.
  EXPECT_EQ(counter->OldSelectedVarName.GetNarrow(), "C");
}

// The clock is read after every step for the next one, so the first label of a page carries the
// reading taken after the last label of the page before.
TEST_F(ProductionRun, ClocksReadTheClockAgainAndAnOffsetStartsOneStepOn) {
  SteppedClock clock(QDateTime(QDate(2024, 2, 28), QTime(22, 0, 0)));
  struct Case {
    int incrementType;
    std::vector<QByteArray> pages;
  };
  // Without an offset, pages one and two both carry readings from 22:00 on the 28th, since page
  // two's value was taken before the clock moved three hours on to 01:00. Page three is the first
  // to show the 29th. With the offset each date is one day later, and as 2024 is a leap year the
  // third is 01.03.
  const Case cases[] = {
      {0, {"28.02.2024", "28.02.2024", "29.02.2024"}},
      {3, {"29.02.2024", "29.02.2024", "01.03.2024"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.incrementType);
    // The round before left the clock three hours on, so it is set back first.
    clock.Set(QDateTime(QDate(2024, 2, 28), QTime(22, 0, 0)));
    auto* var = new TClockVar(&label, NewVarID(label.GetVariables(), 0));
    label.GetVariables().Add(var);
    var->InputType = InputComputerClock;
    var->UseCount = 1;
    // The id and the pointer are set as a pair so that both lead to the same format.
    var->FormatID = dates.ID;
    var->Format = &dates;
    var->Set_PictureType(PictureDate);
    var->InputPicture->Picture = QStringLiteral("DD.MM.YYYY");
    var->IncrementType = c.incrementType;
    job.Quantity = 3;
    TProduction production(label, PrintInteractive, job, 1);
    std::vector<QByteArray> pages;
    for (int i = 0; i < 3; ++i) {
      ASSERT_EQ(production.PrepareNextPage(i == 0), 0);
      pages.push_back(page(production, *var).front());
      if (i == 0)
        clock.AdvanceSeconds(3 * 3600);
    }
    EXPECT_EQ(pages, c.pages);
    label.GetVariables().DeleteVar(var->ID);
  }
}

// The store print type and the recall mode are needed together: that case starts at 008, one above
// 007, and either alone leaves 007. The 3 in IncrementType selects the offset start; it is not the
// size of the step.
TEST_F(ProductionRun, ARecallPrintStartsOffsetCountersOneStepOn) {
  struct Case {
    int printType;
    int printMode;
    const char* first;
  };
  TPromptVar* counter = addCounter("Serial", "007");
  counter->IncrementType = 3;
  job.Quantity = 1;
  for (const Case& c : {Case{TLabel::kStorePrintType, TLabel::kRecallPrintMode, "008"},
                        Case{TLabel::kStorePrintType, 1, "007"}, Case{0, TLabel::kRecallPrintMode, "007"}}) {
    SCOPED_TRACE(testing::Message() << c.printType << "/" << c.printMode);
    label.SetCurrentPrintType(c.printType);
    label.SetPrintMode(c.printMode);
    TProduction production(label, PrintInteractive, job, 1);
    EXPECT_EQ(run(production, *counter), (Pages{{c.first}}));
  }
}

}  // namespace
