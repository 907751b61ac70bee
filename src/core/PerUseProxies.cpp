/*
 * Turns typed calls into calls by member number on an automation object. Each method packs its
 * arguments in order into variants and, where there is an answer, converts it to an integer or a
 * text. The numbers and the argument order are the contract with the server, so neither can change
 * on this side alone. Edit and Open also get text back through an argument, so they keep the
 * argument list in a local variable and read it after the call.
 */
#include "core/PerUseProxies.h"

qint32 TIQuickPrintDialogProxy::Init(qint32 product, qint32 languageId, const QString& helpFile) const {
  return Call(1, {AutoVariant(product), AutoVariant(languageId), AutoVariant(helpFile)}).ToLong();
}

// The owner window travels as a 32-bit integer. The two objects are taken by value and moved into
// the argument list, so they are not copied a second time.
qint32 TIQuickPrintDialogProxy::Execute(HWND owner, const QString& jobText, AutoObjectPtr document,
                                        AutoObjectPtr variables, qint32 storeRecall) const {
  return Call(2, {AutoVariant(qint32(owner)), AutoVariant(jobText), AutoVariant(std::move(document)),
                  AutoVariant(std::move(variables)), AutoVariant(storeRecall)})
      .ToLong();
}

QString TIQuickPrintDialogProxy::GetDialogData() const { return Call(3).ToString(); }
void TIQuickPrintDialogProxy::GetDialogDataEx(QString& jobText) const { CallWithText(201, {}, jobText); }

qint32 TIQuickPrintDialogProxy::SetStoreVaiablesList(AutoObjectPtr variables) const {
  return Call(202, {AutoVariant(std::move(variables))}).ToLong();
}

qint32 TIQuickPrintDialogProxy::ClearStoreVariablesList() const { return Call(203).ToLong(); }

qint32 TIQuickPrintDialogProxy::SetRecallVaiablesList(AutoObjectPtr variables) const {
  return Call(204, {AutoVariant(std::move(variables))}).ToLong();
}

qint32 TIQuickPrintDialogProxy::ClearRecallVariablesList() const { return Call(205).ToLong(); }

void TIUtilitiesProxy::CreateShortCut(const QString& shortcutPath, const QString& target, const QString& arguments,
                                      const QString& workingFolder, qint32 showCommand, const QString& iconFile,
                                      qint32 iconIndex) const {
  // The answer is dropped, so the caller gets no result to test.
  Call(1, {AutoVariant(shortcutPath), AutoVariant(target), AutoVariant(arguments), AutoVariant(workingFolder),
           AutoVariant(showCommand), AutoVariant(iconFile), AutoVariant(iconIndex)});
}

qint32 TIRichEditorProxy::Init(qint32 product, qint32 languageId, const QString& helpFile) const {
  return Call(1, {AutoVariant(product), AutoVariant(languageId), AutoVariant(helpFile)}).ToLong();
}

qint32 TIRichEditorProxy::Edit(HWND owner, const QString& text, QString& richText) const {
  // The current richText goes in as the third argument, and the same element is read back after
  // the call.
  AutoArgs args{AutoVariant(qint32(owner)), AutoVariant(text), AutoVariant(richText)};
  const qint32 result = Invoke(2, AutoCallKind::Method, args).ToLong();
  // Copied back whatever the result, unlike the file name in TIClipArtBrowserProxy::Open; a caller
  // has to test the result before using the text.
  richText = args[2].ToString();
  return result;
}

// This and the next two set properties through Put instead of calling methods; the switches travel
// as integers.
void TIRichEditorProxy::SetShowFixedSize(qint32 on) const { Put(3, AutoVariant(on)); }
void TIRichEditorProxy::SetbPrinterIsMultiColor(qint32 on) const { Put(4, AutoVariant(on)); }
void TIRichEditorProxy::SetMultiColor(qint32 on) const { Put(5, AutoVariant(on)); }

// The language id comes first here and the product row second, the reverse of the other two Init
// methods. Both are qint32, so swapped arguments would still compile.
qint32 TIClipArtBrowserProxy::Init(qint32 languageId, qint32 oemRow, const QString& rootFolder) const {
  return Call(kInitId, {AutoVariant(languageId), AutoVariant(oemRow), AutoVariant(rootFolder)}).ToLong();
}

qint32 TIClipArtBrowserProxy::Open(HWND parent, QString& fileName) const {
  AutoArgs args{AutoVariant(qint32(parent)), AutoVariant(fileName)};
  const qint32 result = Invoke(kOpenId, AutoCallKind::Method, args).ToLong();
  // Only a non-zero result replaces the caller's path, so a cancelled dialog leaves it as it was.
  if (result != 0)
    fileName = args[1].ToString();
  return result;
}
