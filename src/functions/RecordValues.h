#pragma once
// Reading and writing the values that the function records share: texts, the lists of variable
// IDs (numbered sub-streams are read and written through TIOValues.h).

#include "outside/common/TIOValues.h"

#include <QByteArray>

#include <vector>

class TProfileIO;
class TXmlIO;

namespace records {

// Wraps the values of a list in a numbering block of valuesPerItem values (text form) or in the
// element tag (XML form) for its lifetime.
class ListForm {
public:
  ListForm(TIO& io, const char* tag, int valuesPerItem = 1);
  ~ListForm();
  ListForm(const ListForm&) = delete;
  ListForm& operator=(const ListForm&) = delete;

private:
  TProfileIO* Text;
  TXmlIO* Xml;
};

QByteArray ReadString(TIO& io);
// A zero-terminated text read into a buffer of size characters (terminator included).
QByteArray ReadCText(TIO& io, int size);
void WriteString(TIO& io, const QByteArray& text, const char* key);
void WriteCText(TIO& io, const QByteArray& text, const char* key);

// A list of IDs: each written with the key, numbered in the text form and inside the element tag
// in the XML form. The count is the caller's.
void WriteIDs(TIO& io, const std::vector<int>& ids, const char* key, const char* tag);
// Reads count IDs (none for a negative count) written by WriteIDs.
std::vector<int> ReadIDs(TIO& io, int count, const char* tag);

}  // namespace records
