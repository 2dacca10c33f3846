#include "platform/signal_guard.h"

#include <X11/Xlib.h>
#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <csignal>
#include <cstdio>
#include <cstdlib>

static const int QuitSignals[] = {SIGTERM, SIGINT, SIGHUP, SIGQUIT};

void IgnoreBrokenPipes() { signal(SIGPIPE, SIG_IGN); }

void OpenStandardDescriptors() {
  for (int fd = 0; fd <= 2; fd++) {
    if (fcntl(fd, F_GETFD) != -1) continue;
    // open takes the lowest free descriptor, which is this one.
    int opened = open("/dev/null", O_RDWR);
    if (opened >= 0 && opened != fd) close(opened);
  }
}

static sigset_t QuitSignalSet() {
  sigset_t set;
  sigemptyset(&set);
  for (int s : QuitSignals) sigaddset(&set, s);
  return set;
}

void HoldQuitSignals() {
  // Threads the library starts from now on inherit this mask, so the
  // signals only ever reach the main thread.
  sigset_t set = QuitSignalSet();
  pthread_sigmask(SIG_BLOCK, &set, nullptr);
}

// Shared with the signal handler, which may run on any thread: atomics only.
static std::atomic<int> QuitSignalsSeen{0};
static std::atomic<void (*)()> AskToQuit{nullptr};  // set before the handlers, never changed after

// Lock-free atomics and these calls only: safe in a handler, on any thread.
static void OnQuitSignal(int sig) {
  if (QuitSignalsSeen.fetch_add(1) == 0) {
    if (void (*quit)() = AskToQuit.load()) quit();
    return;
  }
  // The player insists: the default action, delivered as this handler returns.
  signal(sig, SIG_DFL);
  raise(sig);
}

void CatchQuitSignals(void (*quit)()) {
  AskToQuit = quit;
  struct sigaction action = {};
  action.sa_handler = OnQuitSignal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  for (int s : QuitSignals) sigaction(s, &action, nullptr);
  sigset_t set = QuitSignalSet();
  pthread_sigmask(SIG_UNBLOCK, &set, nullptr);  // one that came meanwhile is handled now
}

// Read by Xlib's I/O error handler on whichever thread found the display gone.
static std::atomic<void (*)()> SaveOnDisplayLoss{nullptr};

// Xlib calls this on whichever thread found the connection gone, possibly
// while the library's display lock is held; it must not return. So the
// state is saved right here and the process ends without running the
// library's exit handlers, which would use the dead display.
static int OnDisplayLost(Display*) { SaveAndLeave("the connection to the display was lost"); }

void SaveAndLeave(const char* why) {
  fprintf(stderr, "quarvex: %s; saving and quitting\n", why);
  if (void (*save)() = SaveOnDisplayLoss.load()) save();
  _exit(1);
}

void CatchDisplayLoss(void (*save)()) {
  SaveOnDisplayLoss = save;
  XSetIOErrorHandler(OnDisplayLost);
}

const char* WhyNoStart(const char* libraryError) {
  if (libraryError && libraryError[0]) return libraryError;
  Display* display = XOpenDisplay(nullptr);
  if (!display) return "no X display could be opened";
  XCloseDisplay(display);
  return "the library found no system driver it could start (is allegro.cfg right?)";
}
