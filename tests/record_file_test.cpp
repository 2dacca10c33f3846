// "state.dat": the reading rules case by case, the round trip, a write that
// cannot complete leaving the old record intact, records that cannot be read,
// copies saving at once, and links.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <ctime>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/file_write.h"
#include "saves/kept_file.h"
#include "saves/record_file.h"
#include "tests/test_support.h"

namespace {

using Names = std::vector<std::string>;

struct ReadCase {
  const char* what;
  std::vector<unsigned char> bytes;
  bool full, high;
  int round;
};

TEST(StateFile, ReadingRules) {
  const ReadCase cases[] = {
      {"empty", {}, false, false, 1},
      {"full screen, high resolution, 7", {0x03, 0x07, 0, 0, 0}, true, true, 7},
      {"window only", {0x00, 0x02, 0, 0, 0}, false, false, 2},
      {"high resolution in a window", {0x02, 0x09, 0, 0, 0}, false, true, 9},
      {"high flag bit rejects the flags", {0x04, 0x05, 0, 0, 0}, false, false, 5},
      {"top bit rejects the flags", {0x81, 0x05, 0, 0, 0}, false, false, 5},
      {"three bytes", {0x03, 0x09, 0x00}, true, true, 1},
      {"one byte", {0x01}, true, false, 1},
      {"longer file", {0x01, 0x10, 0x27, 0, 0, 0xFF, 0xFF}, true, false, 10000},
      {"all ones", {0x00, 0xFF, 0xFF, 0xFF, 0xFF}, false, false, -1},
      {"byte order", {0x00, 0x01, 0x02, 0x03, 0x04}, false, false, 0x04030201},
  };
  TempDir dir;
  for (const ReadCase& c : cases) {
    WriteBytes(dir.File("state.dat"), c.bytes);
    SavedState s = {true, true, 1};
    ReadStateFile(dir.File("state.dat").c_str(), s);
    EXPECT_EQ(s.FullScreen, c.full) << c.what;
    EXPECT_EQ(s.HighResolution, c.high) << c.what;
    EXPECT_EQ(s.HighRound, c.round) << c.what;
  }
}

TEST(StateFile, MissingOrDirectoryKeepsTheDefaults) {
  TempDir dir;
  SavedState s = {true, true, 1};
  ReadStateFile(dir.File("none.dat").c_str(), s);
  EXPECT_FALSE(s.FullScreen);
  EXPECT_FALSE(s.HighResolution);
  EXPECT_EQ(s.HighRound, 1);

  mkdir(dir.File("state.dat").c_str(), 0755);
  s = {true, true, 1};
  ReadStateFile(dir.File("state.dat").c_str(), s);
  EXPECT_FALSE(s.FullScreen);
  EXPECT_EQ(s.HighRound, 1);
}

TEST(StateFile, WritesFiveBytesAndReadsThemBack) {
  const SavedState cases[] = {{false, false, 1},  {true, false, 2},       {false, true, 3},
                              {true, true, 7},    {true, true, 0x7FFFFFFF}, {false, false, -1},
                              {false, true, 256}, {true, false, 65536}};
  TempDir dir;
  std::string path = dir.File("state.dat");
  for (const SavedState& c : cases) {
    ASSERT_TRUE(WriteStateFile(path.c_str(), c));
    EXPECT_EQ(ReadBytes(path).size(), 5u);
    SavedState back = {false, false, 1};
    ReadStateFile(path.c_str(), back);
    EXPECT_EQ(back.FullScreen, c.FullScreen);
    EXPECT_EQ(back.HighResolution, c.HighResolution);
    EXPECT_EQ(back.HighRound, c.HighRound);
  }
  ASSERT_TRUE(WriteStateFile(path.c_str(), {true, true, 7}));
  EXPECT_EQ(ReadBytes(path), std::vector<unsigned char>({0x03, 0x07, 0, 0, 0}));
  EXPECT_EQ(dir.Entries(), (Names{".quarvex-state.lock", "state.dat"})) << "no temporary file is left behind";
}

TEST(StateFile, FailedWriteLeavesTheOldRecordIntact) {
  TempDir dir;
  std::string path = dir.File("state.dat");
  WriteBytes(path, {0x01, 0x2A, 0, 0, 0});
  // No file may grow past 2 bytes: the new record cannot be written, even by root.
  std::string why;
  bool written = true;
  WithFileSizeLimit(2, [&] { written = WriteStateFile(path.c_str(), {false, false, 99}, &why); });
  EXPECT_FALSE(written);
  EXPECT_NE(why.find("cannot write"), std::string::npos) << why;
  EXPECT_EQ(ReadBytes(path), std::vector<unsigned char>({0x01, 0x2A, 0, 0, 0}));
  EXPECT_EQ(dir.Entries(), (Names{".quarvex-state.lock", "state.dat"})) << "no temporary file left";
}

// Something is there but cannot be read: it is never replaced, and the
// reason is given.
TEST(StateFile, AnUnreadableRecordIsNeverReplaced) {
  const struct {
    const char* what;
    void (*make)(const std::string& path);
  } cases[] = {
      {"a FIFO", [](const std::string& p) { ASSERT_EQ(mkfifo(p.c_str(), 0644), 0); }},
      {"a folder", [](const std::string& p) { ASSERT_EQ(mkdir(p.c_str(), 0755), 0); }},
      {"a file without read rights", [](const std::string& p) {
         WriteBytes(p, {0x00, 0x05, 0, 0, 0});
         chmod(p.c_str(), 0200);
       }},
  };
  for (const auto& c : cases) {
    if (std::string(c.what) == "a file without read rights" && geteuid() == 0) continue;  // root reads anything
    TempDir dir;
    std::string path = dir.File("state.dat");
    c.make(path);
    SavedState s = {true, true, 5};
    std::string why;
    EXPECT_EQ(ReadStateFile(path.c_str(), s, &why), StateFileUnreadable) << c.what;
    EXPECT_FALSE(s.FullScreen) << c.what;
    EXPECT_EQ(s.HighRound, 5) << c.what;
    EXPECT_FALSE(why.empty()) << c.what;
    SavedState mine = {false, false, 1};
    why.clear();
    EXPECT_FALSE(SaveStateFile(path.c_str(), mine, &why)) << c.what;
    EXPECT_FALSE(why.empty()) << c.what;
    struct stat st;
    ASSERT_EQ(lstat(path.c_str(), &st), 0) << c.what;
    EXPECT_FALSE(S_ISREG(st.st_mode) && st.st_size == 5 && ReadBytes(path)[1] == 1) << c.what << " was replaced";
    if (S_ISREG(st.st_mode)) chmod(path.c_str(), 0644);
  }
  TempDir dir;
  SavedState s = {true, true, 5};
  EXPECT_EQ(ReadStateFile(dir.File("state.dat").c_str(), s), StateFileMissing);
}

// The save merges with what is on disk: the higher record wins, the display
// flags are the saving copy's own.
TEST(StateFile, TheSaveKeepsTheHigherRecord) {
  const struct {
    int onDisk, mine, saved;
  } cases[] = {{9, 5, 9}, {5, 9, 9}, {7, 7, 7}, {-1, 3, 3}};
  for (const auto& c : cases) {
    TempDir dir;
    std::string path = dir.File("state.dat");
    ASSERT_TRUE(WriteStateFile(path.c_str(), {true, true, c.onDisk}));
    SavedState mine = {true, false, c.mine};
    ASSERT_TRUE(SaveStateFile(path.c_str(), mine));
    EXPECT_EQ(mine.HighRound, c.saved);
    SavedState back = {false, false, 0};
    ReadStateFile(path.c_str(), back);
    EXPECT_EQ(back.HighRound, c.saved) << c.onDisk << " and " << c.mine;
    EXPECT_TRUE(back.FullScreen);
    EXPECT_FALSE(back.HighResolution);
  }
}

// A save that would write the bytes already there writes nothing: the file
// keeps its inode and mode. Any difference on disk, the merged record aside,
// is written: other flags, a flag byte that was rejected, a short file.
TEST(StateFile, ASaveThatChangesNothingWritesNothing) {
  const struct {
    std::vector<unsigned char> onDisk;
    SavedState mine;
    bool written;
  } cases[] = {
      {{0x00, 0x07, 0, 0, 0}, {false, false, 7}, false},
      {{0x03, 0x09, 0, 0, 0}, {true, true, 5}, false},  // the higher record on disk is kept as it is
      {{0x01, 0x07, 0, 0, 0}, {false, false, 7}, true},
      {{0x00, 0x07, 0, 0, 0}, {false, false, 8}, true},
      {{0xF0, 0x07, 0, 0, 0}, {false, false, 7}, true},
      {{0x00, 0x07, 0}, {false, false, 7}, true},
  };
  for (const auto& c : cases) {
    TempDir dir;
    std::string path = dir.File("state.dat");
    WriteBytes(path, c.onDisk);
    chmod(path.c_str(), 0640);
    struct stat before, after;
    ASSERT_EQ(stat(path.c_str(), &before), 0);
    SavedState mine = c.mine;
    std::string why;
    ASSERT_TRUE(SaveStateFile(path.c_str(), mine, &why)) << why;
    ASSERT_EQ(stat(path.c_str(), &after), 0);
    EXPECT_EQ(after.st_ino != before.st_ino, c.written) << "record " << c.mine.HighRound;
    EXPECT_EQ(after.st_mode & 07777, 0640u);
    EXPECT_EQ(ReadBytes(path).size(), 5u);
    EXPECT_EQ(ReadBytes(path)[1], std::max<int>(c.onDisk[1], c.mine.HighRound));
  }
}

// Many copies quitting at the same moment: the record on disk ends as the
// highest any of them had, whatever the order.
TEST(StateFile, CopiesQuittingTogetherNeverLowerTheRecord) {
  for (int round = 0; round < 5; round++) {
    TempDir dir;
    std::string path = dir.File("state.dat");
    ASSERT_TRUE(WriteStateFile(path.c_str(), {false, false, 1}));
    const int copies = 12;
    std::vector<pid_t> children;
    for (int i = 0; i < copies; i++) {
      pid_t pid = fork();
      ASSERT_GE(pid, 0);
      if (pid == 0) {
        // Each copy's record keeps rising, as in a long game; the copies'
        // last records differ, and only the highest may remain.
        for (int k = 0; k < 30; k++) {
          SavedState mine = {false, false, k * copies + i};
          SaveStateFile(path.c_str(), mine);
        }
        _exit(0);
      }
      children.push_back(pid);
    }
    for (pid_t pid : children) {
      int status = 0;
      waitpid(pid, &status, 0);
      EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    SavedState back = {false, false, 0};
    ASSERT_EQ(ReadStateFile(path.c_str(), back), StateFileRead);
    EXPECT_EQ(back.HighRound, 29 * copies + copies - 1) << "round " << round;
  }
}

// Links: a record kept elsewhere through a link stays the one updated, the
// link stays a link, a link to nothing is not followed, and no fixed
// temporary name can be used to write elsewhere.
TEST(StateFile, LinksLeadNoWriteAstray) {
  TempDir dir, elsewhere;
  std::string path = dir.File("state.dat");
  std::string record = elsewhere.File("record.dat");
  WriteBytes(record, {0x00, 0x04, 0, 0, 0});
  ASSERT_EQ(symlink(record.c_str(), path.c_str()), 0);
  ASSERT_EQ(symlink(elsewhere.File("victim").c_str(), (path + ".tmp").c_str()), 0);
  SavedState mine = {true, false, 6};
  ASSERT_TRUE(SaveStateFile(path.c_str(), mine));
  struct stat st;
  ASSERT_EQ(lstat(path.c_str(), &st), 0);
  EXPECT_TRUE(S_ISLNK(st.st_mode)) << "the link is kept";
  EXPECT_EQ(ReadBytes(record), std::vector<unsigned char>({0x01, 0x06, 0, 0, 0})) << "its target is updated";
  EXPECT_NE(lstat(elsewhere.File("victim").c_str(), &st), 0) << "nothing written through state.dat.tmp";

  TempDir other;
  std::string dangling = other.File("state.dat");
  ASSERT_EQ(symlink(elsewhere.File("missing.dat").c_str(), dangling.c_str()), 0);
  std::string why;
  EXPECT_FALSE(SaveStateFile(dangling.c_str(), mine, &why));
  EXPECT_NE(why.find("link to nothing"), std::string::npos) << why;
  EXPECT_NE(lstat(elsewhere.File("missing.dat").c_str(), &st), 0);
}

TEST(StateFile, ReplacingADirectoryFailsWithoutHarm) {
  TempDir dir;
  std::string path = dir.File("state.dat");
  mkdir(path.c_str(), 0755);
  EXPECT_FALSE(WriteStateFile(path.c_str(), {false, false, 3}));
  struct stat st;
  ASSERT_EQ(stat(path.c_str(), &st), 0);
  EXPECT_TRUE(S_ISDIR(st.st_mode));
  EXPECT_EQ(dir.Entries(), Names{"state.dat"}) << "no temporary file left";
}

// The lock another copy holds, or one that cannot be had at all (flock and
// fcntl locks fail with ENOLCK on some network file systems): the save waits
// at most about two seconds, says it went without the lock, and still keeps
// the higher record.
int LockFails(int, struct flock*) {
  errno = ENOLCK;
  return -1;
}

TEST(StateFile, ALockHeldOrFailingDelaysTheSaveBriefly) {
  const struct {
    const char* what;
    bool held;  // another process holds the lock; otherwise every lock call fails
    const char* says;
  } cases[] = {{"held", true, "for longer than"}, {"failing", false, "No locks available"}};
  for (const auto& c : cases) {
    TempDir dir;
    std::string path = dir.File("state.dat");
    ASSERT_TRUE(WriteStateFile(path.c_str(), {false, false, 7}));
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    pid_t holder = -1;
    if (c.held) {
      holder = fork();
      ASSERT_GE(holder, 0);
      if (holder == 0) {
        int fd = open(RecordLockPath(path.c_str()).c_str(), O_RDWR | O_CREAT, 0644);
        struct flock lock = {};
        lock.l_type = F_WRLCK;
        lock.l_whence = SEEK_SET;
        if (fd < 0 || fcntl(fd, F_SETLK, &lock) != 0) _exit(1);
        if (write(ready[1], "x", 1) != 1) _exit(1);
        pause();  // a copy stopped in the middle of its save
        _exit(0);
      }
      char x;
      ASSERT_EQ(read(ready[0], &x, 1), 1);
    } else {
      KeptFiles.Lock = LockFails;
    }
    close(ready[0]);
    close(ready[1]);
    SavedState mine = {true, false, 3};
    std::string why;
    timespec start, end;
    clock_gettime(CLOCK_MONOTONIC, &start);
    bool saved = SaveStateFile(path.c_str(), mine, &why);
    clock_gettime(CLOCK_MONOTONIC, &end);
    KeptFiles = SystemKeptFileCalls;
    if (holder > 0) {
      kill(holder, SIGKILL);
      waitpid(holder, nullptr, 0);
    }
    EXPECT_TRUE(saved) << c.what << ": " << why;
    EXPECT_NE(why.find(c.says), std::string::npos) << c.what << ": " << why;
    EXPECT_NE(why.find("without the lock"), std::string::npos) << c.what << ": " << why;
    double waited = (end.tv_sec - start.tv_sec) + (end.tv_nsec - start.tv_nsec) / 1e9;
    EXPECT_LT(waited, 10.0) << c.what << ": the save must not wait for ever";
    EXPECT_EQ(ReadBytes(path), std::vector<unsigned char>({0x01, 0x07, 0, 0, 0})) << c.what << ": the higher record";
  }
}

// Without any lock, another copy may save between our read and our move:
// the record on disk is read again just before the move, and a higher one
// found there is kept, however many times it happens.
std::string RacedPath;
int RacedRecords[3];
int RacedCount;
void AnotherCopySaves() {
  if (RacedCount < 3) WriteStateFile(RacedPath.c_str(), {true, true, RacedRecords[RacedCount++]});
}

TEST(StateFile, WithoutTheLockTheRecordIsStillNeverLowered) {
  const struct {
    std::vector<int> others;  // the records other copies save during ours
    int mine, saved;
  } cases[] = {{{7}, 3, 7}, {{5, 6, 9}, 3, 9}, {{2}, 3, 3}, {{}, 3, 3}};
  KeptFiles.Lock = LockFails;
  KeptFiles.BeforeMove = AnotherCopySaves;
  for (const auto& c : cases) {
    TempDir dir;
    RacedPath = dir.File("state.dat");
    ASSERT_TRUE(WriteStateFile(RacedPath.c_str(), {false, false, 1}));
    RacedCount = 3 - static_cast<int>(c.others.size());
    for (size_t i = 0; i < c.others.size(); i++) RacedRecords[RacedCount + i] = c.others[i];
    SavedState mine = {false, false, c.mine};
    std::string why;
    EXPECT_TRUE(SaveStateFile(RacedPath.c_str(), mine, &why)) << why;
    EXPECT_EQ(mine.HighRound, c.saved);
    EXPECT_EQ(ReadBytes(RacedPath), std::vector<unsigned char>({0x00, static_cast<unsigned char>(c.saved), 0, 0, 0}))
        << c.mine << " saved after " << c.others.size() << " other saves";
    EXPECT_EQ(dir.Entries(), (Names{".quarvex-state.lock", "state.dat"}));
  }
  KeptFiles.BeforeMove = nullptr;
  KeptFiles = SystemKeptFileCalls;
}

// A file larger than a record is somebody else's, reached through a link or
// put there: never replaced, and the reason is given. Reading it still works.
TEST(StateFile, AFileLargerThanARecordIsNeverReplaced) {
  TempDir dir, elsewhere;
  std::string notes = elsewhere.File("notes.txt");
  std::vector<unsigned char> text(1800, 'a');
  WriteBytes(notes, text);
  std::string path = dir.File("state.dat");
  ASSERT_EQ(symlink(notes.c_str(), path.c_str()), 0);
  SavedState mine = {false, false, 4};
  std::string why;
  EXPECT_FALSE(SaveStateFile(path.c_str(), mine, &why));
  EXPECT_NE(why.find("1800 bytes"), std::string::npos) << why;
  EXPECT_EQ(ReadBytes(notes), text) << "the notes are untouched";
  EXPECT_FALSE(WriteStateFile(path.c_str(), mine));
  EXPECT_EQ(ReadBytes(notes), text);

  std::string six = dir.File("six.dat");
  WriteBytes(six, {0x00, 0x09, 0, 0, 0, 0x55});
  SavedState back = {false, false, 1};
  EXPECT_EQ(ReadStateFile(six.c_str(), back), StateFileRead);
  EXPECT_EQ(back.HighRound, 9) << "only the first five bytes count";
  EXPECT_FALSE(WriteStateFile(six.c_str(), {false, false, 10}));
}

// A copy killed in the middle of its save leaves its private file behind;
// the next save removes it once it is known to be abandoned: its writer
// is gone, or it is a minute old. A file another copy is writing right now
// stays, even while this copy holds the lock (the other may be saving
// without it), and nothing but our own naming is touched.
TEST(StateFile, StaleTemporaryFilesAreRemovedAtTheNextSave) {
  TempDir dir;
  std::string path = dir.File("state.dat");
  auto make = [&](const std::string& name, bool old) {
    WriteBytes(dir.File(name), {0, 1, 0, 0, 0});
    if (old) {
      struct timespec times[2] = {{time(nullptr) - 3600, 0}, {time(nullptr) - 3600, 0}};
      utimensat(AT_FDCWD, dir.File(name).c_str(), times, 0);
    }
  };
  pid_t gone = fork();  // a process that has ended: a killed copy
  ASSERT_GE(gone, 0);
  if (gone == 0) _exit(0);
  ASSERT_EQ(waitpid(gone, nullptr, 0), gone);
  const std::string alive = std::to_string(getppid());  // a process that runs: another copy
  make(".quarvex-state-" + std::to_string(gone) + "-Ab12Cd", false);  // a killed save
  make(".quarvex-state-" + alive + "-Ef34Gh", false);                  // another copy saving now
  make(".quarvex-settings-" + std::to_string(gone) + "-Ij56Kl", false);  // a killed settings save
  make(".quarvex-state-Mn78Op", false);   // an earlier version's, fresh: it may be being written
  make(".quarvex-shot-Zz99Yy", false);    // an earlier version's screenshot, being written
  make(".quarvex-shot-Old123", true);     // a killed screenshot, an hour old
  make(".quarvex-state-" + alive + "-Qr90St", true);  // a live copy's, an hour old: abandoned
  make(".quarvex-Qq77Rr", true);          // the earliest naming, an hour old
  make(".quarvex-notes", true);           // not our naming
  make(".quarvex-state-toolong", true);
  make(".quarvex-state-12x-Ab12Cd", true);
  make("keep.txt", true);
  SavedState mine = {false, false, 2};
  ASSERT_TRUE(SaveStateFile(path.c_str(), mine));
  Names kept = {".quarvex-notes", ".quarvex-shot-Zz99Yy", ".quarvex-state-" + alive + "-Ef34Gh",
                ".quarvex-state-12x-Ab12Cd", ".quarvex-state-Mn78Op", ".quarvex-state-toolong",
                ".quarvex-state.lock", "keep.txt", "state.dat"};
  std::sort(kept.begin(), kept.end());
  EXPECT_EQ(dir.Entries(), kept);
}

// The lock and the sweep belong to the game's own folder. A record that is
// a link into another program's folder (a git index, say) gets no lock file
// beside its target, where it could block that program, and nothing there
// is swept; the target itself is replaced and the link kept.
TEST(StateFile, ALinkedRecordLeavesTheTargetsFolderAlone) {
  TempDir game, other;
  std::string target = other.File("index");
  WriteBytes(target, {0x00, 0x02, 0, 0, 0});
  WriteBytes(other.File(".quarvex-state-Uv12Wx"), {1});  // not ours to judge: another folder
  struct timespec old[2] = {{time(nullptr) - 3600, 0}, {time(nullptr) - 3600, 0}};
  utimensat(AT_FDCWD, other.File(".quarvex-state-Uv12Wx").c_str(), old, 0);
  std::string path = game.File("state.dat");
  ASSERT_EQ(symlink(target.c_str(), path.c_str()), 0);
  SavedState mine = {true, false, 5};
  std::string why;
  ASSERT_TRUE(SaveStateFile(path.c_str(), mine, &why)) << why;
  EXPECT_EQ(other.Entries(), (Names{".quarvex-state-Uv12Wx", "index"})) << "no lock beside the target";
  EXPECT_EQ(game.Entries(), (Names{".quarvex-state.lock", "state.dat"}));
  EXPECT_EQ(ReadBytes(target), std::vector<unsigned char>({0x01, 0x05, 0, 0, 0}));
  struct stat st;
  ASSERT_EQ(lstat(path.c_str(), &st), 0);
  EXPECT_TRUE(S_ISLNK(st.st_mode)) << "the link is kept";
}

// New files honour the umask: the kernel applies it to the mode they are
// created with, and nothing changes the process's umask on the way.
TEST(StateFile, NewFilesHonourTheUmask) {
  TempDir dir;
  std::string path = dir.File("state.dat");
  mode_t previous = umask(022);
  SavedState mine = {false, false, 3};
  bool saved = SaveStateFile(path.c_str(), mine);
  mode_t after = umask(previous);
  ASSERT_TRUE(saved);
  EXPECT_EQ(after, 022u) << "the save changed the umask";
  struct stat st;
  ASSERT_EQ(stat(path.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0644u);
  umask(027);
  std::string temp;
  ASSERT_TRUE(WriteTempBeside(dir.File("other"), "shot", "x", 1, 0666, false, temp));
  umask(previous);
  ASSERT_EQ(stat(temp.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0640u);
}

}  // namespace
