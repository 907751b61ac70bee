// The clip-art gallery's catalogue (pondrel.def) read with the German names, then its tree walked
// from the root as the gallery builds it: every listed sub-group is a category that was read.
#include "platform/IniFile.h"
#include "servers/gallery/GalleryCatalogue.h"

#include <cstdlib>

namespace {

void Walk(const GalleryCatalogue& catalogue, int section) {
  const TGalleryEntry* entry = catalogue.Entry(section);
  if (!entry)
    return;
  (void)entry->Name.size();
  for (int sub : entry->SubGroups) {
    if (!catalogue.Entry(sub))
      std::abort();  // the reader kept a sub-group it did not read
    Walk(catalogue, sub);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const IniFile file = IniFile::fromText(QByteArrayView(data, qsizetype(size)));
  const GalleryCatalogue catalogue(file, QStringLiteral("GER"), {});
  Walk(catalogue, 0);
  return 0;
}
