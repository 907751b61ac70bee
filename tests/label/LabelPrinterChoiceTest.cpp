// Choosing the label's printer by name, its output port, the cutter settings exchanged with the
// driver, and the check after the installed printers changed.
#include "core/ResourceModule.h"
#include "label/LabelDialogs.h"
#include "label/TLabel.h"
#include "printer/InstalledPrinters.h"
#include "printer/TSVisor.h"
#include "printer/TVoraPrinter.h"
#include "support/LabelPrinter.h"
#include "support/ObjectFixture.h"
#include "support/ShippedLabelPrinters.h"

#include <gtest/gtest.h>

namespace {

// Each test starts with the label on the default one of the shipped printers, and the base class
// records what the label reports in `reports`. The tests then choose, refuse or lose a printer
// from there.
class PrinterChoice : public ObjectFixture {
protected:
  void SetUp() override {
    ObjectFixture::SetUp();
    // The sources go first: clearing them after the printers are set up would leave the label
    // without a default printer to take below.
    Spooler::clearSources();
    printers = std::make_unique<ShippedLabelPrinters>();
    label.GetPrinter().GetDefaultPrinter();
  }
  void TearDown() override {
    // Undone in the reverse order of SetUp, so the printers go while the base fixture still
    // stands. The unique_ptr is there to allow this; a plain member would last until after the
    // base TearDown.
    printers.reset();
    ObjectFixture::TearDown();
  }
  QString device() const { return label.GetPrinter().GetSetup().GetDeviceName(); }

