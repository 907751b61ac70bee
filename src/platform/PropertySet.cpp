/*
 * Turns the bytes of a property set stream into sections of raw property bytes and back. fromBytes
 * checks the header and the section table, then hands each section's slice to
 * PropertySection::parse, which cuts it into one byte string per property. Nothing is decoded
 * until read asks for a value, and writeText swaps in newly encoded bytes. toBytes lays the stream
 * out afresh from these pieces, recomputing counts, sizes and offsets. Damage to the layout throws
 * PropertySetError while loading; damage inside one value only makes read return none.
 */
#include "platform/PropertySet.h"

#include "platform/CodePages.h"
#include "platform/CompoundFile.h"

#include <QtEndian>

#include <algorithm>
#include <cstring>

namespace {

constexpr uint16_t kByteOrderMark = 0xFFFE;
constexpr int kHeaderSize = 28;  // byte order, version, system id, class id, section count
// Also the length of the header part a set keeps in header_; the count after it is written from
// sections_.
constexpr int kSectionCountOffset = 24;
constexpr int kSectionEntrySize = 20;  // format identifier and offset
constexpr int kSectionHeaderSize = 8;  // size and property count
constexpr int kPropertyEntrySize = 8;  // id and offset
constexpr int kValueOffset = 4;  // after the type and its padding
constexpr int kUnicodeCodePage = 1200;
constexpr uint32_t kWindowsSystemId = 0x00020006;

// These readers do not check bounds: the caller must have made sure that the bytes at that offset
// exist.
uint16_t U16(const QByteArray& b, qsizetype at) { return qFromLittleEndian<uint16_t>(b.constData() + at); }
uint32_t U32(const QByteArray& b, qsizetype at) { return qFromLittleEndian<uint32_t>(b.constData() + at); }
uint64_t U64(const QByteArray& b, qsizetype at) { return qFromLittleEndian<uint64_t>(b.constData() + at); }

void Append16(QByteArray& b, uint16_t v) {
  char raw[2];
  qToLittleEndian(v, raw);
  b.append(raw, 2);
}
void Append32(QByteArray& b, uint32_t v) {
  char raw[4];
  qToLittleEndian(v, raw);
  b.append(raw, 4);
}
void Put32(QByteArray& b, qsizetype at, uint32_t v) { qToLittleEndian(v, b.data() + at); }
// The outer remainder keeps an aligned size as it is: 14 bytes gain 2, 16 gain none.
void PadToFour(QByteArray& b) { b.append((4 - b.size() % 4) % 4, '\0'); }

// The first three fields are little-endian numbers and the last eight bytes stand in order, so
// F29F85E0 is stored as E0 85 9F F2.
QUuid GuidAt(const QByteArray& b, qsizetype at) {
  const auto* d = reinterpret_cast<const uchar*>(b.constData() + at);
  return QUuid(U32(b, at), U16(b, at + 4), U16(b, at + 6), d[8], d[9], d[10], d[11], d[12], d[13], d[14], d[15]);
}

void AppendGuid(QByteArray& b, const QUuid& id) {
  Append32(b, id.data1);
  Append16(b, id.data2);
  Append16(b, id.data3);
  b.append(reinterpret_cast<const char*>(id.data4), 8);
}

QString UpToTerminator(const QString& text) {
  const qsizetype end = text.indexOf(QChar(0));
  return end < 0 ? text : text.left(end);
}

// A counted text after the type; counts taken from the file are bounded by the bytes there.
std::optional<QString> CountedText(const QByteArray& value, int unitSize, int codePage) {
  if (value.size() < kValueOffset + 4)
    return std::nullopt;
  // Counts bytes for the narrow types and 16-bit units for VT_LPWSTR. Held in 64 bits so that a
  // huge count times unitSize cannot wrap and pass the check below.
  const uint64_t count = U32(value, kValueOffset);
  const qsizetype available = value.size() - kValueOffset - 4;
  if (count * unitSize > static_cast<uint64_t>(available))
    return std::nullopt;
  const char* start = value.constData() + kValueOffset + 4;
  const qsizetype length = static_cast<qsizetype>(count) * unitSize;
  // In a set of code page 1200 the narrow types hold UTF-16 too, but their count is still in
  // bytes, hence the halving.
  if (unitSize == 2 || codePage == kUnicodeCodePage)
    return UpToTerminator(QString::fromUtf16(reinterpret_cast<const char16_t*>(start), length / 2));
  return UpToTerminator(CodePages::toWide(QByteArrayView(start, length), codePage));
}

// The value of a property's bytes; none when they are too short for their type.
std::optional<PropVariant> Decode(const QByteArray& value, int codePage) {
  // parse only ensures that a value starts inside its section, so a slice may be as short as one
  // byte.
  if (value.size() < kValueOffset)
    return std::nullopt;
  PropVariant v;
  v.vt = U16(value, 0);
  // A lower bound only: the slice usually carries padding after the value.
  const auto fits = [&](int width) { return value.size() >= kValueOffset + width; };
  const qsizetype at = kValueOffset;
  switch (v.vt) {
    case VT_I2: case VT_BOOL:
      if (!fits(2)) return std::nullopt;
      // The sign is extended, so a VT_BOOL stored as FFFF reads as -1; test it against zero, not
      // against 1.
      v.integer = static_cast<int16_t>(U16(value, at));
      break;
    case VT_UI2:
      if (!fits(2)) return std::nullopt;
      v.integer = U16(value, at);
      break;
    case VT_UI1:
      if (!fits(1)) return std::nullopt;
      v.integer = static_cast<uint8_t>(value[at]);
      break;
    case VT_I4: case VT_INT:
      if (!fits(4)) return std::nullopt;
      v.integer = static_cast<int32_t>(U32(value, at));
      break;
    case VT_UI4: case VT_UINT: case VT_ERROR:
      if (!fits(4)) return std::nullopt;
      v.integer = U32(value, at);
      break;
    case VT_I8: case VT_UI8: case VT_FILETIME:
      if (!fits(8)) return std::nullopt;
      // The 64 bits are kept as they are: an unsigned value of 2^63 or more appears negative here
      // and must be cast back.
      v.integer = static_cast<int64_t>(U64(value, at));
      break;
    case VT_R4: {
      if (!fits(4)) return std::nullopt;
      const uint32_t bits = U32(value, at);
      float f;
      std::memcpy(&f, &bits, 4);
      v.real = f;
      break;
    }
    case VT_R8: {
      if (!fits(8)) return std::nullopt;
      const uint64_t bits = U64(value, at);
      std::memcpy(&v.real, &bits, 8);
      break;
    }
    case VT_LPSTR: case VT_BSTR: case VT_LPWSTR: {
      const auto text = CountedText(value, v.vt == VT_LPWSTR ? 2 : 1, codePage);
      if (!text) return std::nullopt;
      v.text = *text;
      break;
    }
    case VT_CLSID:
      if (!fits(16)) return std::nullopt;
      v.clsid = GuidAt(value, at);
      break;
    // Vectors land here as well, since their flag is part of vt; the caller gets the type without
    // a value.
    default:
      break;
  }
  return v;
}

QByteArray EncodeWideText(const QString& text) {
  QByteArray b;
  Append16(b, VT_LPWSTR);
  Append16(b, 0);
  // The count includes the terminator. "Hi" gives 3, and the value takes 4 + 4 + 4 + 2 = 14 bytes,
  // padded to 16.
  Append32(b, static_cast<uint32_t>(text.size() + 1));
  b.append(reinterpret_cast<const char*>(text.utf16()), text.size() * 2);
  Append16(b, 0);
  PadToFour(b);
  return b;
}

}  // namespace

