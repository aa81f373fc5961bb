// libFuzzer target: a manufacturer's own box label decoded by a layout the first bytes choose,
// and the same bytes read as a GS1-128 box's parsed fields.

#include "barcode/leitura_etiqueta_ua.h"
#include "tools/fuzz/fuzz_input.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    using namespace tarvo;
    QByteArray bytes = fuzz::bytesOf(data, size);
    barcode::LayoutEtiquetaCustom l;
    static const char *const datas[] = {"", "DDMMAA", "DDMMAAAA", "AAMMDD", "AAAAMMDD"};
    static const char *const pesos[] = {"0", "0,0", "00,00", "0,000", ",", "0,000000000000"};
    l.dtFabricFormato = QString::fromLatin1(datas[fuzz::pick(bytes, 5)]);
    l.dtValidFormato = QString::fromLatin1(datas[fuzz::pick(bytes, 5)]);
    l.pesoLiqFormato = QString::fromLatin1(pesos[fuzz::pick(bytes, 6)]);
    l.pesoBrtFormato = QString::fromLatin1(pesos[fuzz::pick(bytes, 6)]);
    int *posicoes[] = {&l.dtFabricIni, &l.dtFabricFim, &l.dtValidIni,   &l.dtValidFim,
                       &l.loteFornIni, &l.loteFornFim, &l.pesoLiqIni,   &l.pesoLiqFim,
                       &l.pesoBrtIni,  &l.pesoBrtFim,  &l.eanProdutoIni, &l.eanProdutoFim};
    for (int *p : posicoes)
        *p = fuzz::pick(bytes, 64) - 2;
    const QString leitura = QString::fromLatin1(bytes);
    const barcode::LeituraEtiquetaCustom r = barcode::DecodificaEtiquetaCustom(l, leitura);
    // A refused reading gives nothing; a lot or product code is never longer than the reading.
    if (!r.recusa.isEmpty() && (r.fabricacao || r.pesoLiq || r.loteForn))
        std::abort();
    if (r.loteForn && r.loteForn->size() > leitura.size())
        std::abort();
    (void)barcode::PreencheEtiquetaGS1({leitura});
    return 0;
}
