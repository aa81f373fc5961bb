// libFuzzer target: any bytes as a correction letter's stored answer (procEventoNFe), read as
// the letter's window reads it.

#include "nfe/carta_correcao.h"
#include "tools/fuzz/fuzz_input.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    using namespace tarvo;
    fuzz::refusalAllowed([&] { (void)nfe::LeRetornoCCe(fuzz::bytesOf(data, size)); });
    return 0;
}
