#pragma once
// The copy of an EMF that libemf2svg is given. The library follows the header's description
// whenever its offset is not zero, without regard to the header's bounds or the description's
// length: it reads a string up to its first zero character (the whole description when its length
// is 0), then from there to the next zero character and as many characters again, and throws all
// of it away. An EMF whose description lay at the end of the data made it read past the buffer.
// The copy's header has no description: what the library draws does not change, and TEnhMetaFilePict
// reads the description itself, within the header.

#include <QByteArrayView>

#include <vector>

namespace EmfLibraryHeader {

// The bytes of `emf` with the header's description removed; empty when the data does not open with
// a header record the library can read (the header's type and a size of at least its fields that
// lies inside the data).
std::vector<char> CopyForLibrary(QByteArrayView emf);

}  // namespace EmfLibraryHeader
