#pragma once
// The program run with one folder on a small disk of its own, as on a disk that fills up: a tmpfs of
// the size is mounted on the folder in a mount namespace that only the run sees (unshare), so that
// a write beyond the size fails with ENOSPC, "No space left on device", and nothing is left mounted
// when the run ends, however it ends. Making the namespace needs the superuser (as on CI): anyone
// else gets the reason to skip, beginning with prerequisites::kNotRoot.

#include "support/Prerequisites.h"
#include "support/ProgramRun.h"

#include <QStringList>

#include <unistd.h>

// Why no small disk can be had here; empty when it can.
inline QString SmallDiskUnavailable() {
  if (geteuid() != 0)
    return QStringLiteral("%1: a disk of its own is mounted by the superuser").arg(QLatin1String(prerequisites::kNotRoot));
  return {};
}

// Runs the program with the arguments and the environment variables of extra added, with a disk
// of kilobytes mounted on folder (which exists and is empty) for the run alone.
inline ProgramRun RunProgramOnSmallDisk(const QString& folder, int kilobytes, const QStringList& arguments,
                                        const QProcessEnvironment& extra = {}) {
  const QString mountThenRun = QStringLiteral("mount -t tmpfs -o size=%1k tmpfs \"$0\" && exec \"$@\"").arg(kilobytes);
  return RunProgramFile(QStringLiteral("unshare"),
                        QStringList{QStringLiteral("--mount"), QStringLiteral("--propagation"), QStringLiteral("private"),
                                    QStringLiteral("sh"), QStringLiteral("-c"), mountThenRun, folder,
                                    QStringLiteral(TANDREL_PROGRAM_PATH)} +
                            arguments,
                        extra);
}
