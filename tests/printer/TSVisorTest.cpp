/*
 * Binds a TSVisor to virtual label printers and checks what it sends to their drivers, what it
 * writes into their DEVMODE and which records it keeps. PreparePrinter accepts or refuses a
 * printer by its DEVMODE and has to come before reads that depend on the printer; ChangePrinter
 * then loads the driver's lists. The fixture registers a folder of copied and generated profiles
 * as a printer source, and tests that need other profiles add them and have the folder read again.
 * Where packets, failures or reported offsets matter, a recording driver takes the place of the
 * virtual one.
 */
#include "printer/TSVisor.h"

#include "core/RunLog.h"
#include "label/TLabelSettings.h"
#include "outside/labelprinter/DriverRecords.h"
#include "outside/labelprinter/VirtualPrinters.h"
#include "outside/vprint/TVoraBasePrinter.h"
#include "platform/ByteRecord.h"
#include "platform/Spooler.h"
#include "platform/TPrintDC.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QMap>
#include <QPicture>

#include <gtest/gtest.h>

namespace {
// Copied to the test home and not used in place, because the tests write profiles of their own
// beside them.
const QString kPrinterProfiles = QStringLiteral(TANDREL_SOURCE_DIR "/data/system/printers");

// A profile of a printer of the given interface version, with parameter 304 of the given type.
QString profileText(const QString& name, int version, bool family64, int rotatedType = 4) {
  // The second field of a Param line is the type and the third the value: 291 reads 7 and 251
  // reads 2 in the layout test. The two-argument arg() fills %1 and %2 in one step and the later
  // calls take the lowest place left, %3 for the version and then %4 for the type, so their order
  // counts. The text ends inside [Parameters]; callers append whole sections or replace pieces of
  // it, which must then match letter for letter.
  return QStringLiteral("[Printer]\nName=%1\nSignature=%2\nVersion=%3\nResolutionX=203\n"
                        "[Parameters]\nParam1=306|2|1|4|labels\nParam2=307|3|0|4|\nParam3=219|1|0|4|\n"
                        "Param4=382|2|0|4|\nParam5=304|%4|0|2|\nParam6=291|2|7|0|\nParam7=251|2|2|0|\n")
      .arg(name, family64 ? QStringLiteral("VORALbl64") : QStringLiteral("VORALabel"))
      .arg(version)
      .arg(rotatedType);
}

// A stand-in for a driver that is not one of ours: it records every packet, fails the first
// `failures` calls and then answers with result word 1 and the payload's first byte set to 'A';
// 6127 requests get type 2 and the offset it is told to report.
class StandInDriver : public PrinterDriver {
public:
  int failures = 0;
  // Goes into the answer to each 6127 request, whichever parameter is asked for, so parameters
  // read from this driver share one offset.
  int reportedOffset = 0;
  QList<QByteArray> packets;

  int DeviceCaps(int) const override { return 0; }
  int Escape(int, std::span<uint8_t> input, std::span<uint8_t> output) override {
    // Recorded before the failure check, so that packets.size() counts the failed calls as well.
    packets.append(QByteArray(reinterpret_cast<const char*>(input.data()), static_cast<int>(input.size())));
    if (failures > 0) {
      --failures;
      return -5;
    }
    // Without an output buffer the answer overwrites the input in place. Otherwise the packet is
    // first copied to the output, which must be at least as long as the input, and is answered
    // there.
    std::span<uint8_t> packet = output.empty() ? input : output;
    if (!output.empty()) std::copy(input.begin(), input.end(), output.begin());
    const ByteRecord r(packet.data(), static_cast<int>(packet.size()));
    // A packet holds the length word at 0, the command at 2, the result word at 4 and the payload
    // from 6 on. The type of a 6127 answer is therefore payload byte 4 and the offset payload byte
    // 16.
    r.setI16(4, 1);
    if (r.i16(2) == 6127) {
      r.setI16(6 + 4, 2);
      r.setI16(6 + 16, reportedOffset);
    } else {
      r.setU8(6, 'A');
    }
    return 1;
  }
  int StartDoc(const QString&, const QString&) override { return 1; }
  int StartPage() override { return 1; }
  int EndPage(const QPicture&) override { return 1; }
  int EndDoc() override { return 1; }
  int AbortDoc() override { return 1; }
};

// Takes the record by value, so that records the supervisor hands out as const can be read through
// a ByteRecord on the copy.
int word(QByteArray record, int offset) { return ByteRecord(record).i16(offset); }
int dword(QByteArray record, int offset) { return ByteRecord(record).i32(offset); }

class TSVisorTest : public ::testing::Test {
protected:
  void SetUp() override {
    const QString home = qEnvironmentVariable("TANDREL_TEST_HOME");
    const QString folder = home + QStringLiteral("/profiles");
    QDir().mkpath(folder);
    // QFile::copy does not overwrite, so a profile already in the folder stays as it is, while
    // writeProfile opens with WriteOnly and replaces the old text.
    for (const QString& file : QDir(kPrinterProfiles).entryList({QStringLiteral("*.ini")}))
      QFile::copy(kPrinterProfiles + QLatin1Char('/') + file, folder + QLatin1Char('/') + file);
    writeProfile(folder, QStringLiteral("v2.ini"), profileText(QStringLiteral("Version 2"), 2, false));
    writeProfile(folder, QStringLiteral("v3.ini"), profileText(QStringLiteral("Version 3"), 3, false));
    // Differs from "Version 3" only in its name and in the signature of the 64-bit family; the
    // interface version is 3 in both.
    writeProfile(folder, QStringLiteral("v503.ini"), profileText(QStringLiteral("Version 503"), 3, true));
    writeProfile(folder, QStringLiteral("type1.ini"), profileText(QStringLiteral("Rotated type 1"), 5, false, 1));
    // Made after the profiles are written, because a file added later is not seen until the folder
    // is read again, as addProfiles does.
    printers_ = std::make_shared<VirtualPrinters>(folder, home + QStringLiteral("/output"));
    Spooler::addSource(printers_);
  }
  void TearDown() override {
    Spooler::clearSources();
    // This global also turns on the retry of failed escapes, so a value left here would change how
    // many packets a later test sees.
    DriverLogFileName.clear();
  }

