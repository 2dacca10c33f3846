// What the game keeps beside it from one run to the next (the record, the
// settings, the hall of fame) is saved one way, written once here:
//   lock      a lock file of the kind's own in the game's folder, waited for
//             a while; one that cannot be had (some network file systems)
//             is said, and the save goes on without it;
//   re-read   the file as it is on disk now: a regular file no larger than
//             the kind's limit, or none;
//   merge     the kind's own rule makes the bytes to write from what is on
//             disk and what this copy has to add, or finds nothing to do;
//   write     privately: a new file beside it, created exclusively with the
//             old file's own mode (a new one's is the kind's), flushed first
//             where a crash must not lose it;
//   replace   atomically, by renaming over it; then the disk is looked at
//             once more, and a copy that moved its own in meanwhile is
//             merged with again, so that neither loses what it added;
//   links     never written through: a link at the name is followed to its
//             target, which is replaced and the link kept (the record and
//             the settings, which a player may keep elsewhere), or refused
//             as not the game's own (the hall of fame);
//   not ours  a file that cannot be read, is larger than the limit, is not
//             understood, or (where the kind says so) was made read-only is
//             left exactly as it is, with the reason.
// The replays are new files every time and replace nothing: their folder
// (saves/replay_folder.h) writes them privately the same way and places
// each under a name nobody has.
#pragma once
#include <cstddef>
#include <functional>
#include <string>
#include <vector>

struct flock;

struct KeptFileKind {
  const char* Name;      // "state", "settings", "hall": the temporary files' names, and messages
  const char* LockName;  // the lock file, in the folder of the name (never beside a link's target)
  int LockWaitMs;
  size_t Limit;          // a larger file is not the game's
  bool FollowLinks;      // a link's target is replaced, the link kept; else a link is not ours
  bool KeepReadOnly;     // a file the player made read-only is left as it is
  unsigned int NewMode;  // a new file's mode before the umask; an existing file keeps its own
  bool Durable;          // flushed to disk before it replaces the old
};

enum KeptDisk {
  KeptMissing,  // no file at the name
  KeptRead,     // the game's file, read whole
  KeptNotOurs   // something the game must leave alone: why says what
};
enum KeptMergeOutcome {
  MergeWrite,    // out holds the file's new bytes
  MergeNothing,  // the file says what it should already, or there is nothing to add to it
  MergeRefused   // what is there is not the game's, or cannot be merged: why says so
};
// The kind's rule: from what the disk holds (its bytes when KeptRead) the
// bytes to write. It may run more than once in a save, each time on what
// the disk holds then.
using KeptMerge = std::function<KeptMergeOutcome(KeptDisk disk, const std::vector<unsigned char>& onDisk,
                                                 std::string& out, std::string* why)>;

// Saves the file at path by the discipline above. True when the file says
// what the merge wanted afterwards; false, with why, when nothing was
// saved. note, when given, gets what went on that is no failure (saved
// without the lock).
bool SaveKeptFile(const std::string& path, const KeptFileKind& kind, const KeptMerge& merge, std::string* why,
                  std::string* note = nullptr);
// The same during play, which must never stand still waiting: when the lock
// cannot be had at once, nothing is written and busy is set (the caller
// tries again later, or at shut-down, which waits).
bool SaveKeptFileNow(const std::string& path, const KeptFileKind& kind, const KeptMerge& merge, std::string* why,
                     bool& busy, std::string* note = nullptr);
// The same, writing bytes as they are whatever the file says now (a record
// the player reset): no merge and no second look, but the lock, the
// private write and the refusals all the same.
bool ReplaceKeptFile(const std::string& path, const KeptFileKind& kind, const std::string& bytes, std::string* why);

// A new file of the kind under the first of names (full paths in one
// folder) that nobody has: written privately beside them, then linked into
// place, so that nothing already there, a link included, is ever replaced
// or written through. placed gets the path taken; false, with why, when
// none could be.
bool PlaceNewKeptFile(const std::vector<std::string>& names, const KeptFileKind& kind, const std::string& bytes,
                      std::string* why, std::string* placed);

// What is at path now, read as a save reads it: the game's file with its
// bytes, none, or something the game must leave alone (why says what).
KeptDisk ReadKeptFile(const std::string& path, const KeptFileKind& kind, std::vector<unsigned char>& bytes,
                      std::string* why);

// The lock file of a kind beside path.
std::string KeptLockPath(const std::string& path, const KeptFileKind& kind);

// Where tests step into a save.
struct KeptFileCalls {
  // How the lock is tried without blocking: fcntl(fd, F_SETLK, lock), which
  // also works where flock on a folder does not (NFS). Tests make it fail.
  int (*Lock)(int fd, struct flock* lock);
  // Runs when the new file is written beside the old one, just before the
  // last look at the disk and the move. Null in the game; tests save
  // another copy's file there.
  void (*BeforeMove)();
};
extern KeptFileCalls KeptFiles;
extern const KeptFileCalls SystemKeptFileCalls;  // fcntl and nothing before the move: what KeptFiles starts as
