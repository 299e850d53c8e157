// The program's start in a browser page: the backend, the run, the page told of the end.
#include "platform/web/web_main.h"

#include <emscripten.h>
#include <sys/stat.h>

#include "platform/web/web_platform.h"

namespace {

EM_JS(void, VarnholtProgramEnded, (int code), { Module.page.programEnded(code); });

}  // namespace

int RunWebMain(int (*program)(platform::Platform&)) {
  // A page has no parent process to inherit a file-creation mask from, and the runtime's
  // own masks every permission away: new files would be unreadable. Use the usual one.
  ::umask(022);
  int code = 0;
  {
    platform::WebPlatform web;
    code = program(web);
    web.Present();
  }
  VarnholtProgramEnded(code);
  return code;
}
