#pragma once
// The image library: reading raster files into packed DIBs, brightness, turning and mirroring,
// saving, PNG <-> DIB and BMP -> 24-bit PCX.
//
// Pictures pass as movable memory blocks: a "BMP file image" is the 14-byte BMP file header followed
// by a packed DIB. Results come back as a new block in the out handle, which then belongs to the
// caller; the input block is never changed. Every function returns 0 on success and one of the error
// codes below otherwise, leaving the out handle null.

#include "platform/MemoryBlock.h"

#include <QString>

enum VdiblError {
  kVdiblOk = 0,
  kVdiblCannotRead = 1,   // the file is missing, of an unknown kind or damaged
  kVdiblBadImage = 2,     // the input block is not a sound picture
  kVdiblCannotWrite = 3,  // the file could not be written
  kVdiblBadFormat = 4,    // an unknown format code
};

// Format codes of vdibl4SaveEx.
enum VdiblFormat { kVdiblBmp = 0, kVdiblPng = 1, kVdiblJpeg = 2, kVdiblTiff = 3, kVdiblPcx = 4 };

int vdibl4Read(const QString& path, MemoryHandle& outDib);
// Adds amount (-255 to 255) to each colour channel of each pixel.
int vdibl4AdjustBrightness(const MemoryHandle& bmpFileImage, MemoryHandle& outDib, int amount);
// Mirrors first (the first flag left to right, the second top to bottom), then turns the picture
// counter-clockwise by the angle in degrees; angles off the quarter turns fill the corners white.
int vdibl4Transform(const MemoryHandle& bmpFileImage, MemoryHandle& outDib, int angle, int mirrorHorizontal,
                    int mirrorVertical);
// Writes the picture in the kind its file extension names (BMP for others).
int vdibl4Save(const MemoryHandle& bmpFileImage, const QString& path);
// Writes the picture in the format of the code above; option is the JPEG quality (0 = 75).
int vdibl4SaveEx(const MemoryHandle& bmpFileImage, int format, const QString& path, int option);
// The bytes of the file vdibl4SaveEx would write, in a new block.
int vdibl4Encode(const MemoryHandle& bmpFileImage, int format, MemoryHandle& outFile, int option);
// The format code the file extension names (BMP for others), as vdibl4Save takes it.
int vdibl4FormatOfPath(const QString& path);
int vdibl4Dib2PNG(const MemoryHandle& bmpFileImage, MemoryHandle& outPng);
// Transparent pixels are laid on white.
int vdibl4PNG2Dib(const MemoryHandle& png, MemoryHandle& outDib);
int vdibl4BmpTo24BitPCX(const MemoryHandle& bmpFileImage, MemoryHandle& outPcx);
