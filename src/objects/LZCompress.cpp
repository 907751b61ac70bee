#include "objects/LZCompress.h"

#include <algorithm>
#include <array>
#include <vector>

// The search gives what the library's exhaustive search gives, faster: only earlier positions that
// share the next four bytes can yield a match worth taking, so they are kept in chains by their four
// bytes, nearest first; and two positions that start runs of equal bytes are compared run by run.

namespace {
constexpr int kMaxDistance = 100000;
constexpr int kMinDistance = 3;
constexpr int kHashBits = 18;

bool Worth(int length, int distance) {
  return length >= 8 || (length == 4 && distance < 0x80) || (length == 5 && distance < 0x4000) ||
         (length == 6 && distance < 0x200000) || (length == 7 && distance < 0x10000000);
}

int WriteSize(uint8_t* out, unsigned value) {
  int groups = 1;
  while (groups < 5 && (value >> (7 * groups)) != 0)
    ++groups;
  for (int i = groups - 1; i >= 0; --i)
    *out++ = static_cast<uint8_t>(((value >> (7 * i)) & 0x7F) | (i > 0 ? 0x80 : 0));
  return groups;
}

uint8_t LeastFrequent(const uint8_t* in, int length) {
  std::array<int, 256> counts{};
  for (int i = 0; i < length; ++i)
    ++counts[in[i]];
  return static_cast<uint8_t>(std::min_element(counts.begin(), counts.end()) - counts.begin());
}

class Matcher {
public:
  Matcher(const uint8_t* in, int length) : in_(in), length_(length), runs_(static_cast<size_t>(length)),
        chain_(static_cast<size_t>(length), -1), heads_(size_t{1} << kHashBits, -1) {
    for (int i = length - 1; i >= 0; --i)
      runs_[static_cast<size_t>(i)] = i + 1 < length && in[i] == in[i + 1] ? runs_[static_cast<size_t>(i) + 1] + 1 : 1;
  }

  // Makes positions below `upTo` findable.
  void Index(int upTo) {
    for (; indexed_ < upTo && indexed_ + 4 <= length_; ++indexed_) {
      int& head = heads_[Hash(indexed_)];
      chain_[static_cast<size_t>(indexed_)] = head;
      head = indexed_;
    }
  }

  // The best match at pos: length (0 when none longer than 3) and distance.
  std::pair<int, int> Find(int pos) {
    Index(pos - kMinDistance + 1);
    const int left = length_ - pos;
    int best = 3, distance = 0;
    for (int q = heads_[Hash(pos)]; q >= 0 && pos - q <= kMaxDistance; q = chain_[static_cast<size_t>(q)]) {
      const int d = pos - q;
      const int cap = std::min(left, d);
      if (cap <= best || !SameFour(pos, q))
        continue;
      const int match = Common(pos, q, cap);
      if (match > best) {
        best = match;
        distance = d;
      }
    }
    return {distance ? best : 0, distance};
  }

private:
  size_t Hash(int at) const {
    const uint32_t key = in_[at] | in_[at + 1] << 8 | in_[at + 2] << 16 | static_cast<uint32_t>(in_[at + 3]) << 24;
    return (key * 2654435761u) >> (32 - kHashBits);
  }
  bool SameFour(int a, int b) const { return std::equal(in_ + a, in_ + a + 4, in_ + b); }

  // The common length of the bytes at a and b, at most cap.
  int Common(int a, int b, int cap) const {
    int n = 0;
    while (n < cap && in_[a + n] == in_[b + n]) {
      const int ra = runs_[static_cast<size_t>(a + n)], rb = runs_[static_cast<size_t>(b + n)];
      n += std::min(ra, rb);
      if (ra != rb)
        break;
    }
    return std::min(n, cap);
  }

  const uint8_t* in_;
  int length_;
  std::vector<int> runs_;
  std::vector<int> chain_;
  std::vector<int> heads_;
  int indexed_ = 0;
};
}  // namespace

int LZ_Compress(const uint8_t* input, uint8_t* output, int length) {
  if (length < 1)
    return 0;
  const uint8_t marker = LeastFrequent(input, length);
  output[0] = marker;
  int out = 1;
  Matcher matcher(input, length);
  int pos = 0;
  while (pos < length) {
    if (length - pos > 3) {
      const auto [match, distance] = matcher.Find(pos);
      if (match && Worth(match, distance)) {
        output[out++] = marker;
        out += WriteSize(output + out, static_cast<unsigned>(match));
        out += WriteSize(output + out, static_cast<unsigned>(distance));
        pos += match;
        continue;
      }
    }
    const uint8_t symbol = input[pos++];
    output[out++] = symbol;
    if (symbol == marker)
      output[out++] = 0;
  }
  return out;
}
