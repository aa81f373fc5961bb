/*
 * Follows a discount release from the window that grants it to the dialogs that ask for its
 * password. The first window records a release for a customer and a price list and can reveal a
 * token; the dialog accepts that token only for the same customer and list and until its last
 * valid day. A further dialog for zero stock compares a fixed password. User, connection, clock
 * and record of refusals are shared by the process, so the fixture sets them up before each test
 * and puts them back afterwards.
 */
#include "sales/ui/frm_lib_desc_lista.h"
#include "sales/ui/frm_ped_desbloquear_lista.h"

#include "commercial/commercial_schema.h"
#include "framework/app/app_schema.h"
#include "framework/app/usage_log.h"
#include "framework/core/password_hash.h"
#include "framework/db/database.h"
#include "framework/db/ry_application_context.h"
#include "framework/testing/layout_check.h"
#include "framework/testing/scripted_messages.h"
#include "framework/testing/test_database.h"
#include "inventory/inventory_schema.h"
#include "pricing/pricing_schema.h"
#include "sales/liberacao_desconto_lista.h"
#include "sales/pedido_estado.h"
#include "sales/sales_schema.h"
#include "sales/senhas_liberacao.h"
#include "sales/ui/frm_desbloquear_estoq_zer.h"
#include "stock/stock_schema.h"

#include <gtest/gtest.h>

#include <QAbstractItemModel>
#include <QComboBox>
#include <QCoreApplication>
#include <QDateEdit>
#include <QDir>
#include <QImage>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>

using namespace tarvo;
using namespace tarvo::sales;
using namespace Qt::StringLiterals;
using tarvo::testing::ScriptedMessages;
using tarvo::testing::TestDatabase;

namespace {

// Company 1 on 18/12/2026: supervisor 1 grants releases up to 5 %, seller 2 does not; customer
// 10 "MERCADO"; lists "L1" and "L2".
struct Fixture {
    using R = app::ResultadoLiberacao;
    TestDatabase t{{app::registerAppSchema, commercial::registerCommercialSchema,
                    inventory::registerInventorySchema, stock::registerStockSchema,
                    sales::registerSalesSchema, pricing::registerPricingSchema}};
    db::Database &db = t.db();
    ScriptedMessages boxes;
    // Initialised before the constructor body runs, so it keeps the limits in force before they
    // are lowered; the destructor restores them.
    PasswordHashLimits limites = passwordHashLimits();
    // The time the token checker sees. It stands still unless a test moves it.
    qint64 agora = 0;

    Fixture()
    {
        setPasswordHashLimits(minimumPasswordHashLimits());
        app::registerUsageLogRoutines();
        db::TRyApplicationContext::ResetForTesting();
        db::TRyApplicationContext::SetConnections(&db);
        db::TRyApplicationContextCompanyData company;
        company.companyCode = 1;
        db::TRyApplicationContext::SetCompanyData(company);
        usuario(1);
        // The checker outlives the fixture while this function reads a member of it, so the
        // destructor has to replace the clock before the fixture goes away.
        VerificacaoSenhasLiberacaoDesconto().setClock([this] { return agora; });
        VerificacaoSenhasLiberacaoDesconto().forgetRefusals();
        // Expiry is judged against this date, which keeps the results the same on whatever day the
        // tests run.
        db.setFixedClock(QDateTime(QDate(2026, 12, 18), QTime(10, 30)));
        db.exec(u"INSERT INTO TUSUARIOS (COD_EMPRESA, COD_USER, NOME, DESC_FORA_LISTA,"
                " DESC_FORA_LISTA_PERCENT_MAX) VALUES (1, 1, 'SUPERVISOR', 'S', 5),"
                " (1, 2, 'VENDEDOR', 'N', 0)"_s);
        // The trailing spaces in the first name are intended: the window is expected to show it
        // trimmed.
        db.exec(u"INSERT INTO TCLIENTES (COD_EMP, COD_CLI, NOME_FANTASIA) VALUES"
                " (1, 10, 'MERCADO  '), (1, 20, 'PADARIA')"_s);
        db.exec(u"INSERT INTO VD_LISTAPRECO (COD_EMP, COD_LSTPRC, DESCRICAO) VALUES"
                " (1, 'L1', 'LISTA UM'), (1, 'L2', 'LISTA DOIS')"_s);
    }
    ~Fixture()
    {
        VerificacaoSenhasLiberacaoDesconto().forgetRefusals();
        VerificacaoSenhasLiberacaoDesconto().setClock({});
        db::TRyApplicationContext::SetConnections(nullptr);
        db::TRyApplicationContext::ResetForTesting();
        setPasswordHashLimits(limites);
    }
    // Sets only who is logged in; the right to grant and the maximum percentage are in the
    // TUSUARIOS rows. Call it before janela, so that the window is opened by the intended user.
    void usuario(int codigo)
    {
        db::TRyApplicationContextUserData user;
        user.companyCode = 1;
        user.userCode = codigo;
        user.name = codigo == 1 ? u"SUPERVISOR"_s : u"VENDEDOR"_s;
        db::TRyApplicationContext::SetUserData(user);
    }
    // Loads the customer's releases before showing the window, as the tests read its fields and
    // buttons straight away.
    std::unique_ptr<TfrmLibDescLista> janela(int cliente = 10)
    {
        auto w = std::make_unique<TfrmLibDescLista>(db);
        obj_Liberac lib;
        lib.COD_CLI = cliente;
        w->CarregaLiberacoesCliente(lib);
        w->show();
        return w;
    }
    // The percentage is typed with a decimal comma, as on screen. List 0 is L1 and list 1 is L2,
    // and the index is set each time, so an earlier choice in the window does not carry over.
    void inclui(TfrmLibDescLista &w, const QString &percentual, int lista = 0)
    {
        w.cboCodLista->setCurrentIndex(lista);
        w.mskDescPerc->setText(percentual);
        w.btnIncluir->click();
    }
    // Moves the clock on by 60 000 before asking, so no two checks made through here fall on the
    // same instant.
    R verifica(int cliente, const QString &lista, const QString &token)
    {
        agora += 60'000;
        return VerificaSenhaLiberacao(db, 1, cliente, lista, token);
    }
};

} // namespace

