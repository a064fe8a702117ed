/*
 * Holds an exclusive lock on a file in the save folder for as long as the object lives. The
 * constructor does not wait: it ends with _held set, or with the reason in _problem, and
 * _elsewhere tells a lock held by another from other failures. The system drops the lock when the
 * process ends, so a lock file left behind blocks nobody.
 */
#include "engine/platform/FolderLock.h"

#include <cerrno>
#include <cstring>
#include <filesystem>

#if defined(_WIN32)
#include <fstream>
#else
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>
#endif

namespace engine {

FolderLock::FolderLock(const std::string& folder) {
  const std::string path = (std::filesystem::path(folder) / kFileName).string();
#if defined(_WIN32)
  // Desktop Windows builds are not made; the lock is taken as free there.
  _held = true;
#else
  // Opened without O_TRUNC, which would wipe the holder's process number before the lock is tried.
  _fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
  if (_fd < 0) {
    _problem = "the lock file " + path + " cannot be made (" + std::strerror(errno) + ")";
    return;
  }
  if (::flock(_fd, LOCK_EX | LOCK_NB) != 0) {
    // Saved at once, since the read below may overwrite errno.
    const int error = errno;
    char pid[32] = {};
    const ssize_t n = ::pread(_fd, pid, sizeof pid - 1, 0);
    std::string holder;
    if (n > 0) {
      // "4321\n" gives 4321; with no leading digits the message leaves the process out.
      for (ssize_t i = 0; i < n && pid[i] >= '0' && pid[i] <= '9'; ++i) holder += pid[i];
    }
    _elsewhere = error == EWOULDBLOCK;
    _problem = _elsewhere
                   ? "another copy of the game" + (holder.empty() ? std::string() : " (process " + holder + ")") +
                         " is using the save folder " + folder
                   : "the save folder " + folder + " cannot be locked (" + std::strerror(error) + ")";
    ::close(_fd);
    _fd = -1;
    return;
  }
  _held = true;
  // Who holds it, for the message of a second copy.
  const std::string pid = std::to_string(::getpid()) + "\n";
  // The number only serves that message, so a failure here leaves the lock held.
  if (::ftruncate(_fd, 0) == 0) {
    [[maybe_unused]] const ssize_t written = ::pwrite(_fd, pid.data(), pid.size(), 0);
  }
#endif
}

FolderLock::~FolderLock() {
#if !defined(_WIN32)
  if (_fd >= 0) ::close(_fd);  // closing drops the lock
#endif
}

}  // namespace engine
