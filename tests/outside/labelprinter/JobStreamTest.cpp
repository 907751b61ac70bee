// The job stream the virtual label printer writes when a document prints to a file, read back.
#include "outside/barcode/PrinterBarcodeRecord.h"
#include "outside/labelprinter/JobStream.h"
#include "outside/labelprinter/VirtualPrinters.h"
#include "platform/ByteRecord.h"

#include <QDir>
#include <QFile>
#include <QFont>
#include <QPainter>
#include <QPicture>
#include <QTemporaryDir>
#include <QtEndian>

#include <gtest/gtest.h>

namespace {

// The span is a view of the block's own bytes, so the block must outlive it. The non-const data()
// first detaches a shared QByteArray, so writing through the span leaves other copies alone.
std::span<uint8_t> spanOf(QByteArray& block) { return {reinterpret_cast<uint8_t*>(block.data()), static_cast<size_t>(block.size())}; }

// Six bytes stand before the payload, and the word at 0 holds the payload size plus 4, two less
// than the whole packet. The 16-byte box record gives a word of 20 in a packet of 22 bytes; an
// empty payload gives 4 in a packet of 6.
QByteArray packetOf(int command, const QByteArray& payload) {
  QByteArray out(payload.size() + 6, '\0');
  const ByteRecord header(out);
  header.setI16(0, static_cast<int>(payload.size()) + 4);
  header.setI16(2, command);
  std::copy(payload.begin(), payload.end(), out.begin() + 6);
  return out;
}

// Only the first word, the four edges and the kind are set; the rest of the 110 bytes stays zero.
// In printTo the kind goes with the packet that follows: 302 before 6096, 301 before 6115 and 304
// before 6097.
QByteArray elementHeader(int left, int top, int right, int bottom, int kind) {
  QByteArray h(110, '\0');
  const ByteRecord r(h);
  r.setI16(0, 28);
  r.setI16(8, left);
  r.setI16(10, top);
  r.setI16(12, right);
  r.setI16(14, bottom);
  r.setI16(16, kind);
  return h;
}

QByteArray boxRecord() {
  QByteArray b(16, '\0');
  const ByteRecord r(b);
  r.setI16(0, 16);
  r.setI16(2, 3);
  r.setI16(4, 3);
  return b;
}

QByteArray textRecord(const QByteArray& value) {
  QByteArray t(46, '\0');
  const ByteRecord r(t);
  r.setI16(0, 47);
  r.setText(2, 32, "TT Sans");
  r.setI16(36, -24);
  // The count at byte 44 must match the bytes appended after the 46-byte head: "LOT 1" counts 5
  // and makes a record of 51 bytes.
  r.setI16(44, static_cast<int>(value.size()));
  return t + value;
}

QByteArray barcodeRecord() {
  PrinterBarcodeRecord record;
  record.symbology = 24;
  record.moduleDots = 2;
  record.barHeightDots = 60;
  record.quietModules = 10;
  record.contents = QStringLiteral("JOB-1");
  return record.Encode();
}

// The leading command number of each log line a packet wrote, in order.
QList<int> loggedCommands(const QStringList& log) {
  QList<int> commands;
  for (const QString& line : log) {
    bool number = false;
    // A line counts when its first word is a whole number: one starting "6096 " gives 6096, while
    // "StartDoc" fails the conversion and is passed over. A line such as "32768 done" would count
    // as well, so a job that logs one cannot be compared with its packets this way.
    const int command = line.section(QLatin1Char(' '), 0, 0).toInt(&number);
    if (number)
      commands.append(command);
  }
  return commands;
}

QByteArray littleEndian32(uint32_t value) {
  char raw[4];
  qToLittleEndian(value, raw);
  return QByteArray(raw, 4);
}

class JobStreamTest : public ::testing::Test {
protected:
  JobStreamTest() : printers_(QStringLiteral(TANDREL_SOURCE_DIR "/data/system/printers"), output_.path()) {}

