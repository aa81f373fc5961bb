// libFuzzer target: a scanner's reading in the loading conferences, classified against a small
// order's products in both the open-load and the invoiced-load rules, and the GS1-128 parts
// collected one reading at a time.

#include "barcode/expedicao/leitura_carga.h"
#include "tools/fuzz/fuzz_input.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    using namespace tarvo;
    const QString leitura = QString::fromLatin1(fuzz::bytesOf(data, size));
    const QList<barcode::ProdutoLeituraCarga> produtos{
        {QStringLiteral("1"), QStringLiteral("7891234567895"), QStringLiteral("17891234567892")},
        {QStringLiteral("123456"), QStringLiteral("789100000001"), QString()},
        {QString(), QString(), QString()}};
    for (const barcode::LeituraCarga &r : {barcode::ClassificaLeituraCargaAberta(leitura, produtos),
                                            barcode::ClassificaLeituraCargaFaturada(leitura, produtos)})
        if (r.tipo != barcode::TipoLeituraCarga::Nenhuma && (r.linha < 0 || r.linha >= produtos.size()))
            std::abort();
    barcode::PartesGs1Carga partes;
    for (const QString &parte : leitura.split(QLatin1Char('\n')))
        if (partes.adiciona(parte) == barcode::PartesGs1Carga::Resultado::Completa)
            partes.limpa();
    return 0;
}
