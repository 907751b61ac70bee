/*
 * Drives the virtual label printers through the same calls a print job makes and checks the
 * answered packets, the page images and the log. A test takes a driver from the fixture, builds
 * byte records with the helpers below and passes them through send, which wraps a record in a
 * packet and hands back what the driver wrote over it. Drawing tests announce an element with
 * escape 6095 before the packet that fills it, finish the page with EndPage and then load the
 * image named by pageFiles. Comparisons of 1-bit and colour output print the same elements on two
 * drivers and hold the pages against each other dot by dot. Profiles come from the source tree,
 * while output goes to a temporary folder that belongs to one test.
 */
#include "outside/barcode/PrinterBarcodeRecord.h"
#include "outside/barcode/Symbologies.h"
#include "outside/image/PcxCodec.h"
#include "outside/labelprinter/DriverLog.h"
#include "outside/labelprinter/DriverRecords.h"
#include "outside/labelprinter/VirtualPrinters.h"
#include "platform/ByteRecord.h"
#include "support/FileSizeLimit.h"
#include "support/SymbolDecoder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFont>
#include <QImage>
#include <QPainter>
#include <QPicture>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>

namespace {
// Printers are looked up by these names, so they must match the names in the shipped profiles
// exactly.
const QString kThermal203 = QStringLiteral("Tandrel Thermal 203");
const QString kThermal300 = QStringLiteral("Tandrel Thermal 300");
const QString kRfid600 = QStringLiteral("Tandrel RFID 600");

// What send hands back: the driver answers inside the packet it was given, so the result word and
// the payload are read from the same bytes that carried the request.
struct Answer {
  int escape = 0;   // the escape's return value
  int result = 0;   // the packet's result word
  QByteArray payload;
};

// The span points into the array's own storage, so the array must outlive the call and must not be
// resized while the driver holds it. Writes by the driver show up in the array.
std::span<uint8_t> bytes(QByteArray& block) { return {reinterpret_cast<uint8_t*>(block.data()), static_cast<size_t>(block.size())}; }

// One private packet, answered in place as the Escape path does.
Answer send(PrinterDriver& driver, int command, const QByteArray& payload = {}) {
  // Six bytes go before the payload: the length word at 0, the command at 2 and the result word at
  // 4. The length counts the command, the result word and the payload but not itself, so a 74-byte
  // record makes an 80-byte packet with 78 in its length word.
  QByteArray packet(payload.size() + 6, '\0');
  const ByteRecord header(packet);
  header.setI16(0, static_cast<int>(payload.size()) + 4);
  header.setI16(2, command);
  std::copy(payload.begin(), payload.end(), packet.begin() + 6);
  // The output block stays empty, so the driver has only the packet itself to write its answer to.
  const int escape = driver.Escape(19, bytes(packet), {});
  // Read unsigned, since a length above 32767 would come back negative from i16. Payloads too
  // large for the 16-bit word go through longPacket instead.
  EXPECT_EQ(header.u16(0), payload.size() + 4) << "the driver must not change the packet length";
  return {escape, header.i16(4), packet.mid(6)};
}

// A zeroed record whose size word holds its size.
QByteArray record(int size) {
  QByteArray r(size, '\0');
  ByteRecord(r).setI16(0, size);
  return r;
}

// Writes through the view change the array it was made from, which is how the helpers fill their
// records. The deleted overload below turns a view of a temporary into a compile error instead of
// a dangling read.
ByteRecord view(QByteArray& bytes) { return ByteRecord(bytes); }
// Reads of an answer that is not kept.
ByteRecord view(QByteArray&& bytes) = delete;
// Taking the answer by value gives its payload a name for the length of the call, so an answer
// straight from send can be read although view refuses temporaries.
int16_t wordOf(Answer a, int offset) { return ByteRecord(a.payload).i16(offset); }

// A resident text's record in "TT Sans" at the height in dots.
QByteArray residentText(const char* text, int height, int flags = 0, int rotation = 0) {
  // The fixed part is 46 bytes and the text follows it directly, without a terminating zero; the
  // word at 44 gives its length. "HELLO" therefore makes a record of 51 bytes, the size the page
  // test looks for in the log.
  QByteArray t(46, '\0');
  // The size word is one more than the 46 fixed bytes, just as bitmapPacket writes 15 for its 14.
  view(t).setI16(0, 47);
  view(t).setText(2, 32, "TT Sans");
  // The height is stored negated: a text asked for at 20 dots is logged as height -20.
  view(t).setI16(36, -height);
  view(t).setI16(40, rotation);
  view(t).setI16(42, flags);
  view(t).setI16(44, static_cast<int>(qstrlen(text)));
  return t.append(text);
}

// An element header of the usual size whose element covers the rectangle in dots.
QByteArray elementHeader(const QRect& element) {
  QByteArray h(110, '\0');
  // The size word says 28 although 110 bytes are sent. Tests that want the long form of the header
  // put 110 here themselves.
  view(h).setI16(0, 28);
  view(h).setI16(8, element.left());
  view(h).setI16(10, element.top());
  // QRect::right() and bottom() name the last dot inside, while the header wants the first one
  // outside. A rectangle at (10, 10) of 100 x 50 dots is sent as 10, 10, 110, 60.
  view(h).setI16(12, element.right() + 1);
  view(h).setI16(14, element.bottom() + 1);
  return h;
}

// GoogleTest builds a new fixture object for each test, so no test sees the pages, logs or colour
// profile of another.
class VirtualDriverTest : public ::testing::Test {
protected:
  VirtualDriverTest() : printers_(QStringLiteral(TANDREL_SOURCE_DIR "/data/system/printers"), output_.path()) {}

  // The ASSERT macros return without a value and so cannot stand in a function that returns one. A
  // printer that cannot be created is reported here by name, and the null pointer still reaches
  // the caller.
  std::unique_ptr<VirtualLabelDriver> driver(const QString& name) {
    auto created = printers_.createLabelDriver(name);
    EXPECT_TRUE(created) << name.toStdString();
    return created;
  }

  // The 203-dpi printer as a colour printer of its own (its page files keep their colours).
  std::unique_ptr<VirtualLabelDriver> colorDriver() {
    // The colour printer keeps the shipped printer's name and measurements, so pages from both can
    // be compared dot by dot. Only the colour switch in a copied profile differs, and the copy
    // lies in a folder of its own.
    QFile shipped(QStringLiteral(TANDREL_SOURCE_DIR "/data/system/printers/thermal-203.ini"));
    EXPECT_TRUE(shipped.open(QIODevice::ReadOnly));
    // QByteArray::replace changes nothing where the text is not found, so the shipped profile has
    // to spell the key exactly like this for the copy to become a colour printer.
    QByteArray profile = shipped.readAll().replace("Color=0", "Color=1");
    QDir(output_.path()).mkpath(QStringLiteral("colour"));
    QFile copy(output_.filePath(QStringLiteral("colour/thermal-203.ini")));
    EXPECT_TRUE(copy.open(QIODevice::WriteOnly));
    copy.write(profile);
    // Closing writes out what the file object still buffers, which must happen before the next
    // line reads the folder.
    copy.close();
    // Kept in a member so that the factory lives on after this call; a second call in the same
    // test replaces it. Its output goes below the same folder as that of printers_, so tests take
    // page names from pageFiles and do not build them.
    colorPrinters_ = std::make_unique<VirtualPrinters>(output_.filePath(QStringLiteral("colour")), output_.path());
    return colorPrinters_->createLabelDriver(kThermal203);
  }

  // Each 1-bit page has the dark dots of the colour page of its number, and some.
  static void expectColourPagesAtThreshold(const QStringList& monoPages, const QStringList& colourPages) {
    // Without this check the loop below would index past the end of the shorter list. The ASSERT
    // leaves only this helper, and the calling test goes on.
    ASSERT_EQ(colourPages.size(), monoPages.size());
    for (qsizetype page = 0; page < monoPages.size(); ++page) {
      const QImage mono(monoPages[page]);
      // The colour page is brought to one known pixel format, so that pixel() yields plain RGB
      // values for the threshold whatever format the image file loaded as.
      const QImage colour = QImage(colourPages[page]).convertToFormat(QImage::Format_RGB32);
      ASSERT_EQ(mono.size(), colour.size());
      int differing = 0, inked = 0;
      for (int y = 0; y < mono.height(); ++y)
        for (int x = 0; x < mono.width(); ++x) {
          // Index 1 is ink on the 1-bit page. A dot counts as differing when it is inked on one
          // page and not on the other, in either direction.
          const bool dark = mono.pixelIndex(x, y) == 1;
          inked += dark;
          differing += dark != MonoPage::isDark(colour.pixel(x, y));
        }
      EXPECT_EQ(differing, 0) << "page " << page + 1;
      // Two blank pages would also show no differing dots, so the page must carry some ink for the
      // comparison to mean anything.
      EXPECT_GT(inked, 0) << "page " << page + 1;
    }
  }

  QTemporaryDir output_;  // each test its own output folder
  // Must stay declared after output_: members are built in declaration order, and the constructor
  // passes output_.path() on to this one. Destruction runs the other way, so the folder outlives
  // the printers.
  VirtualPrinters printers_;
  // Stays null until a test calls colorDriver.
  std::unique_ptr<VirtualPrinters> colorPrinters_;
};
}  // namespace

// Holds the shipped profiles to the values an application reads first: resolution, signature and
// version word. A profile that fails to load shows up in problems() before any single value is
// compared.
TEST_F(VirtualDriverTest, ShippedProfilesDescribeThreePrinters) {
  EXPECT_TRUE(printers_.problems().isEmpty()) << printers_.problems().join('\n').toStdString();
  struct Case {
    QString name;
    int resolution;
    int versionWord;
    QByteArray signature;
  };
  const Case cases[] = {{kThermal203, 203, 4, "VORALabel"}, {kThermal300, 300, 507, "VORALbl64"}, {kRfid600, 600, 509, "VORALbl64"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name.toStdString());
    auto profile = printers_.profile(c.name);
    // Stops here when there is no profile, because the lines below dereference it.
    ASSERT_TRUE(profile);
    EXPECT_EQ(profile->resolutionX, c.resolution);
    const DevMode mode = profile->defaultDevMode();
    EXPECT_EQ(mode.dmDriverExtra(), VirtualPrinterProfile::kPrivateSize);
    EXPECT_EQ(DriverTail::signatureOf(mode), c.signature);
    // The constant counts back from the end of the DevMode, so the word is found from the end of
    // the block and not from its start. Printer parameters are addressed the same way further
    // down.
    EXPECT_EQ(mode.i16(mode.end() - DriverTail::kVersionWord), c.versionWord);
    EXPECT_EQ(mode.printQuality(), c.resolution);
    EXPECT_FALSE(profile->fonts.isEmpty());
  }
  EXPECT_FALSE(printers_.profile(kRfid600)->tagTypes.isEmpty());
}

