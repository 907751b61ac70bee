/*
 * Packs typed arguments into variants, in the server's order, and invokes the members by id.
 */
#include "core/DownloaderProxy.h"

void TIDownloaderProxy::Init(qint32 oemRow, qint32 languageId, const QString& helpFile) const {
  Call(kInitId, {AutoVariant(oemRow), AutoVariant(languageId), AutoVariant(helpFile)});
}

qint32 TIDownloaderProxy::Download(const QString& labelPath, const QString& labelName, HWND owner) const {
  // The window handle travels as a 32-bit number.
  return Call(kDownloadId, {AutoVariant(labelPath), AutoVariant(labelName), AutoVariant(qint32(owner))}).ToLong();
}
