#include "batch_target.h"

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <random>
#include <set>
#include <system_error>
#include <vector>

#include "cli_text.h"
#include "leftover_journal.h"
#include "no_space.h"

namespace vekbatch {

namespace fs = std::filesystem;

namespace {

// Staging folders are named ".vekbatch-" and a number; each holds a lock file
// that the run writing in it keeps locked until it has removed the folder.
constexpr const char* kStagingPrefix = ".vekbatch-";
constexpr const char* kLockName = "lock";
// A staging folder without its lock file is one whose run ended between
// making the folder and the lock; after this long no live run is that slow.
constexpr auto kUnlockedLeftoverAge = std::chrono::minutes(10);

bool IsStagingName(const std::string& name) {
  const std::string prefix = kStagingPrefix;
  return name.size() > prefix.size() && name.compare(0, prefix.size(), prefix) == 0 &&
         std::all_of(name.begin() + static_cast<std::ptrdiff_t>(prefix.size()), name.end(),
                     [](char c) { return c >= '0' && c <= '9'; });
}

// The staging folders this run made and has not removed yet. They are never
// taken for leftovers, also where locks do nothing (in the WebAssembly
// build's file system, every lock reads as free).
std::set<fs::path>& OwnStagingFolders() {
  static std::set<fs::path> folders;
  return folders;
}

// Removes the staging folders that runs killed before they could clean up
// left in `parent`: those whose lock no run holds.
void RemoveLeftovers(TargetFileSystem& files, const fs::path& parent) {
  std::error_code error;
  fs::directory_iterator entries(parent, error);
  if (error) return;
  std::vector<fs::path> leftovers;
  for (const fs::directory_entry& entry : entries) {
    if (!IsStagingName(entry.path().filename().string())) continue;
    if (!fs::is_directory(entry.symlink_status(error))) continue;
    if (!files.IsOwnPrivateFolder(entry.path())) continue;  // another user's, or planted
    if (OwnStagingFolders().count(entry.path()) != 0) continue;
    const fs::path lock = entry.path() / kLockName;
    if (fs::exists(fs::symlink_status(lock, error))) {
      if (files.LockAbandoned(lock)) leftovers.push_back(entry.path());
    } else {
      const auto written = fs::last_write_time(entry.path(), error);
      if (!error && fs::file_time_type::clock::now() - written > kUnlockedLeftoverAge)
        leftovers.push_back(entry.path());
    }
  }
  for (const fs::path& leftover : leftovers) RemoveStagingFolder(leftover);
}

bool SamePath(const fs::path& a, const fs::path& b) {
  std::error_code error;
  return fs::exists(a, error) && fs::exists(b, error) && fs::equivalent(a, b, error);
}

}  // namespace

// A new, empty, locked folder beside the batch file, removed with all it holds
// when this goes out of scope. The batch is written in it and moved out whole.
// It is made closed to everyone but the running user and checked to be the
// one made before anything goes into it: in a shared folder no one else can
// plant a link in it, nor read the batch staged there.
class StagingFolder {
 public:
  explicit StagingFolder(TargetFileSystem& files) : files_(files) {}
  StagingFolder(const StagingFolder&) = delete;
  StagingFolder& operator=(const StagingFolder&) = delete;
  ~StagingFolder() {
    if (held_ == nullptr) return;
    OwnStagingFolders().erase(path_);
    held_.reset();
  }

  bool Create(const fs::path& parent, std::error_code* error) {
    RemoveLeftovers(files_, parent);
    std::mt19937_64 random(
        static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count()));
    for (int attempt = 0; attempt < 100; ++attempt) {
      const fs::path candidate = parent / (kStagingPrefix + std::to_string(random() % 1000000000));
      held_ = files_.MakeStagingFolder(candidate, kLockName, error);
      if (held_ != nullptr) {
        path_ = candidate;
        OwnStagingFolders().insert(path_);
        return true;
      }
      if (*error != std::errc::file_exists) return false;
      error->clear();
    }
    *error = std::make_error_code(std::errc::file_exists);
    return false;
  }
  // The folder as the library and the file operations are to name it.
  const fs::path& path() const { return held_->path(); }
  // Creates the staged file `name` in the folder, never through a link, no
  // more readable than the file `replaced` (when there is one) it is to
  // replace; false, with `error`, otherwise.
  bool CreateFile(const std::string& name, const HeldBatchFile* replaced,
                  std::error_code* error) const {
    return held_->CreateFile(name, replaced, error);
  }

 private:
  TargetFileSystem& files_;
  fs::path path_;  // the folder's name beside the batch file
  std::unique_ptr<HeldFolder> held_;
};

