// libFuzzer target: any bytes as the packed document (gzip) of an NF-e distribution answer,
// carried in as many docZip elements as the first byte says (up to 63, past the answer's 50),
// and read by the distribution by NSU within its caps on count and inflated size; each document
// given is then read as the manifest's list reads it.

#include "nfe/manifesto_nfe.h"
#include "tools/fuzz/fiscal_service.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    using namespace tarvo;
    using namespace tarvo::nfe;
    QByteArray bytes = fuzz::bytesOf(data, size);
    const int count = fuzz::pick(bytes, 64);
    QByteArray lote;
    const QByteArray zip = bytes.toBase64();
    for (int i = 1; i <= count; ++i)
        lote += "<docZip NSU=\"" + QByteArray::number(i).rightJustified(15, '0') +
                "\" schema=\"procNFe_v4.00.xsd\">" + zip + "</docZip>";
    const QByteArray answer =
        "<soap:Envelope xmlns:soap=\"http://www.w3.org/2003/05/soap-envelope\"><soap:Body>"
        "<nfeDistDFeInteresseResponse xmlns=\"http://www.portalfiscal.inf.br/nfe/wsdl/"
        "NFeDistribuicaoDFe\"><nfeDistDFeInteresseResult><retDistDFeInt "
        "xmlns=\"http://www.portalfiscal.inf.br/nfe\" versao=\"1.01\"><tpAmb>2</tpAmb>"
        "<verAplic>1</verAplic><cStat>138</cStat><xMotivo>Documento localizado</xMotivo>"
        "<dhResp>2024-05-10T10:00:00-03:00</dhResp><ultNSU>000000000000063</ultNSU>"
        "<maxNSU>000000000000063</maxNSU><loteDistDFeInt>" +
        lote +
        "</loteDistDFeInt></retDistDFeInt></nfeDistDFeInteresseResult>"
        "</nfeDistDFeInteresseResponse></soap:Body></soap:Envelope>";
    static const QString schemas = PastaEsquemasPadrao();
    NFe_Util_2G util(fuzz::fiscalServiceAnswering(answer, 200, schemas));
    int indicador = 0;
    QString mensagem, ultimo, documentos;
    fuzz::refusalAllowed([&] {
        util.ConsultaDistribuicaoNSU(QStringLiteral("AN"), 2, {}, QStringLiteral("4.00"),
                                     QStringLiteral("12345678000195"), QStringLiteral("35"),
                                     QStringLiteral("0"), indicador, mensagem, ultimo, documentos);
    });
    for (const QString &linha : documentos.split(u'\n', Qt::SkipEmptyParts)) {
        NotaManifesto nota;
        bool completo = false;
        QString erro;
        fuzz::refusalAllowed(
            [&] { (void)LeDocumentoDistribuicao(linha, 1, 2, nota, completo, erro); });
    }
    return 0;
}
