#pragma once
// The headers of an ELF object (a shared library, a program), read from the file without loading
// it: the ELF header, the program headers and what they point to, in the object's own width (32 or
// 64 bits) and byte order. The reader seeks to what it is asked for and reads at most kMaxElfBytes
// in all, so any file answers at once; a file that is no ELF object, or whose headers point
// outside it, answers nothing.
//
// ElfCutShort tells a file cut short (a copy or an update that did not finish) before the loader
// maps it: the loader maps a library's segments from the file and touches them as it binds, and a
// segment that reaches past the file's end ends the process with SIGBUS instead of a reason.

#include <QByteArray>
#include <QIODevice>
#include <QString>

#include <optional>
#include <utility>
#include <vector>

inline constexpr qint64 kMaxElfBytes = 256 * 1024;
// The program headers a reader looks at; an object with more answers none.
inline constexpr int kMaxElfProgramHeaders = 512;
// The longest text (a library's name) a reader reads.
inline constexpr qint64 kMaxElfNameBytes = 4096;

inline constexpr quint32 kElfLoadSegment = 1;     // PT_LOAD
inline constexpr quint32 kElfDynamicSegment = 2;  // PT_DYNAMIC

// A segment as its program header gives it: where its bytes are in the file, the address they are
// loaded at, and how many of them the file holds.
struct ElfSegment {
  quint64 offset = 0, address = 0, size = 0;
};

class ElfReader {
public:
  explicit ElfReader(QIODevice& file) : file_(file) {}

  // Reads the ELF header; false for a file that is no ELF object of 32 or 64 bits.
  bool ReadHeader();
  // The segments of the type; of every type without one.
  std::vector<ElfSegment> Segments(std::optional<quint32> type = std::nullopt);
  // The dynamic section's entries as tag and value, up to its end mark.
  std::vector<std::pair<quint64, quint64>> DynamicEntries(const ElfSegment& dynamic);
  // The text at the file offset up to its NUL, within limit bytes; nothing when none ends there.
  std::optional<QByteArray> Text(quint64 offset, quint64 limit);
  // Where the last byte the headers place in the file ends: the program and section header tables
  // and every segment's bytes; none when they cannot be told (too many program headers, or a
  // sum past 64 bits).
  std::optional<quint64> Extent();

private:
  QByteArray Read(quint64 offset, qint64 size);
  quint64 Number(const QByteArray& bytes, qint64 at, qint64 width) const;
  quint64 HeaderNumber(qint64 at32, qint64 at64, qint64 width32, qint64 width64) const;

  QIODevice& file_;
  QByteArray header_;
  bool wide_ = true;
  bool bigEndian_ = false;
  qint64 read_ = 0;
};

// Why the ELF object in the file cannot be whole ("the file ends at byte 4096, where its headers
// place data up to byte 10145312: it was cut short"); empty for a whole object and for a file whose
// headers the reader cannot tell (the loader then says what is wrong with it).
QString ElfCutShort(QIODevice& file);