  // Two pages: printer-drawn elements, then the device context's own drawing.
  std::unique_ptr<VirtualLabelDriver> printTo(const QString& output, QList<QByteArray>& sent) {
    auto d = printers_.createLabelDriver(QStringLiteral("Tandrel Thermal 203"));
    EXPECT_GT(d->StartDoc(QStringLiteral("to file"), output), 0);
    for (int page = 1; page <= 2; ++page) {
      EXPECT_GT(d->StartPage(), 0);
      // Each 6095 header comes directly before the record of its element, and 6094 opens the page.
      // That makes seven packets a page and fourteen for the job.
      const QList<QByteArray> packets = {packetOf(6094, {}),
                                         packetOf(6095, elementHeader(10, 10, 200, 80, 302)), packetOf(6096, boxRecord()),
                                         packetOf(6095, elementHeader(20, 100, 400, 140, 301)), packetOf(6115, textRecord("LOT " + QByteArray::number(page))),
                                         packetOf(6095, elementHeader(20, 160, 400, 260, 304)), packetOf(6097, barcodeRecord())};
      // The loop takes a copy, and the packet is stored in sent before Escape runs, because the
      // driver may write its answer into the bytes it is given. The stored copy keeps the bytes as
      // they were sent.
      for (QByteArray p : packets) {
        sent.append(p);
        d->Escape(19, spanOf(p), {});
      }
      QPicture drawing;
      QPainter painter(&drawing);
      // The bar is 20 dots high on page 1 and 40 on page 2, so the two rasters must differ even
      // apart from the LOT text.
      painter.fillRect(QRect(300, 10, 40, 20 * page), Qt::black);
      painter.end();
      EXPECT_GT(d->EndPage(drawing), 0);
    }
    // The document is still open here; the caller ends it with EndDoc before reading the stream
    // back.
    return d;
  }

  // Must stay declared above printers_: members are built in the order of their declaration, and
  // printers_ takes this folder's path in its constructor. Destruction runs the other way, so the
  // folder goes last.
  QTemporaryDir output_;
  VirtualPrinters printers_;
};

}  // namespace

TEST_F(JobStreamTest, TheStreamHoldsEveryPacketAsSentAndEveryPageAsDrawn) {
  const QString path = output_.filePath(QStringLiteral("job.prn"));
  QList<QByteArray> sent;
  auto d = printTo(path, sent);
  ASSERT_GT(d->EndDoc(), 0);
  QString error;
  const auto records = JobStream::readFile(path, &error);
  ASSERT_TRUE(records) << error.toStdString();
  QList<QByteArray> packets;
  QList<QImage> pages;
  // A record of a kind other than kPacket is taken as a page, so a stray kind would show up in the
  // page count below.
  for (const JobStream::Record& r : *records)
    r.kind == JobStream::kPacket ? packets.append(r.packet) : pages.append(r.page);
  EXPECT_EQ(packets, sent) << "as received, before the driver answered in them";
  QList<int> commands;
  // Byte 2 is where packetOf put the command. ByteRecord works on a buffer it can write to, hence
  // the copy of each packet.
  for (QByteArray p : packets)
    commands.append(ByteRecord(p).i16(2));
  EXPECT_EQ(commands, loggedCommands(d->log())) << "one packet for each packet line of the escape log";
  ASSERT_EQ(pages.size(), 2);
  // Both counts are asserted before the loop, which indexes the two lists side by side.
  ASSERT_EQ(d->pageFiles().size(), 2);
  for (int i = 0; i < 2; ++i) {
    SCOPED_TRACE(i);
    // Both sides go to RGB32 so that the colours of the dots are compared, not the bit format or
    // the order of a colour table.
    const QImage image = QImage(d->pageFiles()[i]).convertToFormat(QImage::Format_RGB32);
    const QImage raster = pages[i].convertToFormat(QImage::Format_RGB32);
    EXPECT_EQ(raster, image) << "the raster is the page image's dots";
  }
  EXPECT_NE(pages[0], pages[1]) << "each page its own drawing";
}

