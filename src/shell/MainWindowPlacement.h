#pragma once
// Where the main window opens: the rectangle inside its frame and the show command kept per user in the section
// "MainWindow" of the product's key. Reading corrects what cannot be a window: a negative left or top
// becomes 0, a width below 50 becomes 800 and a height below 50 becomes 600.

#include <QRect>

namespace MainWindowPlacement {

// Show commands, with Windows' numbers as they are stored.
enum TShowCommand { Hide = 0, Minimised = 2, Maximised = 3, Normal = 5 };

QRect ReadRect();
// The rectangle the window opens at on a screen whose free area (without panels) is `available`:
// with no rectangle stored, seven eighths of the area in its middle; a stored one is made no larger
// than the area and moved inside it, so a placement kept on a larger screen still shows whole.
QRect ReadRectWithin(const QRect& available);
// The stored show command; Normal when none is stored.
int ReadShowCommand();
void WriteShowCommand(int command);
// Written when the main window closes: the rectangle unless minimised, and the show command
// (Maximised when maximised, else Normal).
void Save(const QRect& rect, bool bMaximised, bool bMinimised);

}  // namespace MainWindowPlacement
