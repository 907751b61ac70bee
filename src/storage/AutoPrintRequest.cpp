/*
 * Turns a client's print text into numbers, switches and option lines for one print call. The
 * tokens of the options field are gathered first and the lines written afterwards, so the lines
 * keep a fixed order whatever the order of the tokens. Nothing is refused here: unknown tokens are
 * passed over, and the quantity is left for the caller to test.
 */
#include "storage/AutoPrintRequest.h"

#include "core/MacroParser.h"

#include <QStringList>

#include <algorithm>

namespace {

constexpr int kRequestFieldCount = 5;

const char* RequestYesNo(bool on) { return on ? "YES" : "NO"; }

} // namespace

AutoPrintRequest AutoPrintRequest::FromText(const QString& text) {
  // "5,0,1,1,SIMULATE,PUREPRINT" splits into six pieces; the last two are joined again as
  // "SIMULATE,PUREPRINT" in fields[4].
  QStringList fields = text.split(QLatin1Char(','));
  // The options are everything after the fourth comma.
  if (fields.size() > kRequestFieldCount)
    fields[kRequestFieldCount - 1] = fields.mid(kRequestFieldCount - 1).join(QLatin1Char(','));
  // Pads a short text with empty fields and drops the surplus pieces, so that fields[0] to
  // fields[4] exist for the reads below.
  fields.resize(kRequestFieldCount);

  AutoPrintRequest request;
  request.Quantity = QuantityOfWord(fields[0]);
  request.Skip = DecimalOfWord(fields[1]);
  request.Copies = std::max(1, DecimalOfWord(fields[2]));
  request.LabelSets = std::max(1, DecimalOfWord(fields[3]));

  bool disableRFID = false, recall = false, normal = false, purePrint = false;
  QString storeLocation;
  // Tokens act from left to right, so a store location given before RECALLPRINTING is passed over.
  // "STORELOCATION=a=b" yields "a=b", while a comma would end the location.
  for (const QString& token : fields[4].split(QLatin1Char(','))) {
    const QString key = token.section(QLatin1Char('='), 0, 0).trimmed();
    const QString word = QString(token).remove(QLatin1Char(' ')).toUpper();
    if (word == QLatin1String("SIMULATE"))
      request.PrintType = PrintAutomaticNoOutput;
    else if (word == QLatin1String("DISABLERFID"))
      disableRFID = true;
    else if (word == QLatin1String("STOPUPDATES"))
      request.bStopUpdates = true;
    else if (word == QLatin1String("RECALLPRINTING"))
      recall = true;
    else if (word == QLatin1String("NORMALPRINTING"))
      normal = true;
    else if (word == QLatin1String("PUREPRINT"))
      purePrint = true;
    else if (recall && key == QLatin1String("STORELOCATION") && token.contains(QLatin1Char('=')))
      storeLocation = token.section(QLatin1Char('='), 1).trimmed();
  }

  QString& options = request.JobOptions;
  if (disableRFID)
    options += QStringLiteral("WriteRFID=NO\r\n");
  if (purePrint)
    options += QStringLiteral("PurePrint=YES\r\n");
  // Written in every request, as YES or NO; the other lines appear only when asked for.
  options += QStringLiteral("RecallPrinting=%1\r\n").arg(QLatin1String(RequestYesNo(recall)));
  options += QStringLiteral("NormalPrinting=%1\r\n").arg(QLatin1String(RequestYesNo(normal)));
  if (!storeLocation.isEmpty())
    options += QStringLiteral("StoreLocation=%1\r\n").arg(storeLocation);
  return request;
}
