/*
 * Maps a client's language index to a row of a constant table, from which both lookups read their
 * field.
 */
#include "servers/common/ServerLanguages.h"

#include <array>

namespace {

struct LanguageRow {
  const char* suffix;
  int dictionaryId;
};

// Rows 1 to 30, in index order.
constexpr std::array<LanguageRow, kLastLanguageIndex> kLanguages{{
    {"ENG", 25}, {"SLO", 1},  {"CRO", 2},  {"GER", 3},  {"DAN", 4},  {"FRA", 7},  {"SPA", 6},  {"ITA", 8},
    {"FIN", 10}, {"DUT", 16}, {"POR", 0},  {"CZE", 20}, {"POL", 11}, {"HUN", 9},  {"RUS", 5},  {"GRE", 0},
    {"TUR", 28}, {"SWE", 19}, {"HEB", 17}, {"SVK", 12}, {"LIT", 13}, {"CHI", 14}, {"SCH", 15}, {"TAI", 18},
    {"KOR", 27}, {"JAP", 21}, {"UKR", 22}, {"FST", 0},  {"NOR", 26}, {"PBR", 29},
}};

// Indexes count from 1 and the array from 0: index 4 reads element 3 (GER, dictionary 3), while 0
// or 31 reads element 0 (ENG, dictionary 25).
const LanguageRow& RowOf(int index) {
  const bool inTable = index >= kFirstLanguageIndex && index <= kLastLanguageIndex;
  return kLanguages[(inTable ? index : kEnglishLanguageIndex) - 1];
}

}  // namespace

QString GetLanguageSuffix(int index) { return QString::fromLatin1(RowOf(index).suffix); }

int GetLanguageDictionaryId(int index) { return RowOf(index).dictionaryId; }