TEST_F(VirtualDriverTest, CapabilityQueriesAnswerRecordsOfTheirSize) {
  struct Query {
    int command;
    int size;
  };
  // Commands paired with the size of their fixed record. Those that answer with a list of entries,
  // such as 5, 15, 16, 6113 and 6132, are asked separately below, since the room they need depends
  // on the number of entries.
  const Query queries[] = {{2, 12},    {3, 8},     {4, 6},     {6, 6},     {8, 8},     {10, 32},   {11, 20},
                           {12, 12},   {13, 6},    {14, 16},   {17, 24},   {6100, 2322}, {6112, 62}, {6117, 74},
                           {6123, 76}, {6125, 166}, {6127, 43}, {6133, 28}, {6134, 644}, {6135, 10}, {6141, 314}};
  for (const QString& name : {kThermal203, kThermal300, kRfid600}) {
    auto d = driver(name);
    for (const Query& q : queries) {
      SCOPED_TRACE(QStringLiteral("%1 command %2").arg(name).arg(q.command).toStdString());
      Answer a = send(*d, q.command, record(q.size));
      EXPECT_GT(a.escape, 0);
      ASSERT_EQ(a.payload.size(), q.size);
      // The size word has to survive the answer, so a driver that fills the record from its first
      // byte on must write the size back.
      EXPECT_EQ(view(a.payload).u16(0), q.size);
    }
  }
  // Values come from the profile.
  auto d = driver(kThermal300);
  Answer general = send(*d, 6117, record(74));
  EXPECT_EQ(view(general.payload).i32(2), 32000);
  EXPECT_EQ(view(general.payload).i16(8), 0x0111);
  Answer box = send(*d, 10, record(32));
  EXPECT_EQ(view(box.payload).i16(2), 2);
  EXPECT_EQ(view(box.payload).i16(12), 200);
  EXPECT_EQ(view(box.payload).i32(28), 3);
  Answer ellipse = send(*d, 17, record(24));
  EXPECT_EQ(view(ellipse.payload).i32(20), 3);
  Answer clock = send(*d, 14, record(16));
  EXPECT_EQ(view(clock.payload).i16(2), 7);
  EXPECT_EQ(view(clock.payload).i16(4), 3);
  EXPECT_EQ(view(clock.payload).i16(6), 3);
  // Each entry is the picture text itself, zero-padded to 16 bytes.
  Answer listA = send(*d, 15, QByteArray(3 * 16, '\0'));
  // Entry n starts at byte 16 * n, so the third picture text is read at byte 32.
  EXPECT_EQ(view(listA.payload).text(2 * 16, 16), QByteArray("hh:mm{AM,PM}"));
  Answer listB = send(*d, 16, QByteArray(3 * 16, '\0'));
  EXPECT_EQ(view(listB.payload).text(0, 16), QByteArray("DD.MM.YY"));
  Answer cards = send(*d, 6112, record(62));
  EXPECT_EQ(view(cards.payload).i16(2), 1);
  EXPECT_EQ(view(cards.payload).i16(4), 4);
  EXPECT_EQ(view(cards.payload).i16(6 + 2 * 3), 4);
  Answer info = send(*d, 6100, record(2322));
  // Text fields of 33 bytes follow the size word, so the second of them starts at byte 35.
  EXPECT_EQ(view(info.payload).text(2 + 33, 33), QByteArray("Tandrel Thermal 300 Driver"));
  Answer exports = send(*d, 6134, record(644));
  EXPECT_EQ(exports.result, 1);
  EXPECT_EQ(view(exports.payload).i16(66), 2);
  // The entries are 64 bytes apart from byte 68 on, which puts the second at byte 132.
  EXPECT_EQ(view(exports.payload).text(68 + 64, 64), QByteArray("Memory card"));
  EXPECT_EQ(view(exports.payload).u8(583), 3);
  EXPECT_EQ(view(exports.payload).i16(580), 16);
}

// List commands are asked twice. An empty payload returns the number of records in the result
// word, and a second packet with room for that many brings the records themselves.
TEST_F(VirtualDriverTest, CountRequestsGiveTheCountThenTheRecords) {
  auto d = driver(kThermal300);
  struct Count {
    int command;
    int recordSize;
    int count;
  };
  // The expected counts come from the shipped 300-dpi profile, so adding a font format, a card
  // graphic or a parameter there means changing them here too.
  for (const Count& c : {Count{5, 52, 3}, Count{6113, 266, 3}, Count{6132, 26, 2}}) {
    SCOPED_TRACE(c.command);
    Answer count = send(*d, c.command);
    EXPECT_GT(count.escape, 0);
    EXPECT_EQ(count.result, c.count);
    Answer list = send(*d, c.command, QByteArray(c.recordSize * c.count, '\0'));
    EXPECT_EQ(list.result, c.count);
    EXPECT_EQ(list.payload.size(), c.recordSize * c.count);
  }
  Answer formats = send(*d, 5, QByteArray(3 * 52, '\0'));
  // Views the second record, which starts 52 bytes in. It points into formats.payload, so formats
  // has to stay alive and unchanged while numeric is read.
  const ByteRecord numeric(formats.payload.data() + 52, 52);
  EXPECT_EQ(numeric.i16(0), 52);
  EXPECT_EQ(numeric.text(2, 16), QByteArray("Numeric"));
  EXPECT_EQ(numeric.i16(18), 1002);
  // One bit per character code starts at byte 20, and 32 such bytes fill the record up to its 52.
  // '0' is 48, so its bit lies in byte 20 + 6, which also covers the codes up to '7'.
  EXPECT_EQ(numeric.u8(20 + '0' / 8), 0xFF);                // '0'..'7'
  // Within a byte the highest bit stands for the lowest code. 'A' is 65, which gives byte 8 of the
  // map and the mask 0x80 >> 1 = 0x40; a numeric format must leave it clear.
  EXPECT_EQ(numeric.u8(20 + 'A' / 8) & (0x80 >> ('A' % 8)), 0);
  Answer cards = send(*d, 6113, QByteArray(2 * 266, '\0'));  // room for two of the three
  // A buffer too short for the whole list still gets the records that fit, in order, so the second
  // one is complete here.
  EXPECT_EQ(ByteRecord(cards.payload.data() + 266, 266).text(4, 260), QByteArray("LOGO2"));
  Answer parameters = send(*d, 6132, QByteArray(2 * 26, '\0'));
  const ByteRecord batch(parameters.payload.data() + 26, 26);
  EXPECT_EQ(batch.text(2, 16), QByteArray("Batch"));
  EXPECT_EQ(batch.i16(20), 307);
  EXPECT_EQ(batch.i16(24), 1);
  auto rfid = driver(kRfid600);
  QByteArray palette = record(10);
  Answer front = send(*rfid, 6135, palette);
  EXPECT_EQ(view(front.payload).i16(4), 1);
}

// One command serves three record sizes, 26, 68 and 128 bytes, and the size word tells the driver
// which layout it is to fill. The same fields sit at different offsets in each, so the offsets
// checked below belong to one form only.
TEST_F(VirtualDriverTest, FontQueryAnswersEachForm) {
  auto d = driver(kThermal300);
  auto query = [&](int size, const char* face) {
    QByteArray r = record(size);
    // The face name starts at byte 4 in every form, but its field is 32 bytes wide in the long one
    // and 16 in the others. That moves the identifier word from byte 20 to byte 68.
    view(r).setText(4, size == 128 ? 32 : 16, face);
    view(r).setI16(size == 128 ? 68 : 20, -1);
    return send(*d, 7, r);
  };
  // The identifier, sent as -1, comes back as the font's format: 0, every character.
  Answer shortForm = query(26, "TT Sans");
  EXPECT_EQ(view(shortForm.payload).i16(20), 0);
  EXPECT_EQ(view(shortForm.payload).i16(22), 0);  // stepped sizes: the printer does not scale it
  EXPECT_EQ(view(shortForm.payload).i16(24), 1);

  Answer middle = query(68, "TT Sans");
  EXPECT_EQ(view(middle.payload).i16(20), 0);
  EXPECT_EQ(view(middle.payload).i16(26), 0);
  EXPECT_EQ(view(middle.payload).i16(28), 8);
  EXPECT_EQ(view(middle.payload).u8(30 + 7), 8);
  EXPECT_EQ(view(middle.payload).i16(45), 8);
  EXPECT_EQ(view(middle.payload).u8(47), 1);

  // Asked in lower case on purpose: the answer must be the one for "TT Sans", so face names match
  // without regard to case.
  Answer longForm = query(128, "tt sans");
  // The view points into longForm.payload, so longForm has to stay in scope for the reads that
  // follow.
  const ByteRecord l = view(longForm.payload);
  EXPECT_EQ(l.i16(2), 0);
  EXPECT_EQ(l.text(36, 32), QByteArray("A"));
  EXPECT_EQ(l.i16(68), 0);
  EXPECT_EQ(l.i16(76), 8);
  EXPECT_EQ(l.i16(93), 8);
  EXPECT_EQ(l.i16(116), 14);
  EXPECT_EQ(l.i16(118), 20);
  EXPECT_EQ(l.i16(120), 2);

  Answer scalable = query(128, "TT Scalable");
  EXPECT_EQ(view(scalable.payload).i16(70), 1);
  EXPECT_EQ(view(scalable.payload).i16(74), 1);
  EXPECT_EQ(view(scalable.payload).i16(72), 0x25);

  // A face the printer does not have is no failure of the escape. The call succeeds, and the
  // identifier that was sent as -1 stays -1, which is how the caller tells.
  Answer missing = query(68, "Arial");
  EXPECT_GT(missing.escape, 0);
  EXPECT_EQ(view(missing.payload).i16(20), -1);
}

