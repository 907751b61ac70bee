#pragma once
// The targets of the raster readers that take a path (TIFF, JPEG 2000): the input goes to a scratch
// file and through RasterFiles::Read, as clip art does, when it starts with one of the reader's own
// signatures (another input would only reach another reader).

#include <QByteArrayView>
#include <QString>

#include <initializer_list>

namespace fuzz {
void ReadRasterFile(QByteArrayView bytes, std::initializer_list<QByteArrayView> signatures, const QString& fileName);
}
