/*
 * Drives the branches register window as a clerk would, by typing, choosing and leaving fields,
 * and checks both what it shows and what reaches the tables. Each test builds a BranchesWindow,
 * which creates the schemas, signs in the administrator and stores one branch in each of two
 * companies. Extra rows a test needs are inserted before janela(), because the window fills its
 * lookups on opening. Rows of company 2 are there to prove that the window keeps to company 1.
 */
#include "admin/admin_schema.h"
#include "admin/cadastro_filiais.h"
#include "admin/ui/frm_filiais.h"
#include "admin/ui/tests/administradora_teste.h"
#include "collection/collection_schema.h"
#include "commercial/commercial_schema.h"
#include "framework/app/app_schema.h"
#include "framework/app/tests/fake_cep_web_service.h"
#include "framework/db/database.h"
#include "framework/db/ry_application_context.h"
#include "framework/testing/layout_check.h"
#include "framework/testing/scripted_messages.h"
#include "framework/testing/test_database.h"
#include "invoicing/invoicing_schema.h"
#include "logistics/logistics_schema.h"
#include "pricing/pricing_schema.h"
#include "purchasing/purchasing_schema.h"
#include "salesforce/salesforce_schema.h"
#include "stock/stock_schema.h"
#include "treasury/treasury_schema.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <memory>

using namespace tarvo;
using namespace tarvo::admin;
using namespace tarvo::admin::ui;
using namespace Qt::StringLiterals;

namespace {

// Administrator 7 "ANA" of company 1 with the branches register's rights; a branch in each of
// companies 1 and 2, the first with a stored connection.
struct BranchesWindow {
    // The database takes the schemas of many modules besides admin, since the register's lookups
    // read tables such as the payment, price list and customer ones.
    tarvo::testing::TestDatabase t{
        {app::registerAppSchema, commercial::registerCommercialSchema, registerAdminSchema,
         stock::registerStockSchema, invoicing::registerInvoicingSchema,
         treasury::registerTreasurySchema, logistics::registerLogisticsSchema,
         purchasing::registerPurchasingSchema, collection::registerCollectionSchema,
         pricing::registerPricingSchema, salesforce::registerSalesforceSchema}};
    db::Database &db = t.db();
    tarvo::testing::ScriptedMessages caixas;
    // The same code and name that EntraComoAdministradora signs in, passed to the direct saves
    // that bypass the window.
    const AutorCadastro ana{7, u"ANA"_s};

    BranchesWindow()
    {
        // Has to run before the saves and before a window is built, as it sets the connection,
        // company, user and rights in the shared context.
        teste::EntraComoAdministradora(db, {DireitoCadastroFiliais()}, u"Filial"_s);
        db.exec(u"INSERT INTO T_ESTADOS (SIGLA, DESCRICAO, COD_IBGE, COD_EST) VALUES"
                " ('SP', 'São Paulo', 35, 26), ('RJ', 'Rio de Janeiro', 33, 19)"_s);
        CadastroFilial f;
        f.razaoSocial = u"MATRIZ"_s;
        f.matriz = u"S"_s;
        f.matrizPadrao = u"S"_s;
        f.codCidIbge = u"3550308"_s;
        f.dadosPorUF = {{u"RJ"_s, u"123"_s}};
        f.conexao = app::ValoresConexaoFilial{u"srv"_s, u"base"_s, u"joao"_s, u"segredo"_s};
        // Saved as branch 1 of company 1, both head office and default head office. Later tests
        // rely on it, for instance when a second default is refused.
        GravaFilial(db, f, 1, ana);
        // The same record is reused for company 2 with its name changed and no connection; its
        // other values, such as the RJ row, are stored there too.
        f.conexao.reset();
        f.razaoSocial = u"OUTRA EMPRESA"_s;
        GravaFilial(db, f, 2, ana);
    }
    // The context holds a pointer to `db`, so it is cleared before the database member is
    // destroyed.
    ~BranchesWindow() { db::TRyApplicationContext::ResetForTesting(); }

    std::unique_ptr<TfrmFiliais> janela()
    {
        auto w = std::make_unique<TfrmFiliais>(db);
        // Ownership stays with the unique_ptr, so closing the window must not delete it.
        w->setAttribute(Qt::WA_DeleteOnClose, false);
        w->show();
        return w;
    }
};

// As the clerk picks an item: the binder writes on activation.
void escolheItem(QComboBox *c, const QVariant &valor)
{
    c->setCurrentIndex(c->findData(valor));
    Q_EMIT c->activated(c->currentIndex());
}

} // namespace

