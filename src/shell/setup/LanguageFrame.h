#pragma once
// The language frame: four visible language options and a fifth, never shown, that is selected while
// no language is chosen, so that none of the four starts selected. Hidden except while the window
// waits for a choice.
#include <QGroupBox>
#include <QRadioButton>

class LanguageFrame : public QGroupBox {
    Q_OBJECT
public:
    /// Builds the frame hidden, with Default_Language selected.
    explicit LanguageFrame(QWidget* parent);

    QRadioButton* English_01;
    QRadioButton* Italian_02;
    QRadioButton* French_03;
    QRadioButton* Spanish_04;
    QRadioButton* Default_Language; ///< never visible; selected when no visible option is to be
};
