#pragma once
// What every outside server is initialised with: the product row, the language id of the
// user-interface language, the help file, and the window that owns the servers' dialogs when a
// caller names none. Filled at start-up from the preferences; read by the error reporting and the
// client proxies.

#include "platform/WindowHandle.h"

#include <QString>

struct OutsideServerSettings {
  static constexpr qint32 kProduct = 10; // the OEM row of the servers' tables

  qint32 languageId = 0;
  QString helpFile;
  QString systemDir;
  HWND mainWindow = 0;
};

OutsideServerSettings& ServerSettings();

// The registry root of the preferences, passed to the stock manager.
inline constexpr const char* kPreferencesRoot = "SOFTWARE\\Quendal\\Corvane\\5.0";
