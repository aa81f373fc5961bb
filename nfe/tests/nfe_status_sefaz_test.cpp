#include "nfe/status_sefaz.h"

#include "commercial/commercial_schema.h"
#include "framework/app/app_schema.h"
#include "framework/core/errors.h"
#include "framework/core/text_scrambler.h"
#include "framework/db/ry_application_context.h"
#include "framework/testing/scripted_messages.h"
#include "framework/testing/test_database.h"
#include "nfe/nfe_schema.h"
#include "nfe/tdm_nfe.h"
#include "nfe/tests/nfe_test_support.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace tarvo;
using namespace tarvo::nfe;
using namespace Qt::StringLiterals;
using tarvo::nfe::testing::FakeSefaz;
using tarvo::nfe::testing::MakePkcs12;
using tarvo::nfe::testing::StatusAnswer;
using tarvo::testing::ScriptedMessages;
using tarvo::testing::TestDatabase;

namespace {

// A scripted transport: the status flow's tests need no HTTP.
class ScriptedStatus : public NfeStatusServico {
public:
    int cStat = 107;
    bool unreachable = false;
    int calls = 0;
    RetConsStatServ Consulta(const PedidoStatusServico &) override
    {
        ++calls;
        if (unreachable)
            throw tarvo::Error(u"Couldn't connect to server"_s);
        RetConsStatServ r;
        r.cStat = cStat;
        r.xMotivo = cStat == 107 ? u"Serviço em Operação"_s : u"Paralisado"_s;
        r.dhRecbto = u"2026-12-16T21:05:10-03:00"_s;
        r.tMed = 1;
        return r;
    }
};

struct Fixture {
    TestDatabase t{
        {app::registerAppSchema, commercial::registerCommercialSchema, registerNfeSchema}};
    std::unique_ptr<TdmNFe> dm;
    ScriptedStatus service;
    std::unique_ptr<StatusSefaz> status;
    int repaints = 0;

    Fixture(const char *operation = "1")
    {
        t.db().exec(u"INSERT INTO NFE_STATUS (COD_DIV_PADRAO, AMBIENTE, TIPO_OPERACAO, "
                    "TIPO_OPERACAO_MDFE) VALUES (1, '2', ?, '1')"_s,
                    {QString::fromLatin1(operation)});
        t.db().exec(u"INSERT INTO NFE_PARAMETROS (NFE_COD_DIV, UF_EMISSAO, URL_STATUS_SERVICO, "
                    "URL_STATUS_SERVICO_MDFE) VALUES (1, 'SP', 'http://127.0.0.1:9/ws', "
                    "'http://127.0.0.1:9/mdfe')"_s);
        t.db().exec(u"INSERT INTO TUSUARIOS (COD_EMPRESA, COD_USER, NOME, APELIDO) "
                    "VALUES (1, 5, 'MARIA SILVA', 'MARIA')"_s);
        dm = std::make_unique<TdmNFe>(t.db());
        dm->DataModuleCreate();
        dm->PosicionaEmpresaUsuario(1, 5);
        status = std::make_unique<StatusSefaz>(*dm, &service);
        status->AoMudarPainel = [this] { ++repaints; };
    }
    QString operacao(const char *column = "TIPO_OPERACAO")
    {
        return t.db()
            .scalar(u"SELECT "_s + QString::fromLatin1(column) + u" FROM NFE_STATUS"_s)
            .toString();
    }
};

} // namespace

TEST(NFeStatusSefaz, ServiceInOperationKeepsNormal)
{
    Fixture f("2");
    ScriptedMessages boxes;
    f.status->actStatusExecute();
    EXPECT_TRUE(boxes.empty()) << boxes.texts().join(u" | "_s).toStdString();
    const PainelStatusSefaz &p = f.status->Painel();
    EXPECT_TRUE(p.visivel);
    EXPECT_EQ(p.status, u"Status de Operação NFe :          \r\n           Normal"_s);
    EXPECT_EQ(p.ultimaExecucao,
              u"Última Exec/Tempo Resp(seg) : \r\n   16/12/2026 21:05:10    /  1"_s);
    EXPECT_EQ(p.mensagem, u"       Mensagem : \r\nServiço em Operação"_s);
    EXPECT_EQ(p.cor, CorStatusSefaz::FonteBarra);
    EXPECT_EQ(f.operacao(), u"1"_s);
    EXPECT_EQ(f.status->FContadorStatus, 1);
    EXPECT_GE(f.repaints, 2); // "Consultando...." first, then the answer
}

