/*
 * Drives the password release dialogs and the movement-type release against a test database, then
 * reads the outcome from the EstadoPedido flags, the scripted message boxes and SQL. The table in
 * dialogos() feeds the tests that loop over the password dialogs, and Fixture prepares the schema,
 * user, clocks and passwords they rely on. The password service is one shared instance that
 * outlives a test, so its clock and its refusals are reset on the way in and on the way out. A
 * refusal starts a wait measured on that clock, which is why tests move it between attempts.
 */
#include "sales/ui/desbloqueios_pedido.h"

#include "framework/app/app_schema.h"
#include "framework/app/usage_log.h"
#include "framework/core/environment.h"
#include "framework/core/password_hash.h"
#include "framework/db/dataset.h"
#include "framework/db/ry_application_context.h"
#include "framework/testing/layout_check.h"
#include "framework/testing/scripted_messages.h"
#include "framework/testing/test_database.h"
#include "inventory/inventory_schema.h"
#include "sales/liberacao_tipo_movimento.h"
#include "sales/pedido_estado.h"
#include "sales/sales_schema.h"
#include "sales/senhas_liberacao.h"
#include "sales/ui/frm_desbloq_ped_tp_movto.h"
#include "sales/ui/frm_desbloquear_estoq_zer.h"
#include "sales/ui/frm_ped_desbloquear.h"
#include "stock/stock_schema.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTest>
#include <QTimer>

#include <functional>
#include <memory>

using namespace tarvo;
using namespace tarvo::sales;
using namespace Qt::StringLiterals;
using tarvo::testing::ScriptedMessages;
using tarvo::testing::TestDatabase;

