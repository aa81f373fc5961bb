// libFuzzer target: any bytes as a supplier's NF-e file, read through the receipt's gate (safe
// loader, national schema, signature) from a file as the receipt reads it.

#include "nfe/nfe_util_2g_component.h"
#include "receipt/entrada/nfe_entrada_arquivo.h"
#include "tools/fuzz/fuzz_input.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    using namespace tarvo;
    static const receipt::ConfiguracaoPortaoNFe cfg{nfe::PastaEsquemasPadrao(), {}};
    const QString file = fuzz::fileOf(fuzz::bytesOf(data, size), QStringLiteral("nfe.xml"));
    fuzz::refusalAllowed([&] { (void)receipt::AbreDocumentoNFeRecebido(file, cfg); });
    return 0;
}
