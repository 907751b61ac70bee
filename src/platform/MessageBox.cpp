/*
 * Passes boxes and beeps to installed handlers; without a box handler, the text is printed and an
 * answer is chosen from the style's own buttons.
 */
#include "platform/MessageBox.h"

#include <algorithm>
#include <cstdio>

namespace {

// A function-local static is constructed on first use, so a handler can be installed even during
// static initialisation.
MessageBoxHandler& handler() {
  static MessageBoxHandler h;
  return h;
}

std::function<void(unsigned)>& beepHandler() {
  static std::function<void(unsigned)> h;
  return h;
}

}  // namespace

std::vector<int> MessageBoxAnswers(unsigned style) {
  // Icon and default-button bits are masked off first: 0x24 leaves 0x4, Yes and No. Unlisted types
  // get OK alone.
  switch (style & MB_TYPEMASK) {
  case MB_OKCANCEL: return {IDOK, IDCANCEL};
  case MB_ABORTRETRYIGNORE: return {IDABORT, IDRETRY, IDIGNORE};
  case MB_YESNOCANCEL: return {IDYES, IDNO, IDCANCEL};
  case MB_YESNO: return {IDYES, IDNO};
  case MB_RETRYCANCEL: return {IDRETRY, IDCANCEL};
  default: return {IDOK};
  }
}

int UnansweredMessageBox(unsigned style) {
  const std::vector<int> answers = MessageBoxAnswers(style);
  // The order decides: Yes/No/Cancel has two refusals and gives Cancel, since IDCANCEL is tried
  // before IDNO.
  for (const int refusal : {IDCANCEL, IDNO, IDABORT})
    if (std::find(answers.begin(), answers.end(), refusal) != answers.end())
      return refusal;
  return IDOK;
}

int MessageBox(HWND owner, const QString& text, const QString& caption, unsigned style) {
  if (handler())
    return handler()(owner, text, caption, style);
  std::fprintf(stderr, "%s: %s\n", caption.toLocal8Bit().constData(), text.toLocal8Bit().constData());
  return UnansweredMessageBox(style);
}

void SetMessageBoxHandler(MessageBoxHandler h) { handler() = std::move(h); }

void MessageBeep(unsigned type) {
  if (beepHandler())
    beepHandler()(type);
}

void SetMessageBeepHandler(std::function<void(unsigned)> h) { beepHandler() = std::move(h); }
