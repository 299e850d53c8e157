// Every file the program opens goes through here (the link wraps open): a file of the game's
// folder is opened only once the page holds the lock on the stored files and has brought
// its copy of the folder up to date (storage.js), so a file read, changed and written back
// in one pass is changed as it is stored at that moment, whatever other pages stored.
#include <emscripten.h>
#include <fcntl.h>

#include <cstdarg>

namespace {

EM_JS(int, VarnholtFilesNeeded, (const char* path), {
  return Module.varnholtFiles.needed(UTF8ToString(path)) ? 1 : 0;
});

EM_ASYNC_JS(void, VarnholtTakeFiles, (), { await Module.varnholtFiles.take(); });

}  // namespace

extern "C" int __real_open(const char* path, int flags, ...);

extern "C" int __wrap_open(const char* path, int flags, ...) {
  int mode = 0;
  if ((flags & O_CREAT) != 0) {
    va_list args;
    va_start(args, flags);
    mode = va_arg(args, int);
    va_end(args);
  }
  if (VarnholtFilesNeeded(path) != 0) VarnholtTakeFiles();
  return __real_open(path, flags, mode);
}
