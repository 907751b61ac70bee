#pragma once
// The user's working folders: a folder preference that starts with "%MyDocumentsDir%" is resolved
// to the user's documents folder, created with any missing folder above it, and given shortcuts (symbolic
// links made by the utilities server) to the installed samples.

#include <QString>

inline constexpr const char* kMyDocumentsPlaceholder = "%MyDocumentsDir%";

// The documents folder: the desktop's documents folder, or, with the DESKTOP value
// "DefaultDocLocation" = "COMMON", the fixed path "DefaultDocPath" (bFixedPath is then set).
QString GetMyDocuments(bool& bFixedPath);

// The folder with one "/" at its end.
QString WithTrailingSlash(QString folder);

// Replaces a leading placeholder by the real folder (created when missing) and makes the samples'
// shortcuts in it; any other text is left unchanged. Separators after the placeholder may be "\"
// (as the Windows preferences wrote them) or "/".
void CheckFolder(QString& folder);

// Makes the shortcut to the installed sample folder name (below the machine-wide "DESTINATION"),
// when the installation and that folder exist. Failures only reach the run log.
void CreateShortCut(const QString& shortcutPath, const QString& name);

// 1 when a process whose executable has this name (compared without regard to case) runs, 0 when
// none does, 632 for an empty or overlong name, 605 when the processes cannot be listed.
int FindProcByName(const QString& name);
