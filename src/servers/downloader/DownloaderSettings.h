#pragma once
// The downloader's settings: the serial port, whether the terminal files are deleted after a
// complete download, and how the BASIC program is written. They live as REG_DWORD values in the
// OEM row's downloader key below the user root (OemRows::DownloaderKey), read when a download
// starts and written when it ends.
//
// Loading reads the seven port and delete values first; when any of them is missing, not a
// REG_DWORD or outside its list, all seven take their defaults and IncludeComments turns off,
// while ValFileLimit keeps the value it has. Otherwise a bad IncludeComments reads as false and a
// bad ValFileLimit as 5. A key that cannot be opened changes nothing.

#include <QString>

struct DownloaderSettings {
  static constexpr int kPortCount = 32;  // COM1 to COM32
  static constexpr int kBitRateCount = 13;
  static constexpr int kParityCount = 5;
  static constexpr int kDataBitsCount = 4;
  static constexpr int kDefaultValFileLimit = 5;

  bool DeleteFiles = true;
  int PortNumber = 0;
  int BitRate = 6;  // 9600 bit/s
  int Parity = 0;
  int DataBits = 3;  // 8 data bits
  int HwHandShaking = 0;
  int SwHandShaking = 0;
  bool IncludeComments = false;
  int ValFileLimit = kDefaultValFileLimit;

  // The bit rate of a BitRate index.
  static int BitsPerSecond(int index);
};

// Whether the key could be opened.
bool LoadDownloaderSettings(int oemRow, DownloaderSettings& settings);
bool SaveDownloaderSettings(int oemRow, const DownloaderSettings& settings);
