// The Windows programs' entry, torvex_start, in run_time_error.exe: what
// msvcrt.dll reports of a run-time error reaches the standard error, which a
// scheduled task's log keeps, not a message box that nobody sees and that
// would hold the task until someone clicks it.

#include <windows.h>

#include <string>

#include <gtest/gtest.h>

namespace {

// run_time_error.exe, beside this program.
std::wstring helper_path() {
  wchar_t path[MAX_PATH];
  DWORD length = GetModuleFileNameW(0, path, MAX_PATH);
  std::wstring here(path, length);
  return here.substr(0, here.find_last_of(L"\\/") + 1) + L"run_time_error.exe";
}

// What the pipe `from` holds once its writers have closed it.
std::string read_all(HANDLE from) {
  std::string all;
  char buffer[512];
  DWORD got;
  while (ReadFile(from, buffer, sizeof buffer, &got, 0) && got > 0)
    all.append(buffer, got);
  return all;
}

TEST(StartTest, ARunTimeErrorGoesToStandardErrorNotToAMessageBox) {
  SECURITY_ATTRIBUTES inherited = {sizeof inherited, 0, TRUE};
  HANDLE out_read, out_write, error_read, error_write;
  ASSERT_TRUE(CreatePipe(&out_read, &out_write, &inherited, 0));
  ASSERT_TRUE(CreatePipe(&error_read, &error_write, &inherited, 0));
  SetHandleInformation(out_read, HANDLE_FLAG_INHERIT, 0);
  SetHandleInformation(error_read, HANDLE_FLAG_INHERIT, 0);
  STARTUPINFOW start = {};
  start.cb = sizeof start;
  start.dwFlags = STARTF_USESTDHANDLES;
  start.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
  start.hStdOutput = out_write;
  start.hStdError = error_write;
  std::wstring path = helper_path();
  std::wstring command = L"\"" + path + L"\"";
  PROCESS_INFORMATION run;
  ASSERT_TRUE(CreateProcessW(path.c_str(), &command[0], 0, 0, TRUE, 0, 0, 0, &start, &run))
      << "cannot start run_time_error.exe: error " << GetLastError();
  CloseHandle(out_write);
  CloseHandle(error_write);
  // A message box would wait for a click: the run is given a minute.
  bool ended = WaitForSingleObject(run.hProcess, 60000) == WAIT_OBJECT_0;
  if (!ended)
    TerminateProcess(run.hProcess, 1);
  DWORD status = 0;
  GetExitCodeProcess(run.hProcess, &status);
  std::string out = read_all(out_read);
  std::string error = read_all(error_read);
  CloseHandle(run.hThread);
  CloseHandle(run.hProcess);
  CloseHandle(out_read);
  CloseHandle(error_read);

  ASSERT_TRUE(ended) << "still running after a minute, as on a message box";
  EXPECT_EQ(status, 3u) << "the status of abort, which the failed assertion calls";
  EXPECT_EQ(error.rfind("Assertion failed: the run-time error reported, file run_time_error.cc, "
                        "line 1\r\n",
                        0),
            0u)
      << "standard error: " << error;
  EXPECT_EQ(out, "");
}

}  // namespace
