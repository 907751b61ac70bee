#include "outside/checkdigit/TAlgo.h"

#include <QByteArray>

#include <cstring>
#include <optional>
#include <string_view>

namespace {

using CheckFunction = std::optional<std::string> (*)(std::string_view data);

bool AllDigits(std::string_view data) {
  if (data.empty())
    return false;
  for (char c : data)
    if (c < '0' || c > '9')
      return false;
  return true;
}

// Sum of the digits weighted from the rightmost one with the cycle of weights.
int WeightedDigitSum(std::string_view digits, std::initializer_list<int> weights) {
  int sum = 0;
  size_t i = 0;
  for (auto it = digits.rbegin(); it != digits.rend(); ++it, ++i)
    sum += (*it - '0') * *(weights.begin() + i % weights.size());
  return sum;
}

// The value of a long digit string modulo m, digit by digit.
int DigitsModulo(std::string_view digits, int m) {
  int r = 0;
  for (char c : digits)
    r = (r * 10 + (c - '0')) % m;
  return r;
}

std::optional<std::string> Modulo10(std::string_view data) {
  if (!AllDigits(data))
    return std::nullopt;
  const int sum = WeightedDigitSum(data, {3, 1});
  return std::string(1, char('0' + (10 - sum % 10) % 10));
}

std::optional<std::string> Luhn(std::string_view data) {
  if (!AllDigits(data))
    return std::nullopt;
  int sum = 0;
  bool doubled = true;
  for (auto it = data.rbegin(); it != data.rend(); ++it, doubled = !doubled) {
    int d = *it - '0';
    if (doubled && (d *= 2) > 9)
      d -= 9;
    sum += d;
  }
  return std::string(1, char('0' + (10 - sum % 10) % 10));
}

// Modulo 11 with weights rising from 2 at the rightmost digit; a check value of 10 is written "X".
std::optional<std::string> Modulo11With(std::string_view data, std::initializer_list<int> weights) {
  if (!AllDigits(data))
    return std::nullopt;
  const int check = (11 - WeightedDigitSum(data, weights) % 11) % 11;
  return std::string(1, check == 10 ? 'X' : char('0' + check));
}

std::optional<std::string> Modulo11(std::string_view data) {
  return Modulo11With(data, {2, 3, 4, 5, 6, 7, 8, 9, 10});
}

std::optional<std::string> Modulo11Weights2To7(std::string_view data) {
  return Modulo11With(data, {2, 3, 4, 5, 6, 7});
}

// A symbology's character set in the order of the character values.
std::optional<std::string> ModuloOfCharacterValues(std::string_view data, std::string_view set, int m,
                                                   bool complement) {
  if (data.empty())
    return std::nullopt;
  int sum = 0;
  for (char c : data) {
    const size_t value = set.find(c);
    if (value == std::string_view::npos)
      return std::nullopt;
    sum += int(value);
  }
  const int check = complement ? (m - sum % m) % m : sum % m;
  return std::string(1, set[check]);
}

constexpr std::string_view kCode39Set = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ-. $/+%";
constexpr std::string_view kCodabarSet = "0123456789-$:/.+ABCD";

std::optional<std::string> Modulo43(std::string_view data) {
  return ModuloOfCharacterValues(data, kCode39Set, 43, false);
}

// Codabar: the values of every character, start and stop included, add up to a multiple of 16.
std::optional<std::string> Modulo16(std::string_view data) {
  return ModuloOfCharacterValues(data, kCodabarSet, 16, true);
}

// Code 93: check C (weights 1 to 20) and then check K over the data and C (weights 1 to 15).
std::optional<std::string> Modulo47(std::string_view data) {
  if (data.empty())
    return std::nullopt;
  std::string values;
  for (char c : data) {
    const size_t value = kCode39Set.find(c);
    if (value == std::string_view::npos)
      return std::nullopt;
    values += char(value);
  }
  auto weighted = [](const std::string& v, int maxWeight) {
    int sum = 0, weight = 1;
    for (auto it = v.rbegin(); it != v.rend(); ++it) {
      sum += *it * weight;
      weight = weight == maxWeight ? 1 : weight + 1;
    }
    return sum % 47;
  };
  const int c = weighted(values, 20);
  values += char(c);
  const int k = weighted(values, 15);
  // Values 43 to 46 are Code 93's shift characters ($) (%) (/) (+), written "a" to "d" as decoders do.
  constexpr std::string_view kCode93Set = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ-. $/+%abcd";
  return std::string{kCode93Set[c], kCode93Set[k]};
}

std::optional<std::string> Modulo7(std::string_view data) {
  if (!AllDigits(data))
    return std::nullopt;
  return std::string(1, char('0' + DigitsModulo(data, 7)));
}

std::optional<std::string> Modulo9(std::string_view data) {
  if (!AllDigits(data))
    return std::nullopt;
  return std::string(1, char('0' + DigitsModulo(data, 9)));
}

// ISO 7064 MOD 37,36: the hybrid system for digits and capital letters, one check character.
std::optional<std::string> Modulo37_36(std::string_view data) {
  constexpr std::string_view kSet = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";
  if (data.empty())
    return std::nullopt;
  int p = 36;
  for (char c : data) {
    const size_t value = kSet.find(c);
    if (value == std::string_view::npos)
      return std::nullopt;
    int s = (p + int(value)) % 36;
    if (s == 0)
      s = 36;
    p = (s * 2) % 37;
  }
  return std::string(1, kSet[(37 - p) % 36]);
}

// ISO 7064 MOD 97-10 as IBAN uses it: letters count as 10 to 35, two check digits.
std::optional<std::string> Modulo97(std::string_view data) {
  if (data.empty())
    return std::nullopt;
  std::string digits;
  for (char c : data) {
    if (c >= '0' && c <= '9')
      digits += c;
    else if (c >= 'A' && c <= 'Z')
      digits += std::to_string(c - 'A' + 10);
    else
      return std::nullopt;
  }
  const int check = 98 - DigitsModulo(digits + "00", 97);
  return std::string{char('0' + check / 10), char('0' + check % 10)};
}

struct Algorithm {
  const char* name;
  int length;
  CheckFunction check;
};

// The numbers of the algorithms are their places in this table; names may be stored in label files.
constexpr Algorithm kAlgorithms[] = {
    {"Modulo 10", 1, Modulo10},          {"SSCC", 1, Modulo10},
    {"Luhn", 1, Luhn},                   {"Modulo 11", 1, Modulo11},
    {"Modulo 11 (2-7)", 1, Modulo11Weights2To7},
    {"Modulo 43", 1, Modulo43},          {"Modulo 47", 2, Modulo47},
    {"Modulo 16", 1, Modulo16},          {"Modulo 7", 1, Modulo7},
    {"Modulo 9", 1, Modulo9},            {"Modulo 37-36", 1, Modulo37_36},
    {"Modulo 97", 2, Modulo97},
};
constexpr int kAlgorithmCount = int(std::size(kAlgorithms));

bool ValidID(int id) { return id >= 0 && id < kAlgorithmCount; }

}  // namespace

