#include "saves/kept_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/file_lock.h"
#include "platform/file_read.h"
#include "platform/file_write.h"

namespace {

int FcntlSetLock(int fd, struct flock* lock) { return fcntl(fd, F_SETLK, lock); }

}  // namespace

KeptDisk ReadKeptFile(const std::string& file, const KeptFileKind& kind, std::vector<unsigned char>& bytes,
                      std::string* why) {
  bytes.clear();
  struct stat st;
  if (!kind.FollowLinks && lstat(file.c_str(), &st) == 0 && S_ISLNK(st.st_mode)) {
    Say(why, file + " is a link, not the game's own file; it is left as it is");
    return KeptNotOurs;
  }
  const ReadFileStatus status = ReadRegularFileOrSay(file.c_str(), kind.Limit, false, bytes, why);
  switch (status) {
    case FileRead: return KeptRead;
    case FileMissing: return KeptMissing;
    case FileTooLarge:
      if (stat(file.c_str(), &st) == 0)
        Say(why, file + " is " + std::to_string(static_cast<long long>(st.st_size)) + " bytes, too large for the game's " +
                     kind.Name + " file: it is not the game's, so it is left as it is");
      return KeptNotOurs;
    default:
      if (why) *why += "; it is left as it is";
      return KeptNotOurs;
  }
}

namespace {

bool ReadOnly(const std::string& file) {
  struct stat st;
  return stat(file.c_str(), &st) != 0 || access(file.c_str(), W_OK) != 0 || (st.st_mode & S_IWUSR) == 0;
}

enum Step { StepDone, StepFailed, StepWrite };

// Reads what is on disk and merges with it: done (nothing to write), failed
// (what is there is not the game's, or the result cannot be written), or
// out to be written over base.
Step Prepare(const std::string& file, const KeptFileKind& kind, const KeptMerge& merge, KeptDisk& was,
             std::vector<unsigned char>& base, std::string& out, std::string* why) {
  was = ReadKeptFile(file, kind, base, why);
  const KeptMergeOutcome outcome = merge(was, base, out, why);
  if (outcome == MergeRefused || (outcome == MergeWrite && was == KeptNotOurs)) return StepFailed;
  if (outcome == MergeNothing) return StepDone;
  if (was == KeptRead && out.size() == base.size() && std::memcmp(out.data(), base.data(), base.size()) == 0)
    return StepDone;  // exactly what is there: nothing to write, and no race with another copy's save
  if (out.size() > kind.Limit) {
    Say(why, file + " would grow too large; it is left as it is");
    return StepFailed;
  }
  if (was == KeptRead && kind.KeepReadOnly && ReadOnly(file)) {
    Say(why, file + " is read-only; it is left as it is");
    return StepFailed;
  }
  return StepWrite;
}

// Merges, writes and moves into place, looking at the disk again around the
// move (when merging): a copy that saved meanwhile (when the lock could not
// be had, or a copy of another version that takes none) is merged with, a
// few times at most, rather than overwritten.
bool Place(const std::string& file, const KeptFileKind& kind, const KeptMerge& merge, bool merging,
           std::string* why) {
  constexpr int Looks = 5;
  for (int attempt = 0;; attempt++) {
    KeptDisk was;
    std::vector<unsigned char> base;
    std::string out;
    const Step step = Prepare(file, kind, merge, was, base, out, why);
    if (step != StepWrite) return step == StepDone;
    struct stat st;
    const unsigned int mode = was == KeptRead && stat(file.c_str(), &st) == 0 ? (st.st_mode & 07777) : kind.NewMode;
    std::string temp;
    if (!WriteTempBeside(file, kind.Name, out.data(), out.size(), mode, kind.Durable, temp)) {
      Say(why, "cannot write in the folder of " + file + ": " + strerror(errno));
      return false;
    }
    const bool looking = merging && attempt < Looks;
    if (looking && KeptFiles.BeforeMove) KeptFiles.BeforeMove();
    std::vector<unsigned char> now;
    if (looking && (ReadKeptFile(file, kind, now, nullptr) != was || now != base)) {
      unlink(temp.c_str());  // another copy saved since the read: merge with what it wrote
      continue;
    }
    if (rename(temp.c_str(), file.c_str()) != 0) {  // a link at a name not followed is replaced, never written through
      Say(why, "cannot replace " + file + ": " + strerror(errno));
      unlink(temp.c_str());
      return false;
    }
    // A copy that read the file just before this move may have moved its
    // own in just after: look once more, and merge with it.
    if (looking && (ReadKeptFile(file, kind, now, nullptr) != KeptRead || now.size() != out.size() ||
                    std::memcmp(now.data(), out.data(), out.size()) != 0))
      continue;
    return true;
  }
}

}  // namespace

