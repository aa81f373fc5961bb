// libFuzzer target: any bytes as the SOAP answer of an NF-e authority, read by the service
// component's operations that need no signature: status, batch, receipt, protocol query,
// distribution by NSU and by key (the first byte picks the operation and whether the HTTP
// status is 200).

#include "tools/fuzz/fiscal_service.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    using namespace tarvo;
    using namespace tarvo::nfe;
    QByteArray bytes = fuzz::bytesOf(data, size);
    const int choice = fuzz::pick(bytes, 12);
    static const QString schemas = PastaEsquemasPadrao();
    NFe_Util_2G util(fuzz::fiscalServiceAnswering(bytes, choice >= 6 ? 500 : 200, schemas));
    const QString sp = QStringLiteral("SP"), versao = QStringLiteral("4.00");
    const QString chave = QStringLiteral("35241212345678000195550010000001231403020106");
    QString a, b, c, d, e, f, g;
    int indicador = 0;
    fuzz::refusalAllowed([&] {
        switch (choice % 6) {
        case 0:
            util.ConsultarStatusServico(sp, sp, 2, {}, versao, a, b, c, 0, 0, 0);
            break;
        case 1:
            util.TransmitirLote(sp, 2, {}, versao,
                                "<enviNFe xmlns=\"http://www.portalfiscal.inf.br/nfe\" "
                                "versao=\"4.00\"><idLote>1</idLote><indSinc>0</indSinc></enviNFe>",
                                0, a, b, c, d, e, 0, 0, 0);
            break;
        case 2:
            util.ConsultarRecibo(sp, 2, {}, versao, a, b, c, QStringLiteral("351000000000001"), d,
                                 e, 0, 0, 0);
            break;
        case 3:
            util.ConsultarSituacaoNFe(sp, 2, {}, versao, a, b, c, chave, 0, 0, 0);
            break;
        case 4:
            util.ConsultaDistribuicaoNSU(QStringLiteral("AN"), 2, {}, versao,
                                         QStringLiteral("12345678000195"), QStringLiteral("35"),
                                         QStringLiteral("0"), indicador, a, b, c);
            break;
        default:
            util.BaixaNFeChave(QStringLiteral("AN"), 2, {}, versao,
                               QStringLiteral("12345678000195"), chave, a, b, c);
            break;
        }
    });
    return 0;
}
