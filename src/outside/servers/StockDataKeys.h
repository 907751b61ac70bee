#pragma once
// The keys of a stock's data, the Key=Value lines that the label set-up and the label loader read
// from the stock manager: which keys a stock has and what each value is. A whole number is read as
// an integer (sizes in 0.01 mm, flags, counts, codes), a number as a decimal with a point (the
// sizes in the stock's unit, the keys with a U in front), a text as it stands. Keys compare
// without case, as the INI reader compares them.
//
// CheckStockData finds the first line a reader would misread: a line without a key, a key no
// reader knows, or a value of a number key that is not such a number. Blank lines and comments
// (";" first) are passed over. It reads the text once, line by line, and keeps nothing but the
// problem it finds.

#include <QString>

#include <optional>

namespace StockDataKeys {

enum class Kind { WholeNumber, Number, Text };

// The kind of the key's value; none for a key that is not a stock's.
std::optional<Kind> KindOf(QStringView key);

struct Problem {
  enum What { NoKey, UnknownKey, NotWholeNumber, NotNumber };
  What what = NoKey;
  int line = 0;  // from 1
  QString key;
  QString value;
};

std::optional<Problem> CheckStockData(QStringView data);

}  // namespace StockDataKeys
