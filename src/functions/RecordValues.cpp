/*
 * Moves texts and ID lists between function records and a stream. WriteIDs and ReadIDs both hold a
 * ListForm while they handle the items, which brackets the list in text and XML streams and does
 * nothing for other kinds.
 */
#include "functions/RecordValues.h"

#include "outside/common/TProfileIO.h"
#include "outside/common/TXmlIO.h"

#include <array>
#include <string>

namespace records {

namespace {

constexpr int kLongestCText = 1025;

}  // namespace

ListForm::ListForm(TIO& io, const char* tag, int valuesPerItem)
    : Text(dynamic_cast<TProfileIO*>(&io)), Xml(dynamic_cast<TXmlIO*>(&io)) {
  if (Text)
    Text->StartCounter(valuesPerItem);
  if (Xml)
    Xml->Createtag(tag);
}

ListForm::~ListForm() {
  if (Text)
    Text->StopCounter();
  if (Xml)
    Xml->CloseCurrentTag();
}



QByteArray ReadString(TIO& io) {
  std::string text;
  io.Read(text);
  return QByteArray::fromStdString(text);
}

QByteArray ReadCText(TIO& io, int size) {
  // The size is held between 1 and 1025, so a request for 2000 cannot write past the buffer. The
  // text ends at the first zero, whatever was read after it.
  std::array<char, kLongestCText> buffer{};
  io.Read(buffer.data(), qBound(1, size, kLongestCText));
  return QByteArray(buffer.data());
}

void WriteString(TIO& io, const QByteArray& text, const char* key) { io.Write(text.toStdString(), key, 1); }

void WriteCText(TIO& io, const QByteArray& text, const char* key) { io.Write(text.constData(), key, 1); }

void WriteIDs(TIO& io, const std::vector<int>& ids, const char* key, const char* tag) {
  ListForm form(io, tag);
  for (int id : ids)
    io.Write(id, key);
}

std::vector<int> ReadIDs(TIO& io, int count, const char* tag) {
  ListForm form(io, tag);
  std::vector<int> ids;
  for (int i = 0; i < count; ++i)
    ids.push_back(ReadInt(io));
  return ids;
}

}  // namespace records
