// libFuzzer target: any bytes as an exported collection portfolio configuration, read as the
// import reads it (its bank, then its records).

#include "collection/config_carteira_arquivo.h"
#include "tools/fuzz/fuzz_input.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    using namespace tarvo;
    const QByteArray bytes = fuzz::bytesOf(data, size);
    fuzz::refusalAllowed([&] { (void)receivables::BancoConfiguracao(bytes); });
    fuzz::refusalAllowed([&] { (void)receivables::LeConfiguracaoCarteira(bytes); });
    return 0;
}
