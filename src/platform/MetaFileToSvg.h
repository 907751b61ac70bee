#pragma once
// Conversion of Windows metafiles to SVG for display: WMF through libwmf, EMF through libemf2svg.
// Both give an empty result for data they cannot read; a WMF that cannot be played says why in the
// platform log (PlatformLog). The SVG writes its numbers as C does, whatever the user's locale.

#include <QByteArray>
#include <QByteArrayView>
#include <QRectF>
#include <QSizeF>

namespace MetaFileToSvg {
// frame: the part of the metafile's plane that makes the picture; empty for the extent of the drawing.
QByteArray FromWmf(QByteArrayView wmf, const QRectF& frame);
QByteArray FromEmf(QByteArrayView emf, const QSizeF& size);
}  // namespace MetaFileToSvg
