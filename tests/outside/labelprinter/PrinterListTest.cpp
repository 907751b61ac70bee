/*
 * Checks what a program sees when it asks the spooler for printers: the merged list, a printer's
 * settings block, its capabilities and its driver. Two sources are registered with Spooler before
 * each test, the CUPS printers and the virtual label printers read from the shipped profiles, and
 * the tests then ask by printer name through Spooler's static calls. The sources are state shared
 * by the whole process, so they are cleared after each test. An unknown name is tried against each
 * kind of request and must fail rather than fall back to another printer.
 */
#include "outside/labelprinter/DriverRecords.h"
#include "outside/labelprinter/VirtualPrinters.h"
#include "platform/ByteRecord.h"
#include "platform/CupsPrinters.h"
#include "platform/Spooler.h"

#include <gtest/gtest.h>

namespace {
class PrinterListTest : public ::testing::Test {
protected:
  void SetUp() override {
    virtualPrinters_ = std::make_shared<VirtualPrinters>(QStringLiteral(TANDREL_SOURCE_DIR "/data/system/printers"),
                                                         qEnvironmentVariable("TANDREL_TEST_HOME") + QStringLiteral("/output"));
    // The order matters: the list test expects the CUPS names before the virtual ones.
    Spooler::addSource(std::make_shared<CupsPrinters>());
    Spooler::addSource(virtualPrinters_);
  }
  // Without this the next SetUp would add both sources again on top of these, and printers would
  // be listed twice.
  void TearDown() override { Spooler::clearSources(); }

  std::shared_ptr<VirtualPrinters> virtualPrinters_;
};

QStringList namesOf(const QList<PrinterInfo>& printers) {
  QStringList names;
  for (const PrinterInfo& info : printers) names.append(info.name);
  return names;
}
}  // namespace

TEST_F(PrinterListTest, ListMergesCupsPrintersWithTheVirtualOnes) {
  // Without a CUPS server the CUPS part is simply empty.
  const QStringList cups = namesOf(CupsPrinters().printers());
  const QStringList all = namesOf(Spooler::EnumPrinters());
  QStringList expected = cups;
  expected << QStringLiteral("Tandrel RFID 600") << QStringLiteral("Tandrel Thermal 203") << QStringLiteral("Tandrel Thermal 300");
  EXPECT_EQ(all, expected);
  // Without a default of a print server's, the plain 203-dpi label printer is the default.
  const QString standIn = QStringLiteral("Tandrel Thermal 203");
  if (cups.isEmpty()) EXPECT_EQ(Spooler::DefaultPrinter(), standIn);
  else EXPECT_TRUE(cups.contains(Spooler::DefaultPrinter()) || Spooler::DefaultPrinter() == standIn);

  // The name is asked for in small letters and still opens the printer; GetPrinter then gives the
  // name in the printer's own spelling.
  const auto handle = Spooler::OpenPrinter(QStringLiteral("tandrel thermal 300"));
  ASSERT_TRUE(handle);
  const auto info = Spooler::GetPrinter(*handle);
  ASSERT_TRUE(info);
  EXPECT_EQ(info->name, QStringLiteral("Tandrel Thermal 300"));
  EXPECT_EQ(info->driver, QStringLiteral("Tandrel Thermal 300 Driver"));
  EXPECT_TRUE(info->port.endsWith(QStringLiteral("Tandrel_Thermal_300")));
  EXPECT_FALSE(Spooler::OpenPrinter(QStringLiteral("No such printer")));
}

TEST_F(PrinterListTest, DocumentPropertiesMergeIntoTheDriversBlock) {
  const QString name = QStringLiteral("Tandrel Thermal 203");
  // With no block to fill and no mode flags the call answers the size needed: 156 bytes of public
  // fields plus the driver's private part.
  EXPECT_EQ(Spooler::DocumentProperties(name, nullptr, nullptr, 0), 156 + VirtualPrinterProfile::kPrivateSize);
  DevMode defaults;
  ASSERT_EQ(Spooler::DocumentProperties(name, &defaults, nullptr, Spooler::DM_OUT_BUFFER), Spooler::IDOK);
  EXPECT_EQ(DriverTail::signatureOf(defaults), QByteArray("VORALabel"));

  // A label's block of an ordinary printer: its public fields are taken, the private part stays the driver's.
  DevMode label(QStringLiteral("Office"), 20);
  label.setOrientation(DevMode::DMORIENT_LANDSCAPE);
  label.setPaperWidth(800);
  label.setPaperLength(400);
  DevMode merged;
  ASSERT_EQ(Spooler::DocumentProperties(name, &merged, &label, Spooler::DM_OUT_BUFFER | Spooler::DM_IN_BUFFER), Spooler::IDOK);
  EXPECT_EQ(merged.orientation(), DevMode::DMORIENT_LANDSCAPE);
  EXPECT_EQ(merged.paperWidth(), 800);
  EXPECT_EQ(merged.dmDriverExtra(), VirtualPrinterProfile::kPrivateSize);
  EXPECT_EQ(DriverTail::signatureOf(merged), QByteArray("VORALabel"));
  EXPECT_EQ(merged.deviceName(), name);

  // A same-sized private part without the signature is put back.
  DevMode foreign(QStringLiteral("Other"), VirtualPrinterProfile::kPrivateSize);
  ASSERT_EQ(Spooler::DocumentProperties(name, &merged, &foreign, Spooler::DM_OUT_BUFFER | Spooler::DM_IN_BUFFER), Spooler::IDOK);
  EXPECT_EQ(DriverTail::signatureOf(merged), QByteArray("VORALabel"));
  EXPECT_EQ(Spooler::DocumentProperties(QStringLiteral("No such printer"), &merged, nullptr, Spooler::DM_OUT_BUFFER), -1);
}

