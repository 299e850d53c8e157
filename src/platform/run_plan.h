// A run as the command line asks for it: played, recorded to a file or replayed from one.
// The file is opened or read before the backend takes the terminal, so a problem with it is
// told on a normal terminal; the run's own messages come once the backend is gone.
#pragma once

#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "platform/command_line.h"
#include "platform/platform.h"
#include "platform/recording_format.h"

namespace platform {

// The --help text of the recording options, the same for every console entry.
extern const char kRecordingHelp[];

class RunPlan {
 public:
  // Opens the file to record to, or reads and checks the recording to replay; a problem
  // is said in one line on standard error.
  RunPlan(const CommandRequest& request, const char* version);
  ~RunPlan();
  RunPlan(const RunPlan&) = delete;
  RunPlan& operator=(const RunPlan&) = delete;

  // The exit status when the run cannot start (2), else nothing.
  std::optional<int> Refused() const { return refused_; }
  // A fast replay plays without a backend, at once and unseen.
  bool NeedsBackend() const { return request_.command != CommandLine::ReplayFast; }
  // Runs `program` on `backend` (nullptr when none is needed) as planned.
  void Run(Platform* backend, int (*program)(Platform&));
  // After the backend is gone: prints what the run has to say and returns the exit status.
  int Finish();

 private:
  void Record(Platform& backend, int (*program)(Platform&));
  void Replay(Platform* backend, int (*program)(Platform&));

  CommandRequest request_;
  std::string version_;
  std::optional<int> refused_;
  std::FILE* out_ = nullptr;
  recording::Recording recording_;
  int exitCode_ = 0;
  std::vector<std::string> lines_;     // standard output: a fast replay's games
  std::vector<std::string> messages_;  // standard error
};

}  // namespace platform