// Shows that the list holds one of the two stored branches and that the detail pages fit the
// screen, then looks at what a stored connection reveals.
TEST(BranchesWindowTest, ListsTheCompanysBranchesAndFits)
{
    BranchesWindow f;
    auto w = f.janela();
    EXPECT_EQ(w->windowTitle(), u":: Filiais ::"_s);
    EXPECT_EQ(w->registros.RecordCount(), 1);
    tarvo::testing::expectFitsClerkScreens(w.get(), u"TfrmFiliais"_s);
    w->actAlterar->trigger();
    tarvo::testing::expectFitsClerkScreens(w.get(), u"TfrmFiliais-detalhe"_s);
    for (int p : {1, 2}) {
        w->pgcDetalhe->setCurrentIndex(p);
        tarvo::testing::expectFitsClerkScreens(w.get(), u"TfrmFiliais-pagina%1"_s.arg(p));
    }
    // The stored login shows, the password never.
    EXPECT_EQ(w->edtServidor->text(), u"srv"_s);
    EXPECT_TRUE(w->edtSenha->text().isEmpty());
    // The single row is the RJ entry saved by the fixture.
    EXPECT_EQ(w->wwdbgrdDadosUF->rowCount(), 1);
    w->actCancelar->trigger();
}

// Leads one insertion through two refusals to a successful save. After each refusal the window
// stays in insert state with the typed values, so the test corrects only the field complained
// about.
TEST(BranchesWindowTest, ANewBranchIsRefusedUntilItsIbgeCodeAndSavedWithItsStateRow)
{
    BranchesWindow f;
    auto w = f.janela();
    w->actNovo->trigger();
    // Typed in lower case; the query at the end looks for 'LOJA NORTE', so the text must have been
    // stored in upper case.
    QTest::keyClicks(w->dbeRazaoSocial, u"loja norte"_s);
    escolheItem(w->dbcbMatriz, u"N"_s);
    escolheItem(w->dbcbMatrizPadrao, u"S"_s);
    w->actSalvar->trigger();
    EXPECT_EQ(f.caixas.last().text, u"Código do IBGE deve ser preenchido corretamente"_s);
    QTest::keyClicks(w->dbeCodIBGECid, u"3304557"_s);
    w->actSalvar->trigger();
    // The company already has branch 1 as its default head office, so a second one is refused and
    // the message names the first.
    EXPECT_TRUE(f.caixas.last().text.startsWith(u"Filial 1 foi selecionada como Matriz Padrão."_s))
        << f.caixas.last().text.toStdString();
    EXPECT_EQ(w->registros.State(), db::DatasetState::Insert);
    escolheItem(w->dbcbMatrizPadrao, u"N"_s);
    // The state row is added before the save, and it must be stored under the code that the new
    // branch receives only then.
    w->cxbtnAdicionarClick();
    w->wwdbgrdDadosUF->item(0, 0)->setText(u"SP"_s);
    w->wwdbgrdDadosUF->item(0, 1)->setText(u"987"_s);
    w->actSalvar->trigger();
    EXPECT_EQ(w->statusText(), u"Gravado"_s);
    // Code 2 follows the fixture's branch 1 within the same company.
    EXPECT_EQ(f.db.scalar(u"SELECT COD_DIV FROM TDIVISAO WHERE COD_EMP = 1 AND"
                          " RAZAO_SOCIAL = 'LOJA NORTE'"_s)
                  .toInt(),
              2);
    EXPECT_EQ(f.db.scalar(u"SELECT IE_ST FROM TDIVISAO_FISCAL WHERE COD_EMP = 1 AND"
                          " COD_DIV = 2 AND UF = 'SP'"_s)
                  .toString(),
              u"987"_s);
}