const KeptFileCalls SystemKeptFileCalls = {FcntlSetLock, nullptr};
KeptFileCalls KeptFiles = SystemKeptFileCalls;

std::string KeptLockPath(const std::string& path, const KeptFileKind& kind) {
  return FolderOf(path) + "/" + kind.LockName;
}

static bool Save(const std::string& path, const KeptFileKind& kind, const KeptMerge& merge, bool merging,
                 std::string* why, std::string* note, bool* busy = nullptr) {
  std::string file = path;
  if (kind.FollowLinks) {
    file = FileBehind(path.c_str(), why);
    if (file.empty()) return false;
  }
  // A first look without the lock: a save with nothing to write, or that
  // must not write, makes no file at all, not even the lock's.
  {
    KeptDisk was;
    std::vector<unsigned char> base;
    std::string out;
    const Step step = Prepare(file, kind, merge, was, base, out, why);
    if (step != StepWrite) return step == StepDone;
  }
  // Two copies saving at once take turns: each reads, merges and writes
  // while holding the lock.
  std::string lockNote;
  const int lock = LockFileWithin(KeptLockPath(path, kind), busy ? 0 : kind.LockWaitMs, KeptFiles.Lock, lockNote);
  if (busy && lock < 0 && lockNote.compare(0, strlen(LockHeldByAnother), LockHeldByAnother) == 0) {
    *busy = true;  // another copy is saving: later, rather than stand still now
    Say(why, lockNote);
    return false;
  }
  RemoveStaleTemps(FolderOf(path));
  const bool saved = Place(file, kind, merge, merging, why);
  if (lock >= 0) close(lock);  // and with it the lock
  if (!lockNote.empty()) {
    if (saved && note) *note = lockNote + ", so it was saved (or found up to date) without the lock";
    if (!saved && why) *why += " (" + lockNote + ")";
  }
  return saved;
}

bool SaveKeptFile(const std::string& path, const KeptFileKind& kind, const KeptMerge& merge, std::string* why,
                  std::string* note) {
  return Save(path, kind, merge, true, why, note);
}

bool SaveKeptFileNow(const std::string& path, const KeptFileKind& kind, const KeptMerge& merge, std::string* why,
                     bool& busy, std::string* note) {
  busy = false;
  return Save(path, kind, merge, true, why, note, &busy);
}

bool ReplaceKeptFile(const std::string& path, const KeptFileKind& kind, const std::string& bytes, std::string* why) {
  auto asItIs = [&bytes](KeptDisk disk, const std::vector<unsigned char>&, std::string& out, std::string*) {
    if (disk == KeptNotOurs) return MergeRefused;
    out = bytes;
    return MergeWrite;
  };
  return Save(path, kind, asItIs, false, why, nullptr);
}

bool PlaceNewKeptFile(const std::vector<std::string>& names, const KeptFileKind& kind, const std::string& bytes,
                      std::string* why, std::string* placed) {
  if (names.empty()) return false;
  std::string temp;
  if (!WriteTempBeside(names.front(), kind.Name, bytes.data(), bytes.size(), kind.NewMode, kind.Durable, temp)) {
    Say(why, "cannot write in the folder of " + names.front() + ": " + strerror(errno));
    return false;
  }
  // A link fails rather than replace what is there.
  bool done = false;
  for (const std::string& name : names) {
    if (link(temp.c_str(), name.c_str()) == 0) {
      done = true;
      if (placed) *placed = name;
      break;
    }
    if (errno != EEXIST) {
      Say(why, "cannot place " + name + ": " + strerror(errno));
      break;
    }
  }
  unlink(temp.c_str());
  if (!done && why && why->empty()) *why = "every name for " + names.front() + " is taken";
  return done;
}
