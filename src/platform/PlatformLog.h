#pragma once
// Where the platform layer says why a system library it calls could not do its work. The program
// points it at its run log; without a writer the lines go nowhere.

#include <QByteArray>

#include <functional>

namespace PlatformLog {

using Writer = std::function<void(const QByteArray& line)>;

void SetWriter(Writer writer);
// One line, without a line end.
void Write(const QByteArray& line);

}  // namespace PlatformLog
