// The label document over its file: the streams a save writes and an open hands to the label, the
// summary property sets, the text form, damaged and unwritable files, and the shared DEVMODE.
#include "storage/voraDocument.h"

#include "core/TDeskTop.h"
#include "functions/TOperator.h"
#include "label/TLabel.h"
#include "objects/TGroup.h"
#include "objects/TRectangle.h"
#include "outside/open/VoraOpen.h"
#include "platform/CompoundFile.h"
#include "platform/SharedMemory.h"
#include "printer/TVoraPrinter.h"
#include "support/BarcodeLabel.h"
#include "support/ErrorServerSandbox.h"
#include "support/EveryObjectKindLabel.h"
#include "support/FileSizeLimit.h"
#include "support/LabelPrinter.h"
#include "support/LocalHttpServer.h"
#include "support/Prerequisites.h"
#include "support/PropertySetMaker.h"
#include "support/ReadOnlyPath.h"
#include "support/ShippedLabelPrinters.h"
#include "support/SqliteFileMaker.h"
#include "text/TParagraph.h"
#include "support/Waits.h"
#include "variables/TPromptVar.h"
#include "variables/TVar.h"
#include "variables/TVars.h"

#include <QCryptographicHash>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <ctime>

#include <gtest/gtest.h>

namespace {

using namespace PropertySetMaker;
// The names of both property set streams begin with the control character U+0005. A lookup without
// it would look for a different stream and find nothing.
const QString kSummaryStream = QChar(5) + QStringLiteral("SummaryInformation");
const QString kDocSummaryStream = QChar(5) + QStringLiteral("DocumentSummaryInformation");

// Returns void because the ASSERT macros need it. A failed open ends only this helper, so the
// calling test runs on with the failure recorded. Truncate matters where a shorter text replaces a
// longer one: no tail of the old file may stay behind.
void WriteFile(const QString& path, const QByteArray& bytes) {
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
  file.write(bytes);
}

// The label in a file is bound to its printer again when it is read: the shipped printers stand in
// for this computer's.
class LabelDocument : public ::testing::Test, private ShippedLabelPrinters, protected ErrorServerSandbox {
protected:
  void SetUp() override { ASSERT_TRUE(dir.isValid()); }
  // The switch lives in the global DeskTop, so a test that stops at a failed ASSERT before
  // switching it back would otherwise change how later tests read their files.
  void TearDown() override { DeskTop.b135Version = false; }

  QString path(const QString& name = QStringLiteral("label.lbl")) const { return dir.filePath(name); }

  // A document opened on path as the document manager does.
  std::unique_ptr<voraDocument> open(const QString& file) {
    auto document = std::make_unique<voraDocument>();
    document->SetDocPath(file);
    // The path has to be set before this, and InitDoc has to run before Open. A failure of either
    // gives null, so callers check the pointer before they use it; what went wrong is then found
    // in the sandbox's reports.
    if (!document->InitDoc() || !document->Open(document->GetOpenMode()))
      return nullptr;
    return document;
  }

  // A new document at path holding a title, summary texts and a variable, saved.
  std::unique_ptr<voraDocument> saveNew(const QString& file) {
    auto document = std::make_unique<voraDocument>();
    document->SetDocPath(file);
    // InitDoc picks the form from the file already at the path. A test that wants a text-form
    // document writes a small text file there before it calls saveNew; with no file there the
    // document is saved as a compound file.
    document->InitDoc();
    TLabel& label = *document->GetLabel();
    label.GetSettings().Title = "Shelf";
    // The accented letter lies outside ASCII, so a title that lost its encoding on the way to the
    // file or back would not compare equal.
    label.GetSettings().SummaryTitle = TVoraContents(QStringLiteral("Shelf label \u00e9"));
    label.GetSettings().SummaryCategory = TVoraContents(QStringLiteral("Retail"));
    // The variable goes to the label's container and is not deleted here. Its number 1 is what the
    // tests later look up with FindByID.
    auto* var = new TVar(&label, 1);
    var->LongName = "Price";
    label.GetVariables().Add(var);
    document->SetDirty();
    EXPECT_TRUE(document->Commit(true));
    return document;
  }

