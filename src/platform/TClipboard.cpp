/*
 * Translates between the clipboard's MIME data and the program's pictures, metafiles, text and
 * named formats. An object works either on the QMimeData it was given, which writes change
 * directly, or on the system clipboard, where writes gather in pending_ until Close hands them
 * over. Reads do not look at pending_, so they still see the system clipboard's old content before
 * Close. Questions about what the system clipboard offers are answered from one format list shared
 * by the objects, while the data itself is fetched anew.
 */
#include "platform/TClipboard.h"

#include <QBuffer>
#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QPointer>

#include <algorithm>

namespace {
const QString kPngType = QStringLiteral("image/png");
const QString kBmpType = QStringLiteral("image/bmp");
const QString kTextType = QStringLiteral("text/plain");

const QString kOwnFormatPrefix = QStringLiteral("application/x-qt-windows-mime;value=\"");

QString OwnFormat(const QString& name) { return kOwnFormatPrefix + name + QLatin1Char('"'); }

// The name a MIME type stands for: a registered format's own name, else the type itself.
QString FormatName(const QString& type) {
  // Cuts off the prefix and the closing quote, undoing OwnFormat; a type lacking either one is
  // returned whole.
  if (type.startsWith(kOwnFormatPrefix) && type.endsWith(QLatin1Char('"')))
    return type.mid(kOwnFormatPrefix.size(), type.size() - kOwnFormatPrefix.size() - 1);
  return type;
}

// The formats the system clipboard offers, asked again only after it changed: on X every question
// of the clipboard is a round trip to the server, and the idle enabling of the commands asks often.
struct SystemOffer {
  // A QPointer turns null when the clipboard is destroyed, so a later one at the same address is
  // still taken as new and connected.
  QPointer<QClipboard> watched;
  QStringList formats;
  bool known = false;
};
SystemOffer Offer;

const QStringList& SystemFormats() {
  QClipboard* clipboard = QGuiApplication::clipboard();
  if (!clipboard) {
    Offer = SystemOffer();
    return Offer.formats;
  }
  if (Offer.watched != clipboard) {
    Offer.watched = clipboard;
    Offer.known = false;
    // The connection is made once for a clipboard and ends with it, as the clipboard is also the
    // context object. Without this signal the list would go stale after another program copies
    // something.
    QObject::connect(clipboard, &QClipboard::dataChanged, clipboard, [] { Offer.known = false; });
  }
  if (!Offer.known) {
    const QMimeData* mime = clipboard->mimeData();
    Offer.formats = mime ? mime->formats() : QStringList();
    Offer.known = true;
  }
  return Offer.formats;
}

bool IsRichTextName(const QString& name) {
  return name.contains(QLatin1String("rtf"), Qt::CaseInsensitive) ||
         name.contains(QLatin1String("rich text format"), Qt::CaseInsensitive);
}
}  // namespace

TClipboard::TClipboard() = default;

TClipboard::TClipboard(QMimeData& data) : data_(&data) {}

TClipboard::~TClipboard() = default;

// The given data wins over the system clipboard; null means there is neither, as before the
// application object exists.
const QMimeData* TClipboard::source() const {
  if (data_)
    return data_;
  QClipboard* clipboard = QGuiApplication::clipboard();
  return clipboard ? clipboard->mimeData() : nullptr;
}

QStringList TClipboard::offered() const { return data_ ? data_->formats() : SystemFormats(); }

bool TClipboard::offers(const QString& type) const { return data_ ? data_->hasFormat(type) : SystemFormats().contains(type); }

// A missing type and data over kMaxBytes both give an empty array, so callers cannot tell them
// apart; exactly kMaxBytes still passes.
QByteArray TClipboard::bounded(const QString& type) const {
  const QMimeData* mime = source();
  if (!mime || !mime->hasFormat(type))
    return {};
  const QByteArray bytes = mime->data(type);
  return bytes.size() > kMaxBytes ? QByteArray() : bytes;
}

bool TClipboard::HasDib() const { return offers(kPngType) || offers(kBmpType); }

bool TClipboard::HasText() const { return offers(kTextType); }

std::optional<QString> TClipboard::GetText() const {
  if (!HasText())
    return std::nullopt;
  // Text over the size limit comes back as an empty string, not nullopt, because HasText asks just
  // for the type.
  return QString::fromUtf8(bounded(kTextType));
}

