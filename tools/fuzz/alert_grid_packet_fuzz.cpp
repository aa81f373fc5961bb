// libFuzzer target: any bytes as a fired alert's result packet. Reading either succeeds or
// refuses the whole packet with its own message.

#include "salesforce/pacote_xml_grid.h"
#include "tools/fuzz/fuzz_input.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString xml = QString::fromUtf8(tarvo::fuzz::bytesOf(data, size));
    tarvo::fuzz::refusalAllowed([&] { (void)tarvo::salesforce::LePacoteXmlGrid(xml); });
    return 0;
}
