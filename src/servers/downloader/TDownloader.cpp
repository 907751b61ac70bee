/*
 * Answers the automation calls Init and Download. The row, the language index and the last
 * settings sit in one static state shared by all TDownloader objects, so an Init on one object
 * changes them for the others too, while the dictionary it opens belongs to that object alone.
 * Download loads the settings, passes a job to the installed window function and saves what the
 * window left in the job.
 */
#include "servers/downloader/TDownloader.h"

#include "platform/MessageBox.h"
#include "servers/common/GuardedCall.h"
#include "servers/common/OemRows.h"
#include "servers/common/ServerLanguages.h"

namespace {

// An empty function stands for no window; SetWindow(nullptr) brings that back.
TDownloader::Window& InstalledWindow() {
  static TDownloader::Window window;
  return window;
}

// What the loaded server keeps between calls: the caller of Init, and the settings, whose
// ValFileLimit outlives a failed read of the registry.
struct ServerState {
  int OemRow = OemRows::kDesignerRow;
  int LanguageIndex = 1;
  DownloaderSettings Settings;
};

ServerState& State() {
  static ServerState state;
  return state;
}

}  // namespace

void TDownloader::SetWindow(Window window) { InstalledWindow() = std::move(window); }

TDownloader::TDownloader() {
  const AutoParam number = AutoIn(AutoType::Long);
  const AutoParam text = AutoIn(AutoType::String);
  AddMethod(QStringLiteral("Download"), kDownloadId, {text, text, number}, [this](AutoArgs& a) {
    return GuardedCall([&] {
      return AutoVariant(qint32(Download(a[0].ToString(), a[1].ToString(), static_cast<HWND>(a[2].ToLong()))));
    });
  });
  AddMethod(QStringLiteral("Init"), kInitId, {number, number, text}, [this](AutoArgs& a) {
    return GuardedCall([&] {
      Init(a[0].ToLong(), a[1].ToLong(), a[2].ToString());
      return AutoVariant();
    });
  });
}

void TDownloader::Init(int oem, int transId, const QString&) {
  // An unknown row fails here, before anything changes.
  OemRows::Instance().ProductKey(oem);
  dm_->Dictionary.Open();
  // Written last: if opening the dictionary throws, the earlier row and language stay in force.
  State().OemRow = oem;
  State().LanguageIndex = transId;
}

int TDownloader::Download(const QString& labelPath, const QString& labelName, HWND handle) {
  ServerState& state = State();
  TDictionary& dictionary = dm_->Dictionary;
  dictionary.SetLanguage(GetLanguageDictionaryId(state.LanguageIndex));
  LoadDownloaderSettings(state.OemRow, state.Settings);
  if (labelName.isEmpty())
    MessageBox(handle, dictionary.Translate(QString::fromLatin1(kEmptyLabel)), QString(), MB_OK);

  DownloadJob job;
  // "/tmp/out" becomes "/tmp/out/", and the name "Shipping01" gives the base name "Shippin".
  job.LabelFolder = DownloadJob::FolderOf(labelPath);
  job.LabelName = labelName;
  job.BaseName = DownloadJob::BaseNameOf(labelName);
  job.OemRow = state.OemRow;
  job.Settings = state.Settings;
  job.Translate = [&dictionary](const QString& text) { return dictionary.Translate(text); };

  // The job is a local of this call, so the window function must be done with it when it returns.
  const int result = InstalledWindow() ? InstalledWindow()(DownloaderRequest{handle, &dictionary, &job}) : kCancelled;
  // Copied back whatever the result, so settings changed before a cancel are saved too.
  state.Settings = job.Settings;
  SaveDownloaderSettings(state.OemRow, state.Settings);
  return result;
}
