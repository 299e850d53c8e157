// The program's start in a browser page: the backend, the run, the page told of the end.
#include "platform/web/web_main.h"

#include <emscripten.h>

#include "platform/web/web_platform.h"

namespace {

EM_JS(void, VarnholtProgramEnded, (int code), { Module.page.programEnded(code); });

}  // namespace

int RunWebMain(int (*program)(platform::Platform&)) {
  int code = 0;
  {
    platform::WebPlatform web;
    code = program(web);
    web.Present();
  }
  VarnholtProgramEnded(code);
  return code;
}
