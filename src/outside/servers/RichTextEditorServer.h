#pragma once
// Stand-in of the maker's rich-text editor "vRichEdit5.RichTextEditor": Edit shows the document
// (RTF, or plain text) in an editor window and gives back the edited document as RTF. Without an
// editor window (no user interface installed, as for automation clients and unattended runs) Edit
// answers cancelled and leaves the document as it is. The three display properties are kept and
// have no effect.

#include "platform/AutoObject.h"
#include "platform/WindowHandle.h"

#include <functional>

class RichTextEditorServer : public AutoMemberTable {
public:
  static constexpr qint32 kCancelled = 0, kAccepted = 1;

  // Shows the editor over the document, which it replaces by the edited RTF on kAccepted.
  using Editor = std::function<qint32(HWND owner, QString& document)>;
  static void SetEditor(Editor editor);

  RichTextEditorServer();

private:
  qint32 showFixedSize_ = 0;
  qint32 printerIsMultiColor_ = 0;
  qint32 multiColor_ = 0;
};