  QTemporaryDir dir;
};

TEST_F(LabelDocument, ASavedLabelOpensWithItsRecordsAndSummary) {
  // The returned document is dropped at once, so what is checked below can only have come from the
  // file.
  saveNew(path());
  const auto document = open(path());
  ASSERT_TRUE(document);
  EXPECT_FALSE(document->IsDirty());
  EXPECT_FALSE(document->IsReadOnly());
  TLabel& label = *document->GetLabel();
  EXPECT_EQ(label.GetSettings().Title, "Shelf");
  EXPECT_EQ(label.GetSettings().SummaryTitle.GetWide(), QStringLiteral("Shelf label \u00e9"));
  EXPECT_EQ(label.GetSettings().SummaryCategory.GetWide(), "Retail");
  ASSERT_EQ(label.GetVariables().GetItemsInContainer(), 1);
  EXPECT_EQ(label.GetVariables().FindByID(1)->LongName, "Price");
  EXPECT_EQ(document->GetTitle(), "label.lbl");
}

// Another reader of compound files sees the streams of the table and the summary title.
TEST_F(LabelDocument, AnIndependentReaderSeesTheStreamsAndTheTitle) {
  // execute gives a nonzero result both when the interpreter cannot be started and when the import
  // fails, so either one counts as a missing prerequisite and not as a failed test.
  if (QProcess::execute("/usr/bin/python3", {"-c", "import olefile"}) != 0)
    NOT_AVAILABLE("python3-olefile (tools/packages.txt) is not installed");
  saveNew(path());
  QProcess reader;
  reader.start("/usr/bin/python3",
               {"-c",
                "import olefile, sys\n"
                "f = olefile.OleFileIO(sys.argv[1])\n"
                "print('|'.join('/'.join(e) for e in f.listdir()))\n"
                "t = f.get_metadata().title\n"
                "print((t.decode('utf-8') if isinstance(t, bytes) else t).rstrip('\\0'))\n",
                path()});
  ASSERT_TRUE(reader.waitForFinished(kOutsideWaitMs));
  // The script prints the stream list and then the title, each with a line end, so a good run
  // splits into three parts, the last one empty. Fewer than two means that the script stopped
  // early, and its error output is shown.
  const QStringList lines = QString::fromUtf8(reader.readAllStandardOutput()).split('\n');
  ASSERT_GE(lines.size(), 2) << reader.readAllStandardError().toStdString();
  const QStringList streams = lines[0].split('|');
  for (const char* name : {"Contents", "V30 Data", "V54 Data", "V364 Data", "RFIDTag Data"})
    EXPECT_TRUE(streams.contains(name)) << name;
  // A save keeps a stream of this name that it finds in the file, but a new label must not create
  // one.
  EXPECT_FALSE(streams.contains("Darez"));
  EXPECT_TRUE(streams.contains(kSummaryStream));
  EXPECT_EQ(lines[1], QStringLiteral("Shelf label \u00e9"));
}

// The two preview streams hold a size and a 16-colour DIB of 100 and 300 pixels square (typed values:
// an unsigned long, then a block), as another reader of compound files sees them.
TEST_F(LabelDocument, ASaveWritesBothPreviewStreams) {
  if (QProcess::execute("/usr/bin/python3", {"-c", "import olefile"}) != 0)
    NOT_AVAILABLE("python3-olefile (tools/packages.txt) is not installed");
  // The preview switch is global. It is put back straight after the save, before the first
  // assertion that could leave the test.
  const bool kept = DeskTop.bSavePreview;
  DeskTop.bSavePreview = true;
  saveNew(path());
  DeskTop.bSavePreview = kept;
  QProcess reader;
  // The script reads a one-byte tag and a four-byte size, then another tag and a four-byte length:
  // 10 bytes before the DIB. The DIB header opens with its own four-byte size, so the width is at
  // offset 14. Size and length must both equal the rest of the stream, len(data) - 10.
  reader.start("/usr/bin/python3",
               {"-c",
                "import olefile, struct, sys\n"
                "f = olefile.OleFileIO(sys.argv[1])\n"
                "for name in ('VORA Preview', 'VORA Preview Big'):\n"
                "    data = f.openstream(name).read()\n"
                "    sizeTag, size, blockTag, length = struct.unpack_from('<BIBI', data)\n"
                "    width, height, planes, bits = struct.unpack_from('<iiHH', data, 14)\n"
                "    whole = sizeTag == 7 and blockTag == 11 and size == length == len(data) - 10\n"
                "    print(whole, width, height, bits)\n",
                path()});
  ASSERT_TRUE(reader.waitForFinished(kOutsideWaitMs));
  EXPECT_EQ(QString::fromUtf8(reader.readAllStandardOutput()), "True 100 100 4\nTrue 300 300 4\n")
      << reader.readAllStandardError().toStdString();
}

// A save of an unchanged label writes the previews the last save painted; a change shows in the
// next save's previews, and a label changed back gets its first previews again.
TEST_F(LabelDocument, ThePreviewsOfASaveShowTheLabelAsSaved) {
  const bool kept = DeskTop.bSavePreview;
  DeskTop.bSavePreview = true;
  // Opens the file anew at each call, so it sees what the last Commit wrote and not a state held
  // in memory. The two streams are joined, so a change in either one makes the result differ.
  const auto previews = [this] {
    const auto file = CompoundFile::open(path());
    return file ? file->root().streamData(QString::fromLatin1(voraDocument::kPreviewStream)) +
                      file->root().streamData(QString::fromLatin1(voraDocument::kBigPreviewStream))
                : QByteArray();
  };
  const auto save = [](voraDocument& document) {
    document.SetDirty();
    EXPECT_TRUE(document.Commit(true));
  };
  const auto document = saveNew(path());
  TLabel& label = *document->GetLabel();
  // The size is set before the first picture is taken, so that the later pictures differ only by
  // the box, which fits inside it.
  label.GetSettings().LabelSizeX = 6000;
  label.GetSettings().LabelSizeY = 4000;
  save(*document);
  const QByteArray empty = previews();
  // Without this check two saves that wrote no previews at all would compare equal below, and the
  // test would pass on nothing.
  ASSERT_GT(empty.size(), 1000);
  save(*document);
  EXPECT_EQ(previews(), empty);

  auto* box = new TRectangle(&label, label.IncObjectCount(), 500, 500, 5000, 3000, false, false, false);
  label.AttachObject(box);
  save(*document);
  const QByteArray boxed = previews();
  EXPECT_NE(boxed, empty) << "the box shows";
  // The rectangle is changed directly, with no call that tells the label about it, so the save
  // itself has to notice that its last pictures are out of date.
  box->Rect = TLRect(100, 100, 2000, 1000);
  save(*document);
  EXPECT_NE(previews(), boxed) << "the moved box shows";
  // The box is not used again after this call. The label now looks as it did at first, and the
  // previews must match those first bytes although two other pictures were saved in between.
  label.DetachObject(box, true);
  save(*document);
  EXPECT_EQ(previews(), empty);
  DeskTop.bSavePreview = kept;
}

TEST_F(LabelDocument, PropertiesOfOtherProgramsSurviveASave) {
  saveNew(path());
  const QUuid foreign{0x12345678, 0x1111, 0x2222, 1, 2, 3, 4, 5, 6, 7, 8};
  {
    // The block closes this second view of the file before the document opens it.
    auto file = CompoundFile::open(path());
    // A set of another program, a title of 300 characters stored narrow, and a template name.
    file->root().setStreamData(QChar(5) + QStringLiteral("Aforeign"), Set({{foreign, {{2, I4(7)}}}}));
    // This replaces the whole summary set that saveNew wrote: it now has the code page (1), a
    // narrow title (2) and a template name (7), but no subject (3) and no author (4). The checks
    // after the save rely on exactly these gaps.
    file->root().setStreamData(kSummaryStream, Set({{PropertySetStorage::kSummaryInformation,
                                                     {{1, I2(1252)}, {2, LpStr(QByteArray(300, 'T'))},
                                                      {7, LpStr("Normal.dot")}}}}));
    file->commit();
  }
  auto document = open(path());
  ASSERT_TRUE(document);
  TLabelSettings& settings = document->GetLabel()->GetSettings();
  EXPECT_EQ(settings.SummaryTitle.GetWide(), QString(300, 'T')) << "read whole, past a foreign set";
  // The category was not in the set replaced above, so it is still the one saveNew stored.
  EXPECT_EQ(settings.SummaryCategory.GetWide(), "Retail");
  settings.SummaryAuthor = TVoraContents(QStringLiteral("Ann"));
  // The document was not marked dirty, yet the author must reach the file: Commit(true) writes
  // whether or not the flag is set.
  ASSERT_TRUE(document->Commit(true));

  auto file = CompoundFile::open(path());
  const PropertySet summary = PropertySet::fromBytes(file->root().streamData(kSummaryStream));
  EXPECT_EQ(summary.first().read(7)->text, "Normal.dot");
  EXPECT_EQ(summary.first().read(2)->text, QString(300, 'T'));
  // The title went in as narrow text and comes out wide: a save rewrites the texts it knows in its
  // own type, while the template name it does not know is carried over.
  EXPECT_EQ(summary.first().read(2)->vt, VT_LPWSTR);
  EXPECT_EQ(summary.first().read(4)->text, "Ann");
  EXPECT_FALSE(summary.first().has(3)) << "an empty text the file never had is not added";
  EXPECT_EQ(PropertySet::fromBytes(file->root().streamData(QChar(5) + QStringLiteral("Aforeign"))).first().read(2)->integer, 7);
}

// A summary set that cannot be read is left as it is by the next save, not replaced by empty texts.
TEST_F(LabelDocument, ADamagedSummarySetIsNeitherReadNorOverwritten) {
  saveNew(path());
  QByteArray damaged = Set({{PropertySetStorage::kSummaryInformation, {{2, LpStr("Real title")}}}});
  // The stream header takes 28 bytes and the identifier and offset of the one section 20 more, so
  // the section starts at 48 with its size, and its property count follows at 52. The set now
  // claims 268,435,456 properties, far more than its few bytes can hold.
  damaged.replace(52, 4, U32(0x10000000));
  {
    auto file = CompoundFile::open(path());
    file->root().setStreamData(kSummaryStream, damaged);
    file->commit();
  }
  auto document = open(path());
  ASSERT_TRUE(document);
  // The label's own records hold the title too, and that copy stays in force when the summary set
  // cannot be read. "Real title" must not appear, though its bytes are still in the stream.
  EXPECT_EQ(document->GetLabel()->GetSettings().SummaryTitle.GetWide(), "Shelf") << "the label's own title";
  EXPECT_EQ(document->GetLabel()->GetSettings().SummaryCategory.GetWide(), "Retail");
  document->Commit(true);
  // Compares the whole stream, so even a partial rewrite of the damaged set would show.
  EXPECT_EQ(CompoundFile::open(path())->root().streamData(kSummaryStream), damaged);
}

TEST_F(LabelDocument, StreamsAndStoragesTheLabelDoesNotWriteAreKept) {
  saveNew(path());
  {
    auto file = CompoundFile::open(path());
    file->root().setStreamData("Darez", "old data");
    // The octal escape ends at the letter O, so the stream's name is U+0001 followed by "Ole". It
    // lies inside a storage, which shows that a save carries over nested entries and not only the
    // streams of the root.
    file->root().createStorage("Part1").setStreamData("\1Ole", QByteArray(20, '\1'));
    // A class identifier is 16 bytes long and belongs to the storage itself. A save that copied
    // only the streams inside would lose it.
    file->root().storage("Part1")->setClassId(QByteArray(16, '\7'));
    file->commit();
  }
  auto document = open(path());
  ASSERT_TRUE(document);
  ASSERT_TRUE(document->Commit(true));
  auto file = CompoundFile::open(path());
  EXPECT_EQ(file->root().streamData("Darez"), "old data");
  ASSERT_TRUE(file->root().storage("Part1"));
  EXPECT_EQ(file->root().storage("Part1")->streamData("\1Ole"), QByteArray(20, '\1'));
  EXPECT_EQ(file->root().storage("Part1")->classId(), QByteArray(16, '\7'));
}

// A label carrying 20,000 empty streams it does not know opens and saves in a second or two: the
// save costs time that grows with the file, not with the square of its entries, and keeps them all.
TEST_F(LabelDocument, TwentyThousandStreamsTheLabelDoesNotKnowOpenAndSaveQuickly) {
  constexpr int kUnknown = 20000;
  saveNew(path());
  {
    auto file = CompoundFile::open(path());
    // The numbers are padded to five digits, giving "Unknown 00000" to "Unknown 19999". The name
    // looked up at the end, "Unknown 12345", is one from the middle.
    for (int i = 0; i < kUnknown; ++i)
      file->root().setStreamData(QStringLiteral("Unknown %1").arg(i, 5, 10, QLatin1Char('0')), {});
    file->commit();
  }
  // Counted before the document touches the file, with the label's own streams included. The same
  // count after the save means that no entry was lost and none was added.
  const size_t entries = CompoundFile::open(path())->root().children().size();
  // The process's time on the CPU, which a loaded machine stretches less than the clock's; a sanitized
  // build takes a few times as long as the program, whose open and save take well under two seconds.
  const std::clock_t start = std::clock();
  auto document = open(path());
  ASSERT_TRUE(document);
  document->SetDirty();
  ASSERT_TRUE(document->Commit(true));
  // The conversion to double comes before the division, which would otherwise cut the result down
  // to whole seconds.
  const double seconds = double(std::clock() - start) / CLOCKS_PER_SEC;
  EXPECT_LT(seconds, 8.0) << "opening and saving took " << seconds << " s of CPU time";
  const auto saved = CompoundFile::open(path());
  EXPECT_EQ(saved->root().children().size(), entries);
  EXPECT_TRUE(saved->root().hasStream(QStringLiteral("Unknown 12345")));
}

// With "135Version" only the main stream and "V30 Data" reach the label: later additions read as
// missing and take their defaults.
TEST_F(LabelDocument, TheOldVersionSwitchHandsOverTwoStreams) {
  {
    auto document = saveNew(path());
    // Set to true because false is what a label gets when the stream with this value is not read;
    // with false saved, the two cases would look alike.
    document->GetLabel()->GetSettings().bDoubleSided = true;
    document->GetLabel()->GetSettings().nLabelParts = 3;
    ASSERT_TRUE(document->Commit(true));
  }
  DeskTop.b135Version = true;
  auto document = open(path());
  ASSERT_TRUE(document);
  EXPECT_FALSE(document->GetLabel()->GetSettings().bDoubleSided);
  EXPECT_EQ(document->GetLabel()->GetSettings().Title, "Shelf");
  // The same file is opened once more with the switch off. That the value is back proves it was in
  // the file all along and was only withheld from the label.
  DeskTop.b135Version = false;
  EXPECT_TRUE(open(path())->GetLabel()->GetSettings().bDoubleSided);
}

TEST_F(LabelDocument, MissingNumberedStreamsGiveTheirDefaults) {
  {
    auto document = saveNew(path());
    document->GetLabel()->GetSettings().bDoubleSided = true;
    ASSERT_TRUE(document->Commit(true));
  }
  {
    auto file = CompoundFile::open(path());
    // Entry 0 of the table is left alone, so the label still has what it needs to open. Some
    // entries are null, as not every number has a stream, and those are skipped.
    for (int n = 1; n < voraDocument::kStreamCount; ++n)
      if (const char* name = voraDocument::StreamNames()[n])
        file->root().remove(name);
    file->commit();
  }
  auto document = open(path());
  ASSERT_TRUE(document);
  EXPECT_FALSE(document->GetLabel()->GetSettings().bDoubleSided);
  EXPECT_EQ(document->GetLabel()->GetSettings().Title, "Shelf");
}

// One way to damage a file: the function gets the bytes of a good label file and returns those to
// put in its place. The name becomes part of the test's name, so it may hold only letters and
// digits. The id is the error that the open has to report.
struct Damage {
  const char* name;
  std::function<QByteArray(const QByteArray&)> damage;
  // A file that is no compound file any more is no label at all.
  int id = voraDocument::kStreamError;
};

class DamagedLabelFile : public LabelDocument, public ::testing::WithParamInterface<Damage> {};

// A damaged file gives a clear error and stays as it is.
TEST_P(DamagedLabelFile, GivesAnErrorAndChangesNothing) {
  saveNew(path());
  const QByteArray bytes = GetParam().damage(FileBytes(path()));
  WriteFile(path(), bytes);
  EXPECT_FALSE(open(path()));
  ASSERT_FALSE(reports.empty());
  // Looks at the last report, so a case may report something earlier as long as it ends with the
  // expected error.
  EXPECT_EQ(reports.back().id, GetParam().id);
  EXPECT_EQ(FileBytes(path()), bytes);
}

// Rebuilds the file in memory with another main stream. The result is still a well-formed compound
// file, so the error must come from reading the label and not from opening the container.
QByteArray WithContents(const QByteArray& file, const QByteArray& contents) {
  auto compound = CompoundFile::fromBytes(file, "label.lbl");
  compound->root().setStreamData("Contents", contents);
  return compound->toBytes();
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DamagedLabelFile,
    ::testing::Values(
        Damage{"TruncatedFile", [](const QByteArray& b) { return b.left(b.size() / 2); }, voraDocument::kNotALabel},
        Damage{"NoCompoundFile", [](const QByteArray& b) { return QByteArray(4096, 'x'); }, voraDocument::kNotALabel},
        Damage{"TruncatedMainStream",
               [](const QByteArray& b) {
                 const QByteArray contents = CompoundFile::fromBytes(b, "l")->root().streamData("Contents");
                 return WithContents(b, contents.left(contents.size() / 3));
               }},
        Damage{"MainStreamClaimingMoreBytes",
               [](const QByteArray& b) {
                 QByteArray contents = CompoundFile::fromBytes(b, "l")->root().streamData("Contents");
                 // Keeps the first byte, replaces the four after it with 0x7fffffff in
                 // little-endian order, and adds 16 bytes of the old stream. The value claims
                 // 2,147,483,647 bytes where 16 are left, so the reader has to check the length
                 // against the stream before it trusts it.
                 return WithContents(b, contents.left(1) + QByteArray("\xff\xff\xff\x7f") + contents.mid(5, 16));
               }},
        Damage{"NoMainStream",
               [](const QByteArray& b) {
                 // The container stays intact here. A compound file that lacks the main stream
                 // counts as no label, not as a damaged one, hence the different id.
                 auto compound = CompoundFile::fromBytes(b, "l");
                 compound->root().remove("Contents");
                 return compound->toBytes();
               },
               voraDocument::kNotALabel}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(LabelDocument, AFailedSaveKeepsTheOldFileAndTheDirtyFlag) {
  auto document = saveNew(path());
  const QByteArray before = FileBytes(path());
  document->GetLabel()->GetSettings().Title = "Changed";
  // The 200 variables make the new file larger than the old one, which is what runs it into the
  // limit below. Their numbers, 100 to 299, stay clear of variable 1.
  for (int i = 0; i < 200; ++i)
    document->GetLabel()->GetVariables().Add(new TVar(document->GetLabel(), 100 + i));
  document->SetDirty();
  {
    // The limit is the exact size of the old file and holds until the end of the block, so it is
    // gone before the files are compared and the second save is tried.
    FileSizeLimit full(before.size());
    EXPECT_FALSE(document->Commit(true)) << "a full disk";
  }
  EXPECT_TRUE(document->IsDirty());
  EXPECT_EQ(FileBytes(path()), before);
  ASSERT_EQ(reports.size(), 1u) << "a failed save is reported, with the system's reason";
  EXPECT_EQ(reports.back().id, voraDocument::kStreamError);
  // The size limit makes the write fail with EFBIG, and the system's text for that error has to
  // reach the user as part of the message.
  EXPECT_TRUE(reports.back().message.contains(QString::fromLocal8Bit(std::strerror(EFBIG))))
      << reports.back().message.toStdString();
  {
    // Only the folder refuses writing here, not the file. The save must still fail and must not
    // fall back to writing over the old file in place.
    ReadOnlyPath folder(dir.path());
    EXPECT_FALSE(document->Commit(true)) << "a read-only folder";
  }
  EXPECT_TRUE(document->IsDirty());
  EXPECT_EQ(FileBytes(path()), before);
  ASSERT_EQ(reports.size(), 2u);
  EXPECT_TRUE(reports.back().message.contains(path())) << reports.back().message.toStdString();
  // Hidden files are listed too, so that a leftover temporary file with a leading dot would be
  // found.
  EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"label.lbl"});
  // The document itself took no harm from the two failures: once the folder can be written again,
  // the same call succeeds and clears the flag.
  EXPECT_TRUE(document->Commit(true));
  EXPECT_FALSE(document->IsDirty());
}

TEST_F(LabelDocument, AReadOnlyFileOpensReadOnly) {
  saveNew(path());
  {
    auto text = std::make_unique<voraDocument>();
    text->SetDocPath(path("label.lbt"));
    WriteFile(path("label.lbt"), "[GENERAL]\r\nMagic=Corvane\r\nlabel2=29\r\n\r\n\r\n\r\n");
    // InitDoc has to come after the text file is on disk, since it takes the form from there. The
    // Commit then turns the bare header into a complete label that the loop below can open.
    ASSERT_TRUE(text->InitDoc() && text->Commit(true));
  }
  for (const QString& name : {QStringLiteral("label.lbl"), QStringLiteral("label.lbt")}) {
    // Lasts for one round of the loop, so each file can be written again before the temporary
    // folder is removed.
    ReadOnlyPath file(path(name));
    const QByteArray before = FileBytes(path(name));
    const auto document = open(path(name));
    ASSERT_TRUE(document) << name.toStdString();
    EXPECT_TRUE(document->IsReadOnly());
    document->SetDirty();
    EXPECT_FALSE(document->Commit(true));
    EXPECT_TRUE(document->IsDirty());
    EXPECT_EQ(FileBytes(path(name)), before);
  }
}

// A label fetched from a web location goes back there with every save, as it was just saved.
TEST_F(LabelDocument, ALabelFromTheWebIsSentBackAfterASave) {
  LocalHttpServer server;
  ASSERT_TRUE(server.start());
  server.files["/labels/shelf.lbl"] = "old contents";
  auto document = saveNew(path());
  // Set only after saveNew has saved, so that first save stays local and the server still holds
  // "old contents" until the Commit below.
  document->SetWebPath(TVoraContents(server.url("/labels/shelf.lbl")));
  VoraOpen::SetPlainHttpAllowed(true);
  EXPECT_TRUE(document->Commit(true));
  // The upload is compared with the file on disk, so the server must get the finished file, byte
  // for byte.
  EXPECT_EQ(server.files["/labels/shelf.lbl"], FileBytes(path()));
  VoraOpen::SetPlainHttpAllowed(false);
  document->SetDirty();
  EXPECT_FALSE(document->Commit(true)) << "plain http is refused";
  // The local file is written before the upload is tried. A refused upload therefore makes Commit
  // return false although the label on disk is already the new one.
  EXPECT_EQ(reports.back().id, voraDocument::kWebWriteFailed);
  EXPECT_TRUE(reports.back().message.contains(server.url("/labels/shelf.lbl")));
  EXPECT_TRUE(CompoundFile::open(path())) << "the local copy keeps the saved label";
}

// --- Text form -----------------------------------------------------------------------------------

TEST_F(LabelDocument, TheTextFormIsRecognisedOnlyWithFiveLineEndsAndItsExactMagic) {
  struct Case {
    const char* name;
    QByteArray text;
    bool textForm;
  };
  // Holds three line ends. With the two header lines that makes five, the least that is accepted;
  // the second case has two header lines and two others, four in all. In the last case 520 filler
  // bytes push the magic past the first 511 bytes.
  const QByteArray padding = "[X]\r\na=1\r\nb=2\r\n";
  const Case cases[] = {
      {"FiveLineEnds", "[GENERAL]\r\nMagic=Corvane\r\n" + padding, true},
      {"FourLineEnds", "[GENERAL]\r\nMagic=Corvane\r\n[X]\r\na=1\r\n", false},
      {"LowerCaseMagic", "[GENERAL]\r\nMagic=corvane\r\n" + padding, false},
      {"NoGeneralSection", "[OTHER]\r\nMagic=Corvane\r\n" + padding, false},
      {"MagicBeyond511Bytes", QByteArray(520, ';') + "\r\n[GENERAL]\r\nMagic=Corvane\r\n" + padding, false},
  };
  for (const Case& c : cases) {
    WriteFile(path("case.lbt"), c.text);
    EXPECT_EQ(voraDocument::IsTextFormFile(path("case.lbt")), c.textForm) << c.name;
  }
}

TEST_F(LabelDocument, ATextFormLabelIsSavedWholeAndOpensAgain) {
  // Six line ends in all: three after the lines with text and three blank ones. Without the blank
  // lines there would be only three, and the file would not be taken for the text form.
  WriteFile(path("label.lbt"), "[GENERAL]\r\nMagic=Corvane\r\nlabel2=29\r\n\r\n\r\n\r\n");
  {
    auto document = std::make_unique<voraDocument>();
    document->SetDocPath(path("label.lbt"));
    ASSERT_TRUE(document->InitDoc());
    // The form is already known after InitDoc, before anything is read with Open.
    ASSERT_TRUE(document->IsTextForm());
    document->GetLabel()->GetSettings().Title = "Text form";
    document->GetLabel()->GetVariables().Add(new TVar(document->GetLabel(), 4));
    document->SetDirty();
    ASSERT_TRUE(document->Commit(true));
    EXPECT_FALSE(document->IsDirty());
    EXPECT_FALSE(document->LoadSaveProperties(true)) << "the text form has no property sets";
  }
  EXPECT_TRUE(voraDocument::IsTextFormFile(path("label.lbt")));
  const auto document = open(path("label.lbt"));
  ASSERT_TRUE(document);
  EXPECT_EQ(document->GetLabel()->GetSettings().Title, "Text form");
  EXPECT_TRUE(document->GetLabel()->GetVariables().FindByID(4));
}

TEST_F(LabelDocument, AFailedTextFormSaveKeepsTheOldFile) {
  WriteFile(path("label.lbt"), "[GENERAL]\r\nMagic=Corvane\r\nlabel2=29\r\n\r\n\r\n\r\n");
  auto document = std::make_unique<voraDocument>();
  document->SetDocPath(path("label.lbt"));
  ASSERT_TRUE(document->InitDoc());
  // Turns the bare header into a full label first, so the comparison below is with a file that a
  // save has written.
  ASSERT_TRUE(document->Commit(true));
  const QByteArray before = FileBytes(path("label.lbt"));
  document->GetLabel()->GetSettings().Title = "Changed";
  document->SetDirty();
  {
    ReadOnlyPath folder(dir.path());
    EXPECT_FALSE(document->Commit(true));
  }
  EXPECT_TRUE(document->IsDirty());
  EXPECT_EQ(FileBytes(path("label.lbt")), before);
  // Revert reports success and clears the dirty flag, but for the text form it does not read the
  // file. The changed title stays in memory while the file still has the old one.
  EXPECT_TRUE(document->Revert(true));
  EXPECT_FALSE(document->IsDirty());
  EXPECT_EQ(document->GetLabel()->GetSettings().Title, "Changed") << "reverting the text form reloads nothing";
}

// A save reads back what it wrote before it replaces the file: a body that would not open again (a
// paragraph whose fit size the reader refuses), in a compound file or in the text form, leaves the
// old file and the dirty flag, and the user is told which file, and the reader's reason.
class BodyThatWouldNotOpenAgain : public LabelDocument, public ::testing::WithParamInterface<const char*> {};

TEST_P(BodyThatWouldNotOpenAgain, KeepsTheOldFile) {
  const QString name = QString::fromLatin1(GetParam());
  // The text file must exist before saveNew runs, because InitDoc takes the form from it. The
  // compound case needs no file beforehand.
  if (name.endsWith(".lbt"))
    WriteFile(path(name), "[GENERAL]\r\nMagic=Corvane\r\nlabel2=29\r\n\r\n\r\n\r\n");
  auto document = saveNew(path(name));
  ASSERT_EQ(document->IsTextForm(), name.endsWith(".lbt"));
  const QByteArray before = FileBytes(path(name));
  TLabel& label = *document->GetLabel();
  auto* paragraph = new TParagraph(&label, label.IncObjectCount(), 100, 100);
  // One above the largest size the reader accepts; the message expected below names it as 100001.
  // Writing the paragraph raises no objection, so only reading the body back can catch it.
  paragraph->MinSizeX = TText::kLargestPointSize + 1;
  label.AttachObject(paragraph);
  label.GetSettings().Title = "Broken";
  document->SetDirty();
  EXPECT_FALSE(document->Commit(true));
  EXPECT_TRUE(document->IsDirty());
  EXPECT_EQ(FileBytes(path(name)), before);
  // Exactly one report: the reader's complaint about the trial label must be part of the save's
  // message and not reach the user as a second error.
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_EQ(reports.back().id, voraDocument::kStreamError);
  const QString& message = reports.back().message;
  EXPECT_TRUE(message.contains(path(name)) && message.contains("would not open again") &&
              message.contains("fit size of 100001 is out of range"))
      << message.toStdString();
  EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{name}) << "no temporary file stays";
  const auto reopened = open(path(name));
  ASSERT_TRUE(reopened);
  EXPECT_EQ(reopened->GetLabel()->GetSettings().Title, "Shelf");
}

