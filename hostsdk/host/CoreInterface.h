// What the host tells its core interface: the main window and the scene file it has open.
#pragma once

#include <string>

#include <maxapi.h>

namespace Pigmo::Host {

// Makes window the host's main window, the owner of the message boxes plug-ins show; null (the
// start) when the host runs without windows.
HostExport void SetMainWindow(HWND window);

// Makes path the scene file the host has open, as loading or saving a scene does.
HostExport void SetCurrentFilePath(const std::string& path);

}  // namespace Pigmo::Host
