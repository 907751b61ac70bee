// The escape log's reader over bytes that are not a log the driver wrote.
#include "outside/labelprinter/DriverLog.h"

#include <QtEndian>

#include <gtest/gtest.h>

namespace {

QByteArray signature() { return QByteArray(DriverLog::kSignature, sizeof DriverLog::kSignature); }

// A record of the kind with the length word given and the body.
QByteArray recordOf(char kind, uint32_t length, const QByteArray& body) {
  // The length is written low byte first and is not checked against the body, which lets a case
  // claim more bytes than follow.
  char word[4];
  qToLittleEndian(length, word);
  return QByteArray(1, kind) + QByteArray(word, 4) + body;
}

// The honest form: the length word is the body's own size, so a refusal comes from the kind or the
// body and not from the length.
QByteArray recordOf(char kind, const QByteArray& body) { return recordOf(kind, static_cast<uint32_t>(body.size()), body); }

struct DriverLogRefusal {
  const char* name;
  QByteArray bytes;
};

}  // namespace

TEST(DriverLogTest, RecordsReadBackAsTheLinesTheyStandFor) {
  QByteArray payload(16, '\0');
  // The value at byte 2 is what the expected line shows as "erase 5". Its low byte comes first, so
  // the first three bytes, taken as the next block, are 00 00 05.
  ByteRecord(payload).setI16(2, 5);
  QByteArray block = payload.left(3);
  QByteArray log = signature();
  DriverLog::appendLine(log, QStringLiteral("StartDoc \"Grüße\""));
  DriverLog::appendElement(log, 6131, ByteRecord(payload));
  DriverLog::appendElement(log, 6097, ByteRecord(block), QStringLiteral(", not a barcode record"));
  DriverLog::appendDone(log, 32768);
  // A text of the middle header whose narrow text the driver read in the Turkish code page.
  QByteArray text(46, '\0');
  // The head is 46 bytes and the word at 44 counts the text bytes after it: 46 + 2 gives the 48
  // bytes of the expected line. In code page 1254 the bytes DD and FE are İ and ş, which other
  // code pages read differently.
  ByteRecord(text).setI16(0, 47);
  text.replace(2, 7, "TT Sans");
  ByteRecord(text).setI16(44, 2);
  text += "\xDD\xFE";
  DriverLog::appendText(log, ByteRecord(text), 1254);
  QString error;
  EXPECT_EQ(DriverLog::read(log, &error),
            QStringList({QStringLiteral("StartDoc \"Grüße\""), QStringLiteral("6131 16 bytes: inverse area, erase 5"),
                         QStringLiteral("6097 3 bytes: barcode command block 00 00 05, not a barcode record"),
                         QStringLiteral("32768 done"),
                         QStringLiteral("6115 48 bytes: text face \"TT Sans\", width 0, height 0, rotation 0, flags 0x0, 2 text bytes \"İş\"")}))
      << error.toStdString();
}

TEST(DriverLogTest, BytesThatAreNoLogAreRefusedWithTheReason) {
  const QByteArray line = recordOf(DriverLog::kLine, "EndDoc");
  // "EndDoc" has six bytes, so a length of 7 runs just one byte past the end, while 0xFFFFFFFF
  // would turn into -1 in a signed 32-bit length. Where a good line record stands before the cut
  // head, the whole log must still be refused, not read as far as it goes.
  const DriverLogRefusal cases[] = {
      {"empty", {}},
      {"another signature", QByteArray("TNDJOB1\n") + line},
      {"record head cut short", signature() + line + QByteArray(3, 'L')},
      {"length beyond the end", signature() + recordOf(DriverLog::kLine, 7, "EndDoc")},
      {"length of four gigabytes", signature() + recordOf(DriverLog::kLine, 0xFFFFFFFFu, "EndDoc")},
      {"unknown kind", signature() + recordOf('Z', "EndDoc")},
      {"element payload beyond its record", signature() + recordOf(DriverLog::kElement, QByteArray::fromHex("c617ff00000000"))},
      {"element shorter than its head", signature() + recordOf(DriverLog::kElement, QByteArray::fromHex("c617"))},
      {"text payload beyond its record", signature() + recordOf(DriverLog::kText, QByteArray::fromHex("e604ff00000000"))},
      {"header shorter than its head", signature() + recordOf(DriverLog::kHeader, QByteArray(20, '\0'))},
      {"done of three bytes", signature() + recordOf(DriverLog::kDone, QByteArray(3, '\0'))},
  };
  for (const DriverLogRefusal& c : cases) {
    // A fresh string for each case, so a reason left by the case before cannot pass for this
    // one's.
    QString error;
    EXPECT_FALSE(DriverLog::read(c.bytes, &error)) << c.name;
    EXPECT_FALSE(error.isEmpty()) << c.name;
  }
}
