/*
 * Holds the six media folder paths as globals that callers prefix to file names, and hands the
 * same list to the toolkit, whose file state check FileExists builds on. SetMediaPaths has to run
 * first, since the paths are empty until then.
 */
#include "shell/Media.h"

#include "toolkit/Files.h"
#include "toolkit/Sound.h"

std::string DataPath;
std::string WordPath;
std::string NumberPath;
std::string SoundPath;
std::string CommentPath;
std::string WavesPath;

void SetMediaPaths(const std::string& programFolder) {
  // Slashes at the end are dropped before the subfolders are added, so "/app//" gives
  // "/app/Data/".
  std::string root = programFolder.empty() ? tk::ProgramFolder() : programFolder;
  while (root.size() > 1 && root.back() == '/') root.pop_back();
  DataPath = root + "/Data/";
  WordPath = root + "/Images/Word/";
  NumberPath = root + "/Images/Number/";
  SoundPath = root + "/Waves/Sound/";
  CommentPath = root + "/Waves/Comment/";
  WavesPath = root + "/Waves/";
  tk::SetMediaFolders({DataPath, WordPath, NumberPath, SoundPath, CommentPath, WavesPath});
}

void PlaySound(const std::string& path) {
  tk::Sound().Play(path);
}

bool FileExists(const std::string& path) {
  return tk::MediaFileState(path) == tk::FileState::Usable;
}
