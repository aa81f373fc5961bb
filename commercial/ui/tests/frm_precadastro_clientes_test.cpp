/*
 * Exercises the pre-registration list, the approval that turns a row into a customer, the map and
 * browser actions, and the window that moves orders to another customer. Each test builds its own
 * Fixture, which seeds the database, publishes company and user in the static context and replaces
 * the modal and browser hooks with recorders, so no window waits for a user. The usual path is
 * open(), altera() to enter edit mode, decide() to fill the decision, then the save action;
 * results are read from the dataset state, the recorded messages and SQL. Hooks and context are
 * static, so the destructor has to clear them for the next test.
 */
#include "commercial/ui/frm_precadastro_clientes.h"
#include "commercial/ui/frm_substitui_vendas.h"

#include "catalogue/catalogue_schema.h"
#include "commercial/commercial_schema.h"
#include "commercial/pre_cadastro.h"
#include "commercial/ui/tests/page_image.h"
#include "framework/app/app_schema.h"
#include "framework/app/audit_log.h"
#include "framework/app/geolocalizador.h"
#include "framework/core/errors.h"
#include "framework/db/database.h"
#include "framework/db/ry_application_context.h"
#include "framework/testing/failing_table.h"
#include "framework/testing/scripted_messages.h"
#include "framework/testing/test_database.h"
#include "logistics/logistics_schema.h"
#include "sales/sales_schema.h"
#include "sales/ui/frm_cliente_cadastro.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QCoreApplication>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QSqlQuery>
#include <QTabWidget>

using namespace tarvo;
using namespace tarvo::commercial;
using namespace Qt::StringLiterals;
using tarvo::testing::FalhaAoGravar;
using tarvo::testing::ScriptedMessages;
using tarvo::testing::TestDatabase;

namespace {

// A geolocation server that answers from a script and counts the calls.
struct FakeGeo : app::Geolocalizador {
    // Returned whatever the address asked for; set it before the map action runs.
    QByteArray answer;
    int calls = 0;
    QByteArray localiza(const QString &, const QString &, const QString &, const QString &,
                        const QString &) override
    {
        // Lets a test tell a reused stored position from a new request.
        ++calls;
        return answer;
    }
};

// Company 1, user 5 ("ANA") with the rights of the pre-registration routine; sellers 7 and 8;
// customers 41, 999998 and 999999; pre-registrations 5 (not analysed), 6 (refused, synchronised)
// and 9 (authorised into customer 41).
struct Fixture {
    // The handheld configuration is the sales force's; the map reads only its identifier.
    TestDatabase t{{app::registerAppSchema, commercial::registerCommercialSchema,
                    sales::registerSalesSchema, catalogue::registerCatalogueSchema,
                    logistics::registerLogisticsSchema},
                   u"CREATE TABLE PDAS_CONFIG (COD_EMP INTEGER NOT NULL,"
                   " ID_AUTENTICACAO_CLI VARCHAR(250), PRIMARY KEY (COD_EMP))"_s};
    // Refers into `t`, so it must stay declared after it.
    db::Database &db = t.db();
    ScriptedMessages boxes;
    // Becomes null by itself if the window is destroyed elsewhere, so the destructor does not
    // delete it twice.
    QPointer<TfrmPreCadastroClientes> w;
    QList<int> clientesAbertos;
    // What to do in the customer window instead of saving it. Set it before triggering the save,
    // because the hook runs inside that call.
    std::function<void(sales::TfrmClienteCadastro &)> noCliente;
    QList<QUrl> enderecos;

