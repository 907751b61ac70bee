#include "automation/IRTFText.h"

#include "text/TRTFText.h"

namespace {
// Tenths of a point as points: a positive value is divided by 10, others are taken as they are.
int PointsOf(long tenths) { return static_cast<int>(tenths > 0 ? tenths / 10 : tenths); }
}  // namespace

IRTFText::IRTFText(TRTFText& text) : IText(text) {
  TRTFText& t = text;
  auto replace = [this](const char* name, AutoType type, std::function<AutoVariant()> get,
                        std::function<void(const AutoVariant&)> put) {
    const QString member = QString::fromLatin1(name);
    const int id = *GetIDOfName(member);
    AddGet(member, id, [get](AutoArgs&) { return get(); });
    AddPut(member, id, type, [put](AutoArgs& a) {
      put(a[0]);
      return AutoVariant();
    });
  };
  replace("BestFit", AutoType::Bool, [&t] { return AutoVariant(t.GetBestFit()); },
          [&t](const AutoVariant& v) { t.SetBestFit(v.ToBool()); });
  replace("MinSizeY", AutoType::Long, [&t] { return AutoVariant(static_cast<qint32>(t.GetMinFitSize() * 10)); },
          [&t](const AutoVariant& v) { t.SetMinFitSize(PointsOf(v.ToLong())); });
  replace("MaxSizeY", AutoType::Long, [&t] { return AutoVariant(static_cast<qint32>(t.GetMaxFitSize() * 10)); },
          [&t](const AutoVariant& v) { t.SetMaxFitSize(PointsOf(v.ToLong())); });
}
