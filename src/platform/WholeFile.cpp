#include "platform/WholeFile.h"

#include "platform/Files.h"

#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QRegularExpression>

#include <cerrno>
#include <fcntl.h>
#include <mutex>
#include <set>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace platform {

namespace {
// The temporary file's name is the program's own, so that what a killed save leaves can be told
// from any file of the user's, whatever the user names it.
const QString kTemporaryPrefix = QStringLiteral(".cirrolux-save-");
constexpr int kRandomLetters = 12;

QString randomLetters()
{
    static constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    QString letters;
    for (int i = 0; i < kRandomLetters; ++i)
        letters += QLatin1Char(kAlphabet[QRandomGenerator::system()->bounded(int(sizeof kAlphabet) - 1)]);
    return letters;
}

QByteArray native(const QString& path)
{
    return QFile::encodeName(path);
}

// The temporary files of the writes under way, by their native paths, so that the process's end
// can remove them.
class UnfinishedWrites {
public:
    void add(const QByteArray& path)
    {
        std::lock_guard lock(mutex_);
        paths_.insert(path);
    }
    void remove(const QByteArray& path)
    {
        std::lock_guard lock(mutex_);
        paths_.erase(path);
    }
    void unlinkAll()
    {
        std::lock_guard lock(mutex_);
        for (const QByteArray& path : paths_)
            ::unlink(path.constData());
        paths_.clear();
    }

private:
    std::mutex mutex_;
    std::set<QByteArray> paths_;
};

UnfinishedWrites& unfinishedWrites()
{
    static UnfinishedWrites writes;
    return writes;
}

// The file a chain of links at `path` ends in; `path` itself when it is no link or the chain does
// not end.
QString linkedFile(const QString& path)
{
    QFileInfo info(path);
    for (int depth = 0; depth < 128 && info.isSymLink(); ++depth)
        info.setFile(info.symLinkTarget());
    return info.isSymLink() ? path : info.filePath();
}
} // namespace

WholeFile::WholeFile(QString path, FileAccess access) : path_(std::move(path)), access_(access) {}

WholeFile::~WholeFile()
{
    cancel();
}

bool WholeFile::open(OpenMode mode)
{
    if (isOpen() || !(mode & WriteOnly) || (mode & (ReadOnly | Append)))
        return refuse(QStringLiteral("a whole-file write opens once and for writing only"));
    target_ = access_ == FileAccess::OwnerProgram ? path_ : linkedFile(path_);
    struct stat existing {};
    const bool replacing = ::stat(native(target_).constData(), &existing) == 0;
    if (access_ != FileAccess::OwnerProgram && replacing && ::access(native(target_).constData(), W_OK) != 0)
        return refuse(QStringLiteral("the existing file may not be written"));
    // Made anew and never through a link, so no other file can be written or have its permissions
    // changed; a name another save took in the meantime is passed over.
    const QString folder = QFileInfo(target_).path();
    int error = EEXIST;
    for (int attempt = 0; attempt < 100 && fd_ < 0 && error == EEXIST; ++attempt) {
        const QString candidate = joinPath(folder, kTemporaryPrefix + randomLetters());
        fd_ = ::open(native(candidate).constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                     access_ == FileAccess::Usual ? 0666 : 0600);
        error = errno;
        if (fd_ >= 0) {
            temporary_ = candidate;
            unfinishedWrites().add(native(temporary_));
        }
    }
    if (fd_ < 0)
        return refuse(qt_error_string(error));
    const mode_t permissions = access_ == FileAccess::OwnerOnly      ? 0600
                               : access_ == FileAccess::OwnerProgram ? 0700
                               : replacing                           ? existing.st_mode & 0777
                                                                     : 0;
    if (permissions != 0 && ::fchmod(fd_, permissions) != 0) {
        const QString reason = qt_error_string(errno);
        cancel();
        return refuse(reason);
    }
    return QIODevice::open(WriteOnly | Unbuffered);
}

bool WholeFile::commit()
{
    if (fd_ < 0)
        return false;
    int error = ::fsync(fd_) == 0 ? 0 : errno;
    if (::close(fd_) != 0 && error == 0)
        error = errno;
    fd_ = -1;
    // A rename replaces the directory entry: a link at the target is replaced, never followed.
    if (error == 0 && ::rename(native(temporary_).constData(), native(target_).constData()) != 0)
        error = errno;
    if (error != 0) {
        setErrorString(qt_error_string(error));
        reportWriteFailure(path_, errorString());
        cancel();
        return false;
    }
    unfinishedWrites().remove(native(temporary_));
    temporary_.clear();
    QIODevice::close();
    return true;
}

void WholeFile::cancel()
{
    if (fd_ >= 0)
        ::close(fd_);
    fd_ = -1;
    if (!temporary_.isEmpty()) {
        unfinishedWrites().remove(native(temporary_));
        ::unlink(native(temporary_).constData());
    }
    temporary_.clear();
    if (isOpen())
        QIODevice::close();
}

void WholeFile::close()
{
    cancel();
}

bool WholeFile::isTemporaryName(const QString& name)
{
    static const QRegularExpression temporaryName(QRegularExpression::anchoredPattern(
        QRegularExpression::escape(kTemporaryPrefix) + QStringLiteral("[A-Za-z0-9]{%1}").arg(kRandomLetters)));
    return temporaryName.match(name).hasMatch();
}

qint64 WholeFile::readData(char*, qint64)
{
    return -1;
}

qint64 WholeFile::writeData(const char* data, qint64 size)
{
    qint64 written = 0;
    while (written < size) {
        const ssize_t n = ::write(fd_, data + written, static_cast<size_t>(size - written));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            setErrorString(qt_error_string(n < 0 ? errno : ENOSPC));
            return -1;
        }
        written += n;
    }
    return written;
}

bool WholeFile::refuse(const QString& reason)
{
    setErrorString(reason);
    return false;
}

void removeUnfinishedWrites()
{
    unfinishedWrites().unlinkAll();
}

} // namespace platform
