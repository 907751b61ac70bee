/*
 * Builds the version line in steps: the product version is shortened, the distribution number is
 * read from an ini file, and a missing build or distribution number travels as an empty optional
 * that selects the form of the text.
 */
#include "core/AboutVersion.h"

#include "core/IniReader.h"

#include <QFile>

QString ShortProductVersion(QString version) {
  // "7.0 beta 2.0" becomes "7 beta 2" through both steps, while "7.0.0" loses only its last ".0".
  if (const qsizetype at = version.indexOf(QLatin1String(".0 ")); at >= 0)
    version.replace(at, 3, QLatin1String(" "));
  if (version.endsWith(QLatin1String(".0")))
    version.chop(2);
  return version;
}

std::optional<int> ReadDistributionNumber(const QString& localSystemFolder) {
  char text[129] = {};
  const QByteArray file = QFile::encodeName(localSystemFolder + "/distrib.ini");
  ClearIniBuffer();
  MyGetProfileString("Version", "Version", "", text, sizeof text, file.constData());
  ClearIniBuffer();
  const QByteArray value(text);
  if (value.isEmpty())
    return std::nullopt;
  // Without a dot lastIndexOf gives -1, so mid(0) takes the whole text.
  const QByteArray last = value.mid(value.lastIndexOf('.') + 1);
  if (last.isEmpty())
    return std::nullopt;
  return int(MyAtoL(last.constData()));
}

QString AboutVersionText(const QString& productVersion, std::optional<quint32> build,
                         std::optional<int> distribution, const QString& buildWord) {
  QString text = ShortProductVersion(productVersion);
  if (!build)
    return text;
  // In 64 bits the unsigned build and the signed distribution number compare by their true values.
  // With distribution 10, build 12 shows "12.10" and build 8 shows "10".
  const qint64 b = *build;
  if (!distribution || b == *distribution)
    text += QStringLiteral(" (%1 %2)").arg(buildWord).arg(b);
  else if (b < *distribution)
    text += QStringLiteral(" (%1 %2)").arg(buildWord).arg(*distribution);
  else
    text += QStringLiteral(" (%1 %2.%3)").arg(buildWord).arg(b).arg(*distribution);
  return text;
}
