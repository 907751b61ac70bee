#pragma once
// Files that another account on the machine put where this one looks: the superuser (as on CI)
// gives a file, or a symbolic link itself, to "nobody". Anyone else cannot, and a test that needs
// it skips with prerequisites::kNotRoot.

#include "support/Prerequisites.h"

#include <QFile>
#include <QString>

#include <pwd.h>
#include <unistd.h>

// An empty text when the file at path now belongs to "nobody", else why not.
inline QString GiveToAnotherAccount(const QString& path) {
  if (geteuid() != 0)
    return QStringLiteral("%1: another account's file is made by the superuser").arg(QLatin1String(prerequisites::kNotRoot));
  const passwd* nobody = getpwnam("nobody");
  if (nobody == nullptr)
    return QStringLiteral("there is no user \"nobody\"");
  if (lchown(QFile::encodeName(path).constData(), nobody->pw_uid, nobody->pw_gid) != 0)
    return QStringLiteral("%1 cannot be given to \"nobody\"").arg(path);
  return {};
}

// Ends the test unless the file at path could be given to another account.
#define GIVE_TO_ANOTHER_ACCOUNT(path)                                                                      \
  do {                                                                                                     \
    if (const QString not_given = GiveToAnotherAccount(path); !not_given.isEmpty())                        \
      NOT_AVAILABLE(not_given);                                                                            \
  } while (false)
