#pragma once
// Files dropped on the main window or named on the command line, and the target that opens them.
// The MDI client's window turns a drop into a bag of TFileDrop records and hands it to the
// installed target (the application object); without one a drop opens nothing.

#include <QPoint>
#include <QString>

#include <vector>

// One dropped or named file: its full path or web location, where it was dropped (client
// coordinates of the drop target) and whether that point lies in the client area.
struct TFileDrop {
  QString name;
  QPoint point;
  bool bInClient = false;
  const QString& WhoAmI() const { return name; }
};

class IFileDropTarget {
public:
  virtual ~IFileDropTarget() = default;
  // Opens the files of the bag in order.
  virtual void AddFiles(const std::vector<TFileDrop>& bag) = 0;
};

// The installed target, or null; installing null removes it.
IFileDropTarget* FileDropTarget();
void InstallFileDropTarget(IFileDropTarget* target);