    Fixture()
    {
        app::registerAuditRoutines();
        db.exec(u"INSERT INTO TMENU (SISTEMA, MENU, ITEM, DESCRICAO, ROTINA_VISIVEL, USO_ERP,"
                " PRODUTO) VALUES ('Vendas', 1, 16, 'Clientes(Pré-Cadastro)', 'S', 'S', 1)"_s);
        // The customer register's own routine too: its save checks it again.
        for (const char *rotina : {"'Vendas', 1, 16", "'Principal', 1, 6"})
            db.exec(u"INSERT INTO TUSUARIOS_MENU (COD_EMPRESA, COD_USER, SISTEMA, MENU, ITEM,"
                    " INCLUIR, ALTERAR, EXCLUIR) VALUES (1, 5, "_s +
                    QString::fromLatin1(rotina) + u", 'S', 'S', 'S')"_s);
        db.exec(u"INSERT INTO TUSUARIOS (COD_EMPRESA, COD_USER, NOME, APELIDO, ATIVO) VALUES"
                " (1, 5, 'ANA MARIA', 'ANA', 'S')"_s);
        db.exec(u"INSERT INTO TCIDADES (COD_EMP, COD_CID, DESCRICAO, UF) VALUES"
                " (1, 10, 'BOA VISTA', 'RR')"_s);
        db.exec(u"INSERT INTO VD_VENDEDOR (COD_EMP, COD_VEND, NOME, ATIVO) VALUES"
                " (1, 7, 'JOAO DA SILVA', 'S'), (1, 8, 'MARIA SOUZA', 'S')"_s);
        db.exec(u"INSERT INTO TCPG (COD_EMP, COD_PAGTO, DESCRICAO) VALUES (1, 3, '28 DIAS')"_s);
        // The two codes at the top of the range make a plain "highest code plus one" give 1000000;
        // the approval tests expect 42, the code after 41.
        for (int c : {41, 999998, 999999})
            db.exec(u"INSERT INTO TCLIENTES (COD_EMP, COD_CLI, RAZAO_SOCIAL, CEP, NUMERO) VALUES"
                    " (1, ?, ?, '01001000', '1')"_s,
                    {c, u"CLIENTE %1"_s.arg(c)});
        // The last two arguments are the decision and the synchronised flag: a null decision means
        // not analysed, "N" refused and "S" authorised.
        preCadastro(5, 7, u"11222333000181"_s, u"MERCADO NORTE LTDA"_s, QVariant(), u"N"_s);
        preCadastro(6, 8, u"22333444000190"_s, u"PADARIA CAIMBE"_s, u"N"_s, u"S"_s);
        preCadastro(9, 7, u"33444555000102"_s, u"EMPORIO MACUXI"_s, u"S"_s, u"N"_s);
        // Gives row 9 the link to a customer that an approval would leave, which the last test
        // needs for its substitution button.
        db.exec(u"UPDATE TCLIENTES_PRECADASTRO SET COD_CLI_TCLIENTES = 41,"
                " MOTIVO_N_AUTORIZADO = 'CLIENTE APROVADO PELO CREDITO' WHERE COD_CLI = 9"_s);
        // Type 'E' is listed as delivery and type 'C' as billing, one of each, so the detail test
        // finds a single entry in either list. The delivery address alone has a time window.
        db.exec(u"INSERT INTO TCLIENTES_PRECADASTRO_ENDERECOS (COD_EMP, COD_CLI, COD_ENDERECO,"
                " APELIDO, ENDERECO, NUMERO, CEP, UF, CIDADE, COD_CID, TIPO, PADRAO, ATIVO,"
                " TEMPO_SERVICO, HORARIO_ENTREGA_INI_1, HORARIO_ENTREGA_FIM_1) VALUES"
                " (1, 5, 1, 'LOJA CENTRO', 'RUA SETE DE SETEMBRO', '100', '69301000', 'RR',"
                " 'BOA VISTA', 10, 'E', 'S', 'S', 15, '08:00', '12:00'),"
                " (1, 5, 2, 'ESCRITORIO', 'AV. CAPITAO ENE GARCEZ', '20', '69301160', 'RR',"
                " 'BOA VISTA', 10, 'C', 'S', 'S', 0, NULL, NULL)"_s);

        db::TRyApplicationContext::SetConnections(&db);
        db::TRyApplicationContextCompanyData company;
        company.companyCode = 1;
        db::TRyApplicationContext::SetCompanyData(company);
        db::TRyApplicationContextUserData user;
        user.companyCode = 1;
        user.userCode = 5;
        user.name = u"ANA MARIA"_s;
        user.nickname = u"ANA"_s;
        db::TRyApplicationContext::SetUserData(user);

        // Stands in for the modal loop and runs inside the action that opens the window. Windows
        // other than the customer register pass through untouched.
        TfrmPreCadastroClientes::setExibeModal([this](QWidget &window) {
            if (auto *cliente = qobject_cast<sales::TfrmClienteCadastro *>(&window)) {
                // Opened only after the approval's commit, on a customer that exists.
                EXPECT_FALSE(db.inTransaction());
                EXPECT_EQ(count(u"SELECT COUNT(*) FROM TCLIENTES WHERE COD_CLI = ?"_s,
                                {cliente->codigoCliente()}),
                          1);
                clientesAbertos << cliente->codigoCliente();
                // With no script set, the window is saved, so an approval stands by default.
                if (noCliente)
                    noCliente(*cliente);
                else
                    cliente->actSalvarExecute();
            }
        });
        // Records the address and reports success without starting a browser.
        TfrmPreCadastroClientes::setNavegador([this](const QUrl &url) {
            enderecos << url;
            return true;
        });
    }
    ~Fixture()
    {
        // The window goes first, while the database, hooks and context it was built on still
        // exist. In a test that never called open() the pointer is null and the delete does
        // nothing.
        delete w.data();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // Both lambdas captured this fixture, so they must not outlive it.
        TfrmPreCadastroClientes::setExibeModal({});
        TfrmPreCadastroClientes::setNavegador({});
        // The installed object is a local of the test, so its registration is dropped here too.
        app::installGeolocalizador(nullptr);
        db::TRyApplicationContext::SetCompanyData({});
        db::TRyApplicationContext::SetUserData({});
        db::TRyApplicationContext::SetConnections(nullptr);
    }

    // CODIGO is written as 500 plus the row's code, so row 9 carries 509; the order literal
    // "#509#" comes from there, not from COD_CLI. The trade name is cut to 20 characters, and
    // every row shares CEP 69301000 and number 100, which the duplicate address cases rely on.
    void preCadastro(int code, int seller, const QString &cnpj, const QString &name,
                     const QVariant &decision, const QString &synced)
    {
        db.exec(u"INSERT INTO TCLIENTES_PRECADASTRO (COD_EMP, COD_CLI, COD_VEND, ID_PDA, CODIGO,"
                " CNPJ_CPF, RAZAO_SOCIAL, NOME_FANTASIA, CEP, ENDERECO, NUMERO, BAIRRO, CIDADE, UF,"
                " TELEFONE, AUTORIZADO, SINCRONIZADO, TIPO_ENDERECO, DT_HORA_CAD, IE, CPG) VALUES"
                " (1, ?, ?, 'P01', ?, ?, ?, ?, '69301000', 'RUA SETE DE SETEMBRO', '100',"
                " 'CENTRO', 'BOA VISTA', 'RR', '(95) 3224-0000', ?, ?, 'A',"
                " '15/12/2026 10:32', 'ISENTO', 3)"_s,
                {code, seller, 500 + code, cnpj, name, name.left(20), decision, synced});
    }