// Works on either database engine, so what counts as an existing and a missing database is worked
// out first and the window is then driven the same way for both.
TEST(BranchesWindowTest, ValidarTellsWhetherTheTypedDatabaseOpens)
{
    BranchesWindow f;
    // No stored password to fall back on: the test server's own login is typed.
    f.db.exec(u"UPDATE TDIVISAO SET BD_SENHA = NULL"_s);
    auto w = f.janela();
    // Nothing is being edited yet, so the test of the connection is refused before it is tried.
    w->btnConexaoBDClick();
    EXPECT_EQ(f.caixas.last().text, u"É necessário estar em modo de inserção ou edição para"
                                    " efetuar teste de conexão!"_s);
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QString existe, falta = dir.filePath(u"falta.db"_s);
    QString base;
    if (tarvo::testing::TestDatabase::onPostgres()) {
        const db::ConnectionSettings &s = f.t.settings();
        // The server field takes host and port in one text, such as "localhost:5432", and the host
        // alone when the port is 0.
        existe = s.host + (s.port ? u":"_s + QString::number(s.port) : QString());
        // On PostgreSQL the server stays the same and the failure has to come from the unknown
        // database name typed later.
        falta = existe;
        base = s.database;
    } else {
        // On SQLite the server field carries the file path and the base stays empty. This file is
        // opened once here, while falta.db is not touched before the window tries it.
        existe = dir.filePath(u"filial.db"_s);
        db::ConnectionSettings s;
        s.sqliteFile = existe;
        db::Database::open(s)->scalar(u"SELECT 1"_s);
    }
    w->actAlterar->trigger();
    // The stored srv, base and joao are loaded into these edits, and keyClicks would add to them
    // rather than replace them.
    w->edtServidor->clear();
    w->edtBase->clear();
    w->edtUsuario->clear();
    QTest::keyClicks(w->edtServidor, existe);
    QTest::keyClicks(w->edtBase, base);
    if (tarvo::testing::TestDatabase::onPostgres()) {
        QTest::keyClicks(w->edtUsuario, f.t.settings().user);
        QTest::keyClicks(w->edtSenha, f.t.settings().password);
    }
    w->btnConexaoBDClick();
    EXPECT_EQ(f.caixas.last().text, u"Conexão com banco de dados efetuada com sucesso!"_s);
    w->edtServidor->clear();
    QTest::keyClicks(w->edtServidor, falta);
    w->edtBase->clear();
    QTest::keyClicks(w->edtBase, u"tarvo_base_que_nao_existe"_s);
    w->btnConexaoBDClick();
    EXPECT_EQ(f.caixas.last().text, u"Erro ao conectar com banco de dados!"_s);
    w->actCancelar->trigger();
}

// Calls the exit handlers directly, so the checks do not depend on the window really having the
// focus.
TEST(BranchesWindowTest, LeavingTheDocumentCityAndCepChecksAndFillsWhatTheyGive)
{
    BranchesWindow f;
    // Limited to company 1, so the duplicate found later is its own branch MATRIZ.
    f.db.exec(u"UPDATE TDIVISAO SET CNPJ = '11222333000181' WHERE COD_EMP = 1"_s);
    f.db.exec(u"INSERT INTO TCIDADES (COD_EMP, COD_CID, DESCRICAO, UF, COD_IBGE) VALUES"
              " (1, 10, 'CAMPINAS', 'SP', 3509502)"_s);
    f.db.exec(u"INSERT INTO TPARAMETROS (COD_EMP, BUSCA_CEP) VALUES (1, 0)"_s);
    tarvo::testing::FakeCepWebService cep;
    // The answer is form-encoded: a plus stands for a space, and street type and name come apart.
    // "Rua" and "das+Flores" must end up as "Rua das Flores".
    cep.answer = "tipo_logradouro=Rua&logradouro=das+Flores&bairro=Centro&cidade=Campinas&uf=SP";
    auto w = f.janela();
    // isHidden looks at the button's own state, so the check holds even while the page it sits on
    // is not showing.
    EXPECT_FALSE(w->bbtnPesquisarCEP->isHidden());
    w->actNovo->trigger();
    // Differs from the valid number used below only in the last check digit, 2 instead of 1.
    QTest::keyClicks(w->dbCNPJ, u"11222333000182"_s);
    w->dbCNPJExit();
    EXPECT_EQ(f.caixas.last().text, u"CNPJ inválido"_s);
    w->dbCNPJ->clear();
    QTest::keyClicks(w->dbCNPJ, u"11222333000181"_s);
    // This number passes the digit check, so the handler goes on to search for another branch with
    // the same one.
    w->dbCNPJExit();
    EXPECT_EQ(f.caixas.last().text,
              u"Encontrada filial com o mesmo CNPJ - Verifique: \rFilial :1 MATRIZ"_s);
    QTest::keyClicks(w->dbCidade, u"campinas"_s);
    w->dbCidadeExit();
    // Typing "campinas" in lower case still finds the city, whose IBGE code then fills the field.
    EXPECT_EQ(w->dbeCodIBGECid->text(), u"3509502"_s);
    w->dbCEP->setText(u"13015100"_s);
    w->dbCEPExit();
    // Exactly one request: leaving the field asks the service once.
    ASSERT_EQ(cep.asked.size(), 1);
    EXPECT_EQ(w->dbEndereco->text(), u"Rua das Flores"_s);
    // The street came from the service, and the typed CEP must have reached the record as well,
    // although setText emits no textEdited.
    EXPECT_EQ(w->registros.FieldByName(u"CEP"_s).AsString(), u"13015100"_s);
    w->actCancelar->trigger();
}

