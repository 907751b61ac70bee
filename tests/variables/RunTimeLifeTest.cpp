// The run-time life of a variable on its own: initialisation by kind and print type, lifetimes,
// value lists, the set-at-start rule, job and production values.
#include "variables/TClockVar.h"
#include "variables/TPromptVar.h"

#include <gtest/gtest.h>

namespace {

// One start by kind and print type: the first four fields after the name's go in, from inputType
// to printType with the name itself, and the rest is what InitVariable must return and leave
// behind.
struct InitCase {
  const char* name;
  int inputType;
  int startInputType;
  TPrintType printType;
  int result;
  // Differs from inputType only in the rows with InputResolvedAtStart, where the kind becomes
  // startInputType.
  int typeAfter;
  // True when "old" is still there after the start, false when the value was emptied.
  bool valueKept;
  bool changed;
  bool setAtStart;
};

class InitVariable : public ::testing::TestWithParam<InitCase> {};

TEST_P(InitVariable, ByKindAndPrintType) {
  const InitCase& c = GetParam();
  TVar var(nullptr, 1);
  var.InputType = c.inputType;
  var.StartInputType = c.startInputType;
  var.CurrentValue = TVoraContents("old");
  // Lifetime, count and flag start with values a fresh variable would not have, so that a reset by
  // InitVariable can be told from a field it did not touch.
  var.CurrentLifetime = 4;
  var.CurrentCount = 2;
  var.bSetAtStart = true;
  EXPECT_EQ(var.InitVariable(c.printType), c.result);
  EXPECT_EQ(var.InputType, c.typeAfter);
  EXPECT_EQ(var.CurrentValue.GetNarrow(), c.valueKept ? "old" : "");
  EXPECT_EQ(var.bChanged, c.changed);
  // The flag was true before the call. Even the placeholder row expects false, so that start
  // clears it although it leaves the value alone.
  EXPECT_EQ(var.bSetAtStart, c.setAtStart);
  // Lifetime and count are expected to be 0 only after a start that went through; a refused start
  // and a placeholder print make no claim about them.
  if (c.result == 0 && c.printType != PrintPlaceholders) {
    EXPECT_EQ(var.CurrentLifetime, 0);
    EXPECT_EQ(var.CurrentCount, 0);
  }
}

INSTANTIATE_TEST_SUITE_P(
    TVar, InitVariable,
    ::testing::Values(
        InitCase{"PromptedLosesItsValue", InputPrompted, 0, PrintInteractive, 0, InputPrompted, false, true, false},
        InitCase{"ResolvedToDatabaseField", InputResolvedAtStart, InputDatabaseField, PrintInteractive, 0,
                 InputDatabaseField, true, true, true},
        InitCase{"ResolvedToPrompted", InputResolvedAtStart, InputPrompted, PrintAutomatic, 0, InputPrompted, true,
                 true, true},
        InitCase{"FunctionOutputIsNotMarkedChanged", InputFunctionOutput, 0, PrintInteractive, 0,
                 InputFunctionOutput, false, false, false},
        InitCase{"OverloadedWithoutListKeepsItsValue", InputOverloaded, 0, PrintInteractive, 0, InputOverloaded,
                 true, true, false},
        InitCase{"HeldValueKeepsItsValueFromTheStart", InputHeldValue, 0, PrintInteractive, 0, InputHeldValue, true,
                 true, true},
        InitCase{"RestrictedRefusedInteractively", InputRestrictedPrintTypes, 0, PrintInteractive, VarCannotStart,
                 InputRestrictedPrintTypes, true, false, false},
        InitCase{"RestrictedRefusedInSimulationStep", InputRestrictedPrintTypes, 0, PrintSimulationStep,
                 VarCannotStart, InputRestrictedPrintTypes, true, false, false},
        InitCase{"RestrictedAutomatic", InputRestrictedPrintTypes, 0, PrintAutomatic, 0, InputRestrictedPrintTypes,
                 false, true, false},
        InitCase{"RestrictedWithoutOutput", InputRestrictedPrintTypes, 0, PrintAutomaticNoOutput, 0,
                 InputRestrictedPrintTypes, false, true, false},
        InitCase{"PlaceholdersChangeNothing", InputPrompted, 0, PrintPlaceholders, 0, InputPrompted, true, false,
                 false}),
    [](const auto& info) { return std::string(info.param.name); });

// Renewals over calls of one label each: Lifetime 3 renews at the third label, -1 never.
TEST(TVarLifetime, RenewsAfterItsLifetime) {
  struct Case {
    int lifetime;
    int copies;
    int labelsPerCall;
    // Calls are counted from 1, and a call is listed when it renewed the value, whatever number of
    // lifetimes it covered.
    std::vector<int> renewedAtCall;
  };
  // A renewal comes when the labels counted reach lifetime times copies. Lifetime 3 with 2 copies
  // needs 6 labels, so only call 6 of 9 renews. Lifetime 2 with 3 labels per call is used up in
  // every call, and lifetime 4 with 2 per call in every second one.
  const Case cases[] = {
      {3, 1, 1, {3, 6, 9}},
      {-1, 1, 1, {}},
      {3, 2, 1, {6}},
      {2, 1, 3, {1, 2, 3, 4, 5, 6, 7, 8, 9}},
      {4, 1, 2, {2, 4, 6, 8}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "lifetime " << c.lifetime << " copies " << c.copies);
    TVar var(nullptr, 1);
    var.Lifetime = c.lifetime;
    std::vector<int> renewed;
    for (int call = 1; call <= 9; ++call) {
      // Cleared before each call, so a renewal is counted for the call that made it and not again
      // for later ones.
      var.bChanged = false;
      ASSERT_EQ(var.Update(c.labelsPerCall, c.copies), 0);
      if (var.bChanged)
        renewed.push_back(call);
    }
    EXPECT_EQ(renewed, c.renewedAtCall);
  }
}

// Queues values with their quantities the way a session print hands them in.
void queue(TVar& var, const std::vector<std::pair<const char*, int>>& entries) {
  // Makes room for all entries and sets nJobValues to 0, so it has to come before the first value
  // is written.
  var.SetupJobValues(static_cast<int>(entries.size()));
  for (const auto& [value, quantity] : entries) {
    var.JobValues[static_cast<size_t>(var.nJobValues)] = TVoraContents(value);
    var.JobQuantities[static_cast<size_t>(var.nJobValues)] = quantity;
    // nJobValues is both the number of queued values and the next index to fill, so it goes up
    // only after value and quantity are in place.
    ++var.nJobValues;
  }
}

TEST(TVarValueList, EachValueServesItsQuantityThenTheLastStays) {
  TVar var(nullptr, 1);
  var.InputType = InputOverloaded;
  queue(var, {{"first", 2}, {"second", 5}});
  ASSERT_EQ(var.InitVariable(PrintInteractive), 0);
  EXPECT_EQ(var.CurrentValue.GetNarrow(), "first");
  EXPECT_EQ(var.Lifetime, 2);
  // The start takes the first entry off the list: its quantity 2 becomes the lifetime, and one of
  // the two values is left.
  EXPECT_EQ(var.nJobValues, 1);

  std::vector<QByteArray> shown;
  for (int label = 0; label < 9; ++label) {
    // The value is noted before the update, so entry i is what label i shows. "first" serves 2
    // labels and "second" its 5, and for the last two labels the list is empty and "second" stays.
    shown.push_back(var.CurrentValue.GetNarrow());
    ASSERT_EQ(var.Update(1, 1), 0);
  }
  const std::vector<QByteArray> expected = {"first",  "first",  "second", "second", "second",
                                            "second", "second", "second", "second"};
  EXPECT_EQ(shown, expected);
  // Once the list is empty the lifetime follows the labels counted per call.
  EXPECT_EQ(var.nJobValues, 0);
  EXPECT_EQ(var.Lifetime, 1);
  ASSERT_EQ(var.Update(4, 1), 0);
  EXPECT_EQ(var.Lifetime, 4);
  EXPECT_EQ(var.CurrentValue.GetNarrow(), "second");
}

TEST(TVarValueList, WithoutAListTheUpdateFails) {
  TVar var(nullptr, 1);
  var.InputType = InputOverloaded;
  // A lifetime of 1 makes the first update due for renewal, which needs the next value of a list
  // that was not set up.
  var.Lifetime = 1;
  EXPECT_EQ(var.Update(1, 1), VarNoValueList);
}

TEST(TVarValueList, AValueThatFailsItsCheckStaysQueued) {
  TVar var(nullptr, 1);
  var.InputType = InputOverloaded;
  var.FixedLength = true;
  var.Length = 3;
  queue(var, {{"toolong", 2}, {"abc", 1}});
  // "toolong" has seven characters against a fixed length of 3. The start fails with that error
  // and does not go on to the valid "abc", and both entries remain queued in their order.
  EXPECT_EQ(var.InitVariable(PrintInteractive), VarWrongLength);
  EXPECT_EQ(var.nJobValues, 2);
  EXPECT_EQ(var.JobValues[0].GetNarrow(), "toolong");
}

TEST(TVarSetAtStart, FollowsKindLifetimeAndPromptRules) {
  struct Case {
    int inputType;
    int lifetime;
    int incrementType;
    int defaultType;
    int promptType;
    bool setAtStart;
  };
  // A held value is set at start whatever its lifetime and counting. The other kinds that can be
  // need a lifetime of -1, and a prompted one that counts is refused. A prompted value then also
  // needs a fixed default, no default, or a question asked once per run; a plain default asked
  // again each lifetime or quantity is not set at start.
  const Case cases[] = {
      {InputHeldValue, 5, 1, 0, 0, true},
      {InputOverloaded, -1, 0, 0, 0, true},
      {InputOverloaded, 3, 0, 0, 0, false},
      {InputComputerClock, -1, 0, 0, 0, false},
      {InputPrompted, 2, 0, TPromptVar::kFixedDefault, 0, false},
      {InputPrompted, -1, 0, TPromptVar::kFixedDefault, TPromptVar::kAskEveryLifetime, true},
      {InputPrompted, -1, 0, TPromptVar::kDefaultValue, TPromptVar::kAskOncePerRun, true},
      {InputPrompted, -1, 0, TPromptVar::kNoDefault, TPromptVar::kAskEveryLifetime, true},
      {InputPrompted, -1, 0, TPromptVar::kDefaultValue, TPromptVar::kAskEveryLifetime, false},
      {InputPrompted, -1, 0, TPromptVar::kDefaultValue, TPromptVar::kAskPerQuantity, false},
      {InputPrompted, -1, 1, TPromptVar::kFixedDefault, 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "kind " << c.inputType << " default " << c.defaultType << " prompt "
                                    << c.promptType);
    // TPromptVar serves for every kind, because each row also sets the default and prompt types.
    TPromptVar var(nullptr, 1);
    var.InputType = c.inputType;
    var.Lifetime = c.lifetime;
    var.IncrementType = c.incrementType;
    var.DefaultType = c.defaultType;
    var.PromptType = c.promptType;
    EXPECT_EQ(var.IsSetAtStart(), c.setAtStart);
  }
}

TEST(TVarRunTime, NoVariableHoldsItsValueOrIsAKey) {
  TVar plain(nullptr, 1);
  TPromptVar prompted(nullptr, 2);
  TClockVar clock(nullptr, 3);
  // The calls go through pointers to the base class, so an override in the prompted or clock
  // variable would be noticed.
  for (const TVar* var : std::initializer_list<const TVar*>{&plain, &prompted, &clock}) {
    EXPECT_FALSE(var->HoldValue());
    EXPECT_FALSE(var->IsKey());
  }
  plain.Length = 8;
  plain.Prefix = TVoraContents("No.");
  plain.Suffix = TVoraContents(QStringLiteral("\u00b0"));
  // Prefix and suffix count with the length: 3 + 8 + 1 = 12. The degree sign counts as one
  // character, although UTF-8 would need two bytes for it.
  EXPECT_EQ(plain.FullLength(), 12);
}

TEST(TVarRunTime, JobValueListHasRoomAndNoValues) {
  TVar var(nullptr, 1);
  EXPECT_TRUE(var.JobValues.empty());
  var.SetupJobValues(4);
  // The lists get one entry more than asked for, 4 + 1 = 5, while nJobValues stays 0 until values
  // are queued.
  EXPECT_EQ(var.JobValues.size(), 5u);
  EXPECT_EQ(var.JobQuantities.size(), 5u);
  EXPECT_EQ(var.nJobValues, 0);
  var.SetupJobValues(-3);
  // A negative number is taken as 0, which still leaves the one extra entry.
  EXPECT_EQ(var.JobValues.size(), 1u);
}

TEST(TVarRunTime, ProductionValuesAreKeptInOrderUntilCleared) {
  TVar var(nullptr, 1);
  for (const char* value : {"a", "b", "c"}) {
    var.CurrentValue = TVoraContents(value);
    var.StoreProductionValue();
  }
  // A value that was not stored, so the fetch of index 1 must visibly replace it with "b".
  var.CurrentValue = TVoraContents("now");
  var.FetchProductionValue(1);
  EXPECT_EQ(var.CurrentValue.GetNarrow(), "b");
  // Three values are stored, so index 7 is past the end. The current value stays what the last
  // valid fetch gave.
  var.FetchProductionValue(7);
  EXPECT_EQ(var.CurrentValue.GetNarrow(), "b");
  var.ClearProductionValues();
  EXPECT_EQ(var.GetProductionValueCount(), 0);
}

}  // namespace
