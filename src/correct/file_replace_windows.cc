/*
 * Carries out the file steps of a save with the Windows API. Paths are converted to wide strings
 * at each call, and stamps are read from an open handle, so reading a file and checking it later
 * fill the same fields. The stamp's mode holds file attributes here, and its owner and group are
 * left alone. Because a copied read-only attribute blocks deletion, the steps that remove a file
 * reset its attributes first. Console events are held back by one handler shared by all the
 * waiting objects through a counter.
 */
#ifndef NOMINMAX
#define NOMINMAX
#endif
#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include <cstring>

#include "file_replace.h"

namespace spellcheck::file_replace {

namespace {

// The system's words for the last error, without the line end it ends with.
std::string lastError() {
  // Read before anything else, since a later system call may overwrite it. For the same reason
  // callers ask for the text before they close a handle.
  const DWORD code = GetLastError();
  char text[512];
  // IGNORE_INSERTS leaves placeholders such as %1 as they are; no arguments are passed to fill
  // them.
  DWORD length = FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr,
                                code, 0, text, sizeof text, nullptr);
  // The full stop goes too, so the text can stand inside a longer message: "Access is denied.\r\n"
  // loses three characters.
  while (length > 0 &&
         (text[length - 1] == '\n' || text[length - 1] == '\r' || text[length - 1] == '.')) {
    --length;
  }
  if (length == 0) return "Windows error " + std::to_string(code);
  return std::string(text, length);
}

// A path as Windows' wide calls take it: the bytes are UTF-8, or else the ANSI code page.
std::wstring widePath(const std::string& path) {
  // UTF-8 is tried first and strictly: MB_ERR_INVALID_CHARS makes bad bytes fail, where otherwise
  // they would be replaced and name another file. Only then is the ANSI code page used. An empty
  // path gives length 0 in both rounds and ends as an empty string.
  for (UINT page : {static_cast<UINT>(CP_UTF8), static_cast<UINT>(CP_ACP)}) {
    const DWORD flags = page == CP_UTF8 ? MB_ERR_INVALID_CHARS : 0;
    // The first call only measures. As the size is passed explicitly, no terminating null is
    // counted.
    const int length =
        MultiByteToWideChar(page, flags, path.data(), static_cast<int>(path.size()), nullptr, 0);
    if (length <= 0) continue;
    std::wstring wide(static_cast<std::size_t>(length), L'\0');
    MultiByteToWideChar(page, flags, path.data(), static_cast<int>(path.size()), &wide[0], length);
    return wide;
  }
  return std::wstring();
}

bool stampOfHandle(HANDLE file, FileStamp* stamp, std::string* err) {
  BY_HANDLE_FILE_INFORMATION info;
  if (!GetFileInformationByHandle(file, &info)) {
    *err = lastError();
    return false;
  }
  // Joins two 32-bit halves: high 1 and low 5 give 4294967301.
  stamp->size = (static_cast<std::uint64_t>(info.nFileSizeHigh) << 32) | info.nFileSizeLow;
  // A FILETIME, counted in steps of 100 nanoseconds. Stamps are only compared for equality, so the
  // unit need not match the other platform's.
  stamp->modified = static_cast<std::int64_t>(
      (static_cast<std::uint64_t>(info.ftLastWriteTime.dwHighDateTime) << 32) |
      info.ftLastWriteTime.dwLowDateTime);
  stamp->device = info.dwVolumeSerialNumber;
  stamp->file = (static_cast<std::uint64_t>(info.nFileIndexHigh) << 32) | info.nFileIndexLow;
  stamp->mode = info.dwFileAttributes;
  return true;
}

// Full sharing lets the open succeed beside other programs' handles that read, write or delete. An
// `access` of 0 is enough to query attributes and identity, but not to read data. Links are
// followed, which resolveLinks() depends on to reach the target.
HANDLE openExisting(const std::string& path, DWORD access) {
  return CreateFileW(widePath(path).c_str(), access,
                     FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                     FILE_ATTRIBUTE_NORMAL, nullptr);
}

// The console control handler that holds back Ctrl-C, Ctrl-Break and the closing of the
// window while a save lasts.
LONG heldCount = 0;
// Returning TRUE marks the event as handled, so the default handler, which would end the process
// on Ctrl-C, is not reached.
BOOL WINAPI holdBack(DWORD) { return TRUE; }

}  // namespace

const char* const FolderSeparators = "/\\";

bool resolveLinks(const std::string& path, std::string* resolved, std::string* err) {
  const DWORD attributes = GetFileAttributesW(widePath(path).c_str());
  // A path whose attributes cannot be read is passed on unchanged, so a missing file is reported
  // by a later step.
  if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_REPARSE_POINT) == 0) {
    *resolved = path;
    return true;
  }
  HANDLE file = openExisting(path, 0);
  if (file == INVALID_HANDLE_VALUE) {
    *err = lastError();
    return false;
  }
  wchar_t wide[32768];
  const DWORD length = GetFinalPathNameByHandleW(file, wide, 32768, FILE_NAME_NORMALIZED);
  CloseHandle(file);
  // On success the length leaves out the terminating null; when the buffer is too small it is the
  // size needed, so 32768 or more means nothing usable was written.
  if (length == 0 || length >= 32768) {
    *err = lastError();
    return false;
  }
  const int bytes =
      WideCharToMultiByte(CP_UTF8, 0, wide, static_cast<int>(length), nullptr, 0, nullptr, nullptr);
  std::string out(static_cast<std::size_t>(bytes > 0 ? bytes : 0), '\0');
  if (bytes > 0) {
    WideCharToMultiByte(CP_UTF8, 0, wide, static_cast<int>(length), &out[0], bytes, nullptr,
                        nullptr);
  }
  if (out.rfind("\\\\?\\", 0) == 0) out.erase(0, 4);
  *resolved = out;
  return true;
}

