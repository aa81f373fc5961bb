// libFuzzer target: any bytes as a Windows handheld's order file, read into the two capture
// tables. Reading either succeeds or refuses the whole file with its own message.

#include "salesforce/capture/documento_pedidos_xml.h"
#include "tools/fuzz/fuzz_input.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    using namespace tarvo::salesforce;
    const QByteArray bytes = tarvo::fuzz::bytesOf(data, size);
    tarvo::fuzz::refusalAllowed([&] {
        (void)leDocumentoPedidosXml(bytes, QStringLiteral("XMLPED_1.XML"), 1, 1024 * 1024);
    });
    return 0;
}
