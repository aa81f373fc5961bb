// libFuzzer target: any bytes as a sales-force system's order file, read into its orders.

#include "sales/arquivo_forca_vendas.h"
#include "tools/fuzz/fuzz_input.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    using namespace tarvo;
    fuzz::refusalAllowed([&] { (void)sales::LeArquivoForcaVendas(fuzz::bytesOf(data, size)); });
    return 0;
}
