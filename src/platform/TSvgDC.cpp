#include "platform/TSvgDC.h"

#include "platform/DeviceCaps.h"

namespace {
constexpr int kSvgColourBits = 32;
}  // namespace

TSvgDC::TSvgDC(QSize pixels, int dpiX, int dpiY, const QString& title)
    : TDC(dpiX, dpiY, kSvgColourBits, DeviceCaps::DT_METAFILE), buffer_(&bytes_) {
  buffer_.open(QIODevice::WriteOnly);
  generator_.setOutputDevice(&buffer_);
  generator_.setSize(pixels);
  generator_.setViewBox(QRect(QPoint(0, 0), pixels));
  generator_.setResolution(dpiX);
  generator_.setTitle(title);
  Attach(&generator_, pixels);
}

TSvgDC::~TSvgDC() { Detach(); }

QByteArray TSvgDC::Close() {
  if (closed_)
    return {};
  closed_ = true;
  Detach();
  buffer_.close();
  return bytes_;
}
