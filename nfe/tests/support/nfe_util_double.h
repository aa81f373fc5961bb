#pragma once

// A scripted NF-e component for the tests: access keys from a counter, contingency barcodes by
// the national rule, and the result codes the test sets. Every call is recorded.

#include "nfe/nfe_util_2g.h"

#include <QHash>
#include <QList>
#include <QStringList>

#include <memory>

namespace tarvo::nfe::testing {

struct RoteiroNFeUtil {
    int resultadoChave = 5601;
    QString mensagemChave = QStringLiteral("Chave de acesso gerada");
    int proximoCNF = 1;
    // "GerarChaveAcesso(35|24|05|…)", "GeraChaveAcesso2G(…)", "ConsultaDistribuicaoNFe2G(SP|…)",
    // "EnviaCCe2G(SP|2|<key>|1|<correction>)"
    QStringList chamadas;

    // ConsultarStatusServico: the code, the answer document and the error text it gives.
    int statusCodigo = 107;
    QString statusResposta = QStringLiteral(
        "<retConsStatServ xmlns=\"http://www.portalfiscal.inf.br/nfe\" versao=\"4.00\">"
        "<tpAmb>2</tpAmb><verAplic>SP_NFE_PL009_V4</verAplic><cStat>107</cStat>"
        "<xMotivo>Serviço em Operação</xMotivo><cUF>35</cUF>"
        "<dhRecbto>2026-12-16T21:05:10-03:00</dhRecbto><tMed>1</tMed></retConsStatServ>");
    QString statusErro;

    // LocalizarCertificado: the code, the holder and the end of validity it gives.
    int certificadoCodigo = 6001;
    QString certificadoTitular = QStringLiteral("EMPRESA TESTE LTDA:12345678000195");
    QString certificadoValidade; // "dd/MM/yyyy hh:mm:ss"
    QString certificadoMensagem;

    // ConsultaDistribuicaoNFe2G: the status, the error text and the document it gives.
    int distribuicaoStatus = 6201;
    QString distribuicaoErro;
    QString distribuicaoDocumento; // empty: a small nfeProc of the document's key

    // EnviaCCe2G: the status and reason; on 135 a protocol number from a counter.
    int cceStatus = 135;
    QString cceMensagem = QStringLiteral("Evento registrado e vinculado a NF-e");
    qint64 proximoProtocoloCCe = 135260000000001;
    QString cceDataHoraProtocolo = QStringLiteral("2026-12-16T21:05:10-03:00");
    QString cceDataHora;  // the event time the last letter was sent with
    QString cceAcentuado; // "0": the flag came as 0
    // What the answer's retEvento names in place of the letter's key, event and sequence.
    QString cceChaveResposta;
    QString cceTipoResposta;
    int cceSequenciaResposta = 0;

    // ConsultarSituacaoNFe: the status and the answer it gives; 0 leaves it unscripted.
    int situacaoCodigo = 0;
    QString situacaoResposta;

    // InutilizaNumeracao: the status, message, protocol and its date-time; the answer names
    // the status and the range.
    int inutilizacaoStatus = 102;
    QString inutilizacaoMensagem = QStringLiteral("Inutilizacao de numero homologado");
    QString inutilizacaoProtocolo = QStringLiteral("135260000000099");
    QString inutilizacaoDataHora = QStringLiteral("2026-12-16T21:05:10-03:00");

    // SelecionaCertificado: what the user picks.
    QString certificadoSelecionado;

    // ConsultaDistribuicaoNSU: the answers in order; when they run out, 137 at the same NSU.
    struct RespostaNSU {
        int status = 138;
        QString mensagem;
        QString ultimoNSU;
        QString documentos; // as the component gives them (DocumentoDistribuido lines)
    };
    QList<RespostaNSU> respostasNSU;

    // BaixaNFeChave: the document of a key (138, "procNFe_v4.00.xsd"); a key without one: 217.
    QHash<QString, QString> documentosPorChave;

    // EnviaManifestacao: the status and message.
    int manifestacaoStatus = 135;
    QString manifestacaoMensagem = QStringLiteral("Evento registrado e vinculado a NF-e");
    QString manifestacaoDataHora; // the event time of the last call

    // GeraDANFE: the result and message; the XML it was given.
    int danfeResultado = 7901;
    QString danfeMensagem;
    QString danfeXml;
};

// A line of the distribution's documents text: NSU, schema and XML.
QString DocumentoDistribuido(const QString &nsu, const QString &esquema, const QString &xml);

// Installs a factory whose components share the returned script; uninstalls it when the
// returned guard goes.
class NFeUtilRoteirizado {
public:
    NFeUtilRoteirizado();
    ~NFeUtilRoteirizado();
    RoteiroNFeUtil &roteiro() { return *roteiro_; }

private:
    std::shared_ptr<RoteiroNFeUtil> roteiro_;
};

} // namespace tarvo::nfe::testing
