#pragma once
// The one way the window's procedures leave trace for the developer: each call says what it
// reports, and only the sink knows which control of the diagnostic window shows it. The load list,
// the interval readout and the query trace are written only with the diagnostic windows on
// (command-line word DEBUG_CODE); the other readouts are kept whether the window is shown or not.
#include <QString>

class FormPicture;
class DisplayDebugWindow;

class DiagnosticSink {
public:
    /// A sink for the diagnostic window of `form`, which outlives it.
    explicit DiagnosticSink(FormPicture& form) : form_(form) {}

    // ---- Only with the diagnostic windows on ----
    /// Empties the list of the items a load cycle loads.
    void clearLoadList();
    /// One more line in that list; the window comes to the front.
    void addLoadLine(const QString& line);
    /// The show interval a load cycle set, in ms; the list is greyed and shown.
    void showInterval(int ms);
    /// A server query has ended: its trace box is redrawn and the window comes to the front.
    void queryEnded();

    // ---- Always (writing one creates the window, hidden, with its exit watcher) ----
    /// The stored address of the picture on show.
    void showAddress(const QString& url);
    /// The mode timer's tick count.
    void showModeTicks(int ticks);
    /// What the transfers hold after the proxy settings were applied; the password is shown only
    /// as one star per character.
    void showProxy(const QString& address, const QString& user, qsizetype passwordLength, int accessType);

private:
    bool on() const;
    DisplayDebugWindow& window();

    FormPicture& form_;
};
