#pragma once
// Client proxies that callers make, bind, use and destroy within one operation: the quick-print
// dialog, the utilities, the rich-text editor and the clip-art gallery.

#include "platform/TAutoProxy.h"
#include "platform/WindowHandle.h"

class TIQuickPrintDialogProxy : public TAutoProxy {
public:
  qint32 Init(qint32 product, qint32 languageId, const QString& helpFile) const;
  // 0: cancelled; 1 and 2: confirmed.
  qint32 Execute(HWND owner, const QString& jobText, AutoObjectPtr document, AutoObjectPtr variables,
                 qint32 storeRecall) const;
  QString GetDialogData() const;
  void GetDialogDataEx(QString& jobText) const;
  qint32 SetStoreVaiablesList(AutoObjectPtr variables) const;
  qint32 ClearStoreVariablesList() const;
  qint32 SetRecallVaiablesList(AutoObjectPtr variables) const;
  qint32 ClearRecallVariablesList() const;
};

class TIUtilitiesProxy : public TAutoProxy {
public:
  void CreateShortCut(const QString& shortcutPath, const QString& target, const QString& arguments,
                      const QString& workingFolder, qint32 showCommand, const QString& iconFile,
                      qint32 iconIndex) const;
};

class TIRichEditorProxy : public TAutoProxy {
public:
  qint32 Init(qint32 product, qint32 languageId, const QString& helpFile) const;
  // 0: the user cancelled; otherwise richText holds the edited text.
  qint32 Edit(HWND owner, const QString& text, QString& richText) const;
  void SetShowFixedSize(qint32 on) const;
  void SetbPrinterIsMultiColor(qint32 on) const;
  void SetMultiColor(qint32 on) const;
};

// The clip-art gallery "pondrel.ClipArtBrowser", bound for one Init and at most one Open.
class TIClipArtBrowserProxy : public TAutoProxy {
public:
  static constexpr int kInitId = 1;
  static constexpr int kOpenId = 2;

  qint32 Init(qint32 languageId, qint32 oemRow, const QString& rootFolder) const;
  // Not 0 when the user chose a picture, whose path is then in fileName; fileName is left as it
  // was otherwise.
  qint32 Open(HWND parent, QString& fileName) const;
};
