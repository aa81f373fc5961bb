// libFuzzer target: a scanned GS1-128 code read field by field, with and without a configured
// substitute of the group separator (the first byte picks it).

#include "barcode/gs1_leitura.h"
#include "tools/fuzz/fuzz_input.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    using namespace tarvo;
    QByteArray bytes = fuzz::bytesOf(data, size);
    const int escolha = fuzz::pick(bytes, 128);
    const QString codigo = QString::fromLatin1(bytes);
    const QChar substituto = escolha == 0 ? QChar() : QChar(char16_t(escolha));
    const barcode::LeituraGs1 r = barcode::LeCodigoGS1_128(codigo, substituto);
    // Each field takes at least one character: never more pairs than characters.
    if (r.ok && r.resultado.count(QLatin1Char('|')) > codigo.size())
        std::abort();
    (void)barcode::LeCampoGS1_128(codigo, substituto);
    return 0;
}
