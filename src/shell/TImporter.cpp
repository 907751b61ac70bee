#include "shell/TImporter.h"

#include "shell/ConverterLibrary.h"

#include <vector>

namespace {

// The zero-terminated texts of a buffer of count slots of size bytes each; a slot without its zero
// ends at the slot's end.
QStringList SlotTexts(const std::vector<char>& buffer, int count, int size) {
  QStringList texts;
  for (int i = 0; i < count; ++i) {
    const char* slot = buffer.data() + static_cast<size_t>(i) * size;
    texts << QString::fromLocal8Bit(slot, static_cast<qsizetype>(qstrnlen(slot, static_cast<size_t>(size))));
  }
  return texts;
}

}  // namespace

TImporter::TImporter(const QString& file, int formatsBefore) {
  const ConverterLibrary library(file);
  const auto getNames = library.Find<ConverterLibrary::GetFormatNamesEntry>("GetFormatNames");
  const auto getMasks = library.Find<ConverterLibrary::GetFileMasksEntry>("GetFileMasks");
  const int count = getNames && getMasks ? getNames(nullptr) : 0;
  if (count < 1 || count > kMaxFormats) {
    bUsable = false;
    return;
  }
  // One slot more than announced, so that a library that writes one too many does no harm.
  std::vector<char> names(static_cast<size_t>(count + 1) * kNameSize, '\0');
  std::vector<char> masks(static_cast<size_t>(count + 1) * kMaskSize, '\0');
  getNames(names.data());
  getMasks(masks.data());
  nFormats = count;
  FirstIndex = formatsBefore;
  FormatNames = SlotTexts(names, count, kNameSize);
  FileMasks = SlotTexts(masks, count, kMaskSize);
}

int TImporter::FormatOfEntry(int k) const {
  return bUsable && k > FirstIndex && k <= FirstIndex + nFormats ? k - FirstIndex : 0;
}
