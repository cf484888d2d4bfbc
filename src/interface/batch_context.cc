#include "interface/batch_context.h"

#include <utility>

#include "formats/layout_row.h"
#include "helpers/formatting.h"
#include "interface/file_naming.h"
#include "interface/format_factory.h"
#include "interface/status_meaning.h"
#include "vekturo.h"

namespace vekturo {

namespace {

// The process's one file system: made by StartFile, destroyed by FinishFile.
std::unique_ptr<FileSystem>& GlobalFileSystem() {
  static std::unique_ptr<FileSystem> file_system;
  return file_system;
}

std::function<std::unique_ptr<FileSystem>()>& TestFileSystemMaker() {
  static std::function<std::unique_ptr<FileSystem>()> make;
  return make;
}

std::unique_ptr<BatchContext>& GlobalContext() {
  // Made before the context, the file system and its maker are destroyed
  // after it: a continuation abandoned as the library unloads still puts its
  // file back through them.
  GlobalFileSystem();
  TestFileSystemMaker();
  static std::unique_ptr<BatchContext> context;
  return context;
}

// The context Global() last handed out, while it lives: asked for on every
// call, it is found without the function-local statics' guards.
BatchContext* current_context = nullptr;

FileSystem& FetchFileSystem() {
  std::unique_ptr<FileSystem>& file_system = GlobalFileSystem();
  if (!file_system) file_system = MakeFileSystem();
  return *file_system;
}

}  // namespace

std::unique_ptr<FileSystem> MakeFileSystem() {
  const auto& make = TestFileSystemMaker();
  return make ? make() : MakePlatformFileSystem();
}

void SetFileSystemForTesting(std::function<std::unique_ptr<FileSystem>()> make) {
  TestFileSystemMaker() = std::move(make);
  GlobalFileSystem().reset();
}

BatchContext& BatchContext::Global() {
  if (current_context != nullptr) return *current_context;
  std::unique_ptr<BatchContext>& context = GlobalContext();
  if (!context) context = std::make_unique<BatchContext>();
  current_context = context.get();
  return *context;
}

void BatchContext::Discard() {
  current_context = nullptr;
  GlobalContext().reset();
}

BatchContext::~BatchContext() {
  if (current_context == this) current_context = nullptr;
  CloseFile();
}

BatchHeader& BatchContext::MakeHeader() {
  header_ = std::make_unique<BatchHeader>(*this);
  return *header_;
}

TransactionDetail& BatchContext::MakeDetail() {
  detail_ = std::make_unique<TransactionDetail>();
  return *detail_;
}

BatchTotals& BatchContext::MakeTotals() {
  totals_ = std::make_unique<BatchTotals>();
  return *totals_;
}

int16_t BatchContext::SetFileName(const std::string& name) {
  if (name.empty()) return VEK_NO_FILE_NAME;
  return AssignFileName(*this, name);
}

int16_t BatchContext::SetFolder(const std::string& folder) {
  folder_ = folder;
  if (folder_.empty() || folder_.back() != '\\') folder_ += '\\';
  return VEK_OK;
}

int16_t BatchContext::SetOwnLayoutSwitch(const std::string& value) {
  if (value != "T" && value != "F") return VEK_BAD_OWN_LAYOUT_SWITCH;
  const bool changed = value != own_layout_;
  own_layout_ = value;
  if (changed && !file_name_.empty()) {
    const std::string name = file_name_;
    return AssignFileName(*this, name);
  }
  return VEK_OK;
}

int16_t BatchContext::SetNewFileSwitch(const std::string& value) {
  if (value != "T" && value != "F") return VEK_BAD_NEW_FILE_SWITCH;
  new_file_ = value;
  return VEK_OK;
}

int16_t BatchContext::OriginatorAccountChanged() {
  if (file_name_.empty()) return VEK_OK;
  const std::string name = file_name_;  // naming rewrites the stored name
  return AssignFileName(*this, name);
}

int16_t BatchContext::CustomerNumberChanged() { return RenameForCustomerNumber(*this); }

void BatchContext::CloseFile() {
  writer_.reset();
  if (journaled_ != nullptr) journaled_->RollBack(FetchFileSystem());
  journaled_ = nullptr;
  if (stream_) stream_->Close();
  stream_.reset();
  trailer_written_ = false;
}

namespace {

constexpr const char* kNoOpenFile =
    "no file is open: VekAddHeader has not succeeded, or VekAddTrailer has closed the file";

std::string Quoted(const std::string& path) { return "the file \"" + path + "\""; }

// The system error the file system recorded last, 0 when there is none.
int16_t LastSystemError() {
  const std::unique_ptr<FileSystem>& file_system = GlobalFileSystem();
  return file_system ? file_system->LastErrorCode() : 0;
}

}  // namespace

// The file system is not made for a call that needs none: most calls only set
// a property.
void BatchContext::BeginCall() {
  problem_.Clear();
  if (const std::unique_ptr<FileSystem>& file_system = GlobalFileSystem()) {
    file_system->ClearLastError();
  }
}

int16_t BatchContext::EndCall(int16_t status) {
  if (status == VEK_OK) {
    problem_.Clear();
  } else if (problem_.Empty()) {
    const int16_t code = LastSystemError();
    std::string text = StatusMeaning(status);
    if (code != 0) text += ": " + SystemErrorText(code);
    problem_.Fail(status, text);
  }
  return status;
}

int16_t BatchContext::FileFailure(int16_t status, const std::string& what) {
  const int16_t code = LastSystemError();
  return problem_.Fail(
      status,
      what + ": " + (code == 0 ? std::string("the system gave no reason") : SystemErrorText(code)));
}

int16_t BatchContext::JournalFailure(int16_t status, const std::string& reason) {
  if (reason.empty()) return FileFailure(status, "the journal beside " + Quoted(open_path_));
  return problem_.Fail(status, reason);
}

int16_t BatchContext::NoLayout() {
  const std::string account = Header().OriginatorAccount()->Dashed();
  if (account.empty()) {
    return problem_.Blame(VEK_NO_LAYOUT, VEK_PROP_ORIGINATOR_ACCOUNT, account,
                          "the layout follows the originating account's bank, and there is none");
  }
  const std::string bank = Header().OriginatorAccount()->Bank();
  return problem_.Blame(VEK_NO_LAYOUT, VEK_PROP_ORIGINATOR_ACCOUNT, account,
                        "bank " + bank +
                            (own_layout_ == "T" ? " has no layout of its own"
                                                : " has no alternative layout (property 3 \"F\")"));
}

int16_t BatchContext::ContinuationRefused() {
  const std::string what = Quoted(open_path_) + " cannot be continued";
  if (!problem_.Empty()) return VEK_WRITE_FAILED;
  if (LastSystemError() != 0) return FileFailure(VEK_WRITE_FAILED, what);
  const LayoutRow* row = Layout();
  return problem_.Fail(VEK_WRITE_FAILED, what + ": its end is not a record of layout " +
                                             std::string(row ? row->name : ""));
}

int16_t BatchContext::StartFile() {
  // Every refusal alike closes a file still open from an earlier header.
  CloseFile();
  if (file_name_.empty()) {
    return problem_.Blame(VEK_NO_FILE_NAME, VEK_PROP_FILE_NAME, "", "the batch needs a file name");
  }
  // Refusals that need no file come first, so that a refused batch leaves any
  // existing file exactly as it was.
  // A batch without a layout is refused the same way: creating the file first
  // would empty an existing file of that name for nothing.
  std::unique_ptr<BankFormat> probe = CreateFormat(*this, nullptr);
  if (!probe) return NoLayout();
  const int16_t refusal = probe->CheckHeader();
  if (refusal != VEK_OK) return refusal;
  FileSystem& file_system = FetchFileSystem();
  const std::string path = folder_ + file_name_;
  // The file is held before anything else happens to it: while another writer
  // holds it, opening fails and nothing changes.
  std::unique_ptr<FileStream> stream = file_system.Open(path);
  const bool existed = stream != nullptr;
  // Only a missing file is created in its place: a file that exists but could
  // not be opened (held, unreadable, a passing fault) must not be truncated.
  if (!existed && file_system.LastErrorCode() != kFileNotFoundError) {
    return FileFailure(VEK_CANNOT_CREATE_FILE, Quoted(path) + " cannot be opened");
  }
  // A journal left beside the file is dealt with before anything is created
  // or changed: a journal refused leaves the folder as it was.
  std::string journal_problem;
  const int16_t restored = RestoreFromJournal(file_system, path, stream.get(), journal_problem);
  if (restored != VEK_OK) {
    if (stream) stream->Close();
    return JournalFailure(restored, journal_problem);
  }
  if (!existed) {
    stream = file_system.Create(path);
    if (!stream) return FileFailure(VEK_CANNOT_CREATE_FILE, Quoted(path) + " cannot be created");
  }
  open_path_ = path;
  created_ = !existed;
  if (existed && new_file_ == "F") return ContinueFile(std::move(stream), file_system);
  if (existed && stream->Truncate(0) != VEK_OK) {
    FileFailure(VEK_CANNOT_CREATE_FILE, Quoted(path) + " cannot be emptied for the new batch");
    stream->Close();
    return VEK_CANNOT_CREATE_FILE;
  }
  return BeginNewFile(std::move(stream));
}

int16_t BatchContext::ContinueFile(std::unique_ptr<FileStream> stream, FileSystem& file_system) {
  // An empty file has nothing to continue: it gets a header like a new one.
  // A file whose length is unknown can be neither continued nor begun.
  const uint32_t size = stream->Size();
  if (size == kUnknownSize) {
    stream->Close();
    return problem_.Fail(VEK_WRITE_FAILED, Quoted(open_path_) +
                                               " cannot be continued: its size is not known or "
                                               "passes 4 GiB");
  }
  if (size == 0) return BeginNewFile(std::move(stream));
  auto journaled = std::make_unique<JournaledStream>(std::move(stream));
  journaled_ = journaled.get();
  stream_ = std::move(journaled);
  writer_ = CreateFormat(*this, stream_.get());
  if (!writer_) {
    CloseFile();
    return NoLayout();
  }
  Totals().Clear();
  // A failure is told by its own code, not by a file looked for and not found
  // on the way here.
  file_system.ClearLastError();
  int16_t status = writer_->ResumeFile();
  if (status == VEK_FILE_OF_ANOTHER_ACCOUNT && problem_.Empty()) {
    problem_.Blame(status, VEK_PROP_ORIGINATOR_ACCOUNT, Header().OriginatorAccount()->Dashed(),
                   "the file to continue was begun for another originating account");
  } else if (status != VEK_OK && status != VEK_FILE_OF_ANOTHER_ACCOUNT) {
    status = ContinuationRefused();
  }
  // The journal is in place before the first byte of the file changes.
  if (status == VEK_OK) {
    std::string journal_problem;
    status = journaled_->Begin(file_system, JournalPath(open_path_), journal_problem);
    if (status != VEK_OK) JournalFailure(status, journal_problem);
  }
  if (status != VEK_OK) CloseFile();
  return status;
}

int16_t BatchContext::BeginNewFile(std::unique_ptr<FileStream> stream) {
  stream_ = std::move(stream);
  writer_ = CreateFormat(*this, stream_.get());
  if (!writer_) return NoLayout();
  Totals().Clear();
  if (const std::unique_ptr<FileSystem>& file_system = GlobalFileSystem()) {
    file_system->ClearLastError();
  }
  const int16_t status = writer_->WriteHeader();
  // Payments after a header that did not reach the file would make a file
  // without one, which no bank reads: the file is closed as it was left.
  if (status != VEK_OK) {
    if (problem_.Empty())
      FileFailure(status, "the header cannot be written to " + Quoted(open_path_));
    CloseFile();
  }
  return status;
}

int16_t BatchContext::AddDetailRecord() {
  if (!writer_ || !stream_ || !header_) return problem_.Fail(VEK_NO_OPEN_FILE, kNoOpenFile);
  // A payment after the trailer would not belong to the batch.
  if (trailer_written_) {
    return problem_.Fail(VEK_WRITE_FAILED,
                         "the trailer is written: a payment after it would not belong to the "
                         "batch; call VekAddTrailer again to close the file");
  }
  const int16_t status = writer_->WriteDetail();
  if (status == VEK_WRITE_FAILED && problem_.Empty()) {
    return FileFailure(status, "the payment cannot be written to " + Quoted(open_path_));
  }
  return status;
}

int16_t BatchContext::FinishFile() {
  if (!writer_ || !stream_ || !header_) {
    GlobalFileSystem().reset();
    return problem_.Fail(VEK_NO_OPEN_FILE, kNoOpenFile);
  }
  // A trailer that did not reach the disk leaves the file open, so that the
  // caller can try VekAddTrailer again; a trailer written once is not
  // written again.
  if (!trailer_written_) {
    if (writer_->WriteTrailer() != VEK_OK) {
      return FileFailure(VEK_WRITE_FAILED,
                         "the trailer cannot be written to " + Quoted(open_path_));
    }
    trailer_written_ = true;
  }
  if (MakeDurable(FetchFileSystem()) != VEK_OK) {
    if (!problem_.Empty()) return VEK_WRITE_FAILED;
    return FileFailure(VEK_WRITE_FAILED, Quoted(open_path_) + " cannot be made durable");
  }
  journaled_ = nullptr;
  const int16_t close_status = stream_->Close();
  if (close_status != VEK_OK)
    FileFailure(VEK_WRITE_FAILED, Quoted(open_path_) + " cannot be closed");
  writer_.reset();
  stream_.reset();
  trailer_written_ = false;
  GlobalFileSystem().reset();
  return close_status == VEK_OK ? VEK_OK : VEK_WRITE_FAILED;
}

// Success is reported only once a power cut can no longer take the batch away:
// the file's bytes are on the disk, a new file's entry in its folder too, and
// a continuation's journal is gone.
int16_t BatchContext::MakeDurable(FileSystem& file_system) {
  if (stream_->Sync() != VEK_OK) return VEK_WRITE_FAILED;
  if (created_ && !file_system.SyncFolder(open_path_)) return VEK_WRITE_FAILED;
  if (journaled_ != nullptr && journaled_->Commit(file_system) != VEK_OK) return VEK_WRITE_FAILED;
  return VEK_OK;
}

const char* BatchContext::ReadOnlyProperty(int16_t property) {
  std::string& text = read_only_texts_[property - VEK_PROP_LAYOUT];
  text.clear();
  const LayoutRow* row = Layout();
  if (row == nullptr) return text.c_str();
  switch (property) {
    case VEK_PROP_LAYOUT:
      text = row->name;
      break;
    case VEK_PROP_TRAILER_TOTAL:
      if (row->total_cents_digits != 0) text = CentsAsDollars(Totals().TotalCents());
      break;
    default: {
      // The open file's writer, or one made only to say how it would write.
      std::unique_ptr<BankFormat> probe;
      BankFormat* writer = writer_.get();
      if (writer == nullptr) {
        probe = row->make(*row, Records(), nullptr);
        writer = probe.get();
      }
      text =
          property == VEK_PROP_TRAILER_COUNT ? writer->CountAsWritten() : writer->HashAsWritten();
      break;
    }
  }
  return text.c_str();
}

// The record is emptied rather than made anew, so that its storage serves
// the next payment.
void BatchContext::ResetDetail() {
  if (detail_) detail_->Clear();
}

}  // namespace vekturo
