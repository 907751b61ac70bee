// The settings record: every value comes back in every form, a missing or damaged numbered stream
// gives its defaults while the rest still reads, and the password is only ever stored as a hash.
#include "core/PasswordScrambler.h"
#include "label/TLabel.h"
#include "platform/ByteStream.h"
#include "platform/TBitmap.h"
#include "platform/TMemoryDC.h"
#include "support/LabelPrinter.h"
#include "support/RecordForms.h"

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <limits>
#include <set>
#include <string>

namespace {

using recordforms::Form;
using recordforms::RoundTrip;

// The settings record of a label in the binary form, one byte array per numbered stream.
struct BinaryRecord {
  // Indexed by stream number. An empty array means that the stream has no bytes, and load() then
  // treats it as missing, stream 0 excepted.
  std::array<QByteArray, TIO::kStreamCount> streams;

  // Replaces all streams at once, so one record can be saved again without leftovers of the
  // earlier save. Save also gets the label itself, since what it writes depends on the label's
  // version and on its printer side as well as on the settings.
  void save(TLabel& label) {
    streams = recordforms::WriteStreams([&label](TIO& io) { label.GetSettings().Save(io, &label); });
  }
  // Streams left empty are unbound, as in a file of a version without them.
  void load(TLabel& label, const std::set<int>& without = {}) const {
    // Declared before io and so destroyed after it: io is handed raw pointers to these inputs,
    // which must live as long as it does.
    std::array<std::unique_ptr<MemoryByteInput>, TIO::kStreamCount> inputs;
    TIO io;
    for (int n = 0; n < TIO::kStreamCount; ++n) {
      inputs[n] = std::make_unique<MemoryByteInput>(streams[n]);
      // Stream 0 is bound even when it holds no bytes, as the record starts there. The other
      // streams need bytes to count as present. A number in without hides a stream from this load
      // and leaves its bytes in the record for a later one.
      if ((n == 0 || !streams[n].isEmpty()) && !without.count(n))
        io.AttachInStream(n, inputs[n].get());
    }
    // Nothing is caught here. A record that ends too early reaches the test as the TIOError of
    // Load, with the label left as far as it was read.
    label.GetSettings().Load(io, &label);
  }
  // Puts other values into stream n.
  void replace(int n, const std::function<void(TIO&)>& write) {
    // The bytes are written through stream 0 of a TIO of their own and filed under n afterwards,
    // so a write callback never has to select a stream. The old content of stream n is replaced as
    // a whole, not patched.
    auto bytes = std::make_shared<QByteArray>();
    MemoryByteOutput out(bytes);
    {
      // The inner block ends io before the bytes are copied, so they are taken once the writer is
      // done with them.
      TIO io;
      io.AttachOutStream(0, &out);
      write(io);
    }
    streams[n] = *bytes;
  }
};

// Values other than the defaults in every stream of the record.
void FillSettings(TLabelSettings& s) {
  // A value that gets lost on the way must not look like one that was read, so the fields checked
  // later are mostly set away from what a new label holds.
  s.Title = "Title", s.Description = "Description", s.Author = "Author";
  s.PageSizeX = 21000, s.PageSizeY = 29700, s.LabelSizeX = 7000, s.LabelSizeY = 3500;
  s.LabelOffsetX = 120, s.LabelOffsetY = 80, s.WebX = 3, s.WebY = 8, s.GapX = 250, s.GapY = 30;
  s.RadiusX = 400, s.RadiusY = 300, s.PrintQuality = 203, s.PaperFormat = 9, s.PaperSizeX = 21000, s.PaperSizeY = 29700;
  s.LabelDimensions = TUnit::Mm;
  // Plain lengths count hundredths of a millimetre, so LabelSizeX 7000 and 70.0 mm are the same
  // width, and LabelOffsetY 80 is 0.8 mm. The corner differs: RadiusY 300 goes with 1.5 mm,
  // because the unit value holds half of the plain one.
  s.ULabelSizeX = TUnit(TUnit::Mm, 70.0, 300);
  s.ULabelOffsetY = TUnit(TUnit::Mm, 0.8, 300);
  s.URadiusY = TUnit(TUnit::Mm, 1.5, 300);
  s.DefaultQuantity = 12, s.bPrnPages = true, s.bEnableCopies = true, s.bUseDefaultPrinter = true, s.bSheetLayout = true;
  s.bFormPrinting = true, s.FormFileName = "form.frm";
  s.nLabelParts = 3, s.bDesignLocked = true, s.PrintOrder = 5;
  s.BatchMode = 2, s.BatchCount = 7, s.BatchTextA = "A", s.bBatchFlag = true, s.BatchValue = TVoraContents(QStringLiteral("V"));
  // The negative BatchSize shows that the sign survives the narrower type in the record: a short
  // of -2 taken as unsigned would come back as 65534.
  s.BatchTextB = "B", s.BatchSize = -2, s.bPartFlagA = true, s.bPartFlagC = true, s.bHeaderLabel = true;
  s.HeaderQuantity = 9999, s.bTailLabel = true, s.TailQuantity = -5, s.bMultiband = true, s.nBands = 4, s.Overlap = 60;
  s.UOverlap = TUnit(TUnit::Mm, 0.6, 300), s.ULabelOffsetR = TUnit(TUnit::Mm, 2.5, 300), s.bReserved = true;
  s.RevisionHistory = {"1,\"first\"", "2,\"second\""}, s.nRevisions = 2;
  s.StockType = "Avery", s.StockName = "L7160", s.bLinkedToStock = true, s.bMergeDevMode = false;
  // CurrentSide stays 0 although the label is double-sided. Side 1 would make it show its back,
  // whose offsets are mirrored, and the offsets set above would not be the front's any more.
  s.bDoubleSided = true, s.CurrentSide = 0;
  s.bMergeGraphics = true, s.bUseLabelDriver = false, s.bCutter = true, s.CutMode = 1, s.CutCount = 5;
  s.CutTextA = "cut", s.bCutFlag = true, s.CutValue = TVoraContents(QStringLiteral("W")), s.CutTextB = "b", s.bCutMultiple = true;
  s.bVariableLabelSize = true, s.UVariableMargin = TUnit(TUnit::Mm, 1.2, 300), s.VariableMargin = 120;
  // A horizontal line keeps its place in Y and a vertical one in X, with the other coordinate 0.
  // UPos repeats that place in the unit: 1500 is 15.0 mm and 900 is 9.0 mm.
  s.GuideLines = {TGuideLine{TLPoint(0, 1500), TUnit(TUnit::Mm, 15.0, 300), true},
                  TGuideLine{TLPoint(900, 0), TUnit(TUnit::Mm, 9.0, 300), false}};
}

// The flag binary matters for two lists, the revision history and the saved-by entries, which come
// back from the binary form and stay empty after the text and XML forms.
void ExpectFilled(const TLabelSettings& s, bool binary) {
  EXPECT_EQ(s.Title, "Title");
  EXPECT_EQ(s.Author, "Author");
  // FillSettings does not set SummaryTitle, so this text can only have come from Title on the way
  // through Save and Load.
  EXPECT_EQ(s.SummaryTitle.GetWide(), QStringLiteral("Title"));
  EXPECT_EQ(s.LabelSizeX, 7000);
  EXPECT_EQ(s.LabelOffsetY, 80);
  EXPECT_EQ(s.WebY, 8);
  EXPECT_EQ(s.RadiusY, 300);
  EXPECT_EQ(s.PaperSizeY, 29700);
  EXPECT_EQ(s.LabelDimensions, TUnit::Mm);
  EXPECT_DOUBLE_EQ(s.ULabelSizeX.GetValue(), 70.0);
  EXPECT_DOUBLE_EQ(s.URadiusY.GetValue(), 1.5);
  EXPECT_EQ(s.ULabelSizeX.GetUnit(), TUnit::Mm);
  EXPECT_EQ(s.DefaultQuantity, 12);
  EXPECT_TRUE(s.bPrnPages && s.bEnableCopies && s.bUseDefaultPrinter && s.bSheetLayout);
  EXPECT_TRUE(s.bFormPrinting);
  EXPECT_EQ(s.FormFileName, "form.frm");
  EXPECT_EQ(s.nLabelParts, 3);
  EXPECT_TRUE(s.bDesignLocked);
  EXPECT_EQ(s.PrintOrder, 5);
  EXPECT_EQ(s.BatchCount, 7);
  EXPECT_EQ(s.BatchValue.GetWide(), QStringLiteral("V"));
  EXPECT_EQ(s.BatchTextB, "B");
  EXPECT_EQ(s.BatchSize, -2);  // written short, read as int
  EXPECT_EQ(s.HeaderQuantity, 9999);
  EXPECT_EQ(s.TailQuantity, -5);
  // FillSettings leaves bPartFlagB alone, between two flags that are set. A read that swaps it
  // with either neighbour fails here.
  EXPECT_TRUE(s.bPartFlagA && !s.bPartFlagB && s.bPartFlagC && s.bHeaderLabel && s.bTailLabel && s.bMultiband);
  EXPECT_EQ(s.nBands, 4);
  EXPECT_EQ(s.Overlap, 60);
  EXPECT_DOUBLE_EQ(s.ULabelOffsetR.GetValue(), 2.5);
  EXPECT_TRUE(s.bReserved);
  // New settings start with this flag true, and a record without stream 17 ends with it true as
  // well. False therefore shows that the batch part was really read.
  EXPECT_FALSE(s.bNoBatchCutRecord);
  EXPECT_EQ(s.ProgramVersion, "5.4.1");
  EXPECT_TRUE(s.NewerFeaturesText.isEmpty());
  EXPECT_EQ(s.RevisionHistory, binary ? (std::vector<QByteArray>{"1,\"first\"", "2,\"second\""}) : std::vector<QByteArray>{});
  EXPECT_EQ(s.StockName, "L7160");
  EXPECT_TRUE(s.bLinkedToStock);
  EXPECT_FALSE(s.bMergeDevMode);
  EXPECT_TRUE(s.bDoubleSided);
  EXPECT_TRUE(s.bMergeGraphics);
  EXPECT_FALSE(s.bUseLabelDriver);
  EXPECT_EQ(s.CutCount, 5);
  EXPECT_EQ(s.CutValue.GetWide(), QStringLiteral("W"));
  EXPECT_TRUE(s.bCutMultiple);
  EXPECT_TRUE(s.bVariableLabelSize);
  EXPECT_DOUBLE_EQ(s.UVariableMargin.GetValue(), 1.2);
  EXPECT_EQ(s.VariableMargin, 120);
  // An ASSERT, because the lines below index the list. On failure it leaves this function, and the
  // caller carries on with its own checks.
  ASSERT_EQ(s.GuideLines.size(), 2u);
  EXPECT_EQ(s.GuideLines[0].Point, TLPoint(0, 1500));
  EXPECT_FALSE(s.GuideLines[1].bHorizontal);
  EXPECT_EQ(s.GuideLines[1].Point, TLPoint(900, 0));
  EXPECT_DOUBLE_EQ(s.GuideLines[1].UPos.GetValue(), 9.0);
  // FillSettings adds no such entry. The one found in the binary form was put there by Save for
  // this program.
  EXPECT_EQ(s.SavedBy.size(), binary ? 1u : 0u);
}

// The parameter is the form of the record, so each test body below runs once for binary, text and
// XML with the same expectations.
class SettingsRecordForms : public ::testing::TestWithParam<Form> {};

TEST_P(SettingsRecordForms, EveryValueComesBack) {
  TLabel written;
  FillSettings(written.GetSettings());
  written.GetSettings().SetPassword("secret");
  TLabel read;
  // The reading label is separate from the written one, so whatever the checks find in it has
  // passed through the record.
  RoundTrip(
      GetParam(), [&](TIO& io) { written.GetSettings().Save(io, &written); },
      [&](TIO& io) { read.GetSettings().Load(io, &read); });
  ExpectFilled(read.GetSettings(), GetParam() == Form::Binary);
  EXPECT_TRUE(read.GetSettings().HasPassword());
  EXPECT_TRUE(read.GetSettings().CheckPassword("secret"));
  // One letter in the other case is enough to be refused: the comparison does not fold case.
  EXPECT_FALSE(read.GetSettings().CheckPassword("Secret"));
}

// Both labels are constructed with true and the writer is filled completely. The label size and
// guide lines arrive, while the design lock and the part count stand at their defaults, although
// true and 3 were set on the writer.
TEST_P(SettingsRecordForms, StockKeepsOnlyTheMainValuesAndGuideLines) {
  TLabel written(true);
  FillSettings(written.GetSettings());
  TLabel read(true);
  RoundTrip(
      GetParam(), [&](TIO& io) { written.GetSettings().Save(io, &written); },
      [&](TIO& io) { read.GetSettings().Load(io, &read); });
  const TLabelSettings& s = read.GetSettings();
  EXPECT_EQ(s.LabelSizeX, 7000);
  EXPECT_EQ(s.GuideLines.size(), 2u);
  EXPECT_FALSE(s.bDesignLocked);
  EXPECT_EQ(s.nLabelParts, 1);
}

INSTANTIATE_TEST_SUITE_P(Forms, SettingsRecordForms, ::testing::Values(Form::Binary, Form::Text, Form::Xml),
                         [](const auto& info) { return recordforms::FormName(info.param); });

// One row for each stream that is left out. The name becomes part of the test's name, so it has to
// be unique in the list and made of letters and digits.
struct MissingStream {
  const char* name;
  int stream;
  // Runs on the settings after the load. FillSettings gave most of these fields other values, so a
  // default found here was not read from the record.
  std::function<void(const TLabelSettings&)> expectDefaults;
};

class SettingsStreamMissing : public ::testing::TestWithParam<MissingStream> {};

TEST_P(SettingsStreamMissing, GivesItsDefaultsAndTheOthersStillRead) {
  TLabel written;
  FillSettings(written.GetSettings());
  // Without a password set here the row for stream 16 would pass even if the stream were read,
  // since a label without one has no password anyway.
  written.GetSettings().SetPassword("secret");
  BinaryRecord record;
  record.save(written);
  TLabel read;
  // The stream is hidden by its number. Its bytes are still in the record, so the writer's side is
  // the same for all rows.
  record.load(read, {GetParam().stream});
  GetParam().expectDefaults(read.GetSettings());
  // The guide lines stand last: whatever went missing before, they are read.
  EXPECT_EQ(read.GetSettings().GuideLines.size(), GetParam().stream == 43 ? 0u : 2u);
  // The label size stands in stream 0, which no row leaves out.
  EXPECT_EQ(read.GetSettings().LabelSizeX, 7000);
}

INSTANTIATE_TEST_SUITE_P(
    Streams, SettingsStreamMissing,
    ::testing::Values(
        MissingStream{"Form", 1, [](const TLabelSettings& s) { EXPECT_FALSE(s.bFormPrinting); }},
        MissingStream{"Parts", 2, [](const TLabelSettings& s) { EXPECT_EQ(s.nLabelParts, 1); }},
        MissingStream{"DesignLock", 7, [](const TLabelSettings& s) { EXPECT_FALSE(s.bDesignLocked); }},
        MissingStream{"PrintOrder", 9, [](const TLabelSettings& s) { EXPECT_EQ(s.PrintOrder, 0); }},
        MissingStream{"Password", 16, [](const TLabelSettings& s) { EXPECT_FALSE(s.HasPassword()); }},
        MissingStream{"Batch", 17,
                      [](const TLabelSettings& s) {
                        // The neutral count is 1, not 0: a label without batch data still has one
                        // batch and one band.
                        EXPECT_EQ(s.BatchCount, 1);
                        EXPECT_EQ(s.nBands, 1);
                        EXPECT_FALSE(s.bHeaderLabel);
                        EXPECT_TRUE(s.bNoBatchCutRecord);
                        // The version text itself stands in stream 17. With that gone, the version
                        // is derived from the streams that are present, and 16 decides although
                        // lower and higher numbers are there too.
                        EXPECT_EQ(s.ProgramVersion, "3.2.2");  // stream 16 is there
                      }},
        MissingStream{"Revisions", 18, [](const TLabelSettings& s) { EXPECT_TRUE(s.RevisionHistory.empty()); }},
        MissingStream{"Stock", 19,
                      [](const TLabelSettings& s) {
                        EXPECT_TRUE(s.StockName.isEmpty());
                        EXPECT_FALSE(s.bMergeDevMode);  // not bUseDefaultPrinter, which the file sets
                      }},
        MissingStream{"Sides", 20, [](const TLabelSettings& s) { EXPECT_FALSE(s.bDoubleSided); }},
        MissingStream{"Cutter", 24,
                      [](const TLabelSettings& s) {
                        // FillSettings wrote false, so true can only be the default.
                        EXPECT_TRUE(s.bUseLabelDriver);
                        EXPECT_EQ(s.CutCount, 1);
                      }},
        MissingStream{"SavedBy", 26, [](const TLabelSettings& s) { EXPECT_TRUE(s.SavedBy.empty()); }},
        MissingStream{"VariableSize", 34, [](const TLabelSettings& s) { EXPECT_EQ(s.VariableMargin, 0); }},
        MissingStream{"GuideLines", 43, [](const TLabelSettings&) {}}),
    [](const auto& info) { return std::string(info.param.name); });

// The one stream kept beside stream 0, and the program version that its presence stands for.
// Stream 44 dates no version and gives the answer for a file older than all the rows. It is used
// as an index, so kStreamCount has to be above 44.
struct InferredVersion {
  int stream;
  const char* version;
};

class SettingsProgramVersion : public ::testing::TestWithParam<InferredVersion> {};

TEST_P(SettingsProgramVersion, ComesFromTheStreamsOfAnOlderFile) {
  TLabel written;
  BinaryRecord record;
  record.save(written);
  std::set<int> without;
  // Starts at 1 because stream 0 must always be there. Stream 17 is among those hidden, which
  // keeps the stored version text from answering instead.
  for (int n = 1; n < TIO::kStreamCount; ++n)
    if (n != GetParam().stream)
      without.insert(n);
  TLabel read;
  // load() takes a stream without bytes for a missing one. Where saving a default label left this
  // stream empty, a single zero byte makes it present, which is what the derived version depends
  // on.
  record.streams[GetParam().stream] = record.streams[GetParam().stream].isEmpty() ? QByteArray(1, '\0') : record.streams[GetParam().stream];
  record.load(read, without);
  EXPECT_EQ(read.GetSettings().ProgramVersion, GetParam().version);
}

INSTANTIATE_TEST_SUITE_P(Streams, SettingsProgramVersion,
                         ::testing::Values(InferredVersion{16, "3.2.2"}, InferredVersion{13, "3.2"},
                                           InferredVersion{11, "3.1"}, InferredVersion{10, "3.0"},
                                           InferredVersion{9, "2.6"}, InferredVersion{7, "2.1.6"},
                                           InferredVersion{6, "2.1.2"}, InferredVersion{5, "2.0.5"},
                                           InferredVersion{4, "2.0.4"}, InferredVersion{2, "2.0.3"},
                                           InferredVersion{1, "2.0"}, InferredVersion{44, "< 2.0"}),
                         [](const auto& info) { return "Stream" + std::to_string(info.param.stream); });

// Stream 17 as this program writes it, with the revision pairs given.
void WriteBatchStream(TIO& io, const std::vector<std::pair<std::string, std::string>>& pairs) {
  // The order and the C++ types both belong to the layout: short{0}, 0L, 0.0 and 0 are written as
  // different types, and changing one would shift everything read after it. The zeros merely fill
  // the places up to the version text.
  io.Write(0, nullptr);
  io.Write(1, nullptr);
  // The three rounds give text, flag, text, text, as the flag goes out ahead of the second text.
  for (int i = 0; i < 3; ++i) {
    if (i == 1)
      io.Write(false, nullptr);
    io.Write("", nullptr, 1);
  }
  io.Write(short{0}, nullptr);
  for (int i = 0; i < 4; ++i)
    io.Write(false, nullptr);
  io.Write(short{0}, nullptr);
  io.Write(false, nullptr);
  io.Write(short{0}, nullptr);
  io.Write(false, nullptr);
  io.Write(1, nullptr);
  io.Write(0L, nullptr);
  for (int i = 0; i < 3; ++i)
    io.Write(0.0, nullptr);
  io.Write(false, nullptr);
  // This text is what the reader reports as ProgramVersion.
  io.Write("6.0", nullptr, 1);
  // The count comes before the pairs and must match them. In each pair the version precedes its
  // description.
  io.Write(static_cast<int>(pairs.size()), nullptr);
  for (const auto& [version, description] : pairs) {
    io.Write(version, nullptr, 1);
    io.Write(description, nullptr, 1);
  }
}

TEST(SettingsRecord, NewerRevisionsOfAFileAreListed) {
  std::vector<std::pair<std::string, std::string>> pairs;
  // The file starts with the revisions this program knows, as the file of a later program would,
  // and the added ones follow. None of the known descriptions may appear in the result.
  for (const TLabelSettings::Revision& known : TLabelSettings::KnownRevisions())
    pairs.emplace_back(known.Version, known.Description);
  pairs.emplace_back("5.5", "A");
  pairs.emplace_back("5.4.1", "not newer");
  pairs.emplace_back("5.6", "B");
  pairs.emplace_back("5.4.1.7", "C");
  TLabel label;
  BinaryRecord record;
  record.save(label);
  record.replace(17, [&](TIO& io) { WriteBatchStream(io, pairs); });
  TLabel read;
  record.load(read);
  EXPECT_EQ(read.GetSettings().NewerFeaturesText, "A\r\nB\r\nC");
  EXPECT_EQ(read.GetSettings().ProgramVersion, "6.0");
}

TEST(SettingsRecord, ThisProgramsRevisionsAreNotNewer) {
  TLabel label;
  BinaryRecord record;
  record.save(label);
  TLabel read;
  // Load has to clear the text of an earlier file. If it merely added newer entries, this one
  // would stay when there are none.
  read.GetSettings().NewerFeaturesText = "left over";
  record.load(read);
  EXPECT_TRUE(read.GetSettings().NewerFeaturesText.isEmpty());
}

// One row for each damaged stream. write produces its whole new content and expect checks what the
// load made of it.
struct DamagedStream {
  const char* name;
  int stream;
  std::function<void(TIO&)> write;
  std::function<void(const TLabelSettings&)> expect;
};

class SettingsStreamDamaged : public ::testing::TestWithParam<DamagedStream> {};

TEST_P(SettingsStreamDamaged, FallsBackAndTheRestReads) {
  TLabel written;
  FillSettings(written.GetSettings());
  BinaryRecord record;
  record.save(written);
  // The replacement happens after the save, so the streams around the damaged one are those of a
  // correct record.
  record.replace(GetParam().stream, GetParam().write);
  TLabel read;
  record.load(read);
  GetParam().expect(read.GetSettings());
  EXPECT_EQ(read.GetSettings().GuideLines.size(), GetParam().stream == 43 ? 0u : 2u);
  // The stock name stands in stream 19, which no row damages. It comes right after the revision
  // stream, so a failed read there must not disturb it.
  EXPECT_EQ(read.GetSettings().StockName, "L7160");
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SettingsStreamDamaged,
    ::testing::Values(
        DamagedStream{"NoParts", 2, [](TIO& io) { io.Write(0, nullptr); },
                      [](const TLabelSettings& s) { EXPECT_EQ(s.nLabelParts, 1); }},
        DamagedStream{"PrintOrderBeyondSeven", 9, [](TIO& io) { io.Write(8, nullptr); },
                      [](const TLabelSettings& s) { EXPECT_EQ(s.PrintOrder, 0); }},
        DamagedStream{"RevisionCountBeyondTheBytes", 18,
                      [](TIO& io) {
                        // The count claims 2147483647 entries and the bytes hold one. The count
                        // has to be checked against what is left in the stream before space is
                        // taken for it.
                        io.Write(0x7FFFFFFF, nullptr);
                        io.Write(6, nullptr);
                        // The cast selects the raw bytes form of Write instead of the text form.
                        // Six bytes are the five letters and the closing zero.
                        io.Write(static_cast<const void*>("first"), 6, nullptr);
                      },
                      [](const TLabelSettings& s) {
                        // The single complete entry is dropped too, and the count goes back to 0
                        // so that it agrees with the empty list.
                        EXPECT_TRUE(s.RevisionHistory.empty());
                        EXPECT_EQ(s.nRevisions, 0);
                      }},
        DamagedStream{"RevisionLengthBeyondTheBlock", 18,
                      [](TIO& io) {
                        io.Write(1, nullptr);
                        // Here the count is right and the length of the entry is wrong. 0x7FFFFFF0
                        // is 15 below the largest int, so adding 16 to it in 32 bits would already
                        // overflow and could slip past a comparison with the block's end.
                        io.Write(0x7FFFFFF0, nullptr);
                        io.Write(static_cast<const void*>("first"), 6, nullptr);
                      },
                      [](const TLabelSettings& s) { EXPECT_TRUE(s.RevisionHistory.empty()); }},
        DamagedStream{"SavedByCountBeyondTheBytes", 26,
                      [](TIO& io) {
                        // A hundred million entries are announced and a single int follows.
                        io.Write(100000000, nullptr);
                        io.Write(10, nullptr);
                      },
                      [](const TLabelSettings& s) { EXPECT_TRUE(s.SavedBy.empty()); }},
        DamagedStream{"GuideLineCountBeyondTheBytes", 43,
                      [](TIO& io) {
                        // The expectation of this row is the guide line count in the test body,
                        // which is 0 for stream 43. Its own check is therefore empty.
                        io.Write(0x7FFFFFFFu, nullptr);
                        io.Write(true, nullptr);
                        io.Write(100L, nullptr);
                        io.Write(1.0, nullptr);
                      },
                      [](const TLabelSettings&) {}},
        DamagedStream{"PasswordHashOfTheWrongSize", 16,
                      [](TIO& io) {
                        // A hashed password is a flag, an empty text in the place of the old
                        // scrambled one, the iteration count, the salt and the hash, the last two
                        // in base64. A hash of the wrong size drops the password although the flag
                        // says there is one.
                        io.Write(true, nullptr);
                        io.Write("", nullptr, 1);
                        io.Write(100000, nullptr);
                        io.Write("c2FsdA==", nullptr, 1);
                        io.Write("aGFzaA==", nullptr, 1);
                      },
                      [](const TLabelSettings& s) { EXPECT_FALSE(s.HasPassword()); }},
        DamagedStream{"PasswordIterationsBeyondTheLimit", 16,
                      [](TIO& io) {
                        // A real salt and hash, made with the fewest iterations to keep the test
                        // quick, leave the iteration count as the one wrong value. Accepting it
                        // would make each password check run 2147483647 rounds.
                        const LabelPassword hash = LabelPassword::Make("x", LabelPassword::kMinIterations);
                        io.Write(true, nullptr);
                        io.Write("", nullptr, 1);
                        io.Write(0x7FFFFFFF, nullptr);
                        io.Write(hash.GetSalt().toBase64().constData(), nullptr, 1);
                        io.Write(hash.GetHash().toBase64().constData(), nullptr, 1);
                      },
                      [](const TLabelSettings& s) { EXPECT_FALSE(s.HasPassword()); }}),
    [](const auto& info) { return std::string(info.param.name); });

// Save looks for an entry of its own product version before it adds one. Two saves by the same
// program give one entry, and a save after another version gives two.
TEST(SettingsRecord, SavedByKeepsOneEntryPerProductVersion) {
  TLabel label;
  BinaryRecord record;
  record.save(label);
  record.save(label);
  TLabel read;
  record.load(read);
  // An ASSERT, since front() on an empty list is undefined. The reference taken from it sees the
  // entry replaced further down, so own is of no use after that.
  ASSERT_EQ(read.GetSettings().SavedBy.size(), 1u);
  const OEMInfo& own = read.GetSettings().SavedBy.front();
  EXPECT_EQ(own.ProductRow, 10);
  EXPECT_STREQ(own.ProductName, "Corvane");
  EXPECT_STREQ(own.ProductVersion, "5.4.1");
  // The time comes from the clock, so the test can only ask that it was set.
  EXPECT_GT(own.SaveTime, 0);
  // Opened and saved by another version first: this program's entry follows it.
  read.GetSettings().SavedBy.front() = OEMInfo(10, "Corvane", "5.3", 1000);
  record.save(read);
  TLabel again;
  record.load(again);
  ASSERT_EQ(again.GetSettings().SavedBy.size(), 2u);
  EXPECT_STREQ(again.GetSettings().SavedBy[0].ProductVersion, "5.3");
  // The entry of the other version passes through load and save unchanged, its time included.
  EXPECT_EQ(again.GetSettings().SavedBy[0].SaveTime, 1000);
  EXPECT_STREQ(again.GetSettings().SavedBy[1].ProductVersion, "5.4.1");
}

TEST(SettingsRecord, OldVersionsTakeTheUnitValuesFromTheLengths) {
  TLabel written;
  // Writer and reader are both set to version 7, so that Load expects the shorter record that Save
  // wrote.
  written.SetVersion(7);
  FillSettings(written.GetSettings());
  BinaryRecord record;
  record.save(written);
  TLabel read;
  read.SetVersion(7);
  // The reader gets a unit that differs from the writer's millimetres. It has to survive the load,
  // and the unit values are then worked out in it.
  read.GetSettings().LabelDimensions = TUnit::Cm;
  record.load(read);
  const TLabelSettings& s = read.GetSettings();
  EXPECT_EQ(s.LabelDimensions, TUnit::Cm);  // not stored before version 8
  // The plain length 7000 is 70 mm and so 7.0 cm. The stored unit value of 70.0 mm is not what is
  // used here.
  EXPECT_DOUBLE_EQ(s.ULabelSizeX.GetValue(), 7.0);
  // Half of RadiusX 400, as for all corner values.
  EXPECT_EQ(s.URadiusX.GetIntValue(), 200);
  // The writer had 12 here and a sheet layout. Neither comes back at this version, so the reader
  // shows its defaults.
  EXPECT_EQ(s.DefaultQuantity, 1);
  EXPECT_FALSE(s.bSheetLayout);
}

TEST(SettingsRecord, NegativeOffsetsBecomeZero) {
  TLabel written;
  // The plain length and the unit value hold the same half millimetre below zero. Both have to be
  // raised, or the next conversion between them would bring the negative offset back.
  written.GetSettings().LabelOffsetX = -50;
  written.GetSettings().ULabelOffsetX = TUnit(TUnit::Mm, -0.5, 300);
  BinaryRecord record;
  record.save(written);
  TLabel read;
  record.load(read);
  EXPECT_EQ(read.GetSettings().LabelOffsetX, 0);
  EXPECT_DOUBLE_EQ(read.GetSettings().ULabelOffsetX.GetValue(), 0.0);
}

// What a page can hold: labels across and down and the lengths of a damaged record are brought
// within the largest label coordinate and the labels the set-up offers, so that painting, printing
// and saving stay bounded and their sums fit in 32 bits.
struct PageCase {
  const char* name;
  // Used for the labels across and down alike, as label and gap serve both directions. -1 stands
  // for as many as fit and is kept, while another negative count such as -7 becomes 1.
  int across;
  int32_t label, gap;
  // What the load must leave. The lengths are capped at the largest coordinate, but negative ones
  // pass unchanged.
  int keptAcross;
  int32_t keptLabel, keptGap;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// PageCase. Failures then show the name of the case instead of its raw bytes.
void PrintTo(const PageCase& c, std::ostream* os) { *os << c.name; }

class SettingsPageBounds : public ::testing::TestWithParam<PageCase> {};

TEST_P(SettingsPageBounds, AreKeptOnReading) {
  const PageCase& c = GetParam();
  TLabel written;
  TLabelSettings& w = written.GetSettings();
  w.WebX = w.WebY = c.across;
  w.LabelSizeX = w.LabelSizeY = c.label;
  w.GapX = w.GapY = c.gap;
  BinaryRecord record;
  record.save(written);
  TLabel read;
  record.load(read);
  const TLabelSettings& s = read.GetSettings();
  EXPECT_EQ(s.WebX, c.keptAcross);
  EXPECT_EQ(s.WebY, c.keptAcross);
  EXPECT_EQ(s.LabelSizeX, c.keptLabel);
  EXPECT_EQ(s.GapY, c.keptGap);
  // With -1 the number of labels is not fixed yet, so there is no width to check.
  if (s.WebX > 0) {
    // This is where the last label starts. Of 40 labels 3,000,000 wide three are kept, and the
    // third starts at 2 x 3,000,000 = 6,000,000. The sum is taken in 64 bits because a label and a
    // gap near the 32-bit limit would overflow.
    EXPECT_LE((int64_t{s.WebX} - 1) * (int64_t{s.LabelSizeX} + s.GapX), kLargestLabelCoordinate);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SettingsPageBounds,
    ::testing::Values(PageCase{"AnOrdinarySheet", 3, 7000, 250, 3, 7000, 250},
                      PageCase{"AsManyAsFitStays", -1, 7000, 250, -1, 7000, 250},
                      PageCase{"TwoThousandSquare", 2000, 1000, 0, TLabelSettings::kMostLabelsAcross, 1000, 0},
                      PageCase{"ShortLimitSquare", 32767, 1000, 0, TLabelSettings::kMostLabelsAcross, 1000, 0},
                      PageCase{"MoreThanTheLargestPageHolds", 40, 3'000'000, 0, 3, 3'000'000, 0},
                      PageCase{"OverflowingLengths", 5, std::numeric_limits<int32_t>::max(),
                               std::numeric_limits<int32_t>::max(), 1, kLargestLabelCoordinate,
                               kLargestLabelCoordinate},
                      PageCase{"NegativeLengthsAndCounts", -7, -100, -50, 1, -100, -50}),
    [](const auto& info) { return std::string(info.param.name); });

// A record that ends early after a huge offset (39 bytes of text form found it) leaves a page the
// drawing holds: the offsets are bounded as they are read, the rest of the page as the read fails.
TEST(SettingsRecord, ARecordEndingAfterAHugeOffsetLeavesAPageTheDrawingHolds) {
  BinaryRecord record;
  record.replace(0, [](TIO& io) {
    for (const char* text : {"", "", ""})
      io.Write(text, nullptr, 1);
    // The first value is the page width, the third the label width, the fifth and sixth the two
    // offsets, as the checks below show. The stream ends after the seventh, in the middle of the
    // page's values.
    for (long value : {2'000'000'000L, 10000L, 2'000'000'000L, 3000L, 50'000'000L, 50'000'000L, 2'000'000'000L})
      io.Write(value, nullptr);
  });
  TLabel read;
  // The load fails, but the label remains in use, so the settings it leaves behind are what
  // matters from here on.
  EXPECT_THROW(record.load(read), TIOError);
  const TLabelSettings& s = read.GetSettings();
  EXPECT_EQ(s.LabelOffsetX, kLargestLabelCoordinate);
  EXPECT_EQ(s.LabelOffsetY, kLargestLabelCoordinate);
  EXPECT_EQ(s.PageSizeX, kLargestLabelCoordinate);
  EXPECT_EQ(s.LabelSizeX, kLargestLabelCoordinate);
  // No result is compared. The painting has to come to an end in both view modes with every length
  // at its limit.
  TBitmap bitmap(64, 64, 32);
  TMemoryDC dc(bitmap, 96, 96);
  for (const int viewMode : {0, 1}) {
    read.SetViewMode(viewMode);
    read.PaintBackground(dc, read.GetLabelRect());
  }
}

TEST(SettingsRecord, BackSideIsSavedWithTheFrontOffsets) {
  TLabel written;
  TLabelSettings& s = written.GetSettings();
  s.PhysPageSizeX = 10000, s.LabelSizeX = 4000, s.WebX = 1, s.LabelOffsetX = 1000;
  s.bDoubleSided = true, s.CurrentSide = 1;
  // The front offset has to be stored before CalculateLabelOffset overwrites it with the mirrored
  // one, 10000 - 4000 - 1000 = 5000.
  s.StoreSettings();
  s.CalculateLabelOffset();
  BinaryRecord record;
  record.save(written);
  // Save writes the front's 1000 and must leave the label as it was, with the back's offset
  // showing and the front's still stored.
  EXPECT_EQ(s.LabelOffsetX, 5000);  // still shows the back side
  EXPECT_TRUE(s.bFrontOffsetSaved);
  TLabel read;
  record.load(read);
  EXPECT_EQ(read.GetSettings().LabelOffsetX, 1000);
}

TEST(SettingsRecord, MakersDriverEnablesCopiesAndTheRestStillReads) {
  LabelPrinter printer;
  TLabel written;
  FillSettings(written.GetSettings());
  written.GetSettings().bEnableCopies = false;
  BinaryRecord record;
  record.save(written);
  TLabel read;
  // The printer is bound before the load because Load asks it whether copies are to be enabled.
  printer.bind(read);
  record.load(read);
  // The record says false and the driver wins. The stored flag still has to be read, since
  // skipping it would shift the values that follow, and the next two checks would fail.
  EXPECT_TRUE(read.GetSettings().bEnableCopies);
  EXPECT_TRUE(read.GetSettings().bUseDefaultPrinter);
  EXPECT_TRUE(read.GetSettings().bSheetLayout);
}

// --- The password -------------------------------------------------------------------------------

TEST(SettingsPassword, NoClearTextOrScrambledTextIsStored) {
  TLabel label;
  label.GetSettings().SetPassword("Geheim42");
  BinaryRecord record;
  record.save(label);
  // Zeroed and longer than the scrambled text of eight characters, so that data() ends in a zero
  // when it is searched for as a string.
  std::vector<char> scrambled(16, '\0');
  EncryptStr(LabelPasswordKey().c_str(), "Geheim42", scrambled.data());
  // Goes through all streams, not just number 16, as the text must not turn up anywhere in the
  // record.
  for (const QByteArray& bytes : record.streams) {
    EXPECT_FALSE(bytes.contains("Geheim42"));
    EXPECT_FALSE(bytes.contains(scrambled.data()));
  }
  const LabelPassword& hash = label.GetSettings().GetPassword();
  EXPECT_EQ(hash.GetIterations(), LabelPassword::kIterations);
  // The counterpart to the searches above: the password was in fact stored, so their finding
  // nothing means something.
  EXPECT_TRUE(record.streams[16].contains(hash.GetSalt().toBase64()));
  // An empty password removes the protection. After that no text matches, not even the empty one.
  label.GetSettings().SetPassword("");
  EXPECT_FALSE(label.GetSettings().HasPassword());
  EXPECT_FALSE(label.GetSettings().CheckPassword(""));
}

TEST(SettingsPassword, SaltsDiffer) {
  // The same text is hashed twice with the fewest iterations, which keeps the test quick. Each
  // object checks a text with its own salt, so different hashes still accept the same password.
  const LabelPassword a = LabelPassword::Make("same", LabelPassword::kMinIterations);
  const LabelPassword b = LabelPassword::Make("same", LabelPassword::kMinIterations);
  EXPECT_NE(a.GetSalt(), b.GetSalt());
  EXPECT_NE(a.GetHash(), b.GetHash());
  EXPECT_TRUE(a.Matches("same"));
  EXPECT_FALSE(a.Matches("other"));
}

TEST(SettingsPassword, OldScrambledPasswordIsAcceptedAndSavedHashed) {
  TLabel label;
  BinaryRecord record;
  record.save(label);
  std::vector<char> scrambled(16, '\0');
  EncryptStr(LabelPasswordKey().c_str(), "legacy", scrambled.data());
  // The old layout ends after the flag and the scrambled text. Without iterations, salt and hash
  // behind it, the text is what the password has to be taken from.
  record.replace(16, [&](TIO& io) {
    io.Write(true, nullptr);
    io.Write(scrambled.data(), nullptr, 1);
  });
  TLabel old;
  record.load(old);
  EXPECT_TRUE(old.GetSettings().HasPassword());
  EXPECT_TRUE(old.GetSettings().CheckPassword("legacy"));
  EXPECT_FALSE(old.GetSettings().CheckPassword("Legacy"));
  // Saving the loaded label replaces the scrambled text with a hash, and the third label shows
  // that the hash still accepts the old password.
  record.save(old);
  EXPECT_FALSE(record.streams[16].contains(scrambled.data()));
  TLabel resaved;
  record.load(resaved);
  EXPECT_TRUE(resaved.GetSettings().CheckPassword("legacy"));
}

}  // namespace