    // The window has no parent and belongs to the fixture through `w`, which holds one window, so
    // call this once per fixture. It is really shown because several tests check `isVisible()`,
    // which is false for children of a hidden window.
    TfrmPreCadastroClientes *open()
    {
        w = new TfrmPreCadastroClientes(db, nullptr);
        w->resize(1280, 720);
        w->show();
        QCoreApplication::processEvents();
        return w;
    }

    // Puts pre-registration `code` in edit mode.
    void altera(int code)
    {
        // A failed ASSERT in a helper returns from the helper alone; the calling test carries on
        // with the failure recorded.
        ASSERT_TRUE(w->registros().Locate(u"COD_CLI"_s, code));
        // Works for rows that are not synchronised; row 6 is refused here with a message and stays
        // in browse state.
        w->actAlterar->trigger();
        ASSERT_EQ(w->registros().State(), db::DatasetState::Edit);
    }
    void decide(const QString &decision, const QString &reason)
    {
        // Writes to the dataset, not to the widgets, so the row must already be in edit state. The
        // database changes only when the save action runs.
        w->registros().FieldByName(u"AUTORIZADO"_s).SetValue(decision);
        w->registros().FieldByName(u"MOTIVO_N_AUTORIZADO"_s).SetValue(reason);
    }

    int count(const QString &sql, const QVariantList &params = {})
    {
        // NULL reads as 0 here; use value() where a NULL has to be told from a zero.
        return db.scalar(sql, params).toInt();
    }
    QVariant value(const QString &sql, const QVariantList &params = {})
    {
        return db.scalar(sql, params);
    }

    void picture(const QString &name)
    {
        // Lets pending layout and paint events run before the window is compared.
        QCoreApplication::processEvents();
        tarvo::testing::confereJanela(w, name);
    }
};

} // namespace

TEST(TfrmPreCadastroClientes, ListsTheCompanysRowsInTheirDecisionColours)
{
    Fixture f;
    f.open();
    // The colour checks below address rows 0 to 2, so the test stops if one is absent.
    ASSERT_EQ(f.w->registros().RecordCount(), 3);
    EXPECT_FALSE(f.w->actNovo->isVisible());
    EXPECT_FALSE(f.w->actExcluir->isVisible());
    // Rows come as 5, 6 and 9: no decision gives no colour of its own, refused gives red,
    // authorised gives dark green.
    EXPECT_FALSE(f.w->CorLinha(0).isValid());
    EXPECT_EQ(f.w->CorLinha(1), QColor(Qt::red));
    EXPECT_EQ(f.w->CorLinha(2), QColor(Qt::darkGreen));
    f.picture(u"frm_precadastro_clientes"_s);

    // "Não Analisados" lists only rows with no decision; "Todos os registros" ignores it.
    f.w->cbbSituacao->setCurrentIndex(1);
    f.w->rdbOpcVendedor->click();
    // Seller 7 has rows 5 and 9, and row 9 is already authorised, so both filters together leave
    // row 5. Either filter dropped would still have to give one row, which the code check below
    // pins down.
    f.w->dblckVendedor->setCurrentIndex(f.w->dblckVendedor->findData(7));
    f.w->PesquisaPreCadastros(true);
    EXPECT_EQ(f.w->registros().RecordCount(), 1);
    EXPECT_EQ(f.w->registros().FieldByName(u"COD_CLI"_s).AsInteger(), 5);
    // The click alone repeats the search, without a call to PesquisaPreCadastros, and also resets
    // and disables the situation box.
    f.w->ckbTodosRegistros->click();
    EXPECT_EQ(f.w->registros().RecordCount(), 3);
    EXPECT_EQ(f.w->cbbSituacao->currentIndex(), 0);
    EXPECT_FALSE(f.w->cbbSituacao->isEnabled());
    EXPECT_TRUE(f.boxes.empty()) << f.boxes.texts().join(u'|').toStdString();
}

// A user who sees only his supervisors' sellers is offered the sellers of the supervisors
// granted to him in this company; a grant of another company names none here.
TEST(TfrmPreCadastroClientes, ARestrictedUserSeesHisSupervisorsSellersOfThisCompany)
{
    Fixture f;
    // Turns the restriction on for the user; the grants below then decide which sellers he is
    // offered.
    f.db.exec(u"UPDATE TUSUARIOS SET HABVISSUPER = 'S' WHERE COD_EMPRESA = 1 AND COD_USER = 5"_s);
    f.db.exec(u"UPDATE VD_VENDEDOR SET COD_SUP_VDA = 1 WHERE COD_VEND = 7"_s);
    f.db.exec(u"UPDATE VD_VENDEDOR SET COD_SUP_VDA = 2 WHERE COD_VEND = 8"_s);
    // The grant of company 2 names supervisor 1, who has seller 7; the one of company 1 names
    // supervisor 2, who has seller 8. A search that ignored the company would offer both sellers.
    f.db.exec(u"INSERT INTO TUSUARIOS_VISSUPER (COD_EMP, COD_USER, COD_SUPVDA) VALUES"
              " (2, 5, 1), (1, 5, 2)"_s);
    f.open();
    QList<int> vendedores;
    // Entries without a positive code, if there are some, are not sellers and are left out of the
    // comparison.
    for (int i = 0; i < f.w->dblckVendedor->count(); ++i)
        if (const QVariant v = f.w->dblckVendedor->itemData(i); v.isValid() && v.toInt() > 0)
            vendedores << v.toInt();
    EXPECT_EQ(vendedores, QList<int>{8});
}

