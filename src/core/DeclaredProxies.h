#pragma once
// Client proxies of outside servers that the program declares but never binds: the SAP variable
// server, the memory-card and download server, and the object inspector. Each member invokes the
// server member by its fixed id, so a later caller finds the binding convention in place.

#include "platform/TAutoProxy.h"

class TISAPVarsProxy : public TAutoProxy {
public:
  qint32 Init(qint32 product, qint32 languageId, const QString& helpFile) const;
  void AddVar(const QString& name, const QString& value) const;
  QString GetSAPName(const QString& name) const;
  void Close() const;
  bool Show() const;
  void GetSAPNameEx(const QString& name, QString& sapName) const;
};

class IBrastel : public TAutoProxy {
public:
  qint32 SetMemoryCards(const QString& a, const QString& b, const QString& c, const QString& d) const;
  bool Login(const QString& user) const;
  qint32 GenerateDownloadStream(const QString& a, const QString& b, const QString& c, qint32 d, const QString& e,
                                const QString& f) const;
  qint32 LastErrorID() const;
  QString LastErrorMessage() const;
  QString LastDetailedErrorMessage() const;
  qint32 GenerateDownloadStreamForAll(const QString& a, const QString& b, const QString& c, qint32 d) const;
  qint32 SetProperty(const QString& property) const;
};

class IVORAInspector : public TAutoProxy {
public:
  AutoObjectPtr GetLabelItfc() const;
  void SetLabelItfc(AutoObjectPtr label) const;
  qint32 CreateInspector(qint32 a, qint32 b, qint32 c) const;
  void DestroyInspector() const;
  void ClearItfc() const;
  void SelectionChangedEx(AutoObjectPtr selection) const;
  void AddObject(AutoObjectPtr object) const;
  void Refresh() const;
  void DeleteObject(AutoObjectPtr object) const;
  void AddVariable(AutoObjectPtr variable) const;
  void DeleteVariable(AutoObjectPtr variable) const;
  void AddFunction(AutoObjectPtr function) const;
  void DeleteFunction(AutoObjectPtr function) const;
  void AddDatabase(AutoObjectPtr database) const;
  void DeleteDatabase(AutoObjectPtr database) const;
  void UpdateObject(AutoObjectPtr object) const;
  void UpdateVariable(AutoObjectPtr variable) const;
  void UpdateFunction(AutoObjectPtr function) const;
  void UpdateDatabase(AutoObjectPtr database) const;
  void PositionChanged() const;
  void UpdateUnits() const;
  void UpdateColors(const QString& colors, bool redraw) const;
  void ClearFontList() const;
  void AddFont(const QString& face, qint32 flags) const;

private:
  void Notify(int id, AutoObjectPtr item) const;
};
