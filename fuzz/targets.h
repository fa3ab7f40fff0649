// Every fuzz target, by the name its executable, its corpus folder and its regression folder have.
#pragma once

#include "fuzz/target.h"

#include <string_view>

namespace fuzz {

// One dictionary file, opened and read as the tools read it, and listed by VocList.
void dictionary_read(const uint8_t* data, size_t size);
// A source text built into a dictionary by VocMake.
void vocmake_source(const uint8_t* data, size_t size);
// Two dictionary files merged by VocJoin.
void vocjoin(const uint8_t* data, size_t size);
// A dictd database (index and data) imported by VocImport.
void vocimport_dictd(const uint8_t* data, size_t size);
// A StarDict dictionary (ifo, idx, dict, syn) imported by VocImport.
void vocimport_stardict(const uint8_t* data, size_t size);
// One dictionary file opened, fetched from and searched by ZANT on the simulated PC.
void zant_dictionary(const uint8_t* data, size_t size);
// A dictionary file and keys pressed in ZANT's pop-up over a foreground program.
void zant_session(const uint8_t* data, size_t size);
// A key script parsed by the script runner's parser.
void script_parser(const uint8_t* data, size_t size);
// A dictionary file and words looked up in it as `zant --lookup` does.
void zant_lookup(const uint8_t* data, size_t size);
// A program's output, resizes and the user's keys through zant's terminal emulation.
void terminal_output(const uint8_t* data, size_t size);

struct NamedTarget {
    std::string_view name;
    Target function;
};

inline constexpr NamedTarget kTargets[] = {
    {"dictionary_read", dictionary_read},
    {"vocmake_source", vocmake_source},
    {"vocjoin", vocjoin},
    {"vocimport_dictd", vocimport_dictd},
    {"vocimport_stardict", vocimport_stardict},
    {"zant_dictionary", zant_dictionary},
    {"zant_session", zant_session},
    {"script_parser", script_parser},
    {"zant_lookup", zant_lookup},
    {"terminal_output", terminal_output},
};

} // namespace fuzz
