#include "nfe/mdfe_servicos.h"
#include "nfe/nfe_schema_validator.h"
#include "nfe/nfe_xml_signer.h"
#include "nfe/tests/fuso_da_maquina.h"
#include "nfe/tests/mdfe_fixture.h"
#include "nfe/tests/support/test_pki.h"

#include <QTimeZone>

#include <thread>

#include <gtest/gtest.h>

using namespace tarvo;
using namespace tarvo::nfe;
using namespace tarvo::nfe::testing;
using namespace Qt::StringLiterals;

namespace {

QString pendente(MdfeFixture &x, int romid)
{
    return u"MDFEPENDE_"_s + x.chave(romid) + u".xml"_s;
}

} // namespace

TEST(MdfeEsquema, DocumentoAssinadoValidoComTextosEscapados)
{
    MdfeFixture x;
    x.db().exec(u"UPDATE LG_VEICULO SET VEICULO_TERCEIROS = 'S', DOC_PROPRIETARIO = ?,"
                " RNTRC_PROPRIETARIO = '12345678', NOME_PROPRIETARIO = ?, IE_PROPRIETARIO ="
                " 'ISENTO', UF_PROPRIETARIO = 'SP', TIPO_PROPRIETARIO = 1"_s,
                {u"52998224725"_s, u"Silva & Filhos Transportes"_s});
    const int carga = x.addCarga(15, {100, 200});
    x.db().exec(u"UPDATE LG_ROMANEIO SET PRODPRED_TIPOCARGA = '05', PRODPRED_DESCPROD ="
                " 'BISCOITOS', PRODPRED_NCM = '19053100'"_s);
    x.gera();
    const QByteArray doc = x.documento(carga);
    ASSERT_TRUE(doc.contains("<xNome>Silva &amp; Filhos Transportes</xNome>")) << doc.data();

    QTemporaryDir pasta;
    const QString pfx = pasta.filePath(u"a1.pfx"_s);
    QFile f(pfx);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(testPki().clientPkcs12);
    f.close();
    const QByteArray assinado = AssinaElementoXml(doc, u"infMDFe"_s, pfx, testPki().password);
    const ValidacaoEsquema v = ValidaEsquemaXml(
        assinado, QStringLiteral(TARVO_MDFE_SCHEMAS_TESTE) + u"/mdfe_v3.00.xsd"_s);
    EXPECT_EQ(v.situacao, ValidacaoEsquema::Situacao::Valido) << v.detalhe.toStdString();

    // The schema does refuse a broken manifest.
    QByteArray errado = assinado;
    errado.replace("<modal>1</modal>", "<modal>9</modal>");
    EXPECT_EQ(ValidaEsquemaXml(errado, QStringLiteral(TARVO_MDFE_SCHEMAS_TESTE) +
                                           u"/mdfe_v3.00.xsd"_s)
                  .situacao,
              ValidacaoEsquema::Situacao::Invalido);
}

// --- Status.

TEST(MdfeStatus, ServicoEmOperacaoVoltaAoNormal)
{
    MdfeFixture x;
    x.valores.TipoEmissaoMDFe = 2;
    x.valores.JustificativaContingenciaMDFe = u"falha anterior"_s;
    const StatusMDFe s = x.servicos.ConsultaStatusServicoMDFe(1);
    EXPECT_TRUE(s.erro.isEmpty());
    EXPECT_EQ(s.motivo, u"Serviço em Operação"_s);
    EXPECT_EQ(s.tMed, u"2"_s);
    EXPECT_EQ(s.dhRecbto, u"2026-12-16T21:05:10-03:00"_s);
    EXPECT_EQ(x.valores.TipoEmissaoMDFe, 1);
    EXPECT_TRUE(x.valores.JustificativaContingenciaMDFe.isEmpty());
    EXPECT_TRUE(x.arquivo(u"RETSTATUSSERVICOMDFE.xml"_s, "status").contains("<cStat>107</cStat>"));
    EXPECT_EQ(x.componente.roteiro().chamadas.first(), u"ConsultaStatusServico(RS|SP|2)"_s);
}

