// Preloaded into the game by the randomness cases: a library that uses the
// C library's random sequence as any other library in the process might,
// at start-up (seeding it anew, as some do) and then all the time, from a
// thread of its own, a few hundred times a second. The game's cities must
// not notice. At exit it writes how many times it called rand() to the file
// QUARVEX_RAND_CALLS names, so that a case knows it really ran.
#include <pthread.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <ctime>

namespace {

std::atomic<long> Calls{0};

void* KeepCalling(void*) {
  for (;;) {
    for (int i = 0; i < 3; i++) rand();
    Calls.fetch_add(3);
    usleep(2000);  // several times a frame
  }
  return nullptr;
}

__attribute__((constructor)) void StartCalling() {
  srand(static_cast<unsigned int>(time(nullptr)) ^ static_cast<unsigned int>(getpid()));
  for (int i = 0; i < 12; i++) rand();  // as a sound server's client does at start-up
  Calls.fetch_add(12);
  pthread_t thread;
  if (pthread_create(&thread, nullptr, KeepCalling, nullptr) == 0) pthread_detach(thread);
}

__attribute__((destructor)) void SayHowMany() {
  const char* path = getenv("QUARVEX_RAND_CALLS");
  if (!path) return;
  if (FILE* f = fopen(path, "w")) {
    fprintf(f, "%ld\n", Calls.load());
    fclose(f);
  }
}

}  // namespace