namespace {

using Fabrica =
    std::function<std::unique_ptr<DialogoSenhaLiberacao>(db::Database &, EstadoPedido &)>;

// Wraps the construction of D in a function returning the base type, so rows for different dialog
// classes fit in one list. D must be constructible from the database and the state, and the caller
// owns the dialog it gets.
template <typename D> Fabrica fabrica()
{
    return [](db::Database &db, EstadoPedido &estado) {
        return std::unique_ptr<DialogoSenhaLiberacao>(new D(db, estado));
    };
}

// One row per password dialog: its caption, the parameter that lets it release (and the value
// that does), its password and the flag it grants.
struct Dialogo {
    // Goes into the failure trace, and is compared with the case names of the show and cancel
    // test, which pairs its rows with these by position.
    const char *nome;
    Fabrica cria;
    QString caption;
    QString habilita; // UPDATE of VD_PARAMETRO that allows the release
    // Assignment that withdraws the permission again. Empty means that no parameter governs the
    // dialog, and the test of switched-off parameters skips that row.
    QString desabilita;
    SenhaLiberacao senha;
    // Pointer to member, so a loop can read `estado.*d.flag` without knowing which release it is
    // testing.
    bool EstadoPedido::*flag;
    // Text expected in the dialog's lblStatus.
    QString status;
};

// The rows keep a fixed order, because the show and cancel test indexes them in step with its own
// list. The list is built on the first call and lives until the program ends, so references to its
// rows stay valid.
const QList<Dialogo> &dialogos()
{
    static const QList<Dialogo> lista{
        {"estoque", fabrica<Tfrm_DesbloquearEstoqZer>(), u":: Desbloquear estoque negativo ::"_s,
         u"BLOQ_PED_ESTQ_ZER = 'S'"_s, u"BLOQ_PED_ESTQ_ZER = 'N'"_s, SenhaLiberacao::EstoqueZerado,
         &EstadoPedido::DesbloqueioEstoque, u"UF_Desbloquear"_s},
        {"cliente", fabrica<Tfrm_Ped_Desbloquear>(), u":: Desbloquear regra de crédito ::"_s,
         u"HAB_DESB_PED_CRED = 'S'"_s, u"HAB_DESB_PED_CRED = 'N'"_s, SenhaLiberacao::RegraCredito,
         &EstadoPedido::DesbloqueioCliente, u"UF_Desbloquear"_s},
        {"valor minimo", fabrica<Tfrm_DesbloquearVlrMin>(), u":: Desbloquear valor mínimo ::"_s,
         u"BLOQ_PED_VLR_MIN = 'S'"_s, u"BLOQ_PED_VLR_MIN = 'N'"_s, SenhaLiberacao::ValorMinimo,
         &EstadoPedido::DesbloqueioValorMinimo, u"UF_frm_PedDesbloquearVlrMin"_s},
        {"verba", fabrica<TfrmPedDesbloquearVerba>(),
         u":: Desbloquear venda por saldo da verba ::"_s, QString(), QString(),
         SenhaLiberacao::SaldoVerba, &EstadoPedido::DesbloqueioVerba,
         u"UF_frmPedDesbloquearVerba"_s},
        {"data de entrega", fabrica<TfrmPedDesbDtEntrega>(), u":: Desbloquear Data de Entrega ::"_s,
         u"BLOQ_DT_ENTREGA = 'S'"_s, u"BLOQ_DT_ENTREGA = NULL"_s, SenhaLiberacao::DataEntrega,
         &EstadoPedido::DesbloqueioDataEntrega, u"UF_frmPedDesbDtEntrega"_s},
        {"margem", fabrica<Tfrm_DesbloqMargLucroMin>(), u":: Desbloquear Margem Lucro Mínima ::"_s,
         u"PERC_LUCRO_MIN_PED = 0.01"_s, u"PERC_LUCRO_MIN_PED = 0"_s,
         SenhaLiberacao::MargemLucroMinima, &EstadoPedido::DesbloqueioMargem, u"UF_Desbloquear"_s},
    };
    return lista;
}

// Members are initialised in the order written: `db` refers into `t`, and `limites` reads the hash
// limits before the constructor body lowers them. Moving either would break that.
struct Fixture {
    TestDatabase t{{app::registerAppSchema, inventory::registerInventorySchema,
                    stock::registerStockSchema, sales::registerSalesSchema}};
    db::Database &db = t.db();
    ScriptedMessages boxes;
    // Limits in force before the test, put back by the destructor.
    PasswordHashLimits limites = passwordHashLimits();
    // Reading of the password service's clock. It stands still until a test adds to it, so waits
    // after a refusal are exact and cost no real time.
    qint64 agora = 0;
    EstadoPedido estado;