  // Adds profiles (file name without ".ini" -> text) to the printers' folder and reads the folder
  // again, as the spooler lists printers.
  void addProfiles(const QMap<QString, QString>& profiles) {
    const QString home = qEnvironmentVariable("TANDREL_TEST_HOME");
    // The key names the file only. A printer is found by the Name line in the text, so colour.ini
    // can hold the printer "Colour".
    for (auto profile = profiles.begin(); profile != profiles.end(); ++profile)
      writeProfile(home + QStringLiteral("/profiles"), profile.key() + QStringLiteral(".ini"), profile.value());
    // The old source goes first, or the spooler would hold two over the same folder.
    Spooler::clearSources();
    printers_ = std::make_shared<VirtualPrinters>(home + QStringLiteral("/profiles"), home + QStringLiteral("/output"));
    Spooler::addSource(printers_);
  }

  static void writeProfile(const QString& folder, const QString& file, const QString& text) {
    QFile out(folder + QLatin1Char('/') + file);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write(text.toUtf8());
  }

  // The printer selected by name, as a label holds it.
  static std::unique_ptr<TVoraBasePrinter> printer(const QString& name) {
    auto p = std::make_unique<TVoraBasePrinter>();
    p->SetPrinter(QStringLiteral("winspool"), name, QString());
    // EXPECT and not ASSERT, since gtest's fatal checks return without a value and cannot be used
    // in a function that returns one.
    EXPECT_TRUE(p->GetSetup().GetDevMode()) << name.toStdString();
    return p;
  }
  // The driver of a device context made from the printer's current DEVMODE.
  static std::unique_ptr<TPrintDC> contextOf(TVoraBasePrinter& p) { return TVoraBasePrinter::CreatePrintDC(p.GetSetup()); }
  // The maker's tail takes the last 15 bytes of the block: the mode word at end - 15 and the
  // 9-letter signature at end - 9. The tests see 0 for a refused printer, 1 for interface version
  // 2 and 3 for versions 3 and 7.
  static int modeWord(TVoraBasePrinter& p) {
    const DevMode* mode = p.GetSetup().GetDevMode();
    return mode->i16(mode->end() - 15);
  }

  std::shared_ptr<VirtualPrinters> printers_;
};
}  // namespace

TEST_F(TSVisorTest, RecognisesTheMakersDevModeOnly) {
  auto thermal = printer(QStringLiteral("Tandrel Thermal 203"));
  EXPECT_TRUE(IsVoraDevMode(thermal->GetSetup().GetDevMode()));
  EXPECT_TRUE(IsVoraDevMode(printer(QStringLiteral("Tandrel Thermal 300"))->GetSetup().GetDevMode()));

  const DevMode office(QStringLiteral("Office"), 64);
  EXPECT_FALSE(IsVoraDevMode(&office));
  EXPECT_FALSE(IsVoraDevMode(nullptr));

  // 14 private bytes never carry the tail, whatever their last 9 bytes hold.
  DevMode fourteen(QStringLiteral("Short"), 14);
  // The signature is complete and in its place, so the size alone, one byte short of the 15-byte
  // tail, makes the check fail.
  ByteRecord(fourteen.data(), fourteen.size()).setText(fourteen.end() - 9, 9, "VORALabel");
  EXPECT_FALSE(IsVoraDevMode(&fourteen));
  DevMode fifteen(QStringLiteral("Exact"), 15);
  ByteRecord(fifteen.data(), fifteen.size()).setText(fifteen.end() - 9, 9, "VORALbl64");
  EXPECT_TRUE(IsVoraDevMode(&fifteen));
  // Only the ninth letter differs from "VORALabel", so a comparison that stopped early would still
  // accept the block.
  ByteRecord(fifteen.data(), fifteen.size()).setText(fifteen.end() - 9, 9, "VORALabeX");
  EXPECT_FALSE(IsVoraDevMode(&fifteen));

  // A block whose private part is shorter than it announces is not read at all.
  const QByteArray stored = thermal->GetSetup().GetDevMode()->bytes();
  EXPECT_FALSE(DevMode::fromBytes(stored.left(stored.size() - 20)));

  TSVisor visor;
  TVoraBasePrinter plain;
  plain.GetSetup().SetDevMode(&fourteen);
  // A block without the maker's tail is refused without a write. That differs from a maker's
  // printer refused by the second argument, which does get mode word 0.
  visor.PreparePrinter(&plain);
  EXPECT_FALSE(visor.IsVoraPrinter());
  EXPECT_EQ(plain.GetSetup().GetDevMode()->bytes(), fourteen.bytes());  // left untouched
}

TEST_F(TSVisorTest, PreparePrinterAcceptsByVersion) {
  struct Case {
    QString printer;
    int version;
    bool nt;
    int mode;
  };
  // Versions 2 and 3 lie on either side of the change from mode word 1 to 3. "Version 3" and
  // "Version 503" share the interface version, so the NT answer has to come from the signature.
  const Case cases[] = {{QStringLiteral("Version 2"), 2, false, 1},
                        {QStringLiteral("Version 3"), 3, false, 3},
                        {QStringLiteral("Version 503"), 3, true, 3},
                        {QStringLiteral("Tandrel Thermal 300"), 7, true, 3}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.printer.toStdString());
    auto p = printer(c.printer);
    TSVisor visor;
    // Binding is not enough to fill the offsets; they wait for ReadParamOffsets, which needs a
    // device context.
    EXPECT_FALSE(visor.ParamOffsetsInitialized());
    visor.PreparePrinter(p.get());
    EXPECT_TRUE(visor.IsVoraPrinter());
    EXPECT_EQ(visor.GetVersion(), c.version);
    EXPECT_EQ(visor.IsNTDriver(), c.nt);
    EXPECT_EQ(modeWord(*p), c.mode);
    EXPECT_EQ(visor.GetPrinter(), p.get());
  }
  // "novora" or the label's driver features off: refused, mode word 0.
  auto p = printer(QStringLiteral("Version 3"));
  TSVisor visor;
  // The second argument turns the driver features off: the DEVMODE carries a valid signature, yet
  // the printer is refused.
  visor.PreparePrinter(p.get(), false);
  EXPECT_FALSE(visor.IsVoraPrinter());
  EXPECT_EQ(modeWord(*p), 0);
  visor.PreparePrinter(nullptr);
  EXPECT_FALSE(visor.IsVoraPrinter());
}

