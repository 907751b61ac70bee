#pragma once
// Reports an error of a value set from outside (automation, macros): always silently, so that no
// dialog waits for a user who is not there; the caller's silent setting comes back afterwards.

#include <QByteArray>

void ReportSilently(int id);
// The same with the text that goes into the message (narrow, in the message's "%s").
void ReportSilently(int id, const QByteArray& text);
