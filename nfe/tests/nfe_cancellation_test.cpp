// Cancellation of authorised invoices on the real component against the fake authority.

#include "nfe/nfe_cancellation.h"
#include "nfe/tests/cancelamento_fixture.h"
#include "nfe/tests/fuso_da_maquina.h"

#include "framework/core/app_home.h"
#include "framework/core/errors.h"
#include "nfe/nfe_xml_document.h"
#include "nfe/xml_ret_env_evento.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

using namespace tarvo;
using namespace tarvo::nfe;
using namespace tarvo::nfe::testing;
using namespace Qt::StringLiterals;

namespace {

QStringList linhasErro(const QString &motivo)
{
    return {QString(76, u'*'), u"ERRO no cancelamento da NFe "_s + motivo, QString(76, u'*')};
}

} // namespace

TEST(NFeCancelamento, ContingencyLogsTheFourLinesAndSendsNothing)
{
    Cancelamento c;
    c.f.db().exec(u"UPDATE NFE_STATUS SET TIPO_OPERACAO = '2'"_s);
    const JanelaCancelamentoNFe j = c.autorizada();
    QString status = u"antes"_s;
    const ResultadoCancelamentoNFe r = c.cancela(j, status);

    EXPECT_EQ(
        c.log.linhas,
        (QStringList{QString(92, u'*'),
                     u"O sistema está em operação no modo de CONTINGÊNCIA. Não será possível "
                     "realizar cancelamento!"_s,
                     u"Para isto, aguarde até que o modo de operação volte a estar Normal."_s +
                         QString(25, u' '),
                     QString(92, u'*')}));
    EXPECT_TRUE(status.isEmpty());
    EXPECT_FALSE(r.limpaPesquisa);
    EXPECT_TRUE(c.autoridade.requisicoes().isEmpty());
    EXPECT_TRUE(c.coluna(j.chaveAcesso, "NFE_STATUS_RET_CANC").isNull());
    EXPECT_FALSE(QFile::exists(c.pastaCanc() + u"RETCANC_"_s + j.chaveAcesso + u".xml"_s));
}

TEST(NFeCancelamento, WithoutTheRightNothingIsSent)
{
    Cancelamento c;
    c.concedeDireito(u"N"_s);
    const JanelaCancelamentoNFe j = c.autorizada();
    QString status = u"antes"_s;
    EXPECT_THROW(c.cancela(j, status), Error);
    EXPECT_EQ(status, u"antes"_s);
    EXPECT_TRUE(c.autoridade.requisicoes().isEmpty());
    EXPECT_TRUE(c.log.linhas.isEmpty());
}

TEST(NFeCancelamento, ABranchOfAnotherCompanyIsRefused)
{
    Cancelamento c;
    c.f.db().exec(u"INSERT INTO TEMPRESA (COD_EMP, RAZAO_SOCIAL, UF) VALUES (2, 'OUTRA', 'SP')"_s);
    c.f.db().exec(u"INSERT INTO TDIVISAO (COD_EMP, COD_DIV, RAZAO_SOCIAL, UF, CNPJ)"
                  " VALUES (2, 9, 'OUTRA FILIAL', 'SP', '99888777000166')"_s);
    const JanelaCancelamentoNFe j = c.autorizada();
    QString status;
    EXPECT_THROW(
        CancelaNFe(c.dm, j, c.log, u"9"_s, j.chaveAcesso, kProtocolo, kJustificativa, status),
        Error);
    EXPECT_TRUE(c.autoridade.requisicoes().isEmpty());
}

