// The registry of resident programs: a doubly linked chain of records in the programs' own memory,
// reached through a query on the keyboard service that the newest registered program answers.
#include "framework/framework.h"

#include "platform/interrupt_numbers.h"
#include "platform/start_up.h"

namespace framework {

// AX goes back as the complement of the query and ES:DI as the far address of this record. The
// program that answers is the end of the chain, so newer is set to nil; one that registers next
// overwrites it with its own address.
void Framework::answer_registry_query(RegisterBlock& regs) {
    regs.ax = uint16_t(~registry_query_);
    FarAddress own = pc_->far_address_of(&record_);
    regs.di = own.offset;
    regs.es = own.segment;
    record_.newer = platform::kNil;
}

// For a query of F7A9h the expected answer is 0856h; with any other AX nobody has answered and the
// result is nil.
FarAddress Framework::ask_chain() {
    RegisterBlock regs{};
    regs.ax = registry_query_;
    pc_->interrupt(platform::vec::kKeyboardService, regs);
    if (regs.ax != uint16_t(~registry_query_)) return platform::kNil;
    return {regs.di, regs.es};
}

ZANT_START_UP void Framework::register_resident(FarAddress name, FarAddress entry) {
    if (registered_) return;
    // Must come before registered_ is set: after that this program's own keyboard service guard
    // answers, and the record would be linked to itself.
    FarAddress newest = ask_chain();
    if (!newest.is_nil())
        pc_->write_far(newest.plus(ResidentRecord::kNewer), pc_->far_address_of(&record_));
    record_.older = newest;
    record_.name = name;
    record_.newer = platform::kNil;
    record_.tag = ResidentRecord::kTag;
    record_.entry = entry.is_nil() ? pc_->far_address_of(&iret_) : entry;
    // Set last, because from here on the guard hands out the record, which must be complete by
    // then.
    registered_ = 1;
}

void Framework::unregister_resident() {
    if (!registered_) return;
    // The neighbours are joined past this record: with A, B and C registered in that order,
    // removing B sets A.newer to C and C.older to A.
    if (!record_.older.is_nil())
        pc_->write_far(record_.older.plus(ResidentRecord::kNewer), record_.newer);
    if (!record_.newer.is_nil())
        pc_->write_far(record_.newer.plus(ResidentRecord::kOlder), record_.older);
    registered_ = 0;
}

bool Framework::same_name(FarAddress name, const uint8_t* wanted) {
    uint8_t length = pc_->read_byte(name);
    if (length != wanted[0]) return false;
    for (uint16_t i = 1; i <= length; ++i)
        if (pc_->read_byte(name.plus(i)) != wanted[i]) return false;
    return true;
}

// Walks from the newest program to the oldest. The name pointer is the first field of a record, so
// it is read at the record's own address.
ZANT_START_UP FarAddress Framework::find_resident(const uint8_t* name) {
    for (FarAddress record = ask_chain(); !record.is_nil();
         record = pc_->read_far(record.plus(ResidentRecord::kOlder)))
        if (same_name(pc_->read_far(record), name)) return record;
    return platform::kNil;
}

ZANT_START_UP bool Framework::is_resident(const uint8_t* name) {
    return !find_resident(name).is_nil();
}

} // namespace framework
