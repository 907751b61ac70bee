#pragma once
// The per-user settings (the registry's user root) in a folder of the holder's own while it lives:
// what one test writes there, such as the recent files the side bars keep, does not reach the next
// test of the program. The setting it replaced comes back afterwards.

#include <QByteArray>
#include <QFile>
#include <QTemporaryDir>

#include <cstdlib>
#include <optional>

class UserSettingsFolder {
public:
  UserSettingsFolder() {
    if (const char* before = std::getenv(kVariable))
      previous = QByteArray(before);
    setenv(kVariable, QFile::encodeName(folder.path()).constData(), 1);
  }
  ~UserSettingsFolder() {
    if (previous)
      setenv(kVariable, previous->constData(), 1);
    else
      unsetenv(kVariable);
  }
  UserSettingsFolder(const UserSettingsFolder&) = delete;
  UserSettingsFolder& operator=(const UserSettingsFolder&) = delete;

private:
  static constexpr const char* kVariable = "TANDREL_USER_CONFIG_DIR";
  QTemporaryDir folder;
  std::optional<QByteArray> previous;
};
