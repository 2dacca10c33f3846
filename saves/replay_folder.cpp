// Replays are named by the local date and time their game began; a second
// game in the same second gets "-2" and on. Only names of that form are the
// game's own: nothing else in the folder is listed, pruned or read.
#include "saves/replay_folder.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <ctime>
#include <utility>

#include "platform/file_read.h"
#include "platform/file_write.h"
#include "saves/hall.h"
#include "saves/kept_file.h"

ReplayFolderState ReplayFolder = {"replays", ""};

// A replay is a new file every time: never flushed (a game lost in a crash
// is a small loss), readable by all, larger than no replay can be.
const KeptFileKind ReplayFileKind = {"replay", "", 0, MaxReplayBytes, false, false, 0666, false};

bool ReplayName(const char* name) {
  int n = 0;
  for (; name[n] && n < 17; n++) {
    const bool dash = n == 4 || n == 7 || n == 10;
    if (dash ? name[n] != '-' : (name[n] < '0' || name[n] > '9')) return false;
  }
  if (n != 17) return false;
  const char* rest = name + 17;
  if (*rest == '-') {
    rest++;
    if (!(*rest >= '0' && *rest <= '9')) return false;
    while (*rest >= '0' && *rest <= '9') rest++;
  }
  return std::strcmp(rest, ".qvr") == 0;
}

namespace {

// The date a replay's own header gives, or the earliest there is when it
// has none that can be read.
int64_t DateInside(const std::string& path) {
  std::vector<unsigned char> head;
  int64_t date = 0;
  if (ReadRegularFileOrSay(path.c_str(), ReplayHeadBytes, true, head, nullptr) != FileRead ||
      !ReplayDateIn(head.data(), head.size(), date))
    return INT64_MIN;
  return date;
}

}  // namespace

std::vector<std::string> ReplaysInFolder() {
  std::vector<std::string> names;
  DIR* dir = opendir(ReplayFolder.Path.c_str());
  if (!dir) return names;
  while (dirent* e = readdir(dir)) {
    if (!ReplayName(e->d_name)) continue;
    struct stat st;
    const std::string path = ReplayFolder.Path + "/" + e->d_name;
    if (lstat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode)) names.push_back(e->d_name);
  }
  closedir(dir);
  std::vector<std::pair<int64_t, std::string>> dated;
  for (const std::string& name : names) dated.push_back({DateInside(ReplayFolder.Path + "/" + name), name});
  std::sort(dated.begin(), dated.end(), [](const auto& a, const auto& b) {
    if (a.first != b.first) return a.first < b.first;
    // "...-171502.qvr" before "...-171502-2.qvr": the same second, in order.
    const std::string sa = a.second.substr(0, 17), sb = b.second.substr(0, 17);
    if (sa != sb) return sa < sb;
    if (a.second.size() != b.second.size()) return a.second.size() < b.second.size();
    return a.second < b.second;
  });
  for (size_t i = 0; i < dated.size(); i++) names[i] = dated[i].second;
  return names;
}

bool SaveReplay(const ReplayData& replay, std::string* why, std::string* savedName) {
  const std::string& folder = ReplayFolder.Path;
  if (mkdir(folder.c_str(), 0777) != 0 && errno != EEXIST) {
    Say(why, "cannot make " + folder + ": " + strerror(errno));
    return false;
  }
  struct stat st;
  if (lstat(folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) {
    Say(why, folder + " is not a folder of the game's own");
    return false;
  }
  RemoveStaleTemps(folder);
  const std::vector<unsigned char> bytes = EncodeReplay(replay);
  char stamp[32];
  const time_t date = static_cast<time_t>(replay.Date);
  struct tm local;
  if (!localtime_r(&date, &local) || strftime(stamp, sizeof stamp, "%Y-%m-%d-%H%M%S", &local) != 17) {
    Say(why, "the game's date cannot be written as a name");
    return false;
  }
  // A name nobody has: the first free of the date's, then "-2" and on.
  std::vector<std::string> names;
  for (int n = 1; n <= 99; n++)
    names.push_back(folder + "/" + stamp + (n == 1 ? std::string() : "-" + std::to_string(n)) + ".qvr");
  std::string placed;
  if (!PlaceNewKeptFile(names, ReplayFileKind, std::string(bytes.begin(), bytes.end()), why, &placed)) return false;
  const std::string saved = placed.substr(folder.size() + 1);
  if (savedName) *savedName = saved;
  ReplayFolder.LastSaved = saved;
  // The oldest beyond the newest 50 go, but never the one just saved, nor
  // one the hall of fame names.
  WithHallReplays([&](const std::vector<std::string>& hall) {
    std::vector<std::string> others;
    for (const std::string& name : ReplaysInFolder())
      if (name != saved && std::find(hall.begin(), hall.end(), name) == hall.end()) others.push_back(name);
    for (size_t i = 0; i + KeptReplays < others.size() + 1; i++) unlink((folder + "/" + others[i]).c_str());
  });
  return true;
}

bool LoadLastReplay(ReplayData& replay, std::string* why) {
  std::vector<std::string> names = ReplaysInFolder();
  if (names.empty()) {
    Say(why, "");
    return false;
  }
  const std::string& last = ReplayFolder.LastSaved;
  const bool there = std::find(names.begin(), names.end(), last) != names.end();
  return LoadReplayNamed(there ? last : names.back(), replay, why);
}

bool LoadReplayNamed(const std::string& name, ReplayData& replay, std::string* why) {
  if (name.empty() || name.find('/') != std::string::npos) {
    Say(why, "no replay named \"" + name + "\"");
    return false;
  }
  const std::string path = ReplayFolder.Path + "/" + name;
  std::vector<unsigned char> bytes;
  if (ReadRegularFileOrSay(path.c_str(), MaxReplayBytes, false, bytes, why) != FileRead) return false;
  std::string problem;
  if (!DecodeReplay(bytes.data(), bytes.size(), replay, &problem)) {
    Say(why, path + ": " + problem);
    return false;
  }
  return true;
}