bool TClipboard::HasMetaFile() const { return offers(kWmfType); }

bool TClipboard::HasEnhMetaFile() const { return offers(kEmfType); }

std::optional<TDib> TClipboard::GetDib() const {
  // BMP is tried first; PNG is decoded when no bitmap could be made from it, be it absent, too
  // large or unreadable.
  const QByteArray bmp = bounded(kBmpType);
  TDib dib = TDib::FromBmpFile(bmp);
  if (dib.IsNull()) {
    const QByteArray png = bounded(kPngType);
    QImage image;
    if (png.isEmpty() || !image.loadFromData(png, "PNG") || image.isNull())
      return std::nullopt;
    dib = TDib::FromImage(image);
  }
  if (dib.IsNull())
    return std::nullopt;
  return dib;
}

std::optional<TMetaFilePict> TClipboard::GetMetaFile() const {
  TMetaFilePict metaFile = TMetaFilePict::FromFile(bounded(kWmfType));
  if (metaFile.IsNull())
    return std::nullopt;
  return metaFile;
}

std::optional<TEnhMetaFilePict> TClipboard::GetEnhMetaFile() const {
  TEnhMetaFilePict metaFile = TEnhMetaFilePict::FromEmf(bounded(kEmfType));
  if (metaFile.IsNull())
    return std::nullopt;
  return metaFile;
}

QMimeData& TClipboard::writable() {
  if (data_)
    return *data_;
  // Created at the first write, so that Close can tell an object that wrote nothing from one that
  // did.
  if (!pending_)
    pending_ = std::make_unique<QMimeData>();
  return *pending_;
}

void TClipboard::SetDib(const TDib& dib) {
  QMimeData& target = writable();
  QByteArray png;
  QBuffer buffer(&png);
  buffer.open(QIODevice::WriteOnly);
  dib.ToImage().save(&buffer, "PNG");
  target.setData(kPngType, png);
  // The picture is offered in both forms, and GetDib reads this one back first.
  target.setData(kBmpType, dib.ToBmpFile());
}

void TClipboard::SetMetaFile(const TMetaFilePict& metaFile) {
  QMimeData& target = writable();
  target.setData(kWmfType, metaFile.IsPlaceable() ? metaFile.ToPlaceableFile() : metaFile.Bits());
}

bool TClipboard::HasData(const QString& name) const { return offers(OwnFormat(name)); }

QByteArray TClipboard::GetData(const QString& name) const { return bounded(OwnFormat(name)); }

QStringList TClipboard::GetFormatNames() const {
  QStringList names;
  for (const QString& type : offered())
    names.append(FormatName(type));
  return names;
}

QString TClipboard::GetRichTextFormat() const {
  const QStringList names = GetFormatNames();
  // The first match in the offered order wins, whatever its case. The name returned, such as
  // text/rtf or Rich Text Format, can be passed to GetNamedData.
  const auto found = std::find_if(names.begin(), names.end(), IsRichTextName);
  return found == names.end() ? QString() : *found;
}

QByteArray TClipboard::GetNamedData(const QString& name) const {
  const QMimeData* mime = source();
  if (!mime)
    return {};
  // Unlike GetData, which looks for the wrapped form alone, this finds a name offered either as a
  // plain MIME type or as a registered format; the first match is taken.
  for (const QString& type : mime->formats())
    if (FormatName(type) == name)
      return bounded(type);
  return {};
}

void TClipboard::SetData(const QString& name, const QByteArray& bytes) { writable().setData(OwnFormat(name), bytes); }

void TClipboard::SetSvg(const QByteArray& svg) { writable().setData(kSvgType, svg); }

// On the system clipboard this drops earlier unpublished writes and leaves an empty QMimeData
// pending, so that Close clears the clipboard even if nothing is set afterwards.
void TClipboard::Empty() {
  if (data_)
    data_->clear();
  else
    pending_ = std::make_unique<QMimeData>();
}

void TClipboard::Close() {
  // Nothing written or emptied: the clipboard keeps its content.
  if (!pending_)
    return;
  if (QClipboard* clipboard = QGuiApplication::clipboard())
    clipboard->setMimeData(pending_.release());
  pending_.reset();
}
