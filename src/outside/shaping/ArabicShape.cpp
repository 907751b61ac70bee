/*
 * Shapes Arabic text with ICU in up to two steps: letters are joined in reading order first, then,
 * when asked, the result is put in display order. Shape wraps this for strings and falls back to
 * its input on failure.
 */
#include "outside/shaping/ArabicShape.h"

#include <unicode/ubidi.h>
#include <unicode/ushape.h>

#include <memory>
#include <vector>

namespace ArabicShape {

namespace {
struct BidiCloser {
  void operator()(UBiDi* bidi) const { ubidi_close(bidi); }
};
}  // namespace

int ArabicShapeSelect(const char16_t* text, char16_t* out, int textBytes, int outCapacity, int options) {
  const int length = textBytes / 2;
  if (!text || !out || length < 0 || outCapacity < 1)
    return 0;
  uint32_t shaping = U_SHAPE_LETTERS_SHAPE | U_SHAPE_LENGTH_GROW_SHRINK | U_SHAPE_TEXT_DIRECTION_LOGICAL;
  if (options & kIndicDigits)
    shaping |= U_SHAPE_DIGITS_EN2AN | U_SHAPE_DIGIT_TYPE_AN;
  UErrorCode error = U_ZERO_ERROR;
  std::vector<UChar> shaped(static_cast<size_t>(length) + 1);
  const int32_t shapedLength = u_shapeArabic(reinterpret_cast<const UChar*>(text), length, shaped.data(),
                                             static_cast<int32_t>(shaped.size()), shaping, &error);
  // The result needs room for its closing zero: 5 characters want a capacity of 6.
  if (U_FAILURE(error) || shapedLength >= outCapacity)
    return 0;
  if (!(options & kRightToLeft)) {
    std::copy(shaped.begin(), shaped.begin() + shapedLength, out);
    out[shapedLength] = 0;
    return 1;
  }
  std::unique_ptr<UBiDi, BidiCloser> bidi(ubidi_openSized(shapedLength, 0, &error));
  // ICU calls do nothing once error holds a failure, so one check after all three is enough.
  ubidi_setPara(bidi.get(), shaped.data(), shapedLength, UBIDI_RTL, nullptr, &error);
  const int32_t ordered = ubidi_writeReordered(bidi.get(), reinterpret_cast<UChar*>(out), outCapacity - 1,
                                               UBIDI_DO_MIRRORING, &error);
  if (U_FAILURE(error) || ordered >= outCapacity)
    return 0;
  out[ordered] = 0;
  return 1;
}

QString Shape(const QString& text, int options) {
  // Twice the length leaves room for growth: 10 characters get 21 units, while the length passed
  // on is 20 bytes.
  std::vector<char16_t> out(static_cast<size_t>(2 * text.size() + 1), 0);
  if (ArabicShapeSelect(reinterpret_cast<const char16_t*>(text.utf16()), out.data(), static_cast<int>(2 * text.size()),
                        static_cast<int>(out.size()), options) != 1)
    return text;
  return QString::fromUtf16(out.data());
}

}  // namespace ArabicShape
