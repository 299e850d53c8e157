// The program's start in a browser page: the backend, the run (recorded, or a replay of a
// recording the page was given), the page told of the end.
#include "platform/web/web_main.h"

#include <emscripten.h>
#include <sys/stat.h>

#include <optional>

#include "platform/run_plan.h"
#include "platform/web/web_platform.h"

namespace {

// Outside the game's stored folder: the page's memory only.
constexpr char kRunFile[] = "/tmp/run.rec";
constexpr char kReplayFile[] = "/tmp/replay.rec";

EM_JS(void, VarnholtProgramEnded, (int code), { Module.page.programEnded(code); });

// The recording the page was given to replay, written to `path`; 0 when there is none.
EM_JS(int, VarnholtTakeReplay, (const char* path), {
  const bytes = Module.page.takeReplay();
  if (!bytes) return 0;
  FS.writeFile(UTF8ToString(path), bytes);
  return 1;
});

// The page may save the run from now on: its recording is read from `path` when asked for.
EM_JS(void, VarnholtOfferRecording, (const char* path), {
  const name = UTF8ToString(path);
  Module.page.offerRecording(() => FS.readFile(name));
});

}  // namespace

int RunWebMain(int (*program)(platform::Platform&)) {
  // A page has no parent process to inherit a file-creation mask from, and the runtime's
  // own masks every permission away: new files would be unreadable. Use the usual one.
  ::umask(022);
  const bool replay = VarnholtTakeReplay(kReplayFile) != 0;
  platform::RunPlan plan(replay ? platform::CommandRequest{platform::CommandLine::Replay, kReplayFile}
                                : platform::CommandRequest{platform::CommandLine::Record, kRunFile},
                         VARNHOLT_VERSION);
  int code = 0;
  if (const std::optional<int> refused = plan.Refused()) {
    code = *refused;
  } else {
    {
      platform::WebPlatform web;
      if (!replay) VarnholtOfferRecording(kRunFile);
      plan.Run(&web, program);
      web.Present();
    }
    code = plan.Finish();
  }
  VarnholtProgramEnded(code);
  return code;
}
