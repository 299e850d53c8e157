// Playing, recording or replaying, as the command line asks.
#include "platform/run_plan.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>
#include <variant>

#include "platform/recording_platform.h"
#include "platform/replay_platform.h"

namespace fs = std::filesystem;

namespace platform {
namespace {

// The files the game keeps in its working directory: a recording never goes over one.
constexpr const char* kGameFiles[] = {"scores.bin", "Settings.txt", "settings.txt", "ships1.txt"};

// Compares the files themselves, not their spelling, so ./scores.bin or a link to it is recognised
// too. With the error code a missing file compares as different instead of throwing.
bool IsGameFile(const fs::path& path) {
  for (const char* name : kGameFiles) {
    std::error_code error;
    if (fs::equivalent(path, name, error)) return true;
  }
  return false;
}

std::string GameLine(std::size_t number, const GameResult& game) {
  return "game " + std::to_string(number) + ": " + game.callSign + ", " + game.ship + ", " +
         std::to_string(game.score) + " points, " + std::to_string(game.seconds) + " s";
}

}  // namespace

const char kRecordingHelp[] =
    "\n"
    "Recorded games:\n"
    "  --record FILE         play, and write the whole run to FILE as it goes\n"
    "  --replay FILE         show a recorded run again (Esc ends it); exit status 1 when\n"
    "                        it does not come out as it was recorded\n"
    "  --replay FILE --fast  the same at once and unseen, one line per game\n";

RunPlan::RunPlan(const CommandRequest& request, const char* version)
    : request_(request), version_(version) {
  const std::string& file = request_.file;
  switch (request_.command) {
    case CommandLine::Record:
      // Must come before fopen, whose "wb" mode empties an existing file at once.
      if (IsGameFile(file)) {
        messages_.push_back(file + ": that is one of the game's own files; record to another");
        refused_ = 2;
      } else if (out_ = std::fopen(file.c_str(), "wb"); out_ == nullptr) {
        messages_.push_back(file + ": cannot record to it: " + std::strerror(errno));
        refused_ = 2;
      }
      break;
    case CommandLine::Replay:
    case CommandLine::ReplayFast: {
      auto loaded = recording::LoadRecording(file, version_);
      // LoadRecording gives either a recording or a text saying why there is none.
      if (auto* problem = std::get_if<std::string>(&loaded)) {
        messages_.push_back(file + ": cannot replay it: " + *problem);
        refused_ = 2;
      } else {
        recording_ = std::move(std::get<recording::Recording>(loaded));
      }
      break;
    }
    default:
      break;
  }
  // Prints the problem now, while the terminal is still normal. Finish empties the messages, so
  // calling it again repeats nothing and still returns 2.
  if (refused_) Finish();
}

RunPlan::~RunPlan() {
  if (out_ != nullptr) std::fclose(out_);
}

// Only the replay commands accept a null backend; the other branches dereference it.
void RunPlan::Run(Platform* backend, int (*program)(Platform&)) {
  switch (request_.command) {
    case CommandLine::Record:
      Record(*backend, program);
      break;
    case CommandLine::Replay:
    case CommandLine::ReplayFast:
      Replay(backend, program);
      break;
    default:
      exitCode_ = program(*backend);
      break;
  }
}

void RunPlan::Record(Platform& backend, int (*program)(Platform&)) {
  RecordingPlatform recorder(backend, out_, version_);
  exitCode_ = program(recorder);
  // End has to come before WriteError is read, so that a failure in writing the end is reported
  // too.
  recorder.End();
  if (!recorder.WriteError().empty()) {
    messages_.push_back(request_.file + ": the recording could not be written whole: " +
                        recorder.WriteError());
    exitCode_ = 1;
  }
}

// The program's own exit status is dropped: only a divergence makes the status 1, while Esc or a
// recording cut short gives a message and leaves it 0.
void RunPlan::Replay(Platform* backend, int (*program)(Platform&)) {
  // Lives outside the try block because the games are read from it after a stop, so those finished
  // before a divergence are still listed.
  ReplayPlatform replay(recording_, backend);
  try {
    program(replay);
    replay.ProgramEnded();
  } catch (const ReplayStop& stop) {
    messages_.push_back(request_.file + ": " + stop.what());
    if (stop.why == ReplayStop::Why::Diverged) exitCode_ = 1;
  }
  if (request_.command == CommandLine::ReplayFast) {
    for (std::size_t i = 0; i < replay.Games().size(); ++i) {
      lines_.push_back(GameLine(i + 1, replay.Games()[i]));
    }
  }
}

int RunPlan::Finish() {
  if (out_ != nullptr) {
    // Closing writes out what stdio still buffers, so a full disk may show only here.
    if (std::fclose(out_) != 0 && exitCode_ == 0) {
      messages_.push_back(request_.file + ": the recording could not be written whole: " +
                          std::strerror(errno));
      exitCode_ = 1;
    }
    // Keeps the destructor, which closes the file when Finish was never reached, from closing it
    // twice.
    out_ = nullptr;
  }
  for (const std::string& line : lines_) std::printf("%s\n", line.c_str());
  // Flushed before the messages, so the game lines come first when both streams go to one place.
  std::fflush(stdout);
  for (const std::string& message : messages_) std::fprintf(stderr, "varnholt: %s\n", message.c_str());
  lines_.clear();
  messages_.clear();
  return refused_.value_or(exitCode_);
}

}  // namespace platform