// These lists have no count request: the caller raises an index until an entry comes back with a
// zero identifier. The limit of ten rounds keeps the test from running forever if that entry never
// comes.
TEST_F(VirtualDriverTest, RfidProbesEndWithAnEmptyEntry) {
  auto d = driver(kRfid600);
  QList<int> ids;
  for (int index = 0; index < 10; ++index) {
    QByteArray r = record(166);
    view(r).setI16(2, index);
    Answer a = send(*d, 6125, r);
    // The empty entry ends the list and is not added to it, so three ids mean that the fourth
    // request, index 3, came back empty.
    if (view(a.payload).i16(4) == 0) break;
    ids.append(view(a.payload).i16(4));
    if (index == 0) {
      EXPECT_EQ(view(a.payload).i16(6), 0x0184);
      EXPECT_EQ(view(a.payload).text(18, 32), QByteArray("ISO 15693"));
      EXPECT_EQ(view(a.payload).i32(86), 0);
    }
  }
  EXPECT_EQ(ids, (QList<int>{1, 2, 3}));
  QList<int> types;
  for (int index = 0; index < 10; ++index) {
    QByteArray r = record(314);
    // Tag types take their index at byte 4, not at byte 2 as the request above does.
    view(r).setI16(4, index);
    Answer a = send(*d, 6141, r);
    if (view(a.payload).i32(10) == 0) break;
    types.append(view(a.payload).i32(10));
    if (index == 2) {
      EXPECT_EQ(view(a.payload).i16(54), 6);
    }
  }
  // The values are identifiers and not positions, so they may have gaps: index 2 answers type 4.
  EXPECT_EQ(types, (QList<int>{1, 2, 4}));
  // On a printer without RFID the very first entry, index 0, is already the empty one.
  QByteArray none = record(166);
  EXPECT_EQ(wordOf(send(*driver(kThermal203), 6125, none), 4), 0);
}

// Checks that a parameter's value comes from the DevMode the driver was created with and not from
// the profile's default.
TEST_F(VirtualDriverTest, ParameterRequestsAnswerFromTheDevMode) {
  auto profile = printers_.profile(kThermal203);
  DevMode mode = profile->defaultDevMode();
  const VirtualParameter* cut = profile->parameter(306);
  ASSERT_TRUE(cut);
  // The offset counts back from the end of the DevMode, so 12 is written that many bytes before
  // it. The driver must report the same offset at byte 16, because an application uses it to find
  // the value itself.
  mode.setI32(mode.end() - cut->offset, 12);
  auto d = printers_.createLabelDriver(kThermal203, &mode);
  QByteArray r = record(43);
  // The parameter is asked for by its number at byte 2; the rest of the record is left for the
  // answer.
  view(r).setI16(2, 306);
  Answer a = send(*d, 6127, r);
  EXPECT_EQ(a.result, 1);
  EXPECT_EQ(view(a.payload).i16(4), 2);
  EXPECT_EQ(view(a.payload).i32(12), 12);
  EXPECT_EQ(view(a.payload).i16(16), cut->offset);
  EXPECT_EQ(view(a.payload).text(18, 24), QByteArray("labels"));

  // The list text comes with a second request sized for its extension.
  QByteArray cutter = record(43);
  view(cutter).setI16(2, 219);
  // The first answer tells at byte 10 how long the list text is. "None|Cutter|Batch" has 17
  // characters, so the second request is 43 + 17 = 60 bytes.
  const int extension = wordOf(send(*d, 6127, cutter), 10);
  EXPECT_EQ(extension, QByteArray("None|Cutter|Batch").size());
  QByteArray withList = record(43 + extension);
  // record() has put 60 in the size word, but the extension is not counted there, so the word goes
  // back to 43.
  view(withList).setI16(0, 43);
  view(withList).setI16(2, 219);
  Answer list = send(*d, 6127, withList);
  // The text starts at byte 42, on the last byte of the fixed record. Its 17 characters end at
  // byte 58, which leaves one byte of the 60 over.
  EXPECT_EQ(view(list.payload).text(42, 43 + extension), QByteArray("None|Cutter|Batch"));

  QByteArray unknown = record(43);
  view(unknown).setI16(2, 9999);
  // An unknown number is answered with a zero word at byte 4 and not with a failed escape.
  EXPECT_EQ(wordOf(send(*d, 6127, unknown), 4), 0);
}

// Goes through a whole page in the order an application uses: document, page, page header, item
// request, then for each element a header and its data, and at last EndPage. The image and the log
// are checked only after the document has ended.
TEST_F(VirtualDriverTest, PageOfBoxLineAndBitmapIsRenderedAndLogged) {
  auto d = driver(kThermal203);
  ASSERT_GT(d->StartDoc(QStringLiteral("box line bitmap"), {}), 0);
  ASSERT_GT(d->StartPage(), 0);
  QByteArray header = record(22);
  view(header).setI32(2, 1);
  send(*d, 6098, header);
  // With no payload the command returns the number of items the printer wants for the page. The
  // next call offers three bytes for each: a key word and one more byte.
  Answer required = send(*d, 6094);
  ASSERT_GT(required.result, 0);
  Answer items = send(*d, 6094, QByteArray(3 * required.result, '\0'));
  EXPECT_EQ(items.result, required.result);
  EXPECT_EQ(view(items.payload).i16(0), 301);
  EXPECT_EQ(view(items.payload).u8(2), 3);

  // Announces the place for the packet that follows. Right and bottom are the first dots outside
  // the element, and the kind at byte 16 is one of the keys from the item request.
  auto element = [&](int left, int top, int right, int bottom, int kind) {
    QByteArray h(110, '\0');
    view(h).setI16(0, 28);
    view(h).setI16(8, left);
    view(h).setI16(10, top);
    view(h).setI16(12, right);
    view(h).setI16(14, bottom);
    view(h).setI16(16, kind);
    EXPECT_EQ(send(*d, 6095, h).result, 1);
  };
  element(10, 10, 110, 60, 302);
  QByteArray box = record(16);
  view(box).setI16(2, 3);
  view(box).setI16(4, 3);
  view(box).setI32(6, 1);
  send(*d, 6096, box);

  element(10, 100, 210, 104, 305);
  QByteArray line = record(18);
  view(line).setI16(2, 100);
  send(*d, 6129, line);

  // A 16 x 16 one-bit bitmap: left half black (bits 0), right half white.
  element(200, 10, 216, 26, 303);
  QByteArray bitmap(14, '\0');
  view(bitmap).setI16(0, 15);
  // Sixteen pixels of one bit take 2 bytes a row, and 16 rows make the 32 bytes announced at byte
  // 10.
  view(bitmap).setI16(2, 16);
  view(bitmap).setI16(4, 16);
  view(bitmap).setI16(6, 2);
  view(bitmap).setI32(10, 32);
  // The length is given explicitly because the row starts with a zero byte. Built from the literal
  // alone, the array would end there and be empty.
  for (int row = 0; row < 16; ++row) bitmap.append(QByteArray("\x00\xFF", 2));
  send(*d, 6116, bitmap);

  // The same rows LZ-coded: marker 1, two literals, then 30 bytes from 2 back.
  element(240, 10, 256, 26, 303);
  QByteArray coded(14, '\0');
  view(coded).setI16(0, 15);
  view(coded).setI16(2, 16);
  view(coded).setI16(4, 16);
  view(coded).setI16(6, 2);
  view(coded).setI16(8, 1);
  view(coded).setI32(10, 6);
  // Two literal bytes and 30 copied ones make the 32 bytes of the 16 rows. The copy reaches only 2
  // bytes back but runs for 30, so it reads bytes it has just written itself and has to be done
  // byte by byte from the front.
  coded.append(QByteArray("\x01\x00\xFF\x01\x1E\x02", 6));
  send(*d, 6116, coded);

  // A barcode and a resident text are logged with their fields.
  send(*d, 6097, QByteArray("\x01\x02\xAB", 3));
  send(*d, 6115, residentText("HELLO", 20));

  EXPECT_EQ(send(*d, 6094).result, 0);  // one cycle a page
  // EndPage receives what the device context has drawn by itself. The picture is empty here, so
  // the page shows the escapes only.
  ASSERT_GT(d->EndPage(QPicture()), 0);
  d->EndDoc();

  ASSERT_EQ(d->pageFiles().size(), 1);
  const QImage page(d->pageFiles().first());
  ASSERT_FALSE(page.isNull());
  // The paper is given in tenths of a millimetre, 254 to the inch. 1000 * 203 / 254 gives 799 dots
  // and 1500 * 203 / 254 gives 1198, both rounded down by the integer division.
  EXPECT_EQ(page.size(), QSize(1000 * 203 / 254, 1500 * 203 / 254));
  auto black = [&](int x, int y) { return qGray(page.pixel(x, y)) < 128; };
  EXPECT_TRUE(black(10, 10));    // box corner
  EXPECT_TRUE(black(12, 35));    // left edge, 3 dots
  // The box starts at column 10 and its edge is 3 dots thick, so columns 10 to 12 are black and 13
  // is the first one inside.
  EXPECT_FALSE(black(13, 35));   // inside the box
  EXPECT_TRUE(black(109, 59));   // bottom right corner
  // Column 110 is the element's right border, which lies just outside; 109 is the last dot drawn.
  EXPECT_FALSE(black(110, 35));
  EXPECT_TRUE(black(100, 102));  // line
  EXPECT_FALSE(black(100, 105));
  EXPECT_TRUE(black(203, 15));   // bitmap, black half
  EXPECT_FALSE(black(212, 15));  // white half
  EXPECT_TRUE(black(243, 25));   // the LZ-coded copy
  EXPECT_FALSE(black(252, 25));

  const QStringList log = d->log();
  for (const char* expected : {"6098 22 bytes: page header: copies 1", "6095 110 bytes: element header size 28", "6096 16 bytes: box thickness 3 x 3",
                               "6129 18 bytes: line 100", "6116 46 bytes: bitmap 16 x 16", "6116 20 bytes: bitmap 16 x 16, 2 bytes a row, coding 1",
                               "6097 3 bytes: barcode command block 01 02 ab",
                               "6115 51 bytes: text face \"TT Sans\", width 0, height -20, rotation 0, flags 0x0, 5 text bytes \"HELLO\"",
                               "EndPage 1"}) {
    // Only the start of a line is compared, so a record may say more after the fields listed here.
    // The byte counts are those of the payloads: 14 + 32 = 46 for the plain bitmap and 14 + 6 = 20
    // for the coded one.
    EXPECT_TRUE(std::any_of(log.begin(), log.end(), [&](const QString& l) { return l.startsWith(QLatin1String(expected)); }))
        << expected;
  }
  EXPECT_EQ(DriverLog::readFile(d->logPath(), nullptr), log);
}

