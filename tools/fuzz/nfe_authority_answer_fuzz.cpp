// libFuzzer target: any bytes as the SOAP answer of an NF-e authority, read by the service
// component's operations: status, batch, receipt, protocol query, distribution by NSU and by
// key, and the signed ones (cancellation, correction letter, recipient's manifest, voiding of
// numbers). The first byte picks the operation and whether the HTTP status is 200.

#include "tools/fuzz/fiscal_service.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    using namespace tarvo;
    using namespace tarvo::nfe;
    QByteArray bytes = fuzz::bytesOf(data, size);
    const int choice = fuzz::pick(bytes, 20);
    static const QString schemas = PastaEsquemasPadrao();
    NFe_Util_2G util(fuzz::fiscalServiceAnswering(bytes, choice >= 10 ? 500 : 200, schemas));
    QString cert = fuzz::certificateFile();
    const QString sp = QStringLiteral("SP"), versao = QStringLiteral("4.00");
    const QString chave = QStringLiteral("35241212345678000195550010000001231403020106");
    QString a, b, c, d, e, f, g;
    int indicador = 0, ambiente = 2, acentuado = 0, status = 0;
    QString autorizador = sp, quando = QStringLiteral("2024-12-10 10:15:00");
    fuzz::refusalAllowed([&] {
        switch (choice % 10) {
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
        case 5:
            util.BaixaNFeChave(QStringLiteral("AN"), 2, {}, versao,
                               QStringLiteral("12345678000195"), chave, a, b, c);
            break;
        case 6:
            util.EnviarEventoCancelamento(sp, 2, cert, versao, a, b, c, d, chave,
                                          QStringLiteral("135240000000001"),
                                          QStringLiteral("Pedido cancelado a pedido do cliente"),
                                          quando, e, f, 0, 0, 0, g);
            break;
        case 7:
            util.EnviaCCe2G(autorizador, ambiente, cert, versao, a, b, status, c, chave,
                            QStringLiteral("Transportadora correta e a Rapida"), acentuado, 1,
                            quando, d, e, {}, {}, {});
            break;
        case 8:
            util.EnviaManifestacao(QStringLiteral("AN"), 2, cert, versao, chave,
                                   QStringLiteral("12345678000195"), quando, 0, {}, a);
            break;
        default:
            util.InutilizaNumeracao(sp, 2, cert, versao, QStringLiteral("35"), QStringLiteral("24"),
                                    QStringLiteral("12345678000195"), QStringLiteral("55"),
                                    QStringLiteral("1"), QStringLiteral("120"),
                                    QStringLiteral("125"),
                                    QStringLiteral("Numeracao pulada por falha do sistema"), {},
                                    {}, {}, a, b, c, d);
            break;
        }
    });
    fuzz::show("resposta", QStringLiteral("%1 %2 %3 %4").arg(status).arg(a, b, c));
    return 0;
}
