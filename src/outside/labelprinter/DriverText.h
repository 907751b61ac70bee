#pragma once
// Small helpers the virtual label printer's parts share for reading packets and writing its log.

#include "platform/ByteRecord.h"
#include "platform/CodePages.h"

#include <QString>

namespace DriverText {

inline QString hex(int value) { return QStringLiteral("0x%1").arg(static_cast<uint32_t>(value), 0, 16); }

// A narrow text field of a packet, in the program's code page.
inline QString narrow(const ByteRecord& record, int offset, int width) { return CodePages::toWide(record.text(offset, width)); }

}  // namespace DriverText
