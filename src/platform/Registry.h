#pragma once
// The registry: keys holding typed values below two roots, the current user's
// (HKEY_CURRENT_USER) and the machine's (HKEY_LOCAL_MACHINE). Key paths are written with
// backslashes ("SOFTWARE\Quendal\Corvane\5.0\DESKTOP"); key and value names are compared without
// regard to case. Each root is one text file (see docs/settings.md):
//
//   [SOFTWARE\Quendal\Corvane\5.0\DESKTOP]
//   "Labels directory"="/home/ann/Labels"
//   "Default Zoom"=dword:00000001
//   "Marks"=hex:41,42,00
//
// A change is written at once (to a temporary file renamed into place), or with the other changes of
// a batch when the batch ends; a change that leaves the values as they are writes nothing. A file
// changed by another process is read again at the next access.

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <optional>

enum class RegistryRoot { CurrentUser, LocalMachine };

// The value types this program uses, with their Windows numbers.
enum class RegistryType : quint32 { String = 1, Binary = 3, DWord = 4 };

struct RegistryValue {
  RegistryType type = RegistryType::String;
  QString text;       // String
  QByteArray bytes;   // Binary
  quint32 number = 0; // DWord

  static RegistryValue fromString(const QString& text) { return {RegistryType::String, text, {}, 0}; }
  static RegistryValue fromBinary(const QByteArray& bytes) { return {RegistryType::Binary, {}, bytes, 0}; }
  static RegistryValue fromDWord(quint32 number) { return {RegistryType::DWord, {}, {}, number}; }

  // The bytes a narrow (ANSI) query returns, without a terminating zero: the text in the ANSI code
  // page, the four bytes of a DWORD (little-endian) or the binary bytes.
  QByteArray narrowData() const;
  bool operator==(const RegistryValue& other) const = default;
};

class RegistryKey {
public:
  enum class Access { Read, ReadWrite };

  // Opens root\path. A missing key is created when create is set and the root is writable;
  // ReadWrite access needs a writable root. Nothing when the key cannot be opened so.
  static std::optional<RegistryKey> open(RegistryRoot root, const QString& path, Access access, bool create);

  RegistryRoot root() const { return root_; }
  const QString& path() const { return path_; }
  bool isWritable() const { return access_ == Access::ReadWrite; }

  std::optional<RegistryValue> value(const QString& name) const;
  bool hasValue(const QString& name) const { return value(name).has_value(); }
  QStringList valueNames() const;
  QStringList subKeyNames() const;

  // Writes fail on a key opened for reading and on a root that is not writable.
  bool setValue(const QString& name, const RegistryValue& value);
  bool deleteValue(const QString& name);

private:
  RegistryKey(RegistryRoot root, QString path, Access access)
      : root_(root), path_(std::move(path)), access_(access) {}

  RegistryRoot root_;
  QString path_;
  Access access_;
};

namespace Registry {

// The file that holds a root.
QString rootFile(RegistryRoot root);
// Whether the current user may change the root: its file (or the folder it would be made in) is
// writable.
bool isWritable(RegistryRoot root);
// While a batch lives, changes show at once but reach the files when the last open batch ends: each
// changed root is rewritten once, with every change applied to what its file then holds.
class Batch {
public:
  Batch();
  ~Batch();
  Batch(const Batch&) = delete;
  Batch& operator=(const Batch&) = delete;
};

// Removes a key with its values and sub-keys.
bool deleteKey(RegistryRoot root, const QString& path);

}  // namespace Registry

// Whether the current user may write the registry key given in the object-name form of the Windows
// security functions ("MACHINE\...", "CURRENT_USER\..."): whether its root may be written.
bool IsRegKeyWritable(const char* keyName);