INSTANTIATE_TEST_SUITE_P(LabelDocument, BodyThatWouldNotOpenAgain, ::testing::Values("label.lbl", "label.lbt"),
                         [](const auto& info) {
                           // The parameter itself cannot serve as the name, since a test name may
                           // not contain a dot.
                           return std::string(info.param).ends_with(".lbl") ? "Compound" : "TextForm";
                         });

// A save reads its body back into a label of its own before it writes the file: the label in memory,
// with objects of every kind, variables and functions, goes on as it was. An object is deleted as
// the window's Delete does (looked up by its name again: the command destroys it), and the next save
// and an open show the label with that change alone.
class EveryKindDocument : private BarcodeEngine, public LabelDocument {};

TEST_F(EveryKindDocument, TheLabelInMemoryGoesOnAfterASaveReadItBack) {
  auto document = std::make_unique<voraDocument>();
  document->SetDocPath(path());
  ASSERT_TRUE(document->InitDoc());
  TLabel& label = *document->GetLabel();
  everykind::Fill(label);
  // Counted after Fill and before the deletion, so the reopened label must have exactly one object
  // less.
  const size_t objects = label.GetObjects().size();
  document->SetDirty();
  ASSERT_TRUE(document->Commit(true));
  for (const char* name : {"Logo", "Code3", "Rich5", "Pair"})
    EXPECT_TRUE(label.FindObject(QByteArray(name))) << name;
  // Each function's inputs, as the label's own variables of those names.
  const auto inputs = [](TLabel& on) {
    // Writes one entry for each input, such as "Conc0<C". The variable is looked up by number in
    // the label's own container and compared by pointer: if a function were linked to a variable
    // of the label made for reading back, the entry would end in "another's" even though the
    // number matched.
    QByteArrayList links;
    for (TOperator* op : on.GetOperators())
      for (TVar* var : op->Get_InputVars())
        links << op->Name + '<' + (on.GetVariables().FindByID(var->ID) == var ? var->LongName : "another's");
    return links;
  };
  // Two functions with two inputs each, in the order the functions hold them. Variable B feeds
  // both, so a shared variable has to stay shared after the save and after the open.
  const QByteArrayList links = {"Conc0<C", "Conc0<B", "Conc1<B", "Conc1<A"};
  constexpr int kAsked = 20;
  EXPECT_EQ(inputs(label), links);
  // Delete works on the selection, so whatever Fill left selected is dropped first; otherwise more
  // than Box3 could go.
  label.Unselect();
  label.Select(label.FindObject("Box3"), true);
  label.Delete();
  EXPECT_FALSE(label.FindObject("Box3"));
  document->SetDirty();
  ASSERT_TRUE(document->Commit(true));
  EXPECT_TRUE(reports.empty());
  const auto reopened = open(path());
  ASSERT_TRUE(reopened);
  TLabel& read = *reopened->GetLabel();
  EXPECT_EQ(read.GetObjects().size(), objects - 1);
  EXPECT_FALSE(read.FindObject("Box3"));
  EXPECT_TRUE(read.FindObject("Code3"));
  // The prompted variable is checked in the label in memory and in the one read from the file,
  // since the read-back must not disturb the first nor lose anything for the second.
  for (TLabel* on : {&label, &read})
    EXPECT_EQ(on->GetVariables().FindByID(kAsked)->LongName, "Asked");
  EXPECT_EQ(inputs(read), links);
}

