#pragma once

#include <cstddef>
#include <string>

namespace engine {

// The system calls through which files are read and written: FileUtils and both settings stores
// open, read, write, fsync and rename only through here. Tests can make the next call of a kind
// fail with a chosen errno (failNext). Every call sets errno as the system call does.
class FileIO {
public:
    enum class Op { Open, Read, Write, Fsync, Rename };
    // Missing means "no such file" only; any other error is Failed (errno tells which).
    enum class ReadResult { Read, Missing, Failed };

    static int open(const std::string& path, int flags, unsigned mode = 0);
    static long read(int fd, void* buffer, std::size_t size);
    static long write(int fd, const void* data, std::size_t size);
    static int fsync(int fd);
    static int rename(const std::string& from, const std::string& to);

    // The whole file into `out` (emptied first).
    static ReadResult readFile(const std::string& path, std::string& out);
    // Atomic replace: the bytes go to "<path>.tmp<pid>", which is synced and renamed over the
    // path, then the folder is synced. On any failure (logged) the old file is untouched and the
    // temporary file removed.
    static bool writeFile(const std::string& path, const void* data, std::size_t size);
    // Removes the "<path>.tmp<pid>" files of savers that are no longer running (this process's
    // own included, as it has no save under way when a store opens); logged when any.
    static void removeLeftoverTemporaries(const std::string& path);

    // Tests: the next `times` calls of the kind fail with `error` (added to those pending).
    static void failNext(Op op, int error, int times = 1);
    static void clearFailures();
    static int pendingFailures(Op op);
};

}  // namespace engine
