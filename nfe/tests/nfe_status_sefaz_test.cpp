/*
 * Checks the status panel's behaviour without a network: what it shows, when it asks about
 * contingency, and what it writes back to NFE_STATUS. Two doubles feed it, a scripted component
 * for NF-e queries and a scripted transport for MDF-e ones, and each test sets their answers
 * before calling an action on StatusSefaz. Message boxes are captured by ScriptedMessages, which
 * has to exist before the action that opens them. The later tests cover the panel's hide counter,
 * the restart of lot numbers, the chain of NF-e windows and the certificate expiry warnings.
 */
#include "nfe/status_sefaz.h"

#include "commercial/commercial_schema.h"
#include "framework/app/app_schema.h"
#include "framework/core/errors.h"
#include "framework/core/text_scrambler.h"
#include "framework/db/ry_application_context.h"
#include "framework/testing/scripted_messages.h"
#include "framework/testing/test_database.h"
#include "nfe/nfe_schema.h"
#include "nfe/nfe_status_service.h"
#include "nfe/tdm_nfe.h"
#include "nfe/tests/nfe_test_support.h"
#include "nfe/tests/support/nfe_util_double.h"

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
        // Counted before the throw, so an attempt that fails is included.
        ++calls;
        if (unreachable)
            throw tarvo::Error(u"Couldn't connect to server"_s);
        RetConsStatServ r;
        r.cStat = cStat;
        // Only 107 is worded as a working service; any other code reads as stopped.
        r.xMotivo = cStat == 107 ? u"Serviço em Operação"_s : u"Paralisado"_s;
        r.dhRecbto = u"2026-12-16T21:05:10-03:00"_s;
        r.tMed = 1;
        return r;
    }
};

// The data module and the panel are held by pointer because they are built in the constructor
// body, once the rows they work on exist. The panel is declared after the module and the service
// it refers to, so it is destroyed before them.
struct Fixture {
    TestDatabase t{
        {app::registerAppSchema, commercial::registerCommercialSchema, registerNfeSchema}};
    std::unique_ptr<TdmNFe> dm;
    ScriptedStatus service;
    tarvo::nfe::testing::NFeUtilRoteirizado componente;
    QTemporaryDir pasta;
    std::unique_ptr<StatusSefaz> status;
    int repaints = 0;

    Fixture(const char *operation = "1")
    {
        t.db().exec(u"INSERT INTO NFE_STATUS (COD_DIV_PADRAO, AMBIENTE, TIPO_OPERACAO, "
                    "TIPO_OPERACAO_MDFE) VALUES (1, '2', ?, '1')"_s,
                    {QString::fromLatin1(operation)});
        // The MDF-e address is a placeholder for the row: ScriptedStatus ignores the request it is
        // given and opens no connection.
        t.db().exec(u"INSERT INTO NFE_PARAMETROS (NFE_COD_DIV, UF_EMISSAO, "
                    "URL_STATUS_SERVICO_MDFE, PATHXML_STATUS_SERVICO) VALUES (1, 'SP', "
                    "'http://127.0.0.1:9/mdfe', ?)"_s,
                    {pasta.path() + u"/"_s});
        // The nickname MARIA is what the certificate messages open with, once
        // PosicionaEmpresaUsuario has selected company 1 and user 5.
        t.db().exec(u"INSERT INTO TUSUARIOS (COD_EMPRESA, COD_USER, NOME, APELIDO) "
                    "VALUES (1, 5, 'MARIA SILVA', 'MARIA')"_s);
        dm = std::make_unique<TdmNFe>(t.db());
        dm->DataModuleCreate();
        dm->PosicionaEmpresaUsuario(1, 5);
        status = std::make_unique<StatusSefaz>(*dm, &service);
        status->AoMudarPainel = [this] { ++repaints; };
    }
    // A column name cannot be a bound parameter, so it is joined into the SQL text. Pass only
    // literal column names.
    QString operacao(const char *column = "TIPO_OPERACAO")
    {
        return t.db()
            .scalar(u"SELECT "_s + QString::fromLatin1(column) + u" FROM NFE_STATUS"_s)
            .toString();
    }
};

} // namespace