// The lookup opened by the search button: `texto` typed, the first row taken.
void escolheNaPesquisa(const QString &texto, QString *titulo)
{
    // The timer has to be set before the click that opens the dialog. The click then blocks in the
    // dialog's own event loop, which fires the timer and lets this code find the modal window. The
    // text is captured by value because it runs after this function has returned; `titulo` must
    // still be alive at that time.
    QTimer::singleShot(0, [texto, titulo] {
        auto *d = qobject_cast<TfrmPesqClienteOuFornecedor *>(QApplication::activeModalWidget());
        // Leaves only this lambda when it fails, not the test that called it.
        ASSERT_NE(d, nullptr);
        *titulo = d->windowTitle();
        tarvo::testing::expectFitsClerkScreens(d, u"TfrmPesqClienteOuFornecedor"_s);
        QTest::keyClicks(d->edtPesq, texto);
        QTest::keyClick(d->grdPesq, Qt::Key_Return);
    });
}

// Follows the party field through a customer type, a supplier type and type 0, including the save
// and the redisplay. The party's meaning depends on the type, so a code kept across a change would
// point into the wrong table.
TEST(BranchesWindowTest, TheSpedTypeShowsItsPartyWhichTheLookupFillsAndAChangeEmpties)
{
    BranchesWindow f;
    // Two customers match "mercado", but 43 belongs to company 2, so the lookup must give 40.
    f.db.exec(u"INSERT INTO TCLIENTES (COD_EMP, COD_CLI, NOME_FANTASIA) VALUES (1, 40,"
              " 'MERCADO NORTE'), (1, 41, 'PADARIA'), (2, 43, 'MERCADO DE OUTRA')"_s);
    f.db.exec(u"INSERT INTO TFORNECEDOR (COD_EMP, COD_FORN, FANTASIA) VALUES (1, 50, 'ARMAZEM')"_s);
    f.db.exec(u"INSERT INTO TCFO (COD_EMP, COD_CFO, COD_FISCAL, DESCRICAO) VALUES"
              " (1, 7, '5102', 'VENDA'), (2, 8, '5405', 'VENDA ST')"_s);
    auto w = f.janela();
    ASSERT_EQ(w->dblcbCFO->count(), 2); // the empty choice and the company's one
    w->actAlterar->trigger();
    w->pgcDetalhe->setCurrentIndex(1);
    EXPECT_TRUE(w->btnPesquisarCliente->isHidden());
    escolheItem(w->wwdblckTipoEstoqueSPED, 1);
    EXPECT_FALSE(w->btnPesquisarCliente->isHidden());
    EXPECT_FALSE(w->dblcbFilialMestre->isHidden());
    ASSERT_EQ(w->dblcbFilialMestre->count(), 2); // the empty choice and the company's branch
    EXPECT_EQ(w->dblcbFilialMestre->itemText(1), u"1 - MATRIZ"_s);
    escolheItem(w->dblcbFilialMestre, 1);
    QString titulo;
    escolheNaPesquisa(u"mercado"_s, &titulo);
    // Type 1 makes the search button look for customers; the window title confirms it before the
    // code is checked.
    w->btnPesquisarCliente->click();
    EXPECT_EQ(titulo, u":: Pesquisar Cliente ::"_s);
    EXPECT_EQ(w->dbeCliFornEstoque->text(), u"40"_s);
    EXPECT_EQ(w->edtNomeCliFornEstoque->text(), u"MERCADO NORTE"_s);
    tarvo::testing::expectFitsClerkScreens(w.get(), u"TfrmFiliais-sped"_s);

    // Another type empties the party; type 0 the master branch too and hides them.
    escolheItem(w->wwdblckTipoEstoqueSPED, 2);
    EXPECT_TRUE(w->dbeCliFornEstoque->text().isEmpty());
    EXPECT_TRUE(w->edtNomeCliFornEstoque->text().isEmpty());
    // Between types 1 and 2 only the party is emptied, while the chosen master branch is kept.
    EXPECT_EQ(w->dblcbFilialMestre->currentData(), QVariant(1));
    // An empty search text types nothing and takes the first supplier listed, the only one
    // inserted.
    escolheNaPesquisa(QString(), &titulo);
    w->actPesquisarClienteExecute();
    EXPECT_EQ(titulo, u":: Pesquisar Fornecedor ::"_s);
    EXPECT_EQ(w->edtNomeCliFornEstoque->text(), u"ARMAZEM"_s);
    // The combo is set by position, as index 0 is the empty choice and index 1 the single code of
    // company 1, number 7.
    w->dblcbCFO->setCurrentIndex(1);
    Q_EMIT w->dblcbCFO->activated(1);
    w->actSalvar->trigger();
    ASSERT_EQ(w->statusText(), u"Gravado"_s) << f.caixas.last().text.toStdString();
    QSqlQuery q = f.db.exec(u"SELECT TIPO_ESTOQUE_SPED, FILIAL_MESTRE_ESTOQUE_SPED,"
                            " CLI_FORN_ESTOQUE_SPED, COD_CFO FROM TDIVISAO WHERE COD_EMP = 1 AND"
                            " COD_DIV = 1"_s);
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toInt(), 2);
    EXPECT_EQ(q.value(1).toInt(), 1);
    EXPECT_EQ(q.value(2).toInt(), 50);
    EXPECT_EQ(q.value(3).toInt(), 7);
    // Ends the read before the window edits the same table again.
    q.finish();
    // Shown again with the stored party's name.
    EXPECT_EQ(w->edtNomeCliFornEstoque->text(), u"ARMAZEM"_s);

    w->actAlterar->trigger();
    escolheItem(w->wwdblckTipoEstoqueSPED, 0);
    EXPECT_TRUE(w->dblcbFilialMestre->isHidden());
    // Hiding the fields is not enough: the record itself must hold null, or the old values would
    // be saved unseen.
    EXPECT_TRUE(w->registros.FieldByName(u"FILIAL_MESTRE_ESTOQUE_SPED"_s).IsNull());
    EXPECT_TRUE(w->registros.FieldByName(u"CLI_FORN_ESTOQUE_SPED"_s).IsNull());
    w->actCancelar->trigger();
}

