// The English base forms of a word as it stands in text: "stopped" may be "stop", "cities"
// "city". The rules only spell candidates; whoever holds a dictionary tries them in order and
// takes the first that is a headword.
//
// The candidates by the word's ending, in the order they are numbered (a rule whose ending the
// word lacks gives none, and a candidate shorter than two letters is never given):
//   -'s    drop 's                                    (John's  -> John)
//   -s     drop s; drop es; -ies -> y; -ves -> f; -ves -> fe
//                                                     (houses -> house, watches -> watch,
//                                                      cities -> city, wolves -> wolf,
//                                                      knives -> knife)
//   -d     drop d; -ied -> y; drop ed; a doubled consonant before -ed
//                                                     (hoped -> hope, studied -> study,
//                                                      watched -> watch, stopped -> stop)
//   -ing   -ying -> ie; -ing -> e; drop ing; a doubled consonant before -ing
//                                                     (lying -> lie, making -> make,
//                                                      watching -> watch, stopping -> stop)
//   -r     drop r; a doubled consonant before -er; drop er; -ier -> y
//                                                     (larger -> large, bigger -> big,
//                                                      faster -> fast, happier -> happy)
//   -st    drop st; a doubled consonant before -est; drop est; -iest -> y
//                                                     (nicest -> nice, biggest -> big)
// A kept -e comes before a dropped one ("hoping" is "hope" before "hop"). Before -ed and -ing
// the plain stem comes before the doubled consonant ("filled" is "fill" before "fil", "added"
// "add" before "ad"); before -er and -est the doubled consonant comes first, for the stems that
// are words of their own ("bigger" is "big" before the barley "bigg"; "taller" has no "tal").
// Suffixes match in either letter case; letters put back take the case of the word's last letter
// (STUDIES -> STUDY).
//
// Freestanding: ZANT carries it.
#pragma once

#include <stddef.h>
#include <stdint.h>

namespace dictionary {

// Writes candidate number `index` (0, 1, ... in the order above) of the base forms of `word` into
// `out` and gives its length; 0 when there is no candidate with that index. A candidate is never
// longer than the word, so a capacity of `length` always suffices; one that does not fit
// `capacity` gives 0.
size_t base_form(const uint8_t* word, size_t length, size_t index, uint8_t* out, size_t capacity);

} // namespace dictionary
