#pragma once
// Applying the interface language to the window's controls. Controls are found by their objectName
// under (or at) root; a control that is not there is skipped. For a language code outside 1..4
// (999 while no language is chosen) nothing that depends on the language is written.
class QWidget;

/// Writes the captions and tool tips of the language into their controls (the tab captions of the
/// tab control SSTCfg, leaving its tab 4 selected), then runs Set_Help_Box_Texts whatever the code.
void Apply_Language(QWidget* root, int lingua);

/// Write one language's column of the caption table, row by row in table order. Tab captions select
/// their tab first, as writing the tab control's caption addresses the selected tab.
void Apply_Language_English(QWidget* root);
void Apply_Language_Italian(QWidget* root);
void Apply_Language_French(QWidget* root);
void Apply_Language_Spanish(QWidget* root);

/// Writes the clear-selection label (Italian for 2, else English, 999 included), hides the three red
/// markers and writes the three help boxes in the language (boxes keep their text for another code).
void Set_Help_Box_Texts(QWidget* root, int lingua);

/// Hides the mode-word box txtDisplay and writes the language's word for its mode into txtDisplay2
/// (which keeps its text for a code outside 1..4).
void Show_Display_Mode_Caption(QWidget* root, int lingua);