// Masking depends on the focus, so this test needs a window that is really active and stops early
// if it does not become so.
TEST(BranchesWindowTest, TheDocumentAndIeShowMaskedOnceLeftAndAreStoredAsDigits)
{
    BranchesWindow f;
    auto w = f.janela();
    w->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(w.get()));
    w->actAlterar->trigger();
    w->dbCNPJ->setFocus();
    w->dbCNPJEnter();
    QTest::keyClicks(w->dbCNPJ, u"11222333000181"_s);
    // The focus moves on before the exit handler is called, because the mask appears only on a
    // field that has been left.
    w->dbIE->setFocus();
    w->dbCNPJExit();
    EXPECT_EQ(w->dbCNPJ->text(), u"11.222.333/0001-81"_s);
    QTest::keyClicks(w->dbIE, u"110042490114"_s);
    w->dbeRazaoSocial->setFocus();
    w->dbIEExit();
    // Twelve digits in four groups of three: 110042490114 is shown as 110.042.490.114.
    EXPECT_EQ(w->dbIE->text(), u"110.042.490.114"_s);
    EXPECT_EQ(w->dbCNPJ->text(), u"11.222.333/0001-81"_s);
    // Coming back brings up the plain digits for editing, here through the focus alone without a
    // call to the enter handler.
    w->dbCNPJ->setFocus();
    EXPECT_EQ(w->dbCNPJ->text(), u"11222333000181"_s);
    w->dbeRazaoSocial->setFocus();
    w->actSalvar->trigger();
    ASSERT_EQ(w->statusText(), u"Gravado"_s) << f.caixas.last().text.toStdString();
    EXPECT_EQ(
        f.db.scalar(u"SELECT CNPJ FROM TDIVISAO WHERE COD_EMP = 1 AND COD_DIV = 1"_s).toString(),
        u"11222333000181"_s);
    // The punctuation belongs to the display; the stored text must be the digits as typed.
    EXPECT_EQ(
        f.db.scalar(u"SELECT IE FROM TDIVISAO WHERE COD_EMP = 1 AND COD_DIV = 1"_s).toString(),
        u"110042490114"_s);
    EXPECT_EQ(w->dbCNPJ->text(), u"11.222.333/0001-81"_s);
}

