// libFuzzer target: a returned title's numbers and dates and the portfolio's number options
// (one per input line: seu número, nosso número, occurrence, credit and settlement dates, bank,
// "Dados 2", remittance layout, new model, print kind, then the options), resolved by both
// capture paths.

#include "collection/resolucao_nosso_numero.h"
#include "tools/fuzz/fuzz_input.h"

#include <QStringList>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    using namespace tarvo;
    using namespace tarvo::collection;
    QByteArray bytes = fuzz::bytesOf(data, size);
    const int flags = fuzz::pick(bytes, 256);
    QStringList lines = QString::fromUtf8(bytes).split(u'\n');
    const auto line = [&lines](qsizetype i) { return i < lines.size() ? lines.at(i) : QString(); };
    TituloRetorno titulo;
    titulo.seuNumero = line(0);
    titulo.nossoNumero = line(1);
    titulo.dataOcorrencia = line(2);
    titulo.dataCredito = line(3);
    titulo.dataBaixa = line(4);
    titulo.liquidacao = flags & 1;
    CarteiraResolucao carteira;
    carteira.base.banco = line(5);
    carteira.base.codCedente = QStringLiteral("1234567");
    carteira.base.outDadConf2 = line(6);
    carteira.base.layoutArqRem = line(7);
    carteira.base.novoModeloCap = line(8);
    carteira.tipoImpressao = line(9);
    carteira.tipoDataPagto = (flags >> 1) & 3;
    carteira.base.opcoes = OpcoesCarteira(lines.mid(10));
    // A seu número finds its boleto, none, or several (an empty answer), by the flags.
    const auto answer = [flags](const QString &seuNumero) {
        switch ((flags >> 3) & 3) {
        case 0: return QStringLiteral("123456");
        case 1: return seuNumero;
        default: return QString();
        }
    };
    const LocalizaBoletoRetorno localiza{
        [&](const QString &seu, const QString &, const QString &) { return answer(seu); },
        [&](const QString &seu, const QString &, const QString &, const QString &) {
            return answer(seu);
        }};
    for (const CaminhoCaptura caminho : {CaminhoCaptura::RyBoleto, CaminhoCaptura::Acbr})
        fuzz::refusalAllowed([&] {
            (void)VerificaOpcoesNumeroRetorno(carteira.base.banco, carteira.base.outDadConf2,
                                              carteira.base.opcoes);
            (void)ResolveNumeroRetorno(titulo, carteira, carteira.base.banco, QStringLiteral("109"),
                                       caminho, localiza);
        });
    return 0;
}
