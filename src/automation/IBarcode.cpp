#include "automation/IBarcode.h"

#include "objects/TBarcode.h"
#include "outside/common/TVoraContents.h"

IBarcode::IBarcode(TBarcode& barcode) : IObject(barcode) {
  SetInterfaceInfo(QStringLiteral("IBarcode"));
  TBarcode& b = barcode;
  const auto wide = [](const QByteArray& narrow) { return TVoraContents(narrow).GetWide(); };
  // A barcode's format is its data's, which the layout takes it from (format 1 when the label has
  // none of that ID): the put changes both by the layout's rule, so that the format the client
  // chose is the one the label keeps.
  AddLong("FormatID", 18, [&b] { return b.Get_FormatID(); }, [&b](long v) {
    b.Set_FormatID(static_cast<int>(v));
    if (!b.GetFormat())
      b.SetFormatID(1);
    b.BarcodeData.DataFormatID = b.Get_FormatID();
  });
  int id = kFirstOwnID;
  AddText("Contents", id++, [&b] { return b.Get_Contents().GetWide(); });
  AddText("BarcodeType", id++, [&b, wide] { return wide(b.Get_BarcodeType()); });
  AddFlag("PrintAsGraphics", id++, [&b] { return b.Get_bPrintAsGraphics(); }, [&b](long v) { b.Set_bPrintAsGraphics(v); });
  AddFlag("HasQuietZone", id++, [&b] { return b.Get_bQuietZone(); }, [&b](long v) { b.Set_bQuietZone(v); });
  AddFlag("IncludeCD", id++, [&b] { return b.Get_bIncludeCD(); }, [&b](long v) { b.Set_bIncludeCD(v); });
  AddFlag("AutoCDCalculation", id++, [&b] { return b.Get_bAutoCDCalculation(); },
          [&b](long v) { b.Set_bAutoCDCalculation(v); });
  AddMethod("SetContents", id++, {AutoIn(AutoType::String, "Value")}, [&b](AutoArgs& a) {
    return AutoVariant(static_cast<qint32>(b.SetContents(TVoraContents(a[0].ToString()))));
  });
  AddMethod("GetProperty", id++, {AutoIn(AutoType::String, "Name")}, [&b, wide](AutoArgs& a) {
    return AutoVariant(wide(b.GetProperty(TVoraContents(a[0].ToString()).GetNarrow())));
  });
  AddText("ContentsMask", id++, [&b, wide] { return wide(b.Get_ContentsMask()); },
          [&b](const QString& mask) { b.Set_ContentsMask(TVoraContents(mask).GetNarrow()); });
  AddLong("MaxLength", id++, [&b] { return b.Get_MaxLength(); });
  AddLong("Color", id++, [&b] { return static_cast<long>(b.Get_Color().GetValue()); },
          [&b](long v) { b.Set_Color(TColor(static_cast<uint32_t>(v))); });
}
