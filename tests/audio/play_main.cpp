// zorvik-play FILE...: plays each file with the program's player, one after
// another, and ends when the last has been heard.
#include <chrono>
#include <thread>

#include "toolkit/Sound.h"

int main(int argc, char** argv) {
  for (int i = 1; i < argc; ++i) {
    tk::Sound().Play(argv[i]);
    for (int n = 0; n < 1000 && tk::SoundPlaying(); ++n)
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return 0;
}
