// libFuzzer target: any bytes as the IBPT tax table file, read as its import reads it.

#include "invoicing/ibpt_table_file.h"
#include "tools/fuzz/fuzz_input.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    using namespace tarvo;
    fuzz::refusalAllowed([&] {
        invoicing::IbptTableFile table;
        (void)table.open(fuzz::bytesOf(data, size));
    });
    return 0;
}
