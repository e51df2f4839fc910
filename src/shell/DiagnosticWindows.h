#pragma once
// The diagnostic windows (debug_dump.cpp), each created hidden on first use; a named part of the
// main window (FormPicture.h).

class DisplayDebugWindow;
class DisplayDebug2Window;

struct DiagnosticWindows {
    DisplayDebugWindow* displayDebug = nullptr;   ///< deleted when unloaded and with the main window
    DisplayDebug2Window* displayDebug2 = nullptr; ///< a child window, deleted with the main window
};