TEST(MdfeStatus, FalhaEntraEmContingenciaEGravaArquivoFechado)
{
    MdfeFixture x;
    x.componente.roteiro().status = {108, u"Serviço Paralisado Momentaneamente"_s};
    const StatusMDFe s = x.servicos.ConsultaStatusServicoMDFe(1);
    EXPECT_EQ(s.erro, u"Erro na chamada do WS de consulta de status ...\r\rServiço Paralisado "
                      "Momentaneamente"_s);
    EXPECT_EQ(s.tMed, u"0"_s);
    EXPECT_EQ(s.motivo, u"Falha por Rejeição de tentativa de consumir o WS"_s);
    EXPECT_EQ(s.dhRecbto, u"31/05/2024 14:05:09"_s);
    EXPECT_EQ(x.valores.TipoEmissaoMDFe, 2);
    EXPECT_EQ(x.valores.JustificativaContingenciaMDFe, u"Serviço Paralisado Momentaneamente"_s);
    const QString arquivo =
        QString::fromUtf8(x.arquivo(u"RETSTATUSSERVICOMDFE.xml"_s, "status"));
    EXPECT_TRUE(arquivo.startsWith(u"<?xml version=\"1.0\" encoding=\"UTF-8\" ?><retConsStatServMDFe "
                                   "xmlns=\"http://www.portalfiscal.inf.br/mdfe\" versao=\"3.00\">"
                                   "<tpAmb>2</tpAmb><cStat>108</cStat>"
                                   "<xMotivo>Servico Paralisado Momentaneamente</xMotivo>"_s))
        << arquivo.toStdString();
    EXPECT_TRUE(arquivo.endsWith(u"<tMed>1</tMed></retConsStatServMDFe>"_s));
}

TEST(MdfeStatus, FalhaSemPastaAindaRelataErro)
{
    MdfeFixture x;
    x.db().exec(u"UPDATE NFE_PARAMETROS SET PATHXML_STATUS_SERVICO = '/nao/existe/'"_s);
    x.componente.roteiro().status = {5003, u"Tempo esgotado"_s};
    const StatusMDFe s = x.servicos.ConsultaStatusServicoMDFe(1);
    EXPECT_FALSE(s.erro.isEmpty());
    ASSERT_EQ(x.caixas.count(), 1);
    EXPECT_EQ(x.caixas.last().text, u"Problemas com configuração dos diretórios da filial padrão. "
                                    "Verifique os parâmetros da filial!"_s);
}

TEST(MdfeStatus, VerificaPerguntaContingenciaETipoDoisMesmoComNao)
{
    MdfeFixture x;
    x.componente.roteiro().status = {5001, u"Sem conexão"_s};
    RotulosStatusMDFe rotulos;
    x.servicos.AoMostrarStatus = [&](const RotulosStatusMDFe &r) { rotulos = r; };
    x.caixas.answerNo();
    x.servicos.VerificaStatusMDFe(0);
    EXPECT_TRUE(x.caixas.last().text.endsWith(u"Deseja entrar em modo de contingência?"_s));
    EXPECT_FALSE(rotulos.contingencia);
    EXPECT_TRUE(rotulos.status.endsWith(u"Normal"_s));
    EXPECT_EQ(x.db().scalar(u"SELECT TIPO_OPERACAO_MDFE FROM NFE_STATUS"_s).toString(), u"1"_s);
    EXPECT_EQ(x.valores.TipoEmissaoMDFe, 2) << "the status query alone decides the emission type";

    x.caixas.answerYes();
    x.servicos.VerificaStatusMDFe(1);
    EXPECT_TRUE(rotulos.contingencia);
    EXPECT_TRUE(rotulos.status.endsWith(u"CONTINGÊNCIA"_s));
    EXPECT_EQ(rotulos.ultimaExecucao,
              u"Última Exec/Tempo Resp(seg) : \r   2024-05-31T14:05:09    /  0"_s);
    EXPECT_EQ(x.db().scalar(u"SELECT TIPO_OPERACAO_MDFE FROM NFE_STATUS"_s).toString(), u"2"_s);
}

