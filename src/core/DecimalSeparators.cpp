/*
 * Finds decimal separators and swaps a number text between point and comma.
 */
#include "core/DecimalSeparators.h"

#include <QLocale>

#include <algorithm>

std::string GetSystemDecimalSeparator(const std::string& fallback) {
  const QString separator = QLocale::system().decimalPoint();
  if (separator.isEmpty())
    return fallback;
  return QString(separator.front()).toStdString();
}

std::string GetDecimalSeparator(const std::string& number) {
  const size_t comma = number.rfind(',');
  if (comma == std::string::npos)
    return ".";
  const size_t point = number.rfind('.');
  // The last separator wins: "1.234,5" gives ",".
  return point != std::string::npos && point > comma ? "." : ",";
}

std::string ChangeDecimalSeparator(const std::string& number) {
  if (number.find_first_of(".,") == std::string::npos)
    return number;
  const char decimal = GetDecimalSeparator(number)[0];
  const char grouping = decimal == '.' ? ',' : '.';
  std::string changed = number;
  changed.erase(std::remove(changed.begin(), changed.end(), grouping), changed.end());
  // At least one separator is present here, so rfind finds the decimal one: "1,234.5" loses its
  // comma and becomes "1234,5".
  changed[changed.rfind(decimal)] = grouping;
  return changed;
}
