#include "outside/barcode/BarcodeEncoder.h"

#include "outside/barcode/Code128Encoder.h"
#include "outside/barcode/ZintCalls.h"
#include "platform/CodePages.h"

#include <QTransform>

#include <algorithm>
#include <memory>

namespace {

constexpr QChar kFnc1(0xBC);

bool IsFunction(QChar c) { return c.unicode() >= 0xBC && c.unicode() <= 0xBF; }

int Fail(int result, QString* why, const QString& text) {
  if (why)
    *why = text;
  return result;
}

// Length of the data of a GS1 application identifier with a predefined length; 0 for the others.
int Gs1FixedDataLength(const QString& ai) {
  const int two = ai.left(2).toInt();
  if (two == 0)
    return 18;
  if (two == 1 || two == 2)
    return 14;
  if (two >= 11 && two <= 17)
    return 6;
  if (two == 20)
    return 2;
  if (two >= 31 && two <= 36)
    return 6;
  if (two == 41)
    return 13;
  return 0;
}

// Digits in a GS1 application identifier, told by its first two digits as GS1's table of
// identifier lengths gives them: 390n-395n and 43nn have four digits, 710-717 three.
int Gs1AiLength(const QString& digits) {
  const int two = digits.left(2).toInt();
  if ((two >= 23 && two <= 25) || (two >= 40 && two <= 42) || two == 71)
    return 3;
  if ((two >= 31 && two <= 36) || two == 39 || two == 43 || two == 70 || two == 72 || (two >= 80 && two <= 82))
    return 4;
  return 2;
}

// Digits of a GS1 element's data that end in a check digit (modulo 10 with weights 3 and 1); 0 when
// the application identifier carries none.
int Gs1CheckedDigits(const QByteArray& ai) {
  if (ai == "00" || ai == "8017" || ai == "8018")
    return 18;
  if (ai == "01" || ai == "02" || ai == "8006" || ai == "8026")
    return 14;
  if (ai == "253" || ai == "255" || (ai.size() == 3 && ai >= "410" && ai <= "417"))
    return 13;
  return 0;
}

bool Gs1CheckDigitRight(const QByteArray& digits) {
  int sum = 0;
  for (qsizetype i = digits.size() - 2, weight = 3; i >= 0; --i, weight = 4 - weight)
    sum += (digits[i] - '0') * int(weight);
  return digits.back() - '0' == (10 - sum % 10) % 10;
}

struct Gs1Element {
  QByteArray ai, data;
};

// The elements of "(01)...(10)..." or "[01]...[10]..." up to a bracket that is not closed.
std::vector<Gs1Element> Gs1Elements(const QByteArray& elements) {
  std::vector<Gs1Element> list;
  qsizetype at = 0;
  while (at < elements.size()) {
    const qsizetype close = elements.indexOf(elements[at] == '(' ? ')' : ']', at);
    if (close < 0)
      break;
    qsizetype next = close + 1;
    while (next < elements.size() && elements[next] != '(' && elements[next] != '[')
      ++next;
    list.push_back({elements.mid(at + 1, close - at - 1), elements.mid(close + 1, next - close - 1)});
    at = next;
  }
  return list;
}

bool Gs1CheckDigitWrong(const QByteArray& elements) {
  for (const Gs1Element& element : Gs1Elements(elements)) {
    const int checked = Gs1CheckedDigits(element.ai);
    if (checked > 0 && element.data.size() >= checked) {
      const QByteArray digits = element.data.left(checked);
      if (std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; }) &&
          !Gs1CheckDigitRight(digits))
        return true;
    }
  }
  return false;
}

bool CarriesSscc(const QByteArray& elements) {
  const std::vector<Gs1Element> list = Gs1Elements(elements);
  return std::any_of(list.begin(), list.end(), [](const Gs1Element& element) { return element.ai == "00"; });
}

int ZintResult(int zintError) {
  switch (zintError) {
  case ZINT_ERROR_TOO_LONG:
    return kEngineBadLength;
  case ZINT_ERROR_INVALID_DATA:
    return kEngineBadCharacter;
  case ZINT_ERROR_INVALID_CHECK:
    return kEngineBadCheckDigit;
  default:
    return kEngineCannotEncode;
  }
}

bool ModuleSet(const zint_symbol& s, int row, int column) {
  return (s.encoded_data[row][column >> 3] >> (column & 7)) & 1;
}