TEST_F(TSVisorTest, SixtyFourBitFamilyGetsTheAnswerThenTheNegatedCommand) {
  auto p = printer(QStringLiteral("Version 503"));
  TSVisor visor;
  visor.PreparePrinter(p.get());
  // Made after the binding, so that the driver starts from the DEVMODE with its mode word written.
  auto driver = printers_->createLabelDriver(QStringLiteral("Version 503"), p->GetSetup().GetDevMode());
  TPrintDC dc(*driver);
  QByteArray general(74, '\0');
  // The record carries its own size, 74, in its first word, and the same number is passed as the
  // payload length.
  ByteRecord(general).setI16(0, 74);
  int result = 0;
  EXPECT_GT(visor.SendEscape(dc, 6117, 74, general.data(), &result, false), 0);
  // The 32-bit value at offset 2 is the number of copies. The profile names no limit, and the
  // answer is 9999.
  EXPECT_EQ(ByteRecord(general).i32(2), 9999);
  EXPECT_EQ(result, 1);
  const QStringList log = driver->log();
  // One SendEscape to this family leaves two log lines, the query and then the "done" of the
  // negated command; the check also keeps the index size() - 2 valid.
  ASSERT_GE(log.size(), 2);
  EXPECT_TRUE(log[log.size() - 2].startsWith(QLatin1String("6117 query")));
  EXPECT_EQ(log.last(), QStringLiteral("6117 done"));

  // A plain 32-bit driver sees one packet.
  auto p3 = printer(QStringLiteral("Version 3"));
  TSVisor visor3;
  visor3.PreparePrinter(p3.get());
  auto driver3 = printers_->createLabelDriver(QStringLiteral("Version 3"), p3->GetSetup().GetDevMode());
  TPrintDC dc3(*driver3);
  // The same call with the same record, but the supervisor is bound to a printer with the
  // "VORALabel" signature, so no second packet follows the answer.
  visor3.SendEscape(dc3, 6117, 74, general.data(), &result, false);
  EXPECT_FALSE(driver3->log().last().endsWith(QLatin1String("done")));
  // SendEscapeEx chooses by the printer's DEVMODE, not by the binding.
  visor3.SendEscapeEx(dc, *p, 6117, 74, general.data(), &result, false);
  EXPECT_EQ(driver->log().last(), QStringLiteral("6117 done"));
}

TEST_F(TSVisorTest, LanguageGoesIntoTheVariableArea) {
  auto p = printer(QStringLiteral("Tandrel Thermal 300"));
  TSVisor visor;
  // The third argument is the language. It lands in the word at offset 4 of the area whose start
  // DriverTail::areaStart works out from the block.
  visor.PreparePrinter(p.get(), true, 0x0407);
  const DevMode* mode = p->GetSetup().GetDevMode();
  EXPECT_EQ(mode->i16(DriverTail::areaStart(*mode) + 4), 0x0407);

  // Counts that would put the area before the private part are refused: nothing but the mode word changes.
  DevMode broken = *mode;
  // Both counts lie in the words behind end - 61. With 400 in each, the area would have to begin
  // ahead of the private part, so the language must not be written.
  broken.setI16(broken.end() - 61 + 2, 400);
  broken.setI16(broken.end() - 61 + 4, 400);
  p->GetSetup().SetDevMode(&broken);
  TSVisor again;
  again.PreparePrinter(p.get(), true, 0x0409);
  EXPECT_TRUE(again.IsVoraPrinter());
  // The broken block was copied from a prepared one and already holds the mode word that the
  // second binding writes, which is why the whole block can be compared.
  EXPECT_EQ(p->GetSetup().GetDevMode()->bytes(), broken.bytes());
}

TEST_F(TSVisorTest, ParameterReadsAndWritesLandAtTheirOffsets) {
  const QString name = QStringLiteral("Tandrel Thermal 203");
  auto p = printer(name);
  // The profile is the source of the expected offsets, so the test does not depend on where the
  // shipped file places a parameter.
  auto profile = printers_->profile(name);
  TSVisor visor;
  visor.PreparePrinter(p.get());
  auto dc = contextOf(*p);
  // Has to run before the first SetVDMParamValue, which writes only where an offset is kept.
  visor.ReadParamOffsets(*dc);
  EXPECT_TRUE(visor.ParamOffsetsInitialized());
  for (int id : TSVisor::kKeptParameters) EXPECT_EQ(visor.KeptParamOffset(id), profile->parameter(id)->offset) << id;
  EXPECT_EQ(visor.GetParamOffset(*p, 306), profile->parameter(306)->offset);
  // Offset 0 means that the parameter has no place in the DEVMODE; the write of 9 to 251 below is
  // therefore dropped.
  EXPECT_EQ(visor.GetParamOffset(*p, 251), 0);

  visor.SetVDMParamValue(*p, 306, 25);
  visor.SetVDMParamValue(*p, 382, -2);
  visor.SetVDMParamValue(*p, 251, 9);  // no offset kept: nothing written
  const DevMode* mode = p->GetSetup().GetDevMode();
  // Offsets count back from the end of the block, so a value lies at end() - offset. The -2 in
  // parameter 382 shows that the sign survives the 32-bit write.
  EXPECT_EQ(mode->i32(mode->end() - profile->parameter(306)->offset), 25);
  EXPECT_EQ(mode->i32(mode->end() - profile->parameter(382)->offset), -2);

  // The driver works on the DEVMODE it was created with, so a new context is made after the
  // writes; the earlier one dates from before them.
  auto fresh = contextOf(*p);
  EXPECT_EQ(visor.GetVDMParamValue(*fresh, 306), 25);
  EXPECT_EQ(visor.GetVDMParamValue(*fresh, *p, 382), -2);
  // A parameter the driver knows gives its value, here still 0 after the dropped write, while the
  // unknown number 4242 gives -1.
  EXPECT_EQ(visor.GetVDMParamValue(*fresh, 251), 0);
  EXPECT_EQ(visor.GetVDMParamValue(*fresh, 4242), -1);

  // Parameter 304 is a 16-bit value, unlike 306 and 382. The mode word is read again afterwards to
  // show that the write did not spill into it.
  visor.SetRotated(*p, 1);
  mode = p->GetSetup().GetDevMode();
  EXPECT_EQ(visor.GetRotated(), 1);
  EXPECT_EQ(mode->i16(mode->end() - profile->parameter(304)->offset), 1);
  EXPECT_EQ(modeWord(*p), 3);
  auto rotated = contextOf(*p);
  EXPECT_EQ(visor.GetRotated(*rotated, *p), 1);
  // The two forms of bNullLayout differ here: asked with a context and a printer it is true, from
  // the layout parameters kept by ReadLayoutParams it is false.
  EXPECT_TRUE(visor.bNullLayout(*rotated, *p));

  visor.ReadLayoutParams(*rotated);
  EXPECT_EQ(visor.GetRotated(), 1);
  EXPECT_FALSE(visor.bNullLayout());  // the profile has no parameter 291
  EXPECT_EQ(visor.GetRotateOrient(), 0);

  // A printer that is not accepted answers -1 without asking.
  TSVisor refused;
  // The context still belongs to a driver that holds 25 for parameter 306, so the -1 can come only
  // from the refusal.
  refused.PreparePrinter(p.get(), false);
  EXPECT_EQ(refused.GetVDMParamValue(*rotated, 306), -1);
}

