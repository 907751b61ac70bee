#pragma once
// Our own Code 128 encoder, for values that carry function characters where a general encoder
// cannot put them: FNC1 anywhere, FNC2, FNC3 and FNC4. Values are bytes; 188 to 191 stand for
// FNC1 to FNC4, other bytes above 127 are sent as FNC4 followed by the byte less 128.

#include <QByteArray>

#include <optional>
#include <vector>

namespace Code128Encoder {

constexpr unsigned char kFnc1 = 188, kFnc2 = 189, kFnc3 = 190, kFnc4 = 191;

// The symbol values from the start character to the check character (without the stop),
// or nothing for an empty value or a byte 0.
std::optional<std::vector<int>> Encode(const QByteArray& value);
// The modules (true = bar) of the symbol values followed by the stop character.
std::vector<bool> Modules(const std::vector<int>& values);

}  // namespace Code128Encoder
