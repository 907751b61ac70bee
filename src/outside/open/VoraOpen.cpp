#include "outside/open/VoraOpen.h"

#include "outside/open/FileDialogs.h"
#include "outside/open/WebTransfer.h"
#include "platform/FileReplace.h"
#include "platform/Folders.h"
#include "platform/OnDemandLibrary.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTimer>
#include <QUrl>

#include <algorithm>
#include <cerrno>
#include <memory>
#include <vector>

#include <unistd.h>

namespace VoraOpen {
namespace {

// A web document's local copy: the folder that holds it lives until the document is closed.
struct LocalCopy {
  QString webPath;
  QString file;
  std::unique_ptr<QTemporaryDir> folder;
};

struct LibraryState {
  bool bPlainHttpAllowed = false;
  QString lastError;
  std::vector<LocalCopy> localCopies;
};

LibraryState& state() {
  static LibraryState s;
  return s;
}

constexpr int kTimeoutMs = 60'000;

// The URL of a web location, or an invalid URL (with the reason kept) when it may not be used.
QUrl webUrl(const QString& path) {
  const QUrl url(path.trimmed(), QUrl::StrictMode);
  const QString scheme = url.scheme().toLower();
  if (!url.isValid() || url.host().isEmpty() || (scheme != "https" && scheme != "http")) {
    SetLastError(QStringLiteral("\"%1\" is not a web location.").arg(path));
    return {};
  }
  if (scheme == "http" && !state().bPlainHttpAllowed) {
    SetLastError(QStringLiteral("\"%1\" is not a secure (https) location; plain http is switched off in the settings.")
             .arg(path));
    return {};
  }
  return url;
}

// The module that runs web requests, beside the program's own file, loaded on the first request.
OnDemandLibrary& WebModule() {
  static OnDemandLibrary module(OnDemandLibrary::BesideProgram(kWebTransferModule),
                                QStringLiteral("The program's web module"));
  return module;
}

// Runs one request to its end. body receives the reply's content (up to kMaxDocumentBytes) when
// given. 0 on a 2xx status.
int perform(const QUrl& url, const QByteArray& verb, const QByteArray* upload, QByteArray* body) {
  QString error;
  if (!WebModule().Open(&error))
    return SetLastError(error);
  const auto transfer = reinterpret_cast<WebTransferEntry>(WebModule().Function(kWebTransferEntry));
  switch (transfer({url, verb, upload, body, kMaxDocumentBytes, kTimeoutMs}, &error)) {
    case WebTransferEnd::Done:
      return 0;
    case WebTransferEnd::TooLarge:
      return SetLastError(QStringLiteral("The document at \"%1\" is larger than this program accepts.").arg(url.toString()));
    case WebTransferEnd::Failed:
      break;
  }
  return SetLastError(QStringLiteral("\"%1\": %2").arg(url.toString(), error));
}

// The file name a fetched document is stored under: the last part of the URL's path.
QString localName(const QUrl& url) {
  const QString name = url.fileName();
  return name.isEmpty() || name == "." || name == ".." ? QStringLiteral("download") : name;
}

}  // namespace

int Init(int, int, const QString&) {
  state().lastError.clear();
  return 0;
}

void SetPlainHttpAllowed(bool allowed) { state().bPlainHttpAllowed = allowed; }
void VSetParent(quintptr) {}
void VSetSilentMode(bool) {}
void VOpenRelease() { state().localCopies.clear(); }

int VoraFileExists(const QString& path) {
  if (!path.contains(QLatin1String("://")))
    return QFileInfo::exists(path) ? 0 : SetLastError(QStringLiteral("\"%1\" does not exist.").arg(path));
  const QUrl url = webUrl(path);
  return url.isValid() ? perform(url, "HEAD", nullptr, nullptr) : 1;
}

int VoraFileOpen(const QString& webPath, QString& localPath, int* flags) {
  // A local file is its own local copy; one this user may not write can be had read-only only.
  if (!IsWebLocation(webPath)) {
    localPath = webPath;
    if (flags && QFileInfo::exists(webPath) && VoraGetAccess(webPath, 2) != 0)
      *flags = 1;
    return 0;
  }
  const QUrl url = webUrl(webPath);
  if (!url.isValid())
    return 1;
  QByteArray content;
  if (perform(url, "GET", nullptr, &content) != 0)
    return 1;
  auto folder = std::make_unique<QTemporaryDir>(Folders::temporaryFolder() + "/tandrel-web-XXXXXX");
  if (!folder->isValid())
    return SetLastError(QStringLiteral("No local folder for \"%1\": %2").arg(webPath, folder->errorString()));
  const QString local = folder->filePath(localName(url));
  QString error;
  if (!FileReplace::write(local, content, &error))
    return SetLastError(QStringLiteral("Cannot keep a local copy of \"%1\": %2").arg(webPath, error));
  localPath = local;
  state().localCopies.push_back({webPath, local, std::move(folder)});
  return 0;
}

int VoraFileSave(const QString& localPath, const QString& webPath) {
  const QUrl url = webUrl(webPath);
  if (!url.isValid())
    return 1;
  QFile file(localPath);
  if (file.size() > kMaxDocumentBytes || !file.open(QIODevice::ReadOnly))
    return SetLastError(QStringLiteral("Cannot read \"%1\".").arg(localPath));
  const QByteArray content = file.readAll();
  return perform(url, "PUT", &content, nullptr);
}

int VoraFileClose(const QString& path, const QString&) {
  std::vector<LocalCopy>& copies = state().localCopies;
  auto copy = std::find_if(copies.begin(), copies.end(), [&](const LocalCopy& c) { return c.file == path; });
  if (copy == copies.end())
    copy = std::find_if(copies.begin(), copies.end(), [&](const LocalCopy& c) { return c.webPath == path; });
  if (copy != copies.end())
    copies.erase(copy);
  return 0;
}

int VoraGetAccess(const QString& path, int access) {
  int mode = F_OK;
  if (access & 1)
    mode |= R_OK;
  if (access & 2)
    mode |= W_OK;
  return ::access(QFile::encodeName(path).constData(), mode) == 0 ? 0 : errno;
}

QString VGetLastError() { return state().lastError; }

int SetLastError(const QString& text) {
  state().lastError = text;
  return 1;
}

}  // namespace VoraOpen