TEST_F(TSVisorTest, RotatedLayoutCountsOnlyWithTypeFour) {
  auto p = printer(QStringLiteral("Rotated type 1"));
  TSVisor visor;
  visor.PreparePrinter(p.get());
  auto dc = contextOf(*p);
  // The profile gives parameter 304 type 1 where type 4 is wanted, and both forms of the read
  // treat that like a parameter that is missing.
  EXPECT_EQ(visor.GetVDMParamValue(*dc, 304), -1);
  EXPECT_EQ(visor.GetVDMParamValue(*dc, *p, 304), -1);
  visor.ReadLayoutParams(*dc);
  // The profile has 7 for parameter 291, but it is not taken over when 304 lacks type 4. Parameter
  // 251 does not depend on 304 and still gives 2.
  EXPECT_EQ(visor.GetNullLayout(), -1);
  EXPECT_EQ(visor.GetRotateOrient(), 2);

  auto p2 = printer(QStringLiteral("Version 3"));
  TSVisor visor2;
  visor2.PreparePrinter(p2.get());
  auto dc2 = contextOf(*p2);
  // With 304 of type 4 the same parameter lines count: rotation 0, null layout 7, and as 7 is not
  // zero bNullLayout() is true.
  visor2.ReadLayoutParams(*dc2);
  EXPECT_EQ(visor2.GetRotated(), 0);
  EXPECT_EQ(visor2.GetNullLayout(), 7);
  EXPECT_TRUE(visor2.bNullLayout());
}

TEST_F(TSVisorTest, OffsetsOutsideThePrivatePartAreRefused) {
  auto p = printer(QStringLiteral("Tandrel Thermal 203"));
  const QByteArray before = p->GetSetup().GetDevMode()->bytes();
  TSVisor visor;
  visor.PreparePrinter(p.get());
  // The binding itself changes the block, so the refused writes are compared with the state after
  // it; the last check of the test confirms that the two states differ.
  const QByteArray prepared = p->GetSetup().GetDevMode()->bytes();
  StandInDriver driver;
  TPrintDC dc(driver);
  // One byte past the private part, far past it, and negative. The first would start a value in
  // the last byte of the public part, and the negative one beyond the end of the block.
  for (int offset : {VirtualPrinterProfile::kPrivateSize + 1, 3000, -8}) {
    SCOPED_TRACE(offset);
    driver.reportedOffset = offset;
    visor.ReadParamOffsets(dc);
    visor.SetVDMParamValue(*p, 306, 77);
    visor.SetVDMParamValue(*p, 304, 77);
    EXPECT_EQ(p->GetSetup().GetDevMode()->bytes(), prepared);
  }
  // The whole private part is writable: an offset of its full size lands on its first bytes.
  driver.reportedOffset = VirtualPrinterProfile::kPrivateSize;
  // Reads the offsets again, as the supervisor goes on using the kept ones until then. With the
  // full private size the value starts at end() minus that size, which is byte 156, where the
  // private part begins.
  visor.ReadParamOffsets(dc);
  visor.SetVDMParamValue(*p, 306, 77);
  EXPECT_EQ(p->GetSetup().GetDevMode()->i32(156), 77);
  EXPECT_NE(before, prepared);
}

TEST_F(TSVisorTest, PacketsLongerThanTheLengthWordTravelWithTheCallsSize) {
  // No printer is bound, and SendEscape still goes to the context's driver, with one packet a
  // call.
  TSVisor visor;
  StandInDriver driver;
  TPrintDC dc(driver);
  QByteArray big(81920, '\x5A');
  // A negative length is refused before a packet is built, so the driver sees nothing.
  EXPECT_LT(visor.SendEscape(dc, 6097, -1, big.data(), nullptr, false), 0);
  EXPECT_TRUE(driver.packets.isEmpty());
  // The length word counts the payload and the 4 bytes of command and result. 65531 + 4 is 65535,
  // the largest value a 16-bit word can hold.
  EXPECT_GT(visor.SendEscape(dc, 6097, 65531, big.data(), nullptr, false), 0);
  ASSERT_EQ(driver.packets.size(), 1);
  EXPECT_EQ(ByteRecord(driver.packets[0]).u16(0), 65535);
  // 80 KB: the length word says 0xFFFF and the call carries all of it.
  EXPECT_GT(visor.SendEscape(dc, 6116, 81920, big.data(), nullptr, false), 0);
  ASSERT_EQ(driver.packets.size(), 2);
  EXPECT_EQ(driver.packets[1].size(), 81920 + 6);
  EXPECT_EQ(ByteRecord(driver.packets[1]).u16(0), 65535);
  // The payload starts at byte 6, so its last byte is at 81920 + 5; finding the fill byte there
  // shows that nothing was cut off.
  EXPECT_EQ(driver.packets[1].at(81920 + 5), '\x5A');

  // An empty payload is a 6-byte packet with length word 4.
  int result = 0;
  EXPECT_GT(visor.SendEscape(dc, 6094, 0, nullptr, &result, false), 0);
  EXPECT_EQ(driver.packets.last().size(), 6);
  // Only the command and result words are counted, not the length word itself, so a 6-byte packet
  // says 4.
  EXPECT_EQ(ByteRecord(driver.packets.last()).u16(0), 4);
  EXPECT_EQ(ByteRecord(driver.packets.last()).i16(2), 6094);
  EXPECT_EQ(result, 1);
  // A device context without a driver of its own does not support the escape.
  TPrintDC pdf(qEnvironmentVariable("TANDREL_TEST_HOME") + QStringLiteral("/plain.pdf"), QSizeF(100, 100), 300);
  // Set to 7 beforehand to show that an unsupported escape resets the result to 0 and does not
  // leave it alone.
  result = 7;
  EXPECT_EQ(visor.SendEscape(pdf, 6094, 0, nullptr, &result, false), 0);
  EXPECT_EQ(result, 0);
}

