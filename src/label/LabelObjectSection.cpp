// The label's object section: the objects in groups by kind, in the binary and text forms and in
// the clipboard record (docs/label-body.md).
#include "label/TLabel.h"
#include "label/TLabelPrivate.h"

#include "core/ErrorHandler.h"
#include "core/Globals.h"
#include "core/RunLog.h"
#include "label/PackedStreams.h"
#include "label/SavedPreviews.h"
#include "objects/MissingPicture.h"
#include "objects/TBarcode.h"
#include "objects/TGraphics.h"
#include "objects/TGroup.h"
#include "objects/TOleObject.h"
#include "objects/TRectangle.h"
#include "outside/common/TProfileIO.h"
#include "platform/MemoryBlock.h"
#include "text/TCurvedText.h"
#include "text/TParagraph.h"
#include "text/TRTFText.h"

#include <QScopeGuard>

#include <algorithm>
#include <array>
#include <memory>

namespace {

enum class Reading { Plain, Text, Picture, Barcode };

struct ObjectGroup {
  std::array<int, 4> kinds;  // unused places hold 0
  const char* section;  // text-form section, numbered from 1 in the group; null: no text form
  const char* topic;
  int stream;  // the numbered stream that holds the group, or 0
  int firstVersion;  // the file version that brought the group
  bool inStock;
  Reading reading;
};

constexpr int kParagraphStream = 1;
constexpr int kRichTextStream = 11;
constexpr int kGroupStream = 27;
constexpr int kFirstVersionWithPictures = 1;
constexpr int kFirstVersionWithBarcodes = 5;
// Status-bar progress while the text form is written.
constexpr int kFirstProgress = 65;
constexpr int kLastProgress = 94;
constexpr int kProgressAfterGroups = 95;

using K = TObject::ObjectKind;
constexpr std::array<ObjectGroup, 8> kObjectGroups = {{
    {{K::KindRectangle, K::KindLine, K::KindEllipse, K::KindInverse}, "RECTANGLE%d", "rect", 0, 0, true, Reading::Plain},
    {{K::KindText, K::KindCurvedText}, "TEXT%d", "text", 0, 0, true, Reading::Text},
    {{K::KindParagraph}, "PARAGRAPH%d", "paragraph", kParagraphStream, 0, false, Reading::Plain},
    {{K::KindRichText}, "RTFTEXT%d", "rtftext", kRichTextStream, 0, false, Reading::Plain},
    {{K::KindOle}, nullptr, nullptr, 0, 0, true, Reading::Plain},
    {{K::KindPicture}, "GRAPHICS%d", "graphics", 0, kFirstVersionWithPictures, true, Reading::Picture},
    {{K::KindBarcode}, "BARCODE%d", "barcode", 0, kFirstVersionWithBarcodes, true, Reading::Barcode},
    {{K::KindGroup}, "GROUP%d", "group", kGroupStream, 0, true, Reading::Plain},
}};

bool InGroup(const TObject& object, const ObjectGroup& group) {
  return std::find(group.kinds.begin(), group.kinds.end(), object.Kind) != group.kinds.end();
}

QByteArray ObjectSectionName(const char* format, int number) {
  return QByteArray(format).replace("%d", QByteArray::number(number));
}

// The object of the group's first kind, before its record is read.
std::unique_ptr<TObject> NewObject(TLabel* label, int kind, int id) {
  switch (kind) {
  case K::KindRectangle: return std::make_unique<TRectangle>(label, id);
  case K::KindText: return std::make_unique<TText>(label, id);
  case K::KindCurvedText: return std::make_unique<TCurvedText>(label, id);
  case K::KindParagraph: return std::make_unique<TParagraph>(label, id);
  case K::KindRichText: return std::make_unique<TRTFText>(label, id);
  case K::KindOle: return std::make_unique<TOleObject>(label, id);
  case K::KindPicture: return std::make_unique<TGraphics>(label, id);
  case K::KindBarcode: return std::make_unique<TBarcode>(label, id);
  default: return std::make_unique<TGroup>(label, id);
  }
}

// Where the records of one call go or come from: the text form gives each its own section
// through a second reader or writer over the same file, while the caller's stream carries the
// counts; the binary form and the clipboard record keep everything in the caller's stream.
class SectionStreams {
public:
  SectionStreams(TIO& io, bool clipboard)
      : Caller(io), Text(clipboard ? nullptr : dynamic_cast<TProfileIO*>(&io)),
        Sections(Text ? std::make_unique<TProfileIO>(*Text) : nullptr) {}
  bool IsText() const { return Text != nullptr; }
  // Steps over the place of a count in the caller's section (text form).
  void SkipCount() { Text->GetNextTopic(); }
  // The stream of the next record; in the text form, of the group's section with that number.
  TIO& Record(const ObjectGroup& group, int number) {
    if (!Sections)
      return Caller;
    Sections->SetSection(ObjectSectionName(group.section, number).constData(), group.topic);
    return *Sections;
  }

private:
  TIO& Caller;
  TProfileIO* Text;
  std::unique_ptr<TProfileIO> Sections;
};

void WriteCount(TIO& io, const ObjectGroup& group, int count) {
  io.SetCurrentStream(group.stream);
  io.Write(count, nullptr);
  io.ResetCurrentStream();
}

bool HasGroup(const TLabel& label, const ObjectGroup& group, bool textForm, bool clipboard) {
  if (!group.inStock && label.IsStock())
    return false;
  if (!group.section && (textForm || clipboard))
    return false;
  return label.GetVersion() >= group.firstVersion;
}

// A count beyond what the stream can hold is damage; a group in a numbered stream that the file
// lacks (or that ends early) is empty.
int ReadCount(TIO& io, const ObjectGroup& group) {
  int count = 0;
  io.SetCurrentStream(group.stream);
  try {
    io.Read(count);
  } catch (const TIOError&) {
    io.ResetCurrentStream();
    if (!group.stream)
      throw;
    return 0;
  }
  io.ResetCurrentStream();
  if (count < 0)
    throw TIOError("a negative object count (" + std::to_string(count) + ")");
  return count;
}

std::unique_ptr<TObject> ReadObject(TLabel& label, TIO& io, const ObjectGroup& group, bool clipboard) {
  unsigned id = 0;
  if (clipboard)
    io.Read(id);
  std::unique_ptr<TObject> object;
  io.BeginRecord();
  try {
    int kind = group.kinds[0];
    // A text's kind comes first: it decides the class, and the record goes on after it.
    if (group.reading == Reading::Text) {
      unsigned stored = 0;
      io.Read(stored);
      kind = stored == K::KindCurvedText ? K::KindCurvedText : K::KindText;
    }
    // A pasted object keeps its ID until the paste numbers it in the label.
    object = NewObject(&label, kind, clipboard ? static_cast<int>(id) : label.IncObjectCount());
    object->Load(io, false, clipboard);
    // The kind decides the group an object is saved in: a record whose kind its group does not hold
    // (damage) would be saved among the records of another class, or not at all. It keeps the kind
    // of the class it was read as.
    if (!InGroup(*object, group))
      object->Kind = kind;
  } catch (const TXGraphLoad& failure) {
    io.ResetCurrentStream();
    io.EndRecord();
    if (group.reading != Reading::Picture)
      throw;
    // The user's answer keeps the picture (with the placeholder, or with another file) or drops it.
    if (TakePictureLoadFailure(static_cast<TGraphics&>(*object), failure) != PictureLoadOutcome::Kept)
      return nullptr;
    return object;
  } catch (...) {
    io.ResetCurrentStream();
    io.EndRecord();
    throw;
  }
  io.EndRecord();
  // A pasted barcode is laid out by the paste, which knows the printer its dots were counted on.
  if (group.reading == Reading::Barcode && !clipboard)
    object->Update();
  return object;
}

// With a tap, the record's bytes as the stream's record tap gives them go there too.
void WriteObject(TIO& io, TObject& object, bool clipboard, QByteArray* tap) {
  if (clipboard)
    io.Write(static_cast<unsigned>(object.ID), nullptr);
  io.SetRecordTap(tap);
  const auto untap = qScopeGuard([&] { io.SetRecordTap(nullptr); });
  object.WriteRecord(io, false);
}

// A group kept in a numbered stream has its count there in every form. In the binary form each of
// its records stands there too, as one block of the record's own streams (PackedStreams), so that a
// file without the stream (an older one, or a stock file, which has no numbered streams) reads the
// group as empty and the shares of the other records stay in step.
bool InBlocks(const ObjectGroup& group, const SectionStreams& streams) { return group.stream && !streams.IsText(); }

void WriteBlock(TIO& io, const ObjectGroup& group, TObject& object, bool clipboard, PackedStreams& record,
                QByteArray* tap) {
  record.Clear();
  WriteObject(record.Writer(), object, clipboard, tap);
  const QByteArray bytes = record.Bytes();
  io.SetCurrentStream(group.stream);
  io.Write(static_cast<const void*>(bytes.constData()), static_cast<int>(bytes.size()), nullptr);
  io.ResetCurrentStream();
}

std::unique_ptr<TObject> ReadBlock(TLabel& label, TIO& io, const ObjectGroup& group, bool clipboard) {
  MemoryHandle block;
  io.SetCurrentStream(group.stream);
  try {
    io.ReadHandle(block);
  } catch (...) {
    io.ResetCurrentStream();
    throw;
  }
  io.ResetCurrentStream();
  std::optional<PackedStreams> record = PackedStreams::FromBytes(block ? block->bytes() : QByteArray());
  if (!record)
    throw TIOError("a damaged object record in stream " + std::to_string(group.stream));
  return ReadObject(label, record->Reader(), group, clipboard);
}

}  // namespace

