/*
 * Records drawing into a QPicture and turns the recording into a TEnhMetaFilePict. The constructor
 * attaches the picture with a device size taken from the frame or else from the reference, and
 * Close detaches it before reading its extent. The resolution held by the base class converts
 * between 0.01 mm and device units in both directions.
 */
#include "platform/TMetaFileDC.h"

#include "platform/DeviceCaps.h"

#include <cmath>

namespace {

constexpr int kMetaScreenDpi = 96;
constexpr double kHundredthsMmPerInch = 2540;

int Dpi(const TDC* reference, int index) { return reference ? reference->GetDeviceCaps(index) : kMetaScreenDpi; }

}  // namespace

TMetaFileDC::TMetaFileDC(const TDC* reference, const TRect* frame, const QString& description)
    : TDC(Dpi(reference, DeviceCaps::LOGPIXELSX), Dpi(reference, DeviceCaps::LOGPIXELSY),
          reference ? reference->GetDeviceCaps(DeviceCaps::BITSPIXEL) : 32, DeviceCaps::DT_METAFILE),
      description_(description) {
  QSize size(reference ? reference->GetDeviceCaps(DeviceCaps::HORZRES) : 0,
             reference ? reference->GetDeviceCaps(DeviceCaps::VERTRES) : 0);
  if (frame) {
    frame_ = Normalized(*frame);
    // The far corner, not the width and height, gives the size, so the surface reaches from the
    // origin to the frame's end: a right edge of 5080 at 96 dpi is 5080 * 96 / 2540 = 192 units.
    size = QSize(static_cast<int>(std::lround(frame_->right * GetDeviceCaps(DeviceCaps::LOGPIXELSX) / kHundredthsMmPerInch)),
                 static_cast<int>(std::lround(frame_->bottom * GetDeviceCaps(DeviceCaps::LOGPIXELSY) / kHundredthsMmPerInch)));
  }
  Attach(&picture_, size);
}

TMetaFileDC::~TMetaFileDC() { Detach(); }

TEnhMetaFilePict TMetaFileDC::Close() {
  // The recording is handed out once; a second call returns a null picture.
  if (closed_)
    return {};
  closed_ = true;
  Detach();
  const double dpiX = GetDeviceCaps(DeviceCaps::LOGPIXELSX), dpiY = GetDeviceCaps(DeviceCaps::LOGPIXELSY);
  TRect bounds;
  TRect frame;
  if (frame_) {
    frame = *frame_;
    bounds = TRect(static_cast<int32_t>(std::lround(frame.left * dpiX / kHundredthsMmPerInch)),
                   static_cast<int32_t>(std::lround(frame.top * dpiY / kHundredthsMmPerInch)),
                   static_cast<int32_t>(std::lround(frame.right * dpiX / kHundredthsMmPerInch)),
                   static_cast<int32_t>(std::lround(frame.bottom * dpiY / kHundredthsMmPerInch)));
  } else {
    const QRect drawn = picture_.boundingRect();
    // QRect::right() is left + width - 1, so the edges are computed from width and height.
    bounds = TRect(drawn.left(), drawn.top(), drawn.left() + drawn.width(), drawn.top() + drawn.height());
    frame = TRect(static_cast<int32_t>(std::lround(bounds.left * kHundredthsMmPerInch / dpiX)),
                  static_cast<int32_t>(std::lround(bounds.top * kHundredthsMmPerInch / dpiY)),
                  static_cast<int32_t>(std::lround(bounds.right * kHundredthsMmPerInch / dpiX)),
                  static_cast<int32_t>(std::lround(bounds.bottom * kHundredthsMmPerInch / dpiY)));
  }
  return TEnhMetaFilePict::FromRecording(picture_, bounds, frame, description_);
}
