// The process's own guards, each tried in a forked child so that the signal
// actions never touch the test runner: the first quit signal only asks the
// game to quit, a second one ends it whatever it is doing, and a write to a
// pipe nobody reads fails instead of killing it.
#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstring>

#include "platform/signal_guard.h"
#include "program/main_loop.h"

namespace {

TEST(ProcessGuard, ASecondQuitSignalEndsTheProgram) {
  for (int sig : {SIGTERM, SIGINT, SIGHUP, SIGQUIT}) {
    int report[2];
    ASSERT_EQ(pipe(report), 0);
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      struct rlimit none = {0, 0};
      setrlimit(RLIMIT_CORE, &none);  // QUIT's default action would leave a core file
      close(report[0]);
      Quit.store(0);
      CatchQuitSignals(QuitFunc);
      if (write(report[1], "r", 1) != 1) _exit(2);
      while (Quit.load() == 0) usleep(1000);
      if (write(report[1], "q", 1) != 1) _exit(2);
      for (;;) pause();  // a start-up step that hangs: it never looks at Quit again
    }
    close(report[1]);
    char c = 0;
    ASSERT_EQ(read(report[0], &c, 1), 1);
    ASSERT_EQ(c, 'r');
    kill(child, sig);
    ASSERT_EQ(read(report[0], &c, 1), 1) << strsignal(sig) << ": the child died at the first signal";
    EXPECT_EQ(c, 'q') << strsignal(sig) << ": the first one sets Quit";
    kill(child, sig);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == sig)
        << strsignal(sig) << ": the second one ends it with its own default action";
    close(report[0]);
  }
}

TEST(ProcessGuard, AWriteToAPipeNobodyReadsIsNotFatal) {
  pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    IgnoreBrokenPipes();
    int ends[2];
    if (pipe(ends) != 0) _exit(2);
    close(ends[0]);
    ssize_t n = write(ends[1], "message\n", 8);
    _exit(n < 0 && errno == EPIPE ? 0 : 3);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  EXPECT_TRUE(WIFEXITED(status)) << "killed by signal " << (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
  EXPECT_EQ(WEXITSTATUS(status), 0);
}

}  // namespace
