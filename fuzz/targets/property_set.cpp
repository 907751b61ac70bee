// Property set streams (the summary properties of a label file): read, every property of every
// section decoded and turned into text, a text property set, and the set written and read again.
#include "platform/PropertySet.h"
#include "storage/voraDocument.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  try {
    PropertySet set = PropertySet::fromBytes(QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)));
    for (const PropertySection& section : set.sections())
      for (const uint32_t id : section.ids())
        if (const auto value = section.read(id))
          (void)ConvertValueToString(*value, 261);
    set.first().writeText(2, QStringLiteral("title"));
    (void)PropertySet::fromBytes(set.toBytes());
  } catch (const PropertySetError&) {
  }
  return 0;
}