TEST_F(TSVisorTest, FailedEscapesAreLoggedAndRetriedOnceWhileLogging) {
  // The payload column is the first byte after the call: 'A' when one of the calls succeeded, 'x'
  // when the caller's buffer must stay as it was.
  struct Case {
    bool logging;
    int failures;
    int calls;
    QStringList lines;
    char payload;
  };
  // In the second row the first call fails, the retry succeeds and both are logged. In the third
  // the retry fails too, and there is no further attempt. Without a log file, as in the first row,
  // a failure is neither retried nor logged.
  const Case cases[] = {
      {false, 1, 1, {}, 'x'},
      {true, 1, 2, {"Send escape failed with return code: -5", "Resend data (SenEscape) succeeded with return code: 1"}, 'A'},
      {true, 2, 2, {"Send escape failed with return code: -5", "Send escape failed with return code: -5"}, 'x'},
      {true, 0, 1, {}, 'A'},
  };
  const QString logFile = qEnvironmentVariable("TANDREL_TEST_HOME") + QStringLiteral("/driver.log");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.failures);
    QFile::remove(logFile);
    // The name of the log file is the switch: an empty name turns off both the log and the retry.
    DriverLogFileName = c.logging ? logFile : QString();
    TSVisor visor;
    StandInDriver driver;
    TPrintDC dc(driver);
    driver.failures = c.failures;
    char payload[4] = {'x', 0, 0, 0};
    // 99 is a value the driver does not answer with, so it shows whether the result was written at
    // all.
    int result = 99;
    const int answer = visor.SendEscape(dc, 6133, 4, payload, &result, false);
    EXPECT_EQ(answer, c.failures > 0 ? -5 : 1);  // the first call's value, even after a good retry
    EXPECT_EQ(driver.packets.size(), c.calls);
    QStringList lines;
    QFile log(logFile);
    // The file was removed above, so when nothing was logged it does not open and the list stays
    // empty.
    if (log.open(QIODevice::ReadOnly))
      for (const QByteArray& line : log.readAll().split('\n'))
        if (!line.trimmed().isEmpty()) lines.append(QString::fromUtf8(line));
    ASSERT_EQ(lines.size(), c.lines.size());
    for (int i = 0; i < lines.size(); ++i) EXPECT_TRUE(lines[i].contains(c.lines[i])) << lines[i].toStdString();
    EXPECT_EQ(payload[0], c.payload);
    // The result word and the payload come back together: after a good call the result is 1, after
    // failures alone it keeps the 99.
    EXPECT_EQ(result, c.payload == 'A' ? 1 : 99);
  }
}

TEST_F(TSVisorTest, PageSentThroughTheSupervisorIsRenderedAndLogged) {
  const QString name = QStringLiteral("Tandrel Thermal 300");  // the 64-bit family: ExtEscape and the negated re-send
  auto p = printer(name);
  TSVisor visor;
  visor.PreparePrinter(p.get());
  auto driver = printers_->createLabelDriver(name, p->GetSetup().GetDevMode());
  TPrintDC dc(*driver);
  // The document and the page are opened ahead of the escapes, and the drawing is read back only
  // after EndPage.
  ASSERT_GT(dc.StartDoc(QStringLiteral("supervisor page")), 0);
  ASSERT_GT(dc.StartPage(), 0);

  QByteArray header(22, '\0');
  ByteRecord(header).setI16(0, 22);
  ByteRecord(header).setI32(2, 2);
  visor.SendEscape(dc, 6098, 22, header.data(), nullptr, false);
  // A 6094 call without payload asks how many entries the driver wants next and gives the number
  // as the result.
  int required = 0;
  ASSERT_GT(visor.SendEscape(dc, 6094, 0, nullptr, &required, false), 0);
  ASSERT_EQ(required, 1);  // this printer keeps its own clocks: they come first
  // Reads the one entry announced, number 317, in its first word. The next empty call then
  // announces more than one, so the driver moves on once an entry list has been read.
  QByteArray items(3, '\0');
  visor.SendEscape(dc, 6094, 3, items.data(), &required, false);
  EXPECT_EQ(ByteRecord(items).i16(0), 317);
  visor.SendEscape(dc, 6094, 0, nullptr, &required, false);
  EXPECT_GT(required, 1);

  // Sends the 110-byte element header with the rectangle in the words at 8, 10, 12 and 14. It goes
  // ahead of the box, line or bitmap record that belongs to it.
  auto element = [&](int left, int top, int right, int bottom) {
    QByteArray h(110, '\0');
    const ByteRecord r(h);
    r.setI16(0, 110);
    r.setI16(8, left), r.setI16(10, top), r.setI16(12, right), r.setI16(14, bottom);
    int reply = 0;
    visor.SendEscape(dc, 6095, 110, h.data(), &reply, false);
    EXPECT_EQ(reply, 1);
  };
  element(20, 20, 220, 120);
  QByteArray box(16, '\0');
  // Both thickness words are 5. The box starts at column 20, so its left side covers columns 20 to
  // 24, and the checks below find 24 black and 25 white.
  ByteRecord(box).setI16(0, 16), ByteRecord(box).setI16(2, 5), ByteRecord(box).setI16(4, 5);
  visor.SendEscape(dc, 6096, 16, box.data(), nullptr, false);
  element(20, 200, 420, 210);
  QByteArray line(18, '\0');
  ByteRecord(line).setI16(0, 18), ByteRecord(line).setI16(2, 200);
  visor.SendEscape(dc, 6129, 18, line.data(), nullptr, false);
  element(300, 20, 308, 28);
  QByteArray bitmap(14, '\0');  // 8 x 8, one bit a pixel: a black frame row, white rows below
  // Works on the buffer of the 14-byte header, so the fields are set before the append calls,
  // which may move that buffer.
  const ByteRecord b(bitmap);
  // Width 8, height 8, 2 bytes a row and 16 bytes of pixels (8 x 2). With the header that makes
  // the 30 bytes named in the log.
  b.setI16(0, 15), b.setI16(2, 8), b.setI16(4, 8), b.setI16(6, 2), b.setI32(10, 16);
  // The length 2 is given because the text constructor would stop at the first NUL and append
  // nothing. Zero bits print black, 0xFF bytes white.
  bitmap.append(QByteArray("\x00\x00", 2));
  for (int row = 1; row < 8; ++row) bitmap.append(QByteArray("\xFF\xFF", 2));
  visor.SendEscape(dc, 6116, static_cast<int>(bitmap.size()), bitmap.data(), nullptr, false);
  ASSERT_GT(dc.EndPage(), 0);

  // The bitmap's top row lies at y 20, its white rows from y 21 on, so (303, 20) is black and
  // (303, 22) is not.
  const QImage page(driver->pageFiles().first());
  auto black = [&](int x, int y) { return qGray(page.pixel(x, y)) < 128; };
  EXPECT_TRUE(black(20, 20));
  EXPECT_TRUE(black(24, 60));
  EXPECT_FALSE(black(25, 60));
  EXPECT_TRUE(black(100, 205));
  EXPECT_TRUE(black(303, 20));
  EXPECT_FALSE(black(303, 22));
  const QString log = driver->log().join('\n');
  // The lines follow the order of the sends. "6096 done" comes from the negated re-send that this
  // printer's family gets after the answer.
  for (const char* expected : {"6098 22 bytes", "6094 3 bytes: cycle 1 requires 317", "6095 110 bytes", "6096 16 bytes: box thickness 5 x 5",
                               "6129 18 bytes: line 200", "6116 30 bytes: bitmap 8 x 8", "6096 done"})
    EXPECT_TRUE(log.contains(QLatin1String(expected))) << expected;
}

