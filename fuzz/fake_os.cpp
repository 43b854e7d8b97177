/*
 * Answers the file calls from a map of names to nodes, returning -1 with errno set on failure as
 * POSIX does. Input bytes decide which calls fail and how much a read or write transfers. A node's
 * bytes are shared, so hard links and open descriptors see one content, which outlives its name.
 * Most calls draw a fault byte and transfers draw a second, so moving a draw before or after a
 * check changes what a stored input does.
 */
#include "fuzz/fake_os.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace zodrin::fuzz {
namespace {

// The errors a call of the file layer can meet on a real system.
constexpr int kErrors[] = {EIO,    ENOSPC, EINTR, EMFILE, ENFILE,
                           EACCES, EPERM,  EROFS, ENOENT, EDQUOT};

// "D/BUF" gives "D", and a name without a slash gives ".", which folderExists accepts without a
// node.
std::string parentOf(const std::string& path) {
  const auto slash = path.find_last_of('/');
  return slash == std::string::npos ? "." : path.substr(0, slash);
}

}  // namespace

// Once the bytes run out the answer is 0, which means no fault, so the rest of the run succeeds
// and stays repeatable.
uint8_t FakeOs::next() {
  if (left_ == 0) return 0;
  --left_;
  return *faults_++;
}

bool FakeOs::fault() {
  const uint8_t b = next();
  // 32 of the 256 values fail. Byte 230, for example, gives 230 % 10 = 0, which is EIO.
  if (b < 224) return false;  // most calls succeed
  errno = kErrors[b % std::size(kErrors)];
  return true;
}

bool FakeOs::folderExists(const std::string& path) const {
  if (path == ".") return true;
  const auto it = nodes.find(path);
  return it != nodes.end() && it->second.kind == Kind::Folder;
}

FakeOs::Node* FakeOs::resolve(const std::string& path, std::string* resolved) {
  std::string p = path;
  // Eight steps bound the walk, so links that form a loop end in nullptr; a dangling link does
  // too.
  for (int step = 0; step < 8; ++step) {
    const auto it = nodes.find(p);
    if (it == nodes.end()) return nullptr;
    if (it->second.kind != Kind::Link) {
      if (resolved) *resolved = p;
      return &it->second;
    }
    p = it->second.linkTarget;
  }
  errno = ELOOP;
  return nullptr;
}

void FakeOs::fill(const Node& n, struct stat* sb) const {
  *sb = {};
  switch (n.kind) {
    case Kind::File:
      sb->st_mode = S_IFREG;
      break;
    case Kind::Folder:
      sb->st_mode = S_IFDIR;
      break;
    case Kind::Link:
      sb->st_mode = S_IFLNK;
      break;
    case Kind::Fifo:
      sb->st_mode = S_IFIFO;
      break;
    case Kind::Device:
      sb->st_mode = S_IFCHR;
      break;
  }
  sb->st_mode |= n.mode & 07777;
  // The address of the shared bytes serves as the inode number: hard links get the same one,
  // separate files different ones.
  sb->st_ino = reinterpret_cast<uintptr_t>(n.bytes.get());
  sb->st_dev = 1;
  // The larger size is reported, so a sparse file looks huge while holding few bytes.
  sb->st_size = static_cast<off_t>(std::max(n.apparentSize, n.bytes->size()));
}

