// The parts the whole-file implementations share.
#include "platform/whole_file_common.h"

#include <algorithm>
#include <system_error>

namespace fs = std::filesystem;

namespace platform {
namespace {

// More hops than this is a loop of links, as the system's own limit says.
constexpr int kMaxLinkHops = 40;

}  // namespace

namespace {

DiskFiles g_disk;
// Not owned, so a layer set here must outlive its use. It is never null, which lets the forwarding
// functions below call through it unchecked.
FileAccess* g_access = &g_disk;

}  // namespace

FileAccess& Disk() { return g_disk; }

void SetFileAccess(FileAccess* access) { g_access = access != nullptr ? access : &g_disk; }

FileRead ReadWholeFile(const fs::path& path, std::size_t limit) {
  return g_access->Read(path, limit);
}

bool ReplaceFile(const fs::path& path, std::string_view bytes, std::string* reason) {
  return g_access->Replace(path, bytes, reason);
}

void RemoveAbandonedSaves(const fs::path& directory) { g_access->RemoveAbandonedSaves(directory); }

bool FileLock::Lock(const fs::path& path, int waitMs, std::string* reason) {
  // A lock already held goes first: its handle would otherwise be overwritten and stay open, and
  // relocking the same path could wait on itself.
  Release();
  handle_ = g_access->Lock(path, waitMs, reason);
  // A replayed lock (-2) counts as held; only -1 means failure.
  return handle_ != kNone;
}

std::intptr_t NoLock(std::string* reason, const std::string& why) {
  Fail(reason, why);
  return FileLock::kNone;
}

bool Fail(std::string* reason, const std::string& why) {
  if (reason != nullptr) *reason = why;
  return false;
}

FileRead Failed(std::string reason, std::string bytes) {
  return {FileRead::Failed, std::move(bytes), std::move(reason)};
}

fs::path FinalTarget(fs::path path) {
  for (int hop = 0; hop < kMaxLinkHops; ++hop) {
    std::error_code error;
    if (!fs::is_symlink(fs::symlink_status(path, error))) return path;
    const fs::path next = fs::read_symlink(path, error);
    if (error) return path;
    // A relative link counts from its own directory: saves/a linking to b gives saves/b.
    path = next.is_absolute() ? next : path.parent_path() / next;
  }
  // A chain of 39 links still resolves; a fortieth ends here.
  return {};
}

fs::path LockFileName(const fs::path& path) {
  fs::path name = path;
  name += ".lock";
  return name;
}

std::string_view SaveEnding(std::string_view name) {
  // The last mark counts, so "a.varnholt-b.varnholt-12-0" yields "12-0". The result points into
  // the caller's text.
  const std::size_t mark = name.rfind(kSaveMark);
  if (mark == std::string_view::npos || mark == 0) return {};
  return name.substr(mark + kSaveMark.size());
}

bool AllOf(std::string_view text, bool (*test)(char)) {
  // all_of alone would accept empty text.
  return !text.empty() && std::all_of(text.begin(), text.end(), test);
}

}  // namespace platform
