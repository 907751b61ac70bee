#pragma once
// The program's icons for the desktop: the application's and the label document's, written per user
// into the desktop's icon theme folder under the names the desktop entry and the MIME package use,
// each as a 32-pixel picture and as a scalable one of the same artwork.
// Neither routine reports anything: an icon that cannot be written or removed stays as it was.

#include <QString>

inline constexpr const char* kApplicationIconName = "vora.Application";
inline constexpr const char* kDocumentIconName = "vora.Document.1";

void RegisterInfo();
void UnRegisterInfo();

// A symbolic link at path is removed, so that the file written there next replaces it instead of
// writing through it.
void RemoveLink(const QString& path);

enum class IconSize { Pixels32, Scalable };

// Where an icon of the name and size lies below the desktop data folder.
QString IconPath(const char* iconName, IconSize size);
