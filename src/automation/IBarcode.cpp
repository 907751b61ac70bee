#include "automation/IBarcode.h"

#include "automation/AutoValues.h"
#include "objects/TBarcode.h"
#include "outside/common/TVoraContents.h"

#include <functional>

using namespace autovalues;

IBarcode::IBarcode(TBarcode& barcode) : Barcode(barcode) {
  TBarcode& b = Barcode;
  int id = 0;
  auto readOnly = [this, &id](const char* name, std::function<AutoVariant()> get) {
    AddGet(QString::fromLatin1(name), ++id, [get](AutoArgs&) { return get(); });
  };
  // Flags are true for any non-zero value.
  auto flag = [this, &id](const char* name, std::function<bool()> get, std::function<void(long)> put) {
    ++id;
    AddGet(QString::fromLatin1(name), id, [get](AutoArgs&) { return AutoVariant(get()); });
    AddPut(QString::fromLatin1(name), id, AutoType::Long, [put](AutoArgs& a) {
      put(a[0].ToLong());
      return AutoVariant();
    });
  };
  readOnly("Contents", [&b] { return Wide(b.Get_Contents()); });
  readOnly("BarcodeType", [&b] { return Wide(TVoraContents(b.Get_BarcodeType())); });
  flag("PrintAsGraphics", [&b] { return b.Get_bPrintAsGraphics(); }, [&b](long v) { b.Set_bPrintAsGraphics(v); });
  flag("HasQuietZone", [&b] { return b.Get_bQuietZone(); }, [&b](long v) { b.Set_bQuietZone(v); });
  flag("IncludeCD", [&b] { return b.Get_bIncludeCD(); }, [&b](long v) { b.Set_bIncludeCD(v); });
  flag("AutoCDCalculation", [&b] { return b.Get_bAutoCDCalculation(); },
       [&b](long v) { b.Set_bAutoCDCalculation(v); });
  AddMethod("SetContents", ++id, {AutoIn(AutoType::String)}, [&b](AutoArgs& a) {
    return AutoVariant(static_cast<qint32>(b.SetContents(TVoraContents(a[0].ToString()))));
  });
  AddMethod("GetProperty", ++id, {AutoIn(AutoType::String)}, [&b](AutoArgs& a) {
    return Wide(TVoraContents(b.GetProperty(TVoraContents(a[0].ToString()).GetNarrow())));
  });
  ++id;
  AddGet("ContentsMask", id, [&b](AutoArgs&) { return Wide(TVoraContents(b.Get_ContentsMask())); });
  AddPut("ContentsMask", id, AutoType::String, [&b](AutoArgs& a) {
    b.Set_ContentsMask(TVoraContents(a[0].ToString()).GetNarrow());
    return AutoVariant();
  });
  readOnly("MaxLength", [&b] { return AutoVariant(static_cast<qint32>(b.Get_MaxLength())); });
  ++id;
  AddGet("Color", id, [&b](AutoArgs&) { return AutoVariant(static_cast<qint32>(b.Get_Color().GetValue())); });
  AddPut("Color", id, AutoType::Long, [&b](AutoArgs& a) {
    b.Set_Color(TColor(static_cast<uint32_t>(a[0].ToLong())));
    return AutoVariant();
  });
}
