/*
 * Lets input through to RasterFiles::Read only if its first bytes match a given signature, so an
 * empty list blocks everything.
 */
#include "harness/RasterFileTarget.h"

#include "harness/FuzzInput.h"
#include "outside/image/RasterFiles.h"

#include <algorithm>

namespace fuzz {

void ReadRasterFile(QByteArrayView bytes, std::initializer_list<QByteArrayView> signatures, const QString& fileName) {
  if (std::none_of(signatures.begin(), signatures.end(), [&](QByteArrayView s) { return bytes.startsWith(s); }))
    return;
  (void)RasterFiles::Read(WriteScratchFile(bytes, fileName));
}

}  // namespace fuzz