TEST_F(TSVisorTest, CapabilityRecordsComeFromTheDriverOrThePlainDefaults) {
  auto thermal = printer(QStringLiteral("Tandrel Thermal 203"));
  TSVisor visor;
  visor.PreparePrinter(thermal.get());
  auto dc = contextOf(*thermal);
  // Fills the shape, graphics and draw-mode records in one go; the getters below only return what
  // was kept.
  visor.ReadCapabilities(*dc);
  // As the shipped profile gives them.
  EXPECT_EQ(word(visor.GetBox(), 2), 1);
  EXPECT_EQ(word(visor.GetBox(), 12), 99);
  EXPECT_EQ(dword(visor.GetLine(), 14), 1);
  EXPECT_EQ(word(visor.GetEllipse(), 2), 0);
  EXPECT_EQ(word(visor.GetInverse(), 2), 1);
  EXPECT_EQ(visor.GetDrawMode(), 2);
  EXPECT_TRUE(visor.PrintsEmptyElements());
  EXPECT_EQ(visor.GetGraphicsMode(), 1);
  EXPECT_FALSE(visor.FullColorGraphics());
  EXPECT_TRUE(visor.IsHalftone()) << "parameter 497 answers 1";
  EXPECT_FALSE(visor.TurnsOutput());
  EXPECT_TRUE(visor.ElementNumbersAreIDs());
  EXPECT_EQ(visor.GetBox().size(), 32);
  EXPECT_EQ(visor.GetLine().size(), 20);
  EXPECT_EQ(visor.GetEllipse().size(), 24);
  EXPECT_EQ(visor.GetInverse().size(), 12);

  // A printer that is not the maker's: the plain defaults.
  TVoraBasePrinter plain;
  const DevMode office(QStringLiteral("Office"), 64);
  plain.GetSetup().SetDevMode(&office);
  // The same supervisor is bound again, so values from the thermal printer would show if they were
  // left over: halftone and element IDs have to go from true to false.
  visor.PreparePrinter(&plain);
  StandInDriver driver;
  TPrintDC officeDC(driver);
  visor.ReadCapabilities(officeDC);
  // The recording driver would have kept a packet for each escape, so an empty list shows that the
  // defaults are set without a question to the driver.
  EXPECT_TRUE(driver.packets.isEmpty()) << "nothing is asked";
  EXPECT_EQ(word(visor.GetBox(), 2), 1);
  EXPECT_EQ(word(visor.GetBox(), 14), 9999);
  EXPECT_EQ(word(visor.GetEllipse(), 8), 2);
  EXPECT_EQ(word(visor.GetInverse(), 2), 1);
  EXPECT_EQ(visor.GetGraphicsMode(), 1);
  EXPECT_EQ(word(visor.GetGraphics(), 4), -1);
  EXPECT_EQ(visor.GetDrawMode(), 2);
  EXPECT_FALSE(visor.IsHalftone());
  EXPECT_FALSE(visor.ElementNumbersAreIDs());
}

TEST_F(TSVisorTest, NewSupervisorsHoldShapeRecordsWithoutSupport) {
  const TSVisor visor;
  // The first word is the record's size, 32 for the box. The word at 2 is 0 here, while
  // ReadCapabilities sets it to 1 even for a plain printer.
  EXPECT_EQ(word(visor.GetBox(), 0), 32);
  EXPECT_EQ(word(visor.GetBox(), 2), 0);
  EXPECT_EQ(word(visor.GetBox(), 4), 2);
  EXPECT_EQ(word(visor.GetLine(), 12), 9999);
  EXPECT_EQ(dword(visor.GetEllipse(), 14), 1);
}

