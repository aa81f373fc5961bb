// libFuzzer target: any bytes as the A1 certificate file (PKCS#12) of the NF-e services, read
// from a file with the password "1234" as the parameters window reads it.

#include "nfe/nfe_certificate.h"
#include "tools/fuzz/fuzz_input.h"

#include <sanitizer/lsan_interface.h>

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    // OpenSSL's providers are loaded once for the life of the process and never unloaded; set
    // up here, outside the leak check, so that only what each input leaves counts.
    __lsan::ScopedDisabler outsideTheLeakCheck;
    tarvo::nfe::CarregaProvedoresOpenSsl();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    using namespace tarvo;
    const QString file = fuzz::fileOf(fuzz::bytesOf(data, size), QStringLiteral("a1.pfx"));
    fuzz::refusalAllowed([&] { (void)nfe::LeCertificadoA1(file, QStringLiteral("1234")); });
    return 0;
}
