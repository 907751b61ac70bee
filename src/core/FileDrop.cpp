/*
 * Holds one process-wide pointer to the drop target, without owning it.
 */
#include "core/FileDrop.h"

namespace {

IFileDropTarget* Installed = nullptr;

} // namespace

IFileDropTarget* FileDropTarget() { return Installed; }

void InstallFileDropTarget(IFileDropTarget* target) { Installed = target; }