// Jobs on one printer add to one log file, which reads back as each job's lines in turn.
TEST_F(VirtualDriverTest, JobsOnOnePrinterAddToOneLog) {
  QStringList lines;
  QString path;
  for (const QString& title : {QStringLiteral("first"), QStringLiteral("second")}) {
    auto d = driver(kThermal203);
    // With page images switched off the job leaves only its log, which is what the test is about.
    d->setPageImages(false);
    ASSERT_GT(d->StartDoc(title, {}), 0);
    ASSERT_GT(d->StartPage(), 0);
    QByteArray header = record(46);
    ByteRecord(header).setI16(8, 10);
    send(*d, 6095, header);
    send(*d, 6131, record(4));
    ASSERT_GT(d->EndPage(QPicture()), 0);
    ASSERT_GT(d->EndDoc(), 0);
    // log() gives the lines of this driver alone, so the lines of the two jobs are joined here in
    // the order the file should have them.
    lines += d->log();
    path = d->logPath();
  }
  QString error;
  EXPECT_EQ(DriverLog::readFile(path, &error), lines) << error.toStdString();
  EXPECT_EQ(lines.filter(QRegularExpression(QStringLiteral("^StartDoc "))).size(), 2);
}

// The printer's folder, removed while a driver is open (the output cleared between two prints), is made
// again where the log is written: the records of the escapes before any document are kept too.
TEST_F(VirtualDriverTest, AFolderRemovedUnderADriverIsMadeAgainForItsLog) {
  auto d = driver(kThermal203);
  const QString path = d->logPath();
  ASSERT_TRUE(QDir(printers_.outputFolder(kThermal203)).removeRecursively());
  send(*d, 6131, record(4));
  // Copied before the driver is destroyed, since the lines cannot be asked for afterwards.
  const QStringList lines = d->log();
  ASSERT_FALSE(lines.isEmpty());
  // No document was begun, so neither EndPage nor EndDoc has written the log. Destroying the
  // driver is what brings the remaining records to the file.
  d.reset();
  QString error;
  EXPECT_EQ(DriverLog::readFile(path, &error), lines) << error.toStdString();
}

// A page whose log records the disk takes only in part fails, and the part is taken back: the log
// keeps the whole records of the pages before it.
TEST_F(VirtualDriverTest, ALogWriteCutShortFailsThePageAndIsTakenBack) {
  auto d = driver(kThermal203);
  d->setPageImages(false);
  ASSERT_GT(d->StartDoc(QStringLiteral("cut short"), {}), 0);
  ASSERT_GT(d->StartPage(), 0);
  ASSERT_GT(d->EndPage(QPicture()), 0);
  // readFile returns an optional. An unreadable log becomes an empty list here and stops the test
  // at the next line, so the later comparison cannot succeed between two failures.
  const QStringList before = DriverLog::readFile(d->logPath(), nullptr).value_or(QStringList());
  ASSERT_FALSE(before.isEmpty());
  // The size after one complete page is the length the file must return to.
  const qint64 size = QFileInfo(d->logPath()).size();
  ASSERT_GT(d->StartPage(), 0);
  send(*d, 6131, record(4));
  int ended = 0;
  {
    // Ten bytes more than the present size let the write begin but not finish, so a part of the
    // records reaches the disk. The limit is held for EndPage alone and is gone again before the
    // checks.
    const FileSizeLimit fewBytesMore(static_cast<rlim_t>(size + 10));
    ended = d->EndPage(QPicture());
  }
  EXPECT_LT(ended, 0);
  EXPECT_TRUE(d->LastError().contains(QStringLiteral("cannot be written"))) << d->LastError().toStdString();
  // The same size as before shows that the part already written was cut off again. Left in place,
  // it would stand as a broken record in front of the next page's lines.
  EXPECT_EQ(QFileInfo(d->logPath()).size(), size);
  EXPECT_EQ(DriverLog::readFile(d->logPath(), nullptr), before);
  // The failed page leaves the document open, so it is ended explicitly.
  d->AbortDoc();
}

// A page the output folder does not take fails like a printer error, naming the file; an aborted
// document takes back the page images it wrote, while a document that ended keeps them.
TEST_F(VirtualDriverTest, OutputThatCannotBeWrittenFailsThePageAndAnAbortTakesThePagesBack) {
  const auto printPages = [](VirtualLabelDriver& d, int pages) {
    for (int page = 0; page < pages; ++page) {
      EXPECT_GT(d.StartPage(), 0);
      EXPECT_GT(d.EndPage(QPicture()), 0);
    }
  };
  auto d = driver(kThermal203);
  ASSERT_GT(d->StartDoc(QStringLiteral("kept"), {}), 0);
  printPages(*d, 2);
  ASSERT_GT(d->EndDoc(), 0);
  ASSERT_GT(d->StartDoc(QStringLiteral("aborted"), {}), 0);
  printPages(*d, 2);
  const QStringList written = d->pageFiles();
  // pageFiles covers every document this driver has printed, not just the open one: two pages of
  // the kept job and two of the one to be aborted.
  ASSERT_EQ(written.size(), 4);
  ASSERT_GT(d->AbortDoc(), 0);
  EXPECT_TRUE(QFile::exists(written[0]) && QFile::exists(written[1]));
  EXPECT_FALSE(QFile::exists(written[2]) || QFile::exists(written[3]));
  // The abort takes its pages out of the list as well as off the disk, so the list never names a
  // file that is gone.
  EXPECT_EQ(d->pageFiles(), written.mid(0, 2));

  // The printer's folder becomes a file: nothing can be written there any more.
  const QString folder = printers_.outputFolder(kThermal203);
  ASSERT_TRUE(QDir(folder).removeRecursively());
  QFile blocker(folder);
  ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
  auto blocked = driver(kThermal203);
  // The document and the page still start, because nothing is written until EndPage. The failure
  // must come there, and its text must name the place.
  ASSERT_GT(blocked->StartDoc(QStringLiteral("blocked"), {}), 0);
  ASSERT_GT(blocked->StartPage(), 0);
  EXPECT_LT(blocked->EndPage(QPicture()), 0);
  EXPECT_TRUE(blocked->LastError().contains(QStringLiteral("cannot be written"))) << blocked->LastError().toStdString();
  EXPECT_TRUE(blocked->LastError().contains(folder)) << blocked->LastError().toStdString();
  blocked->AbortDoc();
  blocker.remove();
}

// An aborted job takes back its own pages whatever their names: those numbered apart from the pages
// of an earlier job of the same name and those that stand for several copies. The earlier job's stay.
TEST_F(VirtualDriverTest, AnAbortTakesBackThePagesOfItsOwnNames) {
  auto d = driver(kThermal203);
  const auto printPage = [&] {
    EXPECT_GT(d->StartPage(), 0);
    EXPECT_GT(d->EndPage(QPicture()), 0);
  };
  // Both jobs carry the same title on purpose, so that the second job's first page meets a name
  // already taken.
  ASSERT_GT(d->StartDoc(QStringLiteral("Crate 7"), {}), 0);
  printPage();
  printPage();
  ASSERT_GT(d->EndDoc(), 0);
  const QStringList kept = d->pageFiles();
  ASSERT_GT(d->StartDoc(QStringLiteral("Crate 7"), {}), 0);
  printPage();
  QByteArray copies(4, '\0');
  ByteRecord(copies).setI32(0, 3);
  // The copy count applies to the pages printed after it. The page before it keeps a plain name,
  // while the next two get "-3-copies" in theirs.
  ASSERT_EQ(d->Escape(Escapes::SETCOPYCOUNT, bytes(copies), {}), 1);
  printPage();
  printPage();
  const QDir folder(printers_.outputFolder(kThermal203));
  // Page 1 of this job would be called like page 1 of the first, so it gets "-2" at the end. The
  // blank in the title becomes an underscore, and pages 2 and 3 are told apart by their copy count
  // already.
  const QStringList aborted{folder.filePath(QStringLiteral("Crate_7-page-0001-2.png")),
                            folder.filePath(QStringLiteral("Crate_7-page-0002-3-copies.png")),
                            folder.filePath(QStringLiteral("Crate_7-page-0003-3-copies.png"))};
  ASSERT_EQ(d->pageFiles(), kept + aborted);
  ASSERT_GT(d->AbortDoc(), 0);
  // Deleting by job title or by page number would also hit the first job's files; its two pages
  // must remain in the list and on disk.
  EXPECT_EQ(d->pageFiles(), kept);
  for (const QString& page : kept)
    EXPECT_TRUE(QFile::exists(page)) << page.toStdString();
  for (const QString& page : aborted)
    EXPECT_FALSE(QFile::exists(page)) << page.toStdString();
}

// A long job keeps only the newest lines of its log in memory; the log file keeps them all.
TEST_F(VirtualDriverTest, EscapeLogInMemoryKeepsTheNewestLines) {
  auto d = driver(kThermal203);
  d->setPageImages(false);
  ASSERT_GT(d->StartDoc(QStringLiteral("long job"), {}), 0);
  // Three times the number of lines kept makes sure that old lines have to be dropped during the
  // job.
  const int queries = 3 * VirtualLabelDriver::kLogTail;
  for (int i = 0; i < queries; ++i)
    send(*d, 6117, record(74));
  ASSERT_GT(d->EndDoc(), 0);
  const QStringList log = d->log();
  EXPECT_GE(log.size(), VirtualLabelDriver::kLogTail);
  // The number of lines in memory may lie anywhere from the tail length to just under twice that,
  // so the driver is free to drop old lines in blocks and not one at a time.
  EXPECT_LT(log.size(), 2 * VirtualLabelDriver::kLogTail);
  EXPECT_EQ(log.last(), QStringLiteral("EndDoc \"long job\""));
  EXPECT_FALSE(log.first().startsWith(QLatin1String("StartDoc"))) << "the oldest lines are gone";
  const QStringList written = DriverLog::readFile(d->logPath(), nullptr).value_or(QStringList());
  // One line for each query, one for StartDoc and one for EndDoc; no page was started.
  EXPECT_EQ(written.size(), queries + 2);
  // What is left in memory must be exactly the end of the file, with no line lost or changed in
  // between.
  EXPECT_EQ(written.mid(written.size() - log.size()), log);
}

