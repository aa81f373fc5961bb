// libFuzzer target: any bytes as a bank's OFX statement file, read and checked whole for a
// holder of bank 001, 341 or 756, its identifier taken from FITID or CHECKNUM.

#include "tools/fuzz/fuzz_input.h"
#include "treasury/leitor_ofx.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    using namespace tarvo;
    QByteArray bytes = fuzz::bytesOf(data, size);
    const int escolha = fuzz::pick(bytes, 6);
    static const char *const bancos[] = {"001", "341", "756"};
    treasury::OpcoesOFX opcoes{QString::fromLatin1(bancos[escolha % 3]), escolha >= 3};
    fuzz::refusalAllowed([&] {
        const treasury::ExtratoOFX e = treasury::LeExtratoOFX(bytes, opcoes);
        fuzz::show("transações", QString::number(e.transacoes.size()));
    });
    return 0;
}