  std::unique_ptr<ShippedLabelPrinters> printers;
};

TEST_F(PrinterChoice, SetPrinterBindsTheNamedPrinter) {
  // Asked for in small letters, the printer is found all the same, and the label takes the name as
  // the list spells it.
  ASSERT_TRUE(label.SetPrinterA(QStringLiteral("tandrel thermal 300")));
  EXPECT_EQ(device(), QStringLiteral("Tandrel Thermal 300"));
  EXPECT_EQ(label.GetResX(), 300);
  EXPECT_TRUE(label.GetPrnDC());
  EXPECT_TRUE(label.GetSupervisor().IsVoraPrinter());
  EXPECT_TRUE(reports.empty());
}

// The label follows a new paper: a change between a standard and a custom paper is marked for the
// next binding (to a custom one only with sheet layout); only a standard paper code takes the
// driver's size of its paper.
TEST_F(PrinterChoice, ANewPaperMarksTheChangeOfKindAndAStandardCodeTakesItsDriverSize) {
  // Of these codes only 256 counts as custom. 257 is treated like A4, so going from 256 to 257 is
  // a change to a standard paper.
  constexpr int kUser = 256, kA4 = 9, kDriverLabel = 257;
  struct Case {
    int oldPaper, newPaper;
    bool sheetLayout, toStandard, toCustom;
  };
  // The third and fourth cases differ only in the sheet layout: A4 to 256 is marked with it and
  // passed over without it. The way back to a standard paper is marked even without sheet layout,
  // as the first and last cases show.
  for (const Case& c : {Case{kUser, kA4, false, true, false}, Case{kA4, kA4, true, false, false},
                        Case{kA4, kUser, true, false, true}, Case{kA4, kUser, false, false, false},
                        Case{kUser, kDriverLabel, false, true, false}}) {
    // Each case takes the default printer again, since the one before changed the paper in the
    // DEVMODE. The reference to the DEVMODE is fetched only after that.
    label.GetPrinter().GetDefaultPrinter();
    DevMode& current = *label.GetPrinter().GetSetup().GetDevMode();
    // A copy, so that the old paper code set here does not reach the label's own DEVMODE, which
    // gets the new one.
    DevMode old = current;
    old.setPaperSize(c.oldPaper);
    current.setPaperSize(c.newPaper);
    // 77.7 mm, a width chosen to stand out: a size taken from the driver would replace it and show
    // in the check below.
    current.setPaperWidth(777);
    label.GetSettings().bSheetLayout = c.sheetLayout;
    label.FollowNewPaper(old);
    const auto name = testing::Message() << c.oldPaper << " to " << c.newPaper;
    EXPECT_EQ(label.IsCustomSizeRequested(TLabel::kCustomToStandard), c.toStandard) << name;
    EXPECT_EQ(label.IsCustomSizeRequested(TLabel::kStandardToCustom), c.toCustom) << name;
    EXPECT_EQ(current.paperWidth(), 777) << name << ": no driver size for this code";
    // Binding uses up the request just marked. Without it the first case's request to a standard
    // paper would still stand in the second, which expects none.
    label.ChangePrinter(false, false, true);
  }
}

struct RefusalCase {
  const char* name;
  const char* printer;
  bool unusable;  // the list entry is marked unusable
  int report;
  const char* text;
};

class PrinterRefused : public PrinterChoice, public ::testing::WithParamInterface<RefusalCase> {};

TEST_P(PrinterRefused, LeavesTheBindingAsItWas) {
  const RefusalCase& c = GetParam();
  ASSERT_TRUE(label.SetPrinterA(QStringLiteral("Tandrel Thermal 203")));
  // The pointer itself is compared at the end, so a refusal that rebuilt the same device context
  // would fail too.
  TPrintDC* bound = label.GetPrnDC();
  // Copied by value; a reference would follow a change of the label's DEVMODE, and the comparison
  // at the end would then hold whatever happened.
  const DevMode before = *label.GetPrinter().GetSetup().GetDevMode();
  // Looked up only for the case that marks an entry, because the unlisted printer has no entry
  // whose status could be set.
  if (c.unusable)
    GetCXPrinterInfo(QString::fromLatin1(c.printer))->Status = TCXPrinterInfo::kUnusable;
  EXPECT_FALSE(label.SetPrinterA(QString::fromLatin1(c.printer)));
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_EQ(reports[0].id, c.report);
  EXPECT_TRUE(reports[0].message.contains(QString::fromLatin1(c.text))) << reports[0].message.toStdString();
  // The message has a text of its own in the language module.
  const QString text = ResourceText(c.report);
  // Checked before the comparison below, which a placeholder text could pass if the message had
  // been built from the same placeholder.
  EXPECT_FALSE(text.startsWith(QStringLiteral("Unknown string"))) << text.toStdString();
  EXPECT_TRUE(reports[0].message.contains(text)) << reports[0].message.toStdString();
  EXPECT_EQ(device(), QStringLiteral("Tandrel Thermal 203"));
  EXPECT_EQ(*label.GetPrinter().GetSetup().GetDevMode(), before);
  EXPECT_EQ(label.GetPrnDC(), bound);
}

INSTANTIATE_TEST_SUITE_P(
    Choice, PrinterRefused,
    ::testing::Values(RefusalCase{"NotListed", "No Such Printer", false, TLabel::kPrinterNotListed,
                                  "PrinterName=No Such Printer"},
                      RefusalCase{"Unusable", "Tandrel Thermal 300", true, TLabel::kPrinterUnusable, ""}),
    [](const auto& info) { return std::string(info.param.name); });

// A document that keeps an automatic port, as a label document does.
class PortDocument : public TDocument {
public:
  // Hands out the address of the member, so a port set on the label is written straight into this
  // document.
  QString* AutomaticPort() override { return &port; }
  QString port;
};

TEST_F(PrinterChoice, PortComesFromTheDocumentThenThePrinterList) {
  ASSERT_TRUE(label.SetPrinterA(QStringLiteral("Tandrel Thermal 203")));
  // The fixture's own document offers no automatic port, so there is nothing to read, and the port
  // set next has nowhere to go.
  EXPECT_EQ(label.GetPort(), QString()) << "not a label document";
  label.SetPortA(QStringLiteral("LPT1:"));
  EXPECT_EQ(label.GetPort(), QString());

  PortDocument labelDocument;
  label.SetDocument(&labelDocument);
  // The document's port is still empty here, so the answer comes from the printer list. Once
  // "FILE:" is stored, the document's port wins.
  EXPECT_EQ(label.GetPort(), GetPrinterPort(QStringLiteral("Tandrel Thermal 203")));
  EXPECT_FALSE(label.GetPort().isEmpty());
  label.SetPortA(QStringLiteral("FILE:"));
  EXPECT_EQ(label.GetPort(), QStringLiteral("FILE:"));
  // An empty port is ignored and does not clear the stored one, so the label cannot be sent back
  // to the printer list this way.
  label.SetPortA(QString());
  EXPECT_EQ(labelDocument.port, QStringLiteral("FILE:"));
  // The label must let go of labelDocument before it is destroyed at the end of this test.
  label.SetDocument(&document);
}

struct CutterCase {
  const char* name;
  // Goes into the third field of the profile entry. With 2 the driver can cut at the end or after
  // a count; with 1 it takes only a count, so cutting at the end needs the override.
  int kind;  // driver parameter 219
  bool cutter;
  int mode;
  int count;
  bool flag;
  long override;  // parameter 382 after writing
};

class CutterSettings : public ::testing::Test, protected ErrorServerSandbox,
                       public ::testing::WithParamInterface<CutterCase> {};

// Written into the driver parameters and read back into a second label, the cutter group is the
// same; settings the driver cannot take set its override instead.
TEST_P(CutterSettings, GoToTheDriverAndBack) {
  const CutterCase& c = GetParam();
  LabelPrinter printer({{"Parameters/Param3", QStringLiteral("219|1|%1|4||None|Cutter|Batch").arg(c.kind)}});
  TLabel label;
  ASSERT_TRUE(label.SetPrinterA(QStringLiteral("Tandrel Thermal 203")));
  TLabelSettings& s = label.GetSettings();
  s.bCutter = c.cutter;
  s.CutMode = c.mode;
  s.CutCount = c.count;
  s.bCutFlag = c.flag;
  label.UpdatePrinterBatchCutSettings(label.GetPrinter(), nullptr);
  TVoraPrintDC dc(label.GetPrinter().GetSetup());
  EXPECT_EQ(label.GetSupervisor().GetVDMParamValue(dc, label.GetPrinter(), TLabel::kCutOverride), c.override);

  TLabel reader;
  ASSERT_TRUE(reader.SetPrinterA(QStringLiteral("Tandrel Thermal 203")));
  TLabelSettings& r = reader.GetSettings();
  // The reader starts from values that differ from what is expected: the cutter switched round,
  // mode 7 and count 99, which no case uses, and the flag set. A setting that was never read back
  // therefore shows.
  r.bCutter = !c.cutter;
  r.CutMode = 7;
  r.CutCount = 99;
  r.bCutFlag = true;
  // Only the DEVMODE passes from one label to the other, so whatever the reader learns has
  // travelled through the driver parameters.
  reader.GetPrinter().GetSetup().SetDevMode(label.GetPrinter().GetSetup().GetDevMode());
  reader.UpdateFromPrinterBatchCutSettings(reader.GetPrinter());
  if (c.override > 0) {
    EXPECT_EQ(r.CutMode, 7) << "the override leaves the cutter group";
    return;
  }
  EXPECT_EQ(r.bCutter, c.cutter);
  EXPECT_EQ(r.CutMode, c.mode);
  // The count has a meaning only when cutting after a number of labels, so 5 and 3 are compared in
  // the two cases with mode 1 and the count is left open in the others.
  if (c.cutter && c.mode == 1) {
    EXPECT_EQ(r.CutCount, c.count);
  }
  // The flag was set on the reader beforehand, so reading the cutter group has to clear it.
  EXPECT_FALSE(r.bCutFlag);
}

INSTANTIATE_TEST_SUITE_P(Choice, CutterSettings,
                         ::testing::Values(CutterCase{"CutAtTheEnd", 2, true, 0, 1, false, 0},
                                           CutterCase{"CutEveryFive", 2, true, 1, 5, false, 0},
                                           CutterCase{"CutterOff", 2, false, 0, 1, false, 0},
                                           CutterCase{"CutFlagOverrides", 2, true, 0, 1, true, 1},
                                           CutterCase{"CountOnlyCutterCutsAtTheEnd", 1, true, 0, 1, false, 1},
                                           CutterCase{"CountOnlyCutterEveryThree", 1, true, 1, 3, false, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PrinterChoice, PrinterWithoutCutterClearsOnlyTheCutterFlag) {
  ASSERT_TRUE(label.SetPrinterA(QStringLiteral("Tandrel Thermal 203")));
  TLabelSettings& s = label.GetSettings();
  // All four settings start at values that a general reset would change, so the checks show that
  // only bCutter is touched. With a cutter in the driver, reading clears bCutFlag as well.
  s.bCutter = true;
  s.CutMode = 1;
  s.CutCount = 4;
  s.bCutFlag = true;
  label.UpdateFromPrinterBatchCutSettings(label.GetPrinter());
  EXPECT_FALSE(s.bCutter);
  EXPECT_EQ(s.CutMode, 1);
  EXPECT_EQ(s.CutCount, 4);
  EXPECT_TRUE(s.bCutFlag);
}

// The select-printer question answered with a printer, or cancelled when none is given.
class ChosenPrinter : public LabelDialogs {
public:
  // Installed for as long as the object lives. The destructor installs no dialogs rather than the
  // earlier ones, so two of these must not overlap.
  explicit ChosenPrinter(QString printer) : printer(std::move(printer)) { InstallLabelDialogs(this); }
  ~ChosenPrinter() override { InstallLabelDialogs(nullptr); }
  // The device arrives holding the missing printer's name, which is noted before the answer
  // overwrites it. On Cancel it is left unchanged.
  bool SelectPrinter(QString& device, const QString&) override {
    asked << device;
    if (printer.isEmpty())
      return false;
    device = printer;
    return true;
  }
  QString printer;
  QStringList asked;
};

TEST_F(PrinterChoice, CheckPrinterFollowsTheDefault) {
  ASSERT_TRUE(label.SetPrinterA(QStringLiteral("Tandrel Thermal 300")));
  label.GetSettings().bUseDefaultPrinter = true;
  label.CheckPrinter();
  EXPECT_EQ(device(), GetDefaultCXPrinter());
  EXPECT_EQ(label.GetPrinter().GetSetup().GetOutputName(), GetPrinterPort(device()));
}

// A printer that is gone is replaced only by the printer the user chooses; Cancel, or no one to
// ask (as a Cancel), keeps the label on it. A question cancelled is not asked again by the next
// check of the printers, only by a print of the label.
TEST_F(PrinterChoice, CheckPrinterAsksForAMissingPrinter) {
  ASSERT_TRUE(label.SetPrinterA(QStringLiteral("Tandrel Thermal 300")));
  // The names are written straight into the setup, because SetPrinterA would refuse an unlisted
  // printer and leave the label on the old one.
  label.GetPrinter().GetSetup().SetDevNames(QStringLiteral("winspool"), QStringLiteral("Gone"), QString());
  label.CheckPrinter();
  EXPECT_EQ(device(), QStringLiteral("Gone")) << "no one to ask";
  {
    // The inner scope removes this dialog before the next is installed; ending later, its
    // destructor would uninstall that one.
    ChosenPrinter cancel{QString()};
    EXPECT_FALSE(label.ReplaceMissingPrinter());
    EXPECT_EQ(cancel.asked, QStringList{QStringLiteral("Gone")});
    EXPECT_EQ(device(), QStringLiteral("Gone"));
    label.CheckPrinter();
    EXPECT_EQ(cancel.asked.size(), 1) << "a change of the printers asked a cancelled question again";
  }
  ChosenPrinter chosen{QStringLiteral("Tandrel Thermal 203")};
  // Asks again in spite of the earlier Cancel, which holds back only CheckPrinter. The answer is
  // also bound at once, hence the new resolution and device context below.
  EXPECT_TRUE(label.ReplaceMissingPrinter());
  EXPECT_EQ(chosen.asked, QStringList{QStringLiteral("Gone")});
  EXPECT_EQ(device(), QStringLiteral("Tandrel Thermal 203"));
  EXPECT_EQ(label.GetResX(), 203);
  EXPECT_TRUE(label.GetPrnDC());
  label.CheckPrinter();
  EXPECT_EQ(chosen.asked.size(), 1) << "an installed printer is not asked about";
}

TEST_F(PrinterChoice, BadPrinterFlagStaysOnceSet) {
  EXPECT_FALSE(label.IsBadPrinter());
  label.SetBadPrinter();
  // Even a successful change to a listed printer does not reset the flag.
  ASSERT_TRUE(label.SetPrinterA(QStringLiteral("Tandrel Thermal 203")));
  EXPECT_TRUE(label.IsBadPrinter());
}

}  // namespace
