#pragma once
// Start-up rules that need no window: the portable installation root, the command-line words and
// the credit text.
#include <QString>
#include <array>
#include <stdexcept>

namespace startup {

struct PortableRoot {
    QString root;  ///< the installation root: the folder above App/ (trailing "/" kept), or the program folder
    bool portable; ///< false when the program folder does not end in "/App/Cirrolux"
};

/// The installation root of a program folder. Only a folder ending exactly (case counts) in
/// "/App/Cirrolux" is portable; its root keeps the "/" before "App".
PortableRoot portableRoot(const QString& programFolder);

struct SplitWords {
    std::array<QString, 11> words; ///< words 0..10
    int tooManyMessages = 0;       ///< how many "-" came from the tenth on (one message each)
};

/// Splits the argument text at every "-" into words 0..10; no blanks are trimmed. Text after an
/// eleventh "-" has no word and is dropped.
SplitWords splitCommandLine(const QString& text);

/// The fixed credit text: the maker's web address with one blank between characters, then " Ver. 6.1.1P ".
QString creditText();

/// Thrown at start-up when a work folder cannot be created.
class WorkFolderError : public std::runtime_error {
public:
    explicit WorkFolderError(const QString& folder)
        : std::runtime_error(("cannot create the folder " + folder).toStdString()), folder_(folder)
    {
    }
    const QString& folder() const { return folder_; }

private:
    QString folder_;
};

} // namespace startup
