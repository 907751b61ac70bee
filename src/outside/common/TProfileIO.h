#pragma once
// TProfileIO: the text form of a label (.lbt) and of the variable files, an INI-style file with
// CRLF line ends. Values stand one a line, "key=value", in sections; a value written without a
// key is named by its position in the section from the section's tag ("label1", "label2", ...).
// Reading follows the order of the values in the section, as in the binary form.
//
// Copies share the file: a copy is a second reader or writer over the same text with its own
// section and position; the file is written once the last of them closes or goes away.
//
// The values of a numbered stream stand in the sequence where they were written, each visit of
// the stream (SetCurrentStream to the next change of stream) behind a marker "@n=count", so
// that a reader takes only what that visit wrote (docs/streams.md).

#include "outside/common/TextFormIO.h"

#include <memory>
#include <vector>

class ProfileDocument;

class TProfileIO : public TextFormIO {
public:
  using TIO::Read;
  using TIO::Write;

  // Reads the file when it exists; otherwise prepares a new one (throws TIOError when it cannot
  // be created there).
  explicit TProfileIO(const QString& fileName);
  // A text written in memory alone, for a caller that writes it where it chooses (Text()).
  TProfileIO();
  // A reader over a text held in memory (as Text() gives it), which is never written anywhere.
  static std::unique_ptr<TProfileIO> Reading(const QByteArray& text);
  TProfileIO(const TProfileIO& other);
  TProfileIO& operator=(const TProfileIO&) = delete;
  ~TProfileIO() override;

  // The keyless raw write: the bytes are named by their position.
  void Write(const void* buffer, int length);

  // Selects a section for the values that follow; the tag is the stem of the position names.
  void SetSection(const char* section, const char* tag);
  void SetVersion(int version) { version_ = version; }
  int GetVersion() const { return version_; }
  // Steps over one value position: nothing is written or read.
  void GetNextTopic();
  // The key of the value the next read of the main sequence takes; empty when the section holds no
  // more. Nothing is read.
  QByteArray NextKey() const;
  // Values between StartCounter(n) and StopCounter form numbered items of n values each.
  void StartCounter(int valuesPerItem);
  void StopCounter();

  // Writes the file now (FileReplace); throws TIOError when that fails.
  void Close() override;
  // Drops what was written since the last Close: the file stays as it was, also when the last
  // copy goes away (a writer that failed half-way).
  void Discard();
  // The text as the file would hold it.
  QByteArray Text() const;

  void SetCurrentStream(int n) override;
  void ResetCurrentStream() override;

protected:
  void putValue(const char* key, const TextValue& value) override;
  TextValue nextValue() override;
  void dropValue() override;

private:
  struct Counter {
    int start = 0;  // position of the first value of an item
    int perItem = 1;
    int index = 0;  // values so far
  };

  // A visit of a numbered stream: where its values stand in the section.
  struct Visit {
    int stream = 0;  // 0: the main sequence
    int marker = -1;  // writing: the entry of the marker, -1 before the first value
    bool located = false;  // reading: the visit's entries are found (or found missing)
    size_t next = 0;  // reading: next entry of the visit
    size_t left = 0;  // reading: entries of the visit not yet read
  };

  QByteArray nameFor(const char* key);
  void locateVisit();
  void skipMarkers();

  std::shared_ptr<ProfileDocument> document_;
  QByteArray section_;
  QByteArray tag_;
  int position_ = 0;  // values and skipped positions so far in the section
  size_t cursor_ = 0;  // next entry to read
  int version_ = 0;
  std::vector<Counter> counters_;
  Visit visit_;
  std::vector<size_t> taken_;  // markers ahead of the cursor whose visit was read
};

// A record that the text form keeps in a section of its own: there it goes through a copy of the
// form set to that section, in the other forms through the stream itself.
class TextSection {
public:
  TextSection(TIO& io, const char* section, const char* tag) : io_(&io) {
    if (auto* text = dynamic_cast<TProfileIO*>(&io)) {
      copy_ = std::make_unique<TProfileIO>(*text);
      copy_->SetSection(section, tag);
      io_ = copy_.get();
    }
  }
  TIO& io() { return *io_; }

private:
  std::unique_ptr<TProfileIO> copy_;
  TIO* io_;
};
