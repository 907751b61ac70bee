#pragma once
// An environment variable set to a value of the holder's own while it lives; the value it had (or
// its absence) comes back afterwards, also when a test ends at a failed assertion. Test programs
// point the desktop's folders at a scratch home: unsetting one instead would send every later test
// of the program to the real user's folders.

#include <QByteArray>

#include <cstdlib>
#include <optional>

class EnvironmentSetting {
public:
  EnvironmentSetting(const char* name, const QByteArray& value) : name(name) {
    if (const char* before = std::getenv(name))
      previous = QByteArray(before);
    Set(value);
  }
  ~EnvironmentSetting() {
    if (previous)
      setenv(name, previous->constData(), 1);
    else
      unsetenv(name);
  }
  EnvironmentSetting(const EnvironmentSetting&) = delete;
  EnvironmentSetting& operator=(const EnvironmentSetting&) = delete;

  void Set(const QByteArray& value) { setenv(name, value.constData(), 1); }

private:
  const char* name;
  std::optional<QByteArray> previous;
};
