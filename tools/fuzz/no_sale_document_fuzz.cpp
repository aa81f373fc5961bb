// libFuzzer target: any bytes as a Windows handheld's no-sale visit file, read into its visits. Reading either
// succeeds or refuses the whole file with its own message.

#include "salesforce/capture/nao_venda.h"
#include "tools/fuzz/fuzz_input.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    using namespace tarvo::salesforce;
    const QByteArray bytes = tarvo::fuzz::bytesOf(data, size);
    tarvo::fuzz::refusalAllowed(
        [&] { (void)leDocumentoNaoVenda(bytes, QStringLiteral("XMLMOTNVENDA1.XML"), 1024 * 1024); });
    return 0;
}