TEST(NFeStatusSefaz, ContingencyQuestionAnsweredByScript)
{
    const struct {
        bool yes;
        const char *type;
    } cases[] = {{true, "2"}, {false, "1"}};
    for (const auto &c : cases) {
        Fixture f;
        f.service.unreachable = true;
        ScriptedMessages boxes;
        c.yes ? boxes.answerYes() : boxes.answerNo();
        f.status->actStatusExecute();
        ASSERT_EQ(boxes.count(), 1);
        EXPECT_EQ(boxes.last().text,
                  u"Não foi possível estabelecer conexão com o SEFAZ. \r\n\r\nMsg Org:"
                  "Couldn't connect to server\r\n\r\nDeseja entrar em modo de contingência?"_s);
        EXPECT_EQ(boxes.last().defaultButton, MessageButton::No);
        EXPECT_EQ(f.operacao(), QString::fromLatin1(c.type));
        const PainelStatusSefaz &p = f.status->Painel();
        if (c.yes) {
            EXPECT_EQ(p.status, u"Status de Operação NFe :          \r\n      CONTINGÊNCIA"_s);
            EXPECT_EQ(p.cor, CorStatusSefaz::Vermelho);
            EXPECT_EQ(p.tamanhoFonte, 9);
            EXPECT_TRUE(p.ultimaExecucao.startsWith(u"Última Exec/Tempo Resp(seg) : \r\n   "_s));
            EXPECT_TRUE(p.ultimaExecucao.contains(u"T"_s));
            EXPECT_TRUE(p.ultimaExecucao.endsWith(u"    /  1"_s));
            EXPECT_TRUE(p.mensagem.startsWith(u"Motivo Contingência : \r\n"_s));
        } else {
            EXPECT_EQ(p.status, u"Status de Operação NFe :          \r\n           Normal"_s);
            EXPECT_EQ(p.ultimaExecucao, u"Última Exec/Tempo Resp(seg) : \r\n "_s);
            EXPECT_EQ(p.mensagem, u"       Mensagem : \r\n "_s);
            EXPECT_EQ(p.cor, CorStatusSefaz::FonteBarra);
        }
    }
}

TEST(NFeStatusSefaz, AgainstFakeServiceOverHttp)
{
    Fixture f;
    FakeSefaz sefaz;
    f.t.db().exec(u"UPDATE NFE_PARAMETROS SET URL_STATUS_SERVICO = ?"_s, {sefaz.url()});
    NfeStatusServicoHttp http(5000);
    StatusSefaz status(*f.dm, &http);
    ScriptedMessages boxes;

    sefaz.script(200, StatusAnswer(107, u"Serviço em Operação"_s));
    status.actStatusExecute();
    EXPECT_TRUE(boxes.empty());
    EXPECT_EQ(f.operacao(), u"1"_s);

    sefaz.script(200, StatusAnswer(108, u"Serviço Paralisado Momentaneamente"_s));
    boxes.answerYes();
    status.actStatusExecute();
    ASSERT_EQ(boxes.count(), 1);
    EXPECT_TRUE(boxes.last().text.contains(u"108 - Serviço Paralisado Momentaneamente"_s));
    EXPECT_EQ(f.operacao(), u"2"_s);
}

TEST(NFeStatusSefaz, UnconfiguredServiceIsNeverNormalWithoutAsking)
{
    Fixture f;
    f.t.db().exec(u"UPDATE NFE_PARAMETROS SET URL_STATUS_SERVICO = NULL"_s);
    ScriptedMessages boxes;
    boxes.answerYes();
    f.status->actStatusExecute();
    EXPECT_EQ(f.service.calls, 0);
    ASSERT_EQ(boxes.count(), 1);
    EXPECT_TRUE(boxes.last().text.contains(u"não configurado"_s));
    EXPECT_EQ(f.operacao(), u"2"_s);
}

TEST(NFeStatusSefaz, SvcMode)
{
    const struct {
        int cStat;
        CorStatusSefaz colour;
        const char *text;
    } cases[] = {
        {107, CorStatusSefaz::FonteBarra,
         "Status de Operação NFe :          \r\n       SVC - Normal"},
        {999, CorStatusSefaz::Vermelho, "Status de Operação NFe : \r\n SVC - Desabilitado"},
    };
    for (const auto &c : cases) {
        Fixture f("3");
        f.service.cStat = c.cStat;
        ScriptedMessages boxes;
        f.status->actStatusExecute();
        EXPECT_TRUE(boxes.empty());
        EXPECT_EQ(f.status->Painel().status, QString::fromUtf8(c.text));
        EXPECT_EQ(f.status->Painel().cor, c.colour);
        EXPECT_EQ(f.operacao(), u"3"_s);
    }
}

