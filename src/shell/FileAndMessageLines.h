#pragma once
// The application's interpreter of one macro line, as far as it is built: MESSAGEBOX shows a box
// (also in silent mode), DELETEFILE deletes a regular file, CREATEFILE creates a new file holding
// the product name "Corvane", LOGIN does nothing (its text, a user's credentials, is never logged).
// The file commands come from automation clients: they act on regular files only, never through a
// symbolic link, and leave folders and devices alone; their failures are ignored. Other lines are
// not run here and answer false.

#include <QString>

bool OneLineProduction(int printType, const QString& line);
