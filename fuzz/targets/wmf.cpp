// Windows metafiles (.wmf, placeable or not) read and turned into SVG through libwmf.
#include "platform/TMetaFilePict.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const TMetaFilePict picture = TMetaFilePict::FromFile(QByteArrayView(data, qsizetype(size)));
  if (!picture.IsNull())
    (void)picture.ToSvg(), (void)picture.ToPlaceableFile();
  return 0;
}
