#pragma once
// The picture header (SIZ marker) of a JPEG 2000 code stream, read by us before OpenJPEG reads it:
// OpenJPEG sets up every tile while it reads the header, so a header that cuts a picture into tens of
// thousands of tiles costs seconds and hundreds of megabytes before anything can be refused. A bare
// code stream starts with it (SOC, then SIZ); a JP2 file holds it at the start of its code stream box
// ("jp2c"), found by walking the file's boxes.

#include <QIODevice>

#include <optional>

namespace Jpeg2000Header {

// The reference grid's picture and the tiles it is cut into.
struct Size {
  qint64 width = 0;
  qint64 height = 0;
  qint64 tiles = 0;
};

// The SIZ marker of the stream read from its start; nullopt when there is none where it must be, or
// it describes no picture (an empty grid, a tile size of 0, tiles that start past the picture).
std::optional<Size> Read(QIODevice& stream, bool bareCodeStream);

}  // namespace Jpeg2000Header
