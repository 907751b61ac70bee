#pragma once
// The open/save library: documents at web locations fetched to local copies and written back, and
// the access check of a path. A web location is fetched over https with the peer's certificate
// checked; plain http only after SetPlainHttpAllowed(true). Results are 0 on success; the text of
// the last failure is kept for VGetLastError.

#include <QString>

namespace VoraOpen {

// Starts the library for a product, a user-interface language and a help file. Always 0.
int Init(int product, int languageId, const QString& helpFile);
// Whether plain http locations may be read and written (off by default).
void SetPlainHttpAllowed(bool allowed);
// Reserved for the library's own dialogs: their owner window and whether they stay hidden.
void VSetParent(quintptr window);
void VSetSilentMode(bool silent);
// Removes the local copies this process fetched.
void VOpenRelease();

// 0 when the file exists at its local or web location, otherwise non-zero.
int VoraFileExists(const QString& path);
// Fetches a web document into a fresh local folder; localPath receives the local file. A local
// path is given back as it is, and flags (when given) becomes 1 for an existing file this user may
// not write.
int VoraFileOpen(const QString& webPath, QString& localPath, int* flags);
// Writes a local file back to its web location (HTTP PUT).
int VoraFileSave(const QString& localPath, const QString& webPath);
// Removes the local copy of a closed web document: path names the copy, or its web location (the
// copy of that location fetched first). Anything else is left alone. Always 0.
int VoraFileClose(const QString& path, const QString& reserved);
// 0 when the file system grants the access (1 read, 2 write, 3 both; 0 existence); otherwise the
// system's error number.
int VoraGetAccess(const QString& path, int access);

// The text of the last failure (empty when none).
QString VGetLastError();
// Keeps text as the last failure and gives 1; for the library's own parts.
int SetLastError(const QString& text);

// The largest document fetched from a web location.
inline constexpr qint64 kMaxDocumentBytes = 256LL * 1024 * 1024;

}  // namespace VoraOpen