// --- Sending.

TEST(MdfeEnvio, AutorizadoGravaProtocoloEDuplicidadeConsultaPrimeiro)
{
    MdfeFixture x;
    const int a = x.addCarga(15);
    const int b = x.addCarga(16);
    x.gera();
    const QString chaveA = x.chave(a);
    const QString chaveB = x.chave(b);
    x.componente.roteiro().envios = {{100, u"Autorizado o uso do MDF-e"_s},
                                     {204, u"Rejeição: Duplicidade de MDF-e"_s}};
    ASSERT_TRUE(x.servicos.EnviaMDFe());

    EXPECT_EQ(x.coluna(a, "MDFE_SITUACAO").toInt(), 6);
    EXPECT_EQ(x.coluna(a, "MDFE_STATUS_RET").toString(), u"100"_s);
    EXPECT_EQ(x.coluna(a, "MDFE_PROTOCOLO").toString(), u"950260000000001"_s);
    EXPECT_EQ(x.coluna(a, "MDFE_DATA_PROTOCOLO").toDateTime(),
              QDateTime(QDate(2026, 12, 16), QTime(21, 5, 10)));
    EXPECT_EQ(x.coluna(a, "MDFE_DAMDFE_IMPRESSO").toString(), u"N"_s);
    EXPECT_FALSE(x.arquivo(u"procMDFe_"_s + chaveA + u".xml"_s, "mdfe_distrib").isEmpty());

    // The 204 of a key the authority does not hold: rejected, with nulls.
    EXPECT_TRUE(x.componente.roteiro().chamadas.contains(u"ConsultaSituacao("_s + chaveB + u")"_s));
    EXPECT_EQ(x.coluna(b, "MDFE_SITUACAO").toInt(), 10);
    EXPECT_TRUE(x.coluna(b, "MDFE_PROTOCOLO").isNull());
    EXPECT_TRUE(x.coluna(b, "MDFE_DAMDFE_IMPRESSO").isNull());
    EXPECT_TRUE(x.coluna(b, "MDFE_USUARIO_REGISTRO").isNull());

    // Answered files leave the queue: the next run sends nothing.
    EXPECT_TRUE(QDir(x.pastaMdfe()).entryList({u"MDFEPENDE_*"_s}, QDir::Files).isEmpty());
    x.componente.roteiro().chamadas.clear();
    ASSERT_TRUE(x.servicos.EnviaMDFe());
    EXPECT_TRUE(x.componente.roteiro().chamadas.filter(u"Envia("_s).isEmpty());
}

TEST(MdfeEnvio, DuplicidadeDeAutorizadoNaoMexeNele)
{
    MdfeFixture x;
    const int a = x.addCarga(15);
    x.gera();
    const QString nome = pendente(x, a);
    // The file stayed in the queue (an older version of the program, or a copy put back).
    const QByteArray copia = x.documento(a);
    ASSERT_TRUE(x.servicos.EnviaMDFe());
    ASSERT_EQ(x.coluna(a, "MDFE_SITUACAO").toInt(), 6);
    QFile f(x.pastaMdfe() + u"/"_s + nome);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(copia);
    f.close();

    x.componente.roteiro().envios = {{204, u"Rejeição: Duplicidade de MDF-e"_s}};
    ASSERT_TRUE(x.servicos.EnviaMDFe());
    EXPECT_EQ(x.coluna(a, "MDFE_SITUACAO").toInt(), 6);
    EXPECT_EQ(x.coluna(a, "MDFE_PROTOCOLO").toString(), u"950260000000001"_s);
    EXPECT_EQ(x.coluna(a, "MDFE_STATUS_RET").toString(), u"100"_s);
}

