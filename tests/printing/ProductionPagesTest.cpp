// Print runs driven page by page as a printout drives them: what each position of a page holds
// (data, header, tail or nothing), the values each position shows, the steps of identical labels,
// batch boundaries, the end of a run, and what the run puts back when it ends.
#include "printing/TProduction.h"

#include "core/PrintFlags.h"
#include "label/TLabel.h"
#include "label/TRFIDTag.h"
#include "objects/TObject.h"
#include "support/ErrorServerSandbox.h"
#include "variables/TFormat.h"
#include "variables/TPromptVar.h"
#include "variables/TVars.h"

#include <gtest/gtest.h>

namespace {

using Statuses = std::vector<int>;
using Values = std::vector<QByteArray>;

class ProductionPages : public ::testing::Test, protected ErrorServerSandbox {
protected:
  static TFormat digitFormat() {
    TFormat format(1, TVoraContents("digits"));
    format.bCanIncrement = true;
    format.CharSet = CharacterSet::None();
    for (char c = '0'; c <= '9'; ++c)
      format.CharSet.Add(c);
    return format;
  }
  // A used counter of digits from start, counting up by one every count labels.
  TPromptVar* addCounter(const char* name, const char* start, int count = 1) {
    auto* var = static_cast<TPromptVar*>(label.GetVariables().CreatePrompted(name));
    var->UseCount = 1;
    var->Format = &digits;
    var->DefaultType = TPromptVar::kFixedDefault;
    var->DefaultValue = TVoraContents(start);
    var->IncrementType = 1;
    var->Count = count;
    var->Length = 3;
    return var;
  }
  // An object showing the variable, placed on the label.
  TObject* show(TVar* var) {
    auto* object = new TObject(&label, label.IncObjectCount());
    object->LinkVariable(var);
    label.AttachObject(object);
    return object;
  }
  static Statuses statuses(const TProduction& run) {
    Statuses page;
    for (int i = 0; i < run.GetLabelsPerPage(); ++i)
      page.push_back(run.GetStatusOfLabelOnPage(i));
    return page;
  }
  // The variable's value at each position of the page, as PrepareElements loads it ("" where
  // the position holds nothing).
  static Values values(TProduction& run, TVar& var) {
    Values page;
    for (int i = 0; i < run.GetLabelsPerPage(); ++i) {
      TVoraContents value;
      if (run.GetStatusOfLabelOnPage(i) != TProduction::kEmptyPosition) {
        EXPECT_EQ(run.PrepareElements(i), 0);
        value = var.CurrentValue;
      }
      page.push_back(value.GetNarrow());
    }
    return page;
  }
  // Prepares pages until the run ends: each page's statuses and result.
  static std::vector<Statuses> pages(TProduction& run, std::vector<int>* results = nullptr) {
    std::vector<Statuses> all;
    for (bool first = true; all.size() < 20; first = false) {
      const int result = run.PrepareNextPage(first);
      if (results)
        results->push_back(result);
      const Statuses page = statuses(run);
      if (result < 0 || page == Statuses(page.size(), 0))
        break;
      all.push_back(page);
      if (result > 0)
        break;
    }
    return all;
  }

