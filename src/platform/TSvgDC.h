#pragma once
// A context that draws into an SVG picture of a given size in device pixels at a resolution, where
// Windows would record a metafile for other programs: the clipboard's vector picture. Close ends the
// drawing and gives the SVG document, empty when the SVG module cannot be loaded (SvgPicture.h).

#include "platform/TDC.h"

#include <QBuffer>
#include <QByteArray>
#include <QPaintDevice>

#include <memory>

class TSvgDC : public TDC {
public:
  TSvgDC(QSize pixels, int dpiX, int dpiY, const QString& title);
  ~TSvgDC() override;

  QByteArray Close();

private:
  QByteArray bytes_;
  QBuffer buffer_;
  std::unique_ptr<QPaintDevice> generator_;
  bool closed_ = false;
};
