/*
 * Passes document work on to the VoraOpen functions, adding what the program knows: server
 * settings, the plain-http switch, the main window and the silent-error state. ToLocal and ToWeb
 * refresh the window and the silent state before each transfer, while the other calls go straight
 * through.
 */
#include "core/TVoraOpenSave.h"

#include "core/DeskTopSettings.h"
#include "core/OutsideServerSettings.h"
#include "core/TDeskTop.h"
#include "core/TSilentError.h"
#include "outside/open/VoraOpen.h"

TVoraOpenSave VoraOpenSave;

int TVoraOpenSave::Init() {
  const ::OutsideServerSettings& settings = ServerSettings();
  // The switch is read and handed over before VoraOpen::Init, so it is already in place when the
  // library starts.
  DeskTopSettings::ReadAgain(DeskTop, &TDeskTop::bAllowPlainHttpDocuments);
  VoraOpen::SetPlainHttpAllowed(DeskTop.bAllowPlainHttpDocuments);
  return VoraOpen::Init(::OutsideServerSettings::kProduct, settings.languageId, settings.helpFile);
}

int TVoraOpenSave::OpenFileDialog(TVoraOpenSaveDataExTag& data) { return VoraOpen::VoraFileOpenDialog(data); }

int TVoraOpenSave::SaveFileDialog(TVoraOpenSaveDataExTag& data) { return VoraOpen::VoraFileSaveDialog(data); }

int TVoraOpenSave::Close(const QString& path) { return VoraOpen::VoraFileClose(path, QString()); }

int TVoraOpenSave::FileExist(const QString& path) { return VoraOpen::VoraFileExists(path); }

void TVoraOpenSave::Release() { VoraOpen::VOpenRelease(); }

void TVoraOpenSave::PrepareLibraryDialogs() {
  // Without a main window neither call is made, and the library keeps the parent and silent mode
  // it was last given.
  if (const HWND mainWindow = ServerSettings().mainWindow) {
    SetParent(mainWindow);
    SetSilentMode(bSilentError);
  }
}

int TVoraOpenSave::ToLocal(const QString& webPath, QString& local, int* flags) {
  PrepareLibraryDialogs();
  return VoraOpen::VoraFileOpen(webPath, local, flags);
}

int TVoraOpenSave::ToWeb(const QString& localPath, const QString& webPath) {
  PrepareLibraryDialogs();
  return VoraOpen::VoraFileSave(localPath, webPath);
}

bool TVoraOpenSave::IsWebFile(const QString& text) { return VoraOpen::IsWebLocation(text); }

bool TVoraOpenSave::IsWebFile(const QByteArray& text) { return IsWebFile(QString::fromLatin1(text)); }

int TVoraOpenSave::GetLastError(QString& text) {
  const QString last = VoraOpen::VGetLastError();
  if (last.size() < 1)
    return 0;
  text = last;
  return int(last.size());
}

void TVoraOpenSave::SetParent(quintptr window) { VoraOpen::VSetParent(window); }

void TVoraOpenSave::SetSilentMode(int flag) { VoraOpen::VSetSilentMode(flag != 0); }

int TVoraOpenSave::GetAcess(int access, const QString& path) {
  return path.isEmpty() ? -1 : VoraOpen::VoraGetAccess(path, access);
}