bool readWholeFile(const std::string& path, std::string* bytes, FileStamp* stamp,
                   std::string* err) {
  HANDLE file = openExisting(path, GENERIC_READ);
  if (file == INVALID_HANDLE_VALUE) {
    *err = lastError();
    return false;
  }
  // Taken from the handle before the bytes are read, so it describes the file actually opened, and
  // a write during the reading can show against a later stamp.
  bool done = stampOfHandle(file, stamp, err);
  if (done && (stamp->mode & FILE_ATTRIBUTE_DIRECTORY) != 0) {
    *err = "Is a directory";
    done = false;
  }
  bytes->clear();
  char chunk[1 << 16];
  while (done) {
    DWORD got = 0;
    if (!ReadFile(file, chunk, sizeof chunk, &got, nullptr)) {
      *err = lastError();
      // A successful read of 0 bytes is the end of the file.
      done = false;
    } else if (got == 0) {
      break;
    } else {
      bytes->append(chunk, got);
    }
  }
  CloseHandle(file);
  return done;
}

bool stampOf(const std::string& path, FileStamp* stamp, std::string* err) {
  HANDLE file = openExisting(path, 0);
  if (file == INVALID_HANDLE_VALUE) {
    *err = lastError();
    return false;
  }
  const bool done = stampOfHandle(file, stamp, err);
  CloseHandle(file);
  return done;
}

bool mayWrite(const std::string& path, std::string* err) {
  const DWORD attributes = GetFileAttributesW(widePath(path).c_str());
  // This value has every bit set, so it must be ruled out first, or a missing file would pass for
  // a read-only one.
  if (attributes == INVALID_FILE_ATTRIBUTES) {
    *err = lastError();
    return false;
  }
  if ((attributes & FILE_ATTRIBUTE_READONLY) != 0) {
    *err = "Permission denied";
    return false;
  }
  return true;
}

bool writeNewFile(const std::string& path, std::string_view bytes, const FileStamp& like,
                  std::string* err) {
  // The attributes that a new file may take (read-only, hidden and the like); the others
  // belong to the old file's place on the disk.
  const DWORD attributes = like.mode & (FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN |
                                        FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_ARCHIVE);
  const std::wstring wide = widePath(path);
  // CREATE_NEW fails if the name exists, and the share mode of 0 keeps others from opening the
  // file while it is written.
  HANDLE file = CreateFileW(wide.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) {
    *err = lastError();
    return false;
  }
  bool done = true;
  while (done && !bytes.empty()) {
    // WriteFile takes a 32-bit count, so long texts go in pieces of at most 1 GiB: 2.5 GiB takes
    // at least three writes. A plain cast would turn 4 GiB into 0.
    const DWORD piece = bytes.size() > (1u << 30) ? (1u << 30) : static_cast<DWORD>(bytes.size());
    DWORD wrote = 0;
    if (!WriteFile(file, bytes.data(), piece, &wrote, nullptr) || wrote == 0) {
      *err = lastError();
      done = false;
    } else {
      bytes.remove_prefix(wrote);
    }
  }
  // Brings the contents to the disk before the caller renames the file over the old one.
  if (done && !FlushFileBuffers(file)) {
    *err = lastError();
    done = false;
  }
  CloseHandle(file);
  if (done && attributes != 0 && !SetFileAttributesW(wide.c_str(), attributes)) {
    *err = lastError();
    done = false;
  }
  if (!done) {
    // DeleteFileW refuses a read-only file, so the attributes are reset first.
    SetFileAttributesW(wide.c_str(), FILE_ATTRIBUTE_NORMAL);
    DeleteFileW(wide.c_str());
  }
  return done;
}

bool renameReplacing(const std::string& from, const std::string& to, std::string* err) {
  // WRITE_THROUGH returns only once the move is on the disk, which is why syncFolder() has nothing
  // left to do.
  if (!MoveFileExW(widePath(from).c_str(), widePath(to).c_str(),
                   MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
    *err = lastError();
    return false;
  }
  return true;
}

bool syncFolder(const std::string&, std::string*) { return true; }

void removeFile(const std::string& path) {
  const std::wstring wide = widePath(path);
  // A leftover temporary file may carry the read-only attribute copied from its original, and
  // could not be deleted with it.
  SetFileAttributesW(wide.c_str(), FILE_ATTRIBUTE_NORMAL);
  DeleteFileW(wide.c_str());
}

std::uint64_t processNumber() { return GetCurrentProcessId(); }

EndingSignalsWait::EndingSignalsWait() {
  std::memset(saved_, 0, sizeof saved_);
  // Only the step from 0 to 1 installs the handler and only the step back to 0 removes it, so with
  // two objects alive the first to end leaves it in place.
  if (InterlockedIncrement(&heldCount) == 1) SetConsoleCtrlHandler(holdBack, TRUE);
}

EndingSignalsWait::~EndingSignalsWait() {
  if (InterlockedDecrement(&heldCount) == 0) SetConsoleCtrlHandler(holdBack, FALSE);
}

}  // namespace spellcheck::file_replace
