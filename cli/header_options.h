// The batch's options of vekbatch write, set as the library's header
// properties and checked there.
#ifndef VEKBATCH_HEADER_OPTIONS_H
#define VEKBATCH_HEADER_OPTIONS_H

#include "payment_rows.h"
#include "write_command.h"

namespace vekbatch {

// Resets the library's properties and sets the batch's header properties
// from the options; every refusal goes to the report, each naming its
// option. The order matters: the layout switches and the originating account
// before the file name, whose extension they decide, and the customer number
// after it, since for one layout it renames the file.
// With --append, the file to continue is read first: a batch value its
// header holds (the dates, the transaction code, the customer number, the
// originator's texts) is the file's, an option left out takes it, and an
// option that contradicts it is refused. `due_date` is the batch's due date
// (YYYYMMDD) as the file or the options give it, for the warnings.
void SetHeader(const WriteOptions& options, Report* report, std::string* due_date = nullptr);

}  // namespace vekbatch

#endif  // VEKBATCH_HEADER_OPTIONS_H