TEST(TfrmLibDescLista, RecordsShowsAndRefusesAsTheWindowSays)
{
    Fixture f;
    auto w = f.janela();
    EXPECT_EQ(w->windowTitle(), u":: Liberação de Desconto Fora da Lista de Preço ::"_s);
    EXPECT_EQ(w->edtCodCliente->text(), u"10"_s);
    EXPECT_EQ(w->edtNomeCliente->text(), u"MERCADO"_s);
    EXPECT_FALSE(w->btnExibeSenha->isEnabled());
    EXPECT_EQ(w->cboDescLista->count(), 2);
    // The two boxes move together: picking the second description must bring up code L2 in the
    // other one.
    w->cboDescLista->setCurrentIndex(1);
    EXPECT_EQ(w->cboCodLista->currentText(), u"L2"_s);

    struct Case {
        QString percentual;
        QStringList mensagens;
        QString campo;
    } refusals[] = {
        {u"0"_s, {u"Percentual de desconto deve ser maior que 0"_s}, u"0"_s},
        {u"7"_s,
         {u"Desconto aplicado maior que o desconto permitido pelo usuário!\r"
          "Percentual maximo permitido: 5,00"_s},
         u"5,00"_s},
    };
    // Both refusals leave the table empty but treat the field differently. The 0 stays as typed,
    // while 7 exceeds the supervisor's limit of 5 and is replaced by "5,00".
    for (const Case &c : refusals) {
        f.boxes.clear();
        f.inclui(*w, c.percentual);
        EXPECT_EQ(f.boxes.texts(), c.mensagens) << c.percentual.toStdString();
        EXPECT_EQ(w->mskDescPerc->text(), c.campo);
        EXPECT_EQ(w->cdsRegistros.RecordCount(), 0);
    }

    f.boxes.clear();
    f.inclui(*w, u"0,50"_s);
    EXPECT_TRUE(f.boxes.empty());
    ASSERT_EQ(w->cdsRegistros.RecordCount(), 1);
    EXPECT_EQ(w->cdsRegistros.FieldByName(u"VALIDO"_s).AsString(), u"S"_s);
    // "0,50" must be stored as 0.5; a comma read wrongly would give 50 or 0.
    EXPECT_DOUBLE_EQ(w->cdsRegistros.FieldByName(u"PERC_DESC_FORA_LISTA"_s).AsFloat(), 0.5);
    EXPECT_EQ(w->cdsRegistros.FieldByName(u"USUARIO_LIBERACAO"_s).AsString(), u"SUPERVISOR"_s);
    QStringList titulos;
    for (int c = 0; c < w->grdRegistros->model()->columnCount(); ++c)
        titulos << w->grdRegistros->model()->headerData(c, Qt::Horizontal).toString();
    EXPECT_EQ(titulos, (QStringList{u"Dt Liberação"_s, u"Cód. Lista"_s, u"Dt Expiração"_s,
                                    u"Dt Uso"_s, u"Usuário Liberação"_s, u"Usuário Uso"_s,
                                    u"VALIDO"_s, u"% Aplicado"_s}));

    // The token stays hidden until "Exibe Senha", and hides again.
    EXPECT_EQ(w->edt_senha->echoMode(), QLineEdit::Password);
    EXPECT_TRUE(w->btnExibeSenha->isEnabled());
    w->btnExibeSenha->click();
    EXPECT_EQ(w->btnExibeSenha->text(), u"Oculta Senha"_s);
    EXPECT_EQ(w->edt_senha->echoMode(), QLineEdit::Normal);
    const QString token = w->edt_senha->text();
    // The check uses L1, the list inclui picks by default. Being granted does not use the release
    // up, because the next inclusion is still refused as pending.
    EXPECT_EQ(f.verifica(10, u"L1"_s, token), Fixture::R::Concedida);
    w->btnExibeSenha->click();
    EXPECT_EQ(w->btnExibeSenha->text(), u"Exibe Senha"_s);
    EXPECT_EQ(w->edt_senha->echoMode(), QLineEdit::Password);

    f.boxes.clear();
    f.inclui(*w, u"1"_s);
    EXPECT_EQ(f.boxes.texts(), QStringList{u"Já existe uma liberação pendente"_s});
    EXPECT_EQ(w->cdsRegistros.RecordCount(), 1);

    f.boxes.clear();
    // Removing asks no question. Once the only release is gone there is no token to reveal, and a
    // second removal gets a message instead.
    w->btnRemover->click();
    EXPECT_TRUE(f.boxes.empty());
    EXPECT_EQ(w->cdsRegistros.RecordCount(), 0);
    EXPECT_FALSE(w->btnExibeSenha->isEnabled());
    w->btnRemover->click();
    EXPECT_EQ(f.boxes.texts(), QStringList{u"Não existe nenhuma liberação pendendete!"_s});
}

