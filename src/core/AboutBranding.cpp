/*
 * Turns the reseller preferences into what the about box shows and does. FromPreferences copies
 * them from DeskTop into a plain value, and the link and delay functions work on that value alone.
 * The logo and font functions only compute from sizes the caller supplies. RunOEMAddOn stands
 * apart: it loads a library, calls its entries in a fixed order and unloads it.
 */
#include "core/AboutBranding.h"

#include "core/FilePaths.h"
#include "core/OutsideServerSettings.h"
#include "core/TDeskTop.h"
#include "platform/AutoRegistry.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <dlfcn.h>

namespace {

constexpr int kLogoLeft = 11, kLogoTop = 272, kLogoWidth = 150, kLogoHeight = 80;
constexpr int kMaxLinkWidth = 150;
constexpr const char* kAddOnFile = "libvoraoem.so";

}  // namespace

AboutBranding AboutBranding::FromPreferences() {
  AboutBranding branding;
  branding.bOEM = DeskTop.bOEM;
  if (!branding.bOEM)
    return branding;
  branding.logoPath = FindFileByRealName(DeskTop.sOEMLogo);
  branding.title = DeskTop.sOEMTitle;
  branding.linkText = DeskTop.sOEMHttp;
  branding.linkAction = DeskTop.sOEMHttpAction;
  branding.timeOutSeconds = DeskTop.nOEMTimeOut;
  return branding;
}

QUrl HttpsUrl(const QString& text) {
  QString address = text.trimmed();
  if (address.startsWith(QLatin1String("http://"), Qt::CaseInsensitive))
    address = address.mid(7);
  else if (address.startsWith(QLatin1String("https://"), Qt::CaseInsensitive))
    address = address.mid(8);
  else if (address.contains(QLatin1String("://")))
    return {};
  // An empty text leaves a scheme without a host, which the host test turns into the invalid URL.
  const QUrl url(QStringLiteral("https://") + address, QUrl::StrictMode);
  return url.isValid() && !url.host().isEmpty() ? url : QUrl();
}

QUrl AboutLinkUrl(const AboutBranding& branding, const QString& makerAddress) {
  if (!branding.bOEM)
    return HttpsUrl(makerAddress);
  return HttpsUrl(branding.linkAction.isEmpty() ? branding.linkText : branding.linkAction);
}

std::optional<int> OEMAddOnDelayMs(const AboutBranding& branding) {
  if (!branding.bOEM || branding.timeOutSeconds <= 0)
    return std::nullopt;
  // A day is more than anybody keeps the box open; the bound keeps the milliseconds in range.
  return std::min(branding.timeOutSeconds, 24 * 3600) * 1000;
}

TRect OEMLogoRect(QSize picture) {
  // An unusable size gives an empty rectangle at the frame's corner and keeps the divisions below
  // from dividing by zero.
  if (picture.width() <= 0 || picture.height() <= 0)
    return TRect(kLogoLeft, kLogoTop, kLogoLeft, kLogoTop);
  // The width is filled first and the height follows. A 300 x 200 picture gives 150 x 100, which
  // is too high, so it becomes 120 x 80 and is centred with its left edge at 11 + 15 = 26. The
  // 64-bit products cannot overflow for large pictures.
  QSize size(kLogoWidth, int(qint64(picture.height()) * kLogoWidth / picture.width()));
  if (size.height() > kLogoHeight)
    size = QSize(int(qint64(picture.width()) * kLogoHeight / picture.height()), kLogoHeight);
  const int left = kLogoLeft + (kLogoWidth - size.width()) / 2;
  const int top = kLogoTop + (kLogoHeight - size.height()) / 2;
  return TRect(left, top, left + size.width(), top + size.height());
}

std::pair<int, bool> OEMLinkFontHeight(const std::function<int(int height, bool bArial)>& widthAt) {
  if (widthAt(10, false) <= kMaxLinkWidth)
    return {10, false};
  for (int height = 9; height > 5; --height)
    if (widthAt(height, true) <= kMaxLinkWidth)
      return {height, true};
  // Height 5 is not measured, since it is the answer whether it fits or not.
  return {5, true};
}

void RunOEMAddOn(int languageId, HWND window, bool bWithProduct) {
  for (const QString& folder : AutoRegistry::Instance().ServerFolders()) {
    const QString path = QDir(folder).filePath(QLatin1String(kAddOnFile));
    if (!QFileInfo(path).isFile())
      continue;
    // RTLD_NOW makes a library with unresolved functions fail here instead of in the middle of a
    // call.
    void* library = dlopen(QFile::encodeName(path).constData(), RTLD_NOW | RTLD_LOCAL);
    // The first folder that has the file ends the search, even when the library does not load.
    if (!library)
      return;
    if (auto prepare = reinterpret_cast<void (*)(qint32, quintptr)>(dlsym(library, "Prepare")))
      prepare(languageId, quintptr(window));
    if (bWithProduct)
      if (auto setProduct = reinterpret_cast<void (*)(qint32, qint32)>(dlsym(library, "SetProduct")))
        setProduct(OutsideServerSettings::kProduct, 2);
    if (auto show = reinterpret_cast<void (*)()>(dlsym(library, "Show")))
      show();
    // The add-on must be finished when Show returns: unloading may remove its code, so no thread
    // or callback of it may still run.
    dlclose(library);
    return;
  }
}
