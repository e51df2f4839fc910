#pragma once
// What the setup panel's frame (setup_panel.cpp) keeps between its events while the open panel
// fetches the catalogue; a named part of the main window (shell/FormPicture.h).

struct PanelFetchHold {
    bool catalogueFetchRunning = false; ///< the open panel fills its list: no Run, exit or save
    bool lastTabChangeSaves = false;    ///< the last tab change found an unsaved change
};
