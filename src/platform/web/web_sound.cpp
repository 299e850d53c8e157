// Music requests handed to the page's Web Audio player.
#include "platform/web/web_sound.h"

#include <emscripten.h>

namespace {

EM_JS(void, VarnholtMusicPlay, (const char* path), {
  Module.page.playMusic(UTF8ToString(path));
});

EM_JS(void, VarnholtMusicStop, (), { Module.page.stopMusic(); });

class WebSound : public platform::Sound {
 public:
  void PlayLoop(const std::string& path) override { VarnholtMusicPlay(path.c_str()); }
  void Stop() override { VarnholtMusicStop(); }
};

}  // namespace

namespace platform {

std::unique_ptr<Sound> MakeWebSound() { return std::make_unique<WebSound>(); }

}  // namespace platform
