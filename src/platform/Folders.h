#pragma once
// The folders the program was designed to find through Windows (its own folder, the system folder,
// the Windows folder, the temporary folder ...) mapped to Linux. Each one can be moved by an
// environment variable, so that tests and unusual installations can put it anywhere; the values
// are read at every call. Paths have no trailing slash.

#include <QString>

namespace Folders {

// The folder of the running executable (TANDREL_PROGRAM_DIR).
QString programFolder();
// The program's plug-in folder, where plug-in function providers are loaded from
// (TANDREL_PLUGIN_DIR; default "../lib/tandrel/plugins" beside the program's folder).
QString pluginFolder();
// The folder of the shipped data files (TANDREL_SYSTEM_DIR;
// default $XDG_DATA_HOME/Quendal/Corvane/5.0/system), or the stand-in the start chose.
QString systemFolder();
// For the rest of the run, the folder stands in for a system folder that cannot be made or
// written (a service account's home that is read-only or missing): the installation's own files.
void setSystemFolderStandIn(const QString& folder);
// The folder Windows calls its own, where VORA.INI lives (TANDREL_WINDOWS_DIR;
// default the user's settings folder below).
QString windowsFolder();
// The user's documents (TANDREL_DOCUMENTS_DIR; default the desktop's documents folder, ~/Documents).
QString documentsFolder();
// The temporary folder (TANDREL_TEMP_DIR; default $TMPDIR, else /tmp).
QString temporaryFolder();
// The user's private state: logs and the like (TANDREL_STATE_DIR;
// default $XDG_STATE_HOME/Quendal/Corvane/5.0).
QString stateFolder();

// The user's desktop data folder, where programs and file types are registered for the desktop
// ($XDG_DATA_HOME, default ~/.local/share).
QString desktopDataFolder();

// The per-user settings (the registry's current-user root; TANDREL_USER_CONFIG_DIR;
// default $XDG_CONFIG_HOME/Quendal/Corvane/5.0).
QString userConfigFolder();
// The machine-wide settings (the registry's local-machine root; TANDREL_MACHINE_CONFIG_DIR;
// default /etc/xdg/Quendal/Corvane/5.0).
QString machineConfigFolder();

// The product's sub-folder below the XDG base folders.
inline constexpr const char* kProductPath = "Quendal/Corvane/5.0";

}  // namespace Folders