TEST(NFeCancelamento, TheAuthoriserFollowsTheDocumentsOwnEmissionTypeInSvcMode)
{
    struct Caso {
        const char *tipoEmissao;
        const char *autorizador;
    };
    for (const Caso &caso : {Caso{"7", "SVC-RS"}, Caso{"6", "SVC-AN"}, Caso{"1", "SP"}}) {
        SCOPED_TRACE(caso.tipoEmissao);
        Cancelamento c;
        c.f.db().exec(u"UPDATE NFE_STATUS SET TIPO_OPERACAO = '3'"_s);
        const JanelaCancelamentoNFe j = c.autorizada(QString::fromLatin1(caso.tipoEmissao));
        QString status;
        c.cancela(j, status);
        EXPECT_EQ(status, u"135"_s) << c.log.linhas.join(u'\n').toStdString();
        const QList<RequisicaoAutoridade> r = c.autoridade.requisicoes();
        ASSERT_EQ(r.size(), 1);
        EXPECT_EQ(r.first().autorizador, QLatin1String(caso.autorizador));
        EXPECT_EQ(r.first().servico, QLatin1String(kRecepcaoEvento));
        EXPECT_TRUE(r.first().assinaturaValida);
    }
}

TEST(NFeCancelamento, ASuccessIsRecordedKeptAsFilesAndLogged)
{
    Cancelamento c;
    c.autoridade.fixaRelogio(QDateTime(QDate(2024, 5, 6), QTime(14, 3, 55)));
    const JanelaCancelamentoNFe j = c.autorizada();
    QString status;
    const ResultadoCancelamentoNFe r = c.cancela(j, status);

    EXPECT_EQ(status, u"135"_s);
    EXPECT_TRUE(r.limpaPesquisa);
    EXPECT_EQ(c.texto(j.chaveAcesso, "NFE_STATUS_RET_CANC"), u"135"_s);
    EXPECT_EQ(c.texto(j.chaveAcesso, "NFE_MOTIVO_RET_CANC"),
              u"Evento registrado e vinculado a NF-e"_s);
    EXPECT_EQ(c.texto(j.chaveAcesso, "NFE_PROTOCOLO_NFE_CANC").size(), 15);
    EXPECT_EQ(c.coluna(j.chaveAcesso, "NFE_DATA_PROTOCOLO_NFE_CANC").toDateTime(),
              QDateTime(QDate(2024, 5, 6), QTime(14, 3, 55)));
    EXPECT_EQ(c.texto(j.chaveAcesso, "NFE_JUSTIFIC_CANCEL"), kJustificativa);
    // Cancelled from the authority's word on, whatever the reversal does next.
    EXPECT_EQ(c.texto(j.chaveAcesso, "NFE_STATUS"), u"1"_s);
    EXPECT_EQ(c.log.linhas,
              (QStringList{u"Cancelamento da NFe executado com sucesso : Evento registrado e "
                           "vinculado a NF-e"_s,
                           u"NF: %1 Série: 1 Filial: 1 - Distribuidora Teste Ltda"_s.arg(j.nf),
                           u"Justificativa: "_s + kJustificativa}));

    const QList<RequisicaoAutoridade> req = c.autoridade.requisicoes();
    ASSERT_EQ(req.size(), 1);
    const QByteArray enviada = Cancelamento::bytes(
        c.pastaCanc() + u"DADOS CANCELAMENTO/DADOSMSGCANC_"_s + j.chaveAcesso + u".xml"_s);
    EXPECT_EQ(enviada, req.first().mensagem);
    const QByteArray retorno =
        Cancelamento::bytes(c.pastaCanc() + u"RETCANC_"_s + j.chaveAcesso + u".xml"_s);
    EXPECT_TRUE(retorno.startsWith("<retEnvEvento")) << retorno.toStdString();
    // The answer stays loaded in the data module, as it was read.
    EXPECT_EQ(GetRetEnvEventoBinding(c.dm.XMLRetEnvEvento).retEvento().infEvento().cStat(), 135);
    EXPECT_TRUE(c.postagens->isEmpty()); // the portal is off
}

// The event's time is the server's clock, the issuer's wall clock on a machine in any zone.
TEST(NFeCancelamento, TheEventTimeIsTheServersClockWhateverTheMachinesZone)
{
    for (const char *tz : tarvo::nfe::testing::kFusosDaMaquina) {
        SCOPED_TRACE(tz);
        tarvo::nfe::testing::FusoDaMaquina fuso(tz);
        Cancelamento c;
        c.f.db().setFixedClock(QDateTime(QDate(2024, 5, 6), QTime(14, 3, 55)));
        const JanelaCancelamentoNFe j = c.autorizada();
        QString status;
        c.cancela(j, status);
        const QList<RequisicaoAutoridade> req = c.autoridade.requisicoes();
        ASSERT_EQ(req.size(), 1);
        EXPECT_TRUE(req.first().mensagem.contains("<dhEvento>2024-05-06T14:03:55-03:00</dhEvento>"))
            << req.first().mensagem.toStdString();
    }
}

