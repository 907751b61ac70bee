#pragma once
// The export definitions of a label: per function type whether a label function may be exported,
// from the shipped "Export.def" of the system folder and, when it says "Printer", from the label
// printer's driver; and the driver's export-to-form variants.

#include <QByteArray>
#include <QString>

#include <array>
#include <functional>
#include <list>

// What the label's driver supervisor hands out, each as a copy: its 74-byte general-data record
// and its 644-byte export query record.
struct TExportDriver {
  std::function<QByteArray()> GetGeneralData;
  std::function<QByteArray()> GetExportQuery;
};

class TExportDef {
public:
  static constexpr int kFunctionTypes = 15;
  static constexpr int kMaxVariants = 8;
  static constexpr int kVariantNameSize = 64;
  enum Limitation { Unknown = 0, None = 1, Printer = 2, File = 3 };

  TExportDef(TExportDriver driver, QString systemFolder);

  // Reads section "Export0" of Export.def; false when the file cannot be read.
  bool ReadConfigFile();
  // Adds a record that makes every function type unexportable.
  void SetNull();
  // Adds a record that lets every function type be exported (a label without Export.def).
  void AllowAll();
  bool IsFunctionExportableForType(int type, int section) const;
  int HowManyExportToFormVariants(int kind) const;
  // Copies the driver's variant names (count names, 64 bytes apart) into names.
  bool GetVariantNames(int kind, std::array<QByteArray, kMaxVariants>& names) const;

  // The driver's flag for function type index (0 to 14), or 1 when the driver has no export query.
  int GetLimitFromDriver(int index) const;
  // 1 when the three-letter code of type occurs in "Items" of section, 0 otherwise; 1 for a type out
  // of range.
  static int GetLimitFromFile(int type, const QString& filePath, const char* section);
  static int LimitsToInt(const QByteArray& limitation);

  // The codes of the function types in Export.def, type 1 first.
  static const char* FunctionCode(int type);

private:
  struct Limit {
    int nSection = 0;
    int nLimitation = None;
    std::array<int, kFunctionTypes> bUnsupported{};
  };
  const Limit* FindPrinterLimit() const;
  int DriverVariantCount() const;

  TExportDriver driver;
  QString systemFolder;
  std::list<Limit> limits;  // newest first
};
