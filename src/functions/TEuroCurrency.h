#pragma once
// The currency table of the currency-conversion function: each currency with the units of it that
// equal one euro, read once at start-up from EURO.DEF.

#include <QByteArray>
#include <QString>

#include <vector>

struct TEuroCurrency {
  QByteArray Name = "Euro";
  QByteArray Symbol = "\x80";  // the euro sign of the ANSI code page 1252
  double Rate = 1.0;

  double ToEuro(double amount) const { return amount / Rate; }
  double FromEuro(double euros) const { return euros * Rate; }
};

// The program-wide table, in file order.
extern std::vector<TEuroCurrency> EuroCurrencies;

// Empties EuroCurrencies and reads the currencies of the file into it. A missing file or a count of 0
// or less leaves the table empty; a count larger than the file could describe is cut with a run-log
// entry. Each entry starts with the defaults above; a missing symbol takes the name, a missing rate is 1.
void LoadEuroCurrencies(const QString& file);
