#pragma once
// The language resource module of the program: the user-interface texts by id, in the language
// the preferences choose. StringFromResource is how the program reads them.

#include "platform/TModule.h"

#include <QString>

// The module in use; null until LoadResourceModule succeeded.
extern const TModule* ResourceModule;

// The English module, taken when the chosen one is missing.
inline constexpr const char* kDefaultLanguageModule = "LANGMOD32.DLL";

// Loads the module the preferences name and makes it the program's and the outside servers'
// text source. When it is missing the English module is taken and the result is false.
bool LoadResourceModule(const QString& moduleName);
void FreeResourceModule();

// The text of id from module (null: ResourceModule). When there is a text, out is the text and
// the result its length; otherwise out is "Unknown string <id>." and the result 0.
int StringFromResource(const TModule* module, int id, QString& out);

// The text of id from the program's module ("Unknown string <id>." when it has none).
inline QString ResourceText(int id) {
  QString text;
  StringFromResource(nullptr, id, text);
  return text;
}
