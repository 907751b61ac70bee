#pragma once
// The pictures of the bars' buttons and of the menu commands they share, and the program's icon.
// A command whose meaning the freedesktop icon theme names shows the desktop theme's picture, and
// ours of the same name where the theme has none (or no theme is installed); the others show ours.
// Ours are the SVG files of the shipped data's icons/ folder, drawn by tools/make-icons.py.

#include "outside/bars/ShippedPictures.h"

#include <QIcon>
#include <QString>

// The picture of the command; a null icon when the command has none.
QIcon CommandPicture(int command);
// The program's icon: the window's, the desktop entry's and the label files'.
QIcon ProgramPicture();
