#include "automation/IRTFText.h"

#include "platform/AutoError.h"
#include "text/TRTFText.h"

#include <functional>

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
  // A bound beyond the largest point size is refused and changes nothing.
  auto fitSize = [](const char* name, const std::function<bool(int)>& put) {
    return [name, put](const AutoVariant& v) {
      if (!put(PointsOf(v.ToLong())))
        throw AutoError(AutoErrorCode::ServerFailure,
                        QStringLiteral("%1 %2 is out of range.").arg(QLatin1String(name)).arg(v.ToLong()), 0);
    };
  };
  replace("MinSizeY", AutoType::Long, [&t] { return AutoVariant(static_cast<qint32>(t.GetMinFitSize() * 10)); },
          fitSize("MinSizeY", [&t](int points) { return t.SetMinFitSize(points); }));
  replace("MaxSizeY", AutoType::Long, [&t] { return AutoVariant(static_cast<qint32>(t.GetMaxFitSize() * 10)); },
          fitSize("MaxSizeY", [&t](int points) { return t.SetMaxFitSize(points); }));
}
