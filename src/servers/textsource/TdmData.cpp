/*
 * Draws the wizard's pictures once at construction and carries error reports to an outside
 * automation object. GetFactory makes and initialises that object on the first report, then hands
 * out the same one, and ShowError fills in the report and returns the answer. An AutoError on the
 * way is logged and becomes -1, so it does not reach the wizard.
 */
#include "servers/textsource/TdmData.h"

#include "platform/AutoError.h"
#include "platform/AutoRegistry.h"
#include "platform/PlatformLog.h"
#include "platform/ShippedData.h"

#include <QPainter>
#include <QSvgRenderer>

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
    // The handler is kept only after its initialisation has gone through; if that throws, the next
    // report starts anew. The three values are passed at this point only, with the OEM row before
    // the language index, the reverse of TMorvane5::Init.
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

namespace {

QImage ShippedPicture(const char* name, QSize size) {
  QSvgRenderer image(ShippedData::folder() + QStringLiteral("/morvane/") + QLatin1String(name));
  if (!image.isValid())
    return QImage();
  QImage picture(size, QImage::Format_ARGB32_Premultiplied);
  // A new QImage has undefined pixels, so it must be cleared before the picture is drawn over it.
  picture.fill(Qt::transparent);
  QPainter painter(&picture);
  image.render(&painter);
  return picture;
}

}  // namespace

// The names stand in the order of LargePicture and SmallPicture. A picture that fails to load is
// still appended, as an empty image, so the later indexes hold.
TdmData::TdmData() : Dictionary(QString::fromLatin1(kDictionaryFile)) {
  for (const char* name : {"wizard-start.svg", "wizard-end.svg"})
    WizardImageList.append(ShippedPicture(name, kLargeSize));
  for (const char* name : {"header-file.svg", "header-columns.svg", "header-names.svg", "header-summary.svg"})
    WizardImageListSmall.append(ShippedPicture(name, kSmallSize));
}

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
    // The seventh argument carries the answer back; it stays 0 if the handler leaves it alone.
    return report[6].ToLong();
  } catch (const AutoError& error) {
    PlatformLog::Write("The error handler cannot report: " + error.Text().toUtf8());
    return -1;
  }
}
