// A label-converter library for the import tests, built twice: with 2 and with 3 formats
// (CONVERTER_FORMATS), numbered CONVERTER_NUMBER. Its "conversion" copies the source file to the
// output; a source whose name begins with "refused" gets the library's own error (-7), one whose
// name begins with "unknown" the program's message 32504. Every call it gets is appended to the
// file named by TANDREL_CONVERTER_LOG, when set.

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>

namespace {

constexpr int kNameSize = 32, kMaskSize = 10;

void Log(const std::string& line) {
  if (const char* log = std::getenv("TANDREL_CONVERTER_LOG"))
    std::ofstream(log, std::ios::app) << line << "\n";
}

std::string BaseName(const char* path) {
  const char* slash = std::strrchr(path, '/');
  return slash ? slash + 1 : path;
}

}  // namespace

extern "C" {

int GetFormatNames(char* names) {
  if (names)
    for (int i = 0; i < CONVERTER_FORMATS; ++i)
      std::snprintf(names + i * kNameSize, kNameSize, "Converter %d format %d", CONVERTER_NUMBER, i + 1);
  return CONVERTER_FORMATS;
}

int GetFileMasks(char* masks) {
  for (int i = 0; i < CONVERTER_FORMATS; ++i)
    std::snprintf(masks + i * kMaskSize, kMaskSize, "*.c%d%d", CONVERTER_NUMBER, i + 1);
  return CONVERTER_FORMATS;
}

int ConvertFile(const char* source, const char* output, int format) {
  Log("convert " + std::to_string(CONVERTER_NUMBER) + " " + std::to_string(format) + " " + BaseName(source) + " " +
      BaseName(output));
  const std::string name = BaseName(source);
  if (name.rfind("refused", 0) == 0)
    return -7;
  if (name.rfind("unknown", 0) == 0)
    return 32504;
  std::ifstream in(source, std::ios::binary);
  std::ofstream out(output, std::ios::binary | std::ios::trunc);
  out << in.rdbuf();
  return in && out ? 0 : -1;
}

void ShowErrorMsg(std::uintptr_t, const char* text, const char* caption) {
  Log(std::string("shown ") + text + " | " + caption);
}

void GetErrorMsg(char* text, int size) { std::snprintf(text, static_cast<size_t>(size), "The file is no label of converter %d", CONVERTER_NUMBER); }

}  // extern "C"