// A clock that knows its moment (the embedded database's, on a machine whose clock is UTC or
// Tokyo's) still gives the issuer's wall clock: 02:21 UTC is 23:21 of the day before in São Paulo.
TEST(NFeCancelamento, TheEventTimeIsTheIssuersWhenTheClockKnowsItsMoment)
{
    for (const char *tz : {"UTC", "Asia/Tokyo"}) {
        SCOPED_TRACE(tz);
        tarvo::nfe::testing::FusoDaMaquina fuso(tz);
        Cancelamento c;
        c.f.db().setFixedClock(QDateTime::fromString(u"2026-12-31T02:21:00Z"_s, Qt::ISODate));
        const JanelaCancelamentoNFe j = c.autorizada();
        QString status;
        c.cancela(j, status);
        const QList<RequisicaoAutoridade> req = c.autoridade.requisicoes();
        ASSERT_EQ(req.size(), 1);
        EXPECT_TRUE(req.first().mensagem.contains("<dhEvento>2026-12-30T23:21:00-03:00</dhEvento>"))
            << req.first().mensagem.toStdString();
    }
}

TEST(NFeCancelamento, ADuplicateEventIsStoredAsAFailureWithTheErrorLines)
{
    Cancelamento c;
    RespostaRoteirizada duplicado;
    duplicado.cStat = 573;
    c.autoridade.roteiro(QLatin1String(kRecepcaoEvento), duplicado);
    const JanelaCancelamentoNFe j = c.autorizada();
    QString status;
    const ResultadoCancelamentoNFe r = c.cancela(j, status);

    EXPECT_EQ(status, u"573"_s);
    EXPECT_FALSE(r.limpaPesquisa);
    EXPECT_EQ(c.texto(j.chaveAcesso, "NFE_STATUS_RET_CANC"), u"573"_s);
    EXPECT_EQ(c.texto(j.chaveAcesso, "NFE_MOTIVO_RET_CANC"), u"Rejeicao: Duplicidade de Evento"_s);
    EXPECT_EQ(c.texto(j.chaveAcesso, "NFE_PROTOCOLO_NFE_CANC"), QString());
    EXPECT_EQ(c.log.linhas, linhasErro(u"Rejeicao: Duplicidade de Evento"_s));
}

TEST(NFeCancelamento, ALongEventProtocolIsCutToFifteenCharacters)
{
    Cancelamento c;
    const JanelaCancelamentoNFe j = c.autorizada();
    RespostaRoteirizada documento;
    documento.tipo = RespostaRoteirizada::Tipo::Documento;
    documento.documento =
        (u"<retEnvEvento xmlns=\"http://www.portalfiscal.inf.br/nfe\" versao=\"1.00\">"
         "<idLote>1</idLote><tpAmb>1</tpAmb><verAplic>SP_EVENTOS</verAplic><cOrgao>35</cOrgao>"
         "<cStat>128</cStat><xMotivo>Lote de Evento Processado</xMotivo>"
         "<retEvento versao=\"1.00\"><infEvento><tpAmb>1</tpAmb><verAplic>SP_EVENTOS</verAplic>"
         "<cOrgao>35</cOrgao><cStat>135</cStat><xMotivo>Evento registrado</xMotivo><chNFe>"_s +
         j.chaveAcesso +
         u"</chNFe><tpEvento>110111</tpEvento><nSeqEvento>1</nSeqEvento>"
         "<dhRegEvento> 2024-05-06T09:10:11-03:00</dhRegEvento>"
         "<nProt>13524000012345678901</nProt></infEvento></retEvento></retEnvEvento>"_s)
            .toUtf8();
    c.autoridade.roteiro(QLatin1String(kRecepcaoEvento), documento);
    QString status;
    c.cancela(j, status);
    EXPECT_EQ(status, u"135"_s);
    EXPECT_EQ(c.texto(j.chaveAcesso, "NFE_PROTOCOLO_NFE_CANC"), u"135240000123456"_s);
    EXPECT_EQ(c.coluna(j.chaveAcesso, "NFE_DATA_PROTOCOLO_NFE_CANC").toDateTime(),
              QDateTime(QDate(2024, 5, 6), QTime(9, 10, 11)));
}

