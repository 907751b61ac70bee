#pragma once
// The servers' language table: a client names its language by an index from 1 to 30. Each row gives
// the three-letter suffix of the language's help files and catalogue keys, and the number of the
// language in the translation dictionary (several rows share the dictionary's language 0). An index
// outside the table is taken as row 1, English, the servers' fallback language.

#include <QString>

inline constexpr int kFirstLanguageIndex = 1;
inline constexpr int kLastLanguageIndex = 30;
// English: the fallback of help files.
inline constexpr int kEnglishLanguageIndex = 1;

QString GetLanguageSuffix(int index);
int GetLanguageDictionaryId(int index);