// The RFID printer's tag types (1: no data-field list, flags 0x0184; 2: fields 1 and 4 of the
// field types 1, 2, 4; 3: unique ID only) as the supervisor reads them at printer binding.
TEST_F(TSVisorTest, RFIDTagAndFieldTypesComeFromTheDriver) {
  auto rfid = printer(QStringLiteral("Tandrel RFID 600"));
  TSVisor visor;
  visor.PreparePrinter(rfid.get());
  // The tag lists are loaded here. The null context is allowed: the records still come from the
  // driver of the bound printer.
  visor.ChangePrinter(rfid.get(), nullptr);
  EXPECT_EQ(visor.GetRFIDTagTypeCount(), 3);
  ASSERT_TRUE(visor.GetRFIDinfo(2));
  EXPECT_EQ(visor.GetRFIDinfo(2)->size(), TSVisor::kRFIDTagSize);
  // The tag's name lies at byte 18 in a field of 32. The const_cast serves ByteRecord, which wants
  // a writable array; nothing is written.
  EXPECT_EQ(ByteRecord(*const_cast<QByteArray*>(visor.GetRFIDinfo(2))).text(18, 32), "EPC Gen2");
  EXPECT_FALSE(visor.GetRFIDinfo(9)) << "a missing ID after a found one";
  EXPECT_FALSE(visor.GetRFIDinfo(-1));

  // A tag type without a data-field list still counts as one field type, while an unknown tag type
  // counts as none.
  EXPECT_EQ(visor.GetNumOfRFIDFieldTypesForTag(1), 1);
  EXPECT_EQ(visor.GetRFIDFieldTypesForTag(2), (std::vector<uint32_t>{1, 4}));
  EXPECT_EQ(visor.GetNumOfRFIDFieldTypesForTag(2), 2);
  EXPECT_EQ(visor.GetNumOfRFIDFieldTypesForTag(9), 0);

  // The flags of tag type 1, 0x0184, are made of 0x0100, 0x0080 and 0x0004. The bit 0x0010 is
  // missing, so data cannot be read, but the unique ID alone is enough for read support.
  EXPECT_TRUE(visor.IsUniqueIDSupported(1));
  EXPECT_FALSE(visor.IsDataReadSupported(1)) << "0x0010 is not set";
  EXPECT_TRUE(visor.IsReadSupportAvailable(1));
  EXPECT_FALSE(visor.IsUniqueIDSupported(2)) << "a tag type with a data-field list";
  EXPECT_TRUE(visor.IsDataReadSupported(2)) << "field type 1 reads";
  EXPECT_FALSE(visor.IsReadSupportAvailable(9));

  // A printer without an encoder reports none, and the lists go with the printer.
  auto thermal = printer(QStringLiteral("Tandrel Thermal 203"));
  // The same supervisor moves on to a printer without an encoder, so the three tag types read
  // before have to disappear.
  visor.PreparePrinter(thermal.get());
  visor.ChangePrinter(thermal.get(), nullptr);
  EXPECT_EQ(visor.GetRFIDTagTypeCount(), 0);
  EXPECT_FALSE(visor.GetRFIDinfo(1));
}

