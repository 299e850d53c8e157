// A program run on the slave side of a pseudo-terminal, in a fresh working directory of
// its own; the caller plays its terminal on the master side. The end-to-end tests and the
// presenter benchmark run the real program this way.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// Milliseconds on the steady clock, for deadlines.
std::int64_t NowMs();

class PtyProgram {
 public:
  struct Launch {
    std::string file;               // the program to run, looked up in PATH when it has no '/'
    std::vector<std::string> argv;  // its arguments, its own name first
    // Variables set for it, or removed where there is no value.
    std::vector<std::pair<std::string, std::optional<std::string>>> environment;
    bool ignoreHangup = false;  // it starts with SIGHUP ignored, as under nohup
    // Where it runs: another program's directory (two copies sharing their files), or its
    // own working directory when empty.
    std::filesystem::path dir = {};
    std::vector<int> closedDescriptors = {};  // closed before it starts, as `2>&-` does
    std::optional<std::uint64_t> fileSizeLimit = {};  // the largest file it may write, as `ulimit -f`
  };

  // Opens a pty of `columns` x `rows` and makes the working directory, `name`-XXXXXX in
  // the system's temporary directory. Throws std::runtime_error when either fails.
  PtyProgram(int columns, int rows, const std::string& name);
  // Kills the program if it has not been seen to end, closes the pty and removes the
  // working directory.
  ~PtyProgram();
  PtyProgram(const PtyProgram&) = delete;
  PtyProgram& operator=(const PtyProgram&) = delete;

  // Starts the program in the working directory, with the pty's slave side as its
  // controlling terminal and its standard input, output and error.
  void Start(const Launch& launch);

  // Waits up to `timeoutMs` for the program's output and returns what one read gives:
  // empty when nothing came in time, nothing when the pty has no more to give (its slave
  // side hung up, or the terminal's side was closed: then only the time passes).
  std::optional<std::string> Read(int timeoutMs);
  // Whether output is waiting to be read.
  bool Readable() const;
  // How many bytes of output wait to be read.
  std::size_t Unread() const;
  // Types `bytes` at the program's terminal; false when the write failed.
  bool Send(std::string_view bytes);
  // Tells the program its terminal is now `columns` x `rows`.
  void Resize(int columns, int rows);
  // Closes the terminal's side, as closing the window does: the program's tty hangs up.
  void CloseTerminal();

  // The program's wait status once it has ended; nothing while it runs.
  std::optional<int> Exited();

  pid_t Pid() const { return pid_; }
  // The slave side, kept open here too, so its modes can be read after the program ends.
  int Slave() const { return slave_; }
  const std::filesystem::path& Dir() const { return dir_; }

 private:
  std::filesystem::path dir_;
  int master_ = -1;
  int slave_ = -1;
  pid_t pid_ = -1;
  std::optional<int> status_;
};
