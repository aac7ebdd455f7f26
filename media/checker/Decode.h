// Whether a file of the library can be read as the kind the program takes it for.
#pragma once

#include <QString>

#include "Library.h"

namespace media {

// Empty when the file decodes; otherwise why it does not.
QString DecodeProblem(const QString& path, Kind kind);

// The length of a sound file in seconds; 0 when it cannot be read.
double SoundSeconds(const QString& path);

}  // namespace media
