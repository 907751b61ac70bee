#pragma once
// The virtual label printer's escape log. The driver keeps records as its escapes arrive (the
// element packets as received, a fixed head of the answers it gave) and they become readable lines
// only when read, through read() or readFile(). A signature, then records: a kind byte, a 32-bit
// little-endian body length and the body. docs/printers.md lays out the bytes.

#include "platform/ByteRecord.h"

#include <QByteArray>
#include <QRect>
#include <QString>
#include <QStringList>

#include <optional>

namespace DriverLog {

inline constexpr char kSignature[8] = {'T', 'N', 'D', 'L', 'O', 'G', '1', '\n'};
inline constexpr char kLine = 'L';     // a line as UTF-8 text: the driver's rarer events
inline constexpr char kHeader = 'H';   // an element header: band, answer, whether banded, the payload
inline constexpr char kElement = 'E';  // an element escape: command, payload length, payload, text after the line
inline constexpr char kDone = 'D';     // a 64-bit family packet's second delivery: the command
inline constexpr char kText = 'T';     // a text element (6115): the code page of its narrow text, then as an element
// The reader's bounds: a log no larger than this, no more lines than this.
inline constexpr qsizetype kMaxLogBytes = 256 * 1024 * 1024;
inline constexpr qsizetype kMaxLines = 4 * 1024 * 1024;

// Appenders of one record each to a buffer.
void appendLine(QByteArray& out, const QString& line);
void appendHeader(QByteArray& out, const ByteRecord& payload, const QRect& band, int answer, bool banded);
void appendElement(QByteArray& out, int command, const ByteRecord& payload, const QString& after = {});
// A text element whose narrow text the driver read in the code page.
void appendText(QByteArray& out, const ByteRecord& payload, int codePage);
void appendDone(QByteArray& out, int command);

// The lines of a log (the signature and its records); nullopt with the reason for bytes that are not one.
std::optional<QStringList> read(const QByteArray& bytes, QString* error);
// The same for a file, which is refused unread when larger than the bound.
std::optional<QStringList> readFile(const QString& path, QString* error);

}  // namespace DriverLog
