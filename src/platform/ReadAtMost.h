#pragma once
// Reading a file up to a bound. QIODevice::read(limit) takes a buffer of the whole limit before it
// reads, so a bound of many megabytes cost every small file that much memory, and the sanitizers the
// time to map it. This reads into a buffer of what the file holds.

#include <QByteArray>

class QIODevice;

// Up to limit bytes from the device's position, as QIODevice::read(limit) gives them. A file that
// grows while it is read is followed up to the limit; a device without a size (a pipe, a character
// device) is read in pieces until its end or the limit.
QByteArray ReadAtMost(QIODevice& device, qint64 limit);
