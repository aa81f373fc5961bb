// libFuzzer target: any bytes as a handheld collector's count file, read as the inventory's
// capture reads it (each line a reading or a refusal naming it).

#include "stock/inventario_coletor.h"
#include "tools/fuzz/fuzz_input.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    using namespace tarvo;
    fuzz::refusalAllowed([&] { (void)stock::LeArquivoColetor(fuzz::bytesOf(data, size)); });
    return 0;
}
