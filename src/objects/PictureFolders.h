#pragma once
// The folders in which a picture named by a variable's value (a prompt, a database field, a job
// file, automation) may lie: the "Graphics directory" preference and the label's folder, with their
// sub-folders. Values never name web locations, so nothing is fetched for them.

#include <QString>

// The canonical path (links resolved) of an existing file inside the picture folders: the value as
// an absolute path, or relative to either folder; then the value's file name in either folder.
// Empty when none lies inside them.
QString ResolveValuePicture(const QString& value, const QString& labelPath);
