#pragma once
// The one entry for every error, warning and question of the program: ErrorHandler hands the id,
// an optional text and the details queued in ExtVoraError to the outside error server
// "VLog5.ErrorHandler", which owns the texts, the dialogs and the answers. While errors are silent
// the report goes with a silent-error object instead of a dialog, and its outcome is kept in
// SilentError. Binding or calling the server may throw AutoError; the queue is kept then.

#include "core/ErrorServerProxies.h"
#include "outside/common/TVoraContents.h"
#include "platform/WindowHandle.h"

#include <memory>

// The reported id of "an error without an id of its own".
inline constexpr int kErrorWithoutId = -2;
inline constexpr int kGeneralErrorId = 91083;

class TErrorHandlerFactory {
public:
  // Binds the error server on first use (Init and SetProduct once) and clears the details left
  // on it before every report. A failed bind or Init leaves no proxy behind, so that the next
  // report binds again.
  static TIErrorHandlerProxy* GetFactory(qint32 product, qint32 languageId, const QString& helpFile);
  static void ReleaseFactory();
  static inline std::unique_ptr<TIErrorHandlerProxy> Factory;
};

class TSilentErrorFactory {
public:
  static TISilentErrorProxy* GetFactory();
  static void ReleaseFactory();
  static inline std::unique_ptr<TISilentErrorProxy> Factory;
};

// Reports error id (-2 becomes 91083). owner 0: the main window. result receives the server's
// answer to a question and may be null. text (narrow, in the ANSI code page, may be null) goes into
// the message. Returns the server's result; the queue is empty afterwards.
long ErrorHandler(int id, HWND owner = 0, long* result = nullptr, const char* text = nullptr);
// The same with a wide text: file names and the system's reasons keep every character.
long ErrorHandler(int id, HWND owner, long* result, const QString& text);

// Tells the user of a success: the server's text of id with text inserted, shown as news and not
// reported or logged as an error. Silent errors show nothing.
void InformUser(int id, HWND owner, const QString& text);

// The server's text of a message id with the parameter inserted; returns the server's result.
long GetErrorMessage(int id, TVoraContents& out, const TVoraContents& parameter);
long GetErrorMessage(int id, TVoraContents& out);
