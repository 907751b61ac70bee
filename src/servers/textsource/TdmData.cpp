#include "servers/textsource/TdmData.h"

#include "platform/AutoError.h"
#include "platform/AutoRegistry.h"
#include "platform/PlatformLog.h"

namespace morvane {

namespace {

TErrorHandlerFactory::Creator& InstalledCreator() {
  static TErrorHandlerFactory::Creator creator = [] {
    return AutoRegistry::Instance().Create(QString::fromLatin1(TErrorHandlerFactory::kProgId));
  };
  return creator;
}

}  // namespace

void TErrorHandlerFactory::SetCreator(Creator creator) { InstalledCreator() = std::move(creator); }

AutoObjectPtr TErrorHandlerFactory::GetFactory(int oemRow, int languageIndex, const QString& helpFile) {
  try {
    if (!handler_) {
      AutoObjectPtr made = InstalledCreator() ? InstalledCreator()() : nullptr;
      if (!made)
        return nullptr;
      AutoArgs init{AutoVariant(qint32(oemRow)), AutoVariant(qint32(languageIndex)), AutoVariant(helpFile)};
      made->Invoke(kInitId, AutoCallKind::Method, init);
      handler_ = std::move(made);
    }
    AutoArgs none;
    handler_->Invoke(kClearDetailedErrorsId, AutoCallKind::Method, none);
    return handler_;
  } catch (const AutoError& error) {
    PlatformLog::Write("The error handler cannot be used: " + error.Text().toUtf8());
    handler_.reset();
    return nullptr;
  }
}

}  // namespace morvane

qint32 TdmData::ShowError(HWND parent, qint32 id, const QString& text, const QString& additional) {
  const AutoObjectPtr handler = errorHandlers_.GetFactory(oemRow, languageIndex, helpFile);
  if (!handler)
    return -1;
  try {
    AutoArgs none;
    handler->Invoke(morvane::TErrorHandlerFactory::kClearDetailedErrorsId, AutoCallKind::Method, none);
    AutoArgs report{AutoVariant(qint32(parent)), AutoVariant(id),           AutoVariant(text), AutoVariant(additional),
                    AutoVariant(AutoObjectPtr()), AutoVariant(AutoObjectPtr()), AutoVariant(qint32(0))};
    handler->Invoke(morvane::TErrorHandlerFactory::kErrorHandlerId, AutoCallKind::Method, report);
    return report[6].ToLong();
  } catch (const AutoError& error) {
    PlatformLog::Write("The error handler cannot report: " + error.Text().toUtf8());
    return -1;
  }
}
