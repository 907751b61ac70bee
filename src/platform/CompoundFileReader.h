#pragma once
// Reads an OLE2 compound file (structured storage) from its bytes into a storage tree, without any
// outside library: opening a label loads nothing beyond the program.
//
// Every count and link the file gives is checked against the file's own size before it is followed:
// a damaged or hostile file costs no more memory than its bytes, its streams' (together no more than
// the file) and a few bytes for each sector and entry, and no more time than reading them a few
// times; it is refused as a whole rather than read in part. A file of more than kMaxEntries
// directory entries is refused before any is read, and a stop asked for while a file is read
// (StopSignals) ends the reading.

#include <QByteArray>

class CompoundStorage;
class QString;

namespace CompoundFileReader {

// The entries a file's directory may hold, far above any label's (some dozens, a few thousand
// with many embedded objects).
inline constexpr qsizetype kMaxEntries = 65536;
inline constexpr qsizetype kSignatureSize = 8;

// The bytes begin with the signature of a compound file.
bool HasSignature(const QByteArray& head);

// Fills root with the file's streams, sub-storages and class identifiers. The children of each
// storage come in the order of the file's tree of names (the order its writer sorted them in), as
// libgsf gives them, so that a label saved again keeps its streams where they were. Throws
// CompoundFileError naming `name` when the bytes are no compound file or a damaged one, hold too
// many entries, or a stop was asked for.
void Read(const QByteArray& bytes, CompoundStorage& root, const QString& name);

}  // namespace CompoundFileReader
