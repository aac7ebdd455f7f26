#pragma once
#include <string>

// The media folders below the program's folder, each ending in a separator,
// so that a file name can be appended directly. Set once at start-up.
extern std::string DataPath;
extern std::string WordPath;
extern std::string NumberPath;
extern std::string SoundPath;
extern std::string CommentPath;
extern std::string WavesPath;

// Builds the six paths from a program folder (the executable's folder by default).
void SetMediaPaths(const std::string& programFolder = std::string());

// Starts playing a WAV file and returns at once; a new sound cuts off the one
// still playing. Nothing examines the outcome.
void PlaySound(const std::string& path);

// True when a regular file exists at path, inside the media folders: one
// that the program would open.
bool FileExists(const std::string& path);
