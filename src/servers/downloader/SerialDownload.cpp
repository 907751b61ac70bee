/*
 * Has the terminal's files built and sends them one after another over the serial port. For each
 * file SendFileToTerminal opens the port afresh, applies the job's settings and pushes the bytes
 * through SendBytes. The first failure ends the run, so later files stay unsent and nothing is
 * deleted. Only after the last file come the optional deletion, a pause and the completion status.
 */
#include "servers/downloader/SerialDownload.h"

#include "platform/Registry.h"
#include "servers/common/OemRows.h"

#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QSerialPort>
#include <QTimer>

namespace {

constexpr QSerialPort::DataBits kDataBits[] = {QSerialPort::Data5, QSerialPort::Data6, QSerialPort::Data7,
                                               QSerialPort::Data8};
constexpr QSerialPort::Parity kParities[] = {QSerialPort::NoParity, QSerialPort::OddParity, QSerialPort::EvenParity,
                                             QSerialPort::MarkParity, QSerialPort::SpaceParity};

// Hardware handshaking wins when both are switched on.
QSerialPort::FlowControl FlowControl(const DownloaderSettings& settings) {
  if (settings.HwHandShaking)
    return QSerialPort::HardwareControl;
  return settings.SwHandShaking ? QSerialPort::SoftwareControl : QSerialPort::NoFlowControl;
}

bool OpenPort(QSerialPort& port, const DownloadJob& job) {
  const DownloaderSettings& settings = job.Settings;
  port.setPortName(PortDevice(job.OemRow, settings.PortNumber));
  if (!port.open(QIODevice::ReadWrite))
    return false;
  // One refused setting fails the whole opening. Indexes outside the tables are clamped, not
  // refused: a DataBits of 9 becomes the last entry, Data8.
  return port.setBaudRate(DownloaderSettings::BitsPerSecond(settings.BitRate)) &&
         port.setDataBits(kDataBits[std::clamp(settings.DataBits, 0, DownloaderSettings::kDataBitsCount - 1)]) &&
         port.setParity(kParities[std::clamp(settings.Parity, 0, DownloaderSettings::kParityCount - 1)]) &&
         port.setStopBits(QSerialPort::OneStop) && port.setFlowControl(FlowControl(settings));
}

bool SendBytes(QSerialPort& port, const QByteArray& bytes) {
  // Waiting after each byte applies the timeout to a single byte, not the whole file. Bytes before
  // a failure are already out; an empty file counts as sent.
  for (char byte : bytes) {
    if (port.write(&byte, 1) != 1 || !port.waitForBytesWritten(TerminalDownload::kWriteTimeoutMs))
      return false;
  }
  return true;
}

}  // namespace

QString PortDevice(int oemRow, int portNumber) {
  // portNumber counts from 0: 0 looks up the value "COM1" and falls back to /dev/ttyS0.
  const QString name = QStringLiteral("COM%1").arg(portNumber + 1);
  const std::optional<RegistryKey> key = RegistryKey::open(
      RegistryRoot::CurrentUser, OemRows::Instance().DownloaderKey(oemRow), RegistryKey::Access::Read, false);
  const std::optional<RegistryValue> device = key ? key->value(name) : std::nullopt;
  // Only a string below /dev/ without ".." replaces the default; any other value is ignored
  // without a message.
  if (device && device->type == RegistryType::String && device->text.startsWith(QStringLiteral("/dev/")) &&
      !device->text.contains(QStringLiteral("..")))
    return device->text;
  return QStringLiteral("/dev/ttyS%1").arg(portNumber);
}

bool TerminalDownload::DownloadFiles() {
  TerminalFiles files(job_);
  if (!files.BuildDownloadFiles())
    return false;
  for (const QString& path : files.ToSend()) {
    SetStatus(job_.Tr(SerialTexts::kDownloading) + QStringLiteral("... ") + QFileInfo(path).fileName() +
              QStringLiteral("...."));
    if (!SendFileToTerminal(path))
      return false;
  }
  SetStatus(QString());
  if (job_.Settings.DeleteFiles)
    DeleteFiles(files.ToSend());
  // A local event loop keeps timers and window events running during the pause, which a plain
  // sleep would block.
  QEventLoop pause;
  QTimer::singleShot(kCompletePauseMs, &pause, &QEventLoop::quit);
  pause.exec();
  SetStatus(job_.Tr(SerialTexts::kComplete));
  return true;
}

bool TerminalDownload::SendFileToTerminal(const QString& path) {
  QFile file(path);
  QSerialPort port;
  const bool sent = file.open(QIODevice::ReadOnly) && OpenPort(port, job_) && SendBytes(port, file.readAll());
  // Closed before the report, so the port is not held while the error is being shown.
  port.close();
  if (!sent)
    job_.Report(job_.Tr(SerialTexts::kSendError), job_.Tr(SerialTexts::kErrorCaption));
  return sent;
}

void TerminalDownload::SetStatus(const QString& text) const {
  if (status_)
    status_(text);
}

void TerminalDownload::DeleteFiles(const QStringList& sent) const {
  SetStatus(job_.Tr(SerialTexts::kDeleting) + QStringLiteral("..."));
  for (const QString& path : sent)
    QFile::remove(path);
  // These two are removed by name, whether or not they were in the sent list. Results are ignored,
  // so a file that is missing or cannot be deleted does not fail the download.
  QFile::remove(job_.BaseFile(".cnt"));
  QFile::remove(job_.BaseFile(".tmp"));
}