// The fixture starts in contingency, "2", and ends in normal mode, "1". A working service takes
// the user out of contingency without a question.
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
              u"Última Exec/Tempo Resp(seg) : \r\n   2026-12-16T21:05:10-03:00    /  1"_s);
    EXPECT_EQ(f.status->valores.TipoEmissaoNFe, 1);
    EXPECT_EQ(p.mensagem, u"       Mensagem : \r\nServiço em Operação"_s);
    EXPECT_EQ(p.cor, CorStatusSefaz::FonteBarra);
    EXPECT_EQ(f.operacao(), u"1"_s);
    // The query starts the hide counter at 1; ControlaStatusSEFAZ carries it on from there.
    EXPECT_EQ(f.status->FContadorStatus, 1);
    EXPECT_GE(f.repaints, 2); // "Consultando...." first, then the answer
}

TEST(NFeStatusSefaz, ContingencyQuestionAnsweredByScript)
{
    const struct {
        bool yes;
        const char *type;
        int emissao;
    } cases[] = {{true, "2", 2}, {false, "1", 1}};
    for (const auto &c : cases) {
        Fixture f;
        // 5002 is in the range for failed connections, so the panel shows the general connection
        // message as the reason. The component's own error text appears only in the question.
        f.componente.roteiro().statusCodigo = 5002;
        f.componente.roteiro().statusErro = u"Couldn't connect to server"_s;
        ScriptedMessages boxes;
        c.yes ? boxes.answerYes() : boxes.answerNo();
        f.status->actStatusExecute();
        ASSERT_EQ(boxes.count(), 1);
        EXPECT_EQ(boxes.last().text,
                  u"Não foi possível estabelecer conexão com o SEFAZ. \r\n\r\nMsg Org:"
                  "Erro na chamada do WS de consulta de status ...\r\rCouldn't connect to server"
                  "\r\n\r\nDeseja entrar em modo de contingência?"_s);
        // No is the default button, so confirming the box without choosing does not start
        // contingency.
        EXPECT_EQ(boxes.last().defaultButton, MessageButton::No);
        EXPECT_EQ(f.operacao(), QString::fromLatin1(c.type));
        // Declining contingency issues normally: no contingency type or justification left.
        EXPECT_EQ(f.status->valores.TipoEmissaoNFe, c.emissao);
        EXPECT_EQ(f.status->valores.JustificativaContingenciaNFe.isEmpty(), !c.yes);
        const PainelStatusSefaz &p = f.status->Painel();
        if (c.yes) {
            EXPECT_EQ(p.status, u"Status de Operação NFe :          \r\n      CONTINGÊNCIA"_s);
            EXPECT_EQ(p.cor, CorStatusSefaz::Vermelho);
            EXPECT_EQ(p.tamanhoFonte, 9);
            // The clock is not fixed in this test, so only the frame around the time is compared:
            // the heading, the T between date and time, and a response time of 0.
            EXPECT_TRUE(p.ultimaExecucao.startsWith(u"Última Exec/Tempo Resp(seg) : \r\n   "_s));
            EXPECT_TRUE(p.ultimaExecucao.contains(u"T"_s));
            EXPECT_TRUE(p.ultimaExecucao.endsWith(u"    /  0"_s));
            EXPECT_EQ(p.mensagem, u"Motivo Contingência : \r\nFalha na tentativa de consumir o "
                                  "WS (problema de conexão/rede)"_s);
        } else {
            EXPECT_EQ(p.status, u"Status de Operação NFe :          \r\n           Normal"_s);
            // After a refusal the panel keeps its headings, but the time and the message are
            // reduced to a single space.
            EXPECT_EQ(p.ultimaExecucao, u"Última Exec/Tempo Resp(seg) : \r\n "_s);
            EXPECT_EQ(p.mensagem, u"       Mensagem : \r\n "_s);
            EXPECT_EQ(p.cor, CorStatusSefaz::FonteBarra);
        }
    }
}