TEST(TfrmLibDescLista, OnlyGrantingUsersSeeTokensAndOthersCannotRemove)
{
    Fixture f;
    // Stored directly through the routine, not the window, so the test holds the first token
    // without having to reveal it.
    const QString primeiro = IncluiLiberacao(f.db, 1, 10, u"L1"_s, 1, QDate(2026, 12, 31), 2);
    f.usuario(2);
    {
        // The block destroys the seller's window before the supervisor's is opened.
        auto w = f.janela();
        EXPECT_FALSE(w->btnExibeSenha->isEnabled()) << "a seller never sees the token";
        w->btnRemover->click();
        EXPECT_EQ(f.boxes.count(), 1);
        EXPECT_EQ(w->cdsRegistros.RecordCount(), 1);
    }
    // A granting user reopening the window gets a new token; the first stops working.
    f.usuario(1);
    auto w = f.janela();
    ASSERT_TRUE(w->btnExibeSenha->isEnabled());
    EXPECT_TRUE(w->edt_senha->text().isEmpty());
    w->btnExibeSenha->click();
    const QString novo = w->edt_senha->text();
    // The release itself stays, but opening the window as a granting user has changed its token:
    // the old one is refused and the new one granted for the same customer and list.
    EXPECT_NE(novo, primeiro);
    EXPECT_EQ(f.verifica(10, u"L1"_s, primeiro), Fixture::R::Recusada);
    EXPECT_EQ(f.verifica(10, u"L1"_s, novo), Fixture::R::Concedida);
}

