#pragma once
// The SONAME of an ELF shared library: the name the library gives itself in its dynamic section,
// which a copy under another file name keeps. Read from the file without loading it
// (platform/ElfHeaders.h): the ELF header, the program headers, the dynamic section and the one
// name, at most kMaxElfBytes of them, so any file answers at once. A file that is no ELF object of
// 32 or 64 bits (either byte order), or whose headers point outside it, answers empty, as does a
// library without a SONAME.

#include <QIODevice>
#include <QString>

QString ElfSoname(QIODevice& file);
