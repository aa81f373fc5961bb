// libFuzzer target: any bytes as a collector's receipts file, each line split and read as the
// receipts import reads it.

#include "framework/core/cp1252.h"
#include "receivables/integracao_recebimentos.h"
#include "tools/fuzz/fuzz_input.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    using namespace tarvo;
    const QString text = fromCp1252(fuzz::bytesOf(data, size));
    for (const QString &line : text.split(u'\n')) {
        fuzz::refusalAllowed([&] { (void)receivables::SeparaCamposRecebimento(line); });
        fuzz::refusalAllowed([&] { (void)receivables::LeLinhaRecebimento(line); });
    }
    return 0;
}