TEST_F(PrinterListTest, DeviceCapabilitiesInTheWindowsLayouts) {
  const QString name = QStringLiteral("Tandrel Thermal 300");
  EXPECT_EQ(Spooler::DeviceCapabilities(name, Spooler::DC_COPIES, nullptr), 32000);
  QByteArray papers, names, sizes, resolutions;
  // Each call returns the number of entries and fills the array with them packed: 2 bytes for a
  // paper number, 64 for a name, 8 for a width and a height. The sizes are asserted before the
  // reads below go to fixed offsets.
  ASSERT_EQ(Spooler::DeviceCapabilities(name, Spooler::DC_PAPERS, &papers), 4);
  ASSERT_EQ(Spooler::DeviceCapabilities(name, Spooler::DC_PAPERNAMES, &names), 4);
  ASSERT_EQ(Spooler::DeviceCapabilities(name, Spooler::DC_PAPERSIZE, &sizes), 4);
  ASSERT_EQ(Spooler::DeviceCapabilities(name, Spooler::DC_ENUMRESOLUTIONS, &resolutions), 1);
  ASSERT_EQ(papers.size(), 8);
  ASSERT_EQ(names.size(), 4 * 64);
  ASSERT_EQ(sizes.size(), 4 * 8);
  // The second paper in all three arrays: entry 1 is at byte 2, 64 and 8. Its size is in tenths of
  // a millimetre, so 104 x 74 mm reads 1040 and 740.
  EXPECT_EQ(ByteRecord(papers).u16(2), 258);
  EXPECT_EQ(ByteRecord(names).text(64, 64), QByteArray("Label 104 x 74 mm"));
  EXPECT_EQ(ByteRecord(sizes).i32(8), 1040);
  EXPECT_EQ(ByteRecord(sizes).i32(12), 740);
  // The printer's own size, named without capitals as a driver names it.
  EXPECT_EQ(ByteRecord(papers).u16(6), 256);
  EXPECT_EQ(ByteRecord(names).text(3 * 64, 64), QByteArray("label size"));
  EXPECT_EQ(ByteRecord(resolutions).i32(0), 300);
  // Two sizes share one int, the width in the low 16 bits and the length in the high 16. The
  // largest page is 9990 * 65536 + 1080, which is 108 mm by 999 mm, and the smallest is 15 mm by
  // 10 mm.
  const int maxExtent = Spooler::DeviceCapabilities(name, Spooler::DC_MAXEXTENT, nullptr);
  EXPECT_EQ(maxExtent & 0xFFFF, 1080) << "the profile's largest page, beyond its papers";
  EXPECT_EQ(maxExtent >> 16, 9990);
  const int minExtent = Spooler::DeviceCapabilities(name, Spooler::DC_MINEXTENT, nullptr);
  EXPECT_EQ(minExtent & 0xFFFF, 150) << "the profile's smallest page, below its papers";
  EXPECT_EQ(minExtent >> 16, 100);
  // An unknown capability and an unknown printer both answer -1, which cannot be mistaken for a
  // count of entries.
  EXPECT_EQ(Spooler::DeviceCapabilities(name, 999, nullptr), -1);
  EXPECT_EQ(Spooler::DeviceCapabilities(QStringLiteral("No such printer"), Spooler::DC_PAPERS, nullptr), -1);
}

TEST_F(PrinterListTest, DriversComeOnlyForLabelPrinters) {
  DevMode mode;
  // The driver is created from a settings block, so the printer's defaults are fetched first. The
  // same block is then used with an unknown name, which shows that the name alone decides the
  // refusal.
  ASSERT_EQ(Spooler::DocumentProperties(QStringLiteral("Tandrel RFID 600"), &mode, nullptr, Spooler::DM_OUT_BUFFER), Spooler::IDOK);
  auto driver = Spooler::CreateDriver(QStringLiteral("Tandrel RFID 600"), mode);
  ASSERT_TRUE(driver);
  EXPECT_EQ(driver->DeviceCaps(88), 600);
  EXPECT_FALSE(Spooler::CreateDriver(QStringLiteral("No such printer"), mode));
}
