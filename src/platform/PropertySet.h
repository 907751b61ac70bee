#pragma once
// A property set stream of a compound file, such as "\005SummaryInformation" (docs/property-sets.md
// gives the encoding). Every property is kept as the bytes it had in the file, so that a set read
// and written again keeps the properties this program does not know, its dictionary and its code
// page exactly; only the properties set through writeText are encoded anew.

#include <QByteArray>
#include <QString>
#include <QUuid>

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <vector>

// A property set stream could not be read; what() says why.
class PropertySetError : public std::runtime_error {
public:
  using std::runtime_error::runtime_error;
};

// Value types of properties (the low 12 bits; vectors and arrays add their flags above).
enum VarType : uint16_t {
  VT_EMPTY = 0, VT_NULL = 1, VT_I2 = 2, VT_I4 = 3, VT_R4 = 4, VT_R8 = 5, VT_CY = 6, VT_DATE = 7,
  VT_BSTR = 8, VT_ERROR = 10, VT_BOOL = 11, VT_I1 = 16, VT_UI1 = 17, VT_UI2 = 18, VT_UI4 = 19,
  VT_I8 = 20, VT_UI8 = 21, VT_INT = 22, VT_UINT = 23, VT_VOID = 24, VT_LPSTR = 30, VT_LPWSTR = 31,
  VT_FILETIME = 64, VT_BLOB = 65, VT_CLSID = 72, VT_VECTOR = 0x1000,
};

// One property value decoded from a set. Only the member its type uses is set; a type this reader
// does not decode keeps just the type.
struct PropVariant {
  uint16_t vt = VT_EMPTY;
  int64_t integer = 0;  // the signed and unsigned integer types, VT_ERROR, VT_BOOL, VT_FILETIME
  double real = 0.0;    // VT_R4, VT_R8
  QString text;         // VT_LPSTR, VT_LPWSTR, VT_BSTR
  QUuid clsid;          // VT_CLSID
};

// One section of a set: its format identifier and its properties by id.
class PropertySection {
public:
  static constexpr uint32_t kCodePageId = 1;

  explicit PropertySection(const QUuid& fmtid = {}) : fmtid_(fmtid) {}

  const QUuid& fmtid() const { return fmtid_; }
  // The ids in the order of the file, new ones last.
  std::vector<uint32_t> ids() const;
  bool has(uint32_t id) const { return find(id) != nullptr; }
  // The value of the property; none when the section has no such property or its bytes are damaged.
  std::optional<PropVariant> read(uint32_t id) const;
  // Sets the property to a zero-terminated wide text (VT_LPWSTR), replacing any value it had.
  void writeText(uint32_t id, const QString& text);
  // The code page its narrow texts are in (property 1), 1252 when it has none.
  int codePage() const;

private:
  friend class PropertySet;
  struct Property {
    uint32_t id;
    QByteArray bytes;  // type, padding and value as stored, padded to four bytes
  };
  // One section from its bytes; every offset and count is checked against the section's size.
  static PropertySection parse(const QUuid& fmtid, const QByteArray& section);
  const Property* find(uint32_t id) const;

  QUuid fmtid_;
  std::vector<Property> properties_;
};

// A whole property set stream: the header and its sections in order.
class PropertySet {
public:
  // A new set of one section; its texts are stored as Unicode (code page 1200).
  explicit PropertySet(const QUuid& fmtid);
  // Throws PropertySetError when the bytes are no property set or are damaged.
  static PropertySet fromBytes(const QByteArray& bytes);
  QByteArray toBytes() const;

  // The format identifier of the set: that of its first section.
  const QUuid& fmtid() const { return sections_.front().fmtid(); }
  PropertySection& first() { return sections_.front(); }
  const PropertySection& first() const { return sections_.front(); }
  const std::vector<PropertySection>& sections() const { return sections_; }

private:
  PropertySet() = default;

  QByteArray header_;  // byte order, version, system id and class id as read
  std::vector<PropertySection> sections_;
};

class CompoundStorage;

// The property sets of a storage: its streams whose names begin with "\005", one set each.
namespace PropertySetStorage {
// The two sets that file viewers show as a document's properties.
inline const QUuid kSummaryInformation{0xF29F85E0, 0x4FF9, 0x1068, 0xAB, 0x91, 0x08, 0x00, 0x2B, 0x27, 0xB3, 0xD9};
inline const QUuid kDocSummaryInformation{0xD5CDD502, 0x2E9C, 0x101B, 0x93, 0x97, 0x08, 0x00, 0x2B, 0x2C, 0xF9, 0xAE};

// The names of the set streams of the storage, in its order.
std::vector<QString> Enum(const CompoundStorage& storage);
// The stream name of a standard set ("\005SummaryInformation", "\005DocumentSummaryInformation");
// empty for any other.
QString StreamName(const QUuid& fmtid);
}  // namespace PropertySetStorage
