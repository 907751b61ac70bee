/*
 * Registers the three curve members of the text interface a second time, so that they act on the
 * curved text. A local helper pairs a get with a put for each name, and each put ends with a
 * layout and a repaint. The IText constructor has to run first because it supplies the ids.
 */
#include "automation/ICurvedText.h"

#include "text/TCurvedText.h"

#include <functional>

namespace {

constexpr long kClockwise = 1;
constexpr long kCounterClockwise = 2;

}  // namespace

ICurvedText::ICurvedText(TCurvedText& text) : IText(text), Curved(text) {
  SetInterfaceInfo(QStringLiteral("ICurvedText"));
  TCurvedText& t = Curved;
  auto value = [this, &t](const char* name, std::function<long()> get, std::function<void(long)> put) {
    const QString member = QString::fromLatin1(name);
    // The result is dereferenced at once, so IText must already know each name passed to the
    // helper.
    const int id = *GetIDOfName(member);
    AddGet(member, id, [get](AutoArgs&) { return AutoVariant(static_cast<qint32>(get())); });
    AddPut(member, id, AutoType::Long, [put, &t](AutoArgs& a) {
      put(a[0].ToLong());
      t.Update();
      t.Invalidate();
      return AutoVariant();
    });
  };
  value("StartAngle", [&t] { return t.GetStartAngle(); }, [&t](long v) { t.SetStartAngle(static_cast<int>(v)); });
  value("TextAngle", [&t] { return t.GetTextAngle(); }, [&t](long v) { t.SetTextAngle(static_cast<int>(v)); });
  // A put of 3 leaves the direction alone, yet the helper still lays out and repaints.
  value("TextDirection", [&t] { return t.GetCounterClockwise() ? kCounterClockwise : kClockwise; }, [&t](long v) {
    if (v == kClockwise || v == kCounterClockwise)
      t.SetCounterClockwise(v == kCounterClockwise);
  });
}
