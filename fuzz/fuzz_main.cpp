// One libFuzzer target; KV_FUZZ_TARGET names its entry point.
#include "FuzzEntries.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

namespace {

// libFuzzer reads its arguments after initialisation, and SetUp makes the
// client's working folder current: paths given relative to the folder the
// program was started in are made absolute first, and artifacts go there
// unless a prefix was given.
void MakePathsAbsolute(int *argc, char ***argv)
{
    // Only the values of these flags are rewritten; other flags pass through unchanged.
    static const char *const kPathFlags[] = {"-artifact_prefix=", "-exact_artifact_path=", "-dict=",
                                             "-merge_control_file=", "-features_dir=", "-data_flow_trace=",
                                             "-seed_inputs="};
    // Both vectors are static because the caller's argv points into them after this function
    // returns.
    static std::vector<std::string> arguments;
    static std::vector<char *> pointers;
    std::error_code error;
    const std::string start = std::filesystem::current_path(error).string();
    if (error)
        return;
    const std::string folder = start + '/';
    auto absolute = [&](const std::string &path) { return path.empty() || path[0] == '/' ? path : folder + path; };

    bool prefixGiven = false;
    for (int i = 0; i < *argc; ++i) {
        std::string a = (*argv)[i];
        // A plain argument is a path: started in /work, "corpus" becomes "/work/corpus". The
        // program's own name is left as it is.
        if (i > 0 && a[0] != '-') {
            a = absolute(a);
        } else {
            for (const char *flag : kPathFlags) {
                const std::size_t n = std::strlen(flag);
                if (a.compare(0, n, flag) != 0)
                    continue;
                prefixGiven = prefixGiven || std::strcmp(flag, "-artifact_prefix=") == 0;
                std::string value = a.substr(n);
                if (std::strcmp(flag, "-seed_inputs=") == 0 && value[0] != '@') {
                    std::string list;
                    for (std::size_t at = 0; at <= value.size();) {
                        // No further comma means the piece runs to the end. For "a,/b" in /work
                        // the pieces are "a" and "/b", giving "/work/a,/b"; the position then
                        // becomes 5, past the size of 4, and the loop ends.
                        const std::size_t comma = std::min(value.find(',', at), value.size());
                        list += (list.empty() ? "" : ",") + absolute(value.substr(at, comma - at));
                        at = comma + 1;
                    }
                    value = list;
                } else {
                    value = absolute(value);
                }
                a = flag + value;
            }
        }
        arguments.push_back(a);
    }
    if (!prefixGiven)
        arguments.push_back("-artifact_prefix=" + folder);
    // Pointers are taken only once the list is complete, since a later push_back could move the
    // strings. The closing null is not counted in argc.
    for (std::string &a : arguments)
        pointers.push_back(&a[0]);
    pointers.push_back(nullptr);
    *argc = int(arguments.size());
    *argv = pointers.data();
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    MakePathsAbsolute(argc, argv);
    FuzzEntries::SetUp();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    // The name is looked up on the first input only; later inputs reuse the entry.
    static const FuzzEntries::Entry entry = FuzzEntries::Find(KV_FUZZ_TARGET);
    return entry(data, size);
}
