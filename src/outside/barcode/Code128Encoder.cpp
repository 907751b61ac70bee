#include "outside/barcode/Code128Encoder.h"

namespace Code128Encoder {
namespace {

// Bar and space widths of the 106 symbol values and of the stop character.
constexpr const char* kPatterns[107] = {
    "212222", "222122", "222221", "121223", "121322", "131222", "122213", "122312", "132212", "221213",
    "221312", "231212", "112232", "122132", "122231", "113222", "123122", "123221", "223211", "221132",
    "221231", "213212", "223112", "312131", "311222", "321122", "321221", "312212", "322112", "322211",
    "212123", "212321", "232121", "111323", "131123", "131321", "112313", "132113", "132311", "211313",
    "231113", "231311", "112133", "112331", "132131", "113123", "113321", "133121", "313121", "211331",
    "231131", "213113", "213311", "213131", "311123", "311321", "331121", "312113", "312311", "332111",
    "314111", "221411", "431111", "111224", "111422", "121124", "121421", "141122", "141221", "112214",
    "112412", "122114", "122411", "142112", "142211", "241211", "221114", "413111", "241112", "134111",
    "111242", "121142", "121241", "114212", "124112", "124211", "411212", "421112", "421211", "212141",
    "214121", "412121", "111143", "111341", "131141", "114113", "114311", "411113", "411311", "113141",
    "114131", "311141", "411131", "211412", "211214", "211232", "2331112"};

enum Set { A, B, C };
// Every symbol character is 11 modules wide, the stop character 13.
constexpr size_t kModulesPerValue = 11;
constexpr size_t kStopModules = 13;
constexpr int kStart[] = {103, 104, 105};
constexpr int kCodeTo[] = {101, 100, 99};  // CODE A, CODE B, CODE C
constexpr int kShift = 98;
// Function characters: FNC1 is 102 in every set; FNC2 97 and FNC3 96 in A and B; FNC4 101 in A, 100 in B.
constexpr int kFnc1Value = 102, kFnc2Value = 97, kFnc3Value = 96;

bool IsFncCode(unsigned char c) { return c >= kFnc1 && c <= kFnc4; }
bool IsDigit(unsigned char c) { return c >= '0' && c <= '9'; }

// Digits from i on (an FNC1 between pairs does not end the run: set C carries it).
int DigitRun(const QByteArray& v, int i) {
  int n = 0;
  while (i + n < v.size() && IsDigit(uchar(v[i + n])))
    ++n;
  return n;
}

// The low 7 bits of a data byte, the part that sets A and B encode.
unsigned char Low(unsigned char c) { return IsFncCode(c) ? c : (c & 0x7F); }

bool NeedsA(unsigned char c) { return !IsFncCode(c) && Low(c) < 32; }
bool NeedsB(unsigned char c) { return !IsFncCode(c) && Low(c) >= 96; }

int ValueIn(Set set, unsigned char c) {
  const int low = Low(c);
  if (set == A)
    return low < 32 ? low + 64 : low - 32;
  return low - 32;
}

// Set A or B for the characters from i on: the one the next character that needs either asks for.
Set AorB(const QByteArray& v, int i) {
  for (; i < v.size(); ++i) {
    if (NeedsA(uchar(v[i])))
      return A;
    if (NeedsB(uchar(v[i])))
      return B;
  }
  return B;
}

}  // namespace

std::optional<std::vector<int>> Encode(const QByteArray& value) {
  if (value.isEmpty() || value.contains('\0'))
    return std::nullopt;
  std::vector<int> out;
  // Start in C for a leading run of four digits or more (after any FNC1), or for two digits alone.
  int first = 0;
  while (first < value.size() && uchar(value[first]) == kFnc1)
    ++first;
  const int leadingDigits = DigitRun(value, first);
  Set set = leadingDigits >= 4 || (leadingDigits == 2 && first + 2 == value.size()) ? C : AorB(value, first);
  out.push_back(kStart[set]);
  for (int i = 0; i < value.size();) {
    const unsigned char c = uchar(value[i]);
    if (c == kFnc1) {
      out.push_back(kFnc1Value);
      ++i;
      continue;
    }
    if (set == C) {
      if (DigitRun(value, i) >= 2) {
        out.push_back((value[i] - '0') * 10 + (value[i + 1] - '0'));
        i += 2;
        continue;
      }
      set = AorB(value, i);
      out.push_back(kCodeTo[set]);
      continue;
    }
    const int run = DigitRun(value, i);
    if (run >= 4 && (run % 2 == 0 || run >= 5)) {
      // An odd run keeps its first digit in A or B and goes to C for the rest.
      if (run % 2 == 1) {
        out.push_back(ValueIn(set, c));
        ++i;
      }
      set = C;
      out.push_back(kCodeTo[C]);
      continue;
    }
    if (c == kFnc2 || c == kFnc3) {
      out.push_back(c == kFnc2 ? kFnc2Value : kFnc3Value);
      ++i;
      continue;
    }
    if (c == kFnc4) {
      out.push_back(set == A ? 101 : 100);
      ++i;
      continue;
    }
    if ((set == A && NeedsB(c)) || (set == B && NeedsA(c))) {
      const Set other = set == A ? B : A;
      // A lone character of the other set goes by SHIFT; extended bytes switch, so FNC4 stays next to them.
      if (c < 128 && AorB(value, i + 1) != other && i + 1 < value.size()) {
        out.push_back(kShift);
        out.push_back(ValueIn(other, c));
        ++i;
        continue;
      }
      set = other;
      out.push_back(kCodeTo[set]);
    }
    if (c >= 128)
      out.push_back(set == A ? 101 : 100);  // FNC4: the next character is the byte less 128
    out.push_back(ValueIn(set, c));
    ++i;
  }
  int sum = out[0];
  for (size_t k = 1; k < out.size(); ++k)
    sum += out[k] * int(k);
  out.push_back(sum % 103);
  return out;
}

std::vector<bool> Modules(const std::vector<int>& values) {
  std::vector<bool> modules;
  modules.reserve(values.size() * kModulesPerValue + kStopModules);
  auto add = [&modules](const char* pattern) {
    bool bar = true;
    for (const char* p = pattern; *p; ++p, bar = !bar)
      modules.insert(modules.end(), size_t(*p - '0'), bar);
  };
  for (int v : values)
    add(kPatterns[v]);
  add(kPatterns[106]);
  return modules;
}

}  // namespace Code128Encoder