    Fixture()
    {
        // Lowered before the seven passwords below are stored, so that all of them are hashed
        // under the minimum limits.
        setPasswordHashLimits(minimumPasswordHashLimits());
        app::registerUsageLogRoutines();
        db::TRyApplicationContext::ResetForTesting();
        db::TRyApplicationContextCompanyData company;
        company.companyCode = 1;
        db::TRyApplicationContext::SetCompanyData(company);
        db::TRyApplicationContextUserData user;
        user.companyCode = 1;
        user.userCode = 7;
        user.name = u"ANA"_s;
        db::TRyApplicationContext::SetUserData(user);
        // The database clock is separate from `agora`. The movement-type test expects exactly this
        // moment in the release date it reads back.
        db.setFixedClock(QDateTime(QDate(2026, 12, 18), QTime(10, 30)));
        // The lambda holds `this`, so the destructor has to replace it before `agora` goes away.
        SenhasLiberacao::instancia().defineRelogio([this] { return agora; });
        SenhasLiberacao::instancia().esqueceRecusas();
        // The updates below have no WHERE and change the rows that exist, so the single parameter
        // row must be inserted first.
        db.exec(u"INSERT INTO VD_PARAMETRO (FLAG_CUSTO) VALUES (0)"_s);
        for (const Dialogo &d : dialogos()) {
            DefineSenhaLiberacao(db, d.senha, u"Libera 1"_s);
            if (!d.habilita.isEmpty())
                db.exec(u"UPDATE VD_PARAMETRO SET "_s + d.habilita);
        }
        // Differs from the password shared by the other releases, so the customer test can tell
        // which of the two a step checks.
        DefineSenhaLiberacao(db, SenhaLiberacao::ClienteInativo, u"Inativo 2"_s);
        estado.ClienteAtivo = u"S"_s;
        estado.ClienteFlagCredito = u"S"_s;
    }
    ~Fixture()
    {
        // Undoes what outlives the fixture: refusals, the clock that points into this object, the
        // application context and the hash limits.
        SenhasLiberacao::instancia().esqueceRecusas();
        SenhasLiberacao::instancia().defineRelogio({});
        db::TRyApplicationContext::ResetForTesting();
        setPasswordHashLimits(limites);
    }
    // Past any wait a refusal started.
    void esperaPassar() { agora += 60'000; }
};

// Takes each dialog through three confirms in a row: blank, wrong, then right. Only the last may
// set the flag and close the window with Accepted.
TEST(DesbloqueiosPedido, BlankWrongAndRightPasswordInEveryDialog)
{
    Fixture f;
    for (const Dialogo &d : dialogos()) {
        SCOPED_TRACE(d.nome);
        f.boxes.clear();
        // The fixture serves all the rows, so the state starts afresh and a flag granted by the
        // row before cannot pass for this one's.
        f.estado = EstadoPedido{};
        f.estado.ClienteAtivo = u"S"_s;
        f.estado.ClienteFlagCredito = u"S"_s;
        auto w = d.cria(f.db, f.estado);
        EXPECT_EQ(w->windowTitle(), d.caption);
        EXPECT_EQ(w->findChild<QLabel *>(u"lblStatus"_s)->text(), d.status);
        EXPECT_EQ(w->edtSenha->echoMode(), QLineEdit::Password);
        EXPECT_EQ(w->edtSenha->maxLength(), 30);
        w->show();

        // Spaces alone count as no password: the user is asked for one and nothing is compared.
        w->edtSenha->setText(u"   "_s);
        w->btnConfirmar->click();
        EXPECT_EQ(f.boxes.texts(), QStringList{u"Informe a senha"_s});
        EXPECT_EQ(f.boxes.last().icon, MessageIcon::Information);

        f.boxes.clear();
        // The negative-stock password is compared upper-cased, so another case is no test there.
        w->edtSenha->setText(d.senha == SenhaLiberacao::EstoqueZerado ? u"Libera 2"_s
                                                                      : u"libera 1"_s);
        w->btnConfirmar->click();
        EXPECT_EQ(f.boxes.texts(), QStringList{u"Senha inválida"_s});
        // A refusal empties the field but leaves the window open for another try.
        EXPECT_TRUE(w->edtSenha->text().isEmpty());
        EXPECT_FALSE(f.estado.*d.flag);
        EXPECT_TRUE(w->isVisible());

        // The wrong password started a wait in which even the right one would go unchecked.
        f.esperaPassar();
        f.boxes.clear();
        w->edtSenha->setText(u"Libera 1"_s);
        w->btnConfirmar->click();
        EXPECT_TRUE(f.boxes.empty());
        EXPECT_TRUE(f.estado.*d.flag);
        EXPECT_FALSE(w->isVisible());
        EXPECT_EQ(w->result(), QDialog::Accepted);
    }
    // Every stored password is a hash: none holds the typed text.
    QSqlQuery q = f.db.exec(u"SELECT * FROM VD_PARAMETRO"_s);
    ASSERT_TRUE(q.next());
    // Goes through all the columns by index, so a password column added later is covered too. The
    // index printed on failure tells which column held the text.
    for (int i = 0; i < q.record().count(); ++i)
        EXPECT_FALSE(q.value(i).toString().contains(u"Libera"_s)) << i;
}

// The password typed is the right one, so only the withdrawn parameter can stop the release.
// Confirm then gives no message, grants nothing and leaves the window open.
TEST(DesbloqueiosPedido, WithoutItsParameterConfirmDoesNothing)
{
    Fixture f;
    for (const Dialogo &d : dialogos()) {
        if (d.desabilita.isEmpty())
            continue; // the allowance release is always allowed
        SCOPED_TRACE(d.nome);
        f.db.exec(u"UPDATE VD_PARAMETRO SET "_s + d.desabilita);
        auto w = d.cria(f.db, f.estado);
        w->show();
        w->edtSenha->setText(u"Libera 1"_s);
        w->btnConfirmar->click();
        EXPECT_TRUE(f.boxes.empty());
        EXPECT_FALSE(f.estado.*d.flag);
        EXPECT_TRUE(w->isVisible());
        // Still zero: the attempt was not counted as a wrong password, so it starts no wait
        // either.
        EXPECT_EQ(SenhasLiberacao::instancia().Recusas(f.db, d.senha), 0);
    }
}

// An inactive customer is released in two steps with different passwords. At step 0 "Inativo 2"
// works and "Libera 1" is refused; at step 1 it is the other way round. An active customer with
// the credit flag needs "Libera 1" already at step 0.
TEST(DesbloqueiosPedido, TheCustomerReleaseChecksThePasswordOfTheStep)
{
    struct Caso {
        const char *ativo;
        int etapa;
        const char *flag;
        QString senha;
        // Read together with `mensagens`: false with a message is a refused password, while false
        // without one is a Confirm that did nothing.
        bool libera;
        QStringList mensagens;
    };
    const QList<Caso> casos{
        {"N", 0, "S", u"Inativo 2"_s, true, {}},
        {"N", 0, "S", u"Libera 1"_s, false, {u"Senha inválida"_s}},
        {"N", 1, "S", u"Libera 1"_s, true, {}},
        {"N", 1, "S", u"Inativo 2"_s, false, {u"Senha inválida"_s}},
        {"S", 0, "S", u"Libera 1"_s, true, {}},
        // No credit flag: nothing to check, Confirm does nothing.
        {"S", 0, "N", u"Libera 1"_s, false, {}},
    };
    Fixture f;
    for (const Caso &c : casos) {
        // Joins the inputs into a label for failures; the first case reads "N0SInativo 2".
        SCOPED_TRACE((QString::fromLatin1(c.ativo) + QString::number(c.etapa) +
                      QString::fromLatin1(c.flag) + c.senha)
                         .toStdString());
        // Two of the cases end in a refusal. Moving the clock before each case keeps the wait of
        // one from swallowing the check of the next.
        f.esperaPassar();
        f.boxes.clear();
        f.estado.DesbloqueioCliente = false;
        f.estado.ClienteAtivo = QString::fromLatin1(c.ativo);
        f.estado.EtapaDesbloqueioCliente = c.etapa;
        f.estado.ClienteFlagCredito = QString::fromLatin1(c.flag);
        Tfrm_Ped_Desbloquear w(f.db, f.estado);
        w.show();
        w.edtSenha->setText(c.senha);
        w.btnConfirmar->click();
        EXPECT_EQ(f.estado.DesbloqueioCliente, c.libera);
        EXPECT_EQ(f.boxes.texts(), c.mensagens);
    }
}

// The flag a dialog clears need not be its own. The allowance dialog clears Estoque both times,
// and the delivery date dialog clears Estoque when shown but DataEntrega when cancelled. The
// tables below pin this down for each dialog.
TEST(DesbloqueiosPedido, ShowCancelAndEscTouchTheFlagsOfTheirDialog)
{
    // What showing clears and what Cancel clears, by dialog; every other flag stays.
    struct Caso {
        const char *nome;
        QStringList limpaAoExibir;
        QStringList limpaAoCancelar;
    };
    const QList<Caso> casos{
        {"estoque", {u"Estoque"_s}, {u"Estoque"_s}},
        {"cliente", {}, {u"Cliente"_s}},
        {"valor minimo", {}, {u"ValorMinimo"_s}},
        {"verba", {u"Estoque"_s}, {u"Estoque"_s}},
        {"data de entrega", {u"Estoque"_s}, {u"DataEntrega"_s}},
        {"margem", {u"Margem"_s}, {u"Margem"_s}},
    };
    // The names are those used in the cases above. Their order here is the order in which
    // apagados() reports them, and the lists are compared in order.
    const QList<QPair<QString, bool EstadoPedido::*>> flags{
        {u"Cliente"_s, &EstadoPedido::DesbloqueioCliente},
        {u"ValorMinimo"_s, &EstadoPedido::DesbloqueioValorMinimo},
        {u"Estoque"_s, &EstadoPedido::DesbloqueioEstoque},
        {u"Verba"_s, &EstadoPedido::DesbloqueioVerba},
        {u"DataEntrega"_s, &EstadoPedido::DesbloqueioDataEntrega},
        {u"Margem"_s, &EstadoPedido::DesbloqueioMargem}};
    Fixture f;
    // Raises every flag, so that whatever the next action clears stands out.
    const auto todos = [&] {
        for (const auto &flag : flags)
            f.estado.*flag.second = true;
    };
    const auto apagados = [&] {
        QStringList lista;
        for (const auto &flag : flags)
            if (!(f.estado.*flag.second))
                lista << flag.first;
        return lista;
    };
    for (int i = 0; i < casos.size(); ++i) {
        const Caso &c = casos.at(i);
        const Dialogo &d = dialogos().at(i);
        // Stops the test if the two lists fall out of step, before one dialog is judged by the
        // expectations of another.
        ASSERT_STREQ(c.nome, d.nome);
        SCOPED_TRACE(c.nome);

        todos();
        auto w = d.cria(f.db, f.estado);
        w->show();
        EXPECT_EQ(apagados(), c.limpaAoExibir);

        // Showing may already have cleared a flag; raising them all again leaves only the effect
        // of Cancel to be seen.
        todos();
        w->edtSenha->setText(u"abc"_s);
        w->btnCancelar->click();
        EXPECT_EQ(apagados(), c.limpaAoCancelar);
        EXPECT_TRUE(w->edtSenha->text().isEmpty());
        EXPECT_FALSE(w->isVisible());

        todos();
        w->show();
        // Raised once more after the show, so what follows measures Esc alone. Unlike Cancel, Esc
        // hides the window without clearing any flag.
        todos();
        QTest::keyClick(w.get(), Qt::Key_Escape);
        EXPECT_TRUE(apagados().isEmpty());
        EXPECT_FALSE(w->isVisible());

        // Enter on the password moves on; it never confirms.
        todos();
        w->show();
        // Lowered so that a release would be visible: the password typed next is right, and an
        // Enter that confirmed would raise the flag.
        f.estado.*d.flag = false;
        w->edtSenha->setText(u"Libera 1"_s);
        QTest::keyClick(w->edtSenha, Qt::Key_Return);
        EXPECT_FALSE(f.estado.*d.flag);
        EXPECT_TRUE(w->isVisible());
        EXPECT_TRUE(f.boxes.empty());
    }
}

// The wait belongs to the password service and not to the dialog, so closing and reopening does
// not get round it.
TEST(DesbloqueiosPedido, RefusalsWaitAcrossReopenedDialogs)
{
    Fixture f;
    // Each turn builds a new dialog while the clock stands still, so the second one falls into the
    // wait of the first.
    for (int vez = 0; vez < 2; ++vez) {
        Tfrm_DesbloquearVlrMin w(f.db, f.estado);
        w.show();
        w.edtSenha->setText(u"errada"_s);
        w.btnConfirmar->click();
    }
    // The second dialog came during the wait of the first refusal: nothing was checked.
    EXPECT_EQ(f.boxes.texts(), QStringList{u"Senha inválida"_s});
    EXPECT_EQ(SenhasLiberacao::instancia().Recusas(f.db, SenhaLiberacao::ValorMinimo), 1);
    Tfrm_DesbloquearVlrMin w(f.db, f.estado);
    w.show();
    w.edtSenha->setText(u"Libera 1"_s);
    w.btnConfirmar->click();
    EXPECT_FALSE(f.estado.DesbloqueioValorMinimo);
    // This advance is enough to end the wait after a first refusal.
    f.agora += 1000;
    // The click during the wait left the typed password in the field, so it is confirmed here
    // without typing it again.
    w.btnConfirmar->click();
    EXPECT_TRUE(f.estado.DesbloqueioValorMinimo);
    // A successful release brings the count of refusals back to zero.
    EXPECT_EQ(SenhasLiberacao::instancia().Recusas(f.db, SenhaLiberacao::ValorMinimo), 0);
}

TEST(DesbloqueiosPedido, TheEntryFunctionShowsTheCallersReasonModally)
{
    Fixture f;
    QString motivoVisto;
    // The entry function blocks in the dialog's own event loop, so the steps are queued beforehand
    // and run once that loop is turning.
    QTimer::singleShot(0, [&] {
        auto *w = qobject_cast<DialogoSenhaLiberacao *>(QApplication::activeModalWidget());
        ASSERT_NE(w, nullptr);
        motivoVisto = w->lblMotivo->text();
        w->edtSenha->setText(u"Libera 1"_s);
        w->btnConfirmar->click();
    });
    ExibeDesbloqueioCliente(f.db, f.estado, u"Cliente Bloqueado por regra de Crédito"_s, nullptr);
    EXPECT_EQ(motivoVisto, u"Cliente Bloqueado por regra de Crédito"_s);
    EXPECT_TRUE(f.estado.DesbloqueioCliente);
    // The caller's reason is also kept in the audit row, after the name of the password column
    // that was used.
    EXPECT_EQ(f.db.scalar(u"SELECT ROTINA FROM TAUDITORIA_USUARIOS"_s).toString(),
              u"Liberação por senha concedida (SEN_DESB_PED_CRED): Cliente Bloqueado por regra "
              "de Crédito"_s);
}

// Covers refusal, release and cancel of the movement-type dialog, which asks for a justification
// instead of a password and writes to the order header through the dataset it is given.
TEST(DesbloqueiosPedido, MovementTypeReleaseNeedsTenCharacters)
{
    Fixture f;
    f.db.exec(u"INSERT INTO PV_PEDIDO (COD_EMP, COD_PED, PED_BLOQUEADO_TPMOVTO) VALUES"
              " (1, 10, 'S')"_s);
    db::Dataset cabecalho(f.db);
    cabecalho.setSql(u"SELECT * FROM PV_PEDIDO WHERE COD_EMP = 1 AND COD_PED = 10"_s);
    // Names the table to which the dataset writes the dialog's changes.
    cabecalho.setUpdateTable(u"PV_PEDIDO"_s);
    cabecalho.Open();
    db::TRyApplicationContextUserData usuario;
    usuario.userCode = 7;
    usuario.name = u"ANA"_s;

    TfrmDesbloqPedTpMovto w(f.db, f.estado, cabecalho, usuario);
    EXPECT_EQ(w.windowTitle(), u":: Desbloquear Tipo de Movimento ::"_s);
    EXPECT_EQ(w.edtJustif->maxLength(), 100);
    w.show();
    // Eleven characters as typed but nine without the outer spaces, and the trimmed length is what
    // counts.
    w.edtJustif->setText(u" 123456789 "_s);
    w.btnConfirmar->click();
    EXPECT_EQ(f.boxes.texts(), QStringList{u"Justificativa deve ter mais de 10 caracteres!"_s});
    EXPECT_TRUE(w.isVisible());
    EXPECT_EQ(f.db.scalar(u"SELECT PED_BLOQUEADO_TPMOVTO FROM PV_PEDIDO"_s).toString(), u"S"_s);

    f.boxes.clear();
    // Exactly ten characters, the shortest justification that is taken.
    w.edtJustif->setText(u"Autorizado"_s);
    w.btnConfirmar->click();
    EXPECT_TRUE(f.boxes.empty());
    EXPECT_FALSE(w.isVisible());
    // Read with a fresh query and not from `cabecalho`, which proves that the release reached the
    // table.
    QSqlQuery q = f.db.exec(u"SELECT NOME_USER_DESBLOQ_TPMOVTO, DT_DESBLOQ_TPMOVTO, "
                            "COD_USER_DESBLOQ_TPMOVTO, PED_BLOQUEADO_TPMOVTO, IP_DESBLOQ_TPMOVTO, "
                            "ESTACAO_DESBLOQ_TPMOVTO, JUSTIF_DESBLOQ_TPMOVTO FROM PV_PEDIDO"_s);
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toString(), u"ANA"_s);
    EXPECT_EQ(q.value(1).toDateTime(), QDateTime(QDate(2026, 12, 18), QTime(10, 30)));
    EXPECT_EQ(q.value(2).toInt(), 7);
    EXPECT_EQ(q.value(3).toString(), u"N"_s);
    // Address and station are compared with what the same helpers return here, so the test does
    // not depend on the machine.
    EXPECT_EQ(q.value(4).toString(), EnderecoIPLocal());
    EXPECT_EQ(q.value(5).toString(), EstacaoLiberacao(NomeComputador()));
    EXPECT_EQ(q.value(6).toString(), u"Autorizado"_s);

