// The one process-wide object that carries a batch from call to call: the
// file's name, folder and switches, the chosen layout, the three records, the
// open file and its writer.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "formats/bank_format.h"
#include "formats/layout_row.h"
#include "interface/continuation_journal.h"
#include "output/file_system.h"
#include "records/batch_header.h"
#include "records/batch_totals.h"
#include "records/problem_record.h"
#include "records/transaction_detail.h"

namespace vekturo {

class BatchContext : public HeaderOwner {
 public:
  // The process-wide context, made with its initial values when there is none.
  static BatchContext& Global();
  // Destroys the process-wide context with everything it owns; a file still
  // open is closed first.
  static void Discard();

  BatchContext() = default;
  ~BatchContext() override;
  BatchContext(const BatchContext&) = delete;
  BatchContext& operator=(const BatchContext&) = delete;

  // The records, made on first use. Asked for many times per payment, so
  // only the making is out of line.
  BatchHeader& Header() { return header_ ? *header_ : MakeHeader(); }
  TransactionDetail& Detail() { return detail_ ? *detail_ : MakeDetail(); }
  BatchTotals& Totals() { return totals_ ? *totals_ : MakeTotals(); }

  // What a writer works from; makes the records that are not made yet.
  BatchRecords Records() {
    return BatchRecords{Header(), Detail(), Totals(), own_layout_, problem_};
  }
  // Why the last VekSetProperty, VekAddHeader, VekAddDetail or VekAddTrailer
  // was refused; empty after one that succeeded.
  ProblemRecord& Problem() { return problem_; }

  const std::string& FileName() const { return file_name_; }
  const std::string& Folder() const { return folder_; }
  const std::string& OwnLayoutSwitch() const { return own_layout_; }
  const std::string& NewFileSwitch() const { return new_file_; }
  // The layout file naming chose for the batch; null while none is chosen.
  const LayoutRow* Layout() const { return layout_; }

  // VekSetProperty: the property's own setter (1-4 here, 5-14 the header's,
  // 15-29 the payment's); VEK_UNKNOWN_PROPERTY for any other number. A
  // refusal is told in the problem record, blaming the property.
  int16_t SetProperty(int16_t property, std::string_view text);
  // VekGetProperty: the property's text; "" for 21-29 and unknown numbers;
  // 37 and 39 the problem record's text and the property it blames.
  const char* GetProperty(int16_t property);

  // Property 1: VEK_NO_FILE_NAME for "", else the file-naming status.
  int16_t SetFileName(const std::string& name);
  // Property 2: stored with a backslash at its end; always VEK_OK.
  int16_t SetFolder(const std::string& folder);
  // Property 3: "T" or "F" (else VEK_BAD_OWN_LAYOUT_SWITCH); a change renames
  // the file.
  int16_t SetOwnLayoutSwitch(const std::string& value);
  // Property 4: "T" or "F" (else VEK_BAD_NEW_FILE_SWITCH).
  int16_t SetNewFileSwitch(const std::string& value);

  // VekAddHeader: StartFile, its refusal told in the problem record.
  int16_t AddHeader();
  // Creates (or continues) the file and writes its header; first closes a file
  // still open from an earlier header, whatever the refusal, and refuses with
  // VEK_NO_FILE_NAME without a file name. The file is held as its one writer
  // from here until it is closed: VEK_CANNOT_CREATE_FILE at once when another
  // writer holds it. A journal left beside the file by a continuation that
  // never finished puts the file back first; a journal that is not the
  // library's own for this file is refused with VEK_WRITE_FAILED, the file
  // and the journal left as they are, and the problem record says why.
  int16_t StartFile();
  // VekAddDetail: VEK_NO_FILE_NAME, VEK_NO_AMOUNT or VEK_NO_OTHER_PARTY_ACCOUNT
  // when the batch or the payment lacks it, else AddDetailRecord; its
  // refusal told in the problem record.
  int16_t AddDetail();
  // Writes the current payment; VEK_NO_OPEN_FILE without an open file.
  int16_t AddDetailRecord();
  // Writes the trailer, makes the file durable and closes it; VEK_NO_OPEN_FILE
  // without an open file, VEK_WRITE_FAILED when the trailer or making it
  // durable (the file then stays open for another try) or the close failed.
  int16_t FinishFile();
  // VekAddTrailer: FinishFile, its refusal told in the problem record.
  int16_t AddTrailer();
  // Empties properties 15-29.
  void ResetDetail();
  // Properties 30-33, read-only: the name of the layout the settings choose,
  // and the batch's count, amount total and hash total so far as that
  // layout's trailer writes them; "" where there is no layout or the trailer
  // writes no such figure. The text lasts until the property is read again.
  const char* ReadOnlyProperty(int16_t property);

