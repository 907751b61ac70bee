#include "platform/MessageBox.h"

#include <cstdio>

namespace {

MessageBoxHandler& handler() {
  static MessageBoxHandler h;
  return h;
}

std::function<void(unsigned)>& beepHandler() {
  static std::function<void(unsigned)> h;
  return h;
}

}  // namespace

int MessageBox(HWND owner, const QString& text, const QString& caption, unsigned style) {
  if (handler())
    return handler()(owner, text, caption, style);
  std::fprintf(stderr, "%s: %s\n", caption.toLocal8Bit().constData(), text.toLocal8Bit().constData());
  return IDOK;
}

void SetMessageBoxHandler(MessageBoxHandler h) { handler() = std::move(h); }

void MessageBeep(unsigned type) {
  if (beepHandler())
    beepHandler()(type);
}

void SetMessageBeepHandler(std::function<void(unsigned)> h) { beepHandler() = std::move(h); }