TEST_F(VirtualDriverTest, ResidentTextIsDrawnInItsStandInFaceInsideItsElement) {
  auto d = driver(kThermal203);
  ASSERT_GT(d->StartDoc(QStringLiteral("text"), {}), 0);
  ASSERT_GT(d->StartPage(), 0);
  auto textIn = [&](int left, int top, int right, int bottom, int flags) {
    QByteArray h(110, '\0');
    view(h).setI16(0, 28);
    view(h).setI16(8, left);
    view(h).setI16(10, top);
    view(h).setI16(12, right);
    view(h).setI16(14, bottom);
    view(h).setI16(16, 301);
    send(*d, 6095, h);
    send(*d, 6115, residentText("II", 24, flags));
  };
  // The two elements have the same width and differ in the flags: 0 sets the text at the left edge
  // and 0x8000 at the right one. "II" is far narrower than the 200 dots, so the other side must
  // stay white.
  textIn(10, 10, 210, 40, 0);
  textIn(10, 60, 210, 90, 0x8000);
  ASSERT_GT(d->EndPage(QPicture()), 0);
  d->EndDoc();
  const QImage page(d->pageFiles().first());
  ASSERT_FALSE(page.isNull());
  // Stops at the first dark dot. The bounds of a QRect are inclusive, hence the comparisons with
  // <=.
  auto inkIn = [&](const QRect& r) {
    for (int y = r.top(); y <= r.bottom(); ++y)
      for (int x = r.left(); x <= r.right(); ++x)
        if (qGray(page.pixel(x, y)) < 128) return true;
    return false;
  };
  EXPECT_TRUE(inkIn(QRect(10, 10, 40, 30))) << "left aligned";
  EXPECT_FALSE(inkIn(QRect(120, 10, 90, 30)));
  // Looks at rows 41 to 58, between the first element's last row, 39, and the second one's first,
  // 60, so a text that leaves its element upwards or downwards is noticed.
  EXPECT_FALSE(inkIn(QRect(0, 41, 300, 18))) << "nothing between the elements";
  EXPECT_TRUE(inkIn(QRect(170, 60, 40, 30))) << "right aligned";
  EXPECT_FALSE(inkIn(QRect(10, 60, 90, 30)));
}

// The item request runs in rounds. This printer wants the clock item 317 by itself in the first
// round, the remaining items in the second, and reports none in the third, which tells the
// application to stop asking.
TEST_F(VirtualDriverTest, PrinterWithItsOwnClocksAsksForThemInACycleOfTheirOwn) {
  auto d = driver(kThermal300);
  d->StartPage();
  send(*d, 6098, record(22));
  // One round: ask for the count, then fetch that many entries of three bytes and keep their keys.
  // A count of zero gives an empty list.
  auto cycle = [&] {
    QList<int> keys;
    const int n = send(*d, 6094).result;
    if (n == 0) return keys;
    Answer items = send(*d, 6094, QByteArray(3 * n, '\0'));
    for (int i = 0; i < items.result; ++i) keys.append(view(items.payload).i16(3 * i));
    return keys;
  };
  EXPECT_EQ(cycle(), QList<int>{317});
  const QList<int> second = cycle();
  for (int key : {301, 302, 303, 310, 316, 321}) EXPECT_TRUE(second.contains(key)) << key;
  EXPECT_FALSE(second.contains(317));
  EXPECT_TRUE(cycle().isEmpty());
  // The next page header starts over.
  send(*d, 6098, record(22));
  EXPECT_EQ(cycle(), QList<int>{317});
  // A driver asked for fewer items than it requires fills what fits.
  send(*d, 6098, record(22));
  // An entry takes three bytes, so a block of two holds none and the result is 0; nothing may be
  // written past the two bytes.
  EXPECT_EQ(send(*d, 6094, QByteArray(2, '\0')).result, 0);
}

// Sends packets whose lengths, commands or bitmap data do not agree with themselves. Bad packets
// fail the escape, while bad bitmap data is refused in the log, and the page has to stay white.
TEST_F(VirtualDriverTest, MalformedPacketsAreRefusedWithoutHarm) {
  auto d = driver(kThermal203);
  d->StartPage();
  // A length word that reaches past the block.
  QByteArray packet(10, '\0');
  // The length word claims 200 bytes where the block ends after 10.
  view(packet).setI16(0, 200);
  view(packet).setI16(2, 6117);
  EXPECT_LT(d->Escape(19, bytes(packet), {}), 0);
  // An output block smaller than the packet.
  QByteArray small(4, '\0');
  QByteArray full = record(74);
  // Built by hand because send passes no output block: six header bytes before the 74-byte record,
  // and 74 + 4 = 78 in the length word.
  full.prepend(QByteArray(6, '\0'));
  view(full).setI16(0, 78);
  view(full).setI16(2, 6117);
  EXPECT_LT(d->Escape(19, bytes(full), bytes(small)), 0);
  // Unknown commands fail.
  EXPECT_LT(send(*d, 6199, record(8)).escape, 0);

  QByteArray h(110, '\0');
  view(h).setI16(8, 0), view(h).setI16(12, 16), view(h).setI16(14, 16);
  send(*d, 6095, h);
  QByteArray overlong(14, '\0');  // announces more data than it carries
  view(overlong).setI16(2, 16), view(overlong).setI16(4, 16), view(overlong).setI16(6, 2);
  view(overlong).setI32(10, 1 << 20);
  overlong.append(QByteArray(32, '\0'));
  send(*d, 6116, overlong);
  QByteArray badDistance(14, '\0');  // a match reaching before the start
  view(badDistance).setI16(2, 16), view(badDistance).setI16(4, 16), view(badDistance).setI16(6, 2), view(badDistance).setI16(8, 1);
  view(badDistance).setI32(10, 4);
  badDistance.append(QByteArray("\x01\x00\x01\x1E\x7F", 5).left(4));
  send(*d, 6116, badDistance);
  QByteArray wrongRow(14, '\0');  // 5 bytes a row fit no pixel size for 16 pixels
  view(wrongRow).setI16(2, 16), view(wrongRow).setI16(4, 1), view(wrongRow).setI16(6, 5);
  view(wrongRow).setI32(10, 5);
  wrongRow.append(QByteArray(5, '\0'));
  send(*d, 6116, wrongRow);
  QByteArray bomb(14, '\0');  // a few compressed bytes announcing 112 MB of rows
  // 3750 bytes are the right row length for 30000 one-bit pixels, so unlike the packet before,
  // this one gives no ground for refusal in its row size.
  view(bomb).setI16(2, 30000), view(bomb).setI16(4, 30000), view(bomb).setI16(6, 3750), view(bomb).setI16(8, 1);
  view(bomb).setI32(10, 6);
  bomb.append(QByteArray("\x01\x00\x01\x7F\x7F\x01", 6));
  send(*d, 6116, bomb);
  const QStringList log = d->log();
  // Counts one refusal for each of the four bitmaps. The packets that failed earlier leave no line
  // with this start.
  EXPECT_EQ(std::count_if(log.begin(), log.end(), [](const QString& l) { return l.startsWith(QLatin1String("6116 refused")); }), 4);
  d->EndPage(QPicture());
  const QImage page(d->pageFiles().last());
  EXPECT_EQ(qGray(page.pixel(3, 3)), 255);  // nothing drawn
}

// A bitmap packet (escape 6116) at the element last announced: header and rows as given.
QByteArray bitmapPacket(int width, int height, int bytesPerRow, int coding, const QByteArray& rows) {
  // Fourteen fixed bytes and then the rows. The word at 8 selects the coding: 0 for plain rows, 1
  // for LZ and 2 for PCX, as the tests below use it. The length at 10 is that of the rows as sent,
  // not as unpacked.
  QByteArray packet(14, '\0');
  view(packet).setI16(0, 15);
  view(packet).setI16(2, width);
  view(packet).setI16(4, height);
  view(packet).setI16(6, bytesPerRow);
  view(packet).setI16(8, coding);
  view(packet).setI32(10, static_cast<int32_t>(rows.size()));
  return packet + rows;
}

// LZ-coded rows: one literal byte repeated to count bytes (marker 1, a match of distance 1).
QByteArray lzRun(char byte, int count) {
  // Writes a number in groups of seven bits, highest group first, with the top bit set on all but
  // the last. 30 is the single byte 1E, while 63999999 becomes 9E C2 9F 7F.
  auto size = [](int value) {
    QByteArray groups(1, static_cast<char>(value & 0x7F));
    for (value >>= 7; value > 0; value >>= 7) groups.prepend(static_cast<char>(0x80 | (value & 0x7F)));
    return groups;
  };
  // The literal is the first byte of the run, so the match supplies count - 1 more, each copied
  // from the byte just before it. A run of 64000000 bytes thus takes 8 bytes in the packet.
  return QByteArray("\x01", 1) + byte + '\x01' + size(count - 1) + size(1);
}

// The element is 16 x 16 dots whatever is sent to it. The long-packet test places an 800 x 800
// bitmap on such an element and finds its far corner drawn, so a bitmap is not cut to this size.
void announceElement(PrinterDriver& d, int left, int top) {
  QByteArray h(110, '\0');
  view(h).setI16(8, left), view(h).setI16(10, top), view(h).setI16(12, left + 16), view(h).setI16(14, top + 16);
  send(d, 6095, h);
}