// --- PropertySection -----------------------------------------------------------------------------

// One section from its bytes; every offset and count is checked against the section's size.
PropertySection PropertySection::parse(const QUuid& fmtid, const QByteArray& section) {
  PropertySection parsed(fmtid);
  // Needs the eight bytes of the section header, which fromBytes has ensured.
  const uint32_t count = U32(section, 4);
  // Dividing the room instead of multiplying the count keeps a huge count from wrapping; after
  // this check the product below is small enough.
  if (count > static_cast<uint32_t>((section.size() - kSectionHeaderSize) / kPropertyEntrySize))
    throw PropertySetError("a property set section counts more properties than it holds");
  const uint32_t valuesStart = kSectionHeaderSize + count * kPropertyEntrySize;
  std::vector<uint32_t> offsets;
  for (uint32_t i = 0; i < count; ++i) {
    const uint32_t offset = U32(section, kSectionHeaderSize + i * kPropertyEntrySize + 4);
    if (offset < valuesStart || offset >= static_cast<uint32_t>(section.size()))
      throw PropertySetError("a property lies outside its section");
    offsets.push_back(offset);
  }
  // The table stores no lengths, and values need not lie in table order. A sorted copy gives each
  // value's end, while offsets keeps the order of the file.
  std::vector<uint32_t> sorted = offsets;
  std::sort(sorted.begin(), sorted.end());
  for (uint32_t i = 0; i < count; ++i) {
    // The next greater offset ends the value, the section's end the last one. With two properties
    // in 40 bytes at offsets 24 and 32, the slices are 24 to 32 and 32 to 40. Properties sharing
    // an offset each get the same bytes, as upper_bound skips equals.
    const auto next = std::upper_bound(sorted.begin(), sorted.end(), offsets[i]);
    const uint32_t end = next == sorted.end() ? static_cast<uint32_t>(section.size()) : *next;
    parsed.properties_.push_back(
        {U32(section, kSectionHeaderSize + i * kPropertyEntrySize), section.mid(offsets[i], end - offsets[i])});
  }
  return parsed;
}


