/*
 * Keeps a data directory to one user by means of flock on a file in it. Take opens the file, tries
 * the lock without blocking until the time is up, and on success returns an object that owns the
 * descriptor; closing it gives the lock back. An exclusive holder leaves its process id in the
 * file, which Holder reads for the message given to whoever is refused.
 */
#include "platform/store/DataDirLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <thread>

namespace {
// The holder's process id as it wrote it, or "" when unknown.
std::string Holder(int fd) {
    char buf[32] = {};
    const ssize_t n = pread(fd, buf, sizeof buf - 1, 0);
    if (n <= 0) return {};
    std::string text(buf, static_cast<size_t>(n));
    while (!text.empty() && (text.back() == '\n' || text.back() == ' ')) text.pop_back();
    // Only digits are let through to the message: "1234\n" gives "1234", and other text gives "".
    return text.find_first_not_of("0123456789") == std::string::npos ? text : std::string();
}
}  // namespace

std::unique_ptr<DataDirLock> DataDirLock::Take(const std::string& dir, Mode mode, double waitSeconds,
                                               std::string* error, bool create) {
    const std::string path = dir + "/" + kFileName;
    // Exclusive needs write access for the process id. Without O_CLOEXEC a program started from
    // this one would inherit the descriptor and keep the lock alive after this object is gone.
    int flags = (mode == Mode::Exclusive ? O_RDWR : O_RDONLY) | O_CLOEXEC | O_NOFOLLOW;
    if (create) flags |= O_CREAT;
    int fd = ::open(path.c_str(), flags, 0644);
    if (fd < 0 && !create && errno == ENOENT) return std::unique_ptr<DataDirLock>(new DataDirLock(-1));
    if (fd < 0) {
        if (error) *error = "cannot open the lock " + path + ": " + std::strerror(errno);
        return nullptr;
    }
    const int op = (mode == Mode::Exclusive ? LOCK_EX : LOCK_SH) | LOCK_NB;
    const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(waitSeconds);
    while (::flock(fd, op) != 0) {
        if (errno != EWOULDBLOCK && errno != EINTR) {
            if (error) *error = "cannot lock " + path + ": " + std::strerror(errno);
            ::close(fd);
            return nullptr;
        }
        // Tested after a failed try, so a wait of 0 still makes one attempt.
        if (std::chrono::steady_clock::now() >= until) {
            const std::string pid = Holder(fd);
            if (error)
                *error = "the data directory " + dir + " is in use by another instance of the game" +
                         (pid.empty() ? std::string() : " (process " + pid + ")");
            ::close(fd);
            return nullptr;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    if (mode == Mode::Exclusive) {
        const std::string pid = std::to_string(::getpid()) + "\n";
        // Emptied first, or "123\n" written over "98765\n" would leave "123\n5\n", which Holder
        // rejects.
        if (::ftruncate(fd, 0) == 0 && ::pwrite(fd, pid.data(), pid.size(), 0) < 0) {
            // Only a hint for the message above; the lock holds without it.
        }
    }
    return std::unique_ptr<DataDirLock>(new DataDirLock(fd));
}

DataDirLock::~DataDirLock() {
    if (fd_ >= 0) ::close(fd_);
}
