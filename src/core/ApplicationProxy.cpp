/*
 * Maps typed methods to numbered automation calls: arguments are wrapped as AutoVariant in their
 * declared order, answers are converted back, and the command name uses the same number for
 * reading and writing.
 */
#include "core/ApplicationProxy.h"

// Starts as null, so code must test it before use.
std::unique_ptr<TIApplicationProxy> ExportConverter;

qint32 TIApplicationProxy::Init(qint32 product, qint32 languageId, const QString& helpFile) const {
  return Call(1, {AutoVariant(product), AutoVariant(languageId), AutoVariant(helpFile)}).ToLong();
}

qint32 TIApplicationProxy::Download(HWND owner, const QString& a, const QString& b, const QString& c,
                                    const QString& d, qint32 e, qint32 f) const {
  return Call(2, {AutoVariant(qint32(owner)), AutoVariant(a), AutoVariant(b), AutoVariant(c), AutoVariant(d),
                  AutoVariant(e), AutoVariant(f)})
      .ToLong();
}

QString TIApplicationProxy::GetCommandName() const { return Get(3).ToString(); }
void TIApplicationProxy::SetCommandName(const QString& name) const { Put(3, AutoVariant(name)); }
