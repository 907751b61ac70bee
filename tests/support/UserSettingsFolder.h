#pragma once
// The per-user settings (the registry's user root) in a folder of the holder's own while it lives:
// what one test writes there, such as the recent files the side bars keep, does not reach the next
// test of the program. The setting it replaced comes back afterwards.

#include "EnvironmentSetting.h"

#include <QFile>
#include <QTemporaryDir>

class UserSettingsFolder {
public:
  UserSettingsFolder() = default;
  UserSettingsFolder(const UserSettingsFolder&) = delete;
  UserSettingsFolder& operator=(const UserSettingsFolder&) = delete;

private:
  QTemporaryDir folder;
  EnvironmentSetting setting{"TANDREL_USER_CONFIG_DIR", QFile::encodeName(folder.path())};
};
