/*
 * Builds the paths of SVG icons under the shipped data folder, without checking that they exist.
 */
#include "outside/bars/ShippedPictures.h"

#include "platform/ShippedData.h"

QString ShippedPicturePath(const QString& name) { return ShippedData::folder() + QStringLiteral("/icons/") + name + QStringLiteral(".svg"); }

QString ProgramPicturePath() { return ShippedPicturePath(QStringLiteral("tandrel")); }
