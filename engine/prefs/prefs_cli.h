#pragma once
#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

namespace engine {

// `velmora prefs ...`: lets testers and players inspect or reset a save.
//   dump                  every key, sorted: KEY<TAB>int|string<TAB>VALUE
//                         (tab, newline and backslash in keys and strings escaped)
//   get KEY               the value alone
//   set KEY VALUE         a 32-bit integer
//   set-string KEY TEXT
//   delete KEY
//   reset                 removes every key
// `args` starts after "prefs". Returns the process exit status: 0 done,
// 1 key not found or the save could not be read or written, 2 bad usage.
int prefs_command(const std::vector<std::string>& args, const std::filesystem::path& data_dir, std::ostream& out,
                  std::ostream& err);

// The usage text printed on bad usage (also for --help listings).
const char* prefs_usage();

}  // namespace engine
