#pragma once
// Reads an OLE2 compound file (structured storage) from its bytes into a storage tree, without any
// outside library: opening a label loads nothing beyond the program.
//
// Every count and link the file gives is checked against the file's own size before it is followed:
// a damaged or hostile file costs no more memory than its bytes and no more time than reading them
// a few times, and it is refused as a whole rather than read in part.

class CompoundStorage;
class QByteArray;
class QString;

namespace CompoundFileReader {

// Fills root with the file's streams, sub-storages and class identifiers. The children of each
// storage come in the order of the file's tree of names (the order its writer sorted them in), as
// libgsf gives them, so that a label saved again keeps its streams where they were. Throws CompoundFileError naming `name` when the bytes are
// no compound file or a damaged one.
void Read(const QByteArray& bytes, CompoundStorage& root, const QString& name);

}  // namespace CompoundFileReader
