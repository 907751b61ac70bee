// INI files with the profile functions' semantics: parsed from bytes, every section and key looked
// up, then changed and written back as text.
#include "platform/IniFile.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  IniFile ini = IniFile::fromText(QByteArrayView(data, qsizetype(size)));
  const QList<QByteArray> sections = ini.sections();
  for (const QByteArray& section : sections) {
    (void)ini.sectionLines(section);
    for (const QByteArray& key : ini.keys(section))
      (void)ini.value(section, key);
  }
  ini.setValue("Fuzz", "Key", "Value");
  if (!sections.isEmpty()) {
    ini.setValue(sections.first(), "Added", "1");
    ini.removeKey(sections.first(), "Added");
    ini.removeSection(sections.last());
  }
  (void)ini.toText();
  return 0;
}