// MaxiCode's hexagons and rings from Zint's vector output, in modules.
void TakeShape(zint_symbol& z, BarcodeSymbol& symbol) {
  if (ZBarcode_Buffer_Vector(&z, 0) >= ZINT_ERROR || !z.vector)
    return;
  QPainterPath path;
  path.setFillRule(Qt::OddEvenFill);
  for (const zint_vector_hexagon* h = z.vector->hexagons; h; h = h->next) {
    QPolygonF hexagon;
    for (int i = 0; i < 6; ++i) {
      const double a = (60.0 * i + 30.0) * M_PI / 180.0;  // pointed top, as MaxiCode draws them
      hexagon << QPointF(h->x + h->diameter / 2 * std::cos(a), h->y + h->diameter / 2 * std::sin(a));
    }
    path.addPolygon(hexagon);
    path.closeSubpath();
  }
  for (const zint_vector_circle* c = z.vector->circles; c; c = c->next) {
    const double r = c->diameter / 2 + c->width / 2;
    path.addEllipse(QPointF(c->x, c->y), r, r);
    if (c->width > 0)
      path.addEllipse(QPointF(c->x, c->y), r - c->width, r - c->width);
  }
  // Zint draws two units per column; a module here is one column.
  symbol.shape = QTransform::fromScale(0.5, 0.5).map(path);
  symbol.shapeWidth = z.vector->width / 2;
  symbol.shapeHeight = z.vector->height / 2;
}

// Zint leaves some rows without a height of their own (every row of PDF417, the bars of stacked
// DataBar): as Zint draws them, they share the symbol's height beyond the rows that have one. A
// symbol with no height to share gives each such row one module.
void ShareUnsetRowHeights(const zint_symbol& z, std::vector<double>& heights) {
  double preset = 0;
  int unset = 0;
  for (double h : heights) {
    preset += h;
    unset += h > 0 ? 0 : 1;
  }
  if (unset == 0)
    return;
  const double share = z.height > preset ? (z.height - preset) / unset : 1.0;
  for (double& h : heights)
    if (h <= 0)
      h = share;
}

void TakeModules(const zint_symbol& z, BarcodeSymbol& symbol) {
  symbol.columns = z.width;
  for (int r = 0; r < z.rows && r < 200; ++r) {
    std::vector<bool> row(size_t(z.width));
    for (int c = 0; c < z.width; ++c)
      row[size_t(c)] = ModuleSet(z, r, c);
    symbol.rows.push_back(std::move(row));
    symbol.rowHeights.push_back(z.row_height[r]);
  }
  ShareUnsetRowHeights(z, symbol.rowHeights);
  symbol.text = QString::fromUtf8(reinterpret_cast<const char*>(z.text));
}

// The value's bytes in the code page, the function characters as the bytes 188 to 191. The text
// between function characters is converted in one piece.
QByteArray Code128Bytes(const QString& value, int codePage, bool* ok) {
  QByteArray bytes;
  *ok = true;
  qsizetype start = 0;
  while (start <= value.size()) {
    qsizetype end = start;
    while (end < value.size() && !IsFunction(value[end]))
      ++end;
    const QStringView text = QStringView(value).mid(start, end - start);
    bool lossless = true;
    const QByteArray b = text.isEmpty() ? QByteArray() : CodePages::toNarrow(text, codePage, &lossless);
    const bool functionByte = std::any_of(b.begin(), b.end(), [](char c) { return uchar(c) >= 188 && uchar(c) <= 191; });
    if (!lossless || b.size() != text.size() || functionByte) {
      *ok = false;
      return {};
    }
    bytes += b;
    if (end < value.size())
      bytes.append(char(value[end].unicode()));
    start = end + 1;
  }
  return bytes;
}

// Rows of a linear symbol (one, or the rows of a stacked or postal symbol) share the bar height in
// Zint's proportions.
void ShareBarHeight(BarcodeSymbol& symbol) {
  double total = 0;
  for (double h : symbol.rowHeights)
    total += h;
  for (double& h : symbol.rowHeights)
    h = total > 0 ? h / total : 1.0 / double(symbol.rowHeights.size());
  symbol.linear = true;
}