TEST(NFeStatusSefaz, MdfeStatusWritesItsOwnType)
{
    Fixture f;
    f.service.unreachable = true;
    ScriptedMessages boxes;
    boxes.answerYes();
    f.status->actStatusMDFeExecute();
    ASSERT_EQ(boxes.count(), 1);
    EXPECT_TRUE(boxes.last().text.startsWith(
        u"Não foi possível estabelecer conexão com o SEFAZ. \r\rMsg Org:"_s));
    EXPECT_EQ(f.operacao("TIPO_OPERACAO_MDFE"), u"2"_s);
    EXPECT_EQ(f.operacao(), u"1"_s);
    EXPECT_EQ(f.status->Painel().status,
              u"Status de Operação MDFe :          \r\n      CONTINGÊNCIA"_s);
    EXPECT_EQ(f.status->FContadorStatus, 0);
}

TEST(NFeStatusSefaz, MissingServicesStopBeforeAnyQuery)
{
    Fixture f;
    StatusSefaz status(*f.dm, nullptr);
    ScriptedMessages boxes;
    status.actStatusExecute();
    status.actStatusMDFeExecute();
    EXPECT_EQ(boxes.count(), 2);
    EXPECT_EQ(boxes.last().icon, MessageIcon::Information);
    EXPECT_FALSE(status.Painel().visivel);
}

TEST(NFeStatusSefaz, PanelHidesOnThe29thTick)
{
    Fixture f;
    ScriptedMessages boxes;
    f.status->actStatusExecute();
    for (int tick = 1; tick < 29; ++tick) {
        f.status->ControlaStatusSEFAZ();
        ASSERT_TRUE(f.status->Painel().visivel) << tick;
    }
    f.status->ControlaStatusSEFAZ();
    EXPECT_FALSE(f.status->Painel().visivel);
    EXPECT_EQ(f.status->FContadorStatus, 0);
    f.status->ControlaStatusSEFAZ();
    EXPECT_EQ(f.status->FContadorStatus, 0);
}

TEST(NFeStatusSefaz, LotIdsAbove9500Restart)
{
    Fixture f;
    f.t.db().exec(u"INSERT INTO NFE_PARAMETROS (NFE_COD_DIV, ID_ULT_LOTE) VALUES (2, 9500), "
                  "(3, 9501), (4, 12000)"_s);
    f.status->ReiniciaLoteNFe();
    const auto lot = [&](int branch) {
        return f.t.db()
            .scalar(u"SELECT ID_ULT_LOTE FROM NFE_PARAMETROS WHERE NFE_COD_DIV = ?"_s, {branch})
            .toInt();
    };
    EXPECT_EQ(lot(2), 9500);
    EXPECT_EQ(lot(3), 1);
    EXPECT_EQ(lot(4), 1);
}

TEST(NFeStatusSefaz, ActionChainFollowsTheNextStepMark)
{
    Fixture f;
    f.t.db().exec(u"UPDATE NFE_PARAMETROS SET ID_ULT_LOTE = 9600"_s);
    QStringList opened;
    QStringList marks = {u"E"_s, u"R"_s, u"I"_s, QString()};
    f.status->AbreJanelaModal = [&](const QString &form) {
        opened << form;
        f.status->valores.EtapaNFe = marks.takeFirst();
    };
    f.status->actGerarExecute();
    EXPECT_EQ(opened, (QStringList{u"TfrmGerarNFe"_s, u"TfrmEnviarLote"_s,
                                   u"TfrmConsultarRetorno"_s, u"TfrmImpressaoDANFE"_s}));
    EXPECT_EQ(f.t.db().scalar(u"SELECT ID_ULT_LOTE FROM NFE_PARAMETROS"_s).toInt(), 1);

    // A window that fails still lets the mark it set run the next step, then the error goes on.
    opened.clear();
    f.status->AbreJanelaModal = [&](const QString &form) {
        opened << form;
        if (form == u"TfrmEnviarLote"_s) {
            f.status->valores.EtapaNFe = u"R"_s;
            throw tarvo::Error(u"falhou"_s);
        }
    };
    EXPECT_THROW(f.status->actEnviarExecute(), tarvo::Error);
    EXPECT_EQ(opened, (QStringList{u"TfrmEnviarLote"_s, u"TfrmConsultarRetorno"_s}));

    // No mark: the chain stops.
    opened.clear();
    f.status->AbreJanelaModal = [&](const QString &form) { opened << form; };
    f.status->actGerarExecute();
    EXPECT_EQ(opened, QStringList{u"TfrmGerarNFe"_s});
}

// ---------------------------------------------------------------- certificate validity

