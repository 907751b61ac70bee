#pragma once
// Client proxy of the application object of the maker's form program. The program keeps the
// pointer ExportConverter for it, but nothing binds it: every path that tests it skips the proxy.

#include "platform/TAutoProxy.h"
#include "platform/WindowHandle.h"

#include <memory>

class TIApplicationProxy : public TAutoProxy {
public:
  qint32 Init(qint32 product, qint32 languageId, const QString& helpFile) const;
  qint32 Download(HWND owner, const QString& a, const QString& b, const QString& c, const QString& d, qint32 e,
                  qint32 f) const;
  QString GetCommandName() const;
  void SetCommandName(const QString& name) const;
};

extern std::unique_ptr<TIApplicationProxy> ExportConverter;
