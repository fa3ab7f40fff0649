// The letters of phonetic transcriptions in ASCII, by X-SAMPA: CP866 holds none of the IPA's
// letters, and X-SAMPA gives every one of them a spelling of its own, so that different sounds
// stay apart ("ʃ" S, "θ" T, "ʌ" V, "ə" @, "ɜ" 3), with the length mark ":" and the stress marks
// '"' (primary) and '%' (secondary).
#pragma once

namespace importer {

// The X-SAMPA spelling of `c`, or nullptr when `c` is no letter or mark of the table. Besides the
// IPA, the table holds the arrows that the Mueller dictionary writes for the stress marks ("↗"
// primary, "↘" secondary), and takes its "ɘ" for the "ɔ" that it stands for there ("O").
const char* phonetic_ascii(char32_t c);

} // namespace importer