int EncodeCode128(const QString& value, int codePage, BarcodeSymbol& symbol, QString* why) {
  bool ok = false;
  const QByteArray bytes = Code128Bytes(value, codePage, &ok);
  if (!ok)
    return Fail(kEngineBadCharacter, why, QString("Code 128 carries only single-byte characters of code page %1.").arg(codePage));
  const auto values = Code128Encoder::Encode(bytes);
  if (!values)
    return Fail(kEngineBadLength, why, "The value is empty.");
  std::vector<bool> modules = Code128Encoder::Modules(*values);
  symbol.columns = int(modules.size());
  symbol.rows.clear();
  symbol.rows.push_back(std::move(modules));
  symbol.rowHeights = {1};
  symbol.linear = true;
  for (QChar c : value)
    if (!IsFunction(c) && c.isPrint())
      symbol.text += c;
  return kEngineOk;
}

// The Zint input and mode for a value.
int PrepareZintInput(const SymbologyInfo& symbology, const QString& value, QByteArray& input, int& mode,
                     QString* why) {
  const bool gs1 = symbology.characters == SymbolCharacters::Gs1 ||
                   (symbology.characters == SymbolCharacters::Bytes && value.startsWith(kFnc1));
  if (gs1) {
    mode = GS1_MODE;
    if (value.startsWith('(') || value.startsWith('[')) {
      input = value.toLatin1();
      if (value.startsWith('('))
        mode |= GS1PARENS_MODE;
      return kEngineOk;
    }
    const QString brackets = BarcodeEncoder::Gs1Brackets(value);
    if (brackets.isEmpty())
      return Fail(kEngineBadCharacter, why, "The value is not a sequence of GS1 element strings.");
    input = brackets.toLatin1();
    return kEngineOk;
  }
  for (QChar c : value)
    if (IsFunction(c))
      return Fail(kEngineBadCharacter, why, "The symbology cannot carry function characters here.");
  if (symbology.characters == SymbolCharacters::Bytes) {
    mode = UNICODE_MODE;
    input = value.toUtf8();
    return kEngineOk;
  }
  mode = DATA_MODE;
  for (QChar c : value)
    if (!Symbologies::Allows(symbology.characters, c.unicode()))
      return Fail(kEngineBadCharacter, why, QString("The character \"%1\" is not allowed.").arg(c));
  input = value.toLatin1();
  return kEngineOk;
}

// The value's length against the symbology's rules.
int CheckLength(const SymbologyInfo& symbology, const EncodeOptions& options, const QString& value, QString* why) {
  if (value.isEmpty())
    return Fail(kEngineBadLength, why, "The value is empty.");
  if (symbology.fixedLength > 0) {
    const bool carriesCheck = symbology.check == CheckRule::Mandatory && !options.autoCDCalculation;
    const int wanted = symbology.fixedLength + (carriesCheck ? 1 : 0);
    if (value.size() != wanted)
      return Fail(kEngineBadLength, why, QString("The value must have %1 characters.").arg(wanted));
  } else if (symbology.maxLength > 0 && value.size() > symbology.maxLength) {
    return Fail(kEngineBadLength, why, QString("The value may have at most %1 characters.").arg(symbology.maxLength));
  }
  if (symbology.evenLength && !(symbology.check == CheckRule::Optional && options.includeCD) && value.size() % 2)
    return Fail(kEngineOddLength, why, "The value must have an even number of digits.");
  return kEngineOk;
}

void SetCheckOptions(const SymbologyInfo& symbology, const EncodeOptions& options, zint_symbol& z) {
  if (symbology.twoDimensional) {
    if (options.errorCorrection > 0)
      z.option_1 = options.errorCorrection;
    if (options.symbolSize > 0)
      z.option_2 = options.symbolSize;
    if (symbology.zintType == BARCODE_MAXICODE)
      z.option_1 = 4;  // standard symbol without a structured carrier message
    return;
  }
  switch (symbology.zintType) {
  case BARCODE_CODE39:
  case BARCODE_EXCODE39:
  case BARCODE_CODABAR:
  case BARCODE_C25INTER:
    z.option_2 = options.includeCD ? 1 : 0;
    break;
  case BARCODE_CODE11:
    z.option_2 = options.includeCD ? 1 : 2;  // one check digit, or none
    break;
  case BARCODE_MSI_PLESSEY:
    z.option_2 = options.includeCD ? 1 : 0;  // modulo 10
    break;
  default:
    break;
  }
}

}  // namespace

double BarcodeSymbol::HeightInModules() const {
  if (!shape.isEmpty())
    return shapeHeight;
  double h = 0;
  for (double r : rowHeights)
    h += r;
  return h;
}