TEST(Tfrm_Ped_Desbloquear_Lista, GrantsOnlyTheCustomersTokenOfTheListWhileValid)
{
    Fixture f;
    // The last valid day is the 18th, so the same token passes on the 18th and fails on the 19th.
    const QString token = IncluiLiberacao(f.db, 1, 10, u"L1"_s, 1, QDate(2026, 12, 18), 2);
    // Customer 20 gets a release of their own on the same list. The "another customer" case
    // therefore fails because the token is not theirs, not for want of a release.
    IncluiLiberacao(f.db, 1, 20, u"L1"_s, 1, QDate(2026, 12, 31), 2);
    // All cases share the same liberacaoLista. In "another list" only lista changes to L2, so a
    // refusal there must come from that value.
    struct Case {
        const char *name;
        int cliente;
        QString lista;
        QString liberacaoLista;
        QDate hoje;
        QString digitada;
        bool concede;
        QStringList mensagens;
    } cases[] = {
        {"blank",
         10,
         u"L1"_s,
         u"L1"_s,
         QDate(2026, 12, 18),
         u" "_s,
         false,
         {u"Senha não preenchida"_s}},
        {"another customer",
         20,
         u"L1"_s,
         u"L1"_s,
         QDate(2026, 12, 18),
         token,
         false,
         {u"Senha Inválida"_s}},
        {"another list",
         10,
         u"L2"_s,
         u"L1"_s,
         QDate(2026, 12, 18),
         token,
         false,
         {u"Senha Inválida"_s}},
        {"expired yesterday",
         10,
         u"L1"_s,
         u"L1"_s,
         QDate(2026, 12, 19),
         token,
         false,
         {u"Senha Inválida"_s}},
        {"the customer's token", 10, u"L1"_s, u"L1"_s, QDate(2026, 12, 18), token, true, {}},
    };
    for (const Case &c : cases) {
        f.boxes.clear();
        // The checker's clock and the database clock are separate: this one moves steadily
        // forward, while the date below is set from the case.
        f.agora += 60'000;
        f.db.setFixedClock(QDateTime(c.hoje, QTime(9, 0)));
        // Starts as true so that clearing it on show can be seen. The dialog writes its answer
        // through this reference, so the variable is declared before it and outlives it.
        bool liberado = true;
        Tfrm_Ped_Desbloquear_Lista w(f.db, liberado);
        EXPECT_EQ(w.windowTitle(), u":: Desbloquear preço abaixo da lista ::"_s);
        w.PreparaConferenciaSenha(c.cliente, c.lista, c.liberacaoLista);
        w.show();
        EXPECT_FALSE(liberado) << "showing clears the flag";
        w.edtSenha->setText(c.digitada);
        w.btnConfirmar->click();
        EXPECT_EQ(liberado, c.concede) << c.name;
        EXPECT_EQ(f.boxes.texts(), c.mensagens) << c.name;
        // Only a blank entry keeps the dialog open for another try. A wrong password closes it
        // just as a right one does, and the flag is what tells the two apart.
        EXPECT_EQ(w.isVisible(), c.mensagens == QStringList{u"Senha não preenchida"_s}) << c.name;
    }
    // Cancel after a grant in an earlier showing clears the flag.
    bool liberado = true;
    // The dialog is not shown this time, so the flag cannot have been cleared by showing.
    Tfrm_Ped_Desbloquear_Lista w(f.db, liberado);
    w.btnCancelar->click();
    EXPECT_FALSE(liberado);
}

// The stored and typed passwords differ only in the case of the first letter, so the dialog may
// grant only if case is ignored. The answer comes back in the order state passed to it.
TEST(Tfrm_DesbloquearEstoqZer, ThePasswordTypedInLowerCaseIsComparedInUpperCase)
{
    Fixture f;
    f.db.exec(u"INSERT INTO VD_PARAMETRO (FLAG_CUSTO, BLOQ_PED_ESTQ_ZER) VALUES (0, 'S')"_s);
    DefineSenhaLiberacao(f.db, SenhaLiberacao::EstoqueZerado, u"Libera 1"_s);
    // The refusals are kept in one shared instance, so those left by an earlier test are dropped
    // before this dialog is tried.
    SenhasLiberacao::instancia().esqueceRecusas();
    EstadoPedido estado;
    Tfrm_DesbloquearEstoqZer w(f.db, estado);
    w.show();
    w.edtSenha->setText(u"libera 1"_s);
    w.btnConfirmar->click();
    EXPECT_TRUE(f.boxes.empty());
    EXPECT_TRUE(estado.DesbloqueioEstoque);
}

TEST(TfrmLibDescLista, Picture)
{
    Fixture f;
    // A release is stored beforehand so that the pictured grid has a row in it.
    IncluiLiberacao(f.db, 1, 10, u"L2"_s, 1, QDate(2026, 12, 31), 2.5);
    auto w = f.janela();
    w->resize(1280, 720);
    bool liberado = false;
    Tfrm_Ped_Desbloquear_Lista senha(f.db, liberado);
    senha.show();
    for (auto [janela, nome] :
         {std::pair<QWidget *, const char *>{w.get(), "liberacao_desconto_lista"},
          {&senha, "desbloqueio_preco_lista"}}) {
        QCoreApplication::processEvents();
        const QImage shot = janela->grab().toImage();
        // An image narrower than the size hint would mean the controls had been squeezed.
        EXPECT_GE(shot.width(), janela->sizeHint().width()) << nome;
        tarvo::testing::expectFitsClerkScreens(janela, QString::fromLatin1(nome));
        tarvo::testing::salvaFoto(shot, QString::fromLatin1(nome));
    }
    EXPECT_TRUE(f.boxes.empty());
}
