#pragma once

#include <cstddef>
#include <string>

#include "statements/statement_error.h"

namespace zup::statements {

// How far reading or writing a statement has got, for the user to see and to stop: a large
// file, or an account of many movements, takes a while.
class ImportProgress {
  public:
    virtual ~ImportProgress() = default;
    // A new stage of the work: what it does and how many steps it takes.
    virtual void stage(const std::string& text, std::size_t steps) = 0;
    // The steps of the stage done so far; false once the user has asked to stop.
    virtual bool reached(std::size_t done) = 0;
    // The work is over, whichever way.
    virtual void finish() = 0;
};

// The progress window closes whichever way the work ends.
class Finishing {
  public:
    explicit Finishing(ImportProgress& progress) : progress_(progress) {}
    ~Finishing() { progress_.finish(); }
    Finishing(const Finishing&) = delete;
    Finishing& operator=(const Finishing&) = delete;

  private:
    ImportProgress& progress_;
};

// The user stopped the reading of a statement: nothing was written, nothing needs saying.
class ImportCancelled : public StatementError {
  public:
    ImportCancelled() : StatementError("Importazione annullata.") {}
};

// Reports `done` steps of the stage to `progress`, if there is one. Throws ImportCancelled once
// the user has asked to stop.
inline void advance(ImportProgress* progress, std::size_t done) {
    if (progress && !progress->reached(done)) throw ImportCancelled();
}

inline constexpr const char* kReadingMessage = "Lettura dell'estratto conto in corso.";
inline constexpr const char* kCheckingMessage = "Confronto con i movimenti del conto.";
inline constexpr const char* kWritingMessage = "Importazione dei movimenti in corso.";

}  // namespace zup::statements
