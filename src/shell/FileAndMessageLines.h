#pragma once
// The macro lines the job interpreter (MacroInterpreter) hands on once parsed, whatever the print
// type: MESSAGEBOX shows a box (also in silent mode), DELETEFILE deletes a regular file, CREATEFILE
// creates a new file holding the product name "Corvane", LOGIN does nothing (its text, a user's
// credentials, is never logged). The file commands come from automation clients: they act on regular
// files only, never through a symbolic link, and leave folders and devices alone; their failures are
// ignored. Lines of other commands are not run here and answer false.

#include "core/MacroParser.h"

bool RunFileOrMessageLine(const TParseResult& line);
