// libFuzzer target: any bytes as a handheld's GPS track file, read into its readings. Reading
// either succeeds or refuses the whole file with its own message.

#include "salesforce/capture/rota_gps.h"
#include "tools/fuzz/fuzz_input.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    using namespace tarvo::salesforce;
    const QByteArray bytes = tarvo::fuzz::bytesOf(data, size);
    tarvo::fuzz::refusalAllowed([&] {
        (void)leDocumentoRotaGps(bytes, QStringLiteral("RotaGPS_gpstracker_1.XML"), 1024 * 1024);
    });
    return 0;
}