// Makes the batch's folder and every missing folder above it; removes them
// all again, deepest first, unless the batch was written into the folder.
class CreatedFolder {
 public:
  CreatedFolder() = default;
  CreatedFolder(const CreatedFolder&) = delete;
  CreatedFolder& operator=(const CreatedFolder&) = delete;
  ~CreatedFolder() {
    if (keep_) return;
    std::error_code ignored;
    for (const fs::path& path : created_) fs::remove(path, ignored);  // only empty folders go
  }
  bool Create(const fs::path& folder, std::error_code* error) {
    std::vector<fs::path> missing;
    for (fs::path path = folder; !path.empty() && !fs::exists(path, *error);
         path = path.parent_path()) {
      missing.push_back(path);
      if (path == path.parent_path()) break;
    }
    for (auto path = missing.rbegin(); path != missing.rend(); ++path) {
      if (fs::create_directory(*path, *error))
        created_.insert(created_.begin(), *path);
      else if (*error)
        return false;
    }
    return true;
  }
  void Keep() { keep_ = true; }

 private:
  std::vector<fs::path> created_;  // deepest first
  bool keep_ = false;
};

BatchTarget::BatchTarget() : files_(MakePlatformTargetFileSystem()) {}
BatchTarget::~BatchTarget() = default;

std::string BatchTarget::staging_folder() const { return TextOfPath(staging_->path()); }

// Sets folder_, target_ and shown_. A batch file reached through a symbolic
// link is written where the link leads, as the library would write it, and
// the link stays. A link that leads to no file yet leads to where the library
// would create it, in a folder that must exist.
bool BatchTarget::Resolve(const TargetRequest& request, std::ostream& err) {
  // The library writes a "\\" in the folder as "/" where that is the
  // separator; so does the staging folder made here.
  std::string folder_text = request.folder;
  if (fs::path::preferred_separator == '/')
    std::replace(folder_text.begin(), folder_text.end(), '\\', '/');
  folder_ = folder_text.empty() ? fs::path(".") : PathOfText(folder_text);
  target_ = folder_ / PathOfText(request.file_name);
  named_ = target_;
  shown_ = folder_text.empty() ? request.file_name : TextOfPath(target_);

  std::error_code error;
  if (!fs::is_symlink(target_, error)) return true;
  // A missing file is no error here: symlink_status says so without one.
  const auto is_link = [](const fs::path& path) {
    std::error_code missing;
    return fs::is_symlink(fs::symlink_status(path, missing));
  };
  fs::path destination = target_;
  for (int hop = 0; hop < 40 && !error && is_link(destination); ++hop) {
    const fs::path next = fs::read_symlink(destination, error);
    if (error) break;
    // As the kernel's protected links have it: a link another user made
    // (in a shared folder, say) would let him choose which file this run
    // writes, with this run's rights.
    const std::string stranger = files_->OwnerIfStranger(destination);
    if (!stranger.empty()) {
      err << shown_ << ": is a symbolic link to " << Quoted(TextOfPath(next))
          << (destination == target_ ? "" : " (through " + Quoted(TextOfPath(destination)) + ")")
          << " that belongs to " << stranger
          << ": a link is followed only when it is yours or root's\n"
          << shown_ << ": no file written.\n";
      return false;
    }
    destination = next.is_absolute() ? next : destination.parent_path() / next;
  }
  if (!error) target_ = fs::weakly_canonical(destination, error);
  if (!error && is_link(target_))
    error = std::make_error_code(std::errc::too_many_symbolic_link_levels);
  if (!error && !fs::is_directory(target_.parent_path(), error))
    error = std::make_error_code(std::errc::no_such_file_or_directory);
  if (error) {
    err << shown_ << ": is a symbolic link to a file that cannot be reached: " << SystemWords(error)
        << '\n';
    return false;
  }
  folder_ = target_.parent_path();
  return true;
}

