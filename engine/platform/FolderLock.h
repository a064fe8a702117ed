#pragma once
// One running game per save folder: a lock on a file in the folder
// ("hordefall.lock") that the operating system drops when the process ends,
// however it ends. A second copy finds the lock held and can say which
// process holds it instead of playing on the same saved record.

#include <string>

namespace engine {

class FolderLock {
 public:
  static constexpr const char* kFileName = "hordefall.lock";

  // Tries to take the lock of folder (which must exist).
  explicit FolderLock(const std::string& folder);
  ~FolderLock();
  FolderLock(const FolderLock&) = delete;
  FolderLock& operator=(const FolderLock&) = delete;

  bool Held() const { return _held; }
  // Another process holds it (as opposed to a folder where no lock file can
  // be made, where the save store will find its own trouble).
  bool HeldElsewhere() const { return _elsewhere; }
  // Why the lock is not held: another copy of the game (with its process
  // number when known) or a file that cannot be made.
  const std::string& Problem() const { return _problem; }

 private:
  int _fd = -1;
  bool _held = false;
  bool _elsewhere = false;
  std::string _problem;
};

}  // namespace engine
