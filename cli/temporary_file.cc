/*
 * Gets the file from std::tmpfile except on Windows, where it creates a randomly named one through
 * the Win32 API and wraps its handle in a descriptor, then in a stream, each layer owning the one
 * below.
 */
#include "temporary_file.h"

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <cerrno>
#include <chrono>
#include <cstdint>
#include <random>
#include <string>
#endif

namespace vekbatch {

#ifdef _WIN32
std::FILE* TemporaryFile() {
  wchar_t folder[MAX_PATH + 1];
  const DWORD length = GetTempPathW(MAX_PATH + 1, folder);
  // GetTempPathW gives 0 on failure and the size it needs when the buffer is too small; callers
  // read errno, so it is set by hand.
  if (length == 0 || length > MAX_PATH) {
    errno = ENOENT;
    return nullptr;
  }
  std::mt19937_64 random(
      static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count()) ^
      GetCurrentProcessId());
  for (int attempt = 0; attempt < 100; ++attempt) {
    const std::wstring path =
        std::wstring(folder) + L"vekbatch-" + std::to_wstring(random() % 1000000000) + L".tmp";
    // CREATE_NEW never opens a file that is there; no sharing, and the file
    // goes when its last handle closes.
    const HANDLE handle =
        CreateFileW(path.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                    FILE_ATTRIBUTE_TEMPORARY | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
      // Only a taken name is worth another draw; any other error ends the search at once.
      if (GetLastError() == ERROR_FILE_EXISTS) continue;
      errno = EACCES;
      return nullptr;
    }
    const int descriptor = _open_osfhandle(reinterpret_cast<intptr_t>(handle), _O_RDWR | _O_BINARY);
    if (descriptor < 0) {
      // The descriptor owns the handle only once it exists, so here the handle is closed directly;
      // further down, _close closes both and so deletes the file.
      CloseHandle(handle);
      return nullptr;
    }
    std::FILE* file = _fdopen(descriptor, "w+b");
    if (file == nullptr) _close(descriptor);
    return file;
  }
  errno = EEXIST;
  return nullptr;
}
#else
std::FILE* TemporaryFile() { return std::tmpfile(); }
#endif

}  // namespace vekbatch