// Checks both sides of the limit: a reason of 14 characters is refused and one of 15 is saved.
TEST(TfrmPreCadastroClientes, ReasonNeedsFifteenCharacters)
{
    Fixture f;
    f.open();
    f.altera(5);
    f.decide(u"N"_s, u"12345678901234"_s);
    f.w->actSalvar->trigger();
    EXPECT_EQ(
        f.boxes.texts(),
        QStringList{u"Motivo do pré-cadastro do cliente deve conter mais de 15 caracteres."_s});
    // The refused save leaves the row in edit state with the detail page in front, so the reason
    // can be corrected at once.
    EXPECT_EQ(f.w->registros().State(), db::DatasetState::Edit);
    EXPECT_EQ(f.w->pgcPrincipal->currentWidget(), f.w->tbsDetalhe);

    f.boxes.clear();
    // The row is still being edited, so changing the field is enough; no second altera() is
    // needed.
    f.w->registros().FieldByName(u"MOTIVO_N_AUTORIZADO"_s).SetValue(u"123456789012345"_s);
    f.w->actSalvar->trigger();
    EXPECT_TRUE(f.boxes.empty()) << f.boxes.texts().join(u'|').toStdString();
    EXPECT_EQ(f.value(u"SELECT AUTORIZADO FROM TCLIENTES_PRECADASTRO WHERE COD_CLI = 5"_s), u"N"_s);
    // A refusal creates no customer and opens no customer window.
    EXPECT_TRUE(f.clientesAbertos.isEmpty());
    EXPECT_EQ(f.count(u"SELECT COUNT(*) FROM TCLIENTES"_s), 3);
}

// Decision, customer 42 (skipping the reserved codes), addresses and link in one transaction;
// the customer window opens after the commit and saving it keeps the customer.
TEST(TfrmPreCadastroClientes, ApprovalCreatesTheCustomerThenOpensIt)
{
    Fixture f;
    f.open();
    f.altera(5);
    f.decide(u"S"_s, u"CREDITO CONSULTADO E APROVADO"_s);
    // Approval, commit, customer window and its save all happen inside this call, so everything
    // below sees the final state.
    f.w->actSalvar->trigger();
    EXPECT_TRUE(f.boxes.empty()) << f.boxes.texts().join(u'|').toStdString();
    EXPECT_EQ(f.clientesAbertos, QList<int>{42});
    EXPECT_EQ(f.value(u"SELECT RAZAO_SOCIAL FROM TCLIENTES WHERE COD_CLI = 42"_s),
              u"MERCADO NORTE LTDA"_s);
    // Both the delivery and the billing address of row 5 are carried over.
    EXPECT_EQ(f.count(u"SELECT COUNT(*) FROM TCLIENTES_ENDERECOS WHERE COD_CLI = 42"_s), 2);
    EXPECT_EQ(
        f.value(u"SELECT COD_CLI_TCLIENTES FROM TCLIENTES_PRECADASTRO WHERE COD_CLI = 5"_s).toInt(),
        42);
    EXPECT_EQ(f.value(u"SELECT AUTORIZADO FROM TCLIENTES_PRECADASTRO WHERE COD_CLI = 5"_s), u"S"_s);
    // The list shows the approved pre-registration alone.
    EXPECT_EQ(f.w->registros().RecordCount(), 1);
    EXPECT_EQ(f.w->registros().FieldByName(u"COD_CLI"_s).AsInteger(), 5);
}

// Leaving the customer window without saving undoes the approval: the row is not analysed
// again, the customer and its addresses are gone.
TEST(TfrmPreCadastroClientes, CancellingTheCustomerWindowUndoesTheApproval)
{
    Fixture f;
    // The window must know where it came from: the origin code is the pre-registration's 5, not
    // the new customer's 42. It needs that to find the row whose approval is undone on cancel.
    f.noCliente = [](sales::TfrmClienteCadastro &cliente) {
        EXPECT_EQ(cliente.origem(), sales::TfrmClienteCadastro::Origem::PreCadastro);
        EXPECT_EQ(cliente.codigoOrigem(), 5);
        EXPECT_EQ(cliente.findChild<QLineEdit *>(u"dbedtRazaoSocial"_s)->text(),
                  u"MERCADO NORTE LTDA"_s);
        cliente.actCancelarExecute();
    };
    f.open();
    f.altera(5);
    f.decide(u"S"_s, u"CREDITO CONSULTADO E APROVADO"_s);
    f.w->actSalvar->trigger();
    // Customer 42 did exist while the window was open, as the fixture's hook checked; the zero
    // counts below therefore show a removal, not a customer that was never written.
    EXPECT_EQ(f.clientesAbertos, QList<int>{42});
    EXPECT_EQ(f.count(u"SELECT COUNT(*) FROM TCLIENTES WHERE COD_CLI = 42"_s), 0);
    EXPECT_EQ(f.count(u"SELECT COUNT(*) FROM TCLIENTES_ENDERECOS"_s), 0);
    EXPECT_EQ(f.count(u"SELECT COUNT(*) FROM TCLIENTES_PRECADASTRO WHERE COD_CLI = 5 AND"
                      " AUTORIZADO IS NULL AND COD_CLI_TCLIENTES IS NULL"_s),
              1);
    // Customer 41, approved from another row, is untouched.
    EXPECT_EQ(f.count(u"SELECT COUNT(*) FROM TCLIENTES"_s), 3);
}

