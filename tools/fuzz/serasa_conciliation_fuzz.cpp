// libFuzzer target: any bytes as the credit bureau's conciliation file, its records read and
// checked whole as they are before any title is looked up.

#include "receivables/serasa_conciliacao.h"
#include "tools/fuzz/fuzz_input.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    using namespace tarvo;
    fuzz::refusalAllowed(
        [&] { (void)receivables::LeRegistrosConciliacao(fuzz::bytesOf(data, size)); });
    return 0;
}
