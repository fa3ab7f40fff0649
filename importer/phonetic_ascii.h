// The letters of phonetic transcriptions in ASCII. CP866 holds none of the IPA's letters; two
// tables spell them:
// - for learners (the default), lowercase ASCII shaped like the transcriptions of printed Russian
//   dictionaries: ' and , for primary and secondary stress, : for length, @ for both "ə" and
//   "ɜ", ae "æ", ^ "ʌ", i "ɪ", u "ʊ", o "ɔ" and "ɒ", a "ɑ", e "ɛ", th "θ", dh "ð", sh "ʃ", zh "ʒ",
//   ch "tʃ", dzh "dʒ", ng "ŋ": house [haus], water ['wo:t@], think [thingk], judge [dzh^dzh];
// - X-SAMPA, which gives every letter a spelling of its own, so that all sounds stay apart ("ʃ"
//   S, "θ" T, "ʌ" V, "ə" @, "ɜ" 3), with the length mark ":" and the stress marks '"' (primary) and
//   '%' (secondary).
#pragma once

#include <cstdint>

namespace importer {

enum class PhoneticTable : std::uint8_t { learners, x_sampa };

// The spelling of `c` in the learners' table: its own, else the X-SAMPA spelling in lower case;
// nullptr when `c` is no letter or mark of either. "tʃ" is "ch": the "ʃ" after a "t" is spelt by
// the caller, who has the "t" (kLearnersTsh).
const char* learners_ascii(char32_t c);

// "ʃ" after "t": the two are "ch", not "tsh".
inline constexpr const char* kLearnersTsh = "ch";

// The X-SAMPA spelling of `c`, or nullptr when `c` is no letter or mark of the table. Besides the
// IPA, the table holds the arrows that the Mueller dictionary writes for the stress marks ("↗"
// primary, "↘" secondary), and takes its "ɘ" for the "ɔ" that it stands for there ("O").
const char* phonetic_ascii(char32_t c);

} // namespace importer