// A failing address routine leaves no customer, no address and the decision as it was; the
// customer window never opens.
TEST(TfrmPreCadastroClientes, AFailedApprovalWritesNothing)
{
    Fixture f;
    f.open();
    f.altera(5);
    f.decide(u"S"_s, u"CREDITO CONSULTADO E APROVADO"_s);
    {
        // The block keeps the forced failure to the save alone. Only inserts into the address
        // table fail, so the rest of the approval gets a chance to go wrong by leaving something
        // behind.
        FalhaAoGravar falha(f.db, u"TCLIENTES_ENDERECOS"_s, u"falha forçada"_s,
                            FalhaAoGravar::Insere);
        f.w->actSalvar->trigger();
    }
    EXPECT_EQ(f.boxes.texts(),
              QStringList{u"Falha ao inserir o pré-cliente no cadastro de clientes."_s});
    EXPECT_EQ(f.boxes.last().icon, MessageIcon::Information);
    EXPECT_TRUE(f.clientesAbertos.isEmpty());
    EXPECT_EQ(f.count(u"SELECT COUNT(*) FROM TCLIENTES"_s), 3);
    EXPECT_EQ(f.count(u"SELECT COUNT(*) FROM TCLIENTES_ENDERECOS"_s), 0);
    // The reason must be NULL as well: the decision and its text are saved in the same transaction
    // as the customer.
    EXPECT_EQ(f.count(u"SELECT COUNT(*) FROM TCLIENTES_PRECADASTRO WHERE COD_CLI = 5 AND"
                      " AUTORIZADO IS NULL AND MOTIVO_N_AUTORIZADO IS NULL AND"
                      " COD_CLI_TCLIENTES IS NULL"_s),
              1);
    // The user's decision is still on screen, for another try.
    EXPECT_EQ(f.w->registros().State(), db::DatasetState::Edit);
    EXPECT_EQ(f.w->registros().FieldByName(u"AUTORIZADO"_s).AsString(), u"S"_s);
}

