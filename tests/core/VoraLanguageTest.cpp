/*
 * Checks the mapping from Windows language ids to the program's own language numbers, for plain
 * ids and by way of a QLocale; the ids without a number of their own give 0, the same as English.
 */
#include "core/VoraLanguage.h"

#include "platform/LanguageIds.h"

#include <QLocale>

#include <gtest/gtest.h>

namespace {

TEST(GetCurVoraLanguage, MapsLanguageIdsToLanguageNumbers) {
  const std::pair<int, int> cases[] = {{1031, 3}, {1033, 0}, {1034, 6}, {3082, 6}, {1058, 22},
                                       {1060, 1}, {2052, 15}, {1028, 14}, {0, 0},   {3079, 0}};
  for (const auto& [id, number] : cases)
    EXPECT_EQ(GetCurVoraLanguage(id), number) << id;
}

// Austrian German gives 3 here although its own id 3079 gives 0 above, so languageIdOf has to
// return an id that is mapped to German.
TEST(GetCurVoraLanguage, TakesTheLanguageOfALocale) {
  const std::pair<const char*, int> cases[] = {{"de_DE", 3}, {"de_AT", 3}, {"en_US", 0}, {"es_ES", 6},
                                               {"zh_TW", 14}, {"zh_CN", 15}, {"ja_JP", 21}, {"sw_KE", 0}};
  for (const auto& [name, number] : cases)
    EXPECT_EQ(GetCurVoraLanguage(languageIdOf(QLocale(name))), number) << name;
}

}  // namespace