// A lookup's record in a text-form label may hold a password: the file keeps its owner-only mode.
TEST_F(LabelDocument, ATextFormSaveKeepsTheFilesMode) {
  WriteFile(path("label.lbt"), "[GENERAL]\r\nMagic=Corvane\r\nlabel2=29\r\n\r\n\r\n\r\n");
  ASSERT_TRUE(QFile::setPermissions(path("label.lbt"), QFile::ReadOwner | QFile::WriteOwner));
  auto document = std::make_unique<voraDocument>();
  document->SetDocPath(path("label.lbt"));
  ASSERT_TRUE(document->InitDoc());
  document->GetLabel()->GetSettings().Title = "Changed";
  ASSERT_TRUE(document->Commit(true));
  struct stat saved {};
  ASSERT_EQ(stat(QFile::encodeName(path("label.lbt")).constData(), &saved), 0);
  // The mask drops the file type bits and keeps the permissions with the set-id and sticky bits. A
  // save that put a newly created file in place without copying the mode would show what the umask
  // gives, often 0644.
  EXPECT_EQ(saved.st_mode & 07777, 0600u);
  EXPECT_EQ(open(path("label.lbt"))->GetLabel()->GetSettings().Title, "Changed");
}

// Reverting reads the file again: the objects of the changed label are freed (the sanitized build's
// leak check sees every one, and a group freed before or after its members leaves no link behind)
// and those read back take the numbers they had.
TEST_F(LabelDocument, RevertFreesTheChangedLabelAndKeepsTheObjectNumbers) {
  {
    // saveNew writes the label without shapes. The second Commit, at the end of this block, stores
    // the shapes and the group that the reverts below have to bring back.
    auto document = saveNew(path());
    TLabel& label = *document->GetLabel();
    std::vector<TObject*> shapes;
    for (int i = 0; i < 9; ++i) {
      shapes.push_back(new TRectangle(&label, label.IncObjectCount(), 100 + 200 * i, 100, 150, 150, false, false, false));
      label.AttachObject(shapes.back());
    }
    auto* group = new TGroup(&label, label.IncObjectCount());
    // Members of a group stay in the label's own list as well, so nine rectangles and one group
    // make the ten objects expected below.
    group->AddMember(*shapes[0]);
    group->AddMember(*shapes[1]);
    label.AttachObject(group);
    group->Update();
    ASSERT_TRUE(document->Commit(true));
  }
  auto document = open(path());
  ASSERT_TRUE(document);
  // Goes through the document at each call and holds neither label nor object pointers, because a
  // revert frees the objects that were there before.
  const auto numbers = [&] {
    std::vector<int> ids;
    for (const TObject* object : document->GetLabel()->GetObjects())
      ids.push_back(object->ID);
    return ids;
  };
  const std::vector<int> read = numbers();
  ASSERT_EQ(read.size(), 10u);
  const int next = document->GetLabel()->GetObjectCount();
  // The second round reverts a label that a revert has itself just read. Object numbers or a
  // counter that crept up with each reading would show here.
  for (int revert = 0; revert < 2; ++revert) {
    document->GetLabel()->GetSettings().Title = "Changed";
    document->SetDirty();
    ASSERT_TRUE(document->Revert(true));
    EXPECT_EQ(numbers(), read);
    EXPECT_EQ(document->GetLabel()->GetObjectCount(), next);
    const auto grouped = std::count_if(document->GetLabel()->GetObjects().begin(), document->GetLabel()->GetObjects().end(),
                                       [](const TObject* object) { return object->IsGrouped(); });
    // Only the two members count as grouped; the group object does not.
    EXPECT_EQ(grouped, 2);
    EXPECT_EQ(document->GetLabel()->GetSettings().Title, "Shelf");
    // One variable and not two or three: the variables read back replace the old ones and are not
    // added to them.
    ASSERT_EQ(document->GetLabel()->GetVariables().GetItemsInContainer(), 1);
  }
}

