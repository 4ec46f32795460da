/*
 * Reads whole files and replaces them atomically on top of thin wrappers around the system calls.
 * Each wrapper first asks whether a test has ordered a failure, and the helpers go through the
 * wrappers, so ordered failures also reach readFile and writeFile. The orders are shared by the
 * whole process behind one mutex. Functions that report a failure through errno save it before
 * clean-up calls can change it.
 */
#include "engine/storage/FileIO.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <mutex>

#include "engine/base/Log.h"

namespace engine {
namespace {

// One slot for each value of FileIO::Op, Open to Rename. It must grow with the enum, because the
// values index the arrays below unchecked.
constexpr int kOps = 5;

struct Failures {
    std::mutex mutex;
    int times[kOps] = {};
    int error[kOps] = {};
};

Failures& failures() {
    static Failures f;
    return f;
}

// Lets calls skip the mutex until failNext is first used. It is never set back to false.
std::atomic<bool> s_armed{false};

// True (errno set) when a test made this call fail.
bool injected(FileIO::Op op) {
    if (!s_armed.load(std::memory_order_acquire)) return false;
    Failures& f = failures();
    std::lock_guard<std::mutex> lock(f.mutex);
    const int i = static_cast<int>(op);
    if (f.times[i] <= 0) return false;
    --f.times[i];
    errno = f.error[i];
    return true;
}

// A write may take only part of the data: if 4096 of 10000 bytes are taken, the loop goes on with
// the other 5904. A call interrupted by a signal is repeated.
bool writeAll(int fd, const char* p, std::size_t size) {
    while (size > 0) {
        long n = FileIO::write(fd, p, size);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        p += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
}

// "a/b" gives "a", "b" gives "." and "/b" gives "/", which would be empty without the special case
// for slash 0.
std::string folderOf(const std::string& path) {
    std::size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    return path.substr(0, slash == 0 ? 1 : slash);
}

// Makes a rename in the file's folder durable: without it a power cut may bring back the old name.
void syncFolderOf(const std::string& path) {
    // A failure here is only logged, since the rename has already put the new file in place.
    const std::string dir = folderOf(path);
    int fd = FileIO::open(dir, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0 || FileIO::fsync(fd) != 0)
        log("FileUtils: cannot sync the folder %s: %s", dir.c_str(), std::strerror(errno));
    if (fd >= 0) ::close(fd);
}

// A temporary file of another process that still runs may be a save under way.
bool stillSaving(pid_t pid) {
    if (pid == ::getpid()) return false;
    // Signal 0 sends nothing and only tests whether the process exists. EPERM means that it does,
    // but belongs to another user.
    return ::kill(pid, 0) == 0 || errno == EPERM;
}

}  // namespace

int FileIO::open(const std::string& path, int flags, unsigned mode) {
    if (injected(Op::Open)) return -1;
    return ::open(path.c_str(), flags, static_cast<mode_t>(mode));
}

long FileIO::read(int fd, void* buffer, std::size_t size) {
    if (injected(Op::Read)) return -1;
    return static_cast<long>(::read(fd, buffer, size));
}

long FileIO::write(int fd, const void* data, std::size_t size) {
    if (injected(Op::Write)) return -1;
    return static_cast<long>(::write(fd, data, size));
}

int FileIO::fsync(int fd) {
    if (injected(Op::Fsync)) return -1;
    return ::fsync(fd);
}

int FileIO::rename(const std::string& from, const std::string& to) {
    if (injected(Op::Rename)) return -1;
    return ::rename(from.c_str(), to.c_str());
}

FileIO::ReadResult FileIO::readFile(const std::string& path, std::string& out) {
    out.clear();
    int fd = open(path, O_RDONLY | O_CLOEXEC);
    if (fd < 0) return errno == ENOENT ? ReadResult::Missing : ReadResult::Failed;
    struct stat st;
    // The size is only a hint to save reallocations. The loop reads until read returns 0, so a
    // file of another length is still read whole.
    if (::fstat(fd, &st) == 0 && st.st_size > 0) out.reserve(static_cast<std::size_t>(st.st_size));
    char buf[16384];
    for (;;) {
        long n = read(fd, buf, sizeof buf);
        if (n == 0) break;
        if (n < 0) {
            if (errno == EINTR) continue;
            const int error = errno;
            ::close(fd);
            out.clear();
            errno = error;
            return ReadResult::Failed;
        }
        out.append(buf, static_cast<std::size_t>(n));
    }
    ::close(fd);
    return ReadResult::Read;
}

bool FileIO::writeFile(const std::string& path, const void* data, std::size_t size) {
    // The process id keeps two processes from writing the same temporary file. Being in the same
    // folder keeps the rename within one file system.
    const std::string tmp = path + ".tmp" + std::to_string(::getpid());
    int fd = open(tmp, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        const int error = errno;
        log("FileUtils: cannot write %s: %s", path.c_str(), std::strerror(error));
        errno = error;
        return false;
    }
    // The data is synced before the rename, or a power cut could leave the new name on incomplete
    // contents.
    bool ok = writeAll(fd, static_cast<const char*>(data), size) && fsync(fd) == 0;
    int error = errno;
    // A failed close also counts as a failed save, but does not replace an earlier error.
    if (::close(fd) != 0 && ok) {
        ok = false;
        error = errno;
    }
    if (ok && rename(tmp, path) == 0) {
        syncFolderOf(path);
        return true;
    }
    // ok is still true only when the rename failed, so errno is the rename's.
    if (ok) error = errno;
    log("FileUtils: cannot write %s: %s", path.c_str(), std::strerror(error));
    ::unlink(tmp.c_str());
    errno = error;
    return false;
}

void FileIO::removeLeftoverTemporaries(const std::string& path) {
    const std::string dir = folderOf(path);
    const std::string base = path.substr(path.rfind('/') + 1);
    // Nine digits at most keep the number within the range of int for atoi.
    const auto allDigits = [](const std::string& s) {
        return !s.empty() && s.size() <= 9 && s.find_first_not_of("0123456789") == std::string::npos;
    };
    DIR* d = ::opendir(dir.c_str());
    if (!d) return;
    int removed = 0;
    while (struct dirent* e = ::readdir(d)) {
        // "<file>.tmp<pid>", or "<file>.damaged-N.tmp<pid>" of a damaged copy being kept.
        const std::string name = e->d_name;
        const std::size_t tmp = name.rfind(".tmp");
        // For "save.json", the name "save.json.tmp123" splits into an empty middle and the digits
        // "123". The last test keeps the subtraction below from wrapping.
        if (tmp == std::string::npos || name.compare(0, base.size(), base) != 0 || tmp < base.size()) continue;
        const std::string middle = name.substr(base.size(), tmp - base.size());
        const std::string digits = name.substr(tmp + 4);
        const bool copy = middle.compare(0, 9, ".damaged-") == 0 && allDigits(middle.substr(9));
        if (!allDigits(digits) || !(middle.empty() || copy)) continue;
        if (stillSaving(static_cast<pid_t>(std::atoi(digits.c_str())))) continue;
        if (::unlink((dir + "/" + name).c_str()) == 0) ++removed;
    }
    ::closedir(d);
    if (removed > 0) log("FileUtils: removed %d leftover temporary file(s) of %s", removed, path.c_str());
}

void FileIO::failNext(Op op, int error, int times) {
    Failures& f = failures();
    std::lock_guard<std::mutex> lock(f.mutex);
    const int i = static_cast<int>(op);
    // Counts add up, but the latest error holds for all: one call with ENOSPC and then two with
    // EIO give three failures with EIO.
    f.times[i] += times;
    f.error[i] = error;
    s_armed.store(true, std::memory_order_release);
}

void FileIO::clearFailures() {
    Failures& f = failures();
    std::lock_guard<std::mutex> lock(f.mutex);
    // Zero counts are enough, as injected ignores the stored error then.
    for (int& t : f.times) t = 0;
}

int FileIO::pendingFailures(Op op) {
    Failures& f = failures();
    std::lock_guard<std::mutex> lock(f.mutex);
    return f.times[static_cast<int>(op)];
}

}  // namespace engine