    // Raised to show that Cancel clears this flag too, along with the text.
    f.estado.DesbloqueioEstoque = true;
    TfrmDesbloqPedTpMovto outro(f.db, f.estado, cabecalho, usuario);
    outro.show();
    outro.edtJustif->setText(u"qualquer coisa"_s);
    outro.btnCancelar->click();
    EXPECT_TRUE(outro.edtJustif->text().isEmpty());
    EXPECT_FALSE(f.estado.DesbloqueioEstoque);
    EXPECT_FALSE(outro.isVisible());
}

} // namespace

// The customer and movement-type releases as a supervisor sees them, fitting a clerk's screen.
TEST(DesbloqueiosPedido, Picture)
{
    Fixture f;
    // No order is inserted, so the header is empty. That is enough here, since the dialog is only
    // shown and closed.
    db::Dataset cabecalho(f.db);
    cabecalho.setSql(u"SELECT * FROM PV_PEDIDO WHERE COD_EMP = 1 AND COD_PED = 10"_s);
    cabecalho.Open();
    Tfrm_Ped_Desbloquear cliente(f.db, f.estado);
    cliente.lblMotivo->setText(u"Cliente Bloqueado por regra de Crédito"_s);
    TfrmDesbloqPedTpMovto tipo(f.db, f.estado, cabecalho, db::TRyApplicationContextUserData{});
    // The first entry spells out the pair type, to which the braced second one is then converted.
    for (auto [dialogo, nome] :
         {std::pair<QDialog *, const char *>{&cliente, "desbloqueio_cliente"},
          {&tipo, "desbloqueio_tipo_movimento"}}) {
        dialogo->show();
        // Lets the pending show and layout events run before the window is grabbed.
        QCoreApplication::processEvents();
        const QImage shot = dialogo->grab().toImage();
        EXPECT_GE(shot.width(), dialogo->sizeHint().width()) << nome;
        tarvo::testing::expectFitsClerkScreens(dialogo, QString::fromLatin1(nome));
        tarvo::testing::salvaFoto(shot, QString::fromLatin1(nome));
        dialogo->close();
    }
    EXPECT_TRUE(f.boxes.empty());
}
