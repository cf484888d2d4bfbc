// Where vekbatch write puts a batch: the file the library names, found through
// links and checked before anything is written, and a staging folder beside
// it in which the library writes the whole batch before it is moved into
// place.
#ifndef VEKBATCH_BATCH_TARGET_H
#define VEKBATCH_BATCH_TARGET_H

#include <filesystem>
#include <memory>
#include <ostream>
#include <string>

#include "target_file_system.h"

namespace vekbatch {

struct TargetRequest {
  std::string folder;         // --folder as given; "" is the current folder
  std::string file_option;    // --file as given
  std::string file_name;      // the file name the library chose (property 1)
  std::string payments_path;  // the payments file, which the batch may not replace
  bool append = false;        // continue an existing file
  bool replace = false;       // an existing file may be replaced
};

class CreatedFolder;
class StagingFolder;

class BatchTarget {
 public:
  BatchTarget();
  ~BatchTarget();
  BatchTarget(const BatchTarget&) = delete;
  BatchTarget& operator=(const BatchTarget&) = delete;

  // Finds the file the batch goes to, checks that it may be written (and,
  // when it exists, replaced or continued), makes its missing folders and a
  // staging folder beside it, and copies a file to be continued there. On a
  // refusal prints why on `err` and returns false; nothing is changed then.
  bool Prepare(const TargetRequest& request, std::ostream& err);
  // The checks of Prepare alone, for a dry run: nothing is made or copied.
  bool Check(const TargetRequest& request, std::ostream& err) {
    return Resolve(request, err) && CheckExisting(request, err);
  }

  // The file as reports name it: --folder and the library's file name.
  const std::string& shown() const { return shown_; }
  // The end of a failure report: the existing file kept, or none written.
  const char* nothing_changed() const { return nothing_changed_; }
  // The folder the library is to write the batch into.
  std::string staging_folder() const;
  // An existing batch is continued (its copy is in the staging folder).
  bool continuing() const { return continuing_; }

  // Gives the staged batch the permissions, owner and group of the file it
  // replaces and moves it into place; keeps the folders made for it. On a
  // failure prints why on `err` and returns false.
  bool Commit(std::ostream& err);

 private:
  bool Resolve(const TargetRequest& request, std::ostream& err);
  bool CheckExisting(const TargetRequest& request, std::ostream& err);

  std::filesystem::path folder_;
  std::filesystem::path named_;   // --folder and the library's file name
  std::filesystem::path target_;  // the file named, links followed
  std::filesystem::path staged_;
  std::string shown_;
  const char* nothing_changed_ = ": no file written.\n";
  bool target_exists_ = false;
  bool continuing_ = false;
  std::unique_ptr<TargetFileSystem> files_;
  // An existing file, held with the library's lock from its check to the
  // rename that replaces it.
  std::unique_ptr<HeldBatchFile> held_;
  std::unique_ptr<CreatedFolder> created_folder_;
  std::unique_ptr<StagingFolder> staging_;
};

}  // namespace vekbatch

#endif  // VEKBATCH_BATCH_TARGET_H
