// The label's summary texts in the summary property sets of its compound file.
//
// Every set of the storage is read (a set of another program before the two standard ones hides
// nothing), texts are read whole, and a save writes a property only when the label holds a text
// for it or the file held the property when it was read, so that a set this program could not
// read is never overwritten with empty texts. Properties of other programs stay as they are.
#include "storage/voraDocument.h"

#include "label/TLabel.h"

#include <QUuid>
#include <algorithm>
#include <array>
#include <optional>

#include <limits>

namespace {

using PropertySetStorage::kDocSummaryInformation;
using PropertySetStorage::kSummaryInformation;

struct SummaryField {
  QUuid set;
  uint32_t id;
  TVoraContents TLabelSettings::*field;
};

// PIDSI_TITLE, PIDSI_SUBJECT, PIDSI_AUTHOR, PIDSI_KEYWORDS, PIDSI_COMMENTS, PIDSI_REVNUMBER and
// PIDDSI_CATEGORY, in the order they are written.
const std::array<SummaryField, 7>& SummaryFields() {
  static const std::array<SummaryField, 7> kFields = {{
      {kSummaryInformation, 2, &TLabelSettings::SummaryTitle},
      {kSummaryInformation, 3, &TLabelSettings::SummarySubject},
      {kSummaryInformation, 4, &TLabelSettings::SummaryAuthor},
      {kSummaryInformation, 5, &TLabelSettings::SummaryKeywords},
      {kSummaryInformation, 6, &TLabelSettings::SummaryComments},
      {kSummaryInformation, 9, &TLabelSettings::SummaryRevision},
      {kDocSummaryInformation, 2, &TLabelSettings::SummaryCategory},
  }};
  return kFields;
}

// Text within the buffer, or "..." when it would not fit.
QString Fitted(const QString& text, qsizetype size) { return text.size() > size - 1 ? QStringLiteral("...") : text; }

}  // namespace

QString ConvertValueToString(const PropVariant& value, qsizetype size) {
  const int64_t i = value.integer;
  switch (value.vt) {
    case VT_EMPTY: case VT_NULL: case VT_VOID:
      return {};
    case VT_I2: case VT_I4: case VT_INT: case VT_I8:
      return Fitted(QString::number(i), size);
    case VT_UI1: case VT_UI2: case VT_UI4: case VT_UINT: case VT_UI8:
      return Fitted(QString::number(static_cast<uint64_t>(i)), size);
    case VT_R4: case VT_R8:
      return Fitted(QString::asprintf("%f", value.real), size);
    case VT_BSTR: case VT_LPSTR: case VT_LPWSTR:
      return Fitted(value.text, size);
    case VT_ERROR:
      return Fitted(QString::asprintf("0x%08X", static_cast<uint32_t>(i)), size);
    case VT_BOOL:
      return Fitted(static_cast<int16_t>(i) == -1 ? QStringLiteral("True") : QStringLiteral("False"), size);
    case VT_FILETIME:
      return Fitted(QString::asprintf("%08x:%08x", static_cast<uint32_t>(static_cast<uint64_t>(i) >> 32),
                                      static_cast<uint32_t>(i)),
                    size);
    case VT_CLSID:
      return Fitted(value.clsid.toString(QUuid::WithBraces).toUpper(), size);
    default:
      return QStringLiteral("...");
  }
}

bool voraDocument::LoadSaveProperties(bool save) {
  CompoundStorage* storage = bTextForm ? nullptr : GetStorage();
  return storage != nullptr && ProcessStorageTree(*storage, save);
}

bool voraDocument::ProcessStorageTree(CompoundStorage& storage, bool save) {
  return save ? SavePropertySetsInStorage(storage) : GetPropertySetsInStorage(storage);
}

bool voraDocument::GetPropertySetsInStorage(const CompoundStorage& storage) {
  ReadProperties.clear();
  bool result = false;
  for (const QString& name : PropertySetStorage::Enum(storage)) {
    try {
      const PropertySet set = PropertySet::fromBytes(storage.streamData(name));
      if (set.fmtid() == kSummaryInformation || set.fmtid() == kDocSummaryInformation)
        result = GetPropertySet(set.first()) || result;
    } catch (const PropertySetError&) {
      // A damaged set is passed over; the others are still read.
    }
  }
  return result;
}

bool voraDocument::GetPropertySet(const PropertySection& set) {
  TLabelSettings& settings = GetLabel()->GetSettings();
  bool result = true;
  for (const SummaryField& field : SummaryFields()) {
    if (field.set != set.fmtid() || !set.has(field.id))
      continue;
    const std::optional<PropVariant> value = set.read(field.id);
    if (!value) {
      result = false;
      continue;
    }
    settings.*field.field = TVoraContents(ConvertValueToString(*value, std::numeric_limits<qsizetype>::max()));
    ReadProperties.emplace_back(field.set, field.id);
  }
  return result;
}

bool voraDocument::SavePropertySetsInStorage(CompoundStorage& storage) {
  bool result = false;
  for (const QUuid& fmtid : {kSummaryInformation, kDocSummaryInformation}) {
    const QString name = PropertySetStorage::StreamName(fmtid);
    std::optional<PropertySet> set;
    try {
      set = storage.hasStream(name) ? PropertySet::fromBytes(storage.streamData(name)) : PropertySet(fmtid);
    } catch (const PropertySetError&) {
      result = false;  // a set that cannot be read is not replaced
      continue;
    }
    result = SavePropertySet(set->first());
    storage.setStreamData(name, set->toBytes());
  }
  return result;
}

bool voraDocument::SavePropertySet(PropertySection& set) {
  const TLabelSettings& settings = GetLabel()->GetSettings();
  bool result = true;
  for (const SummaryField& field : SummaryFields())
    if (field.set == set.fmtid())
      result = SaveProperty(field.id, settings.*field.field, set) && result;
  return result;
}

bool voraDocument::SaveProperty(uint32_t id, const TVoraContents& text, PropertySection& set) {
  const bool wasRead = std::find(ReadProperties.begin(), ReadProperties.end(), std::pair(set.fmtid(), id)) !=
                       ReadProperties.end();
  if (!text.IsEmpty() || wasRead)
    set.writeText(id, text.GetWide());
  return true;
}
