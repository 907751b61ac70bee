// What the label tells the print path before a job: print type and slot, the reasons against
// storing it in the printer, the job's flags, and the quick-print dialog over its prompts.

#include "core/ResourceModule.h"
#include "core/TDeskTop.h"
#include "functions/TSeekOperator.h"
#include "core/TProdInfo.h"
#include "outside/servers/OutsideServers.h"
#include "outside/servers/QuickPrintDialogServer.h"
#include "platform/AutoRegistry.h"
#include "support/LabelLinks.h"
#include "support/LabelPrinter.h"
#include "support/ObjectFixture.h"

namespace {

// A value other than 0 and 1 is ignored and the old one stays. SetPrintType also sets the current
// type. IsStoreRecallPrinting goes by the current type: with the mode still 1, setting that type
// to 0 turns it off.
TEST_F(ObjectFixture, PrintTypesTakeOnlyZeroAndOne) {
  label.SetPrintType(2);
  EXPECT_EQ(label.GetPrintType(), 0);
  EXPECT_EQ(label.GetCurrentPrintType(), 0);
  label.SetPrintType(1);
  EXPECT_EQ(label.GetPrintType(), 1);
  EXPECT_EQ(label.GetCurrentPrintType(), 1);
  label.SetCurrentPrintType(-1);
  EXPECT_EQ(label.GetCurrentPrintType(), 1);
  // Store and recall need both the type and a storing or recalling mode.
  label.SetPrintMode(1);
  EXPECT_TRUE(label.IsStoreRecallPrinting());
  label.SetCurrentPrintType(0);
  EXPECT_FALSE(label.IsStoreRecallPrinting());
  EXPECT_FALSE(label.IsStoreRecallAvailable());
}

// The current slot is an override: while none is set the getter returns the chosen slot, and
// clearing it brings that back. The chosen name is cut to 260 bytes.
TEST_F(ObjectFixture, TheCurrentSlotFallsBackOnTheChosenOne) {
  label.SetPrintSlot(QByteArray(300, 'a'));
  EXPECT_EQ(label.GetPrintSlot().size(), 260);
  EXPECT_EQ(label.GetCurrentPrintSlot(), label.GetPrintSlot());
  label.SetCurrentPrintSlot("Memory");
  EXPECT_EQ(label.GetCurrentPrintSlot(), QByteArray("Memory"));
  label.ClearCurrentPrintSlot();
  EXPECT_EQ(label.GetCurrentPrintSlot(), label.GetPrintSlot());
}

TEST_F(ObjectFixture, ReasonsAgainstStoringAreAppendedInOrder) {
  label.GetSettings().WebX = 2;
  label.GetSettings().bMultiband = true;
  label.GetSettings().bVariableLabelSize = true;
  QString text = QStringLiteral("Cannot store: ");
  label.StoreRcallErrorParameters(text);
  EXPECT_EQ(text, QStringLiteral("Cannot store: ") + ResourceText(9239) + QStringLiteral(", ") + ResourceText(9240) +
                      QStringLiteral(", ") + ResourceText(9241));
  // A text absent from the resources would give a placeholder on both sides of the comparison
  // above and could pass unnoticed; this line rules that out for the first reason.
  EXPECT_FALSE(ResourceText(9239).startsWith(QStringLiteral("Unknown string")));
}

// --- The job's flags ----------------------------------------------------------------------------

struct FlagsCase {
  const char* name;
  std::function<void(TLabel&)> arrange;
  // The bits PrepareProdInfo adds to the 0x100 set beforehand: DatabaseQuantity's 0x10 | 0x20 must
  // end as 0x130.
  int flags;
};

class JobFlags : public ObjectFixture, public ::testing::WithParamInterface<FlagsCase> {};

TEST_P(JobFlags, FollowTheQuantityAndTheFirstLookup) {
  GetParam().arrange(label);
  TProdInfo job;
  job.SetupFlags = 0x100;  // bits are only ever set
  label.PrepareProdInfo(job);
  EXPECT_EQ(job.SetupFlags, 0x100 | GetParam().flags);
}

// Adds a lookup that counts as used, because its output variable has a use count of 1. The
// variable's ID is made from the lookup's own, so two lookups in one label get different
// variables, apart from the 10001 and 10002 of the table.
TSeekOperator* UsedLookup(TLabel& label, int seekType) {
  auto* lookup = new TSeekOperator(&label, NewOpID(label.GetOperators()));
  lookup->SeekType = seekType;
  label.GetOperators().Add(lookup);
  TVar* shown = links::AddVar(label, 10100 + lookup->ID, InputFunctionOutput, "Shown");
  lookup->AddOutputVar(shown);
  shown->UseCount = 1;
  return lookup;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, JobFlags,
    ::testing::Values(
        FlagsCase{"Nothing", [](TLabel&) {}, 0},
        FlagsCase{"DatabaseQuantity", [](TLabel& l) {
                    TVar* q = links::AddVar(l, 10001, InputDatabaseField, "!Quantity");
                    q->Name = "!Quantity";
                    q->Set_bVarQuantity(true);
                  }, 0x10 | 0x20},
        FlagsCase{"QuantityPrompt", [](TLabel& l) {
                    links::AddVar(l, 10001, InputHeldValue, "Qty")->Set_bVarQuantity(true);
                    static_cast<TPromptVar*>(links::AddVar(l, 10002, InputPrompted))->PromptType = 2;
                  }, 0x08},
        // The operator types the quantity itself, asked once per print; a fixed quantity is not asked.
        FlagsCase{"QuantityTypedOnce", [](TLabel& l) { links::AddVar(l, 10001, InputPrompted)->Set_bVarQuantity(true); },
                  0x08},
        FlagsCase{"FixedQuantity", [](TLabel& l) {
                    // The same prompt as in the case above, but with a fixed default nobody is
                    // asked, so 0x08 stays off.
                    TVar* q = links::AddVar(l, 10001, InputPrompted);
                    q->Set_bVarQuantity(true);
                    static_cast<TPromptVar*>(q)->DefaultType = TPromptVar::kFixedDefault;
                  }, 0},
        FlagsCase{"LookupOfSelectedRecords", [](TLabel& l) { UsedLookup(l, TSeekOperator::SeekSelected); }, 0x01 | 0x02},
        FlagsCase{"CollectingLookup", [](TLabel& l) { UsedLookup(l, TSeekOperator::SeekNext)->bCollect = true; }, 0x04},
        FlagsCase{"OnlyTheFirstLookupCounts", [](TLabel& l) {
                    UsedLookup(l, TSeekOperator::SeekNext)->Lifetime = -2;
                    UsedLookup(l, TSeekOperator::SeekNext);
                  }, 0}),
    [](const auto& info) { return std::string(info.param.name); });

// Kept data fit while the two records agree and the label has no used lookup. One differing flag
// bit is enough to refuse them, and a used lookup refuses even a record compared with itself,
// until the label's quick-print data count is set to 1.
TEST_F(ObjectFixture, KeptQuickPrintDataFitWhileFlagsTypeAndLookupsStay) {
  TProdInfo a, b;
  label.SetCurrentPrintSlot("Memory");
  label.SetCurrentPrintType(1);
  label.PrepareProdInfo(a);
  EXPECT_STREQ(a.CurrentPrintSlot, "Memory");
  EXPECT_EQ(a.CurrentPrintType, 1);
  b = a;
  EXPECT_TRUE(label.CompareProdInfo(a, b));
  b.SetupFlags |= 0x04;
  EXPECT_FALSE(label.CompareProdInfo(a, b));
  UsedLookup(label, TSeekOperator::SeekNext);
  EXPECT_FALSE(label.CompareProdInfo(a, a));
  label.SetQuickPrintDataCount(1);
  EXPECT_TRUE(label.CompareProdInfo(a, a));
}

// The list replaces what the string held. An entry is the name, a bar and the number of the kind,
// with a comma after the last one too; a name with a blank puts the whole entry in quotes. Rich
// text and disabled variables are left out.
TEST_F(ObjectFixture, TheQuickPrintListNamesEveryVariableWithItsKind) {
  links::AddVar(label, 10001, InputPrompted)->Name = "Lot";
  links::AddVar(label, 10002, InputHeldValue)->Name = "Two words";
  links::AddVar(label, 10003, InputRichText)->Name = "Rich";
  TVar* disabled = links::AddVar(label, 10004, InputPrompted);
  disabled->Name = "Off";
  disabled->bDisabled = true;
  QString list = QStringLiteral("old");
  EXPECT_TRUE(label.GetVariableListForCP(list));
  EXPECT_EQ(list, QStringLiteral("Lot|1,\"Two words|4\","));
}

// --- The quick-print dialog -----------------------------------------------------------------------

class QuickPrintDocument : public TDocument {
public:
  // Lends the label's automation object to InitializePromptVariables, which does not open the
  // dialog without one. The class holds only a reference, so the label must outlive the document.
  explicit QuickPrintDocument(TLabel& label) : label_(label) {}
  AutoObjectPtr GetUnknown() override { return label_.GetUnknown(); }

private:
  TLabel& label_;
};

class PromptDialog : public ObjectFixture {
protected:
  void SetUp() override {
    ObjectFixture::SetUp();
    RegisterOutsideServers(AutoRegistry::Instance());
  }
  void TearDown() override {
    // The dialog is static, and some callbacks capture a test's locals by reference; one left set
    // could be called in a later test with those locals gone.
    QuickPrintDialogServer::SetDialog({});
    ObjectFixture::TearDown();
  }
};

TEST_F(PromptDialog, AConfirmedDialogResolvesThePromptsAtTheStartOfTheRun) {
  QuickPrintDocument document(label);
  label.SetDocument(&document);
  TVar* lot = links::AddVar(label, 10001, InputPrompted, "Lot");
  TVars prompted(&label);
  prompted.Add(lot);
  // The lot needs a value: the dialog gives one.
  QuickPrintDialogServer::SetDialog([](HWND, QuickPrintRequest& request) {
    request.jobText = QStringLiteral("5,0,0");
    request.variables[0].value = QStringLiteral("L-1");
    return QuickPrintDialogServer::kConfirmed;
  });
  QString job = QStringLiteral("1,0,0");
  EXPECT_EQ(label.InitializePromptVariables(prompted, 0, &job), 1);
  // The edited job comes back in the line form.
  EXPECT_EQ(job, QStringLiteral("5\r\n0\r\n0\r\n"));
  // The answer turns the prompt into a value resolved for the run, and StartInputType keeps the
  // kind it had. The second call finds the variable already resolved and must not record
  // InputResolvedAtStart as that former kind.
  EXPECT_EQ(lot->InputType, InputResolvedAtStart);
  EXPECT_EQ(lot->StartInputType, InputPrompted);
  EXPECT_FALSE(label.Get_LocalActiveX());
  // Again: the kind kept from before the first dialog stays.
  EXPECT_EQ(label.InitializePromptVariables(prompted, 0, &job), 1);
  EXPECT_EQ(lot->StartInputType, InputPrompted);
  // The document lives on this test's stack and the label in the fixture, so the pointer is taken
  // back before the document goes.
  label.SetDocument(nullptr);
}

// Both failures return 0, so the shown flag tells them apart: without an automation object the
// dialog does not open, and on a cancel it opened but Lot stays a prompt.
TEST_F(PromptDialog, CancelledOrWithoutADocumentObjectNothingChanges) {
  TVar* lot = links::AddVar(label, 10001, InputPrompted, "Lot");
  TVars prompted(&label);
  prompted.Add(lot);
  bool shown = false;
  QuickPrintDialogServer::SetDialog([&shown](HWND, QuickPrintRequest&) {
    shown = true;
    return QuickPrintDialogServer::kCancelled;
  });
  EXPECT_EQ(label.InitializePromptVariables(prompted, 0), 0) << "the fixture's document has no automation object";
  EXPECT_FALSE(shown);
  QuickPrintDocument document(label);
  label.SetDocument(&document);
  EXPECT_EQ(label.InitializePromptVariables(prompted, 0), 0);
  EXPECT_TRUE(shown);
  EXPECT_EQ(lot->InputType, InputPrompted);
  label.SetDocument(nullptr);
}

// With no job text given, an export, told by the last argument or by DeskTop.bExportingToForm,
// starts from a default job with flag 0x80. A second argument of 1, for store or recall, wins over
// the export argument and gives an empty text.
TEST_F(PromptDialog, AnExportWithoutJobTextSendsAMarkedDefaultJob) {
  QuickPrintDocument document(label);
  label.SetDocument(&document);
  TVars prompted(&label);
  prompted.Add(links::AddVar(label, 10001, InputPrompted, "Lot"));
  QString shown;
  QuickPrintDialogServer::SetDialog([&shown](HWND, QuickPrintRequest& request) {
    shown = request.jobText;
    return QuickPrintDialogServer::kConfirmed;
  });
  TProdInfo marked;
  marked.SetupFlags = 0x80;
  label.InitializePromptVariables(prompted, 0, nullptr, true);
  EXPECT_EQ(shown, marked.GetProdInfoData());
  DeskTop.bExportingToForm = 1;
  label.InitializePromptVariables(prompted, 0);
  // The flag is global: left at 1 it would turn the plain print at the end into an export.
  DeskTop.bExportingToForm = 0;
  EXPECT_EQ(shown, marked.GetProdInfoData());
  // A store or recall job, or a plain print, starts from an empty job text.
  label.InitializePromptVariables(prompted, 1, nullptr, true);
  EXPECT_TRUE(shown.isEmpty());
  label.InitializePromptVariables(prompted, 0);
  EXPECT_TRUE(shown.isEmpty());
  label.SetDocument(nullptr);
}

TEST_F(PromptDialog, StoringHandsTheStoreAndRecallVariablesToTheDialog) {
  LabelPrinter printer({{"Export/Variant1", "Printer memory|1"}});
  label.GetPrinter().SetVoraPrinter(QStringLiteral("Tandrel Thermal 203"));
  label.ChangePrinter(false, false, true);
  QuickPrintDocument document(label);
  label.SetDocument(&document);
  TVar* lot = links::AddVar(label, 10001, InputPrompted, "Lot");
  TObject* shown = add(301, "Text");
  ASSERT_EQ(shown->SetVariable(lot->ID), 0);
  TVars prompted(&label);
  prompted.Add(lot);
  QStringList handed;
  QuickPrintDialogServer::SetDialog([&handed](HWND, QuickPrintRequest& request) {
    // The lists are joined, so the expected single Lot also shows that it is in one of them and
    // not in both.
    handed = request.storeVariables + request.recallVariables;
    // Cancelling leaves Lot a prompt, so the second call below starts from the same state as the
    // first.
    return QuickPrintDialogServer::kCancelled;
  });
  label.InitializePromptVariables(prompted, 0);
  EXPECT_TRUE(handed.isEmpty()) << "a plain print";
  label.InitializePromptVariables(prompted, 1);
  EXPECT_EQ(handed, QStringList{QStringLiteral("Lot")});
  label.SetDocument(nullptr);
}

}  // namespace
