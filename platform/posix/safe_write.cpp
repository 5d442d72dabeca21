#include "platform/safe_write.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "common/cp932.h"
#include "common/error.h"
#include "platform/files.h"

namespace vesk::platform {

namespace {

[[noreturn]] void Fail(const std::string& path, int error) {
    throw EStreamError(Utf8ToSjis(path) + ": " + Utf8ToSjis(std::strerror(error)));
}

// Closes the descriptor whatever happens.
class TFd {
public:
    explicit TFd(int fd) : fd_(fd) {}
    ~TFd() {
        if (fd_ >= 0) ::close(fd_);
    }
    TFd(const TFd&) = delete;
    TFd& operator=(const TFd&) = delete;
    int Get() const { return fd_; }
    // Closing can report a write that failed late (network file systems).
    int Close() {
        const int r = ::close(fd_);
        fd_ = -1;
        return r;
    }

private:
    int fd_;
};

// Creates path with the bytes and flushes them to the disk.
void WriteDurably(const std::string& path, const void* data, std::size_t size) {
    int raw;
    do {
        raw = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    } while (raw < 0 && errno == EINTR);
    if (raw < 0) Fail(path, errno);
    TFd fd(raw);
    const auto* p = static_cast<const char*>(data);
    std::size_t left = size;
    while (left > 0) {
        const ssize_t n = ::write(fd.Get(), p, left);
        if (n < 0) {
            if (errno == EINTR) continue;
            Fail(path, errno);
        }
        if (n == 0) Fail(path, ENOSPC);
        p += n;
        left -= static_cast<std::size_t>(n);
    }
    if (::fsync(fd.Get()) != 0) Fail(path, errno);
    if (fd.Close() != 0) Fail(path, errno);
}

void SyncFolder(const std::string& path) {
    std::string folder = FolderOf(path);
    if (folder.empty()) folder = ".";
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);  // some file systems refuse it for folders; the rename stands
    ::close(fd);
}

// Keeps the file at path as backup: a second name for the same file when
// the file system allows it, else a durable copy.
void KeepBackup(const std::string& path, const std::string& backup) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return;
    const std::string fresh = backup + ".new";
    ::unlink(fresh.c_str());
    if (::link(path.c_str(), fresh.c_str()) != 0) {
        std::string bytes;
        try {
            auto in = OpenFile(path, FileMode::Read);
            bytes.resize(static_cast<std::size_t>(in->Size()));
            if (in->Read(bytes.data(), static_cast<std::int64_t>(bytes.size())) !=
                static_cast<std::int64_t>(bytes.size()))
                return;
            WriteDurably(fresh, bytes.data(), bytes.size());
        } catch (const std::exception&) {
            ::unlink(fresh.c_str());
            return;  // no backup this time; the save itself goes on
        }
    }
    if (::rename(fresh.c_str(), backup.c_str()) != 0) ::unlink(fresh.c_str());
}

}  // namespace

std::string BackupPath(const std::string& path) { return path + ".bak"; }

void ReplaceFileSafely(const std::string& path, const void* data, std::size_t size, bool keepBackup) {
    const std::string fresh = path + ".new";
    try {
        WriteDurably(fresh, data, size);
    } catch (...) {
        ::unlink(fresh.c_str());
        throw;
    }
    if (keepBackup) KeepBackup(path, BackupPath(path));
    if (::rename(fresh.c_str(), path.c_str()) != 0) {
        const int error = errno;
        ::unlink(fresh.c_str());
        Fail(path, error);
    }
    SyncFolder(path);
}

}  // namespace vesk::platform