// A damaged variable or object section is reported with the stream error and the file's name.
TEST_F(LabelDocument, ADamagedSectionIsReportedWithTheFilesName) {
  struct Case {
    const char* name;
    QByteArray section;
  };
  const Case cases[] = {{"VariableSection", "[PROMPTVAR1]"}, {"ObjectSection", "[RECTANGLE1]"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    {
      auto document = std::make_unique<voraDocument>();
      document->SetDocPath(path("label.lbt"));
      document->InitDoc();
      // No text file is there in the first round to take the form from, so the form is set by
      // hand, after InitDoc and before the save.
      document->SetTextForm(true);
      TLabel& label = *document->GetLabel();
      // Both sections are written in every round, and only the one named by the case is damaged,
      // so the other remains valid and cannot cause the error.
      auto* var = new TPromptVar(&label, 1);
      var->InputType = InputPrompted;
      var->LongName = "Price";
      label.GetVariables().Add(var);
      label.AttachObject(new TRectangle(&label, label.IncObjectCount(), 100, 100, 150, 150, false, false, false));
      ASSERT_TRUE(document->Commit(true));
    }
    QByteArray text = FileBytes(path("label.lbt"));
    const qsizetype section = text.indexOf(c.section);
    ASSERT_GE(section, 0) << text.toStdString();
    // The section keeps its header and loses its values.
    const qsizetype values = text.indexOf('\n', section) + 1;
    // The cut runs from the line after the header to the next opening bracket, or to the end of
    // the text if this is the last section. The values written here must therefore contain no
    // bracket themselves.
    const qsizetype next = text.indexOf('[', values);
    text.remove(values, (next < 0 ? text.size() : next) - values);
    WriteFile(path("label.lbt"), text);
    reports.clear();
    EXPECT_FALSE(open(path("label.lbt")));
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports.back().id, voraDocument::kStreamError);
    EXPECT_TRUE(reports.back().message.contains(path("label.lbt"))) << reports.back().message.toStdString();
  }
}

