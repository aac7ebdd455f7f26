// Whether a file of the library can be read as the kind the program takes it for.
#pragma once

#include <QString>

#include "Library.h"

namespace media {

// Empty when the file decodes; otherwise why it does not.
QString DecodeProblem(const QString& path, Kind kind);

// Empty when a raster picture's double-resolution companion is used in its place on a
// screen of more than 1.5 device pixels to the logical one: a picture that decodes, of
// exactly twice the size; otherwise why it is not (the program then shows the picture).
QString CompanionProblem(const QString& path, const QString& companion, Kind kind);

// The length of a sound file in seconds; 0 when it cannot be read.
double SoundSeconds(const QString& path);

}  // namespace media
