#pragma once
// ZSoft PCX pictures: reading the common kinds (1-bit, 16-colour planes, 8-bit with a palette and
// 24-bit in three planes) and writing 24-bit files, run-length encoded as the format requires.

#include <QByteArray>
#include <QImage>

namespace PcxCodec {

bool LooksLikePcx(const QByteArray& data);
// A null image when the data is not a PCX picture this reader knows or is cut short.
QImage Read(const QByteArray& data);
// The image as a 24-bit PCX file (version 5, three colour planes).
QByteArray Write24Bit(const QImage& image);

}  // namespace PcxCodec
