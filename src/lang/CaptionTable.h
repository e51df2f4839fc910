#pragma once
// The translated captions and tool tips of the setup panel and the status bar: which control gets
// which text in each language. Needs only Qt Core.
#include "lang/LangTexts.h"

#include <array>

/// What a row writes on its control.
enum class CaptionKind {
    TabCaption, ///< the caption of tab `tab` of the tab control (selecting that tab first)
    Caption,    ///< a label's (or button's) text
    ToolTip,    ///< the control's tool tip
};

struct CaptionRow {
    const char* target; ///< the control's name (its objectName)
    CaptionKind kind;
    int tab; ///< the tab number for TabCaption rows, else -1
    LangTexts texts;
};

/// The 49 rows, in the order in which a language's column is written.
const std::array<CaptionRow, 49>& captionTable();
