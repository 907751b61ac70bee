#pragma once
// What an in-process server library learns from the program that loaded it: whether it may show
// its windows, where its log lines go, and the program's own automation objects (its error handler).
// A server library carries its own copy of this layer, so nothing here is a plain global: all of it
// lives on the Qt application object, which the program and its server libraries share. Without an
// application object a server shows nothing, logs nothing and makes none of the program's objects.

#include "platform/AutoVariant.h"

#include <QByteArray>
#include <QString>

namespace InProcessHost {

// Called by the program when somebody can answer windows (not on the offscreen platform); the
// servers' methods that would show a window answer as on Cancel until then.
void SetFormsAllowed(bool allowed);
bool FormsAllowed();

// Called by the program once its run log is set up: the lines a server logs go to the program's
// platform log (PlatformLog), and so to its run log.
void ServeLog();
// One line, without a line end, to the program's log; nothing when no program serves one.
void Log(const QByteArray& line);

// Called by the program once its ProgID registry is filled: a server may make objects of it, which
// its own copy of the registry does not know.
void ServeObjects();
// A new object of the program's registry. Throws AutoError: ClassNotRegistered when no program
// serves its objects, else what the program's registry throws.
AutoObjectPtr CreateObject(const QString& progId);

}  // namespace InProcessHost
