#include "nfe/nfe_status_service.h"

#include "commercial/commercial_schema.h"
#include "framework/app/app_schema.h"
#include "framework/testing/scripted_messages.h"
#include "framework/testing/test_database.h"
#include "nfe/nfe_schema.h"
#include "nfe/nfe_session.h"
#include "nfe/status_sefaz.h"
#include "nfe/tdm_nfe.h"
#include "nfe/tests/fuso_da_maquina.h"
#include "nfe/tests/support/nfe_util_double.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace tarvo;
using namespace tarvo::nfe;
using namespace Qt::StringLiterals;
using tarvo::nfe::testing::NFeUtilRoteirizado;
using tarvo::testing::ScriptedMessages;
using tarvo::testing::TestDatabase;

namespace {

QByteArray leArquivo(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

struct Fixture {
    TestDatabase t{
        {app::registerAppSchema, commercial::registerCommercialSchema, registerNfeSchema}};
    TdmNFe dm{t.db()};
    NFeUtilRoteirizado componente;
    QTemporaryDir pasta;
    ValoresNFe valores;
    QString dataHora, mensagem, tempo, retorno;

    explicit Fixture(const char *operacao = "1")
    {
        t.db().exec(u"INSERT INTO NFE_STATUS (COD_DIV_PADRAO, AMBIENTE, TIPO_OPERACAO) "
                    "VALUES (1, '2', ?)"_s,
                    {QString::fromLatin1(operacao)});
        t.db().exec(u"INSERT INTO NFE_PARAMETROS (NFE_COD_DIV, UF_EMISSAO, "
                    "PATH_CERTIFICADO_DIGITAL, PATHXML_STATUS_SERVICO) "
                    "VALUES (1, 'SP', ' /certs/a1.pfx ', ?)"_s,
                    {pasta.path() + u"/"_s});
        fixaRelogioStatusNFe(QDateTime(QDate(2024, 5, 2), QTime(14, 3, 55)));
    }
    ~Fixture() { fixaRelogioStatusNFe(std::nullopt); }
    void consulta(int filial = 1)
    {
        retorno.clear();
        ConsultaStatusServicoNFe(dm, valores, dataHora, mensagem, tempo, filial, retorno);
    }
    QString arquivo() const { return pasta.filePath(u"RETSTATUSSERVICO.xml"_s); }
    QString operacao()
    {
        return t.db().scalar(u"SELECT TIPO_OPERACAO FROM NFE_STATUS"_s).toString();
    }
};

} // namespace

TEST(NFeStatusService, AuthorisersByStateAndEmissionType)
{
    Fixture normal("1");
    Fixture svc("3");
    const struct {
        const char *uf;
        const char *normal;
        const char *svc;
    } cases[] = {{"MA", "SVAN", "SVC-RS"}, {"PA", "SVRS", "SVC-AN"}, {"PI", "SVRS", "SVC-RS"},
                 {"SP", "SP", "SVC-AN"},   {"", "", "SVC-AN"},       {"XX", "XX", ""},
                 {"sp", "sp", ""}};
    for (const auto &c : cases) {
        const QString uf = QString::fromLatin1(c.uf);
        EXPECT_EQ(RetornaAutorizadorUF(normal.dm, uf, u"S"_s), QString::fromLatin1(c.normal))
            << c.uf;
        EXPECT_EQ(RetornaAutorizadorUF(svc.dm, uf, u"S"_s), QString::fromLatin1(c.svc)) << c.uf;
        // Flag "N" ignores the SVC operation.
        EXPECT_EQ(RetornaAutorizadorUF(svc.dm, uf, u"N"_s), QString::fromLatin1(c.normal)) << c.uf;
    }
    EXPECT_EQ(RetornaAutorizadorTipoEmissao(normal.dm, u"7"_s, u"MA"_s), u"SVC-RS"_s);
    EXPECT_EQ(RetornaAutorizadorTipoEmissao(normal.dm, u"6"_s, u"MA"_s), u"SVC-AN"_s);
    EXPECT_EQ(RetornaAutorizadorTipoEmissao(svc.dm, u"1"_s, u"MA"_s), u"SVAN"_s);
}

TEST(NFeStatusService, AnAnsweringAuthoriserMeansNormalEmission)
{
    Fixture f;
    f.valores.TipoEmissaoNFe = 2;
    f.valores.JustificativaContingenciaNFe = u"antiga"_s;
    f.consulta();
    EXPECT_EQ(f.valores.TipoEmissaoNFe, 1);
    EXPECT_TRUE(f.valores.JustificativaContingenciaNFe.isEmpty());
    EXPECT_EQ(f.dataHora, u"2026-12-16T21:05:10-03:00"_s);
    EXPECT_EQ(f.mensagem, u"Serviço em Operação"_s);
    EXPECT_EQ(f.tempo, u"1"_s);
    EXPECT_TRUE(f.retorno.isEmpty());
    EXPECT_EQ(leArquivo(f.arquivo()), f.componente.roteiro().statusResposta.toUtf8());
    EXPECT_EQ(f.componente.roteiro().chamadas,
              QStringList{u"ConsultarStatusServico(SP|SP|2|/certs/a1.pfx|4.00)"_s});

    // Without tMed the response time reads "1".
    f.componente.roteiro().statusResposta.replace(u"<tMed>1</tMed>"_s, QString());
    f.consulta();
    EXPECT_EQ(f.tempo, u"1"_s);
}

TEST(NFeStatusService, AFailedQueryWritesTheAnswerByHandAndMeansContingency)
{
    Fixture f;
    f.componente.roteiro().statusCodigo = 108;
    f.componente.roteiro().statusErro =
        u"Serviço Paralisado Momentaneamente (curto prazo) & sem previsão"_s;
    f.consulta();
    EXPECT_EQ(f.valores.TipoEmissaoNFe, 2);
    EXPECT_EQ(f.valores.JustificativaContingenciaNFe, f.componente.roteiro().statusErro);
    EXPECT_EQ(f.dataHora, u"02/05/2024 14:03:55"_s);
    EXPECT_EQ(f.mensagem, u"Falha por Rejeição de tentativa de consumir o WS"_s);
    EXPECT_EQ(f.tempo, u"0"_s);
    EXPECT_EQ(f.retorno, u"Erro na chamada do WS de consulta de status ...\r\r"_s +
                             f.componente.roteiro().statusErro);
    EXPECT_EQ(leArquivo(f.arquivo()),
              leArquivo(QStringLiteral(TARVO_TEST_DATA "/RETSTATUSSERVICO_108.xml")));
}

// The contingency's start is the issuer's wall clock on a machine whose clock is UTC or Tokyo's:
// 02:34 UTC of 31/12 is 23:34 of 30/12 in São Paulo.
TEST(NFeStatusService, TheContingencyStartsAtTheIssuersTimeWhateverTheMachinesZone)
{
    for (const char *tz : {"UTC", "Asia/Tokyo"}) {
        SCOPED_TRACE(tz);
        tarvo::nfe::testing::FusoDaMaquina fuso(tz);
        Fixture f;
        fixaRelogioStatusNFe(std::nullopt);
        f.t.db().setFixedClock(QDateTime::fromString(u"2026-12-31T02:34:00Z"_s, Qt::ISODate));
        f.componente.roteiro().statusCodigo = 108;
        f.consulta();
        EXPECT_EQ(f.valores.TipoEmissaoNFe, 2);
        EXPECT_EQ(f.dataHora, u"30/12/2026 23:34:00"_s);
        EXPECT_TRUE(leArquivo(f.arquivo()).contains("<dhRecbto>30/12/2026 23:34:00</dhRecbto>"));
    }
}

TEST(NFeStatusService, SvcStatesAndMisconfiguredBranches)
{
    const struct {
        int codigo;
        const char *estado;
    } cases[] = {{107, "SVC - Normal"},
                 {113, "SVC em processo de desativação - Inoperante"},
                 {114, "SVC - Desabilitado"},
                 {999, ""}};
    for (const auto &c : cases) {
        Fixture f("3");
        f.componente.roteiro().statusCodigo = c.codigo;
        f.consulta();
        EXPECT_EQ(f.retorno, QString::fromUtf8(c.estado)) << c.codigo;
        EXPECT_EQ(f.valores.TipoEmissaoNFe, 6) << c.codigo;
        EXPECT_EQ(f.tempo, u"1"_s);
    }

    Fixture semFilial;
    ScriptedMessages caixas;
    semFilial.consulta(9);
    EXPECT_EQ(caixas.texts(), QStringList{u"Filial não cadastrada para emissão de NFe"_s});
    EXPECT_TRUE(semFilial.componente.roteiro().chamadas.isEmpty());

    Fixture semPasta;
    semPasta.t.db().exec(u"UPDATE NFE_PARAMETROS SET PATHXML_STATUS_SERVICO = '/nao/existe/'"_s);
    caixas.clear();
    semPasta.consulta();
    EXPECT_EQ(caixas.texts(), QStringList{u"Problemas com configuração dos diretórios da filial "
                                          "padrão. Verifique os parâmetros da filial!"_s});
    EXPECT_EQ(caixas.last().icon, MessageIcon::Error);
    EXPECT_TRUE(semPasta.retorno.isEmpty());
    EXPECT_FALSE(QFile::exists(semPasta.arquivo()));
}

TEST(NFeStatusService, ThePanelAsksAboutContingencyAndRecordsTheMode)
{
    const struct {
        bool sim;
        const char *modo;
        int emissao;
        const char *status;
    } cases[] = {{true, "2", 2, "Status de Operação NFe :          \r      CONTINGÊNCIA"},
                 {false, "1", 1, "Status de Operação NFe :          \r           Normal"}};
    for (const auto &c : cases) {
        Fixture f;
        StatusSefaz painel(f.dm, nullptr);
        f.componente.roteiro().statusCodigo = 5002;
        f.componente.roteiro().statusErro = u"Connection refused"_s;
        ScriptedMessages caixas;
        c.sim ? caixas.answerYes() : caixas.answerNo();
        painel.AtualizaPainelStatusNFe(1);
        ASSERT_EQ(caixas.count(), 1);
        EXPECT_EQ(caixas.last().text,
                  u"Não foi possível estabelecer conexão com o SEFAZ. \r\rMsg Org:Erro na chamada "
                  "do WS de consulta de status ...\r\rConnection refused\r\rDeseja entrar em modo "
                  "de contingência?"_s);
        EXPECT_EQ(f.operacao(), QString::fromLatin1(c.modo));
        EXPECT_EQ(painel.valores.TipoEmissaoNFe, c.emissao);
        EXPECT_EQ(painel.Painel().status, QString::fromUtf8(c.status));
        if (c.sim) {
            EXPECT_EQ(painel.Painel().cor, CorStatusSefaz::Vermelho);
            EXPECT_EQ(painel.Painel().ultimaExecucao,
                      u"Última Exec/Tempo Resp(seg) : \r   2024-05-02T14:03:55    /  0"_s);
            EXPECT_EQ(painel.Painel().mensagem,
                      u"Motivo Contingência : \rFalha na tentativa de consumir o WS (problema de "
                      "conexão/rede)"_s);
        } else {
            EXPECT_TRUE(painel.valores.JustificativaContingenciaNFe.isEmpty());
            EXPECT_EQ(painel.Painel().ultimaExecucao, u"Última Exec/Tempo Resp(seg) : \r "_s);
        }
    }

    // In SVC operation 113 leaves the status label as it was and writes the mode again.
    Fixture svc("3");
    StatusSefaz painel(svc.dm, nullptr);
    svc.componente.roteiro().statusCodigo = 113;
    ScriptedMessages caixas;
    painel.AtualizaPainelStatusNFe(1);
    EXPECT_TRUE(caixas.empty());
    EXPECT_TRUE(painel.Painel().status.isEmpty());
    EXPECT_EQ(svc.operacao(), u"3"_s);
    EXPECT_EQ(painel.Painel().mensagem, u"       Mensagem : \rServiço em Operação"_s);
}
