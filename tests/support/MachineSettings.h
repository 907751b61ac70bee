#pragma once
// Machine-wide settings of the program's registry ("Special": "SpoolerJobWait", "CounterLockWait",
// ...) for a run of the program: written into a folder of the test's own, which the run's
// TANDREL_MACHINE_CONFIG_DIR names.

#include <QDir>
#include <QFile>
#include <QString>

#include <utility>
#include <vector>

// Writes the folder's registry.ini (the folder made when missing) with those DWORD values of the
// section ("Special" unless named; "DESKTOP" holds the preferences users may set for themselves)
// alone; false when it cannot.
inline bool WriteMachineSettings(const QString& folder, const std::vector<std::pair<QString, int>>& dwords,
                                 const QString& section = QStringLiteral("Special")) {
  QString text = QStringLiteral("[SOFTWARE\\Quendal\\Corvane\\5.0\\%1]\n").arg(section);
  for (const auto& [name, value] : dwords)
    text += QStringLiteral("\"%1\"=dword:%2\n").arg(name).arg(value, 8, 16, QLatin1Char('0'));
  const QByteArray bytes = text.toUtf8();
  QFile registry(folder + QStringLiteral("/registry.ini"));
  return QDir().mkpath(folder) && registry.open(QIODevice::WriteOnly | QIODevice::Truncate) &&
         registry.write(bytes) == bytes.size();
}
