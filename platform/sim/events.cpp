/*
 * Turns keys, text and host actions into a first-in, first-out queue of single events. The larger
 * calls are built from the smaller ones: type uses chord and press, which come down to make and
 * release, so a typed character becomes several events. take removes them one at a time.
 */
#include "platform/sim/events.h"

#include "platform/scan_codes.h"
#include "platform/sim/keyboard_layout.h"

#include <stdexcept>

namespace platform::sim {

void EventQueue::tick(unsigned count) {
    for (unsigned i = 0; i < count; ++i)
        events_.push_back({Event::Kind::tick, 0, {}});
}

void EventQueue::make(uint8_t scan) {
    events_.push_back({Event::Kind::scan, scan, {}});
}

void EventQueue::release(uint8_t scan) {
    make(uint8_t(scan | scan::kRelease));
}

void EventQueue::press(uint8_t scan) {
    make(scan);
    release(scan);
}

void EventQueue::chord(std::initializer_list<uint8_t> held, uint8_t scan) {
    for (uint8_t h : held)
        make(h);
    press(scan);
    // Released in reverse, so that the key pressed first is held longest.
    for (auto it = std::rbegin(held); it != std::rend(held); ++it)
        release(*it);
}

void EventQueue::type(std::string_view cp866) {
    for (char ch : cp866) {
        uint8_t c = uint8_t(ch);
        if (auto stroke = stroke_for(c)) {
            if (stroke->shift)
                chord({scan::kLeftShift}, stroke->scan);
            else
                press(stroke->scan);
            continue;
        }
        make(scan::kAlt);
        // Leading zeros are left out: E0h is 224 and presses 2, 2, 4, while a code below 10
        // presses one digit.
        if (c >= 100) press(keypad_scan(uint8_t(c / 100)));
        if (c >= 10) press(keypad_scan(uint8_t(c / 10 % 10)));
        press(keypad_scan(uint8_t(c % 10)));
        release(scan::kAlt);
    }
}

void EventQueue::then(std::function<void()> action) {
    events_.push_back({Event::Kind::action, 0, std::move(action)});
}

Event EventQueue::take() {
    if (events_.empty()) throw std::logic_error("EventQueue::take on an empty queue");
    Event e = std::move(events_.front());
    events_.pop_front();
    return e;
}

} // namespace platform::sim
