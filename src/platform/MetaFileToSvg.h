#pragma once
// Conversion of Windows metafiles to SVG for display: WMF through libwmf, EMF through libemf2svg.
// Both give an empty result for data they cannot read.

#include <QByteArray>
#include <QByteArrayView>
#include <QSizeF>

namespace MetaFileToSvg {
QByteArray FromWmf(QByteArrayView wmf);
QByteArray FromEmf(QByteArrayView emf, const QSizeF& size);
}  // namespace MetaFileToSvg