// A colour printer keeps its colour page image; its raster holds the dots darker than middle grey,
// as Qt's threshold conversion finds them, anti-aliased text and colours included.
TEST_F(JobStreamTest, AColourPagesRasterIsItsImageAtMiddleGrey) {
  QFile shipped(QStringLiteral(TANDREL_SOURCE_DIR "/data/system/printers/thermal-203.ini"));
  ASSERT_TRUE(shipped.open(QIODevice::ReadOnly));
  QDir(output_.path()).mkpath(QStringLiteral("colour"));
  QFile copy(output_.filePath(QStringLiteral("colour/thermal-203.ini")));
  ASSERT_TRUE(copy.open(QIODevice::WriteOnly));
  // The profile is the shipped one with only its colour setting switched, kept in a folder of its
  // own so that the printer name finds this copy. It is closed before VirtualPrinters is given the
  // folder, so the text is on disk by then.
  copy.write(shipped.readAll().replace("Color=0", "Color=1"));
  copy.close();
  VirtualPrinters colour(output_.filePath(QStringLiteral("colour")), output_.path());
  auto d = colour.createLabelDriver(QStringLiteral("Tandrel Thermal 203"));
  const QString path = output_.filePath(QStringLiteral("colour.prn"));
  ASSERT_GT(d->StartDoc(QStringLiteral("colour"), path), 0);
  ASSERT_GT(d->StartPage(), 0);
  QPicture drawing;
  QPainter painter(&drawing);
  painter.setRenderHint(QPainter::Antialiasing);
  // Sixteen patches: the hue runs from 0 to 330 in steps of 22 while the value falls from 255 to
  // 135, so the colours land on both sides of the threshold.
  for (int i = 0; i < 16; ++i)
    painter.fillRect(QRect(10 + 20 * i, 10, 20, 40), QColor::fromHsv(i * 22, 255, 255 - i * 8));
  // The two greys are neighbours at the middle of 0 to 255, so a threshold that is off by one
  // turns one of the bars over.
  painter.fillRect(QRect(10, 60, 320, 30), QColor(127, 127, 127));
  painter.fillRect(QRect(10, 100, 320, 30), QColor(128, 128, 128));
  painter.setFont(QFont(QStringLiteral("TT Sans"), 18));
  painter.drawText(QPoint(10, 170), QStringLiteral("Anti-aliased 0123"));
  painter.drawEllipse(QRect(200, 180, 100, 60));
  painter.end();
  ASSERT_GT(d->EndPage(drawing), 0);
  ASSERT_GT(d->EndDoc(), 0);
  const auto records = JobStream::readFile(path, nullptr);
  ASSERT_TRUE(records);
  // No packet was sent in this job, so the page's raster is the only record.
  ASSERT_EQ(records->size(), 1);
  const QImage image(d->pageFiles().first());
  EXPECT_NE(image.format(), QImage::Format_Mono) << "the colour page image stays in colour";
  const QImage expected = image.convertToFormat(QImage::Format_Mono, Qt::ThresholdDither).convertToFormat(QImage::Format_RGB32);
  EXPECT_EQ(records->first().page.convertToFormat(QImage::Format_RGB32), expected);
}