TEST(MdfeEnvio, SituacaoPorCodigo)
{
    const struct {
        int codigo;
        int situacao;
    } casos[] = {{105, 5}, {108, 3}, {5101, 3}, {110, 10}, {5100, 10}};
    for (const auto &c : casos) {
        SCOPED_TRACE(c.codigo);
        MdfeFixture x;
        const int a = x.addCarga(15);
        x.gera();
        x.componente.roteiro().envios = {{c.codigo, u"resposta"_s}};
        ASSERT_TRUE(x.servicos.EnviaMDFe());
        EXPECT_EQ(x.coluna(a, "MDFE_SITUACAO").toInt(), c.situacao);
        EXPECT_EQ(x.coluna(a, "MDFE_MOTIVO_RET").toString(), u"resposta"_s);
    }
}

TEST(MdfeEnvio, CertificadoRecusadoParaOEnvio)
{
    MdfeFixture x;
    x.addCarga(15);
    x.gera();
    x.componente.roteiro().certificadoCodigo = 6006;
    x.componente.roteiro().certificadoMensagem = u"senha errada "_s;
    EXPECT_FALSE(x.servicos.EnviaMDFe());
    EXPECT_EQ(x.caixas.last().text,
              u"Erro ao procurar certificado digital! Não é possível prosseguir com o envio dos "
              "MDFes! Msg.Original: senha errada"_s);
    EXPECT_TRUE(x.componente.roteiro().chamadas.filter(u"Envia("_s).isEmpty());
}

// --- Closing and cancellation.

TEST(MdfeEncerramento, PorCodigoComHoraNoFusoDoEstado)
{
    MdfeFixture x;
    const int a = x.addCarga(15);
    const int b = x.addCarga(16);
    const int c = x.addCarga(17);
    x.gera();
    ASSERT_TRUE(x.servicos.EnviaMDFe());
    x.db().exec(u"UPDATE LG_ROMANEIO SET MDFE_SITUACAO = 7"_s);
    x.db().exec(u"UPDATE TDIVISAO SET UF = 'MS'"_s);
    x.db().exec(u"INSERT INTO T_ESTADOS (SIGLA, DESCRICAO, COD_IBGE) VALUES ('MS', 'MS', 50)"_s);
    x.componente.roteiro().encerramentos = {{135, u"Evento registrado"_s},
                                            {203, u"Rejeição: emitente não habilitado"_s},
                                            {638, u"Outra"_s}};
    x.carregaParametros();
    x.servicos.EncerraMDFe(1, 1);

    EXPECT_EQ(x.coluna(a, "MDFE_SITUACAO").toInt(), 8);
    EXPECT_FALSE(x.coluna(a, "MDFE_PROTOCOLO_ENCERRAMENTO").isNull());
    EXPECT_FALSE(x.arquivo(u"procEventoMDFe_"_s + x.chave(a) + u".xml"_s, "mdfe_encerrados")
                     .isEmpty());
    EXPECT_EQ(x.coluna(b, "MDFE_SITUACAO").toInt(), 9);
    EXPECT_TRUE(x.coluna(b, "MDFE_PROTOCOLO_ENCERRAMENTO").isNull());
    EXPECT_EQ(x.coluna(b, "MDFE_RETORNO_ENCERRAMENTO").toString(),
              u"Rejeição: emitente não habilitado"_s);
    EXPECT_EQ(x.coluna(c, "MDFE_SITUACAO").toInt(), 7) << "638 changes nothing";

    const QString chamada = x.componente.roteiro().chamadas.filter(u"Encerramento("_s).first();
    EXPECT_TRUE(chamada.endsWith(u"|2024-05-31|50|3550308|2024-05-31T13:05:09-04:00)"_s))
        << chamada.toStdString();
}

