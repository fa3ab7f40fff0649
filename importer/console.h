// What VocImport shows the person at the console: a progress counter while it reads (only on a
// terminal), one summary line at the end, or one message on failure.
#pragma once

#include "importer/import_error.h"
#include "importer/import_run.h"

#include <cstddef>

namespace importer {

class Console {
  public:
    explicit Console(bool terminal) : terminal_(terminal) {}

    // Shows the count of entries read, overwriting the one before on the same line.
    void progress(std::size_t read);

    // "Прочитано записей : R, записано : W, разделено на части : P, всего записей : N,
    // укорочено : C, пропущено : S" (entries read, written, split into parts; records written;
    // entries cut, skipped) and, when the limit was reached, how many entries were not written,
    // and when characters had no CP866 form or spelling, ", опущено символов : D".
    // Ends the progress line first.
    void summary(const ImportCounts& counts);

    // The bell, the message and a line end, after the progress line; gives the exit code, 1.
    int fatal(const ImportError& error);

  private:
    void show_count(std::size_t read);
    void end_progress_line();

    bool terminal_;
    std::size_t shown_ = 0; // the count on the progress line, 0 when none is shown
};

} // namespace importer