// The print parameters a driver lists, or the cut parameter made from its batch record when it
// lists none.
TEST_F(TSVisorTest, PrintParametersComeFromTheListOrTheBatchRecord) {
  struct Case {
    const char* name;
    const char* sections;
    int count;
    int repeat, value, separateLast;
  };
  // All four drivers have a batch record. The listed parameter wins over it with value 4, not 5.
  // Without a list, "1 5 1" gives repeat 1, value 5 and separate last 1; a zero in either of the
  // first two numbers gives no parameter.
  const Case cases[] = {
      {"Listed", "[PrintParameters]\nParam1=Cut|0|306|4|1\n[Capabilities]\nBatch=1 5 1\n", 1, 0, 4, 1},
      {"MadeFromTheBatch", "[Capabilities]\nBatch=1 5 1\n", 1, 1, 5, 1},
      {"NoLabelsPerBatch", "[Capabilities]\nBatch=1 0 1\n", 0, 0, 0, 0},
      {"NoBatch", "[Capabilities]\nBatch=0 5 1\n", 0, 0, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const QString name = QStringLiteral("Params %1").arg(QLatin1String(c.name));
    // The profile text ends with a line break, so the case's sections can be appended as they are.
    addProfiles({{name, profileText(name, 4, false) + QLatin1String(c.sections)}});
    auto p = printer(name);
    TSVisor visor;
    visor.PreparePrinter(p.get());
    visor.ChangePrinter(p.get(), nullptr);
    ASSERT_EQ(visor.GetPrintParamsCount(), c.count);
    if (c.count == 0) {
      EXPECT_FALSE(visor.FindPrintParam(TSVisor::kCutParameter));
      continue;
    }
    const QByteArray param = visor.GetPrintParams(0);
    EXPECT_EQ(param.size(), TSVisor::kPrintParamSize);
    EXPECT_EQ(word(param, 18), c.repeat);
    EXPECT_EQ(word(param, 20), TSVisor::kCutParameter);
    EXPECT_EQ(word(param, 22), c.value);
    EXPECT_EQ(word(param, 24), c.separateLast);
    EXPECT_TRUE(visor.FindPrintParam(TSVisor::kCutParameter));
    // An index past the end gives an empty record, so a caller can test for that.
    EXPECT_TRUE(visor.GetPrintParams(1).isEmpty());
  }
}

TEST_F(TSVisorTest, DriverInformationSynchronousPrintingPalettesAndExportVariants) {
  addProfiles({{QStringLiteral("colour"),
                profileText(QStringLiteral("Colour"), 4, false) +
                    QStringLiteral("[Driver]\nFamily=Colour family\n[Synchronous]\nSupported=1\n"
                                   "[Colors]\nFront=0x0000FF 0x00FF00\nBack=0xFF0000\n"
                                   "[Export]\nVariant1=Form A|0\nVariant2=Slot B|1\nVariant3=Slot,C|1\n")}});
  auto colour = printer(QStringLiteral("Colour"));
  TSVisor visor;
  visor.PreparePrinter(colour.get());
  visor.ChangePrinter(colour.get(), nullptr);
  EXPECT_TRUE(visor.IsSynchPrintSupported());
  // Held in a variable of its own because ByteRecord works on an array it can write to.
  QByteArray family = visor.GetFamilyRecord();
  EXPECT_EQ(ByteRecord(family).text(2, 32), "Colour family");
  EXPECT_EQ(visor.GetGeneralInfo().size(), TSVisor::kGeneralInfoSize);
  // The argument picks the palette: false gives the two front colours in the order of the profile,
  // true the single back colour.
  ASSERT_EQ(visor.GetNumOfSupportedColors(false), 2);
  EXPECT_EQ(visor.GetSupportedColors(false)[1].GetValue(), 0x00FF00u);
  ASSERT_EQ(visor.GetNumOfSupportedColors(true), 1);
  EXPECT_EQ(visor.GetSupportedColors(true)[0].GetValue(), 0xFF0000u);
  QString list;
  // The return value counts all three variants, but the text lists only the two marked 1. Each
  // name is quoted, so the comma inside "Slot,C" does not split it.
  EXPECT_EQ(visor.GetExportVariantsList(list), 3);
  EXPECT_EQ(list, QStringLiteral("\"Slot B\",\"Slot,C\""));
}

// A plain printer after one of the maker's holds nothing of the driver it replaced, and its copies
// are the spooler's.
TEST_F(TSVisorTest, APlainPrinterAfterAMakersDriverHoldsPlainRecords) {
  QMap<QString, QString> profiles;
  // MaxCopies is put in front of the [Parameters] heading and so falls into the [Printer] section
  // above it.
  for (const auto& [name, copies] : {std::pair{"Copies 0", 0}, {"Copies 5", 5}})
    profiles[QLatin1String(name)] = profileText(QLatin1String(name), 4, false)
                                        .replace(QStringLiteral("[Parameters]"), QStringLiteral("MaxCopies=%1\n[Parameters]").arg(copies));
  addProfiles(profiles);
  struct Case {
    const char* printer;
    int copies;
  };
  // A limit of 0 and a printer the spooler does not know both end as 9999; a real limit such as 5
  // is taken as it is.
  for (const Case& c : {Case{"Copies 0", 9999}, Case{"Copies 5", 5}, Case{"Not installed", 9999}}) {
    SCOPED_TRACE(c.printer);
    auto thermal = printer(QStringLiteral("Tandrel Thermal 203"));
    TSVisor visor;
    visor.PreparePrinter(thermal.get());
    visor.ChangePrinter(thermal.get(), nullptr);
    // Makes sure that the maker's driver left something behind, since otherwise the empty records
    // below would show nothing.
    ASSERT_NE(word(visor.GetFonts(), 2), 0);
    ASSERT_EQ(visor.GetPrintParamsCount(), 1);

    // The printer's own DEVMODE has no signature of the maker's drivers.
    TVoraBasePrinter plain;
    // The name stays with the printer when its DEVMODE is replaced, and the copies are looked up
    // under that name.
    plain.SetPrinter(QStringLiteral("winspool"), QLatin1String(c.printer), QString());
    const DevMode office(QStringLiteral("Office"), 64);
    plain.GetSetup().SetDevMode(&office);
    visor.PreparePrinter(&plain);
    StandInDriver driver;
    TPrintDC officeDC(driver);
    visor.ChangePrinter(&plain, &officeDC);
    EXPECT_FALSE(visor.IsVoraPrinter());
    EXPECT_EQ(dword(visor.GetGeneralData(), 2), c.copies);
    EXPECT_EQ(visor.GetFonts(), QByteArray(TSVisor::kFontsRecordSize, '\0'));
    EXPECT_EQ(visor.GetBarcodes(), QByteArray(TSVisor::kBarcodesSize, '\0'));
    EXPECT_EQ(visor.GetPrintParamsCount(), 0);
    EXPECT_EQ(word(visor.GetBatchRecord(), 2), 0);
    // Compared from byte 2 on, so the leading word of the two records is left out; the font and
    // barcode records above must be zero from their first byte.
    EXPECT_EQ(visor.GetGeneralInfo().mid(2), QByteArray(TSVisor::kGeneralInfoSize - 2, '\0'));
    EXPECT_EQ(visor.GetFamilyRecord().mid(2), QByteArray(TSVisor::kFamilySize - 2, '\0'));
    EXPECT_FALSE(visor.IsSynchPrintSupported());
    EXPECT_EQ(visor.GetMCGraphCount(), 0);
    EXPECT_EQ(visor.GetNumOfSupportedColors(false), 0);
  }
}

// A label that read no batch/cutter record takes its cutter from a maker's driver once.
TEST_F(TSVisorTest, ALabelWithoutACutterRecordTakesTheDriversCutterOnce) {
  struct Case {
    const char* name;
    const char* sections;
    bool cutter;
    int mode, count;
  };
  // "1 5 0" cuts after every 5 labels: mode 1, count 5. Without a batch, parameter 307 decides
  // between a cut at the end, mode 0 with count 1, and no cutter.
  const Case cases[] = {
      {"CutEveryBatch", "[Capabilities]\nBatch=1 5 0\n", true, 1, 5},
      {"CutAtTheEnd", "[Capabilities]\nBatch=0 0 0\n", true, 0, 1},
      {"NoCutter", "[Capabilities]\nBatch=0 0 0\n", false, 0, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const QString name = QStringLiteral("Cutter %1").arg(QLatin1String(c.name));
    // Parameter 307 (cut at the end) reads 1 where the driver cuts at the end.
    QString text = profileText(name, 4, false) + QLatin1String(c.sections);
    // A case with a cutter and mode 0 is the one that cuts at the end. The searched text has to
    // match the line in profileText exactly, or nothing is replaced and 307 keeps the value 0.
    if (c.cutter && c.mode == 0)
      text.replace(QStringLiteral("Param2=307|3|0|4|"), QStringLiteral("Param2=307|3|1|0|"));
    addProfiles({{name, text}});
    auto p = printer(name);
    TSVisor visor;
    visor.PreparePrinter(p.get());
    TLabelSettings settings;
    settings.bCutter = false;
    settings.CutMode = 0;
    settings.CutCount = 1;
    // The label takes the driver's cutter only while this flag is set, so the test relies on new
    // settings having it.
    ASSERT_TRUE(settings.bNoBatchCutRecord);
    visor.ChangePrinter(p.get(), nullptr, &settings);
    EXPECT_EQ(settings.bCutter, c.cutter);
    EXPECT_EQ(settings.CutMode, c.mode);
    EXPECT_EQ(settings.CutCount, c.count);
    // Cleared in all three cases, also when the driver has no cutter, so the question is settled
    // by the first binding.
    EXPECT_FALSE(settings.bNoBatchCutRecord);
    // Once taken, a later binding leaves the label's cutter alone.
    settings.CutCount = 9;
    visor.ChangePrinter(p.get(), nullptr, &settings);
    EXPECT_EQ(settings.CutCount, 9);
  }
}