  TFormat digits = digitFormat();
  TLabel label;
  TProdInfo job;
  TLabelSettings& settings = label.GetSettings();
};

TEST_F(ProductionPages, PositionsOfTheRun) {
  struct Case {
    const char* name;
    int quantity, perPage, skip;
    int batchMode, batchN;
    bool newPageAfterBatch;
    std::vector<Statuses> pages;
  };
  const Case cases[] = {
      {"SkippedPositionsOnTheFirstPageOnly", 10, 8, 3, 0, 1, false,
       {{0, 0, 0, 1, 1, 1, 1, 1}, {1, 1, 1, 1, 1, 0, 0, 0}}},
      {"TenAtFourPerPage", 10, 4, 0, 0, 1, false, {{1, 1, 1, 1}, {1, 1, 1, 1}, {1, 1, 0, 0}}},
      {"BatchesOfThreeOnPagesOfFour", 9, 4, 0, 1, 3, true, {{1, 1, 1, 0}, {1, 1, 1, 0}, {1, 1, 1, 0}}},
      // Read safely: a negative skip or one of a whole page skips nothing.
      {"NegativeSkipSkipsNothing", 4, 4, -5, 0, 1, false, {{1, 1, 1, 1}}},
      {"SkipOfAWholePageSkipsNothing", 4, 4, 4, 0, 1, false, {{1, 1, 1, 1}}},
      // Batches every N with N below 1 are batches of one label.
      {"BatchOfNoLabelsIsOneLabel", 2, 2, 0, 1, 0, true, {{1, 0}, {1, 0}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    job.Quantity = c.quantity;
    job.SkipLabels = c.skip;
    settings.BatchMode = c.batchMode;
    settings.BatchCount = c.batchN;
    settings.bPartFlagA = c.newPageAfterBatch;
    TProduction run(label, PrintInteractive, job, c.perPage);
    EXPECT_EQ(pages(run), c.pages);
    EXPECT_EQ(run.GetLabelsDone(), c.quantity);
  }
}

// A header opens the run with the values of the data label after it; a tail closes each batch with
// the values of the batch's last label.
TEST_F(ProductionPages, HeaderAndTailLabelsCarryTheirNeighboursValues) {
  TPromptVar* serial = addCounter("Serial", "001");
  show(serial);
  settings.bHeaderLabel = true;
  settings.bTailLabel = true;
  settings.BatchMode = 1;
  settings.BatchCount = 2;
  job.Quantity = 4;
  TProduction run(label, PrintInteractive, job, 8);
  ASSERT_EQ(run.PrepareNextPage(true), 0);
  EXPECT_EQ(statuses(run), (Statuses{2, 1, 1, 3, 2, 1, 1, 3}));
  EXPECT_EQ(values(run, *serial), (Values{"001", "001", "002", "002", "003", "003", "004", "004"}));
}

// A value list that runs out ends the run with the labels placed (reported for a fixed quantity
// only), or with -10 when the page holds none.
TEST_F(ProductionPages, RunningOutOfValuesEndsTheRun) {
  struct Case {
    const char* name;
    int prodKind, perPage;
    std::vector<int> results;
    std::size_t reports;
  };
  const Case cases[] = {
      {"FixedWithLabelsOnThePage", TProdInfo::kFixedQuantity, 4, {1}, 1},
      {"UnlimitedWithLabelsOnThePage", TProdInfo::kUnlimited, 4, {1}, 0},
      {"FixedOnAFullPage", TProdInfo::kFixedQuantity, 1, {0, TProduction::kRunEndedEmpty}, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    reports.clear();
    // A value-list variable whose list is missing has no value after its first label.
    TVar* list = label.GetVariables().Create("Lot");
    list->InputType = InputOverloaded;
    list->UseCount = 1;
    list->Lifetime = 1;
    job.ProdKind = c.prodKind;
    job.Quantity = 10;
    TProduction run(label, PrintInteractive, job, c.perPage);
    std::vector<int> results;
    pages(run, &results);
    EXPECT_EQ(results, c.results);
    EXPECT_EQ(run.GetLabelsDone(), 1);
    EXPECT_EQ(reports.size(), c.reports);
    label.GetVariables().DeleteVar(list->ID);
  }
}

// A quantity from the label's data with no data that ends (no lookup, no list of values): a
// prompted quantity of 3 gives 3 labels and the run ends.
TEST_F(ProductionPages, AVariableQuantityWithoutDataToEndItIsPrintedOnce) {
  TPromptVar* quantity = addCounter("Quantity", "3");
  quantity->IncrementType = 0;
  quantity->bVarQuantity = true;
  show(addCounter("Serial", "001"));
  job.ProdKind = TProdInfo::kVariableQuantity;
  job.Quantity = 1;
  TProduction run(label, PrintInteractive, job, 1);
  const std::vector<Statuses> printed = pages(run);
  EXPECT_EQ(run.GetLabelsDone(), 3);
  EXPECT_EQ(printed.size(), 3u);
  EXPECT_EQ(job.ProdKind, TProdInfo::kFixedQuantity);
  EXPECT_EQ(job.Quantity, 3);
}

// A counter of Count 3 in a block of 10: no step holds more than 3 identical labels.
TEST_F(ProductionPages, StepsHoldNoMoreLabelsThanACountLasts) {
  TPromptVar* serial = addCounter("Serial", "001", 3);
  show(serial);
  job.Quantity = 10;
  TProduction run(label, PrintInteractive, job, 10);
  ASSERT_EQ(run.PrepareNextPage(true), 0);
  EXPECT_LE(run.GetLabelData().nCopies, 3);
  EXPECT_EQ(values(run, *serial), (Values{"001", "001", "001", "002", "002", "002", "003", "003", "003", "004"}));
}

// Two label sets of five print the same values: the second replays what the first stored.
TEST_F(ProductionPages, TwoLabelSetsPrintTheSameValues) {
  TPromptVar* serial = addCounter("Serial", "001");
  serial->InputType = InputPrompted;
  show(serial);
  job.Quantity = 5;
  job.NumberOfLabelSets = 2;
  std::vector<Values> sets;
  for (int set = 1; set <= 2; ++set) {
    job.CurrentLabelSet = set;
    job.LabelSetMode = set == 1 ? TProdInfo::kFirstLabelSet : TProdInfo::kLaterLabelSet;
    TProduction run(label, PrintInteractive, job, 5);
    ASSERT_EQ(run.BeginPrinting(), 0);
    ASSERT_EQ(run.PrepareNextPage(true), 0);
    sets.push_back(values(run, *serial));
    run.EndPrinting();
  }
  EXPECT_EQ(sets[0], (Values{"001", "002", "003", "004", "005"}));
  EXPECT_EQ(sets[1], sets[0]);
}

// What the prompted variables hold after a run: a simulation and a test print put back what they
// found; a print that clears its values leaves them empty; another print goes on after the last
// printed value.
TEST_F(ProductionPages, PromptedValuesAfterTheRun) {
  struct Case {
    const char* name;
    TPrintType type;
    bool clear;
    bool testPrint;
    QByteArray after;
  };
  const Case cases[] = {
      {"SimulationPutsBackWhatItFound", PrintSimulation, false, false, "007"},
      {"SimulationThatWouldClearPutsBackWhatItFound", PrintSimulationStep, true, false, "007"},
      {"PrintThatClearsLeavesThemEmpty", PrintInteractive, true, false, ""},
      {"PrintGoesOnAfterTheLastLabel", PrintInteractive, false, false, "010"},
      {"TestPrintPutsBackTheValueItsSampleReplaced", PrintInteractive, false, true, "007"},
  };
  TPromptVar* serial = addCounter("Serial", "007");
  serial->DefaultType = TPromptVar::kDefaultValue;
  serial->DefaultValue = TVoraContents();
  show(serial);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The value the operator entered for the run.
    serial->InputType = InputResolvedAtStart;
    serial->StartInputType = InputPrompted;
    serial->CurrentValue = TVoraContents("007");
    serial->bSetAtStart = true;
    serial->RolloverDate = QDate(2024, 5, 1);
    job.Quantity = 3;
    job.ClearValuesAfterPrint = c.clear;
    bTestPrint = c.testPrint;
    TProduction run(label, c.type, job, 3);
    ASSERT_EQ(run.BeginPrinting(), 0);
    ASSERT_EQ(run.PrepareNextPage(true), 0);
    values(run, *serial);
    run.EndPrinting();
    bTestPrint = false;
    EXPECT_EQ(serial->CurrentValue.GetNarrow(), c.after);
    EXPECT_EQ(serial->RolloverDate, QDate(2024, 5, 1));
  }
}

// Placeholders: no variable changes, every object gets the full length of its variable.
TEST_F(ProductionPages, PlaceholdersChangeNoVariable) {
  TPromptVar* serial = addCounter("Serial", "001");
  show(serial);
  job.Quantity = 4;
  TProduction run(label, PrintPlaceholders, job, 2);
  ASSERT_EQ(run.BeginPrinting(), 0);
  ASSERT_EQ(run.PrepareNextPage(true), 0);
  ASSERT_EQ(run.PrepareNextPage(false), 0);
  EXPECT_EQ(values(run, *serial), (Values{"", ""}));
  run.EndPrinting();
  EXPECT_TRUE(serial->CurrentValue.IsEmpty());
}

// An object reaching beyond the label is invalid for the run; one that does not show keeps that.
TEST_F(ProductionPages, ObjectsBeyondTheLabelAreInvalid) {
  TObject* inside = show(addCounter("Inside", "001"));
  TObject* beyond = show(addCounter("Beyond", "001"));
  TObject* hidden = show(addCounter("Hidden", "001"));
  const TLRect area = label.GetLabelRect();
  inside->Rect = TLRect(0, 0, area.right / 2, area.bottom / 2);
  beyond->Rect = TLRect(area.right / 2, 0, area.right + 100, area.bottom / 2);
  hidden->Rect = beyond->Rect;
  hidden->Status = TObject::kStatusNotShowing;
  job.Quantity = 1;
  TProduction run(label, PrintInteractive, job, 1);
  ASSERT_EQ(run.PrepareNextPage(true), 0);
  ASSERT_EQ(run.PrepareElements(0), 0);
  EXPECT_EQ(inside->Status, TObject::kStatusValid);
  EXPECT_EQ(beyond->Status, TObject::kStatusInvalid);
  EXPECT_EQ(hidden->Status, TObject::kStatusNotShowing);
}

// A variable that only fills a block of the RFID tag steps like any other.
TEST_F(ProductionPages, AVariableOfAnRFIDBlockOnlySteps) {
  TPromptVar* serial = addCounter("Serial", "001");
  serial->UseCount = 0;
  TRFIDTagData field;
  field.NumberOfBlocks = 1;
  field.Blocks.resize(1);
  field.Blocks[0].VarID = serial->ID;
  label.GetRFIDTag().GetDataFields().push_back(field);
  job.Quantity = 3;
  TProduction run(label, PrintInteractive, job, 1);
  Values printed;
  for (int page = 0; page < 3; ++page) {
    ASSERT_EQ(run.PrepareNextPage(page == 0), 0);
    printed.push_back(values(run, *serial).front());
  }
  EXPECT_EQ(printed, (Values{"001", "002", "003"}));
}

// A simulation keeps each page's statuses to show the page again; two snapshots are equal only when
// every status is.
TEST_F(ProductionPages, StatusSnapshotsBringAPageLayoutBack) {
  job.Quantity = 6;
  job.SkipLabels = 1;
  TProduction run(label, PrintSimulation, job, 4);
  ASSERT_EQ(run.PrepareNextPage(true), 0);
  run.StoreLabelStatusValues();
  ASSERT_EQ(run.PrepareNextPage(false), 0);
  EXPECT_TRUE(run.HasLayoutChanged());
  run.StoreLabelStatusValues();
  EXPECT_EQ(statuses(run), (Statuses{1, 1, 1, 0}));
  run.FetchLabelStatusValues(0);
  EXPECT_EQ(statuses(run), (Statuses{0, 1, 1, 1}));
  run.ClearLabelStatusValues();
  EXPECT_EQ(run.GetLabelStatusValueCount(), 0);

  TLabelStatusValue four(4);
  TLabelStatusValue other(4);
  EXPECT_TRUE(four == other);
  other.Set(2, TProduction::kEmptyPosition);
  EXPECT_FALSE(four == other);
}

}  // namespace