// --- Shared DEVMODE ------------------------------------------------------------------------------

class SharedDevMode : public LabelDocument {
protected:
  void SetUp() override {
    LabelDocument::SetUp();
    // The label has a DEVMODE to share only once a printer is bound, so this comes before any test
    // opens a block.
    document.GetLabel()->GetPrinter().SetVoraPrinter("Tandrel Thermal 203");
    ASSERT_TRUE(document.GetLabel()->GetPrinter().GetSetup().GetDevMode());
  }
  void TearDown() override {
    // Removes the last block opened even when a test stopped early. The result is ignored because
    // some tests have already closed or unlinked it, and then the call returns false.
    document.CloseDEVMODE();
    LabelDocument::TearDown();
  }

  // Declared before the document, so it is constructed first and destroyed last, and the printer
  // is there for the document's whole life.
  LabelPrinter printer;
  voraDocument document;
};

TEST_F(SharedDevMode, EveryOpenMakesANewBlockAndCloseRemovesIt) {
  const QString first = document.OpenDEVMODE();
  const QString second = document.OpenDEVMODE();
  ASSERT_TRUE(first.startsWith("DEVMODE_"));
  EXPECT_NE(first, second);
  EXPECT_EQ(document.GetDevModeShareName(), second);
  const DevMode& own = *document.GetLabel()->GetPrinter().GetSetup().GetDevMode();
  // The block holds the DEVMODE only up to end(), not whatever else the buffer may carry after it,
  // and GetDEVMODESize reports that same length.
  EXPECT_EQ(SharedMemory::Read(second, 1 << 20), own.bytes().left(own.end()));
  EXPECT_EQ(document.GetDEVMODESize(), own.end());
  EXPECT_TRUE(document.CloseDEVMODE());
  EXPECT_FALSE(SharedMemory::Exists(second));
  // The document remembers only the newest name, so its CloseDEVMODE left the first block in
  // place, and the test has to remove it itself.
  SharedMemory::Unlink(first);
}

