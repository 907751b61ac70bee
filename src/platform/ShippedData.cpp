/*
 * Finds the data folder: a non-empty TANDREL_DATA_DIR in the environment wins over the path fixed
 * at build time.
 */
#include "platform/ShippedData.h"

#include <QDir>

namespace ShippedData {

QString folder() {
  const QString configured = qEnvironmentVariable("TANDREL_DATA_DIR");
  if (!configured.isEmpty())
    return QDir::cleanPath(configured);
  return QDir::cleanPath(QStringLiteral(TANDREL_DATA_DIR));
}

QString systemFolder() { return folder() + QStringLiteral("/system"); }

}  // namespace ShippedData
