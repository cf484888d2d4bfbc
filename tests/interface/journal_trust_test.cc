// A journal beside a batch file sits in a folder others may write: it is
// applied only when it is the library's own for this very file, and a journal
// that is not changes nothing. Every layout stands a continuation at the point
// where a crash left it (one new payment written), then meets a journal that
// is planted, damaged, or the real one in a form that must not be trusted.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>
#ifndef _WIN32
#include <sys/stat.h>
#include <unistd.h>
#endif

#include "faults/layout_cases.h"
#include "interface/batch_context.h"
#include "output/file_system.h"
#include "support/batch_writer.h"
#include "support/faulty_file_system.h"
#include "support/layout_checks.h"
#include "support/test_support.h"
#include "support/web_assembly_limits.h"
#include "support/win32_access.h"

namespace vekturo {
namespace {

using testing::LayoutCase;
using testing::ReadFile;
using testing::SameBytes;

constexpr std::size_t kSplit = 2;

class JournalTrustTest : public testing::BatchTest,
                         public ::testing::WithParamInterface<LayoutCase> {
 public:
  JournalTrustTest() : layout_(GetParam()), batch_(layout_.Batch()) {}

  // The finished file of the first payments, then a continuation that wrote
  // one more payment and was cut off there: `earlier_` is the finished file,
  // `crashed_` and `journal_` what the disk held at the cut. Unless
  // `as_left`, the journal is then written anew by the test, as a planted
  // one would be.
  void StandAtACrash(bool as_left = false) {
    testing::WriteBatch(batch_, folder_.Path(), 0, kSplit, false);
    path_ = testing::NamedFile(folder_.Path());
    journal_path_ = path_ + ".vekjournal";
    earlier_ = ReadFile(path_);
    {
      testing::FaultInjection faults;
      faults.Arm(testing::Operation::kWrite, 0);
      testing::StartRun(batch_, folder_.Path(), true);
      ASSERT_EQ(VEK_OK, VekAddHeader());
      VekResetDetailProperties();
      testing::SetAll(batch_.payments[kSplit]);
      ASSERT_EQ(VEK_OK, VekAddDetail());
      faults.LeaveAsACrashWould();
    }
    crashed_ = ReadFile(path_);
    journal_ = ReadFile(journal_path_);
    ASSERT_NE(earlier_, crashed_);
    ASSERT_NE("", journal_);
    if (!as_left) Restage(journal_);
  }

  // The disk as the crash left it, with `journal` as the journal; the batch
  // file is written over in place, so it stays the same file.
  void Restage(const std::string& journal) {
    testing::WriteFile(path_, crashed_);
    std::remove(journal_path_.c_str());
    testing::WriteFile(journal_path_, journal);
  }

  // The next continuation's VekAddHeader, and what it left.
  int16_t Continue() {
    testing::StartRun(batch_, folder_.Path(), true);
    const int16_t status = VekAddHeader();
    problem_ = std::string(VekGetProperty(VEK_PROP_PROBLEM));
    after_ = ReadFile(path_);
    VekResetAllProperties();
    return status;
  }

  // A refused journal: 13 with the reason, the file byte for byte as it was,
  // the journal still there.
  void ExpectRefused(const std::string& why) {
    EXPECT_EQ(VEK_WRITE_FAILED, Continue());
    EXPECT_TRUE(SameBytes(crashed_, after_)) << "the file was changed";
    const std::string journal_name = journal_path_.substr(journal_path_.find_last_of("/\\") + 1);
    EXPECT_NE(std::string::npos, problem_.find(journal_name)) << problem_;
    EXPECT_NE(std::string::npos, problem_.find(why)) << problem_;
    std::error_code error;
    EXPECT_TRUE(std::filesystem::exists(std::filesystem::symlink_status(journal_path_, error)))
        << "the journal is kept";
  }

  const LayoutCase layout_;
  testing::BatchSpec batch_;
  std::string path_, journal_path_, earlier_, crashed_, journal_, after_, problem_;
  bool given_away_ = false;  // the journal given to another owner
};

TEST_P(JournalTrustTest, TheLibrarysOwnJournalPutsTheFileBack) {
  // What the refusals below are measured against: the same journal, as the
  // library wrote it, puts the finished file back.
  StandAtACrash();
  EXPECT_EQ(VEK_OK, Continue()) << problem_;
  EXPECT_TRUE(SameBytes(earlier_, after_));
  EXPECT_FALSE(testing::FileExists(journal_path_));
}

TEST_P(JournalTrustTest, TheJournalACrashLeftIsPrivateAndPutsTheFileBack) {
  // The journal as the library created it, readable by its owner alone
  // (it holds the batch's bytes), is still its own to apply.
  StandAtACrash(true);
#ifdef _WIN32
  testing::FileAccess access;
  ASSERT_TRUE(testing::ReadFileAccess(journal_path_, access));
  EXPECT_EQ(testing::RunningUserSid(), access.owner);
  for (const testing::AccessEntry& entry : access.entries) {
    // Wine reports LocalSystem's full control on every file.
    EXPECT_TRUE(entry.sid == access.owner || (testing::UnderWine() && entry.sid == "S-1-5-18"))
        << "the journal lets " << entry.sid << " in";
  }
#else
  struct stat journal;
  ASSERT_EQ(0, ::stat(journal_path_.c_str(), &journal));
  EXPECT_EQ(0600u, journal.st_mode & 07777);
#endif
  EXPECT_EQ(VEK_OK, Continue()) << problem_;
  EXPECT_TRUE(SameBytes(earlier_, after_));
  EXPECT_FALSE(testing::FileExists(journal_path_));
}

struct UntrustedCase {
  const char* what;
  const char* why;  // in the refusal's text
  std::function<void(JournalTrustTest&)> plant;
  bool needs_root = false;         // giving the journal away takes root (Windows: restore rights)
  bool needs_saved_bytes = false;  // a layout that only appends saves none
};

TEST_P(JournalTrustTest, AJournalThatIsNotOursForThisFileChangesNothing) {
  VEK_SKIP_IN_WEB_ASSEMBLY(::testing::kNoFileIdentity);
  const std::vector<UntrustedCase> cases = {
      {"written for another file of the same name and bytes", "written for another file",
       [](JournalTrustTest& t) {
         // The file put in place anew, as a copy restored from a backup is;
         // the old one kept elsewhere, so that its number is not reused.
         std::rename(t.path_.c_str(), (t.path_ + ".old").c_str());
         testing::WriteFile(t.path_, t.crashed_);
       }},
      {"the length field set to 0", "it is damaged",
       [](JournalTrustTest& t) {
         std::string journal = t.journal_;
         const std::size_t at = journal.find(" length ") + 8;
         journal.replace(at, journal.find(' ', at) - at, "0");
         t.Restage(journal);
       }},
      {"the length field set to 4294967294", "it is damaged",
       [](JournalTrustTest& t) {
         std::string journal = t.journal_;
         const std::size_t at = journal.find(" length ") + 8;
         journal.replace(at, journal.find(' ', at) - at, "4294967294");
         t.Restage(journal);
       }},
      {"a journal of the old format, whose length field had no checksum", "it is damaged",
       [](JournalTrustTest& t) {
         t.Restage("vekturo journal\nlength " + std::to_string(t.earlier_.size()) + "\n");
       }},
      {"the saved bytes of its last entry gone", "does not put back the file",
       [](JournalTrustTest& t) { t.Restage(t.journal_.substr(0, t.journal_.rfind("bytes "))); },
       false, true},
      {"a folder", "not a regular file",
       [](JournalTrustTest& t) {
         std::remove(t.journal_path_.c_str());
         std::filesystem::create_directory(t.journal_path_);
       }},
#ifndef _WIN32
      {"others may write it", "users other than its owner may write it",
       [](JournalTrustTest& t) { ::chmod(t.journal_path_.c_str(), 0602); }},
      {"its group may write it", "users other than its owner may write it",
       [](JournalTrustTest& t) { ::chmod(t.journal_path_.c_str(), 0620); }},
      {"a link to the library's own journal", "it is a link",
       [](JournalTrustTest& t) {
         const std::string real = t.journal_path_ + ".real";
         std::rename(t.journal_path_.c_str(), real.c_str());
         ::symlink(real.c_str(), t.journal_path_.c_str());
       }},
      {"a FIFO, which must not block", "not a regular file",
       [](JournalTrustTest& t) {
         std::remove(t.journal_path_.c_str());
         ::mkfifo(t.journal_path_.c_str(), 0600);
       }},
      // Another user of a shared folder, who cannot write the batch file,
      // planted the journal: the library's own bytes, a valid checksum.
      {"owned by another user", "belongs to another user",
       [](JournalTrustTest& t) { ::chown(t.journal_path_.c_str(), 4321, 4321); }, true},
#else
      {"others may write it", "users other than its owner may write it",
       [](JournalTrustTest& t) { ASSERT_TRUE(testing::LetEveryoneWrite(t.journal_path_)); }},
      {"owned by another user", "belongs to another user",
       [](JournalTrustTest& t) { t.given_away_ = testing::GiveToAnotherOwner(t.journal_path_); },
       true},
#endif
  };
  StandAtACrash();
  for (const UntrustedCase& c : cases) {
    SCOPED_TRACE(c.what);
#ifndef _WIN32
    if (c.needs_root && ::geteuid() != 0) {
      std::printf("[ skipped  ] %s: needs root to give the journal to another user\n", c.what);
      continue;
    }
#endif
    if (c.needs_saved_bytes && journal_.find("bytes ") == std::string::npos) continue;
    std::error_code error;
    std::filesystem::remove_all(journal_path_, error);
    Restage(journal_);
    c.plant(*this);
#ifdef _WIN32
    if (c.needs_root && !given_away_) {
      std::printf("[ skipped  ] %s: the journal's owner cannot be changed here\n", c.what);
      continue;
    }
#endif
    ExpectRefused(c.why);
    // The reader says a journal is beside the file, and does not block.
    EXPECT_EQ(VEK_WRITE_FAILED, VekReadFile(path_.c_str()));
    std::filesystem::remove_all(journal_path_, error);
    std::remove((journal_path_ + ".real").c_str());
    // The file put back in place (over the copy, which Windows' rename will not do).
    if (testing::FileExists(path_ + ".old")) std::filesystem::rename(path_ + ".old", path_, error);
    if (HasFatalFailure()) return;
  }
}

TEST_P(JournalTrustTest, ADamagedJournalNeverDamagesTheFile) {
  // Every single byte of the real journal changed, and the journal cut at
  // every length: the file afterwards is the finished batch put back, or
  // byte for byte as the crash left it, with the journal kept.
  StandAtACrash();
  std::vector<std::string> journals;
  for (std::size_t i = 0; i < journal_.size(); ++i) {
    std::string changed = journal_;
    changed[i] = static_cast<char>(changed[i] ^ (changed[i] == '9' ? 0x01 : 0x02));
    journals.push_back(changed);
  }
  for (std::size_t length = 0; length < journal_.size(); ++length) {
    journals.push_back(journal_.substr(0, length));
  }
  const std::size_t header_length = journal_.find('\n', journal_.find('\n') + 1) + 1;
  int restored = 0, refused = 0;
  for (std::size_t n = 0; n < journals.size(); ++n) {
    SCOPED_TRACE("journal variant " + std::to_string(n));
    Restage(journals[n]);
    const int16_t status = Continue();
    // Only a journal cut inside its first lines is dropped as holding nothing:
    // the library writes them before the file's first change.
    const bool torn = journals[n].size() < header_length && journal_.find(journals[n]) == 0;
    if (status == VEK_OK && !torn) {
      ++restored;
      EXPECT_TRUE(SameBytes(earlier_, after_)) << "applied, so it must put back the finished file";
    } else {
      ++refused;
      EXPECT_TRUE(SameBytes(crashed_, after_)) << "refused, so the file must be untouched";
      EXPECT_TRUE(torn || testing::FileExists(journal_path_)) << "a refused journal is kept";
    }
    EXPECT_LE(after_.size(), std::max(crashed_.size(), earlier_.size()));
    if (HasFatalFailure()) return;
  }
  std::printf("[ journals ] %-7s %zu variants: %d put the file back, %d refused\n", layout_.name,
              journals.size(), restored, refused);
  EXPECT_GT(refused, 0);
}

TEST_P(JournalTrustTest, AJournalThatCannotBeWrittenIsAWriteFailureSaidSo) {
  // A full disk while the journal is begun: the file is fine and untouched,
  // and the reason names the journal and the lack of space, not the file.
  testing::WriteBatch(batch_, folder_.Path(), 0, kSplit, false);
  path_ = testing::NamedFile(folder_.Path());
  earlier_ = ReadFile(path_);
#ifdef _WIN32
  constexpr uint32_t kDiskFull = 112;  // ERROR_DISK_FULL
#else
  constexpr uint32_t kDiskFull = ENOSPC;
#endif
  testing::FaultInjection faults;
  faults.Arm(testing::Operation::kWrite, 1);
  faults.Plan().error_code = kDiskFull;
  testing::StartRun(batch_, folder_.Path(), true);
  EXPECT_EQ(VEK_WRITE_FAILED, VekAddHeader());
  const std::string problem = std::string(VekGetProperty(VEK_PROP_PROBLEM));
  VekResetAllProperties();
  EXPECT_NE(std::string::npos, problem.find("journal")) << problem;
  EXPECT_NE(std::string::npos, problem.find("no space left on device")) << problem;
  EXPECT_EQ(earlier_, ReadFile(path_));
  EXPECT_FALSE(testing::FileExists(path_ + ".vekjournal"));
}

TEST_P(JournalTrustTest, TheFileContinuedIsTheFileAtThePath) {
  VEK_SKIP_IN_WEB_ASSEMBLY(::testing::kNoFileIdentity);
  // Another program renames a new file into place between the library's open
  // and its hold: the continuation goes into the file now at the path, never
  // into the unlinked one. (Windows refuses the rename while the file is
  // held; then the file opened first is still the one at the path.)
  testing::WriteBatch(batch_, folder_.Path(), 0, kSplit, false);
  path_ = testing::NamedFile(folder_.Path());
  earlier_ = ReadFile(path_);
  testing::ScratchFolder other;
  testing::WriteBatchInTwoRuns(batch_, other.Path(), kSplit);
  const std::string reference = ReadFile(testing::NamedFile(other.Path()));
  bool renamed = false;
  SetBetweenOpenAndHoldForTesting([&](const std::string& path) {
    if (renamed || path.find(".vekjournal") != std::string::npos) return;
    renamed = true;
    testing::WriteFile(folder_.File("replacement"), earlier_);
    std::error_code error;
    std::filesystem::rename(folder_.File("replacement"), path_, error);
  });
  testing::WriteBatch(batch_, folder_.Path(), kSplit, batch_.payments.size(), true);
  SetBetweenOpenAndHoldForTesting(nullptr);
  EXPECT_TRUE(renamed);
  EXPECT_TRUE(SameBytes(reference, ReadFile(path_))) << "the batch is in the file at the path";

  // A path that changes at every try is given up with 12, its file untouched.
  SetBetweenOpenAndHoldForTesting([&](const std::string&) {
    testing::WriteFile(folder_.File("replacement"), earlier_);
    std::error_code error;
    std::filesystem::rename(folder_.File("replacement"), path_, error);
    renamed = !error;
  });
  testing::StartRun(batch_, folder_.Path(), true);
  const int16_t status = VekAddHeader();
  VekResetAllProperties();
  SetBetweenOpenAndHoldForTesting(nullptr);
  if (renamed) {
    EXPECT_EQ(VEK_CANNOT_CREATE_FILE, status);
    EXPECT_EQ(earlier_, ReadFile(path_));
  }
}

// A file larger than the two ends whose digests the journal keeps: the
// library's journal still puts it back, and a change to either end of the file
// since the crash still refuses it. (Reading only the ends keeps a
// continuation's cost the same whatever the file's size.)
class LargeFileJournalTest : public JournalTrustTest {};

TEST_P(LargeFileJournalTest, ALargeFileIsPutBackAndItsEndsAreChecked) {
  const testing::BatchSpec small = batch_;
  batch_.payments.clear();
  for (std::size_t i = 0; i < 1500; ++i) batch_.payments.push_back(small.payments[i % 2]);
  batch_.payments.push_back(small.payments[kSplit]);
  testing::WriteBatch(batch_, folder_.Path(), 0, 1500, false);
  path_ = testing::NamedFile(folder_.Path());
  journal_path_ = path_ + ".vekjournal";
  earlier_ = ReadFile(path_);
  ASSERT_GT(earlier_.size(), 2 * 65536u + 4096u) << "larger than the two ends together";
  {
    testing::FaultInjection faults;
    faults.Arm(testing::Operation::kWrite, 0);
    testing::StartRun(batch_, folder_.Path(), true);
    ASSERT_EQ(VEK_OK, VekAddHeader());
    VekResetDetailProperties();
    testing::SetAll(batch_.payments[1500]);
    ASSERT_EQ(VEK_OK, VekAddDetail());
    faults.LeaveAsACrashWould();
  }
  crashed_ = ReadFile(path_);
  journal_ = ReadFile(journal_path_);
  ASSERT_NE(earlier_, crashed_);
  // A byte of a payment near the end, one near the start.
  for (std::size_t at : {crashed_.size() - 2000, std::size_t{200}}) {
    SCOPED_TRACE("a byte changed at " + std::to_string(at));
    std::string changed = crashed_;
    changed[at] = changed[at] == '1' ? '2' : '1';
    Restage(journal_);
    testing::WriteFile(path_, changed);
    testing::StartRun(batch_, folder_.Path(), true);
    EXPECT_EQ(VEK_WRITE_FAILED, VekAddHeader());
    EXPECT_EQ(changed, ReadFile(path_)) << "refused, so untouched";
    VekResetAllProperties();
  }
  Restage(journal_);
  testing::StartRun(batch_, folder_.Path(), true);
  EXPECT_EQ(VEK_OK, VekAddHeader()) << std::string(VekGetProperty(VEK_PROP_PROBLEM));
  VekResetAllProperties();
  EXPECT_TRUE(SameBytes(earlier_, ReadFile(path_)));
  EXPECT_FALSE(testing::FileExists(journal_path_));
}

#ifndef _WIN32
// The journal is created where the folder may hold anything another user
// put there.
TEST_P(JournalTrustTest, TheJournalIsCreatedPrivateAndNeverThroughALink) {
  testing::WriteBatch(batch_, folder_.Path(), 0, kSplit, false);
  path_ = testing::NamedFile(folder_.Path());
  journal_path_ = path_ + ".vekjournal";
  earlier_ = ReadFile(path_);
  // Readable by its owner only, whatever the umask: it holds the batch's bytes.
  ::chmod(path_.c_str(), 0600);
  const mode_t umask_before = ::umask(0);
  testing::StartRun(batch_, folder_.Path(), true);
  const int16_t status = VekAddHeader();
  struct stat journal;
  const bool there = ::stat(journal_path_.c_str(), &journal) == 0;
  VekResetAllProperties();
  ::umask(umask_before);
  ASSERT_EQ(VEK_OK, status);
  ASSERT_TRUE(there);
  EXPECT_EQ(0600u, journal.st_mode & 07777);

  // A link at the journal's name pointing where nothing is yet: nothing is
  // created there, and the link is refused as a journal.
  const std::string target = folder_.File("planted-target");
  ASSERT_EQ(0, ::symlink(target.c_str(), journal_path_.c_str()));
  testing::StartRun(batch_, folder_.Path(), true);
  EXPECT_EQ(VEK_WRITE_FAILED, VekAddHeader());
  EXPECT_NE(std::string::npos, std::string(VekGetProperty(VEK_PROP_PROBLEM)).find("it is a link"));
  VekResetAllProperties();
  EXPECT_FALSE(testing::FileExists(target)) << "a file was created through the link";
  EXPECT_EQ(earlier_, ReadFile(path_));
  std::remove(journal_path_.c_str());
}

// A link planted at the journal's name after the library looked and before it
// creates the journal, as another user re-planting it in a loop would: the
// protected file it points to keeps its bytes, and the batch is untouched.
class PlantingFileSystem : public FileSystem {
 public:
  explicit PlantingFileSystem(std::string protected_file) : protected_(std::move(protected_file)) {}
  std::unique_ptr<FileStream> Create(const std::string& path) override {
    Plant(path);
    return real_->Create(path);
  }
  std::unique_ptr<FileStream> Open(const std::string& path) override { return real_->Open(path); }
  std::unique_ptr<FileStream> CreateNew(const std::string& path) override {
    Plant(path);
    std::unique_ptr<FileStream> stream = real_->CreateNew(path);
    if (!stream) ErrorRecord()->Record(static_cast<uint16_t>(real_->LastErrorCode()));
    return stream;
  }
  std::unique_ptr<FileStream> OpenToRead(const std::string& path, bool follow_link) override {
    return real_->OpenToRead(path, follow_link);
  }
  bool Describe(const std::string& path, FileFacts& facts) override {
    if (real_->Describe(path, facts)) return true;
    ErrorRecord()->Record(static_cast<uint16_t>(real_->LastErrorCode()));
    return false;
  }
  uint32_t RunningUser() override { return real_->RunningUser(); }
  bool Remove(const std::string& path) override { return real_->Remove(path); }
  bool SyncFolder(const std::string& path) override { return real_->SyncFolder(path); }

