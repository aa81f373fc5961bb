// libFuzzer target: any bytes as the update server's versao.ini, the package named there read
// for a trade name, its version text read and compared with the running version; the same bytes
// as a package's manifest, which reads back only as the text its writer writes.

#include "framework/core/update_package.h"
#include "tools/fuzz/fuzz_input.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    using namespace tarvo;
    fuzz::refusalAllowed([&] {
        const QByteArray bytes = fuzz::bytesOf(data, size);
        const QString pacote = PacoteDaEmpresa(bytes, QStringLiteral("DISTRIBUIDORA SUL"));
        const auto nova = LeVersao(VersaoDoNomePacote(pacote));
        const auto atual = LeVersao(QStringLiteral("11.18.16.0"));
        if (nova && atual)
            (void)(*nova < *atual);
        (void)LeVersao(QString::fromUtf8(bytes));
        if (const auto m = LeManifesto(bytes); m && TextoManifesto(*m) != bytes)
            std::abort();
    });
    return 0;
}
