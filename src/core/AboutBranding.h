#pragma once
// The OEM branding of the about box: with the preference "OEM" on, the box shows the reseller's
// logo, title and web address from section OTHER, its link leads to the reseller, and the
// reseller's add-on library may take over after "OEMTimeOut" seconds or a click on the logo.
// Links open over https only: a text without a scheme or with "http://" opens as "https://...",
// any other scheme opens nothing.

#include "platform/Geometry.h"
#include "platform/WindowHandle.h"

#include <QSize>
#include <QString>
#include <QUrl>

#include <functional>
#include <optional>

struct AboutBranding {
  bool bOEM = false;
  QString logoPath; // the picture file in the system folder
  QString title;
  QString linkText;   // "OEMHTTP": shown
  QString linkAction; // "OEMHTTPAction": opened, "OEMHTTP" when empty
  int timeOutSeconds = 0;

  // The branding of the preferences.
  static AboutBranding FromPreferences();
};

// The address a click on the link opens: the maker's address, or the reseller's with branding;
// an invalid URL when the text may not be opened.
QUrl AboutLinkUrl(const AboutBranding& branding, const QString& makerAddress);
QUrl HttpsUrl(const QString& text);

// The add-on's delay in milliseconds; nothing without branding or without a delay.
std::optional<int> OEMAddOnDelayMs(const AboutBranding& branding);

// The logo's place in its 150 x 80 frame at (11, 272): 150 pixels wide, or 80 high when it would
// be higher, centred.
TRect OEMLogoRect(QSize picture);

// The pixel height of the reseller's link: 10 in the interface face when its width (given by
// widthAt for a height and whether Arial is used) fits into 150 pixels, else the first of Arial
// 9 down to 5 that fits, else 5. The bool is true when Arial is to be used.
std::pair<int, bool> OEMLinkFontHeight(const std::function<int(int height, bool bArial)>& widthAt);

// Runs the reseller's add-on "libvoraoem.so" from the program's library folders: "Prepare" with
// the language id and the window, then (withProduct) "SetProduct" with 10 and 2, then "Show".
// A missing library or entry is passed over.
void RunOEMAddOn(int languageId, HWND window, bool bWithProduct);
