#include "automation/IRTFText.h"

#include "text/TRTFText.h"

namespace {
// Tenths of a point as points: a positive value is divided by 10, others are taken as they are.
int PointsOf(long tenths) { return static_cast<int>(tenths > 0 ? tenths / 10 : tenths); }
}  // namespace

IRTFText::IRTFText(TRTFText& text) : IText(text) {
  SetInterfaceInfo(QStringLiteral("IRTFText"));
  TRTFText& t = text;
  auto idOf = [this](const char* name) { return *GetIDOfName(QString::fromLatin1(name)); };
  AddFlag("BestFit", idOf("BestFit"), [&t] { return t.GetBestFit(); }, [&t](long v) { t.SetBestFit(v != 0); });
  // The rich text keeps its bounds in whole points; a bound beyond the largest point size is refused.
  AddChecked("MinSizeY", idOf("MinSizeY"), [&t] { return t.GetMinFitSize() * 10L; },
             [&t](long v) { return t.SetMinFitSize(PointsOf(v)); });
  AddChecked("MaxSizeY", idOf("MaxSizeY"), [&t] { return t.GetMaxFitSize() * 10L; },
             [&t](long v) { return t.SetMaxFitSize(PointsOf(v)); });
}