int FakeOs::open(const char* pathText, int flags, unsigned mode) {
  if (fault()) return -1;
  const std::string path = pathText;
  if (!folderExists(parentOf(path))) return errno = ENOENT, -1;
  const auto it = nodes.find(path);
  // The name itself is tested before links are followed, so exclusive creation fails even on a
  // dangling link.
  if (it != nodes.end() && (flags & O_CREAT) && (flags & O_EXCL)) return errno = EEXIST, -1;
  if (it != nodes.end() && it->second.kind == Kind::Link && (flags & O_NOFOLLOW))
    return errno = ELOOP, -1;
  Node* node = it == nodes.end() ? nullptr : resolve(path);
  if (!node) {
    if (it != nodes.end()) return errno = ENOENT, -1;  // a dangling link
    if (!(flags & O_CREAT)) return errno = ENOENT, -1;
    Node fresh;
    fresh.mode = mode;
    node = &(nodes[path] = fresh);
  }
  const bool writing = (flags & O_ACCMODE) != O_RDONLY;
  if (node->kind == Kind::Folder && writing) return errno = EISDIR, -1;
  if ((flags & O_DIRECTORY) && node->kind != Kind::Folder) return errno = ENOTDIR, -1;
  // A FIFO opened for reading without O_NONBLOCK would wait for a writer: the fuzzer treats
  // that as the hang it is.
  if (node->kind == Kind::Fifo && !(flags & O_NONBLOCK)) std::abort();
  // Truncation empties the shared bytes, so it shows through other hard links to the file as well.
  if (writing && node->kind == Kind::File && (flags & O_TRUNC)) node->bytes->clear();
  const int fd = nextFd_++;
  // The descriptor keeps the bytes and not just the path, so it goes on working after a rename or
  // unlink.
  fds_[fd] = {path, node->bytes, node->kind, 0, writing};
  return fd;
}

int FakeOs::close(int fd) {
  // No fault is drawn here: closing fails only for a descriptor that is not open, such as one
  // closed twice.
  if (fds_.erase(fd) == 0) return errno = EBADF, -1;
  return 0;
}

long FakeOs::read(int fd, void* buf, size_t n) {
  const auto it = fds_.find(fd);
  if (it == fds_.end()) return errno = EBADF, -1;
  if (fault()) return -1;
  Open& o = it->second;
  if (o.kind == Kind::Device) {  // /dev/zero: never ends
    std::memset(buf, 0, n);
    return static_cast<long>(n);
  }
  // A folder or a FIFO gives 0, the end of the file, at once.
  if (o.kind != Kind::File) return 0;
  // The byte gives 1 to 256 units of 64, so a read returns at most 64 to 16384 bytes.
  const size_t limit = 1 + next();  // a short read now and then
  const size_t count =
      std::min({n, limit * 64, o.bytes->size() - std::min(o.offset, o.bytes->size())});
  std::memcpy(buf, o.bytes->data() + o.offset, count);
  o.offset += count;
  return static_cast<long>(count);
}

long FakeOs::write(int fd, const void* buf, size_t n) {
  const auto it = fds_.find(fd);
  if (it == fds_.end() || !it->second.writable) return errno = EBADF, -1;
  if (fault()) return -1;
  Open& o = it->second;
  // At least 64 bytes are accepted if offered, so a caller's loop moves on even when the fault
  // bytes are used up.
  const size_t count = std::min(n, static_cast<size_t>(1 + next()) * 64);
  if (o.bytes->size() < o.offset) o.bytes->resize(o.offset);
  // Overwrites what exists and appends the rest: with size 10, offset 8 and count 5, two bytes are
  // replaced by five and the size becomes 13.
  o.bytes->replace(o.offset, std::min(count, o.bytes->size() - o.offset),
                   static_cast<const char*>(buf), count);
  o.offset += count;
  return static_cast<long>(count);
}

int FakeOs::fstat(int fd, struct stat* sb) {
  const auto it = fds_.find(fd);
  if (it == fds_.end()) return errno = EBADF, -1;
  if (fault()) return -1;
  // The node is found by its shared bytes, since a rename may have changed the path it was opened
  // under.
  for (const auto& [path, node] : nodes)
    if (node.bytes == it->second.bytes && node.kind != Kind::Link) return fill(node, sb), 0;
  Node gone;  // unlinked while open
  gone.kind = it->second.kind;
  gone.bytes = it->second.bytes;
  fill(gone, sb);
  return 0;
}

int FakeOs::stat(const char* path, struct stat* sb) {
  if (fault()) return -1;
  if (std::string(path) == ".") {
    Node dot;
    dot.kind = Kind::Folder;
    return fill(dot, sb), 0;
  }
  const Node* n = resolve(path);
  if (!n) return errno = ENOENT, -1;
  fill(*n, sb);
  return 0;
}