// Returns the first property of that id, or null. The pointer goes into properties_, so adding a
// property may invalidate it.
const PropertySection::Property* PropertySection::find(uint32_t id) const {
  const auto it = std::find_if(properties_.begin(), properties_.end(), [&](const Property& p) { return p.id == id; });
  return it == properties_.end() ? nullptr : &*it;
}

std::vector<uint32_t> PropertySection::ids() const {
  std::vector<uint32_t> ids;
  for (const Property& p : properties_)
    ids.push_back(p.id);
  return ids;
}

std::optional<PropVariant> PropertySection::read(uint32_t id) const {
  const Property* property = find(id);
  if (!property || id == 0)  // id 0 is the dictionary of names, no value
    return std::nullopt;
  return Decode(property->bytes, id == kCodePageId ? 0 : codePage());
}

// A replaced property keeps its place in the order. The wide type does not depend on the section's
// code page, so that property can stay untouched.
void PropertySection::writeText(uint32_t id, const QString& text) {
  QByteArray bytes = EncodeWideText(text);
  for (Property& property : properties_)
    if (property.id == id) {
      property.bytes = std::move(bytes);
      return;
    }
  properties_.push_back({id, std::move(bytes)});
}

int PropertySection::codePage() const {
  const Property* property = find(kCodePageId);
  if (!property)
    return 1252;
  const auto value = Decode(property->bytes, 0);
  // Stored as a signed 16-bit number: 65001 decodes as -535, and the cast brings it back.
  return value && value->vt == VT_I2 ? static_cast<uint16_t>(value->integer) : 1252;
}

// --- PropertySet ---------------------------------------------------------------------------------

PropertySet::PropertySet(const QUuid& fmtid) {
  Append16(header_, kByteOrderMark);
  Append16(header_, 0);
  Append32(header_, kWindowsSystemId);
  header_.append(16, '\0');
  PropertySection section(fmtid);
  QByteArray codePage;
  Append16(codePage, VT_I2);
  Append16(codePage, 0);
  Append16(codePage, kUnicodeCodePage);
  Append16(codePage, 0);
  section.properties_.push_back({PropertySection::kCodePageId, codePage});
  sections_.push_back(std::move(section));
}

