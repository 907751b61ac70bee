#pragma once
// A 1-bit image as a PNG file, quickly: a page of a label printer is mostly white rows and rows
// that repeat the one above, which a general compressor scans byte by byte. The file is an
// indexed 1-bit PNG (the image's two colours as its palette, its resolution as pHYs) whose one
// deflate block uses the fixed codes: a row equal to the one above is one or a few copies of it,
// a run of equal bytes a copy of the byte before, anything else stays literal. Any PNG reader
// reads it back to the same dots.

#include <QByteArray>
#include <QImage>

namespace MonoPng {

// The image, which must be Format_Mono with two colours, as a PNG file; empty for any other image.
QByteArray encode(const QImage& image);

}  // namespace MonoPng