TEST_F(VirtualDriverTest, BitmapsAreBoundByThePageAndClippedToIt) {
  // The colour printer is needed because the pixels are compared by their colour below.
  auto d = colorDriver();
  d->StartPage();
  const QSize page(1000 * 203 / 254, 1500 * 203 / 254);
  // A few bytes announcing 32000 x 16000 pixels: 64 MB of rows, 2 GB as a picture.
  announceElement(*d, 0, 0);
  // 32000 pixels take 4000 bytes a row, and 16000 rows make 64000000 bytes. The packet agrees with
  // itself, so it is the size of the page that has to refuse it, as the log line says.
  send(*d, 6116, bitmapPacket(32000, 16000, 4000, 1, lzRun('\0', 4000 * 16000)));
  EXPECT_TRUE(d->log().last().startsWith(QLatin1String("6116 refused: 32000 x 16000 pixels exceed the page")))
      << d->log().last().toStdString();
  // Black 16 x 16 across the bottom-right corner: the part on the page is drawn.
  announceElement(*d, page.width() - 8, page.height() - 8);
  // The page is 799 dots wide, so the bitmap starts at column 791 and only its first 8 columns lie
  // on the page. Column 798 must be black and column 790, just before it, white.
  send(*d, 6116, bitmapPacket(16, 16, 2, 0, QByteArray(32, '\0')));
  // Colour rows: blue, green, red at 24 bits; the same and a fourth byte at 32.
  announceElement(*d, 20, 20);
  // No field names the depth, so it follows from the row length: 6 bytes for 2 pixels are 24 bits
  // each, and the 8 bytes in the next packet are 32.
  send(*d, 6116, bitmapPacket(2, 1, 6, 0, QByteArray("\x00\x00\xFF\xFF\x00\x00", 6)));
  announceElement(*d, 20, 30);
  send(*d, 6116, bitmapPacket(2, 1, 8, 0, QByteArray("\x00\xFF\x00\x00\x10\x20\x30\x00", 8)));
  d->EndPage(QPicture());
  const QImage drawn(d->pageFiles().last());
  ASSERT_EQ(drawn.size(), page);
  EXPECT_EQ(qGray(drawn.pixel(3, 3)), 255);
  EXPECT_EQ(qGray(drawn.pixel(page.width() - 1, page.height() - 1)), 0);
  EXPECT_EQ(qGray(drawn.pixel(page.width() - 9, page.height() - 1)), 255);
  EXPECT_EQ(drawn.pixel(20, 20), qRgb(255, 0, 0));
  EXPECT_EQ(drawn.pixel(21, 20), qRgb(0, 0, 255));
  EXPECT_EQ(drawn.pixel(20, 30), qRgb(0, 255, 0));
  EXPECT_EQ(drawn.pixel(21, 30), qRgb(0x30, 0x20, 0x10));
}

TEST_F(VirtualDriverTest, PageIsNoLargerThanThePrinterTakes) {
  const auto profile = printers_.profile(kThermal203);
  ASSERT_TRUE(profile);
  DevMode devMode = profile->defaultDevMode();
  // 20000 tenths of a millimetre are two metres, meant to be more than the printer takes. The page
  // must then have the profile's largest width and length, turned into dots.
  devMode.setPaperWidth(20000);
  devMode.setPaperLength(20000);
  auto d = printers_.createLabelDriver(kThermal203, &devMode);
  ASSERT_TRUE(d);
  QByteArray size(8, '\0');
  QByteArray none;
  // The escape answers into the output block with two 32-bit numbers, the width at 0 and the
  // height at 4.
  ASSERT_GT(d->Escape(12, bytes(none), bytes(size)), 0);
  EXPECT_EQ(view(size).i32(0), profile->maxWidth * 203 / 254);
  EXPECT_EQ(view(size).i32(4), profile->maxLength * 203 / 254);
}

TEST_F(VirtualDriverTest, StandardEscapesDescribeThePage) {
  auto d = driver(kRfid600);
  QByteArray asked(4, '\0');
  // Escape 8 asks whether the driver knows another escape: the number goes in as a 32-bit value,
  // and the answer is above 0 for yes and 0 for no.
  for (int escape : {19, 12, 17, 8}) {
    view(asked).setI32(0, escape);
    EXPECT_GT(d->Escape(8, bytes(asked), {}), 0) << escape;
  }
  view(asked).setI32(0, 24);
  EXPECT_EQ(d->Escape(8, bytes(asked), {}), 0);
  QByteArray size(8, '\0');
  QByteArray none;
  ASSERT_GT(d->Escape(12, bytes(none), bytes(size)), 0);
  EXPECT_EQ(view(size).i32(0), 1000 * 600 / 254);
  EXPECT_EQ(view(size).i32(4), 500 * 600 / 254);
  EXPECT_EQ(d->DeviceCaps(88), 600);
  // The device caps must agree with the page size escape: 1000 * 600 / 254 gives 2362 dots in
  // both.
  EXPECT_EQ(d->DeviceCaps(110), 1000 * 600 / 254);
}

TEST_F(VirtualDriverTest, MemoryCardGraphicsAreListedWithTheirSizesAndDrawn) {
  auto d = driver(QStringLiteral("Tandrel Thermal 300"));
  Answer count = send(*d, 6113);
  ASSERT_EQ(count.result, 3);
  QByteArray list(3 * 266, '\0');
  Answer graphics = send(*d, 6113, list);
  EXPECT_EQ(view(graphics.payload).text(4, 259), QByteArray("LOGO1"));
  EXPECT_EQ(view(graphics.payload).i16(260), 120);
  EXPECT_EQ(view(graphics.payload).i16(262), 80);
  // Records follow each other without a gap, so the second one starts at byte 266.
  EXPECT_EQ(view(graphics.payload).i16(266 + 2), 2) << "the reference word";

  ASSERT_GT(d->StartDoc(QStringLiteral("card"), {}), 0);
  ASSERT_GT(d->StartPage(), 0);
  QByteArray header(110, '\0');
  view(header).setI16(0, 110);
  view(header).setI16(8, 10);
  view(header).setI16(10, 20);
  view(header).setI16(12, 400);
  view(header).setI16(14, 400);
  view(header).setI16(16, 308);
  send(*d, 6095, header);
  QByteArray card = record(16);
  view(card).setI16(2, 1);
  view(card).setI16(4, 1);
  view(card).setI16(6, 1);
  // The graphic is listed as 120 x 80 dots. The factors 2 and 1 make it 240 x 80, and the rotation
  // at byte 6 then swaps the sides.
  view(card).setI16(12, 2);
  view(card).setI16(14, 1);
  send(*d, 6114, card);
  ASSERT_GT(d->EndPage(QPicture()), 0);
  d->EndDoc();
  const QImage page(d->pageFiles().first());
  auto black = [&](int x, int y) { return qGray(page.pixel(x, y)) < 128; };
  // 240 x 80 turned a quarter: 80 wide, 240 high from (10, 20).
  EXPECT_TRUE(black(10, 20));
  // The last dot drawn is 10 + 80 - 1 = 89 across and 20 + 240 - 1 = 259 down. The two checks
  // after it take the first column and the first row outside.
  EXPECT_TRUE(black(89, 259));
  EXPECT_FALSE(black(90, 30));
  EXPECT_FALSE(black(20, 260));
  EXPECT_TRUE(d->log().join('\n').contains("memory-card graphic 1/1, rotation 1, mirror 0 0, factors 2 x 1"));
}

namespace {
// A packet whose payload does not fit the 16-bit length word: 0xFFFF there, the call carries the rest.
QByteArray longPacket(int command, const QByteArray& payload) {
  QByteArray packet(6, '\0');
  view(packet).setI16(0, 0xFFFF);
  view(packet).setI16(2, command);
  return packet + payload;
}
}  // namespace

TEST_F(VirtualDriverTest, LongPacketsRunToTheEndOfTheCall) {
  auto d = driver(kThermal203);
  d->StartPage();
  announceElement(*d, 0, 0);
  // 800 x 800 one-bit pixels: 80,000 bytes of rows, all black.
  QByteArray packet = longPacket(6116, bitmapPacket(800, 800, 100, 0, QByteArray(100 * 800, '\0')));
  // The payload is 14 + 80000 bytes, more than a 16-bit length can say, so the driver has to take
  // the length from the block it was handed.
  EXPECT_GT(d->Escape(19, bytes(packet), {}), 0);
  // A length word that claims more than the call carries is still refused.
  QByteArray cut = packet.left(2000);
  // With the 0xFFFF still in place the packet would simply end with its 2000 bytes. A real length
  // of 4000 makes it claim more than there is.
  view(cut).setI16(0, 4000);
  EXPECT_LT(d->Escape(19, bytes(cut), {}), 0);
  d->EndPage(QPicture());
  const QImage page(d->pageFiles().last());
  EXPECT_EQ(qGray(page.pixel(790, 790)), 0) << "the last rows arrived";
  // Cut short, the long packet's bitmap announces more than the call carries.
  QByteArray shortened = packet.left(packet.size() - 10);
  d->StartPage();
  // The escape itself succeeds, since a long packet has no length of its own to contradict. The 10
  // bytes cut off are noticed only when the bitmap's announced length is compared with what
  // arrived.
  EXPECT_GT(d->Escape(19, bytes(shortened), {}), 0);
  EXPECT_TRUE(d->log().last().startsWith(QLatin1String("6116 refused")));
}

TEST_F(VirtualDriverTest, PcxPicturesAreDrawnAndRepeatedPerElement) {
  auto d = colorDriver();
  d->StartPage();
  QImage red(20, 10, QImage::Format_RGB32);
  red.fill(Qt::red);
  QImage blue(20, 10, QImage::Format_RGB32);
  blue.fill(Qt::blue);
  // The element's number at byte 4 is what ties a later repeat packet to the picture sent for it.
  // Left and top only say where it goes this time.
  auto announce = [&](int number, int left) {
    QByteArray h(110, '\0');
    view(h).setI16(0, 110);
    view(h).setI16(4, number);
    view(h).setI16(8, left), view(h).setI16(10, 0), view(h).setI16(12, left + 20), view(h).setI16(14, 10);
    send(*d, 6095, h);
  };
  announce(1, 0);
  send(*d, 6116, bitmapPacket(20, 10, 60, 2, PcxCodec::Write24Bit(red)));
  announce(2, 40);
  send(*d, 6116, bitmapPacket(20, 10, 60, 2, PcxCodec::Write24Bit(blue)));
  // The repeat packet of element 1 at a new place draws its own picture, not the last one sent.
  announce(1, 80);
  // A repeat packet has the picture's size but 0 for both the row length and the data length,
  // followed by a single zero byte in place of the picture.
  QByteArray repeat = bitmapPacket(20, 10, 0, 2, QByteArray());
  repeat.append('\0');
  send(*d, 6116, repeat);
  // An element without an earlier picture has nothing to repeat.
  announce(3, 120);
  send(*d, 6116, repeat);
  d->EndPage(QPicture());
  const QImage page(d->pageFiles().last());
  EXPECT_EQ(page.pixelColor(5, 5), QColor(Qt::red));
  EXPECT_EQ(page.pixelColor(45, 5), QColor(Qt::blue));
  // Blue was sent last, so red here shows that pictures are remembered by element number.
  EXPECT_EQ(page.pixelColor(85, 5), QColor(Qt::red));
  EXPECT_EQ(page.pixelColor(125, 5), QColor(Qt::white));
}

