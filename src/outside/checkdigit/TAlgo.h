#pragma once
// The check-digit library: a table of named algorithms that compute the check characters of a value.
// Callers look an algorithm up by name (GetID), ask how many characters it appends (GetCDLen) and
// compute them (Calc).

#include "platform/WindowHandle.h"

#include <QString>

#include <functional>
#include <optional>
#include <string>

class TAlgo {
public:
  // Remembers the system folder; the algorithms themselves are built in. Always 0.
  int Setup(const QString& systemFolder, const void* resourceModule = nullptr);

  // The algorithm's number, or -1 for a name the library does not know (names compare without case).
  int GetID(const std::string& name) const;
  // The number of check characters the algorithm appends; 0 for an unknown number.
  int GetCDLen(int id) const;
  // Writes the check characters of the zero-terminated data into out, zero-terminated and never more
  // than outSize bytes. The data is left as it is. Returns 0, or kInvalidAlgorithm / kInvalidData with
  // out left empty.
  int Calc(int id, char* data, unsigned char* out, int outSize) const;

  // The number of algorithms; their numbers run from 0 to one less.
  int GetCount() const;
  // The algorithm's name; empty for an unknown number.
  QString GetName(int id) const;
  // The check characters of value (Latin-1) for the algorithm; nothing when the value does not suit it.
  std::optional<QString> Check(int id, const QString& value) const;

  // The algorithm dialog: every algorithm of the library tried on a value the user types, the
  // algorithm selected first (-1: none). The user interface installs it; without one nothing shows.
  using AlgorithmDialog = std::function<void(HWND owner, const TAlgo& algo, int selected)>;
  static void SetAlgorithmDialog(AlgorithmDialog dialog);
  void Manipulate(HWND owner, int selected) const;

  static constexpr int kInvalidAlgorithm = 1;
  static constexpr int kInvalidData = 2;

private:
  QString systemFolder_;
};
