// A program run on the slave side of a pseudo-terminal.
#include "pty_program.h"

#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <utmp.h>

#include <chrono>
#include <cstdlib>
#include <stdexcept>
#include <system_error>

// Pairs a pseudo-terminal with a child process and a temporary directory, all held by one object.
// The constructor makes the directory and the pty, Start forks the child onto the slave side, and
// Read and Send then carry bytes over the master side. Two fields steer the rest: master_ turns -1
// once the terminal is closed, and status_ stays empty until Exited has collected the child.
std::int64_t NowMs() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(
             std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

namespace {

winsize WindowSize(int columns, int rows) {
  winsize ws{};
  ws.ws_col = static_cast<unsigned short>(columns);
  ws.ws_row = static_cast<unsigned short>(rows);
  return ws;
}

}  // namespace

PtyProgram::PtyProgram(int columns, int rows, const std::string& name) {
  // mkdtemp writes the chosen name over the X's in place, so the string must be writable and
  // afterwards holds the real path.
  std::string dirTemplate = (std::filesystem::temp_directory_path() / (name + "-XXXXXX")).string();
  if (mkdtemp(dirTemplate.data()) == nullptr) throw std::runtime_error("mkdtemp");
  dir_ = dirTemplate;
  winsize ws = WindowSize(columns, rows);
  if (openpty(&master_, &slave_, nullptr, nullptr, &ws) != 0) {
    // A constructor that throws gets no destructor call, so the directory has to be removed here.
    std::error_code ignored;
    std::filesystem::remove_all(dir_, ignored);
    throw std::runtime_error("openpty");
  }
}

PtyProgram::~PtyProgram() {
  // A child already collected by Exited is skipped: its pid may belong to another process by now.
  if (pid_ > 0 && !status_) {
    kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
  }
  if (master_ >= 0) close(master_);
  close(slave_);
  std::error_code ignored;
  std::filesystem::remove_all(dir_, ignored);
}

void PtyProgram::Start(const Launch& launch) {
  // Everything the child needs is made before the fork: it only calls what is safe there.
  std::vector<char*> argv;
  for (const std::string& arg : launch.argv) argv.push_back(const_cast<char*>(arg.c_str()));
  argv.push_back(nullptr);
  const std::string dir = (launch.dir.empty() ? dir_ : launch.dir).string();
  pid_ = fork();
  if (pid_ < 0) throw std::runtime_error("fork");
  if (pid_ == 0) {
    // The tty hangs up only when the last master descriptor closes, so the child must not keep a
    // copy.
    close(master_);
    login_tty(slave_);
    if (chdir(dir.c_str()) != 0) _exit(126);
    for (const auto& [variable, value] : launch.environment) {
      if (value) {
        setenv(variable.c_str(), value->c_str(), 1);
      } else {
        unsetenv(variable.c_str());
      }
    }
    if (launch.ignoreHangup) signal(SIGHUP, SIG_IGN);
    if (launch.fileSizeLimit) {
      const rlimit limit{*launch.fileSizeLimit, *launch.fileSizeLimit};
      if (setrlimit(RLIMIT_FSIZE, &limit) != 0) _exit(126);
    }
    // Comes after login_tty, which puts the slave on descriptors 0 to 2 and would open them again.
    for (const int fd : launch.closedDescriptors) close(fd);
    execvp(launch.file.c_str(), argv.data());
    _exit(127);
  }
}

std::optional<std::string> PtyProgram::Read(int timeoutMs) {
  if (master_ < 0) {
    // With no descriptors poll just sleeps, so a caller looping on Read does not spin.
    poll(nullptr, 0, timeoutMs);
    return std::nullopt;
  }
  pollfd p{master_, POLLIN, 0};
  if (poll(&p, 1, timeoutMs) <= 0) return std::string();
  char chunk[65536];
  const ssize_t n = read(master_, chunk, sizeof chunk);
  if (n <= 0) return std::nullopt;
  return std::string(chunk, static_cast<std::size_t>(n));
}

bool PtyProgram::Readable() const {
  if (master_ < 0) return false;
  pollfd p{master_, POLLIN, 0};
  return poll(&p, 1, 0) > 0;
}

std::size_t PtyProgram::Unread() const {
  int bytes = 0;
  if (master_ < 0 || ioctl(master_, FIONREAD, &bytes) != 0) return 0;
  return static_cast<std::size_t>(bytes);
}

bool PtyProgram::Send(std::string_view bytes) {
  return bytes.empty() || write(master_, bytes.data(), bytes.size()) >= 0;
}

void PtyProgram::Resize(int columns, int rows) {
  const winsize ws = WindowSize(columns, rows);
  ioctl(master_, TIOCSWINSZ, &ws);
}

void PtyProgram::CloseTerminal() {
  close(master_);
  master_ = -1;
}

std::optional<int> PtyProgram::Exited() {
  int status = 0;
  // WNOHANG returns 0 while the child runs. A child can be waited for only once, so its status is
  // kept for later calls.
  if (!status_ && pid_ > 0 && waitpid(pid_, &status, WNOHANG) == pid_) status_ = status;
  return status_;
}