TEST(NFeCancelamento, NoAnswerLogsTheComponentsErrorAndRecordsNothing)
{
    Cancelamento c;
    RespostaRoteirizada falha;
    falha.tipo = RespostaRoteirizada::Tipo::HttpErro;
    c.autoridade.roteiro(QLatin1String(kRecepcaoEvento), falha);
    const JanelaCancelamentoNFe j = c.autorizada();
    QString status = u"antes"_s;
    c.cancela(j, status);
    EXPECT_TRUE(status.isEmpty());
    ASSERT_EQ(c.log.linhas.size(), 1);
    EXPECT_TRUE(
        c.log.linhas.first().startsWith(u"Erro na chamada do WS de cancelamento ... : \r\r"_s));
    EXPECT_GT(c.log.linhas.first().size(), 48);
    EXPECT_TRUE(c.coluna(j.chaveAcesso, "NFE_STATUS_RET_CANC").isNull());
}

TEST(NFeCancelamento, TheDataCheckStopsBeforeSending)
{
    Cancelamento c;
    c.parametro("UPDATE NFE_PARAMETROS SET PATH_CERTIFICADO_DIGITAL = NULL");
    const JanelaCancelamentoNFe j = c.autorizada();
    QString status = u"antes"_s;
    c.cancela(j, status);
    EXPECT_EQ(status, u"antes"_s);
    EXPECT_EQ(c.caixas.count(), 1);
    EXPECT_EQ(c.eventosEnviados(), 0);
}

TEST(NFeCancelamento, TheDataCheckNamesTheFirstMissingValue)
{
    struct Caso {
        QString certificado, uf, justificativa, protocolo, mensagem;
        bool foco;
    };
    const QString cert = u"a1.pfx"_s, uf = u"SP"_s;
    const QList<Caso> casos = {
        {u"  "_s, u""_s, u""_s, u""_s,
         u"Não foi informado o certificado digital. Favor verificar se o mesmo encontra-se "
         "instalado e parametrizado."_s,
         false},
        {cert, u" "_s, u""_s, u""_s,
         u"Não foi informada a UF do emitente. Favor verificar se a mesma encontra-se "
         "parametrizada."_s,
         false},
        {cert, uf, u""_s, u" "_s,
         u"NFe sem o registro de seu protocolo na base de dados. Favor consultar NFe em "
         "www.nfe.fazenda.gov.br e adicionar o protocolo à NFe manualmente através da rotina de "
         "Manipulação de NF no ERP-Morvic."_s,
         false},
        {cert, uf, u"   "_s, kProtocolo,
         u"Não foi informada nenhuma justificativa para o cancelamento da NFe. Favor informá-la "
         "antes de dar continuidade com o procedimento."_s,
         true},
        {cert, uf, kJustificativa, kProtocolo, QString(), false},
    };
    for (const Caso &caso : casos) {
        SCOPED_TRACE(caso.mensagem.toStdString());
        tarvo::testing::ScriptedMessages caixas;
        bool foco = !caso.foco;
        const bool ok = ValidaDadosCancelamento(caso.certificado, caso.uf, caso.justificativa,
                                                caso.protocolo, &foco);
        EXPECT_EQ(ok, caso.mensagem.isEmpty());
        EXPECT_EQ(foco, caso.foco);
        if (caso.mensagem.isEmpty()) {
            EXPECT_TRUE(caixas.empty());
        } else {
            EXPECT_EQ(caixas.texts(), QStringList{caso.mensagem});
            EXPECT_EQ(caixas.last().icon, MessageIcon::Error);
        }
    }
}

