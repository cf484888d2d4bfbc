// On Windows a batch continued or replaced keeps the access list of the file
// it replaces: a payroll file its owner closed to all but a few must not take
// the wider list its folder passes on, neither once in place nor while it is
// staged.
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <gtest/gtest.h>
#include <windows.h>
// After windows.h, which they need.
#include <aclapi.h>
#include <sddl.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "batch_target.h"
#include "support/win32_access.h"
#include "target_file_system.h"

namespace vekbatch {
namespace {

namespace fs = std::filesystem;

// The running user's SID as SDDL writes it.
std::wstring RunningUser() {
  const std::string sid = vekturo::testing::RunningUserSid();
  EXPECT_FALSE(sid.empty()) << "the running user cannot be told";
  return std::wstring(sid.begin(), sid.end());  // "S-1-5-...": ASCII
}

// The file's access list and whether it is protected, as SDDL ("D:P(...)").
std::wstring AccessList(const fs::path& path) {
  PSECURITY_DESCRIPTOR security = nullptr;
  const DWORD code =
      ::GetNamedSecurityInfoW(path.c_str(), SE_FILE_OBJECT, DACL_SECURITY_INFORMATION, nullptr,
                              nullptr, nullptr, nullptr, &security);
  EXPECT_EQ(code, static_cast<DWORD>(ERROR_SUCCESS)) << path;
  if (code != ERROR_SUCCESS) return L"";
  LPWSTR text = nullptr;
  EXPECT_TRUE(::ConvertSecurityDescriptorToStringSecurityDescriptorW(
      security, SDDL_REVISION_1, DACL_SECURITY_INFORMATION, &text, nullptr));
  std::wstring list = text != nullptr ? text : L"";
  ::LocalFree(text);
  ::LocalFree(security);
  return list;
}

// Whether the list lets everyone read: what a folder shared with everyone
// passes on to a file made in it.
bool EveryoneMayRead(const std::wstring& list) {
  return list.find(L";;;WD)") != std::wstring::npos;
}

std::string Read(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

std::string Text(const std::wstring& wide) { return fs::path(wide).u8string(); }

class Win32AccessListTest : public ::testing::Test {
 protected:
  Win32AccessListTest() {
    folder_ = fs::temp_directory_path() /
              ("vekbatch-access-" +
               std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    fs::remove_all(folder_);
    // A folder everyone may read, as a team's shared folder is. It is made
    // so, since a list set on an existing folder does not hold under Wine;
    // there the list becomes a Unix mode, which the umask still narrows
    // (cmake/ci_windows.sh runs the suites under 022).
    MakeFolder(folder_, L"D:P(A;OICI;FA;;;" + RunningUser() + L")(A;OICI;FR;;;WD)");
  }
  ~Win32AccessListTest() override {
    std::error_code ignored;
    fs::remove_all(folder_, ignored);
  }

  static void MakeFolder(const fs::path& path, const std::wstring& sddl) {
    PSECURITY_DESCRIPTOR security = nullptr;
    ASSERT_TRUE(::ConvertStringSecurityDescriptorToSecurityDescriptorW(
        sddl.c_str(), SDDL_REVISION_1, &security, nullptr));
    SECURITY_ATTRIBUTES attributes{sizeof attributes, security, FALSE};
    const bool made = ::CreateDirectoryW(path.c_str(), &attributes) != 0;
    ::LocalFree(security);
    ASSERT_TRUE(made) << "the test folder cannot be made";
  }

  // A payroll file its owner closed: the owner full control, the users of
  // the machine read, and everyone else nothing. It is made so (a list set
  // on an existing file does not hold under Wine).
  fs::path PayrollFile(const std::string& bytes) const {
    const fs::path path = folder_ / "pay.txt";
    PSECURITY_DESCRIPTOR security = nullptr;
    const std::wstring sddl = L"D:P(A;;FA;;;" + RunningUser() + L")(A;;FR;;;BU)";
    EXPECT_TRUE(::ConvertStringSecurityDescriptorToSecurityDescriptorW(
        sddl.c_str(), SDDL_REVISION_1, &security, nullptr));
    SECURITY_ATTRIBUTES attributes{sizeof attributes, security, FALSE};
    const HANDLE file = ::CreateFileW(path.c_str(), GENERIC_WRITE, 0, &attributes, CREATE_NEW,
                                      FILE_ATTRIBUTE_NORMAL, nullptr);
    EXPECT_NE(file, INVALID_HANDLE_VALUE);
    DWORD written = 0;
    ::WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
    ::CloseHandle(file);
    ::LocalFree(security);
    return path;
  }

  TargetRequest Request(bool append) const {
    TargetRequest request;
    request.folder = folder_.string();
    request.file_option = "pay";
    request.file_name = "pay.txt";
    request.payments_path = (folder_ / "payments.csv").string();
    request.append = append;
    request.replace = !append;
    return request;
  }

  fs::path folder_;
};

TEST_F(Win32AccessListTest, TheStagedFileHasTheReplacedFilesListBeforeItsFirstByte) {
  const fs::path payroll = PayrollFile("header\r\n");
  const std::wstring list = AccessList(payroll);
  ASSERT_FALSE(EveryoneMayRead(list)) << Text(list);
  ASSERT_TRUE(EveryoneMayRead(AccessList(folder_))) << "the folder passes on a wider list";

  auto files = MakePlatformTargetFileSystem();
  std::string reason;
  auto held = files->Hold(payroll, &reason);
  ASSERT_NE(held, nullptr) << reason;
  std::error_code error;
  auto staging = files->MakeStagingFolder(folder_ / ".vekbatch-1", "lock", &error);
  ASSERT_NE(staging, nullptr) << error.message();

  ASSERT_TRUE(staging->CreateFile("pay.txt", held.get(), &error)) << error.message();
  EXPECT_EQ(fs::file_size(staging->path() / "pay.txt"), 0u);
  EXPECT_EQ(Text(AccessList(staging->path() / "pay.txt")), Text(list));

  // A new batch (no file to replace) takes the folder's list, as any file
  // made there does.
  ASSERT_TRUE(staging->CreateFile("new.txt", nullptr, &error)) << error.message();
  std::ofstream(staging->path() / "plain.txt") << "";
  EXPECT_EQ(Text(AccessList(staging->path() / "new.txt")),
            Text(AccessList(staging->path() / "plain.txt")));
}

TEST_F(Win32AccessListTest, AContinuedOrReplacedBatchKeepsItsList) {
  for (const bool append : {true, false}) {
    SCOPED_TRACE(append ? "--append" : "--replace");
    const fs::path payroll = PayrollFile("header\r\n");
    const std::wstring list = AccessList(payroll);
    ASSERT_FALSE(EveryoneMayRead(list)) << Text(list);

    std::ostringstream err;
    {
      BatchTarget target;
      ASSERT_TRUE(target.Prepare(Request(append), err)) << err.str();
      const fs::path staged = PathOfText(target.staging_folder()) / "pay.txt";
      EXPECT_EQ(Text(AccessList(staged)), Text(list)) << "while staged";
      std::ofstream(staged, std::ios::binary | std::ios::app) << "payment\r\n";
      ASSERT_TRUE(target.Commit(err)) << err.str();
    }
    EXPECT_EQ(Text(AccessList(payroll)), Text(list)) << "in place";
    EXPECT_EQ(Read(payroll), append ? "header\r\npayment\r\n" : "payment\r\n");
    fs::remove(payroll);
  }
}

}  // namespace
}  // namespace vekbatch
