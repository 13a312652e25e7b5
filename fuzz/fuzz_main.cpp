// One libFuzzer target; KV_FUZZ_TARGET names its entry point.
#include "FuzzEntries.h"

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    FuzzEntries::SetUp();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    static const FuzzEntries::Entry entry = FuzzEntries::Find(KV_FUZZ_TARGET);
    return entry(data, size);
}
