/*
 * Collects a drawing in memory: the generator writes through buffer_ into bytes_, which the first
 * Close returns and later calls do not.
 */
#include "platform/TSvgDC.h"

#include "platform/DeviceCaps.h"
#include "platform/SvgPicture.h"

namespace {
constexpr int kSvgColourBits = 32;
}  // namespace

TSvgDC::TSvgDC(QSize pixels, int dpiX, int dpiY, const QString& title)
    : TDC(dpiX, dpiY, kSvgColourBits, DeviceCaps::DT_METAFILE), buffer_(&bytes_) {
  buffer_.open(QIODevice::WriteOnly);
  generator_ = SvgWriter(&buffer_, pixels, dpiX, title);
  Attach(generator_.get(), pixels);
}

TSvgDC::~TSvgDC() { Detach(); }

QByteArray TSvgDC::Close() {
  if (closed_)
    return {};
  closed_ = true;
  // Detached before the buffer closes, so that output written as the drawing ends still reaches
  // bytes_.
  Detach();
  buffer_.close();
  return bytes_;
}
