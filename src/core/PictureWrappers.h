#pragma once
// The program's calls into the image library for pictures held as TDib: each passes the picture
// as a BMP file image, gives a new picture (or nothing) and never changes the one it was given.

#include "platform/MemoryBlock.h"
#include "platform/TDib.h"

#include <memory>

// A movable block holding the BMP file header and the packed DIB; null for a null DIB.
MemoryHandle GetDibMemHandle(const TDib& dib);
// PNG data turned into a DIB; null when the library cannot read it.
std::unique_ptr<TDib> dibFromPng(const QByteArray& png);
// The picture file read into a DIB; null when the library cannot read it.
std::unique_ptr<TDib> dibReadEx(const QString& path);
// Each colour channel moved by amount (-255 to 255).
std::unique_ptr<TDib> dibAdjustBrightness(const TDib& dib, int amount);
// Mirrored (left to right, top to bottom) first, then turned counter-clockwise; the angle is
// taken in whole degrees.
std::unique_ptr<TDib> dibTransform(const TDib& dib, double angle, int mirrorHorizontal, int mirrorVertical);
// flags: 1 left to right, 2 top to bottom.
std::unique_ptr<TDib> dibMirror(const TDib& dib, int flags);
// extended: in the library's format code with its option; else in the kind the file extension
// names. True when written.
bool dibSaveEx(const TDib& dib, const QString& path, bool extended, int format, int option);
// As dibSaveEx by the file extension, for a file a client names, through the program's file writer
// (flushed to the disk, then renamed into place; a failed write keeps the old file). A symbolic
// link at path is replaced, never written through; a file that stood there keeps its mode.
bool dibSaveReplacing(const TDib& dib, const QString& path);
