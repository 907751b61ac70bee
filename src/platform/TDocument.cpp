/*
 * Gives documents their base behaviour without a file: nothing is read or written, and only the
 * path and the dirty mark change.
 */
#include "platform/TDocument.h"

#include <QFileInfo>

bool TDocument::SetDocPath(const QString& path) {
  DocPath = path;
  return true;
}

bool TDocument::Open(int /*mode*/, const QString& /*streamName*/) { return true; }

bool TDocument::Commit(bool /*force*/) {
  SetDirty(false);
  return true;
}

bool TDocument::Revert(bool clear) {
  if (clear)
    SetDirty(false);
  return true;
}

QString TDocument::GetTitle() const { return QFileInfo(DocPath).fileName(); }
