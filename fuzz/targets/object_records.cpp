// A row of object records (rectangle kinds, texts, paragraphs, groups) in any of the three forms, read into a
// label as opening a label file does, the groups joined to their members, then every object laid out
// and written again. The input: the form byte, a count byte (one to four records), a kind byte for
// each record, then the section.
#include "harness/FuzzInput.h"
#include "harness/LabelSetUp.h"
#include "label/TLabel.h"
#include "objects/TGroup.h"
#include "objects/TRectangle.h"
#include "text/TParagraph.h"
#include "text/TText.h"

#include <array>
#include <memory>
#include <vector>

namespace {

constexpr std::array kKinds{TObject::KindRectangle, TObject::KindLine,  TObject::KindInverse,
                            TObject::KindEllipse,   TObject::KindText,  TObject::KindGroup,
                            TObject::KindParagraph};
constexpr int kMostRecords = 4;

std::unique_ptr<TObject> MakeObject(TLabel& label, int kind) {
  const int id = label.IncObjectCount();
  if (kind == TObject::KindText)
    return std::make_unique<TText>(&label, id);
  if (kind == TObject::KindGroup)
    return std::make_unique<TGroup>(&label, id);
  if (kind == TObject::KindParagraph)
    return std::make_unique<TParagraph>(&label, id);
  return std::make_unique<TRectangle>(&label, id);
}

// The loader reads the kind of a text itself and makes the text before reading the rest.
void ReadObject(TIO& io, TObject& object) {
  if (object.Kind != TObject::KindText) {
    object.ReadRecord(io, false, true);
    return;
  }
  io.BeginRecord();
  try {
    unsigned kind = 0;
    io.Read(kind);
    object.Load(io, false, true);
  } catch (const TIOError&) {
    io.ResetCurrentStream();
    io.EndRecord();
    throw;
  }
  io.EndRecord();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::PrepareLabels();
  fuzz::Input input(data, size);
  const uint8_t form = input.Byte();
  std::vector<int> kinds(input.Byte() % kMostRecords + 1);
  for (int& kind : kinds)
    kind = kKinds[input.Byte() % kKinds.size()];
  TLabel label;
  fuzz::LoadSection(form, input.Rest(), [&](TIO& io) {
    for (int kind : kinds) {
      std::unique_ptr<TObject> object = MakeObject(label, kind);
      ReadObject(io, *object);
      label.AttachObject(object.release());
    }
  });
  label.RebuildGroups();
  const std::vector<TObject*> objects = label.GetObjects();
  for (TObject* object : objects)
    object->Update();
  (void)fuzz::SaveBinarySection([&](TIO& io) {
    for (TObject* object : objects)
      object->WriteRecord(io, false);
  });
  fuzz::ForgetErrors();
  return 0;
}