void TLabel::SaveObjects(const std::vector<TObject*>& list, TIO& io, bool clipboard, SavedObjects* records) {
  SectionStreams streams(io, clipboard);
  int progress = kFirstProgress;
  PackedStreams blocks;
  for (const ObjectGroup& group : kObjectGroups) {
    if (!HasGroup(*this, group, streams.IsText(), clipboard)) {
      // A stock's text form keeps the places of the counts it leaves out.
      if (streams.IsText() && group.stream && d->bStock)
        streams.SkipCount();
      continue;
    }
    const int count = static_cast<int>(
        std::count_if(list.begin(), list.end(), [&](const TObject* object) { return InGroup(*object, group); }));
    WriteCount(io, group, count);
    int number = 0;
    for (TObject* object : list) {
      if (!InGroup(*object, group))
        continue;
      QByteArray* tap = records ? &records->records : nullptr;
      if (InBlocks(group, streams))
        WriteBlock(io, group, *object, clipboard, blocks, tap);
      else
        WriteObject(streams.Record(group, ++number), *object, clipboard, tap);
      if (records)
        records->ends.emplace_back(object, records->records.size());
      if (streams.IsText())
        SetProgressValue(progress = std::min(progress + 1, kLastProgress));
    }
  }
  if (streams.IsText())
    SetProgressValue(kProgressAfterGroups);
}

