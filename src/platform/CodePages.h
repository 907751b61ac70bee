#pragma once
// Conversion between narrow text in a Windows code page and wide text, done by iconv.
// Narrow text is bytes in a code page; 0 stands for the program's ANSI code page.

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>

class CodePages {
public:
  static constexpr int kAnsi = 0;
  static constexpr int kUtf8 = 65001;

  // The program's ANSI code page (a setting; 1252 until changed).
  static int ansiCodePage();
  static void setAnsiCodePage(int codePage);

  // True for the code pages this layer converts: 874, 932, 936, 949, 950, 1250-1258 and UTF-8.
  static bool isSupported(int codePage);

  // Bytes that are not valid in the code page become U+FFFD. A code page that is not supported
  // converts nothing: the result is empty.
  static QString toWide(QByteArrayView narrow, int codePage = kAnsi);
  // Characters the code page cannot hold become '?', as Windows does; lossless is set false then.
  // A code page that is not supported converts nothing: the result is empty and lossless false.
  static QByteArray toNarrow(QStringView wide, int codePage = kAnsi, bool* lossless = nullptr);

  // Narrow text that is not UTF-8 in the system's 8-bit code page, in which a program without a
  // code page of its own writes text files: the character set of the locale the program was started
  // in (LC_ALL, LC_CTYPE, LANG) where it holds one byte a character ("ISO-8859-1"), else the
  // program's ANSI code page (1252 until changed), the code page such files come in from systems
  // that have one. Bytes that are not valid in it become U+FFFD.
  static QString eightBitToWide(QByteArrayView narrow);

  // The code page of the keyboard's locale, in which double-byte characters are typed: the user's
  // locale gives 932 (Japanese), 936 (simplified Chinese), 949 (Korean), 950 (traditional Chinese)
  // or 874 (Thai), and 0 (none) for every other language; setKeyboardCodePage overrides it.
  static int keyboardCodePage();
  // A code page of that list overrides the locale's; 0 gives the locale's back.
  static void setKeyboardCodePage(int codePage);
  // True when the byte begins a double-byte character of the code page (932: 0x81-0x9F and
  // 0xE0-0xFC; 936, 949, 950: 0x81-0xFE); code pages without double-byte characters have none.
  static bool isLeadByte(int codePage, unsigned char byte);

  // The Windows code page of a GDI character-set byte (ANSI_CHARSET 0, EASTEUROPE 238, ...);
  // character sets without one give the ANSI code page.
  static int fromCharset(int charset);
};