// The server's clock as the database gives it (no zone) is the issuer's wall clock: the same
// closing and cancellation times on a machine in any zone.
TEST(MdfeEncerramento, EventosComAHoraDoServidorEmQualquerFusoDaMaquina)
{
    for (const char *tz : tarvo::nfe::testing::kFusosDaMaquina) {
        SCOPED_TRACE(tz);
        tarvo::nfe::testing::FusoDaMaquina fuso(tz);
        MdfeFixture x;
        const int a = x.addCarga(15);
        x.gera();
        ASSERT_TRUE(x.servicos.EnviaMDFe());
        x.db().setFixedClock(QDateTime(QDate(2024, 5, 31), QTime(14, 5, 9)));
        x.db().exec(u"UPDATE LG_ROMANEIO SET MDFE_SITUACAO = 7"_s);
        x.db().exec(u"UPDATE TDIVISAO SET UF = 'AM'"_s);
        x.db().exec(
            u"INSERT INTO T_ESTADOS (SIGLA, DESCRICAO, COD_IBGE) VALUES ('AM', 'AM', 13)"_s);
        x.componente.roteiro().encerramentos = {{135, u"Evento registrado"_s}};
        x.carregaParametros();
        x.servicos.EncerraMDFe(1, 1);
        const QStringList chamadas = x.componente.roteiro().chamadas.filter(u"Encerramento("_s);
        ASSERT_EQ(chamadas.size(), 1);
        EXPECT_TRUE(chamadas.first().endsWith(u"|2024-05-31T14:05:09-04:00)"_s))
            << chamadas.first().toStdString();
        x.servicos.CancelaMDFe(x.chave(a), u"950260000000001"_s, u"CARGA DEVOLVIDA AO DEPOSITO"_s,
                               u"SP"_s);
        const QStringList cancelamentos =
            x.componente.roteiro().chamadas.filter(u"Cancelamento("_s);
        ASSERT_EQ(cancelamentos.size(), 1);
        EXPECT_TRUE(cancelamentos.first().contains(u"2024-05-31T14:05:09-03:00"_s))
            << cancelamentos.first().toStdString();
    }
}

// On a machine whose clock is UTC or Tokyo's, the embedded database's clock (a moment) gives the
// closing the issuer's day and time: 02:34 UTC of 31/12 is 23:34 of 30/12 in São Paulo.
TEST(MdfeEncerramento, DiaEHoraDoEmitenteComORelogioEmUtcOuToquio)
{
    for (const char *tz : {"UTC", "Asia/Tokyo"}) {
        SCOPED_TRACE(tz);
        tarvo::nfe::testing::FusoDaMaquina fuso(tz);
        MdfeFixture x;
        const int a = x.addCarga(15);
        x.gera();
        ASSERT_TRUE(x.servicos.EnviaMDFe());
        x.db().setFixedClock(QDateTime::fromString(u"2026-12-31T02:34:00Z"_s, Qt::ISODate));
        x.db().exec(u"UPDATE LG_ROMANEIO SET MDFE_SITUACAO = 7"_s);
        x.componente.roteiro().encerramentos = {{135, u"Evento registrado"_s}};
        x.carregaParametros();
        x.servicos.EncerraMDFe(1, 1);
        const QStringList chamadas = x.componente.roteiro().chamadas.filter(u"Encerramento("_s);
        ASSERT_EQ(chamadas.size(), 1);
        EXPECT_TRUE(chamadas.first().contains(u"|2026-12-30|"_s)) << chamadas.first().toStdString();
        EXPECT_TRUE(chamadas.first().endsWith(u"|2026-12-30T23:34:00-03:00)"_s))
            << chamadas.first().toStdString();
        x.servicos.CancelaMDFe(x.chave(a), u"950260000000001"_s, u"CARGA DEVOLVIDA AO DEPOSITO"_s,
                               u"SP"_s);
        const QStringList cancelamentos =
            x.componente.roteiro().chamadas.filter(u"Cancelamento("_s);
        ASSERT_EQ(cancelamentos.size(), 1);
        EXPECT_TRUE(cancelamentos.first().contains(u"2026-12-30T23:34:00-03:00"_s))
            << cancelamentos.first().toStdString();
    }
}