TEST_F(VirtualDriverTest, HeadersOfVersion3AndLaterGetTheBandBack) {
  auto d = driver(kThermal203);
  QByteArray h(110, '\0');
  view(h).setI16(0, 110);
  view(h).setI16(8, 5), view(h).setI16(10, 6), view(h).setI16(12, 50), view(h).setI16(14, 60);
  // With 110 in the size word the driver writes the element's rectangle back into the header, as
  // words from byte 28 on. The same rectangle comes from NEXTBAND as four 32-bit numbers.
  const Answer answer = send(*d, 6095, h);
  EXPECT_EQ(answer.result, 1);
  EXPECT_EQ(wordOf(answer, 28), 5);
  EXPECT_EQ(wordOf(answer, 34), 60);
  QByteArray band(16, '\0');
  EXPECT_GT(d->Escape(Escapes::NEXTBAND, {}, bytes(band)), 0);
  EXPECT_EQ(view(band).i32(0), 5);
  EXPECT_EQ(view(band).i32(12), 60);
}

TEST_F(VirtualDriverTest, ABarcodeRecordIsDrawnOnItsElementAndReadsBack) {
  // The page is read back with an outside program, so the check covers what a scanner would see
  // and not only what the driver believes it has drawn.
  REQUIRE_TOOL("zbarimg");
  auto d = driver(kThermal203);
  ASSERT_GT(d->StartDoc(QStringLiteral("barcode"), {}), 0);
  ASSERT_GT(d->StartPage(), 0);
  PrinterBarcodeRecord barcode;
  barcode.symbology = 24;
  barcode.moduleDots = 3;
  barcode.barHeightDots = 120;
  // Ten modules of 3 dots leave 30 dots of white at the side of the bars.
  barcode.quietModules = 10;
  barcode.flags = PrinterBarcodeRecord::kAutoCD;
  barcode.contents = QStringLiteral("Printed 6097");
  QByteArray element(110, '\0');
  view(element).setI16(0, 28);
  view(element).setI16(8, 100);
  view(element).setI16(10, 100);
  // The element is 400 dots wide and, from 100 to 220, as high as the 120 dots of the bars.
  view(element).setI16(12, 500);
  view(element).setI16(14, 220);
  view(element).setI16(16, 304);
  send(*d, 6095, element);
  send(*d, 6097, barcode.Encode());
  send(*d, 6097, QByteArray("TBC1", 4));  // cut short: logged, not drawn
  ASSERT_GT(d->EndPage(QPicture()), 0);
  d->EndDoc();
  ASSERT_EQ(d->pageFiles().size(), 1);
  EXPECT_EQ(symboldecoder::DecodeFile(d->pageFiles().first(), QStringLiteral("zbarimg")), QStringLiteral("Printed 6097"));
  const QStringList log = d->log();
  EXPECT_TRUE(std::any_of(log.begin(), log.end(), [](const QString& l) { return l.contains("symbology 24"); }));
  EXPECT_TRUE(std::any_of(log.begin(), log.end(), [](const QString& l) { return l.contains("not a barcode record"); }));
}

// A monochrome printer draws on its 1-bit page what the colour page shows darker than middle grey:
// every kind of element, each alone on its part of the page or over another, and the device
// context's drawing; on the second page too, whose fixed elements the printer drew before.
TEST_F(VirtualDriverTest, MonochromePageIsTheColourPageAtItsThreshold) {
  struct Element {
    const char* name;
    QRect rect;
    int command;
    QByteArray payload;
    uint32_t colour = 0;  // COLORREF
    bool inks = true;     // a light colour leaves the page white
  };
  // Both edges get the same thickness; the corner radius is at byte 10 and the fill switch at byte
  // 12.
  const auto boxOf = [](int edge, int radius, bool filled) {
    QByteArray b = record(16);
    view(b).setI16(2, edge);
    view(b).setI16(4, edge);
    view(b).setI16(10, radius);
    view(b).setI32(12, filled ? 1 : 0);
    return b;
  };
  QByteArray ellipse = record(12);
  view(ellipse).setI16(2, 4);
  const auto textOf = [](int rotation, int flags, const char* text) { return residentText(text, 30, flags, rotation); };
  QByteArray bitmap(14, '\0');
  view(bitmap).setI16(2, 16);
  view(bitmap).setI16(4, 16);
  view(bitmap).setI16(6, 2);
  view(bitmap).setI32(10, 32);
  // Zero bits are black, so a row has 4 black pixels, 8 white ones and 4 black ones again.
  for (int row = 0; row < 16; ++row) bitmap.append(QByteArray("\x0F\xF0", 2));
  PrinterBarcodeRecord barcode;
  barcode.symbology = 24;
  barcode.moduleDots = 2;
  barcode.barHeightDots = 60;
  barcode.flags = PrinterBarcodeRecord::kAutoCD;
  barcode.contents = QStringLiteral("MONO 1");
  PrinterBarcodeRecord qr;
  qr.symbology = Symbologies::kQrCode;
  qr.moduleDots = 3;
  qr.contents = QStringLiteral("MONO 2");
  PrinterBarcodeRecord turned = barcode;
  turned.rotation = 1;
  QByteArray erase = record(4);
  view(erase).setI16(2, 1);
  // Drawn in this order on every page, and the order matters: the inverse block, the erased part
  // and the "Over" text lie on boxes that must already be there. The two greys stand on either
  // side of the threshold: 0xC0 is 192 and stays white, 0x70 is 112 and turns black.
  const Element elements[] = {
      {"box", {10, 10, 100, 50}, 6096, boxOf(3, 0, false)},
      {"rounded box", {120, 10, 100, 50}, 6096, boxOf(4, 12, false)},
      {"filled box", {240, 10, 60, 50}, 6096, boxOf(1, 0, true)},
      {"light grey box", {320, 10, 60, 50}, 6096, boxOf(1, 0, true), 0xC0C0C0, false},
      {"dark grey box", {400, 10, 60, 50}, 6096, boxOf(1, 0, true), 0x707070},
      {"line", {10, 80, 300, 3}, 6129, record(18)},
      {"ellipse", {10, 100, 120, 70}, 6130, ellipse},
      {"inverse over the filled box", {250, 20, 30, 20}, 6131, record(4)},
      {"erased part of the box", {10, 20, 20, 10}, 6131, erase},
      {"text", {150, 100, 300, 40}, 6115, textOf(0, 0, "Tandrel 1-bit")},
      {"turned, centred, bold text", {470, 100, 40, 200}, 6115, textOf(1, 0x4002, "Turned")},
      {"inverse, mirrored text", {150, 160, 300, 40}, 6115, textOf(0, 0x0108, "Mirror")},
      {"text over the filled box", {230, 25, 120, 40}, 6115, textOf(0, 0, "Over")},
      {"bitmap", {10, 200, 16, 16}, 6116, bitmap},
      {"barcode", {40, 240, 400, 80}, 6097, barcode.Encode()},
      {"QR code", {470, 330, 100, 100}, 6097, qr.Encode()},
      {"turned barcode", {560, 10, 90, 300}, 6097, turned.Encode()},
  };
  // What the device context draws itself at EndPage.
  QPicture hostDrawing;
  {
    // The braces end the painter before the picture is used, since the recording is complete only
    // once the painter has finished.
    QPainter p(&hostDrawing);
    p.fillRect(QRect(20, 340, 200, 20), QColor(90, 90, 90));
    p.setFont(QFont(QStringLiteral("Liberation Sans"), 14));
    p.drawText(QPoint(240, 360), QStringLiteral("host text"));
  }
  // Takes the driver as a parameter so that both printers get the very same packets and the same
  // drawing from the device context.
  const auto printPage = [&](VirtualLabelDriver& d) {
    EXPECT_GT(d.StartPage(), 0);
    for (const Element& e : elements) {
      QByteArray h(110, '\0');
      view(h).setI16(0, 28);
      view(h).setI16(8, e.rect.left());
      view(h).setI16(10, e.rect.top());
      view(h).setI16(12, e.rect.right() + 1);
      view(h).setI16(14, e.rect.bottom() + 1);
      view(h).setI32(20, static_cast<int32_t>(e.colour));
      send(d, 6095, h);
      EXPECT_EQ(send(d, e.command, e.payload).escape, 1) << e.name;
    }
    EXPECT_GT(d.EndPage(hostDrawing), 0);
  };
  const auto print = [&](VirtualLabelDriver& d, int pages) {
    EXPECT_GT(d.StartDoc(QStringLiteral("threshold"), {}), 0);
    for (int page = 0; page < pages; ++page)
      printPage(d);
    d.EndDoc();
    return d.pageFiles();
  };
  auto mono = driver(kThermal203);
  const QStringList monoPages = print(*mono, 2);
  ASSERT_EQ(monoPages.size(), 2);
  // value(0) yields an empty name if nothing was printed, which loads as a null image and fails
  // the size check below. The one colour page serves as the model for both 1-bit pages.
  const QImage colourPage = QImage(print(*colorDriver(), 1).value(0)).convertToFormat(QImage::Format_RGB32);
  for (const QString& file : monoPages) {
    SCOPED_TRACE(file.toStdString());
    const QImage onePage(file);
    // pixelIndex yields 0 or 1 only on a page that is really stored with one bit a dot, so the
    // format is checked first.
    ASSERT_EQ(onePage.format(), QImage::Format_Mono);
    ASSERT_EQ(onePage.size(), colourPage.size());
    const auto differingIn = [&](const QRect& part, int* inked) {
      int differing = 0;
      for (int y = part.top(); y <= part.bottom(); ++y)
        for (int x = part.left(); x <= part.right(); ++x) {
          const bool dark = onePage.pixelIndex(x, y) == 1;
          *inked += dark;
          // The comparison with plain white only saves working out the grey of the many blank
          // dots; white has the grey value 255 and would fail the second test anyway.
          differing += dark != (colourPage.pixel(x, y) != 0xFFFFFFFFu && qGray(colourPage.pixel(x, y)) < 128);
        }
      return differing;
    };
    for (const Element& e : elements) {
      int inked = 0;
      // Three dots around the element are compared too, so ink that spills over its edge is found.
      // Cutting the area to the page keeps the pixel reads inside the image.
      EXPECT_EQ(differingIn(e.rect.adjusted(-3, -3, 3, 3) & onePage.rect(), &inked), 0) << e.name;
      // The light grey box has to come out without ink, so no other drawing may reach into it or
      // into the three dots around it.
      EXPECT_EQ(inked > 0, e.inks) << e.name;
    }
    int inked = 0;
    EXPECT_EQ(differingIn(onePage.rect(), &inked), 0) << "the whole page, the device context's drawing with it";
  }
}