TEST_F(SharedDevMode, CloseWithoutABlockFailsAndKeepsTheName) {
  EXPECT_FALSE(document.CloseDEVMODE());
  const QString name = document.OpenDEVMODE();
  // Takes the block away without the document's knowledge. Close then has nothing to remove,
  // returns false and leaves the name as it was.
  SharedMemory::Unlink(name);
  EXPECT_FALSE(document.CloseDEVMODE());
  EXPECT_EQ(document.GetDevModeShareName(), name);
}

TEST_F(SharedDevMode, UpdateTakesTheBlockBackButKeepsThePaper) {
  EXPECT_FALSE(document.UpdateDEVMODE());
  EXPECT_EQ(reports.back().id, voraDocument::kNothingShared);
  const QString name = document.OpenDEVMODE();
  // A copy and not a reference: UpdateDEVMODE changes the label's DEVMODE, and the old paper width
  // is needed afterwards to compare with.
  DevMode own = *document.GetLabel()->GetPrinter().GetSetup().GetDevMode();
  DevMode changed = own;
  changed.setCopies(7);
  changed.setPaperWidth(own.paperWidth() + 100);
  SharedMemory::Unlink(name);
  // Plays the other program's part. The changed block keeps the name and the length, since the
  // document finds it by the one and checks the other.
  ASSERT_TRUE(SharedMemory::Create(name, changed.bytes().left(changed.end())));
  EXPECT_TRUE(document.UpdateDEVMODE());
  const DevMode& merged = *document.GetLabel()->GetPrinter().GetSetup().GetDevMode();
  EXPECT_EQ(merged.copies(), 7);
  EXPECT_EQ(merged.paperWidth(), own.paperWidth());
}

