// A file system in memory behind the file layer's system calls, for the file-layer fuzzer:
// plain files (hard links share their bytes), folders, symbolic links, FIFOs and devices,
// and a script of faults read from the fuzzer's input: any call can fail with an error,
// and reads and writes can come back short.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "platform/files/files.h"

namespace zodrin::fuzz {

class FakeOs : public files::Os {
 public:
  enum class Kind { File, Folder, Link, Fifo, Device };
  struct Node {
    Kind kind = Kind::File;
    std::shared_ptr<std::string> bytes = std::make_shared<std::string>();
    unsigned mode = 0644;
    size_t apparentSize = 0;  // a sparse size beyond the bytes held (0: the bytes' size)
    std::string linkTarget;
  };

  // faults: one byte per system call decides whether it fails and how; when used up, every
  // call succeeds, so a retry loop always ends.
  FakeOs(const uint8_t* faults, size_t size) : faults_(faults), left_(size) {}

  std::map<std::string, Node> nodes;  // by full path ("D/BUF"); "D" is a Folder

  int open(const char* path, int flags, unsigned mode) override;
  int close(int fd) override;
  long read(int fd, void* buf, size_t n) override;
  long write(int fd, const void* buf, size_t n) override;
  int fstat(int fd, struct stat* sb) override;
  int stat(const char* path, struct stat* sb) override;
  int lstat(const char* path, struct stat* sb) override;
  int access(const char* path, int mode) override;
  int fsync(int fd) override;
  int ftruncate(int fd, long length) override;
  int fchmod(int fd, unsigned mode) override;
  int flock(int fd, int op) override;
  int rename(const char* from, const char* to) override;
  int link(const char* from, const char* to) override;
  int unlink(const char* path) override;
  int rmdir(const char* path) override;
  int clearNonBlocking(int) override { return 0; }

  size_t openDescriptors() const { return fds_.size(); }

 private:
  struct Open {
    std::string path;
    std::shared_ptr<std::string> bytes;  // the file's bytes (shared with its links)
    Kind kind;
    size_t offset = 0;
    bool writable = false;
  };
  // The next fault byte: 0 and no fault once used up.
  uint8_t next();
  // Fails the call with one of the errors such a call can meet (errno set), or not.
  bool fault();
  // Follows symbolic links (a few steps) to the node a path names; nullptr when missing.
  Node* resolve(const std::string& path, std::string* resolved = nullptr);
  bool folderExists(const std::string& path) const;
  void fill(const Node& n, struct stat* sb) const;

  const uint8_t* faults_;
  size_t left_;
  std::map<int, Open> fds_;
  int nextFd_ = 100;
};

}  // namespace zodrin::fuzz
