// libFuzzer target: any bytes as a Windows handheld's salesman cash file, read into its receipts. Reading either
// succeeds or refuses the whole file with its own message.

#include "salesforce/capture/caixa_vendedor.h"
#include "tools/fuzz/fuzz_input.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    using namespace tarvo::salesforce;
    const QByteArray bytes = tarvo::fuzz::bytesOf(data, size);
    tarvo::fuzz::refusalAllowed(
        [&] { (void)leDocumentoCaixaVendedor(bytes, QStringLiteral("XMLCXVDR_1.XML"), 1024 * 1024); });
    return 0;
}
