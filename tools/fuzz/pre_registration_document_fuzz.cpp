// libFuzzer target: any bytes as a Windows handheld's customer pre-registration file, read into its customers and addresses. Reading either
// succeeds or refuses the whole file with its own message.

#include "salesforce/capture/pre_cadastro.h"
#include "tools/fuzz/fuzz_input.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    using namespace tarvo::salesforce;
    const QByteArray bytes = tarvo::fuzz::bytesOf(data, size);
    tarvo::fuzz::refusalAllowed(
        [&] { (void)leDocumentoPreClientes(bytes, QStringLiteral("XMLPRECLIENTES1.XML"), 1024 * 1024); });
    return 0;
}
