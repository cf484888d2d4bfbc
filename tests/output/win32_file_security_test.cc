// The Windows file layer reads a file's owner and the writers its access list
// lets in, and creates private files with an access list of their own.
#ifdef _WIN32
#include "output/win32_file_security.h"

#include <gtest/gtest.h>
#include <sddl.h>

#include <memory>
#include <string>

#include "output/file_system.h"
#include "support/test_support.h"
#include "support/win32_access.h"

namespace vekturo {
namespace {

// A user of a domain no machine has, and another.
const std::string kStranger = "S-1-5-21-1111111111-2222222222-3333333333-1234";
// Differs from kStranger in its last part alone, so a number drawn from the domain part would give
// both users the same owner.
const std::string kOtherStranger = "S-1-5-21-1111111111-2222222222-3333333333-5678";

// Replaces each "ME" in the text, wherever it stands, with the running user's SID. SDDL has its
// own "ME" (the medium integrity level), so a case here can't use that one. The search resumes at
// the replaced spot and ends because a SID's text holds no "ME".
std::string WithMe(std::string text) {
  const std::string me = testing::RunningUserSid();
  for (std::size_t at = text.find("ME"); at != std::string::npos; at = text.find("ME", at)) {
    text.replace(at, 2, me);
  }
  return text;
}

// The facts a descriptor written as SDDL ("ME" for the running user) gives.
bool FactsOf(const std::string& sddl, FileFacts& facts) {
  PSECURITY_DESCRIPTOR descriptor = nullptr;
  if (!::ConvertStringSecurityDescriptorToSecurityDescriptorA(WithMe(sddl).c_str(), SDDL_REVISION_1,
                                                              &descriptor, nullptr)) {
    ADD_FAILURE() << "not a descriptor: " << sddl;
    return false;
  }
  // The result is kept in a local because the descriptor, which the conversion allocated, has to
  // be read before LocalFree releases it. False with no recorded failure thus means that
  // ReadOwnerFacts itself refused the descriptor.
  const bool read = ReadOwnerFacts(descriptor, facts);
  ::LocalFree(descriptor);
  return read;
}

// kSystem stands for both the Administrators group and LocalSystem, which share the owner number
// 0.
enum class Owner { kMe, kSystem, kStranger };

struct DescriptorCase {
  const char* what;
  std::string sddl;
  Owner owner;
  bool others_may_write;
};

// "Others" is measured against the file's owner, not the running user: a stranger's file that only
// the stranger may write gives false, while the same owner with an entry for the running user
// gives true. An inherit-only entry (IO) doesn't apply to the file itself and so doesn't count. A
// missing list (no "D:") lets everyone in, but an empty one ("D:") lets in no one, so the two must
// not be treated alike.
TEST(Win32FileSecurityTest, OwnersAndWritersAreReadOffTheDescriptor) {
  const std::string stranger_owns = "O:" + kStranger + "D:(A;;FA;;;" + kStranger + ")";
  const DescriptorCase cases[] = {
      {"the library's own journal", "O:MED:P(A;;FA;;;ME)", Owner::kMe, false},
      {"another user's file", stranger_owns, Owner::kStranger, false},
      {"the Administrators group's", "O:BAD:(A;;FA;;;BA)(A;;FA;;;SY)", Owner::kSystem, false},
      {"LocalSystem's", "O:SYD:(A;;FA;;;SY)", Owner::kSystem, false},
      {"everyone may read and run it", "O:MED:(A;;FA;;;ME)(A;;0x1200a9;;;WD)", Owner::kMe, false},
      {"everyone may write it", "O:MED:(A;;FA;;;ME)(A;;FW;;;WD)", Owner::kMe, true},
      {"users may write it (generic)", "O:MED:(A;;FA;;;ME)(A;;GW;;;BU)", Owner::kMe, true},
      {"all rights (generic) to users", "O:MED:(A;;FA;;;ME)(A;;GA;;;BU)", Owner::kMe, true},
      {"another may only append", "O:MED:(A;;0x4;;;" + kStranger + ")", Owner::kMe, true},
      {"another may only set attributes", "O:MED:(A;;0x100;;;" + kStranger + ")", Owner::kMe, true},
      {"another may change the list", "O:MED:(A;;WD;;;AU)", Owner::kMe, true},
      {"another may take the file", "O:MED:(A;;WO;;;AU)", Owner::kMe, true},
      {"another may delete it", "O:MED:(A;;SD;;;AU)", Owner::kMe, true},
      {"writing kept for files created inside", "O:MED:(A;;FA;;;ME)(A;OICIIO;FA;;;WD)", Owner::kMe,
       false},
      {"writing denied to everyone", "O:MED:(A;;FA;;;ME)(D;;FW;;;WD)", Owner::kMe, false},
      {"no access list: everyone may do anything", "O:ME", Owner::kMe, true},
      {"an empty access list: no one may", "O:MED:", Owner::kMe, false},
      {"the running user may write another's file", "O:" + kStranger + "D:(A;;FA;;;ME)",
       Owner::kStranger, true},
  };
  std::unique_ptr<FileSystem> file_system = MakePlatformFileSystem();
  const uint32_t me = file_system->RunningUser();
  // Were the running user's number the unknown one or 0, the switch below could not tell kMe from
  // a failed lookup or from kSystem.
  ASSERT_NE(kUnknownOwner, me);
  ASSERT_NE(0u, me) << "the tests run as a user of their own";
  for (const DescriptorCase& c : cases) {
    SCOPED_TRACE(c.what);
    // Declared inside the loop so that no case can pass on facts left by the one before.
    FileFacts facts;
    ASSERT_TRUE(FactsOf(c.sddl, facts));
    switch (c.owner) {
      case Owner::kMe:
        EXPECT_EQ(me, facts.owner);
        break;
      case Owner::kSystem:
        EXPECT_EQ(0u, facts.owner);
        break;
      // A stranger's number is not fixed, so the test only rules out the three values that would
      // mean something else.
      case Owner::kStranger:
        EXPECT_NE(me, facts.owner);
        EXPECT_NE(0u, facts.owner);
        EXPECT_NE(kUnknownOwner, facts.owner);
        break;
    }
    EXPECT_EQ(c.others_may_write, facts.others_may_write);
  }
  FileFacts facts;
  EXPECT_FALSE(FactsOf("D:(A;;FA;;;ME)", facts)) << "a descriptor naming no owner";
}

TEST(Win32FileSecurityTest, EachOwnerKeepsOneNumber) {
  // Two files of one owner compare equal, as two of one user id do.
  FileFacts first, again, other;
  ASSERT_TRUE(FactsOf("O:" + kStranger + "D:", first));
  ASSERT_TRUE(FactsOf("O:" + kOtherStranger + "D:", other));
  // Read after another owner and with a different access list, so the number must depend on the
  // owner alone and survive other lookups.
  ASSERT_TRUE(FactsOf("O:" + kStranger + "D:P(A;;FR;;;WD)", again));
  EXPECT_EQ(first.owner, again.owner);
  EXPECT_NE(first.owner, other.owner);
}

TEST(Win32FileSecurityTest, APrivateFilesDescriptorGrantsItsCreatorAlone) {
  PrivateFileSecurity security;
  ASSERT_NE(nullptr, security.Attributes());
  // Borrowed from security, which must outlive it; only the text converted from it is freed here.
  PSECURITY_DESCRIPTOR descriptor = security.Attributes()->lpSecurityDescriptor;
  char* text = nullptr;
  ASSERT_TRUE(::ConvertSecurityDescriptorToStringSecurityDescriptorA(
      descriptor, SDDL_REVISION_1, OWNER_SECURITY_INFORMATION | DACL_SECURITY_INFORMATION, &text,
      nullptr));
  const std::string written(text);
  ::LocalFree(text);
  // The "P" marks the list as protected, which keeps the folder's inheritable entries from being
  // added to the file's own.
  EXPECT_EQ(WithMe("O:MED:P(A;;FA;;;ME)"), written);
  EXPECT_FALSE(security.Attributes()->bInheritHandle);
}

TEST(Win32FileSecurityTest, AFileCreatedNewIsItsCreatorsAlone) {
  // The folder's own entries (under Wine: everyone may read) are not passed
  // on. Wine reports LocalSystem's full control on every file, which the
  // list it stored does not hold; Windows reports the one entry.
  testing::ScratchFolder folder;
  std::unique_ptr<FileSystem> file_system = MakePlatformFileSystem();
  std::unique_ptr<FileStream> created = file_system->CreateNew(folder.File("private"));
  ASSERT_NE(nullptr, created);
  testing::FileAccess access;
  ASSERT_TRUE(testing::ReadFileAccess(folder.File("private"), access));
  const std::string me = testing::RunningUserSid();
  EXPECT_EQ(me, access.owner);
  // Counted because the loop's checks alone would also pass on an empty list or on a repeated
  // entry.
  std::size_t mine = 0;
  for (const testing::AccessEntry& entry : access.entries) {
    SCOPED_TRACE(entry.sid);
    EXPECT_EQ(ACCESS_ALLOWED_ACE_TYPE, entry.type);
    if (entry.sid == me) {
      ++mine;
      EXPECT_EQ(static_cast<ACCESS_MASK>(FILE_ALL_ACCESS), entry.rights);
    } else {
      // S-1-5-18 is LocalSystem's SID, accepted under Wine only.
      EXPECT_TRUE(testing::UnderWine() && entry.sid == "S-1-5-18") << "an entry for another";
    }
  }
  EXPECT_EQ(1u, mine);
  if (!testing::UnderWine()) {
    EXPECT_EQ(1u, access.entries.size());
    EXPECT_TRUE(access.protected_list);
  }

  // The stream's facts: the running user's file, which no one else may write.
  FileFacts facts;
  ASSERT_EQ(0, created->Facts(facts));
  EXPECT_EQ(file_system->RunningUser(), facts.owner);
  EXPECT_FALSE(facts.others_may_write);
  ASSERT_EQ(0, created->Close());

  // Everyone let in to write it: the facts say so.
  ASSERT_TRUE(testing::LetEveryoneWrite(folder.File("private")));
  // The facts come from a newly opened stream, and others_may_write was false before, so true here
  // can't be a leftover.
  std::unique_ptr<FileStream> read = file_system->OpenToRead(folder.File("private"), false);
  ASSERT_NE(nullptr, read);
  ASSERT_EQ(0, read->Facts(facts));
  EXPECT_EQ(file_system->RunningUser(), facts.owner);
  EXPECT_TRUE(facts.others_may_write);
}

}  // namespace
}  // namespace vekturo
#endif  // _WIN32
