/*
 * Registers the editor's automation members as lambdas that work on one process-wide editor
 * callback and on the object's own display fields.
 */
#include "outside/servers/RichTextEditorServer.h"

namespace {
RichTextEditorServer::Editor& InstalledEditor() {
  static RichTextEditorServer::Editor editor;
  return editor;
}
}  // namespace

void RichTextEditorServer::SetEditor(Editor editor) { InstalledEditor() = std::move(editor); }

RichTextEditorServer::RichTextEditorServer() {
  using T = AutoType;
  const AutoParam number = AutoIn(T::Long), text = AutoIn(T::String);
  AddMethod("Init", 1, {number, number, text}, [](AutoArgs&) { return AutoVariant(qint32(1)); });
  AddMethod("Edit", 2, {number, text, AutoOut(T::String)}, [](AutoArgs& a) {
    QString document = a[2].ToString();
    // The empty callback is tested first, since calling an empty std::function throws. On either
    // refusal a[2] keeps the caller's document.
    if (!InstalledEditor() || InstalledEditor()(static_cast<HWND>(a[0].ToLong()), document) != kAccepted)
      return AutoVariant(kCancelled);
    a[2] = AutoVariant(document);
    return AutoVariant(kAccepted);
  });
  // Each stored handler refers to a member field of this object, so it must not outlive the
  // object.
  auto setting = [this](const char* name, int id, qint32& field) {
    AddPut(QString::fromLatin1(name), id, AutoType::Long, [&field](AutoArgs& a) {
      field = a[0].ToLong();
      return AutoVariant();
    });
  };
  setting("ShowFixedSize", 3, showFixedSize_);
  setting("bPrinterIsMultiColor", 4, printerIsMultiColor_);
  setting("MultiColor", 5, multiColor_);
}