TEST(NFeCancelamento, OnlyATakenCancellationIsPostedToVelnora)
{
    struct Caso {
        int cStat;
        bool postado;
    };
    for (const Caso &caso : {Caso{0, true}, Caso{155, true}, Caso{573, false}, Caso{222, false}}) {
        SCOPED_TRACE(caso.cStat);
        Cancelamento c;
        c.parametro("UPDATE NFE_PARAMETROS SET VELNORA_ATIVA = 'S', TIPO_ARQ_CANCELAMENTO = 1,"
                    " URL_WSVELNORA = 'https://velnora.example/ws'");
        if (caso.cStat) {
            RespostaRoteirizada r;
            r.cStat = caso.cStat;
            c.autoridade.roteiro(QLatin1String(kRecepcaoEvento), r);
        }
        const JanelaCancelamentoNFe j = c.autorizada();
        QString status;
        c.cancela(j, status);
        ASSERT_EQ(c.postagens->size(), caso.postado ? 1 : 0);
        if (!caso.postado)
            continue;
        const DocumentoVelnora &d = c.postagens->first();
        const QString arquivo = c.pastaCanc() + u"RETCANC_"_s + j.chaveAcesso + u".xml"_s;
        EXPECT_EQ(d.status, u"1"_s);
        EXPECT_EQ(d.chave, j.chaveAcesso);
        EXPECT_EQ(d.nf, QString::number(j.nf));
        EXPECT_EQ(d.serie, u"1"_s);
        EXPECT_EQ(d.codDiv, u"1"_s);
        EXPECT_EQ(d.cnpjEmit, u"12345678000195"_s);
        EXPECT_EQ(d.url, u"https://velnora.example/ws"_s);
        EXPECT_EQ(d.dtEmissao, u"2024-05-02"_s);
        EXPECT_EQ(d.dtSaida, u"2024-05-03"_s);
        EXPECT_EQ(d.tipoOper, u"1"_s);
        EXPECT_EQ(d.protocolo, c.texto(j.chaveAcesso, "NFE_PROTOCOLO_NFE_CANC"));
        EXPECT_EQ(d.justificativa, kJustificativa);
        EXPECT_EQ(d.arquivo, arquivo);
        EXPECT_EQ(d.xml.toUtf8(), Cancelamento::bytes(arquivo));
        EXPECT_EQ(d.totais, QStringList(14, QString()));
    }
}

TEST(NFeCancelamento, TheProcessedEventIsParsedOutOfTheSituationAnswerAndKept)
{
    Cancelamento c;
    const JanelaCancelamentoNFe j = c.autorizada();
    QString status;
    c.cancela(j, status);
    ASSERT_EQ(status, u"135"_s);

    QString proc, resultado = u"antes"_s;
    GravaDistribuicaoEventoNFe(c.dm, u"SP"_s, 1, c.autoridade.certificadoCliente(), u"4.00"_s,
                               j.chaveAcesso, proc, resultado);
    EXPECT_EQ(resultado, u"101"_s);
    const QString arquivo =
        c.pastaCanc() + u"DISTRIB_PROCEVENTONFE/ProcEventoNFe_"_s + j.chaveAcesso + u".xml"_s;
    EXPECT_EQ(Cancelamento::bytes(arquivo), proc.toUtf8());
    const QString declaracao = u"<?xml version=\"1.0\" encoding=\"UTF-8\" ?>"_s;
    ASSERT_TRUE(proc.startsWith(declaracao + u"<procEventoNFe"_s)) << proc.toStdString();
    EXPECT_TRUE(proc.endsWith(u"</procEventoNFe>"_s)) << proc.toStdString();

    const DocumentoXml doc = DocumentoXml::le(proc.toUtf8());
    ASSERT_TRUE(doc.valido()) << doc.erro().toStdString();
    EXPECT_EQ(TextoFilhoXml(doc.raiz(), "chNFe"), j.chaveAcesso);
    EXPECT_EQ(TextoFilhoXml(doc.raiz(), "tpEvento"), u"110111"_s);
    EXPECT_NE(PrimeiroElementoXml(doc.raiz(), "retEvento", kNamespaceNFe), nullptr);
    EXPECT_NE(PrimeiroElementoXml(doc.raiz(), "Signature", kNamespaceXmlDsig), nullptr);
}

