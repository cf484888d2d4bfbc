// The one process-wide object that carries a batch from call to call: the
// file's name, folder and switches, the chosen layout, the three records, the
// open file and its writer.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "output/bank_format.h"
#include "output/batch_totals.h"
#include "output/continuation_journal.h"
#include "output/file_system.h"
#include "records/batch_header.h"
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

  const std::string& FileName() const override { return file_name_; }
  const std::string& Folder() const { return folder_; }
  const std::string& OwnLayoutSwitch() const override { return own_layout_; }
  const std::string& NewFileSwitch() const { return new_file_; }
  const std::string& FormatCode() const override { return format_code_; }

  // Property 1: 16 for "", 15 without an originating-account record, else the
  // file-naming status.
  int16_t SetFileName(const std::string& name);
  // Property 2: stored with a backslash at its end; always 0.
  int16_t SetFolder(const std::string& folder);
  // Property 3: "T" or "F" (else 8); a change renames the file.
  int16_t SetOwnLayoutSwitch(const std::string& value);
  // Property 4: "T" or "F" (else 9).
  int16_t SetNewFileSwitch(const std::string& value);

  // Creates (or continues) the file and writes its header. The file is held as
  // its one writer from here until it is closed; 12 at once when another
  // writer holds it. A journal left beside the file by a continuation that
  // never finished puts the file back first.
  int16_t StartFile();
  // Writes the current payment; 17 without an open file.
  int16_t AddDetailRecord();
  // Writes the trailer, makes the file durable and closes it; 17 without an
  // open file, 13 when the trailer or making it durable (the file then stays
  // open for another try) or the close failed.
  int16_t FinishFile();
  // Empties properties 15-29.
  void ResetDetail();

  // Used by file naming.
  void StoreFileName(const std::string& name) { file_name_ = name; }
  void StoreFormatCode(const std::string& code) { format_code_ = code; }
  int16_t RenameFile(const std::string& name) override;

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
  std::string format_code_;
};

// Replaces the platform file system with one a test provides, until called
// again with an empty function.
void SetFileSystemForTesting(std::function<std::unique_ptr<FileSystem>()> make);

}  // namespace vekturo