// A missing address, code 5201, is not a connection failure, yet it leads to the same question and
// the same switch to mode "2".
TEST(NFeStatusSefaz, NoAuthoriserAddressAsksAboutContingency)
{
    Fixture f;
    f.componente.roteiro().statusCodigo = 5201;
    f.componente.roteiro().statusErro = u"Endereço não configurado"_s;
    ScriptedMessages boxes;
    boxes.answerYes();
    f.status->actStatusExecute();
    ASSERT_EQ(boxes.count(), 1);
    EXPECT_TRUE(boxes.last().text.contains(u"Endereço não configurado"_s));
    EXPECT_EQ(f.operacao(), u"2"_s);
    // The recorded call starts with the authoriser and then the state. Here both are SP, while in
    // SVC mode the same state gives SVC-AN|SP.
    EXPECT_EQ(f.componente.roteiro().chamadas.value(0), u"ConsultarStatusServico(SP|SP|2||4.00)"_s);
}

// In SVC mode neither a working service (107) nor a disabled one (114) opens a box. Both leave the
// stored mode at "3", unlike contingency, which a 107 ends.
TEST(NFeStatusSefaz, SvcMode)
{
    const struct {
        int cStat;
        CorStatusSefaz colour;
        const char *text;
    } cases[] = {
        {107, CorStatusSefaz::FonteBarra,
         "Status de Operação NFe :          \r\n       SVC - Normal"},
        {114, CorStatusSefaz::Vermelho, "Status de Operação NFe : \r\n SVC - Desabilitado"},
    };
    for (const auto &c : cases) {
        Fixture f("3");
        f.componente.roteiro().statusCodigo = c.cStat;
        ScriptedMessages boxes;
        f.status->actStatusExecute();
        EXPECT_TRUE(boxes.empty());
        EXPECT_EQ(f.status->Painel().status, QString::fromUtf8(c.text));
        EXPECT_EQ(f.status->Painel().cor, c.colour);
        EXPECT_EQ(f.operacao(), u"3"_s);
        EXPECT_EQ(f.status->valores.TipoEmissaoNFe, 6); // SP's SVC is SVC-AN
        EXPECT_TRUE(f.componente.roteiro().chamadas.value(0).startsWith(
            u"ConsultarStatusServico(SVC-AN|SP|"_s));
    }
}

// The MDF-e query uses the scripted transport, and its error leads to the same kind of question.
// Accepting changes TIPO_OPERACAO_MDFE alone, so NF-e emission stays in normal mode.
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
    // An MDF-e query does not start the hide counter, unlike the NF-e one, which sets it to 1.
    EXPECT_EQ(f.status->FContadorStatus, 0);
}

TEST(NFeStatusSefaz, MissingServicesStopBeforeAnyQuery)
{
    Fixture f;
    // An empty factory takes away the NF-e component, and the nullptr below takes away the MDF-e
    // transport. Each action then stops with one information box, two in all, and the panel is
    // never shown.
    instalaFabricaNFeUtil({});
    StatusSefaz status(*f.dm, nullptr);
    ScriptedMessages boxes;
    status.actStatusExecute();
    status.actStatusMDFeExecute();
    EXPECT_EQ(boxes.count(), 2);
    EXPECT_EQ(boxes.last().icon, MessageIcon::Information);
    EXPECT_FALSE(status.Painel().visivel);
}

// The query leaves the counter at 1. Ticks 1 to 28 keep the panel visible, and the 29th hides it
// and sets the counter to 0.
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
    // At 0 the counter is stopped, so a further tick must not start it again.
    f.status->ControlaStatusSEFAZ();
    EXPECT_EQ(f.status->FContadorStatus, 0);
}

TEST(NFeStatusSefaz, LotIdsAbove9500Restart)
{
    Fixture f;
    // The limit itself is kept: 9500 stays, while 9501 and 12000 go back to 1. Branches 2 to 4 are
    // used because the fixture already has a row for branch 1.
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
    // Starting the chain also restarts high lot numbers: 9600 is above 9500 and becomes 1.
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
    // TfrmConsultarRetorno sets no mark of its own, yet it opens only once. The R must therefore
    // be cleared when it is used, or the chain would open the same window again and again.
    EXPECT_EQ(opened, (QStringList{u"TfrmEnviarLote"_s, u"TfrmConsultarRetorno"_s}));

    // No mark: the chain stops.
    opened.clear();
    f.status->AbreJanelaModal = [&](const QString &form) { opened << form; };
    f.status->actGerarExecute();
    EXPECT_EQ(opened, QStringList{u"TfrmGerarNFe"_s});
}