TEST(NFeCancelamento, TheSituationOutcomesOfTheProcessedEvent)
{
    Cancelamento c;
    const JanelaCancelamentoNFe j = c.autorizada();
    const QString arquivo =
        c.pastaCanc() + u"DISTRIB_PROCEVENTONFE/ProcEventoNFe_"_s + j.chaveAcesso + u".xml"_s;
    QString proc = u"x"_s, resultado = u"x"_s;

    // Unknown at the authority (217): nothing.
    GravaDistribuicaoEventoNFe(c.dm, u"SP"_s, 1, c.autoridade.certificadoCliente(), u"4.00"_s,
                               j.chaveAcesso, proc, resultado);
    EXPECT_TRUE(proc.isEmpty());
    EXPECT_TRUE(resultado.isEmpty());

    // Cancelled, but the answer carries no processed event: a failure text, no file.
    RespostaRoteirizada semEvento;
    semEvento.cStat = 101;
    c.autoridade.roteiro(QLatin1String(kConsultaProtocolo), semEvento);
    GravaDistribuicaoEventoNFe(c.dm, u"SP"_s, 1, c.autoridade.certificadoCliente(), u"4.00"_s,
                               j.chaveAcesso, proc, resultado);
    EXPECT_TRUE(proc.isEmpty());
    EXPECT_EQ(resultado,
              u"O retorno da consulta da situação da NFe não traz o evento de cancelamento."_s);
    EXPECT_FALSE(QFile::exists(arquivo));

    // Events that inherit the answer's namespace; the cancellation is chosen over a correction.
    const auto proc_ = [&j](const char *tpEvento) {
        return u"<procEventoNFe versao=\"1.00\"><evento versao=\"1.00\"><infEvento><chNFe>"_s +
               j.chaveAcesso + u"</chNFe><tpEvento>"_s + QLatin1String(tpEvento) +
               u"</tpEvento></infEvento></evento><retEvento versao=\"1.00\"><infEvento>"
               "<cStat>135</cStat></infEvento></retEvento></procEventoNFe>"_s;
    };
    RespostaRoteirizada herdado;
    herdado.tipo = RespostaRoteirizada::Tipo::Documento;
    herdado.documento =
        (u"<retConsSitNFe xmlns=\"http://www.portalfiscal.inf.br/nfe\" "
         "versao=\"4.00\"><tpAmb>1</tpAmb><cStat>101</cStat><xMotivo>Cancelada"
         "</xMotivo><chNFe>"_s +
         j.chaveAcesso + u"</chNFe>"_s + proc_("110110") + proc_("110111") + u"</retConsSitNFe>"_s)
            .toUtf8();
    c.autoridade.roteiro(QLatin1String(kConsultaProtocolo), herdado);
    GravaDistribuicaoEventoNFe(c.dm, u"SP"_s, 1, c.autoridade.certificadoCliente(), u"4.00"_s,
                               j.chaveAcesso, proc, resultado);
    EXPECT_EQ(resultado, u"101"_s);
    EXPECT_TRUE(proc.startsWith(u"<?xml version=\"1.0\" encoding=\"UTF-8\" ?><procEventoNFe "
                                "xmlns=\"http://www.portalfiscal.inf.br/nfe\""_s))
        << proc.toStdString();
    const DocumentoXml doc = DocumentoXml::le(proc.toUtf8());
    ASSERT_TRUE(doc.valido());
    EXPECT_EQ(TextoFilhoXml(doc.raiz(), "tpEvento"), u"110111"_s);
    EXPECT_EQ(Cancelamento::bytes(arquivo), proc.toUtf8());
}

TEST(NFeCancelamento, TheProcessedEventCanBeWhatIsPostedToVelnora)
{
    Cancelamento c;
    c.parametro("UPDATE NFE_PARAMETROS SET VELNORA_ATIVA = 'S', TIPO_ARQ_CANCELAMENTO = 2");
    const JanelaCancelamentoNFe j = c.autorizada();
    QString status;
    c.cancela(j, status);
    ASSERT_EQ(c.postagens->size(), 1);
    const DocumentoVelnora &d = c.postagens->first();
    const QString arquivo =
        c.pastaCanc() + u"DISTRIB_PROCEVENTONFE/ProcEventoNFe_"_s + j.chaveAcesso + u".xml"_s;
    EXPECT_EQ(d.arquivo, arquivo);
    EXPECT_TRUE(d.xml.contains(u"<procEventoNFe"_s));
    EXPECT_EQ(d.xml.toUtf8(), Cancelamento::bytes(arquivo));
}

