/*
 * Turns a locale into a Windows language id by a linear search of a table keyed by language alone;
 * Chinese is settled before the search, because its id depends on script and territory.
 */
#include "platform/LanguageIds.h"

#include <utility>

namespace {

// An id holds the primary language in its low 10 bits and the sublanguage above them: 1031 is 1 *
// 1024 + 7, 3082 is 3 * 1024 + 10.
constexpr std::pair<QLocale::Language, int> kIds[] = {
    {QLocale::Arabic, 1025},     {QLocale::Bulgarian, 1026}, {QLocale::Catalan, 1027},   {QLocale::Czech, 1029},
    {QLocale::Danish, 1030},     {QLocale::German, 1031},    {QLocale::Greek, 1032},     {QLocale::English, 1033},
    {QLocale::Spanish, 3082},    {QLocale::Finnish, 1035},   {QLocale::French, 1036},    {QLocale::Hebrew, 1037},
    {QLocale::Hungarian, 1038},  {QLocale::Icelandic, 1039}, {QLocale::Italian, 1040},   {QLocale::Japanese, 1041},
    {QLocale::Korean, 1042},     {QLocale::Dutch, 1043},     {QLocale::NorwegianBokmal, 1044},
    {QLocale::Polish, 1045},     {QLocale::Portuguese, 1046}, {QLocale::Romanian, 1048}, {QLocale::Russian, 1049},
    {QLocale::Croatian, 1050},   {QLocale::Slovak, 1051},    {QLocale::Albanian, 1052},  {QLocale::Swedish, 1053},
    {QLocale::Thai, 1054},       {QLocale::Turkish, 1055},   {QLocale::Indonesian, 1057}, {QLocale::Ukrainian, 1058},
    {QLocale::Slovenian, 1060},  {QLocale::Estonian, 1061},  {QLocale::Latvian, 1062},   {QLocale::Lithuanian, 1063},
    {QLocale::Vietnamese, 1066}};

// Either sign is enough, so simplified script in Hong Kong still counts as traditional.
bool isTraditionalChinese(const QLocale& locale) {
  return locale.script() == QLocale::TraditionalChineseScript || locale.territory() == QLocale::Taiwan ||
         locale.territory() == QLocale::HongKong || locale.territory() == QLocale::Macao;
}

}  // namespace

int languageIdOf(const QLocale& locale) {
  if (locale.language() == QLocale::Chinese)
    return isTraditionalChinese(locale) ? 1028 : 2052;
  for (const auto& [language, id] : kIds) {
    // Territory is ignored: Portuguese gives 1046 for Portugal and Brazil alike.
    if (language == locale.language())
      return id;
  }
  return 0;
}

int systemDefaultLanguageId() { return languageIdOf(QLocale::system()); }
