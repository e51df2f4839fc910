#pragma once
// The diagnostic list window: the first rows of the catalogue arrays, one label per array, filled by
// the status bar's help button when the command line holds "DEBUG_CODE".
#include <QLabel>
#include <QPushButton>
#include <QWidget>
#include <array>

class QScrollArea;

class DisplayDebug2Window : public QWidget {
    Q_OBJECT
public:
    /// Creates the window hidden, as a window of its own owned by `owner`.
    explicit DisplayDebug2Window(QWidget* owner);

    /// Hides the window; it stays loaded.
    void Command_Nascondi_Click();
    /// Brings label `Index` in front of the others (the labels may overlap).
    void ListData_txt_Click(int Index);
    /// Sizes the window to its labels, at most the screen's free area (the labels then scroll), and
    /// moves it wholly onto that area.
    void fitToScreen();

    std::array<QLabel*, 13> ListData_txt{};
    QPushButton* Command_Nascondi;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Hide_Debug_List();
    /// The size that shows every label whole.
    QSize wantedSize() const;

    QScrollArea* scroll_;
};
