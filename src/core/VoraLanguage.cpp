/*
 * Maps Windows language ids to the program's own numbers by a linear search through a fixed table.
 */
#include "core/VoraLanguage.h"

#include "platform/LanguageIds.h"

#include <utility>

namespace {

// Ids 1034 and 3082 share number 6; English has no entry and so falls through to 0.
constexpr std::pair<int, int> kLanguageNumbers[] = {
    {1060, 1},  {1050, 2},  {1031, 3},  {1030, 4},  {1049, 5},  {1034, 6},  {3082, 6},  {1036, 7},
    {1040, 8},  {1038, 9},  {1035, 10}, {1045, 11}, {1051, 12}, {1063, 13}, {1028, 14}, {2052, 15},
    {1043, 16}, {1037, 17}, {1054, 18}, {1053, 19}, {1029, 20}, {1041, 21}, {1058, 22}};

}  // namespace

int GetCurVoraLanguage(int languageId) {
  for (const auto& [id, number] : kLanguageNumbers) {
    if (id == languageId)
      return number;
  }
  return 0;
}

int GetCurVoraLanguage() { return GetCurVoraLanguage(systemDefaultLanguageId()); }