namespace {

struct CertCase {
    int days;
    const char *expected; // empty: no message
    MessageIcon icon;
};

} // namespace

TEST(NFeStatusSefaz, CertificateExpiryAt30And31And0Days)
{
    const CertCase cases[] = {
        {30,
         "MARIA ATENÇÃO! O certificado digital emitido para DISTRIBUIDORA TESTE vencerá daqui 30 "
         "dias! Após o vencimento NÃO será mais possível emitir Notas Fiscais!",
         MessageIcon::Information},
        {1,
         "MARIA ATENÇÃO! O certificado digital emitido para DISTRIBUIDORA TESTE vencerá daqui 1 "
         "dias! Após o vencimento NÃO será mais possível emitir Notas Fiscais!",
         MessageIcon::Information},
        {31, "", MessageIcon::Information},
        {0, "MARIA ATENÇÃO! O certificado digital emitido para DISTRIBUIDORA TESTE está VENCIDO!",
         MessageIcon::Error},
        {-5, "MARIA ATENÇÃO! O certificado digital emitido para DISTRIBUIDORA TESTE está VENCIDO!",
         MessageIcon::Error},
    };
    QTemporaryDir dir;
    const QDate today(2026, 6, 10);
    for (const CertCase &c : cases) {
        Fixture f;
        f.t.db().setFixedClock(QDateTime(today, QTime(8, 0)));
        const QString path = dir.filePath(u"cert%1.pfx"_s.arg(c.days + 100));
        // Noon local time on the last day, so the local date is that day in any time zone.
        MakePkcs12(path, u"segredo"_s, u"DISTRIBUIDORA TESTE"_s,
                   QDateTime(today.addDays(c.days), QTime(12, 0)).toUTC());
        f.t.db().exec(u"UPDATE NFE_PARAMETROS SET PATH_CERTIFICADO_DIGITAL = ?, "
                      "SENHA_CERTIFICADO_DIGITAL = ?"_s,
                      {u"  "_s + path + u" "_s, CriptografaTexto(u"segredo"_s, u"E"_s)});
        ScriptedMessages boxes;
        f.status->VerificaValidadeCertificado();
        if (QByteArray(c.expected).isEmpty()) {
            EXPECT_TRUE(boxes.empty()) << c.days;
        } else {
            ASSERT_EQ(boxes.count(), 1) << c.days;
            EXPECT_EQ(boxes.last().text, QString::fromUtf8(c.expected));
            EXPECT_EQ(boxes.last().icon, c.icon);
        }
    }
}

TEST(NFeStatusSefaz, CertificateCheckSkipsWithoutPathAndReportsBadPassword)
{
    Fixture f;
    ScriptedMessages boxes;
    f.status->VerificaValidadeCertificado();
    EXPECT_TRUE(boxes.empty());

    QTemporaryDir dir;
    const QString path = dir.filePath(u"a1.pfx"_s);
    MakePkcs12(path, u"certa"_s, u"X"_s, QDateTime::currentDateTimeUtc().addDays(200));
    f.t.db().exec(u"UPDATE NFE_PARAMETROS SET PATH_CERTIFICADO_DIGITAL = ?, "
                  "SENHA_CERTIFICADO_DIGITAL = ?"_s,
                  {path, CriptografaTexto(u"errada"_s, u"E"_s)});
    f.dm->adodts_NFEParametros.Close();
    f.status->VerificaValidadeCertificado();
    ASSERT_EQ(boxes.count(), 1);
    EXPECT_EQ(boxes.last().icon, MessageIcon::Error);
    EXPECT_FALSE(boxes.last().text.contains(u"errada"_s));
}

TEST(NFeStatusSefaz, StatusQueryEndsWithTheCertificateCheck)
{
    Fixture f;
    QTemporaryDir dir;
    const QString path = dir.filePath(u"a1.pfx"_s);
    f.t.db().setFixedClock(QDateTime(QDate(2026, 6, 10), QTime(8, 0)));
    MakePkcs12(path, u"s"_s, u"LOJA"_s, QDateTime(QDate(2026, 6, 20), QTime(12, 0)).toUTC());
    f.t.db().exec(u"UPDATE NFE_PARAMETROS SET PATH_CERTIFICADO_DIGITAL = ?, "
                  "SENHA_CERTIFICADO_DIGITAL = ?"_s,
                  {path, CriptografaTexto(u"s"_s, u"E"_s)});
    ScriptedMessages boxes;
    f.status->actStatusExecute();
    ASSERT_EQ(boxes.count(), 1);
    EXPECT_TRUE(boxes.last().text.contains(u"vencerá daqui 10 dias"_s));
}
