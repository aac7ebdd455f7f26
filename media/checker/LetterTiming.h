// How long a letter recording may last: the alphabet section plays a letter's sound, writes
// the letter and then plays the first word's sound, which cuts the letter off.
#pragma once

namespace media {

// Seconds from the start of the letter's sound to the start of its word's sound in the
// quickest presentation of that capital (A to Z): the capital board alone, then the short
// pause before the word. Measured by the letter-drawing engine itself.
double WordStartAfterLetter(char capital);

}  // namespace media