// Each lookup has one code of company 1, and two of them also one of company 2 that must not be
// offered. A count of 2 is thus the empty choice plus the company's own.
TEST(BranchesWindowTest, TheIntegrationPageOffersTheCompanysCodesAndSavesThem)
{
    BranchesWindow f;
    f.db.exec(u"INSERT INTO VD_TIPOMOVTO (COD_EMP, COD_TIPO_OP, APELIDO) VALUES (1, 3, 'VENDA'),"
              " (2, 4, 'OUTRA')"_s);
    f.db.exec(u"INSERT INTO TCPG (COD_EMP, COD_PAGTO, DESCRICAO) VALUES (1, 4, '30 DIAS')"_s);
    f.db.exec(u"INSERT INTO VD_LISTAPRECO (COD_EMP, COD_LSTPRC, DESCRICAO) VALUES (1, 'L1',"
              " 'REPOSICAO'), (2, 'L2', 'OUTRA')"_s);
    f.db.exec(u"INSERT INTO TFORMAPAGTO (COD_EMP, COD_FORMA_PAGTO, DESCRICAO) VALUES (1, 2,"
              " 'BOLETO')"_s);
    auto w = f.janela();
    EXPECT_EQ(w->dblcbTipoMovto->count(), 2);
    w->actAlterar->trigger();
    w->pgcDetalhe->setCurrentIndex(3);
    tarvo::testing::expectFitsClerkScreens(w.get(), u"TfrmFiliais-integracao"_s);
    // The codes are passed as text here because findData must match the type of data these combos
    // carry.
    escolheItem(w->dblcbTipoMovto, u"3"_s);
    escolheItem(w->dblcbCondPagto, u"4"_s);
    escolheItem(w->dblcbFormaPagto, u"2"_s);
    EXPECT_EQ(w->dblcbListaPreco->count(), 2);
    escolheItem(w->dblcbListaPreco, u"L1"_s);
    QTest::keyClicks(w->dbeCodCliSap, u"C123"_s);
    // Typed in lower case and expected back as CIF.
    QTest::keyClicks(w->dbeFrete, u"cif"_s);
    // Entered with a decimal comma and stored as the number 1.0375; the comparison allows a tiny
    // difference for the floating-point column.
    QTest::keyClicks(w->dbeIndiceFinCpg, u"1,0375"_s);
    w->actSalvar->trigger();
    ASSERT_EQ(w->statusText(), u"Gravado"_s) << f.caixas.last().text.toStdString();
    QSqlQuery q =
        f.db.exec(u"SELECT COD_TIPO_OP, COD_PAGTO, COD_FORMA_PAGTO, COD_CLI_SAP, FRETE,"
                  " INDICE_FIN_CPG_SAP, COD_LSTPRC_REPOSICAO FROM TDIVISAO WHERE COD_EMP = 1 AND"
                  " COD_DIV = 1"_s);
    ASSERT_TRUE(q.next());
    // Trimmed before comparing, so padding added by a fixed-width column does not matter.
    EXPECT_EQ(q.value(0).toString().trimmed(), u"3"_s);
    EXPECT_EQ(q.value(1).toString().trimmed(), u"4"_s);
    EXPECT_EQ(q.value(2).toString().trimmed(), u"2"_s);
    EXPECT_EQ(q.value(3).toString().trimmed(), u"C123"_s);
    EXPECT_EQ(q.value(4).toString().trimmed(), u"CIF"_s);
    EXPECT_NEAR(q.value(5).toDouble(), 1.0375, 1e-9);
    EXPECT_EQ(q.value(6).toString().trimmed(), u"L1"_s);
}

// Removes a table the window reads on opening and expects a message instead of a failed
// construction.
TEST(BranchesWindowTest, AFailingIntegrationLookupIsToldOnOpening)
{
    BranchesWindow f;
    f.db.exec(u"DROP TABLE TCPG"_s);
    auto w = f.janela();
    ASSERT_FALSE(f.caixas.shown().isEmpty());
    // Only the beginning is compared, since the rest is the database's own error text, which
    // varies by engine.
    EXPECT_TRUE(f.caixas.last().text.startsWith(
        u"ERRO ao pesquisar Condição de Pagamento!\rMsg. Original: "_s))
        << f.caixas.last().text.toStdString();
    EXPECT_EQ(w->dblcbFormaPagto->count(), 1); // only the empty choice
}
