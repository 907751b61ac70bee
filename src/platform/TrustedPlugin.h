#pragma once
// Opening a plug-in library safely: only a library in a folder that no one but root and the user the
// program runs as may change (and so every folder above it, except that a sticky folder such as /tmp
// passes over a folder of root's or the user's) is opened, through a descriptor of its folder and
// without following links, so that nothing can be swapped in between the check and the load.

#include "platform/FileDescriptor.h"

#include <QString>

// A descriptor of libraryFile (a bare file name) in folder; none, with the reason in why, when the
// folder or the file fails the rules. Load the library through "/proc/self/fd/<descriptor>" and keep
// the descriptor open while it is loaded.
FileDescriptor OpenTrustedPlugin(const QString& folder, const QString& libraryFile, QString& why);
