#pragma once
#include "toolkit/Picture.h"

// The pictures of the section buttons, drawn by the program itself.
enum class ArrowDir { Left, Right, Up, Down };

tk::Picture ClosePicture();              // a red disc with a white cross, vector, any size
tk::Picture ArrowPicture(ArrowDir dir);  // 32 x 32
tk::Picture ComputerPicture();           // a small computer, 32 x 32
tk::Picture SpeakerPicture();            // a loudspeaker, 32 x 32
tk::Picture PencilPicture();             // a yellow pencil writing a line, 32 x 32
