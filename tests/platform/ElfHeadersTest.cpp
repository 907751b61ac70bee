// A library cut short is told before the loader maps it: the C library the tests run on, whole and
// cut at points an unfinished copy may leave it, and files whose headers the reader cannot tell,
// which are left to the loader's own reason.
#include "platform/ElfHeaders.h"

#include <QBuffer>
#include <QFile>

#include <dlfcn.h>

#include <cstdio>

#include <gtest/gtest.h>

namespace {

// The C library's file, as the loader mapped it into this process.
QByteArray CLibrary() {
  Dl_info info{};
  if (dladdr(reinterpret_cast<void*>(&std::printf), &info) == 0 || !info.dli_fname)
    return {};
  QFile file(QFile::decodeName(info.dli_fname));
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

struct CutCase {
  const char* name;
  QByteArray (*bytes)(const QByteArray& library);
  bool cutShort;
};

class ElfCut : public ::testing::TestWithParam<CutCase> {};

TEST_P(ElfCut, IsToldByTheHeaders) {
  static const QByteArray library = CLibrary();
  ASSERT_GT(library.size(), 65536);
  QByteArray bytes = GetParam().bytes(library);
  QBuffer file(&bytes);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  const QString reason = ElfCutShort(file);
  EXPECT_EQ(!reason.isEmpty(), GetParam().cutShort) << reason.toStdString();
  if (GetParam().cutShort)
    EXPECT_TRUE(reason.startsWith(QStringLiteral("the file ends at byte %1, where its headers place data up to byte ")
                                      .arg(bytes.size())))
        << reason.toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Files, ElfCut,
    ::testing::Values(
        CutCase{"Whole", [](const QByteArray& library) { return library; }, false},
        // The section headers come last: a copy one byte short misses the end of their table.
        CutCase{"LastByteMissing", [](const QByteArray& library) { return library.chopped(1); }, true},
        CutCase{"HalfTheSegments", [](const QByteArray& library) { return library.left(library.size() / 2); }, true},
        CutCase{"HeadersOnly", [](const QByteArray& library) { return library.left(4096); }, true},
        // Too short for an ELF header, or no ELF object: the loader says what is wrong.
        CutCase{"HeaderCut", [](const QByteArray& library) { return library.left(20); }, false},
        CutCase{"NoElfObject", [](const QByteArray&) { return QByteArray("#!/bin/sh\necho not a library\n"); }, false}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