// Refuses a target that the batch may not take the place of: the payments
// file, a folder, a device, pipe or socket, a file that may not be written,
// and an existing batch unless it is to be continued or replaced.
bool BatchTarget::CheckExisting(const TargetRequest& request, std::ostream& err) {
  std::error_code error;
  nothing_changed_ = fs::exists(target_, error) ? " was left as it was.\n" : ": no file written.\n";
  if (SamePath(target_, PathOfText(request.payments_path))) {
    err << "option --file: " << Quoted(request.file_option) << ": the batch file " << shown_
        << " would replace the payments file\n";
    return false;
  }
  if (fs::is_directory(target_, error)) {
    err << shown_ << ": is a folder, not a batch file\n";
    return false;
  }
  target_exists_ = fs::is_regular_file(target_, error);
  // The rename would replace a device, pipe or socket (also one a link leads
  // to), where the library would have written into it.
  if (!target_exists_ && fs::exists(target_, error)) {
    err << shown_ << ": is not a regular file, so no batch replaces it\n"
        << shown_ << nothing_changed_;
    return false;
  }
  if (!target_exists_) return true;
  if (!request.append && !request.replace) {
    err << shown_ << ": exists already";
    if (request.file_name != request.file_option)
      err << " (--file " << Quoted(request.file_option) << " becomes " << Quoted(request.file_name)
          << " with the layout's extension)";
    err << ": give --replace to replace it, or --append to continue it\n"
        << shown_ << nothing_changed_;
    return false;
  }
  // The finished batch replaces an existing file by a rename, which needs no
  // right to write to that file; the library itself would have to open it.
  // So a file that may not be written is refused here. From here to the
  // rename the file is held with the library's own lock, so that of two runs
  // at once the second is refused, and once held it must still be the file at
  // that name.
  std::string reason;
  held_ = files_->Hold(target_, &reason);
  if (held_ == nullptr || !held_->StillAt(target_)) {
    if (reason.empty()) reason = "was replaced by another run meanwhile: try again";
    err << shown_ << ": " << reason << '\n' << shown_ << nothing_changed_;
    return false;
  }
  // Held now, the file gets no new journal; one beside it is of a
  // continuation that ended unfinished since the run looked, or is beside the
  // file a link leads to, where the run did not look.
  for (const fs::path& path : {named_, target_}) {
    if (!HasJournalBeside(path)) continue;
    err << shown_ << ": a continuation's journal, " << Quoted(TextOfPath(JournalBeside(path)))
        << ", is beside " << (path == named_ ? "it" : "the file it leads to") << ": "
        << kJournalAdvice << '\n'
        << shown_ << nothing_changed_;
    return false;
  }
  return true;
}

bool BatchTarget::Prepare(const TargetRequest& request, std::ostream& err) {
  if (!Resolve(request, err) || !CheckExisting(request, err)) return false;
  std::error_code error;
  created_folder_ = std::make_unique<CreatedFolder>();
  if (!created_folder_->Create(folder_, &error)) {
    err << "option --folder: " << Quoted(request.folder)
        << ": the folder cannot be created: " << SystemWords(error) << '\n';
    return false;
  }
  staging_ = std::make_unique<StagingFolder>(*files_);
  if (!staging_->Create(folder_, &error)) {
    err << shown_ << ": cannot write in its folder: " << SystemWords(error) << '\n';
    return false;
  }
  staged_ = staging_->path() / PathOfText(request.file_name);
  if (!staging_->CreateFile(request.file_name, held_.get(), &error)) {
    err << shown_ << ": cannot write in its folder: " << SystemWords(error) << '\n';
    return false;
  }
  continuing_ = request.append && target_exists_ && fs::file_size(target_, error) > 0;
  // The copy is of the very file held, whatever its name leads to by now.
  std::string reason;
  if (continuing_ && !held_->CopyInto(staged_, &reason)) {
    err << shown_ << ": cannot be copied to continue it: " << reason << '\n';
    return false;
  }
  return true;
}

bool BatchTarget::Commit(std::ostream& err) {
  std::error_code error;
  std::string reason;
  if (target_exists_) {
    // The replaced file's owner and group carry over, so that a batch
    // replaced by another user (root, say) stays its owner's.
    if (!files_->KeepOwner(target_, staged_, &reason)) {
      err << shown_ << ": its owner and group cannot be kept: " << reason << '\n'
          << shown_ << nothing_changed_;
      return false;
    }
    // Staged readable by its owner only, the batch gets the replaced file's
    // mode as it takes its place.
    fs::permissions(staged_, fs::status(target_, error).permissions(), error);
  } else {
    fs::permissions(staged_, files_->NewFileMode(), error);
  }
  if (error) reason = "the finished batch cannot be moved into place: " + SystemWords(error);
  // The batch is on the disk before it takes the file's place, and its folder
  // after; a file another run put in place meanwhile is not replaced.
  const bool moved = !error && files_->SyncFile(staged_, &reason) &&
                     (target_exists_ ? ReplaceHeldFile(*held_, staged_, target_, &reason)
                                     : files_->RenameIntoEmptyPlace(staged_, target_, &reason));
  if (!moved) {
    err << shown_ << ": " << reason << '\n' << shown_ << nothing_changed_;
    return false;
  }
  created_folder_->Keep();
  if (!files_->SyncFolder(target_.parent_path(), &reason)) {
    err << shown_ << ": written, but its folder " << reason << '\n';
    return false;
  }
  return true;
}

}  // namespace vekbatch