TEST(TfrmPreCadastroClientes, ApprovalQuestionsAndBlocks)
{
    // One duplicate situation: the parameter and the kind of match set it up, `answers` are given
    // to the questions in order, and `texts` are the messages expected in that same order.
    struct Case {
        const char *what;
        QString valEndDup;
        // True makes customer 9 share the CNPJ; false gives it the same CEP and number instead.
        bool cnpjCustomer;
        QList<MessageButton> answers;
        QStringList texts;
        bool approved;
    };
    const QString jaCliente =
        u"Este já faz parte da carteira de clientes. Deseja prosseguir com a inserção?"_s;
    const QString pergunta =
        u"Endereço já cadastrado para o cliente CLIENTE 9 ,deseja continuar?"_s;
    // The customer window's save runs the register's own checks, which ask again.
    const QString mesmoCnpj = u"Encontrado cliente com o mesmo CNPJ - Verifique: \rCliente :9  ."_s
                              u" Deseja prosseguir mesmo assim? "_s;
    const QString perguntaCadastro =
        u"Endereço já cadastrado para o cliente 9 - CLIENTE 9, deseja continuar?"_s;
    const QString bloqueio = u"Duplicidade de cadastro de endereço: CLIENTE 9 cadastrado com o"
                             " mesmo CEP e número."_s;
    // A case answered Yes needs two answers: one for the approval's question and one for the
    // customer window's own save, which runs inside the same trigger. For a matching address, "S"
    // asks, "B" blocks without asking and "X" lets the approval through in silence.
    const Case cases[] = {
        {"customer, No", u"N"_s, true, {MessageButton::No}, {jaCliente}, false},
        {"customer, Yes",
         u"N"_s,
         true,
         {MessageButton::Yes, MessageButton::Yes},
         {jaCliente, mesmoCnpj},
         true},
        {"address, warn, No", u"S"_s, false, {MessageButton::No}, {pergunta}, false},
        {"address, warn, Yes",
         u"S"_s,
         false,
         {MessageButton::Yes, MessageButton::Yes},
         {pergunta, perguntaCadastro},
         true},
        {"address, block", u"B"_s, false, {}, {bloqueio}, false},
        {"address, no check", u"X"_s, false, {}, {}, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // A new database for each case, so a customer created by one cannot count as a duplicate
        // in the next, and the recorded messages start empty.
        Fixture f;
        f.db.exec(u"INSERT INTO TPARAMETROS (COD_EMP, VAL_END_DUP) VALUES (1, ?)"_s, {c.valEndDup});
        // Customer 9 sits on the pre-registration's CEP and number, by one of its addresses.
        f.db.exec(u"INSERT INTO TCLIENTES (COD_EMP, COD_CLI, RAZAO_SOCIAL, CNPJ) VALUES"
                  " (1, 9, 'CLIENTE 9', ?)"_s,
                  {c.cnpjCustomer ? u"11222333000181"_s : u"99"_s});
        // Added only for the address cases, so that a CNPJ case raises no address question. The
        // CEP and number are those preCadastro() gives to row 5.
        if (!c.cnpjCustomer)
            f.db.exec(u"INSERT INTO TCLIENTES_ENDERECOS (COD_EMP, COD_CLI, COD_ENDERECO, CEP,"
                      " NUMERO) VALUES (1, 9, 1, '69301000', '100')"_s);
        // Queued before the save, since the questions are asked while it runs.
        for (MessageButton b : c.answers)
            f.boxes.answer(b);
        f.open();
        f.altera(5);
        f.decide(u"S"_s, u"CREDITO CONSULTADO E APROVADO"_s);
        f.w->actSalvar->trigger();
        EXPECT_EQ(f.boxes.texts(), c.texts);
        EXPECT_EQ(f.clientesAbertos.size(), c.approved ? 1 : 0);
        // An approval that was declined or blocked leaves the row in edit state, with nothing
        // opened.
        EXPECT_EQ(f.w->registros().State(),
                  c.approved ? db::DatasetState::Browse : db::DatasetState::Edit);
    }
}

TEST(TfrmPreCadastroClientes, SynchronisedRowsAreNotAltered)
{
    Fixture f;
    f.open();
    // Row 6 is the one seeded as synchronised. altera() cannot be used here, because it asserts
    // that edit state was reached.
    ASSERT_TRUE(f.w->registros().Locate(u"COD_CLI"_s, 6));
    f.w->actAlterar->trigger();
    EXPECT_EQ(f.boxes.texts(),
              QStringList{u"Não é permitido alteração em um pré-cadastro de cliente já"
                          " sincronizado."_s});
    EXPECT_EQ(f.w->registros().State(), db::DatasetState::Browse);
}

// The detail page shows the row with its delivery and billing addresses.
TEST(TfrmPreCadastroClientes, DetailAndAddresses)
{
    Fixture f;
    f.open();
    f.altera(5);
    f.w->pgcPrincipal->setCurrentWidget(f.w->tbsDetalhe);
    QCoreApplication::processEvents();
    // Row 5 is not approved, so it has no customer to move orders to; the last test shows the
    // button on row 9.
    EXPECT_FALSE(f.w->btnSubstVenda->isVisible());
    f.picture(u"frm_precadastro_clientes_detalhe"_s);
    // The counts come first because `item(0)` is null on an empty list.
    ASSERT_EQ(f.w->wwdbgrdEnderecosEnt->count(), 1);
    ASSERT_EQ(f.w->wwdbgrdEnderecosCobr->count(), 1);
    EXPECT_EQ(f.w->wwdbgrdEnderecosEnt->item(0)->text(), u"LOJA CENTRO"_s);
    f.w->pgcPrincipal->setCurrentWidget(f.w->tbsEnderecos);
    f.w->wwdbgrdEnderecosCobr->setCurrentRow(0);
    // The handler is called directly, as no real focus change takes place. It fills the address
    // fields from the list's current row, hence the row set just before.
    f.w->wwdbgrdEnderecosCobrEnter();
    EXPECT_EQ(f.w->findChild<QLineEdit *>(u"edtEndENDERECO"_s)->text(),
              u"AV. CAPITAO ENE GARCEZ"_s);
    EXPECT_EQ(f.w->findChild<QLineEdit *>(u"edtEndTIPO"_s)->text(), u"Cobrança"_s);
    // Both lists share the same address fields, so entering the delivery list replaces the billing
    // data shown. The interval joins two columns: '08:00' and '12:00' become "08:00 até 12:00".
    f.w->wwdbgrdEnderecosEntEnter();
    EXPECT_EQ(f.w->findChild<QLineEdit *>(u"edtEndINTERVALO_1"_s)->text(), u"08:00 até 12:00"_s);
    f.picture(u"frm_precadastro_clientes_enderecos"_s);
    EXPECT_TRUE(f.boxes.empty()) << f.boxes.texts().join(u'|').toStdString();
}

TEST(TfrmPreCadastroClientes, RevenueAndSintegraOpenInTheBrowser)
{
    Fixture f;
    // The portal is looked up by state; 'RR' is the state preCadastro() writes in every row.
    f.db.exec(u"INSERT INTO NF_SINTEGRA_UF (UF, PORTAL) VALUES ('RR', 'http://sintegra.rr/')"_s);
    f.open();
    // Outside edit state the actions do nothing.
    f.w->actSintegraExecute();
    EXPECT_TRUE(f.enderecos.isEmpty());
    f.altera(5);
    f.w->actSintegraExecute();
    f.w->actConsReceitaExecute();
    // Copies to the clipboard and opens nothing, so the count below stays at two.
    f.w->btnCopiarCNPJClick();
    ASSERT_EQ(f.enderecos.size(), 2);
    EXPECT_EQ(f.enderecos[0], QUrl(u"http://sintegra.rr/"_s));
    EXPECT_EQ(f.enderecos[1], QUrl(PaginaConsultaCNPJReceita()));
    EXPECT_EQ(QApplication::clipboard()->text(), u"11222333000181"_s);
}

// The geocoder's position north of the equator is accepted, written and shown.
TEST(TfrmPreCadastroClientes, MapGeocodesTheAddress)
{
    Fixture f;
    FakeGeo geo;
    // X is taken as latitude and Y as longitude: 2.82 ends up in LATITUDE and -60.67 in LONGITUDE.
    geo.answer = "<DadosRet><Ret><endereco>e</endereco><score>EXACT</score><X>2.82</X>"
                 "<Y>-60.67</Y></Ret></DadosRet>";
    app::installGeolocalizador(&geo);
    f.db.exec(u"INSERT INTO PDAS_CONFIG (COD_EMP, ID_AUTENTICACAO_CLI) VALUES (1, 'ID-1')"_s);
    f.db.exec(u"INSERT INTO TPARAMETROS (COD_EMP, API_KEY_GOOGLE_MAPS) VALUES (1, 'CHAVE')"_s);
    f.open();
    f.altera(5);
    f.w->actMapaExecute();
    EXPECT_TRUE(f.boxes.empty()) << f.boxes.texts().join(u'|').toStdString();
    EXPECT_EQ(geo.calls, 1);
    EXPECT_NEAR(
        f.value(u"SELECT LATITUDE FROM TCLIENTES_PRECADASTRO WHERE COD_CLI = 5"_s).toDouble(), 2.82,
        1e-9);
    EXPECT_NEAR(
        f.value(u"SELECT LONGITUDE FROM TCLIENTES_PRECADASTRO WHERE COD_CLI = 5"_s).toDouble(),
        -60.67, 1e-9);
    ASSERT_EQ(f.enderecos.size(), 1);
    // The map is a page written to a local file, and the address handed to the browser points to
    // it. The position in its script has to use a point as decimal separator, whatever the locale.
    QFile page(f.enderecos[0].toLocalFile());
    ASSERT_TRUE(page.open(QIODevice::ReadOnly));
    EXPECT_TRUE(page.readAll().contains("CriaMapa(2.82,-60.67,15);"));

    // Stored coordinates open the map without asking the server.
    f.w->actMapaExecute();
    EXPECT_EQ(geo.calls, 1);
    EXPECT_EQ(f.enderecos.size(), 2);
    // A save keeps the coordinates found.
    f.decide(u"N"_s, u"AGUARDANDO DOCUMENTACAO"_s);
    // The row entered edit state before its coordinates existed, so a save that wrote back the old
    // empty values would erase them.
    f.w->actSalvar->trigger();
    EXPECT_NEAR(
        f.value(u"SELECT LATITUDE FROM TCLIENTES_PRECADASTRO WHERE COD_CLI = 5"_s).toDouble(), 2.82,
        1e-9);
}

TEST(TfrmPreCadastroClientes, MapFailures)
{
    struct Case {
        const char *what;
        const char *id;
        QByteArray answer;
        QString text;
    };
    // In the second case the score is EXACT and still refused, because of the position: its Y of
    // 46.6 is an eastern longitude, while -60.67 passes in the test above.
    const Case cases[] = {
        {"no identification", "", "",
         u"ID Autenticação não encontrado. Verificar o mesmo no MorvicVEDArozudu."_s},
        {"east of Greenwich", "ID-1",
         "<DadosRet><Ret><score>EXACT</score><X>-23.5</X><Y>46.6</Y></Ret></DadosRet>",
         u"Não foi possível localizar a coordenada do cliente."_s},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        Fixture f;
        FakeGeo geo;
        geo.answer = c.answer;
        app::installGeolocalizador(&geo);
        f.db.exec(u"INSERT INTO PDAS_CONFIG (COD_EMP, ID_AUTENTICACAO_CLI) VALUES (1, ?)"_s,
                  {QString::fromUtf8(c.id)});
        f.open();
        f.altera(5);
        f.w->actMapaExecute();
        // One message, no coordinate stored and no page opened: a failure must not leave a
        // position that the next click would reuse.
        EXPECT_EQ(f.boxes.texts(), QStringList{c.text});
        EXPECT_TRUE(
            f.value(u"SELECT LATITUDE FROM TCLIENTES_PRECADASTRO WHERE COD_CLI = 5"_s).isNull());
        EXPECT_TRUE(f.enderecos.isEmpty());
    }
}

// --- Order substitution.

namespace {

// Puts an order in division 1. The note in `obs` carries the literal by which the substitution
// finds it.
void pedido(db::Database &db, int number, int customer, int seller, const QString &obs,
            const QString &situation)
{
    db.exec(u"INSERT INTO PV_PEDIDO (COD_EMP, COD_DIV, COD_PED, COD_CLI, COD_VEND, OBS,"
            " SITUACAO) VALUES (1, 1, ?, ?, ?, ?, ?)"_s,
            {number, customer, seller, obs, situation});
}

} // namespace

TEST(TfrmSubstituiVendas, MovesTheOpenOrdersOfTheSeller)
{
    Fixture f;
    // The spaces around the trade name are deliberate input: the window is expected to show it
    // trimmed.
    f.db.exec(u"INSERT INTO TCLIENTES (COD_EMP, COD_CLI, RAZAO_SOCIAL, NOME_FANTASIA, VENDEDOR)"
              " VALUES (1, 1, 'CLIENTE PADRAO', ' PADRAO ', 7)"_s);
    // Only 100 and 101 qualify. Orders 102 and 103 are ruled out by situations 'F' and 'C', 104 by
    // its seller, and 105 because "#5090#" does not contain "#509#"; the closing # keeps longer
    // codes from matching.
    pedido(f.db, 100, 1, 7, u"CLIENTE NOVO #509# VER"_s, u"A"_s);
    pedido(f.db, 101, 1, 7, u"#509#"_s, QString());
    pedido(f.db, 102, 1, 7, u"#509#"_s, u"F"_s);
    pedido(f.db, 103, 1, 7, u"#509#"_s, u"C"_s);
    pedido(f.db, 104, 1, 8, u"#509#"_s, u"A"_s);
    pedido(f.db, 105, 1, 7, u"#5090#"_s, u"A"_s);
    // Takes the code for the literal, the customer who receives the orders and the seller whose
    // orders move. It has no parent and schedules its own deletion after a successful run, so the
    // QPointer below tells when it is gone.
    auto *w = new TfrmSubstituiVendas(f.db, u"509"_s, 41, 7, nullptr);
    QPointer<TfrmSubstituiVendas> guard(w);
    w->resize(1280, 720);
    w->show();
    EXPECT_EQ(w->edtVendedor->text(), u"7 - JOAO DA SILVA"_s);
    EXPECT_EQ(w->edtLiteral->text(), u"#509#"_s);
    EXPECT_FALSE(w->edtLiteral->isEnabled());
    w->edtClientePadrao->setText(u"1"_s);
    // `setText` causes no focus change, so the exit handler is called by hand; it looks up the
    // name and counts the orders.
    w->edtClientePadraoExit();
    EXPECT_EQ(w->edtNomeClientePadrao->text(), u"PADRAO"_s);
    EXPECT_EQ(w->edtQtdPedidos->text(), u"2"_s);
    QCoreApplication::processEvents();
    tarvo::testing::confereJanela(w, u"frm_substitui_vendas"_s);

    // A manual literal that matches nothing: nothing to move.
    w->rdbManual->click();
    EXPECT_TRUE(w->edtLiteral->isEnabled());
    EXPECT_TRUE(w->edtLiteral->text().isEmpty());
    w->edtLiteral->setText(u"#777#"_s);
    w->Conta();
    EXPECT_EQ(w->edtQtdPedidos->text(), u"0"_s);
    // With a count of 0 there is no question, and the window stays open for another try.
    w->btnOKClick();
    EXPECT_EQ(f.boxes.texts(), QStringList{u"Não há pedidos a serem substituídos!"_s});

    f.boxes.clear();
    // Going back to automatic restores the literal "#509#", so the two orders are found again.
    w->rdbAutomatica->click();
    // Must be queued before the click, which asks for confirmation.
    f.boxes.answerYes();
    w->btnOKClick();
    EXPECT_EQ(f.boxes.texts(),
              (QStringList{u"ANA, deseja mesmo substituir o cliente dos pedidos informados?"_s,
                           u"Pedidos substituídos com sucesso!"_s}));
    // No event loop runs here, so the window's pending deletion is carried out by hand before the
    // guard is checked.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(guard.isNull());
    QStringList clientes;
    QSqlQuery q = f.db.exec(u"SELECT COD_PED, COD_CLI FROM PV_PEDIDO ORDER BY COD_PED"_s);
    while (q.next())
        clientes << q.value(0).toString() + u'=' + q.value(1).toString();
    // Every order is compared, so one moved by mistake shows up as well as one left behind.
    EXPECT_EQ(clientes, (QStringList{u"100=41"_s, u"101=41"_s, u"102=1"_s, u"103=1"_s, u"104=1"_s,
                                     u"105=1"_s}));
}

// Opened from the detail page of an approved pre-registration, with its literal and seller.
TEST(TfrmSubstituiVendas, OpenedFromTheApprovedRow)
{
    Fixture f;
    QString literal;
    int vendedor = 0;
    // Replaces the fixture's hook. The ASSERT inside returns from the lambda alone, and the window
    // is read but not confirmed, so no order is touched. The captured locals stay valid for the
    // click below.
    TfrmPreCadastroClientes::setExibeModal([&](QWidget &window) {
        auto *s = qobject_cast<TfrmSubstituiVendas *>(&window);
        ASSERT_NE(s, nullptr);
        literal = s->edtLiteral->text();
        vendedor = s->edtVendedor->text().section(u' ', 0, 0).toInt();
    });
    f.open();
    // Row 9 is authorised and linked to customer 41, which is what makes the button appear.
    ASSERT_TRUE(f.w->registros().Locate(u"COD_CLI"_s, 9));
    f.w->pgcPrincipal->setCurrentWidget(f.w->tbsDetalhe);
    QCoreApplication::processEvents();
    EXPECT_TRUE(f.w->btnSubstVenda->isVisible());
    f.w->btnSubstVenda->click();
    // 500 + 9 gives 509 for the literal. The seller's field starts with the code, "7 - ", so the
    // part before the first space is the number compared.
    EXPECT_EQ(literal, u"#509#"_s);
    EXPECT_EQ(vendedor, 7);
}