namespace BarcodeEncoder {

int Encode(const SymbologyInfo& symbology, const EncodeOptions& options, const QString& value,
           BarcodeSymbol& symbol, QString* why) {
  symbol = BarcodeSymbol();
  if (const int r = CheckLength(symbology, options, value, why))
    return r;
  if (symbology.zintType == 0)
    return EncodeCode128(value, options.codePage, symbol, why);

  QByteArray input;
  int mode = DATA_MODE;
  if (const int r = PrepareZintInput(symbology, value, input, mode, why))
    return r;
  if (symbology.code == Symbologies::kSscc18 && !CarriesSscc(input))
    return Fail(kEngineBadCharacter, why, "An SSCC-18 symbol carries the identifier (00).");
  if (const QString missing = ZintLibrary().Require(); !missing.isEmpty())
    return Fail(kEngineCannotEncode, why, missing);
  std::unique_ptr<zint_symbol, void (*)(zint_symbol*)> z(ZBarcode_Create(), ZBarcode_Delete);
  if (!z)
    return Fail(kEngineCannotEncode, why, "Out of memory.");
  z->symbology = symbology.zintType;
  z->input_mode = mode;
  SetCheckOptions(symbology, options, *z);
  const int error = ZBarcode_Encode(z.get(), reinterpret_cast<const unsigned char*>(input.constData()), int(input.size()));
  if (error >= ZINT_ERROR)
    return Fail(ZintResult(error), why, QString::fromUtf8(z->errtxt));
  // Zint makes a symbol in spite of a wrong GS1 check digit and only warns; such a code cannot be
  // scanned into a valid item, so it is refused. Its other remarks travel with the symbol.
  if (error != 0) {
    if ((mode & GS1_MODE) && Gs1CheckDigitWrong(input))
      return Fail(kEngineBadCheckDigit, why, QString::fromUtf8(z->errtxt));
    symbol.warning = QString::fromUtf8(z->errtxt);
  }
  if (symbology.zintType == BARCODE_MAXICODE)
    TakeShape(*z, symbol);
  TakeModules(*z, symbol);
  if (!symbology.twoDimensional)
    ShareBarHeight(symbol);
  return symbol.columns > 0 ? kEngineOk : Fail(kEngineCannotEncode, why, "The encoder produced no symbol.");
}

QString Gs1Brackets(const QString& value) {
  QString out;
  int i = value.startsWith(kFnc1) ? 1 : 0;
  while (i < value.size()) {
    const QString rest = value.mid(i);
    const int aiLength = Gs1AiLength(rest);
    if (rest.size() <= aiLength)
      return {};
    const QString ai = rest.left(aiLength);
    for (QChar c : ai)
      if (!c.isDigit() || c.unicode() > '9')
        return {};
    int dataLength = Gs1FixedDataLength(ai);
    const int separator = rest.indexOf(kFnc1, aiLength);
    if (dataLength == 0)
      dataLength = (separator < 0 ? int(rest.size()) : separator) - aiLength;
    if (dataLength <= 0 || aiLength + dataLength > rest.size())
      return {};
    out += '[' + ai + ']' + rest.mid(aiLength, dataLength);
    i += aiLength + dataLength;
    if (i < value.size() && value[i] == kFnc1)
      ++i;
  }
  return out.contains(kFnc1) ? QString() : out;
}

QString SampleValue(const SymbologyInfo& symbology, const EncodeOptions& options, int n) {
  // A value of a fixed length may carry its check digit beyond the symbology's largest length.
  if (symbology.fixedLength > 0)
    n = symbology.fixedLength + (symbology.check == CheckRule::Mandatory && !options.autoCDCalculation ? 1 : 0);
  else if (symbology.maxLength > 0)
    n = qMin(n, symbology.maxLength);
  n = qMax(n, symbology.characters == SymbolCharacters::Codabar || symbology.characters == SymbolCharacters::Gs1 ? 3 : 1);
  if (symbology.evenLength && !(symbology.check == CheckRule::Optional && options.includeCD) && n % 2)
    n = n + 1 <= symbology.maxLength ? n + 1 : n - 1;
  // Zeros are valid everywhere and make valid check digits; Codabar needs its start and stop
  // characters, GS1 an application identifier of free length (91: up to 90 characters).
  if (symbology.characters == SymbolCharacters::Codabar)
    return 'A' + QString(n - 2, '0') + 'A';
  if (symbology.code == Symbologies::kSscc18)
    return "00" + QString(18, '0');
  if (symbology.characters == SymbolCharacters::Gs1)
    return "91" + QString(n - 2, '0');
  return QString(n, '0');
}

}  // namespace BarcodeEncoder