PropertySet PropertySet::fromBytes(const QByteArray& bytes) {
  if (bytes.size() < kHeaderSize || U16(bytes, 0) != kByteOrderMark)
    throw PropertySetError("not a property set");
  const uint32_t count = U32(bytes, kSectionCountOffset);
  // Zero is refused because fmtid and first take the front section without checking.
  if (count == 0 || count > static_cast<uint32_t>((bytes.size() - kHeaderSize) / kSectionEntrySize))
    throw PropertySetError("a property set counts more sections than it holds");
  PropertySet set;
  set.header_ = bytes.left(kSectionCountOffset);
  for (uint32_t i = 0; i < count; ++i) {
    const qsizetype entry = kHeaderSize + qsizetype(i) * kSectionEntrySize;
    const uint32_t offset = U32(bytes, entry + 16);
    // Leaves room for the section's size and property count, and keeps the subtraction below from
    // wrapping.
    if (offset > static_cast<uint32_t>(bytes.size() - kSectionHeaderSize))
      throw PropertySetError("a property set section lies outside the stream");
    const uint32_t size = U32(bytes, offset);
    if (size < kSectionHeaderSize || size > static_cast<uint32_t>(bytes.size()) - offset)
      throw PropertySetError("a property set section claims more bytes than the stream has");
    set.sections_.push_back(PropertySection::parse(GuidAt(bytes, entry), bytes.mid(offset, size)));
  }
  return set;
}

QByteArray PropertySet::toBytes() const {
  QByteArray out = header_;
  Append32(out, static_cast<uint32_t>(sections_.size()));
  const qsizetype table = out.size();
  // The table is reserved with zeros first, since each section's offset is known only once the
  // sections before it are appended.
  out.append(qsizetype(sections_.size()) * kSectionEntrySize, '\0');
  for (size_t i = 0; i < sections_.size(); ++i) {
    const PropertySection& section = sections_[i];
    const qsizetype entry = table + qsizetype(i) * kSectionEntrySize;
    QByteArray guid;
    AppendGuid(guid, section.fmtid());
    out.replace(entry, 16, guid);
    // Must come before the body is appended: the current end of out is where this section starts.
    Put32(out, entry + 16, static_cast<uint32_t>(out.size()));
    QByteArray body;
    Append32(body, 0);
    Append32(body, static_cast<uint32_t>(section.properties_.size()));
    body.append(qsizetype(section.properties_.size()) * kPropertyEntrySize, '\0');
    for (size_t p = 0; p < section.properties_.size(); ++p) {
      const qsizetype at = kSectionHeaderSize + qsizetype(p) * kPropertyEntrySize;
      Put32(body, at, section.properties_[p].id);
      // Property offsets count from the start of the section, not of the stream, which is why the
      // body is built on its own.
      Put32(body, at + 4, static_cast<uint32_t>(body.size()));
      body.append(section.properties_[p].bytes);
      PadToFour(body);
    }
    // The size covers header, table and padded values, so it is filled in last.
    Put32(body, 0, static_cast<uint32_t>(body.size()));
    out.append(body);
  }
  return out;
}

// --- PropertySetStorage --------------------------------------------------------------------------

namespace PropertySetStorage {

// Goes by the name alone; whether a stream really holds a set shows only when it is parsed.
std::vector<QString> Enum(const CompoundStorage& storage) {
  std::vector<QString> names;
  for (const CompoundStorage::Entry& entry : storage.children())
    if (!entry.isStorage && entry.name.startsWith(QChar(5)))
      names.push_back(entry.name);
  return names;
}

QString StreamName(const QUuid& fmtid) {
  if (fmtid == kSummaryInformation)
    return QChar(5) + QStringLiteral("SummaryInformation");
  if (fmtid == kDocSummaryInformation)
    return QChar(5) + QStringLiteral("DocumentSummaryInformation");
  return {};
}

}  // namespace PropertySetStorage