TEST_F(JobStreamTest, OnlyAFileNameOpensAStream) {
  struct Case {
    const char* name;
    QString output;
    bool stream;
  };
  const Case cases[] = {{"no output", QString(), false},
                        {"a port", QStringLiteral("LPT1:"), false},
                        {"a file", output_.filePath(QStringLiteral("a.prn")), true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto d = printers_.createLabelDriver(QStringLiteral("Tandrel Thermal 203"));
    // Without page images the stream is the only output of interest. No page is started either, so
    // the file case also shows that a job without pages leaves a stream that reads back.
    d->setPageImages(false);
    ASSERT_GT(d->StartDoc(QStringLiteral("doc"), c.output), 0);
    ASSERT_GT(d->EndDoc(), 0);
    EXPECT_EQ(QFile::exists(c.output), c.stream);
    if (c.stream) {
      EXPECT_TRUE(JobStream::readFile(c.output, nullptr));
    }
  }
}

TEST_F(JobStreamTest, ALinkAtTheFilesPlaceIsNotFollowed) {
  const QString target = output_.filePath(QStringLiteral("precious.txt"));
  QFile file(target);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write("keep");
  file.close();
  const QString link = output_.filePath(QStringLiteral("job.prn"));
  ASSERT_TRUE(QFile::link(target, link));
  auto d = printers_.createLabelDriver(QStringLiteral("Tandrel Thermal 203"));
  // StartDoc itself must fail, before anything is written: the target behind the link still holds
  // "keep", and the reason is the last line of the log.
  EXPECT_LT(d->StartDoc(QStringLiteral("doc"), link), 0);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  EXPECT_EQ(file.readAll(), QByteArray("keep"));
  EXPECT_TRUE(d->log().last().startsWith(QLatin1String("cannot write"))) << d->log().last().toStdString();
}

TEST(JobStreamReader, DamagedStreamsAreRefusedWithAReason) {
  const QByteArray signature(JobStream::kSignature, sizeof JobStream::kSignature);
  // Width, height, then one byte for each row of two dots. The byte 0x80 sets only the leftmost
  // bit, so in each row the first dot is dark and the second white. The body is 4 + 4 + 2 = 10
  // bytes.
  const QByteArray raster2x2 = littleEndian32(2) + littleEndian32(2) + QByteArray(2, '\x80');
  struct Case {
    const char* name;
    QByteArray bytes;
  };
  // Each case breaks one rule. The cut head has one byte of its four-byte length; the record of 10
  // has only 3 bytes behind it; the 2 by 2 raster of 9 bytes has 8 for its size and one row where
  // two are due. The widest raster is one dot past kMaxRasterDots, so the limit itself is not
  // tried here.
  const Case cases[] = {
      {"no signature", QByteArray("TNDJOB2\n", 8)},
      {"a head cut short", signature + "P\x05"},
      {"a record longer than the rest", signature + "P" + littleEndian32(10) + "abc"},
      {"a length near 4 GB", signature + "P" + littleEndian32(0xFFFFFFFF) + "abc"},
      {"an unknown kind", signature + "Q" + littleEndian32(0)},
      {"a raster without its size", signature + "R" + littleEndian32(4) + littleEndian32(2)},
      {"rows that do not fill the raster", signature + "R" + littleEndian32(9) + littleEndian32(2) + littleEndian32(2) + "\x80"},
      {"a raster of no dots", signature + "R" + littleEndian32(8) + littleEndian32(0) + littleEndian32(5)},
      {"a raster wider than any page", signature + "R" + littleEndian32(8) + littleEndian32(JobStream::kMaxRasterDots + 1) + littleEndian32(1)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    QString error;
    EXPECT_FALSE(JobStream::read(c.bytes, &error));
    EXPECT_FALSE(error.isEmpty());
  }
  // The counterpart of the refusals: the same signature and head with a body that fits are
  // accepted, so the cases above do not fail merely for how they are put together.
  const auto read = JobStream::read(signature + "R" + littleEndian32(raster2x2.size()) + raster2x2, nullptr);
  ASSERT_TRUE(read);
  ASSERT_EQ(read->size(), 1);
  const QImage page = read->first().page;
  EXPECT_EQ(qGray(page.pixel(0, 0)), 0) << "a set bit is dark";
  EXPECT_EQ(qGray(page.pixel(1, 0)), 255);
}