// A text in dark ink on the 1-bit page is made up of its glyphs drawn alone, where they share no
// dot: texts of digits and letters that come close, small and large (drawn from Qt's glyph cache
// and, from 64 dots on, as outlines), aligned each way, plain and bold, come out as the colour page
// shows them; so do the same glyphs in other orders on later pages, which take them from the first
// pages.
TEST_F(VirtualDriverTest, ResidentTextsAreTheColourPageAtItsThreshold) {
  // The second text of a pair has the characters of the first in another order, so its page can be
  // made from glyphs that are already known, at other places and beside other neighbours.
  const char* const texts[][2] = {{"0123456789", "9876543210"},
                                  {"Item 12345", "Item 54321"},
                                  {"ijklmnopqrstuvwxyz", "zyxwvutsrqponmlkji"},
                                  {"ABCDEFGHIJKLMN", "NMLKJIHGFEDCBA"}};
  const int heights[] = {10, 14, 23, 30, 47, 70};
  const int styles[] = {0, 0x4000, 0x8002};  // left; centred; right and bold
  const auto printTexts = [&](VirtualLabelDriver& d) {
    EXPECT_GT(d.StartDoc(QStringLiteral("texts"), {}), 0);
    // Every height is printed with the first texts before any page with the second ones, which
    // makes 2 * 6 = 12 pages in the same order on both printers.
    for (const int order : {0, 1})
      for (const int height : heights) {
        EXPECT_GT(d.StartPage(), 0);
        int top = 4;
        for (const auto& text : texts)
          for (const int style : styles) {
            send(d, 6095, elementHeader(QRect(QPoint(10, top), QPoint(789, top + height + 5))));
            EXPECT_EQ(send(d, 6115, residentText(text[order], height, style)).escape, 1);
            // Twelve texts go below each other. At the largest height they are 80 dots apart, so
            // the last element ends near row 959 and still fits the page's 1198 rows.
            top += height + 10;
          }
        EXPECT_GT(d.EndPage(QPicture()), 0);
      }
    d.EndDoc();
    return d.pageFiles();
  };
  // The driver lives only until the end of this statement. Its page files stay in the output
  // folder, and the list of their names is a copy.
  const QStringList monoPages = printTexts(*driver(kThermal203));
  ASSERT_EQ(monoPages.size(), 2 * std::size(heights));
  expectColourPagesAtThreshold(monoPages, printTexts(*colorDriver()));
}

// The human-readable line of a barcode on the 1-bit page, made up of its glyphs where they share no
// dot, comes out as the colour page draws it whole: counters and texts of letters, spaces and
// punctuation, short and long, so that the line is centred on whole and half dots, at small and
// large heights, below and above the bars; and again on later pages from glyphs the first ones made.
TEST_F(VirtualDriverTest, BarcodeLinesAreTheColourPageAtItsThreshold) {
  const char* const contents[][2] = {{"000001", "000002"}, {"4711", "1174"}, {"Item 42", "Mett 24"},
                                     {"A-B/C.D", "D.C/B-A"}, {"WWW 1", "www 2"}, {"17 ", " 71"}};
  const struct {
    int moduleDots, textHeight, textPosition;
  } styles[] = {{1, 12, 1}, {2, 20, 1}, {3, 31, 4}, {1, 63, 1}};
  const auto printLines = [&](VirtualLabelDriver& d) {
    EXPECT_GT(d.StartDoc(QStringLiteral("barcode lines"), {}), 0);
    // The style changes from page to page and the contents change within a page, so a page has one
    // text height and the second round meets each height again.
    for (const int order : {0, 1})
      for (const auto& style : styles) {
        EXPECT_GT(d.StartPage(), 0);
        int top = 4;
        for (const auto& content : contents) {
          PrinterBarcodeRecord barcode;
          barcode.symbology = 24;
          barcode.moduleDots = style.moduleDots;
          barcode.barHeightDots = 20;
          barcode.textPosition = style.textPosition;
          barcode.textHeightDots = style.textHeight;
          barcode.contents = QString::fromLatin1(content[order]);
          // The element has room for the 20 dots of the bars and the line of text, whether the
          // line stands above or below them.
          const int height = 20 + style.textHeight;
          send(d, 6095, elementHeader(QRect(10, top, 780, height)));
          EXPECT_EQ(send(d, 6097, barcode.Encode()).escape, 1) << content[order];
          top += height + 10;
        }
        EXPECT_GT(d.EndPage(QPicture()), 0);
      }
    d.EndDoc();
    return d.pageFiles();
  };
  const QStringList monoPages = printLines(*driver(kThermal203));
  ASSERT_EQ(monoPages.size(), 2 * std::size(styles));
  expectColourPagesAtThreshold(monoPages, printLines(*colorDriver()));
}

// A text wider than its element is cut at the element's edge, give or take the dots its box may
// reach, on a colour page as on a 1-bit one: aligned each way, turned and not.
TEST_F(VirtualDriverTest, AWideResidentTextStaysInsideItsElementOnEveryPage) {
  const QRect element(100, 40, 120, 60);  // far narrower than the text
  const int styles[] = {0, 0x4000, 0x8000};
  const auto printWide = [&](VirtualLabelDriver& d) {
    EXPECT_GT(d.StartDoc(QStringLiteral("wide"), {}), 0);
    for (const int rotation : {0, 1})
      for (const int style : styles) {
        EXPECT_GT(d.StartPage(), 0);
        send(d, 6095, elementHeader(element));
        EXPECT_EQ(send(d, 6115, residentText("WWWWWWWWWWWWWWWWWWWW", 40, style, rotation)).escape, 1);
        EXPECT_GT(d.EndPage(QPicture()), 0);
      }
    d.EndDoc();
    return d.pageFiles();
  };
  const QStringList monoPages = printWide(*driver(kThermal203));
  const QStringList colourPages = printWide(*colorDriver());
  ASSERT_EQ(monoPages.size(), 2 * std::size(styles));
  ASSERT_EQ(colourPages.size(), monoPages.size());
  // Two dots on each side are the tolerance granted to the text's box; any ink beyond them counts
  // as outside.
  const QRect allowed = element.adjusted(-2, -2, 2, 2);
  for (qsizetype page = 0; page < monoPages.size(); ++page) {
    const QImage mono(monoPages[page]);
    const QImage colour = QImage(colourPages[page]).convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(mono.size(), colour.size());
    int monoOutside = 0, colourOutside = 0, inked = 0;
    for (int y = 0; y < mono.height(); ++y)
      for (int x = 0; x < mono.width(); ++x) {
        const bool monoDark = mono.pixelIndex(x, y) == 1, colourDark = MonoPage::isDark(colour.pixel(x, y));
        // Counted before the dots inside are skipped, so it covers the whole page. Without it a
        // text that was not drawn at all would pass as staying inside.
        inked += colourDark;
        if (allowed.contains(x, y)) continue;
        monoOutside += monoDark;
        colourOutside += colourDark;
      }
    EXPECT_EQ(monoOutside, 0) << "page " << page + 1;
    EXPECT_EQ(colourOutside, 0) << "page " << page + 1;
    EXPECT_GT(inked, 0) << "page " << page + 1;
  }
}

// A new page is white wherever the page before drew: after each kind of element, and after more
// elements than the page keeps track of one by one.
TEST_F(VirtualDriverTest, ANewPageIsWhiteWhereverThePageBeforeDrew) {
  auto d = driver(kThermal203);
  const auto element = [&](const QRect& rect, int command, const QByteArray& payload) {
    QByteArray h(110, '\0');
    view(h).setI16(0, 28);
    view(h).setI16(8, rect.left());
    view(h).setI16(10, rect.top());
    view(h).setI16(12, rect.right() + 1);
    view(h).setI16(14, rect.bottom() + 1);
    send(*d, 6095, h);
    EXPECT_EQ(send(*d, command, payload).escape, 1);
  };
  QByteArray filled = record(16);
  view(filled).setI32(12, 1);
  QByteArray ellipse = record(12);
  view(ellipse).setI16(2, 4);
  PrinterBarcodeRecord barcode;
  barcode.symbology = 24;
  barcode.moduleDots = 2;
  barcode.barHeightDots = 60;
  barcode.contents = QStringLiteral("CLEAR");
  // The functions capture the records above by reference, so those have to outlive the loop that
  // calls them. The first draws one element of several kinds, the second a large number of one
  // kind.
  const std::function<void()> drawings[] = {
      [&] {
        element({13, 10, 101, 50}, 6096, filled);
        element({10, 100, 120, 70}, 6130, ellipse);
        element({150, 100, 300, 40}, 6115, residentText("Ink 1", 30));
        element({40, 240, 400, 120}, 6097, barcode.Encode());
        element({500, 500, 60, 60}, 6131, record(4));
      },
      [&] {
        // A grid of ten by ten boxes set 80 dots apart. The last column starts at 725 and is at
        // most 36 dots wide, so they all lie on the page and none touches another.
        for (int i = 0; i < 100; ++i) element({5 + (i % 10) * 80, 5 + (i / 10) * 80, 30 + i % 7, 20}, 6096, filled);
      }};
  ASSERT_GT(d->StartDoc(QStringLiteral("clear"), {}), 0);
  for (const auto& draw : drawings) {
    ASSERT_GT(d->StartPage(), 0);
    draw();
    ASSERT_GT(d->EndPage(QPicture()), 0);
    // A second page with no elements follows at once, so any ink on it can only be left over from
    // the page before.
    ASSERT_GT(d->StartPage(), 0);
    ASSERT_GT(d->EndPage(QPicture()), 0);
  }
  d->EndDoc();
  const QStringList pages = d->pageFiles();
  ASSERT_EQ(pages.size(), 4);
  for (int page = 0; page < pages.size(); ++page) {
    const QImage image(pages[page]);
    int inked = 0;
    for (int y = 0; y < image.height(); ++y)
      for (int x = 0; x < image.width(); ++x) inked += image.pixelIndex(x, y) == 1;
    // Counting from 0, the even pages were drawn on and the odd ones are the empty pages after
    // them.
    EXPECT_EQ(inked > 0, page % 2 == 0) << "page " << page + 1;
  }
}
