/*
 * Fills the program-wide currency table from an INI-style file, where section GENERAL gives the
 * count and the sections CURRENCY1, CURRENCY2 and so on give one currency each. Entries that pass
 * the rate check are appended in file order. Loading replaces the whole table, so pointers into it
 * from earlier lookups must not be used afterwards.
 */
#include "functions/TEuroCurrency.h"

#include "core/DataFileLimits.h"
#include "core/RunLog.h"
#include "core/TVoraProfile.h"

#include <QFile>
#include <QLocale>

#include <cmath>

std::vector<TEuroCurrency> EuroCurrencies;

namespace {

constexpr int kMaxText = 255;

}  // namespace

void LoadEuroCurrencies(const QString& file) {
  EuroCurrencies.clear();
  const QByteArray path = QFile::encodeName(file);
  const int count = CountBoundedByFile(TVoraProfile("GENERAL", path.constData()).GetInt("nCurrencies", 0), file,
                                       "Currencies");
  for (int n = 1; n <= count; ++n) {
    const QByteArray section = "CURRENCY" + QByteArray::number(n);
    TVoraProfile values(section.constData(), path.constData());
    TEuroCurrency currency;
    currency.Name = LimitedText(values.GetString("Name", ""), kMaxText, "euro.def: a name");
    currency.Symbol = LimitedText(values.GetString("Symbol", ""), kMaxText, "euro.def: a symbol");
    if (currency.Symbol.isEmpty())
      currency.Symbol = currency.Name;
    bool isNumber = false;
    // The C locale keeps the decimal point independent of the user's regional settings. Text that
    // is no number clears isNumber.
    currency.Rate = QLocale::c().toDouble(values.GetString("Rate", "1").trimmed(), &isNumber);
    // A rate that is no positive number would divide by zero or turn amounts around.
    if (!isNumber || !std::isfinite(currency.Rate) || currency.Rate <= 0) {
      WriteLog(".euro.def: currency %d (%s) skipped, its rate is no positive number\r\n", n,
               currency.Name.constData());
      continue;
    }
    EuroCurrencies.push_back(std::move(currency));
  }
}
