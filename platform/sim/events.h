// The events of the simulated PC: timer ticks, keyboard scan codes and host actions, in the order
// a script or a front end puts them. The machine takes the next one whenever the PC waits (HLT,
// the BIOS keyboard service while no key is waiting); nothing else makes time pass, so the same
// events give the same run.
#pragma once

#include <stdint.h>

#include <deque>
#include <functional>
#include <initializer_list>
#include <string_view>

namespace platform::sim {

struct Event {
    enum class Kind { tick, scan, action };
    Kind kind;
    uint8_t scan = 0;             // kind scan: the byte the keyboard controller gives at port 60h
    std::function<void()> action; // kind action: run on the host at this point, takes no time
};

class EventQueue {
  public:
    void tick(unsigned count = 1);
    void make(uint8_t scan);    // a key goes down
    void release(uint8_t scan); // a key comes up (the make code; the release bit is added)
    void press(uint8_t scan);   // make, then release
    // Hold the keys of `held` (in order), press `scan`, let the held keys go (in reverse):
    // chord({scan::kAlt}, scan::kSpace) is Alt-Space.
    void chord(std::initializer_list<uint8_t> held, uint8_t scan);
    // Type CP866 text: keys of the US layout with Shift where needed; any other byte (Cyrillic
    // letters, line-drawing characters) through Alt and its decimal code on the keypad, which
    // the BIOS turns into that character with scan code 0.
    void type(std::string_view cp866);
    // Run `action` on the host when the machine reaches this point of the events.
    void then(std::function<void()> action);

    bool empty() const { return events_.empty(); }
    size_t size() const { return events_.size(); }
    Event take(); // the next event; the queue must not be empty
    void clear() { events_.clear(); }

  private:
    std::deque<Event> events_;
};

} // namespace platform::sim