TEST_F(SharedDevMode, ATurnedPageAsksTheNextBindingForANewZoom) {
  const QString name = document.OpenDEVMODE();
  // Clears the flag first, so that finding it set at the end can only be the work of
  // UpdateDEVMODE.
  document.GetLabel()->ClearFirstSetup();
  DevMode turned = *document.GetLabel()->GetPrinter().GetSetup().GetDevMode();
  // Swaps portrait (1) and landscape (2), so the page is turned whichever way the printer starts
  // out.
  turned.setOrientation(turned.orientation() == 1 ? 2 : 1);
  SharedMemory::Unlink(name);
  ASSERT_TRUE(SharedMemory::Create(name, turned.bytes().left(turned.end())));
  EXPECT_TRUE(document.UpdateDEVMODE());
  EXPECT_TRUE(document.GetLabel()->IsFirstSetup());
}

// A block that another program resized or whose driver signature it changed is refused.
TEST_F(SharedDevMode, AForeignOrResizedBlockIsRefused) {
  const QString name = document.OpenDEVMODE();
  const DevMode own = *document.GetLabel()->GetPrinter().GetSetup().GetDevMode();
  const QByteArray bytes = own.bytes().left(own.end());
  // The first block is one byte too short. The second has the right length but its last nine
  // bytes, where the driver's signature lies, read "OTHERDRV!", so each of the two checks is
  // tested on its own.
  for (const QByteArray& replacement : {bytes.left(bytes.size() - 1), QByteArray(bytes).replace(bytes.size() - 9, 9, "OTHERDRV!")}) {
    SharedMemory::Unlink(name);
    ASSERT_TRUE(SharedMemory::Create(name, replacement));
    EXPECT_FALSE(document.UpdateDEVMODE());
    EXPECT_EQ(reports.back().id, voraDocument::kSharedBlockFailed);
  }
  // The copy taken before the loop shows that a refused block changed nothing, not even the fields
  // ahead of the bad signature.
  EXPECT_EQ(*document.GetLabel()->GetPrinter().GetSetup().GetDevMode(), own);
}

}  // namespace