int TAlgo::Setup(const QString& systemFolder, const void*) {
  systemFolder_ = systemFolder;
  return 0;
}

int TAlgo::GetID(const std::string& name) const {
  const QByteArray wanted = QByteArray::fromStdString(name).trimmed().toLower();
  for (int id = 0; id < kAlgorithmCount; ++id)
    if (QByteArray(kAlgorithms[id].name).toLower() == wanted)
      return id;
  return -1;
}

int TAlgo::GetCDLen(int id) const { return ValidID(id) ? kAlgorithms[id].length : 0; }

int TAlgo::Calc(int id, char* data, unsigned char* out, int outSize) const {
  if (out && outSize > 0)
    out[0] = 0;
  if (!ValidID(id))
    return kInvalidAlgorithm;
  if (!data || !out || outSize <= kAlgorithms[id].length)
    return kInvalidData;
  const std::optional<std::string> check = kAlgorithms[id].check(data);
  if (!check)
    return kInvalidData;
  std::memcpy(out, check->c_str(), check->size() + 1);
  return 0;
}

int TAlgo::GetCount() const { return kAlgorithmCount; }

QString TAlgo::GetName(int id) const { return ValidID(id) ? QString::fromLatin1(kAlgorithms[id].name) : QString(); }

std::optional<QString> TAlgo::Check(int id, const QString& value) const {
  if (!ValidID(id))
    return std::nullopt;
  const std::optional<std::string> check = kAlgorithms[id].check(value.toLatin1().toStdString());
  if (!check)
    return std::nullopt;
  return QString::fromLatin1(check->c_str());
}

namespace {

TAlgo::AlgorithmDialog& InstalledAlgorithmDialog() {
  static TAlgo::AlgorithmDialog dialog;
  return dialog;
}

}  // namespace

void TAlgo::SetAlgorithmDialog(AlgorithmDialog dialog) { InstalledAlgorithmDialog() = std::move(dialog); }

void TAlgo::Manipulate(HWND owner, int selected) const {
  if (const AlgorithmDialog& dialog = InstalledAlgorithmDialog())
    dialog(owner, *this, selected);
}
