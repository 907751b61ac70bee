#pragma once
// The download of one label to the keyboard terminal over a serial port: the terminal files are
// built (TerminalFiles), then sent one after the other, each byte in a write of its own that must
// leave within kWriteTimeoutMs; the port is opened with the settings anew for every file and closed
// after it. A port that does not open or a byte that does not leave in time stops the download with
// one error box: the files after it are not sent and nothing is deleted. After a complete download
// the terminal files are deleted when the settings ask for it; the designer's export stays.
//
// The port COMn is the device "/dev/ttyS<n-1>", unless the downloader key holds a value "COM<n>"
// that names another device below /dev (a USB adapter or a pseudo-terminal). One stop bit.

#include "servers/downloader/TerminalFiles.h"

#include <QStringList>

#include <functional>

// The device of the port index (0 is COM1).
QString PortDevice(int oemRow, int portNumber);

namespace SerialTexts {
inline constexpr const char* kSendError = "Error sending data to the port! Please check the port settings and try again!";
inline constexpr const char* kErrorCaption = "Error";
inline constexpr const char* kDownloading = "Downloading";
inline constexpr const char* kDeleting = "Deleting files";
inline constexpr const char* kComplete = "Download complete.";
}  // namespace SerialTexts

class TerminalDownload {
public:
  static constexpr int kWriteTimeoutMs = 4000;
  static constexpr int kCompletePauseMs = 1000;

  using StatusText = std::function<void(const QString&)>;

  TerminalDownload(const DownloadJob& job, StatusText status) : job_(job), status_(std::move(status)) {}

  // Builds and sends the files; true after a complete download.
  bool DownloadFiles();
  // Sends one file's bytes; false after the error has been shown.
  bool SendFileToTerminal(const QString& path);

private:
  void SetStatus(const QString& text) const;
  void DeleteFiles(const QStringList& sent) const;

  const DownloadJob& job_;
  StatusText status_;
};
