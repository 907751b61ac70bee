#pragma once
// The bitmap record that carries a picture to the maker's label-printer drivers (escape 6116): a
// 14-byte header (15, width and height in dots, bytes per row, coding, data length) followed by the
// data: the printer-compatible bitmap's rows (coding 0), those rows LZ-coded (coding 1), or a 24-bit
// PCX file (coding 2). docs/objects.md gives the layout.

#include <QByteArray>

class TBitmap;

namespace BitmapRecord {

constexpr int kEscape = 6116;
constexpr int kHeaderSize = 14;
constexpr int kRawRows = 0;
constexpr int kCompressedRows = 1;
constexpr int kPcxPicture = 2;
// Rows up to this size go uncompressed.
constexpr long kLargestRawBitmap = 2097153;

// The coding of a monochrome bitmap of that many row bytes for the driver's graphics word: LZ-coded
// above kLargestRawBitmap when the driver takes it (graphics word 2), else raw.
int RowsCoding(long rowBytes, int graphicsMode);
// The record of the bitmap's rows in the coding above. The coder's output has room for its worst
// case; a record too large for its 32-bit length is refused (empty).
QByteArray Rows(const TBitmap& bitmap, int graphicsMode);
// The record of the bitmap as a 24-bit PCX, turned by the quarter turns that bring a label of that
// orientation into the printer's (landscape: 90°, or 270° when the driver turns its output;
// portrait: 180° when it turns its output); width, height and bytes per row are the unturned
// bitmap's. Empty when the picture cannot be converted.
QByteArray Pcx(const TBitmap& bitmap, bool landscape, bool driverTurns);
// The size of that PCX file alone; 0 when it cannot be made.
long PcxSize(const TBitmap& bitmap, bool landscape, bool driverTurns);
// The packet that asks the driver to print the element's last picture again.
QByteArray Repeat(int width, int height);

}  // namespace BitmapRecord
