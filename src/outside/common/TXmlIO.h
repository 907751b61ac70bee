#pragma once
// TXmlIO: the XML form of label records (used by the exports of variables and functions).
// Each value is an element named by its key, with its kind in the attribute "type"; Createtag
// and CloseCurrentTag wrap records in elements of their own. Everything stands inside the root
// element "Data". Reading follows the order of the writes, as in the binary form.

#include "outside/common/TextFormIO.h"

#include <memory>
#include <vector>

class TXmlIO : public TextFormIO {
public:
  using TIO::Read;
  using TIO::Write;

  // For writing, prepares a new file that replaces any old one on Close (throws TIOError when it
  // cannot be created there). For reading, reads the file (throws TIOError when it is missing or
  // no well-formed XML of this form).
  explicit TXmlIO(const QString& fileName, bool forReading = false);
  // A document written in memory alone, for a caller that writes it where it chooses (Text()).
  TXmlIO();
  ~TXmlIO() override;

  // Writing: opens an element of that name. Reading: enters the next element, which must have
  // that name.
  void Createtag(const char* name);
  // Closes (or leaves) the innermost element.
  void CloseCurrentTag();

  // Writes the file now (temporary name, then rename); throws TIOError when that fails.
  void Close() override;
  // The document as the file would hold it.
  QByteArray Text() const;

  struct Node;

protected:
  void putValue(const char* key, const TextValue& value) override;
  TextValue nextValue() override;
  void dropValue() override;

private:
  struct Position {
    Node* node;
    size_t next;  // next child to read
  };

  Node& current();
  Node& peek(bool wantValue);
  void startWriting();
  void parse(const QByteArray& bytes);

  QString path_;
  std::unique_ptr<Node> root_;
  std::vector<Position> open_;
  bool writing_ = false;
  bool dirty_ = false;
};
