#pragma once
// The shipped pictures: the SVG files of the shipped data's icons/ folder, drawn by
// tools/make-icons.py.

#include <QString>

// The shipped SVG file of the picture of that name.
QString ShippedPicturePath(const QString& name);
// The shipped SVG file of the program's icon.
QString ProgramPicturePath();
