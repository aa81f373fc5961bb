// libFuzzer target: any bytes as the .xls helper's output, read back into sheets as the
// workbook reader reads what the helper hands over.

#include "framework/core/workbook_reader.h"
#include "tools/fuzz/fuzz_input.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    using namespace tarvo;
    fuzz::refusalAllowed([&] { (void)LeSaidaLeitorXls(fuzz::bytesOf(data, size)); });
    return 0;
}