int FakeOs::lstat(const char* path, struct stat* sb) {
  if (fault()) return -1;
  // The name is looked up without following it, so a link is described as a link.
  const auto it = nodes.find(path);
  if (it == nodes.end()) return errno = ENOENT, -1;
  fill(it->second, sb);
  return 0;
}

int FakeOs::access(const char* path, int) {
  if (fault()) return -1;
  const Node* n = resolve(path);
  if (!n) return errno = ENOENT, -1;
  // The requested mode is ignored; the answer depends on the owner's write bit alone.
  return (n->mode & 0200) ? 0 : (errno = EACCES, -1);
}

int FakeOs::fsync(int fd) {
  if (!fds_.count(fd)) return errno = EBADF, -1;
  return fault() ? -1 : 0;
}

int FakeOs::ftruncate(int fd, long length) {
  const auto it = fds_.find(fd);
  if (it == fds_.end() || !it->second.writable) return errno = EBADF, -1;
  if (fault()) return -1;
  it->second.bytes->resize(static_cast<size_t>(length));
  return 0;
}

int FakeOs::fchmod(int fd, unsigned mode) {
  const auto it = fds_.find(fd);
  if (it == fds_.end()) return errno = EBADF, -1;
  if (fault()) return -1;
  // Names that share the bytes change together, as hard links share one mode.
  for (auto& [path, node] : nodes)
    if (node.bytes == it->second.bytes) node.mode = mode;
  return 0;
}

int FakeOs::flock(int fd, int) {
  if (!fds_.count(fd)) return errno = EBADF, -1;
  // It has its own threshold: bytes 240 to 255 give EINTR, and no lock is recorded, so nothing
  // waits.
  if (next() >= 240) return errno = EINTR, -1;
  return 0;
}

int FakeOs::rename(const char* from, const char* to) {
  if (fault()) return -1;
  const auto it = nodes.find(from);
  if (it == nodes.end()) return errno = ENOENT, -1;
  if (!folderExists(parentOf(to))) return errno = ENOENT, -1;
  const auto target = nodes.find(to);
  if (target != nodes.end() && target->second.kind == Kind::Folder) return errno = EISDIR, -1;
  // The copy comes before the erase, which destroys the node that it refers to. A file already at
  // the new name is replaced in one step.
  Node moved = it->second;
  nodes.erase(it);
  nodes[to] = moved;
  return 0;
}

int FakeOs::link(const char* from, const char* to) {
  if (fault()) return -1;
  const auto it = nodes.find(from);
  if (it == nodes.end()) return errno = ENOENT, -1;
  // A taken name is refused, so linking, unlike rename, cannot replace a file.
  if (nodes.count(to)) return errno = EEXIST, -1;
  if (!folderExists(parentOf(to))) return errno = ENOENT, -1;
  nodes[to] = it->second;  // shares the bytes
  return 0;
}

int FakeOs::unlink(const char* path) {
  if (fault()) return -1;
  const auto it = nodes.find(path);
  if (it == nodes.end()) return errno = ENOENT, -1;
  if (it->second.kind == Kind::Folder) return errno = EISDIR, -1;
  nodes.erase(it);
  return 0;
}

int FakeOs::rmdir(const char* path) {
  if (fault()) return -1;
  const auto it = nodes.find(path);
  if (it == nodes.end()) return errno = ENOENT, -1;
  if (it->second.kind != Kind::Folder) return errno = ENOTDIR, -1;
  // The slash ends the prefix, so "D2/x" does not count as something inside "D".
  const std::string prefix = std::string(path) + "/";
  for (const auto& [p, n] : nodes)
    if (p.compare(0, prefix.size(), prefix) == 0) return errno = ENOTEMPTY, -1;
  nodes.erase(it);
  return 0;
}

}  // namespace zodrin::fuzz
