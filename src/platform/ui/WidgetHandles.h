#pragma once
// The widgets that window handles name. A handle is either one of the handle registry
// (platform/WindowHandles.h), which the program's child windows have so that they stay out of the
// display server, or a native window's id (winId), which top-level windows may give; both are found
// here. Inline, so that the server libraries, which carry no widget layer of the platform, find
// the program's windows too.

#include "platform/WindowHandles.h"

#include <QApplication>
#include <QWidget>

// The live widget the handle names; null for 0, a destroyed window and a number that names none.
inline QWidget* FindWidget(HWND handle) {
  if (!handle)
    return nullptr;
  if (QObject* window = WindowHandles::Find(handle))
    return qobject_cast<QWidget*>(window);
  return QWidget::find(static_cast<WId>(handle));
}

// The window a dialog of the owner opens over: the owner's widget; the active window for 0 or a
// handle that names no widget.
inline QWidget* OwnerWidget(HWND owner) {
  if (QWidget* widget = FindWidget(owner))
    return widget;
  return QApplication::activeWindow();
}
