// The label defaults: the size, offsets, gaps and labels across and down that every new label
// takes, in section "LABEL DEFAULTS" of VORA.INI in the Windows folder.
#include "label/TLabel.h"
#include "label/TLabelPrivate.h"

#include "core/IniReader.h"
#include "platform/Folders.h"
#include "platform/IniFile.h"

#include <QDir>
#include <optional>

namespace {

constexpr const char* kSection = "LABEL DEFAULTS";
constexpr int32_t kDefaultWidth = 10000;
constexpr int32_t kDefaultHeight = 6000;

QString DefaultsFile() { return Folders::windowsFolder() + QStringLiteral("/VORA.INI"); }

// A value read as by atol from its leading digits; a missing key gives the default.
int32_t ReadIniNumber(const IniFile& ini, const char* key, int32_t missing) {
  const std::optional<QByteArray> text = ini.find(kSection, key);
  return text ? static_cast<int32_t>(MyAtoL(text->constData())) : missing;
}

}  // namespace

void TLabel::LoadDefaults() {
  const IniFile ini(DefaultsFile());
  TLabelSettings& s = d->Settings;
  s.LabelSizeX = ReadIniNumber(ini, "Width", 0);
  s.LabelSizeY = ReadIniNumber(ini, "Height", 0);
  if (s.LabelSizeX == 0)
    s.LabelSizeX = kDefaultWidth;
  if (s.LabelSizeY == 0)
    s.LabelSizeY = kDefaultHeight;
  s.LabelOffsetX = ReadIniNumber(ini, "X Offset", 0);
  s.LabelOffsetY = ReadIniNumber(ini, "Y Offset", 0);
  s.GapX = ReadIniNumber(ini, "X Gap", 0);
  s.GapY = ReadIniNumber(ini, "Y Gap", 0);
  s.WebX = ReadIniNumber(ini, "X Web", 1);
  s.WebY = ReadIniNumber(ini, "Y Web", 1);
  s.BoundLayout();
}

void TLabel::SaveDefaults() const {
  IniFile ini(DefaultsFile());
  const TLabelSettings& s = d->Settings;
  const std::pair<const char*, int32_t> values[] = {
      {"Width", s.LabelSizeX}, {"Height", s.LabelSizeY}, {"X Offset", s.LabelOffsetX}, {"Y Offset", s.LabelOffsetY},
      {"X Gap", s.GapX},       {"Y Gap", s.GapY},        {"X Web", s.WebX},            {"Y Web", s.WebY},
  };
  for (const auto& [key, value] : values)
    ini.setValue(kSection, key, QByteArray::number(value));
  QDir().mkpath(Folders::windowsFolder());
  ini.save();
}