 private:
  void Plant(const std::string& path) {
    if (path.size() > 11 && path.compare(path.size() - 11, 11, ".vekjournal") == 0) {
      std::string native = path;  // the library keeps folders Windows-style
      for (char& c : native) c = c == '\\' ? '/' : c;
      ::symlink(protected_.c_str(), native.c_str());
    }
  }
  std::string protected_;
  std::unique_ptr<FileSystem> real_ = MakePlatformFileSystem();
};

TEST_P(JournalTrustTest, ALinkPlantedJustBeforeTheJournalIsCreatedIsNotFollowed) {
  testing::WriteBatch(batch_, folder_.Path(), 0, kSplit, false);
  path_ = testing::NamedFile(folder_.Path());
  earlier_ = ReadFile(path_);
  const std::string protected_file = folder_.File("root-only");
  testing::WriteFile(protected_file, "root's own bytes\n");
  ::chmod(protected_file.c_str(), 0600);
  SetFileSystemForTesting(
      [protected_file] { return std::make_unique<PlantingFileSystem>(protected_file); });
  testing::StartRun(batch_, folder_.Path(), true);
  const int16_t status = VekAddHeader();
  VekResetAllProperties();
  SetFileSystemForTesting(nullptr);
  EXPECT_EQ(VEK_CANNOT_CREATE_FILE, status);
  EXPECT_EQ("root's own bytes\n", ReadFile(protected_file));
  EXPECT_EQ(earlier_, ReadFile(path_));
}

TEST_P(JournalTrustTest, AFifoIsRefusedAtOnceByTheWriterAndTheReader) {
  VEK_SKIP_IN_WEB_ASSEMBLY(::testing::kNoFifos);
  // Opening a FIFO to read blocks until someone writes it: every call must
  // refuse it without waiting.
  testing::StartRun(batch_, folder_.Path(), false);
  path_ = testing::NamedFile(folder_.Path());
  std::remove(path_.c_str());
  ASSERT_EQ(0, ::mkfifo(path_.c_str(), 0600));
  for (bool continue_file : {false, true}) {
    testing::StartRun(batch_, folder_.Path(), continue_file);
    EXPECT_EQ(VEK_CANNOT_CREATE_FILE, VekAddHeader()) << (continue_file ? "continuing" : "new");
    VekResetAllProperties();
  }
  EXPECT_EQ(VEK_CANNOT_CREATE_FILE, VekReadFile(path_.c_str()));
  EXPECT_NE("", std::string(VekGetReadProperty(0, VEK_PROP_PROBLEM)));
  std::remove(path_.c_str());
}
#endif

// A trailer that is overwritten (bank 01, mt9), a summary line at the start
// that is rewritten (imp).
std::vector<LayoutCase> LargeFileLayouts() {
  std::vector<LayoutCase> layouts;
  for (const LayoutCase& layout : testing::AllLayouts()) {
    const std::string name = layout.name;
    if (name == "bank01" || name == "mt9" || name == "imp") layouts.push_back(layout);
  }
  return layouts;
}

INSTANTIATE_TEST_SUITE_P(TrailerAndSummary, LargeFileJournalTest,
                         ::testing::ValuesIn(LargeFileLayouts()),
                         [](const ::testing::TestParamInfo<LayoutCase>& info) {
                           return std::string(info.param.name);
                         });

INSTANTIATE_TEST_SUITE_P(EveryLayout, JournalTrustTest, ::testing::ValuesIn(testing::AllLayouts()),
                         [](const ::testing::TestParamInfo<LayoutCase>& info) {
                           return std::string(info.param.name);
                         });

}  // namespace
}  // namespace vekturo
