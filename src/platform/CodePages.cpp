#include "platform/CodePages.h"

#include <algorithm>

#include <iconv.h>
#include <langinfo.h>
#include <locale.h>

#include <QList>
#include <QLocale>

#include <cerrno>
#include <cstdlib>
#include <map>
#include <memory>
#include <utility>
#include <vector>

namespace {

int g_ansiCodePage = 1252;
int g_keyboardCodePage = 0;

bool isDoubleByteLocaleCodePage(int codePage) {
  return codePage == 874 || codePage == 932 || codePage == 936 || codePage == 949 || codePage == 950;
}

int localeCodePage(const QLocale& locale) {
  switch (locale.language()) {
    case QLocale::Japanese: return 932;
    case QLocale::Korean: return 949;
    case QLocale::Thai: return 874;
    case QLocale::Chinese: {
      const QLocale::Territory t = locale.territory();
      const bool traditional = locale.script() == QLocale::TraditionalHanScript || t == QLocale::Taiwan ||
                               t == QLocale::HongKong || t == QLocale::Macao;
      return traditional ? 950 : 936;
    }
    default: return 0;
  }
}

int resolve(int codePage) { return codePage == CodePages::kAnsi ? g_ansiCodePage : codePage; }

bool isAscii(QByteArrayView narrow) {
  return std::all_of(narrow.begin(), narrow.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

bool isAscii(QStringView wide) {
  return std::all_of(wide.begin(), wide.end(), [](QChar c) { return c.unicode() < 0x80; });
}

QByteArray iconvName(int codePage) {
  if (codePage == CodePages::kUtf8)
    return "UTF-8";
  return "CP" + QByteArray::number(codePage);
}

// One iconv conversion descriptor, closed on scope exit.
class Converter {
public:
  Converter(const QByteArray& to, const QByteArray& from) : cd_(iconv_open(to.constData(), from.constData())) {}
  ~Converter() {
    if (valid())
      iconv_close(cd_);
  }
  Converter(const Converter&) = delete;
  Converter& operator=(const Converter&) = delete;
  bool valid() const { return cd_ != reinterpret_cast<iconv_t>(-1); }
  // Back to the initial shift state, whatever an earlier conversion left.
  void reset() {
    if (valid())
      iconv(cd_, nullptr, nullptr, nullptr, nullptr);
  }
  // Converts as much as it can; returns false when it stopped at an invalid or unmappable sequence.
  bool run(const char*& in, size_t& inLeft, std::vector<char>& out) {
    char buffer[1024];
    while (inLeft > 0) {
      char* dst = buffer;
      size_t dstLeft = sizeof buffer;
      size_t rc = iconv(cd_, const_cast<char**>(&in), &inLeft, &dst, &dstLeft);
      out.insert(out.end(), buffer, dst);
      if (rc == static_cast<size_t>(-1) && errno != E2BIG) {
        iconv(cd_, nullptr, nullptr, nullptr, nullptr);
        return false;
      }
    }
    // Code pages such as 1255 and 1258 hold back a base character until they see what follows.
    char* dst = buffer;
    size_t dstLeft = sizeof buffer;
    iconv(cd_, nullptr, nullptr, &dst, &dstLeft);
    out.insert(out.end(), buffer, dst);
    return true;
  }

private:
  iconv_t cd_;
};

// The descriptor for the pair, opened once a thread: opening one costs more than most of the short
// conversions the program makes.
Converter& CachedConverter(const QByteArray& to, const QByteArray& from) {
  thread_local std::map<std::pair<QByteArray, QByteArray>, std::unique_ptr<Converter>> converters;
  std::unique_ptr<Converter>& converter = converters[{to, from}];
  if (!converter)
    converter = std::make_unique<Converter>(to, from);
  converter->reset();
  return *converter;
}

// Narrow text in the character set (by its iconv name) to wide; a byte it cannot decode becomes
// U+FFFD. Every character set here holds ASCII as it stands: most texts need no converter.
QString decode(QByteArrayView narrow, const QByteArray& charset) {
  if (isAscii(narrow))
    return QString::fromLatin1(narrow);
  Converter& conv = CachedConverter("UTF-32LE", charset);
  if (!conv.valid())
    return QString::fromLatin1(narrow);
  std::vector<char> out;
  const char* in = narrow.data();
  size_t inLeft = static_cast<size_t>(narrow.size());
  while (!conv.run(in, inLeft, out)) {
    // Skip one undecodable byte and mark it.
    const char32_t replacement = 0xFFFD;
    out.insert(out.end(), reinterpret_cast<const char*>(&replacement),
               reinterpret_cast<const char*>(&replacement) + 4);
    ++in;
    --inLeft;
  }
  return QString::fromUcs4(reinterpret_cast<const char32_t*>(out.data()), static_cast<qsizetype>(out.size() / 4));
}

// The character set of the locale the environment names (LC_ALL, LC_CTYPE, LANG), whatever the
// program set since, when it holds one byte a character; empty for the C locale, a multi-byte one
// and one the system lacks.
QByteArray environmentSingleByteCharset() {
  const locale_t environment = newlocale(LC_CTYPE_MASK, "", locale_t(nullptr));
  if (!environment)
    return {};
  const locale_t previous = uselocale(environment);
  const bool singleByte = MB_CUR_MAX == 1;
  uselocale(previous);
  QByteArray charset(nl_langinfo_l(CODESET, environment));
  freelocale(environment);
  for (const char* ascii : {"ANSI_X3.4-1968", "ASCII", "US-ASCII"})
    if (charset.compare(ascii, Qt::CaseInsensitive) == 0)
      return {};
  return singleByte ? charset : QByteArray();
}

}  // namespace

int CodePages::ansiCodePage() { return g_ansiCodePage; }

void CodePages::setAnsiCodePage(int codePage) {
  if (isSupported(codePage))
    g_ansiCodePage = codePage;
}

int CodePages::keyboardCodePage() {
  return g_keyboardCodePage != 0 ? g_keyboardCodePage : localeCodePage(QLocale::system());
}

void CodePages::setKeyboardCodePage(int codePage) {
  if (codePage == 0 || isDoubleByteLocaleCodePage(codePage))
    g_keyboardCodePage = codePage;
}

bool CodePages::isLeadByte(int codePage, unsigned char byte) {
  switch (codePage) {
    case 932: return (byte >= 0x81 && byte <= 0x9F) || (byte >= 0xE0 && byte <= 0xFC);
    case 936: case 949: case 950: return byte >= 0x81 && byte <= 0xFE;
    default: return false;
  }
}

bool CodePages::isSupported(int codePage) {
  switch (codePage) {
    case 874: case 932: case 936: case 949: case 950: case kUtf8:
      return true;
    default:
      return codePage >= 1250 && codePage <= 1258;
  }
}

QString CodePages::toWide(QByteArrayView narrow, int codePage) {
  codePage = resolve(codePage);
  if (!isSupported(codePage))
    return {};
  if (codePage == kUtf8)
    return QString::fromUtf8(narrow);
  // Most texts are ASCII, which every code page holds as it stands: they need no converter's name.
  if (isAscii(narrow))
    return QString::fromLatin1(narrow);
  return decode(narrow, iconvName(codePage));
}

QString CodePages::eightBitToWide(QByteArrayView narrow) {
  static const QByteArray charset = environmentSingleByteCharset();
  return charset.isEmpty() ? toWide(narrow, kAnsi) : decode(narrow, charset);
}

QByteArray CodePages::toNarrow(QStringView wide, int codePage, bool* lossless) {
  codePage = resolve(codePage);
  if (lossless)
    *lossless = isSupported(codePage) || wide.isEmpty();
  if (!isSupported(codePage))
    return {};
  if (codePage == kUtf8)
    return wide.toUtf8();
  if (isAscii(wide))
    return wide.toLatin1();
  Converter& conv = CachedConverter(iconvName(codePage), "UTF-32LE");
  const QList<uint> ucs4 = wide.toUcs4();
  std::vector<char> out;
  const char* in = reinterpret_cast<const char*>(ucs4.constData());
  size_t inLeft = static_cast<size_t>(ucs4.size()) * 4;
  if (!conv.valid())
    return wide.toLatin1();
  while (!conv.run(in, inLeft, out)) {
    out.push_back('?');
    in += 4;
    inLeft -= 4;
    if (lossless)
      *lossless = false;
  }
  return QByteArray(out.data(), static_cast<qsizetype>(out.size()));
}

int CodePages::fromCharset(int charset) {
  switch (charset) {
    case 128: return 932;   // SHIFTJIS
    case 129: return 949;   // HANGUL
    case 134: return 936;   // GB2312
    case 136: return 950;   // CHINESEBIG5
    case 161: return 1253;  // GREEK
    case 162: return 1254;  // TURKISH
    case 163: return 1258;  // VIETNAMESE
    case 177: return 1255;  // HEBREW
    case 178: return 1256;  // ARABIC
    case 186: return 1257;  // BALTIC
    case 204: return 1251;  // RUSSIAN
    case 222: return 874;   // THAI
    case 238: return 1250;  // EASTEUROPE
    case 0:   return 1252;  // ANSI
    default:  return g_ansiCodePage;
  }
}
