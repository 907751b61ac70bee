#pragma once
// TClipboard: the clipboard as the program's objects see it, over Qt MIME data. Pictures travel as
// "image/png" or "image/bmp" (a raster picture), "image/x-wmf" (the records of a Windows metafile,
// or a placeable .wmf file), "image/x-emf" (an enhanced metafile) and "image/svg+xml"; text as
// "text/plain"; a format of the program's own by its name, as Qt names a registered Windows format
// ("application/x-qt-windows-mime;value=\"<name>\"").
//
// A clipboard is either the system's (QGuiApplication's clipboard; Close publishes what was put)
// or a private one over MIME data the caller keeps (drag and drop, tests). Reading takes at most
// kMaxBytes of any one format: a larger offer counts as absent. What the system clipboard offers
// (the Has members, the format names) is asked once after each change of the clipboard, so that
// the commands' enablers may ask it as often as they like.

#include "platform/TDib.h"
#include "platform/TEnhMetaFilePict.h"
#include "platform/TMetaFilePict.h"

#include <QMimeData>

#include <memory>
#include <optional>

class TClipboard {
public:
  static constexpr qsizetype kMaxBytes = 256 * 1024 * 1024;
  static inline const QString kWmfType = QStringLiteral("image/x-wmf");
  static inline const QString kEmfType = QStringLiteral("image/x-emf");
  static inline const QString kSvgType = QStringLiteral("image/svg+xml");

  // The system clipboard.
  TClipboard();
  // A private clipboard over data that outlives it.
  explicit TClipboard(QMimeData& data);
  ~TClipboard();
  TClipboard(const TClipboard&) = delete;
  TClipboard& operator=(const TClipboard&) = delete;

  // The system's clipboard, which the program's other readers of the clipboard see too.
  bool IsSystem() const { return data_ == nullptr; }
  bool HasDib() const;
  bool HasMetaFile() const;
  bool HasEnhMetaFile() const;
  bool HasText() const;
  // The offered picture; null when it is absent, too large or cannot be read.
  std::optional<TDib> GetDib() const;
  std::optional<TMetaFilePict> GetMetaFile() const;
  std::optional<TEnhMetaFilePict> GetEnhMetaFile() const;
  // The offered plain text (UTF-8); null when it is absent, empty when it is too large.
  std::optional<QString> GetText() const;

  // Offers a picture (as PNG and BMP) or a metafile (as a placeable file when it has bounds).
  void SetDib(const TDib& dib);
  void SetMetaFile(const TMetaFilePict& metaFile);
  // The offered formats by name: a registered format (a program's own) by the name it was
  // registered under, any other by its MIME type.
  QStringList GetFormatNames() const;
  // The first offered format whose name holds "RTF" or "Rich Text Format" in any case; empty when
  // there is none.
  QString GetRichTextFormat() const;
  // The bytes of an offered format by such a name; empty when absent or too large.
  QByteArray GetNamedData(const QString& name) const;
  // The bytes of a format of the program's own by its name; empty when absent or too large.
  bool HasData(const QString& name) const;
  QByteArray GetData(const QString& name) const;
  void SetData(const QString& name, const QByteArray& bytes);
  void SetSvg(const QByteArray& svg);
  // Takes away everything offered, before new data are set.
  void Empty();
  // Publishes what was set to the system clipboard; a private clipboard has it at once.
  void Close();

private:
  const QMimeData* source() const;
  QStringList offered() const;
  bool offers(const QString& type) const;
  QByteArray bounded(const QString& type) const;
  // Where SetDib and SetMetaFile put their data.
  QMimeData& writable();

  QMimeData* data_ = nullptr;
  std::unique_ptr<QMimeData> pending_;
};
