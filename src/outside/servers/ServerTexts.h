#pragma once
// The texts the outside servers show (error messages by id, captions): taken from the program's
// language module, which the program hands over when it loads one.

#include "platform/TModule.h"

#include <memory>

namespace ServerTexts {

void SetModule(std::shared_ptr<const TModule> module);
// The text of id; empty when there is no module or it has no such text.
QString Text(int id);
// The text of id, or the fallback when there is none.
QString Text(int id, const QString& fallback);
inline QString Text(int id, const char* fallback) { return Text(id, QString::fromUtf8(fallback)); }

} // namespace ServerTexts