TEST(MdfeCancelamento, LinhasDeLogPorCodigo)
{
    const struct {
        int codigo;
        const char *linha;
        int situacao;
    } casos[] = {{135, "Justificativa : CARGA DEVOLVIDA AO DEPOSITO", 11},
                 {136, "Resultado do cancelamento : motivo", 6},
                 {203, "REJEIÇÃO no cancelamento : motivo", 6},
                 {999, "ERRO no cancelamento : motivo", 6}};
    for (const auto &c : casos) {
        SCOPED_TRACE(c.codigo);
        MdfeFixture x;
        const int a = x.addCarga(15);
        x.gera();
        ASSERT_TRUE(x.servicos.EnviaMDFe());
        x.componente.roteiro().cancelamento = {c.codigo, u"motivo"_s};
        x.carregaParametros();
        const QString r = x.servicos.CancelaMDFe(x.chave(a), u"950260000000001"_s,
                                                 u"CARGA DEVOLVIDA AO DEPOSITO"_s, u"SP"_s);
        EXPECT_EQ(r, QString::number(c.codigo));
        EXPECT_EQ(x.painel.log.last(), QString::fromUtf8(c.linha));
        EXPECT_EQ(x.coluna(a, "MDFE_SITUACAO").toInt(), c.situacao);
        EXPECT_EQ(x.coluna(a, "MDFE_RETORNO_CANCEL").toString(), u"motivo"_s);
        EXPECT_FALSE(x.arquivo(u"RETCANCMDFe_"_s + x.chave(a) + u".xml"_s, "mdfe_cancelados")
                         .isEmpty());
        EXPECT_FALSE(x.arquivo(u"DADOS_CANCELAMENTO/DADOSMSGCANCMDFe_"_s + x.chave(a) + u".xml"_s,
                               "mdfe_cancelados")
                         .isEmpty());
        EXPECT_EQ(x.coluna(a, "MDFE_PROTOCOLO_CANCEL").isNull(), c.codigo != 135);
    }
}

// --- Two workstations.

TEST(MdfeRegistro, DuasEstacoesNaMesmaFilialUmaSoCorrida)
{
    if (!tarvo::testing::TestDatabase::onPostgres())
        GTEST_SKIP() << "two workstations need PostgreSQL";
    MdfeFixture x;
    const int a = x.addCarga(15);
    const int b = x.addCarga(16);
    x.valores.TipoEmissaoMDFe = 1;

    // While the first run sends, the other workstation starts its run of the same branch.
    QString recusa;
    bool rodou = false;
    bool primeira = true;
    x.componente.roteiro().aoEnviar = [&] {
        if (!primeira)
            return;
        primeira = false;
        std::thread outra([&] {
            auto estacao = x.f.testDatabase().openAnother(u"estacao2"_s);
            TdmNFe dm(*estacao);
            ValoresNFe valores;
            PainelMDFe painel;
            ServicosMDFe servicos(dm, valores, painel);
            try {
                servicos.RegistraMDFes(1, 1);
                rodou = true;
            } catch (const Error &e) {
                recusa = e.message();
            }
        });
        outra.join();
    };
    EXPECT_TRUE(x.servicos.RegistraMDFes(1, 1));
    EXPECT_FALSE(rodou);
    EXPECT_FALSE(recusa.isEmpty());
    const QStringList envios = x.componente.roteiro().chamadas.filter(u"Envia("_s);
    EXPECT_EQ(envios.size(), 2) << envios.join(u" "_s).toStdString();
    EXPECT_EQ(envios.filter(x.chave(a)).size(), 1);
    EXPECT_EQ(envios.filter(x.chave(b)).size(), 1);
    EXPECT_EQ(x.coluna(a, "MDFE_SITUACAO").toInt(), 6);
    EXPECT_EQ(x.coluna(b, "MDFE_SITUACAO").toInt(), 6);
}
