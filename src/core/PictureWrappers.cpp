/*
 * Runs each picture operation as one round trip: GetDibMemHandle turns the TDib into a block for
 * the image library, the library fills a second block, and DibOf turns that into a new TDib.
 * Reading functions use only the second half, saving functions only the first. A failure on the
 * way ends as null or false.
 */
#include "core/PictureWrappers.h"

#include "outside/image/vdibl.h"
#include "platform/FileReplace.h"

#include <cmath>

namespace {

// A success code alone is not enough: the block must exist and must also parse as a DIB, so
// callers get either a usable picture or null.
std::unique_ptr<TDib> DibOf(int result, const MemoryHandle& packed) {
  if (result != kVdiblOk || !packed)
    return nullptr;
  TDib dib = TDib::FromPacked(packed->bytes());
  return dib.IsNull() ? nullptr : std::make_unique<TDib>(std::move(dib));
}

}  // namespace

// An empty file image becomes a null handle, which the callers test before they call the library.
MemoryHandle GetDibMemHandle(const TDib& dib) {
  const QByteArray file = dib.ToBmpFile();
  return file.isEmpty() ? nullptr : MemoryBlock::fromBytes(file);
}

std::unique_ptr<TDib> dibFromPng(const QByteArray& png) {
  MemoryHandle packed;
  const int result = vdibl4PNG2Dib(MemoryBlock::fromBytes(png), packed);
  return DibOf(result, packed);
}

std::unique_ptr<TDib> dibReadEx(const QString& path) {
  MemoryHandle packed;
  const int result = vdibl4Read(path, packed);
  return DibOf(result, packed);
}

std::unique_ptr<TDib> dibAdjustBrightness(const TDib& dib, int amount) {
  const MemoryHandle image = GetDibMemHandle(dib);
  if (!image)
    return nullptr;
  MemoryHandle packed;
  const int result = vdibl4AdjustBrightness(image, packed, amount);
  return DibOf(result, packed);
}

// fmod keeps the sign and the cast cuts the fraction towards zero: 725.9 gives 5 and -450 gives
// -90. An infinite angle or NaN counts as 0, so the mirroring still takes place.
std::unique_ptr<TDib> dibTransform(const TDib& dib, double angle, int mirrorHorizontal, int mirrorVertical) {
  const MemoryHandle image = GetDibMemHandle(dib);
  if (!image)
    return nullptr;
  MemoryHandle packed;
  // Whole turns dropped first, so that no angle overflows the integer.
  const int degrees = std::isfinite(angle) ? int(std::fmod(angle, 360.0)) : 0;
  const int result = vdibl4Transform(image, packed, degrees, mirrorHorizontal, mirrorVertical);
  return DibOf(result, packed);
}

// The masked bits are passed on as they are, so flags 3 gives 1 and 2, not 1 and 1.
std::unique_ptr<TDib> dibMirror(const TDib& dib, int flags) { return dibTransform(dib, 0, flags & 1, flags & 2); }

bool dibSaveEx(const TDib& dib, const QString& path, bool extended, int format, int option) {
  const MemoryHandle image = GetDibMemHandle(dib);
  if (!image)
    return false;
  // format and option have an effect only when extended is set.
  const int result = extended ? vdibl4SaveEx(image, format, path, option) : vdibl4Save(image, path);
  return result == kVdiblOk;
}

bool dibSaveReplacing(const TDib& dib, const QString& path) {
  const MemoryHandle image = GetDibMemHandle(dib);
  MemoryHandle file;
  // The picture is encoded in memory first, so one that cannot be encoded fails before the file at
  // path is touched.
  if (!image || vdibl4Encode(image, vdibl4FormatOfPath(path), file, 0) != kVdiblOk)
    return false;
  return FileReplace::write(path, file->bytes(), nullptr, FileReplace::Kind::Document, FileReplace::Links::Replace);
}