TEST(NFeCancelamento, TheOutcomeIsRecordedEvenWhenTheFilesCannotBeWritten)
{
    Cancelamento c;
    // A file where the folder should be: neither file can be written under it.
    const QString bloqueio = c.pasta.path() + u"/bloqueio"_s;
    QFile arquivo(bloqueio);
    ASSERT_TRUE(arquivo.open(QIODevice::WriteOnly));
    arquivo.close();
    c.parametro("UPDATE NFE_PARAMETROS SET PATHXML_CANCELAMENTO = ?", {bloqueio + u"/"_s});
    const JanelaCancelamentoNFe j = c.autorizada();
    QString status;
    const ResultadoCancelamentoNFe r = c.cancela(j, status);

    EXPECT_EQ(status, u"135"_s);
    EXPECT_TRUE(r.limpaPesquisa);
    EXPECT_EQ(c.texto(j.chaveAcesso, "NFE_STATUS_RET_CANC"), u"135"_s);
    EXPECT_EQ(c.texto(j.chaveAcesso, "NFE_PROTOCOLO_NFE_CANC").size(), 15);
    ASSERT_EQ(c.log.linhas.size(), 5) << c.log.linhas.join(u'\n').toStdString();
    EXPECT_TRUE(c.log.linhas[0].startsWith(u"ERRO ao gravar o arquivo do cancelamento da NFe: "_s));
    EXPECT_TRUE(c.log.linhas[1].startsWith(u"ERRO ao gravar o arquivo do cancelamento da NFe: "_s));
    EXPECT_TRUE(c.log.linhas[2].startsWith(u"Cancelamento da NFe executado com sucesso : "_s));
}

TEST(NFeCancelamento, APortalFailureNeverStopsTheCancellation)
{
    Cancelamento c;
    c.parametro("UPDATE NFE_PARAMETROS SET VELNORA_ATIVA = 'S', TIPO_ARQ_CANCELAMENTO = 0");
    // No portal client can be made: the failure goes to the portal's log.
    instalaClienteVelnora(
        []() -> std::unique_ptr<ClienteVelnora> { throw Error(u"cliente indisponível"_s); });
    const JanelaCancelamentoNFe j = c.autorizada();
    QString status;
    const ResultadoCancelamentoNFe r = c.cancela(j, status);
    instalaClienteVelnora({});
    EXPECT_EQ(status, u"135"_s);
    EXPECT_TRUE(r.limpaPesquisa);
    EXPECT_EQ(c.texto(j.chaveAcesso, "NFE_STATUS_RET_CANC"), u"135"_s);
    const QDir logs(homePath(u"Logs_Velnora"_s));
    const QStringList arquivos = logs.entryList(QDir::Files);
    ASSERT_EQ(arquivos.size(), 1);
    QFile f(logs.filePath(arquivos.constFirst()));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QString texto = QString::fromLatin1(f.readAll());
    EXPECT_TRUE(texto.contains(u"Falha na chamada da fun"_s)) << texto.toStdString();
    EXPECT_TRUE(texto.contains(u"cliente indispon"_s)) << texto.toStdString();
    EXPECT_TRUE(texto.contains(j.chaveAcesso.trimmed())) << texto.toStdString();
}

