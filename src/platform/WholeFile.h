#pragma once
// The program's whole-file writer: the new content goes into a temporary file of the program's own
// beside the target and replaces the target only once every byte of it is on the disk, so a save
// that fails or is killed halfway leaves the old file as it was.
#include <QIODevice>
#include <QString>

namespace platform {

/// Who may read a file the program writes.
enum class FileAccess {
    Usual,     ///< a new file gets the process's default permissions; a replaced file keeps its own
    OwnerOnly, ///< read and write for the owner alone (0600), whatever the file had before
    /// A program that its owner alone may read, write and run (0700). It is always a new file:
    /// whatever stands at the path, a link included, is replaced and never written through.
    OwnerProgram,
};

/// A whole-file write: open(WriteOnly), write the content, then commit(). Until commit() the target
/// stays as it was; cancel(), close() or the destructor before commit() remove the temporary file.
/// With FileAccess::Usual and OwnerOnly a link at the path is followed (the file it points to is
/// replaced) and a target that may not be written is refused; with OwnerProgram neither.
class WholeFile : public QIODevice {
public:
    explicit WholeFile(QString path, FileAccess access = FileAccess::Usual);
    ~WholeFile() override;
    WholeFile(const WholeFile&) = delete;
    WholeFile& operator=(const WholeFile&) = delete;

    /// Creates the temporary file, with the permissions of `access` before anything is written into
    /// it; only WriteOnly is accepted. False, with errorString() saying why, when it cannot be made.
    bool open(OpenMode mode) override;
    /// The data is synced to the disk before the temporary file replaces the target. On any failure
    /// (a full disk often shows only here) the temporary file is removed, the target stays as it
    /// was, the failure is reported on standard error and false is returned.
    bool commit();
    /// Removes the temporary file; the target stays as it was.
    void cancel();
    void close() override;
    bool isSequential() const override { return true; }

    /// True for the name (not the path) of a temporary file this writer makes, and for no other:
    /// ".cirrolux-save-" and twelve ASCII letters or digits.
    static bool isTemporaryName(const QString& name);

protected:
    qint64 readData(char* data, qint64 maxSize) override;
    qint64 writeData(const char* data, qint64 size) override;

private:
    bool refuse(const QString& reason);

    QString path_;
    FileAccess access_;
    QString target_;    ///< what the rename replaces: the path, or the file a link at it points to
    QString temporary_; ///< empty while there is none
    int fd_ = -1;
};

/// Removes the temporary file of every whole-file write that is open and neither committed nor
/// cancelled; their targets stay as they were. For the process's end, which skips the owners' own
/// clean-up. Safe from any thread.
void removeUnfinishedWrites();

} // namespace platform