// ---------------------------------------------------------------- certificate validity

namespace {

// Days are counted from the test's fixed date, and zero or a negative number means expired. The
// icon is compared only when a message is expected.
struct CertCase {
    int days;
    const char *expected; // empty: no message
    MessageIcon icon;
};

} // namespace

// From 1 to 30 days left gives a warning with the number of days, 31 gives nothing, and 0 or less
// reports the certificate as expired with an error icon.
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
    const QDate today(2026, 6, 10);
    for (const CertCase &c : cases) {
        Fixture f;
        // The clock stands at 08:00 and the certificate ends at 12:00. With 0 days it still counts
        // as expired four hours early, because dates are compared and not times. With 30 days the
        // validity reads 10/07/2026 12:00:00.
        f.t.db().setFixedClock(QDateTime(today, QTime(8, 0)));
        f.componente.roteiro().certificadoTitular = u"DISTRIBUIDORA TESTE"_s;
        f.componente.roteiro().certificadoValidade =
            today.addDays(c.days).toString(u"dd/MM/yyyy"_s) + u" 12:00:00"_s;
        // The spaces around the path are deliberate: the recorded call shows that it is trimmed
        // before the component receives it.
        f.t.db().exec(u"UPDATE NFE_PARAMETROS SET PATH_CERTIFICADO_DIGITAL = ' /certs/a1.pfx '"_s);
        ScriptedMessages boxes;
        f.status->VerificaValidadeCertificado();
        EXPECT_EQ(f.componente.roteiro().chamadas.value(0),
                  u"LocalizarCertificado(/certs/a1.pfx)"_s);
        if (QByteArray(c.expected).isEmpty()) {
            EXPECT_TRUE(boxes.empty()) << c.days;
        } else {
            ASSERT_EQ(boxes.count(), 1) << c.days;
            EXPECT_EQ(boxes.last().text, QString::fromUtf8(c.expected));
            EXPECT_EQ(boxes.last().icon, c.icon);
        }
    }
}

// With no path stored the check ends before it calls the component, so a branch without a
// certificate gets no message.
TEST(NFeStatusSefaz, CertificateCheckSkipsWithoutPathAndReportsAnUnusableOne)
{
    Fixture f;
    ScriptedMessages boxes;
    f.status->VerificaValidadeCertificado();
    EXPECT_TRUE(boxes.empty());
    EXPECT_TRUE(f.componente.roteiro().chamadas.isEmpty());

    f.t.db().exec(u"UPDATE NFE_PARAMETROS SET PATH_CERTIFICADO_DIGITAL = '/certs/a1.pfx'"_s);
    // The first check may have left the parameters open with the old row. Closing the dataset
    // makes the next check read the path just stored.
    f.dm->adodts_NFEParametros.Close();
    // When the component reports that it cannot use the certificate, its message is shown
    // unchanged with an error icon, and no expiry is worked out.
    f.componente.roteiro().certificadoCodigo = 6010;
    f.componente.roteiro().certificadoMensagem = u"A senha não abre o certificado."_s;
    f.status->VerificaValidadeCertificado();
    ASSERT_EQ(boxes.count(), 1);
    EXPECT_EQ(boxes.last().icon, MessageIcon::Error);
    EXPECT_EQ(boxes.last().text, u"A senha não abre o certificado."_s);
}

// The status query itself opens no box here, so the single one comes from the certificate check
// that follows it: from 10/06/2026 to 20/06/2026 is 10 days, inside the 30-day warning.
TEST(NFeStatusSefaz, StatusQueryEndsWithTheCertificateCheck)
{
    Fixture f;
    f.t.db().setFixedClock(QDateTime(QDate(2026, 6, 10), QTime(8, 0)));
    f.componente.roteiro().certificadoValidade = u"20/06/2026 12:00:00"_s;
    f.t.db().exec(u"UPDATE NFE_PARAMETROS SET PATH_CERTIFICADO_DIGITAL = '/certs/a1.pfx'"_s);
    ScriptedMessages boxes;
    f.status->actStatusExecute();
    ASSERT_EQ(boxes.count(), 1);
    EXPECT_TRUE(boxes.last().text.contains(u"vencerá daqui 10 dias"_s));
}