namespace {

// A processed event batch answering one event, as the authority writes it.
QByteArray loteComEvento(const QString &chave, const char *tpEvento, int cStat)
{
    return (u"<retEnvEvento xmlns=\"http://www.portalfiscal.inf.br/nfe\" versao=\"1.00\">"
            "<idLote>1</idLote><tpAmb>1</tpAmb><verAplic>SP_EVENTOS</verAplic><cOrgao>35</cOrgao>"
            "<cStat>128</cStat><xMotivo>Lote de Evento Processado</xMotivo>"
            "<retEvento versao=\"1.00\"><infEvento><tpAmb>1</tpAmb><verAplic>SP_EVENTOS"
            "</verAplic><cOrgao>35</cOrgao><cStat>%1</cStat><xMotivo>Evento registrado"
            "</xMotivo><chNFe>%2</chNFe><tpEvento>%3</tpEvento><nSeqEvento>1</nSeqEvento>"
            "<dhRegEvento>2024-05-06T09:10:11-03:00</dhRegEvento><nProt>135240000099999</nProt>"
            "</infEvento></retEvento></retEnvEvento>"_s)
        .arg(cStat)
        .arg(chave, QLatin1String(tpEvento))
        .toUtf8();
}

} // namespace

TEST(NFeCancelamento, AnAnswerAboutAnotherKeyOrEventCancelsNothing)
{
    struct Caso {
        const char *nome;
        bool outraChave;
        const char *tpEvento;
    };
    for (const Caso &caso : {Caso{"135 de outra chave", true, "110111"},
                             Caso{"135 de outro evento da chave", false, "110110"}}) {
        SCOPED_TRACE(caso.nome);
        Cancelamento c;
        const JanelaCancelamentoNFe j = c.autorizada();
        const JanelaCancelamentoNFe outra = c.autorizada();
        RespostaRoteirizada documento;
        documento.tipo = RespostaRoteirizada::Tipo::Documento;
        documento.documento =
            loteComEvento(caso.outraChave ? outra.chaveAcesso : j.chaveAcesso, caso.tpEvento, 135);
        c.autoridade.roteiro(QLatin1String(kRecepcaoEvento), documento);
        QString status = u"antes"_s;
        EXPECT_THROW(c.cancela(j, status), Error);
        EXPECT_NE(status, u"135"_s);
        for (const QString &chave : {j.chaveAcesso, outra.chaveAcesso}) {
            EXPECT_TRUE(c.coluna(chave, "NFE_STATUS_RET_CANC").isNull());
            EXPECT_TRUE(c.coluna(chave, "NFE_PROTOCOLO_NFE_CANC").isNull());
        }
        EXPECT_FALSE(c.log.linhas.join(u'\n').contains(u"executado com sucesso"_s));
        // The answer is kept all the same, for whoever looks into it.
        EXPECT_TRUE(QFile::exists(c.pastaCanc() + u"RETCANC_"_s + j.chaveAcesso + u".xml"_s));
    }
}

TEST(NFeCancelamento, ARefusedBatchKeepsTheAuthoritysCodeAndReason)
{
    Cancelamento c;
    const JanelaCancelamentoNFe j = c.autorizada();
    RespostaRoteirizada documento;
    documento.tipo = RespostaRoteirizada::Tipo::Documento;
    documento.documento =
        "<retEnvEvento xmlns=\"http://www.portalfiscal.inf.br/nfe\" versao=\"1.00\">"
        "<idLote>1</idLote><tpAmb>1</tpAmb><verAplic>SP_EVENTOS</verAplic><cOrgao>35</cOrgao>"
        "<cStat>215</cStat><xMotivo>Rejeicao: Falha no schema XML</xMotivo></retEnvEvento>";
    c.autoridade.roteiro(QLatin1String(kRecepcaoEvento), documento);
    QString status;
    const ResultadoCancelamentoNFe r = c.cancela(j, status);

    EXPECT_EQ(status, u"215"_s);
    EXPECT_FALSE(r.limpaPesquisa);
    EXPECT_EQ(c.texto(j.chaveAcesso, "NFE_STATUS_RET_CANC"), u"215"_s);
    EXPECT_EQ(c.texto(j.chaveAcesso, "NFE_MOTIVO_RET_CANC"), u"Rejeicao: Falha no schema XML"_s);
    EXPECT_EQ(c.texto(j.chaveAcesso, "NFE_PROTOCOLO_NFE_CANC"), QString());
    EXPECT_EQ(c.log.linhas, linhasErro(u"Rejeicao: Falha no schema XML"_s));
}
