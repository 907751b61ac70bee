#include "shell/voraApp.h"

#include "core/TSilentError.h"
#include "label/TLabel.h"
#include "platform/TXOwl.h"
#include "shell/OneLineProduction.h"
#include "shell/TVoraBars.h"
#include "storage/TStockDocument.h"
#include "storage/voraDocument.h"

#include <QCoreApplication>
#include <QTimer>

#include <algorithm>

voraApp::voraApp() : DocManager(TDocManager::dmMDI) {
  InstallAppServices(this);
  InstallToolbars(&VoraBars);
}

voraApp::~voraApp() {
  InstallToolbars(nullptr);
  InstallAppServices(nullptr);
}

int voraApp::Run() {
  QCoreApplication* loop = QCoreApplication::instance();
  if (!loop)
    return 0;
  QTimer::singleShot(0, loop, [] { QCoreApplication::exit(0); });
  return QCoreApplication::exec();
}

void voraApp::SaveMenuChoice(const QString& path) {
  if (bSilentError || bRestored || path.isEmpty())
    return;
  RecentFiles.removeAll(path);
  RecentFiles.prepend(path);
  while (RecentFiles.size() > kMaxRecentFiles)
    RecentFiles.removeLast();
}

bool voraApp::OneLineProduction(int printType, const QString& line) { return ::OneLineProduction(printType, line); }

voraDocument* voraApp::LabelOpenEx(const QString& path) {
  TDocTemplate* tpl = DocManager.MatchTemplate(path);
  auto* document = dynamic_cast<voraDocument*>(DocManager.CreateDoc(tpl ? tpl : GetLabelTemplate(), path, 0));
  if (!document)
    return nullptr;
  document->SetAutoCreated(true);
  AutoLabels.push_back(document);
  // No view binds a label opened without a window to its printer: it is bound here, as a view
  // binds it, so that it prints at once.
  try {
    document->GetLabel()->ChangePrinter(true, false, true);
  } catch (const TXOwl&) {
    // the label stays unbound; a print reports the printer's failure
  }
  return document;
}

// The user may have closed an automation label meanwhile.
bool voraApp::IsStillOpen(const voraDocument* document) const {
  const auto& open = DocManager.GetDocuments();
  return std::any_of(open.begin(), open.end(), [document](const auto& each) { return each.get() == document; });
}

bool voraApp::AutoLabelOpened(const QString& path) const {
  return std::any_of(AutoLabels.begin(), AutoLabels.end(), [this, &path](const voraDocument* document) {
    return IsStillOpen(document) && document->GetDocPath() == path;
  });
}

void voraApp::AutoLabelExClose(const QString& path) {
  std::erase_if(AutoLabels, [this](const voraDocument* document) { return !IsStillOpen(document); });
  const auto found = std::find_if(AutoLabels.begin(), AutoLabels.end(),
                                  [&path](const voraDocument* document) { return document->GetDocPath() == path; });
  if (found == AutoLabels.end())
    return;
  voraDocument* document = *found;
  AutoLabels.erase(found);
  DocManager.DeleteDoc(document);
}

// The stock is read from its local file alone; the location it was asked for by is not used.
TLabel* voraApp::ImportStock(const QString& path, const QString& /*webPath*/) {
  TStockDocument stock;
  stock.SetDocPath(path);
  if (!stock.Open(TStockDocument::ofRead | TStockDocument::ofBinary))
    return nullptr;
  return stock.DetachLabel();
}

void voraApp::EvWinIniChange(const QString& section) {
  const bool printers = section.compare(QLatin1String("windows"), Qt::CaseInsensitive) == 0 ||
                        section.compare(QLatin1String("devices"), Qt::CaseInsensitive) == 0;
  if (printers)
    PrintClient.ArmDeviceTimer();
  else
    PrintClient.WinIniChange(section);
}

void voraApp::UpdatePrintLayout(int orientation, int rotated) { VoraBars.UpdatePrintLayout(orientation, rotated); }

void voraApp::UpdateZoom(int zoom) { VoraBars.UpdateZoom(zoom); }

void voraApp::CheckSelect() { VoraBars.CheckToolbox(TVoraBars::kSelectTool); }

void voraApp::CheckRect() { VoraBars.CheckToolbox(TVoraBars::kRectangleTool); }

void voraApp::CheckInverse() { VoraBars.CheckToolbox(TVoraBars::kInverseTool); }

void voraApp::CheckTool(int button) { VoraBars.CheckToolbox(button); }
