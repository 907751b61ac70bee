/*
 * Copies an OLE part's storage tree out of a compound file, reads from the copy what can be shown,
 * and writes the copy back on request. FindParts builds a TOcPart from each matching sub-storage
 * of a document. The constructor derives the first size and the link flag; moving, selecting and
 * drawing leave the copied streams alone, so SaveTo writes what was read.
 */
#include "platform/TOcPart.h"

#include "platform/GdiObjects.h"
#include "platform/TDC.h"

#include <QtEndian>

namespace {

const QString kOleStream = QStringLiteral("\u0001Ole");
const QString kCompObjStream = QStringLiteral("\u0001CompObj");
const QString kPresentationPrefix = QStringLiteral("\u0002OlePres");
constexpr int kPresentationStreams = 1000;
// The "\1Ole" stream: a version word, then the flags, whose lowest bit marks a linked object.
constexpr int kOleFlagsOffset = 4;
constexpr uint32_t kLinkedFlag = 0x1;
// HIMETRIC (0.01 mm) to tenths of a millimetre.
constexpr int kHimetricPerPartUnit = 10;

// Recurses through nested storages. The target's own name is not touched, since its creator has
// already set it.
void CopyStorage(const CompoundStorage& from, CompoundStorage& to) {
  to.setClassId(from.classId());
  for (const CompoundStorage::Entry& entry : from.children()) {
    if (entry.isStorage)
      CopyStorage(*from.storage(entry.name), to.createStorage(entry.name));
    else
      to.setStreamData(entry.name, from.streamData(entry.name));
  }
}

std::optional<OlePresentation> FirstPresentation(const CompoundStorage& storage) {
  for (int i = 0; i < kPresentationStreams; ++i) {
    // The number is padded to three digits, so 7 gives the suffix 007.
    const QString name = kPresentationPrefix + QStringLiteral("%1").arg(i, 3, 10, QLatin1Char('0'));
    if (!storage.hasStream(name))
      continue;
    // A stream that cannot be read as a picture does not end the search, and gaps in the numbering
    // are passed over too.
    if (auto picture = OlePresentation::Read(storage.streamData(name)))
      return picture;
  }
  return std::nullopt;
}

}  // namespace

const QString& TOcPart::kCannotEdit() {
  static const QString text = QStringLiteral("This object cannot be edited on this system.");
  return text;
}

TOcPart::TOcPart(const CompoundStorage& storage) : storage_(std::make_unique<CompoundStorage>(storage.name())) {
  CopyStorage(storage, *storage_);
  presentation_ = FirstPresentation(*storage_);
  // The division drops the remainder: an extent of 2549 becomes 254 tenths of a millimetre.
  if (presentation_)
    rect_ = TRect(0, 0, presentation_->extent.cx / kHimetricPerPartUnit, presentation_->extent.cy / kHimetricPerPartUnit);
  if (storage_->hasStream(kOleStream)) {
    const QByteArray ole = storage_->streamData(kOleStream);
    // The flags occupy bytes 4 to 7; a shorter stream leaves link_ false.
    if (ole.size() >= kOleFlagsOffset + 4)
      link_ = (qFromLittleEndian<uint32_t>(ole.constData() + kOleFlagsOffset) & kLinkedFlag) != 0;
  }
}

TOcPart::~TOcPart() = default;

std::vector<std::shared_ptr<TOcPart>> TOcPart::FindParts(const CompoundStorage& document) {
  std::vector<std::shared_ptr<TOcPart>> parts;
  for (const CompoundStorage::Entry& entry : document.children()) {
    if (!entry.isStorage)
      continue;
    const CompoundStorage& storage = *document.storage(entry.name);
    if (storage.hasStream(kOleStream) || storage.hasStream(kCompObjStream))
      parts.push_back(std::make_shared<TOcPart>(storage));
  }
  return parts;
}

void TOcPart::SetPos(const TPoint& topLeft) { rect_ = TRect(topLeft.x, topLeft.y, topLeft.x + rect_.Width(), topLeft.y + rect_.Height()); }

void TOcPart::SetSize(const TSize& size) { rect_ = TRect(rect_.left, rect_.top, rect_.left + size.cx, rect_.top + size.cy); }

void TOcPart::Draw(TDC& dc, const TRect& dest) const {
  if (!open_)
    return;
  // The frame below stands in both for a missing picture and for one that fails to draw.
  if (presentation_ && presentation_->Draw(dc, dest))
    return;
  dc.SelectStockObject(Gdi::NULL_BRUSH);
  dc.SelectObject(TPen(TColor::Black));
  dc.Rectangle(dest);
  dc.RestoreObjects();
  const int oldMode = dc.SetBkMode(Gdi::TRANSPARENT);
  dc.TextOut(TPoint(dest.left + 2, dest.top + 2), QStringView(GetName()));
  dc.SetBkMode(oldMode);
}

void TOcPart::SaveTo(CompoundStorage& document) const {
  // An older storage of this name goes first, so that streams the kept copy lacks do not survive
  // in the document.
  document.remove(GetName());
  CopyStorage(*storage_, document.createStorage(GetName()));
}
