/*
 * Merges value and mask in a single pass over both.
 */
#include "objects/FormatMaskedValue.h"

TVoraContents FormatMaskedValue(const TVoraContents& value, const QString& mask, QChar maskChar) {
  const QString text = value.GetWide();
  QString result;
  qsizetype i = 0;
  for (const QChar c : text) {
    while (i < mask.size() && mask[i] != maskChar)
      result += mask[i++];
    result += c;
    if (i < mask.size())
      ++i;
  }
  // Literals after the last value character stay: "12" in "##-##" with '#' gives "12-".
  for (; i < mask.size(); ++i)
    if (mask[i] != maskChar)
      result += mask[i];
  if (value.IsWide())
    return TVoraContents(result);
  return TVoraContents(TVoraContents(result).GetNarrow());
}
