#pragma once
// Stand-in of the maker's utilities server "VUtilities5.Utilities": CreateShortCut makes a
// shortcut to a file or folder. On Linux a shortcut is a symbolic link; the Windows ending ".lnk"
// of the shortcut's name is dropped. Arguments, working folder, window state and icon have no
// meaning for a link and are ignored. A failure raises a ServerFailure error.

#include "platform/AutoObject.h"

class UtilitiesServer : public AutoMemberTable {
public:
  UtilitiesServer();

  static void CreateShortCut(const QString& shortcutPath, const QString& target);
};