  // Used by file naming.
  void StoreFileName(const std::string& name) { file_name_ = name; }
  void StoreLayout(const LayoutRow* layout) { layout_ = layout; }
  // The header's news: naming runs again.
  int16_t OriginatorAccountChanged() override;
  int16_t CustomerNumberChanged() override;

 private:
  BatchHeader& MakeHeader();
  TransactionDetail& MakeDetail();
  BatchTotals& MakeTotals();
  // Closes and drops the file and its writer, if any. A continuation that did
  // not reach its trailer puts the file back as it was first.
  void CloseFile();
  // Writes a new file's header on `stream`, which is empty.
  int16_t BeginNewFile(std::unique_ptr<FileStream> stream);
  // Continues the existing file on `stream`, under a journal.
  int16_t ContinueFile(std::unique_ptr<FileStream> stream, FileSystem& file_system);
  // Syncs the finished file, a new file's folder entry, and ends the journal.
  int16_t MakeDurable(FileSystem& file_system);
  // The property's own setter, without the problem record, for properties
  // 1-14; SetPaymentProperty sets 15-29 with it.
  int16_t AssignProperty(int16_t property, std::string_view text);
  // SetProperty for properties 1-14 and for 15-29. The refusal of a
  // payment's property is told out of line: the setting runs several times
  // for every payment.
  int16_t SetBatchProperty(int16_t property, std::string_view text);
  int16_t SetPaymentProperty(int16_t property, std::string_view text);
  int16_t BlamePaymentProperty(int16_t status, int16_t property, std::string_view text);
  // Starts a call of the interface that tells why it refuses: no problem yet,
  // and no system error that an earlier call left.
  void BeginCall();
  // Ends such a call: a refusal nobody told is told by its status (and, for a
  // file failure, the system's reason); a success leaves no problem.
  int16_t EndCall(int16_t status);
  // Records a failure of the file `what` ("the file \"out\\wages.csv\"
  // cannot be created") with the system's reason; returns `status`.
  int16_t FileFailure(int16_t status, const std::string& what);
  // Records the journal's `reason` for refusing (the system's, when it gave
  // none); returns `status`.
  int16_t JournalFailure(int16_t status, const std::string& reason);
  // VEK_NO_LAYOUT, blaming the originating account.
  int16_t NoLayout();
  // VEK_WRITE_FAILED for a file the writer cannot continue: the system's
  // reason, or the file's end that is not the layout's.
  int16_t ContinuationRefused();

  std::unique_ptr<FileStream> stream_;
  // The stream_ of a continuation, which keeps its journal; else null.
  JournaledStream* journaled_ = nullptr;
  // The path the open file was opened by, whether this run created it, and
  // whether its trailer is written.
  std::string open_path_;
  bool created_ = false;
  bool trailer_written_ = false;
  std::unique_ptr<BankFormat> writer_;
  std::unique_ptr<BatchHeader> header_;
  std::unique_ptr<TransactionDetail> detail_;
  std::unique_ptr<BatchTotals> totals_;
  std::string file_name_;
  std::string folder_;
  std::string own_layout_ = "T";
  std::string new_file_ = "T";
  const LayoutRow* layout_ = nullptr;
  std::string read_only_texts_[4];  // properties 30-33 as last read
  ProblemRecord problem_;
  std::string problem_texts_[2];  // properties 37 and 39 as last read
};

// A file system of its own, for the reader: the platform's, or the one a test
// provides.
std::unique_ptr<FileSystem> MakeFileSystem();

// Replaces the platform file system with one a test provides, until called
// again with an empty function.
void SetFileSystemForTesting(std::function<std::unique_ptr<FileSystem>()> make);

}  // namespace vekturo