bool TLabel::LoadObjects(TIO& io, std::vector<std::unique_ptr<TObject>>* pasted) {
  const bool clipboard = pasted != nullptr;
  SectionStreams streams(io, clipboard);
  int read = 0;
  auto store = [&](std::unique_ptr<TObject> object) {
    ++read;
    if (pasted)
      pasted->push_back(std::move(object));
    else
      AttachObject(object.release(), true, false);
  };
  // Each read object is named against the label's objects and those read before it: an index keeps
  // that linear.
  const auto indexed = d->indexNames();
  const auto ordered = d->orderObjectsAtEnd();
  try {
    for (const ObjectGroup& group : kObjectGroups) {
      if (!HasGroup(*this, group, streams.IsText(), clipboard))
        continue;
      const int count = ReadCount(io, group);
      for (int number = 1; number <= count; ++number) {
        std::unique_ptr<TObject> object = InBlocks(group, streams)
                                              ? ReadBlock(*this, io, group, clipboard)
                                              : ReadObject(*this, streams.Record(group, number), group, clipboard);
        if (object)
          store(std::move(object));
      }
    }
    d->orderAppendedObjects();
    std::vector<const TObject*> read;
    if (pasted)
      for (const std::unique_ptr<TObject>& object : *pasted)
        read.push_back(object.get());
    else
      read.assign(d->Objects.begin(), d->Objects.end());
    TGroup::CheckNesting(read);
  } catch (const TIOError& error) {
    WriteLog("The object section ends early after %d objects: %s\r\n", read, error.what());
    // A file's document reports the damage with its error and the file's name.
    if (!clipboard)
      throw;
    return false;
  } catch (const TXOwl& error) {
    ErrorHandler(error.Code(), d->ParentWindow);
    return false;
  }
  if (!pasted)
    RebuildGroups();
  return true;
}

