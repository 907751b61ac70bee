#pragma once
// A 1-bit image as a PNG file, quickly: a page of a label printer is mostly white rows and rows
// that repeat the one above, which a general compressor scans byte by byte. The file is an
// indexed 1-bit PNG (the image's two colours as its palette, its resolution as pHYs) whose one
// deflate block uses the fixed codes: a row equal to the one above is one or a few copies of it,
// a run of equal bytes a copy of the byte before, anything else stays literal. Any PNG reader
// reads it back to the same dots.

#include <QByteArray>
#include <QImage>

#include <cstdint>
#include <vector>

namespace MonoPng {

// The image, which must be Format_Mono with two colours, as a PNG file; empty for any other image.
QByteArray encode(const QImage& image);

// Encodes page after page: a row that stands where it stood on the page before, as a label's fixed
// parts do from one label to the next, keeps the code it had there.
class Encoder {
public:
  QByteArray encode(const QImage& image);

private:
  // A row as last coded at its place: its bytes, the bits of its code with its filter byte, and
  // its sums for Adler-32.
  struct Row {
    std::vector<uchar> bytes;
    std::vector<uchar> code;
    int bits = 0;
    uint64_t sum = 0, weighted = 0;
  };
  static void code(Row& known, const uchar* row, int rowBytes);
  // The rows as a zlib stream from the end of out on; its Adler-32 follows them.
  void appendRows(QByteArray& out, const QImage& image);

  std::vector<Row> rows_;  // by the row's place on the page
  int rowBytes_ = 0;
};

}  // namespace MonoPng
