// The validity restrictions window: the current company's restrictions, their items held in
// the window and saved with the restriction through the rules, searched by customer or type.

#include "barcode/ui/frm_codebar_restricoes_validade.h"

#include "barcode/barcode_schema.h"
#include "barcode/restricoes_validade.h"
#include "catalogue/catalogue_schema.h"
#include "commercial/commercial_schema.h"
#include "framework/app/app_schema.h"
#include "framework/db/database.h"
#include "framework/db/ry_application_context.h"
#include "framework/testing/layout_check.h"
#include "framework/testing/scripted_messages.h"
#include "framework/testing/test_database.h"
#include "stock/stock_schema.h"

#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

using namespace tarvo;
using namespace tarvo::barcode;
using namespace Qt::StringLiterals;

namespace {

// User 7 ("ANINHA", named "ANA") of company 1 holds the restrictions' right (menu 1, item 4).
// Customers 5 "MERCADO BOM" (legal name "BOM PRECO LTDA") and 6 "PADARIA SOL"; products 100
// and 200; customer 6 has a product restriction with product 100 at 30 %. Company 2 has a
// restriction of its own customer 5.
struct RestricaoJanelaFixture {
    // The commercial schema is needed for the customers, next to the product and label tables.
    tarvo::testing::TestDatabase t{{app::registerAppSchema, stock::registerStockSchema,
                                    catalogue::registerCatalogueSchema,
                                    commercial::registerCommercialSchema, registerBarcodeSchema}};
    tarvo::testing::ScriptedMessages caixas;

    RestricaoJanelaFixture()
    {
        // The context must be filled before janela() is called, because the window is built
        // without arguments and finds its database, user and company there.
        db::TRyApplicationContext::SetConnections(&t.db());
        db::TRyApplicationContextUserData user;
        user.userCode = 7;
        user.companyCode = 1;
        // Name and nickname differ on purpose: the question on changing the type addresses ANA,
        // while USUARIO_CAD records ANINHA. A mix-up of the two would show.
        user.name = u"ANA"_s;
        user.nickname = u"ANINHA"_s;
        db::TRyApplicationContext::SetUserData(user);
        db::TRyApplicationContextCompanyData company;
        company.companyCode = 1;
        db::TRyApplicationContext::SetCompanyData(company);
        db::Database &db = t.db();
        // TIPO_EXIBICAO 0 makes the windows show customers by trade name. The search test switches
        // it to 1 for the legal name.
        db.exec(u"INSERT INTO TUSUARIOS (COD_EMPRESA, COD_USER, NOME, APELIDO, TIPO_EXIBICAO)"
                " VALUES (1, 7, 'ANA', 'ANINHA', 0)"_s);
        // The right is given in company 2 as well, since a restriction is saved there under the
        // same user.
        db.exec(u"INSERT INTO TUSUARIOS_MENU (COD_EMPRESA, COD_USER, SISTEMA, MENU, ITEM,"
                " INCLUIR, ALTERAR, EXCLUIR) VALUES (1, 7, 'ZodeZev', 1, 4, 'S', 'S', 'S'),"
                " (2, 7, 'ZodeZev', 1, 4, 'S', 'S', 'S')"_s);
        db.exec(u"INSERT INTO TCLIENTES (COD_EMP, COD_CLI, RAZAO_SOCIAL, NOME_FANTASIA) VALUES"
                " (1, 5, 'BOM PRECO LTDA', 'MERCADO BOM'), (1, 6, 'SOL PAES ME', 'PADARIA SOL'),"
                " (2, 5, 'OUTRO', 'OUTRO')"_s);
        db.exec(u"INSERT INTO CE_PRODUTOS (COD_EMP, COD_PROD, DESCRICAO) VALUES"
                " (1, 100, 'QUEIJO'), (1, 200, 'PRESUNTO')"_s);
        // Comes last, when the user, the rights and the customers are in place, because these
        // restrictions pass through the real rules instead of being inserted as rows.
        grava(1, 6, 0, {{100, 30}});
        grava(2, 5, 0, {{100, 10}});
    }
    // Clears the static context while the database is still there.
    ~RestricaoJanelaFixture() { db::TRyApplicationContext::ResetForTesting(); }

    // Saves a new, active restriction and fails the test if the rules answer with a message. It
    // returns void because ASSERT_TRUE needs that, and a failure leaves only this function, not
    // the calling test. Type 0 restricts products and type 1 manufacturers.
    void grava(int empresa, int cli, int tipo, const QList<ItemRestricaoValidade> &itens)
    {
        ASSERT_TRUE(GravaRestricaoValidade(t.db(), {.empresa = empresa,
                                                    .codCli = cli,
                                                    .tipo = tipo,
                                                    .novo = true,
                                                    .ativo = true,
                                                    .itens = itens,
                                                    .usuario = 7,
                                                    .apelidoUsuario = u"ANINHA"_s})
                        .isEmpty());
    }

    // Opens the window with both lookups replaced by the fixture's fields. They are read at the
    // moment of each click, so a test can set them after the window is open. The callbacks hold a
    // pointer to the fixture, which must therefore outlive the window.
    std::unique_ptr<TfrmCodeBarRestricoesValidade> janela()
    {
        auto w = std::make_unique<TfrmCodeBarRestricoesValidade>();
        // Leaves deletion to the unique_ptr that is returned.
        w->setAttribute(Qt::WA_DeleteOnClose, false);
        w->escolheCliente = [this] { return clienteEscolhido; };
        w->escolheItem = [this](int) { return itemEscolhido; };
        w->show();
        return w;
    }
    // Counts the rows of a table that meet a condition. The filter goes into the SQL text as it
    // stands, so it has to be a complete condition.
    int linhas(const QString &tabela, const QString &filtro)
    {
        return t.db().scalar(u"SELECT COUNT(*) FROM "_s + tabela + u" WHERE "_s + filtro).toInt();
    }

    // What the next lookup returns; empty until a test sets it, as if nothing had been chosen.
    std::optional<int> clienteEscolhido;
    std::optional<int> itemEscolhido;
};

// Adds an item through the item buttons, with what the lookup gives.
void adiciona(RestricaoJanelaFixture &f, TfrmCodeBarRestricoesValidade &w, int codigo,
              const QString &perc)
{
    // Set before the click, because btnAdicionar asks the lookup at once. If the save at the end
    // is refused, the item stays open and the caller has to cancel it.
    f.itemEscolhido = codigo;
    w.btnAdicionar->click();
    w.edtPercMin->setText(perc);
    w.btnSalvarItem->click();
}

TEST(TfrmCodeBarRestricoesValidade, SavesANewRestrictionWithItsItemsAfterTheRefusals)
{
    RestricaoJanelaFixture f;
    auto w = f.janela();
    EXPECT_EQ(w->windowTitle(), u":: ZodeZev - Restrições de Validade ::"_s);
    // One row is customer 6's restriction.
    EXPECT_EQ(w->dataset()->RecordCount(), 1); // company 2's restriction is not listed
    tarvo::testing::expectFitsClerkScreens(w.get(), u"frm_codebar_restricoes_validade"_s);

    w->actNovo->trigger();
    ASSERT_EQ(w->dataset()->State(), db::DatasetState::Insert);
    EXPECT_TRUE(w->rdbTipoProduto->isChecked());
    EXPECT_TRUE(w->rdbAtivoSim->isChecked());
    // The customer is checked before the items: both are missing here, but only the customer is
    // asked for.
    w->actSalvar->trigger();
    EXPECT_EQ(f.caixas.texts(), QStringList{u"Informe o cliente!"_s});
    f.caixas.clear();

    f.clienteEscolhido = 5;
    w->btnPesqCliente->click();
    EXPECT_EQ(w->dbeCliNome->text(), u"MERCADO BOM"_s); // TIPO_EXIBICAO 0: the trade name
    w->actSalvar->trigger();
    EXPECT_EQ(f.caixas.texts(),
              QStringList{u"Informe ao menos um item para restrição de validade!"_s});
    f.caixas.clear();

    const QString percentual =
        u"O percentual mínimo de vida útil do produto permitido deve ser maior que zero!"_s;
    // The order of the cases matters. 0 and -1 are refused, 0,01 is accepted as product 100, and
    // only then is the fourth case a duplicate. An empty mensagem means the item must be accepted.
    const struct {
        int codigo;
        QString perc;
        QString mensagem;
    } casos[] = {{100, u"0"_s, percentual},
                 {100, u"-1"_s, percentual},
                 {100, u"0,01"_s, QString()},
                 {100, u"5"_s, u"Produto já cadastrado para este cliente!"_s},
                 {200, u"12,5"_s, QString()}};
    for (const auto &c : casos) {
        adiciona(f, *w, c.codigo, c.perc);
        EXPECT_EQ(f.caixas.texts().join(u" | "_s), c.mensagem) << c.perc.toStdString();
        // A refused item is still open for input, so it is cancelled before the next case starts.
        // An accepted one has closed by itself.
        if (!c.mensagem.isEmpty())
            w->btnCancelarItem->click();
        f.caixas.clear();
    }
    // Of the five attempts only two were accepted: product 100 at 0,01 and product 200 at 12,5.
    ASSERT_EQ(w->grdItens->rowCount(), 2);
    EXPECT_EQ(w->grdItens->item(0, 1)->text(), u"QUEIJO"_s);
    EXPECT_EQ(w->grdItens->item(0, 2)->text(), u"0,01"_s);
    tarvo::testing::expectFitsClerkScreens(w.get(), u"frm_codebar_restricoes_validade_registro"_s);

    w->actSalvar->trigger();
    EXPECT_TRUE(f.caixas.empty()) << f.caixas.texts().join(u" | "_s).toStdString();
    EXPECT_EQ(w->dataset()->State(), db::DatasetState::Browse);
    EXPECT_EQ(f.linhas(u"LG_CODEBAR_RESTRICOES_VALIDADE"_s,
                       u"COD_EMP = 1 AND COD_CLI = 5 AND TIPO_RESTRICAO = 0 AND ATIVO = 'S' AND"
                       " USUARIO_CAD = 'ANINHA' AND DATAHORA_CAD IS NOT NULL"_s),
              1);
    // Each item has to match with its own percentage, so swapped or rounded values would bring the
    // count below 2.
    EXPECT_EQ(f.linhas(u"LG_CODEBAR_RESTRICOES_VALIDADE_ITENS"_s,
                       u"COD_EMP = 1 AND COD_CLI = 5 AND TIPO_RESTRICAO = 0 AND ((CODIGO = 100"
                       " AND PERC_MIN = 0.01) OR (CODIGO = 200 AND PERC_MIN = 12.5))"_s),
              2);
    // The list was refreshed after the save: the fixture's restriction and the new one.
    EXPECT_EQ(w->dataset()->RecordCount(), 2);
}

TEST(TfrmCodeBarRestricoesValidade, ChangingTheTypeWithItemsAsksAndNoKeepsThem)
{
    RestricaoJanelaFixture f;
    auto w = f.janela();
    w->actNovo->trigger();
    adiciona(f, *w, 100, u"10"_s);
    adiciona(f, *w, 200, u"20"_s);
    ASSERT_EQ(w->grdItens->rowCount(), 2);

    f.caixas.answerNo();
    // click() is used because setChecked would not emit the clicked signal, so it would not stand
    // for the user's action.
    w->rdbTipoClasse->click();
    ASSERT_EQ(f.caixas.count(), 1);
    EXPECT_EQ(f.caixas.texts().first(),
              u"ANA, ao alterar o tipo de restrição, os itens já inseridos serão removidos.\rTem"
              " certeza que deseja continuar?"_s);
    // Answering No has to undo the click fully: the radio button, the item caption and both items
    // are as before.
    EXPECT_TRUE(w->rdbTipoProduto->isChecked());
    EXPECT_EQ(w->lblItem->text(), u"Produto"_s);
    EXPECT_EQ(w->grdItens->rowCount(), 2);
    f.caixas.clear();

    f.caixas.answerYes();
    w->rdbTipoClasse->click();
    EXPECT_TRUE(w->rdbTipoClasse->isChecked());
    EXPECT_EQ(w->lblItem->text(), u"Classe"_s);
    // The items are product codes and would mean something else as classes, so accepting the
    // change empties the list.
    EXPECT_EQ(w->grdItens->rowCount(), 0);
}

TEST(TfrmCodeBarRestricoesValidade, CancelDiscardsItemChangesAndDeleteTakesTheItems)
{
    RestricaoJanelaFixture f;
    auto w = f.janela();
    // No search is needed: the only restriction listed, customer 6's, is already the current
    // record.
    w->actAlterar->trigger();
    ASSERT_EQ(w->dataset()->State(), db::DatasetState::Edit);
    EXPECT_FALSE(w->rdbTipoClasse->isEnabled()); // the type stays on an existing one
    ASSERT_EQ(w->grdItens->rowCount(), 1);
    w->grdItens->setCurrentCell(0, 0);
    // The removal and the addition change only the list in the window. Row 0 shows 200 afterwards,
    // while the table still holds 100.
    w->btnRemover->click();
    adiciona(f, *w, 200, u"15"_s);
    EXPECT_EQ(w->grdItens->item(0, 0)->text(), u"200"_s);
    w->actCancelar->trigger();
    // Cancelling brings back the stored items, and the count below confirms that the removed one
    // never left the table.
    ASSERT_EQ(w->grdItens->rowCount(), 1);
    EXPECT_EQ(w->grdItens->item(0, 0)->text(), u"100"_s);
    EXPECT_EQ(
        f.linhas(u"LG_CODEBAR_RESTRICOES_VALIDADE_ITENS"_s, u"COD_EMP = 1 AND CODIGO = 100"_s), 1);

    f.caixas.answerYes();
    w->actExcluir->trigger();
    EXPECT_EQ(f.linhas(u"LG_CODEBAR_RESTRICOES_VALIDADE"_s, u"COD_EMP = 1"_s), 0);
    EXPECT_EQ(f.linhas(u"LG_CODEBAR_RESTRICOES_VALIDADE_ITENS"_s, u"COD_EMP = 1"_s), 0);
    // Company 2 has an item with the same product code 100. It must remain, so the deletion is
    // limited to the restriction's own company.
    EXPECT_EQ(f.linhas(u"LG_CODEBAR_RESTRICOES_VALIDADE_ITENS"_s, u"COD_EMP = 2"_s), 1);
}

TEST(TfrmCodeBarRestricoesValidade, SearchesByTheCustomersShownNameOrByType)
{
    RestricaoJanelaFixture f;
    // Adds a manufacturer restriction for customer 5, so the two listed records differ in both
    // customer and type.
    f.grava(1, 5, 1, {{3, 50}});
    auto w = f.janela();
    EXPECT_EQ(w->dataset()->RecordCount(), 2);
    // PRECO occurs only in the legal name BOM PRECO LTDA, so it finds nothing in display mode 0
    // and one row in mode 1. Without similarity the full name is required, which is why PADARIA
    // alone gives 0. "sol" shows that case doesn't matter, and "%" that it is searched as a plain
    // character and not as a wildcard.
    const struct {
        int exibicao;
        bool semelhanca;
        QString texto;
        int linhas;
    } casos[] = {{0, true, u"sol"_s, 1},      {0, false, u"PADARIA SOL"_s, 1},
                 {0, false, u"PADARIA"_s, 0}, {0, true, u"PRECO"_s, 0},
                 {1, true, u"PRECO"_s, 1},    {1, true, u"%"_s, 0}};
    for (const auto &c : casos) {
        // The display mode changes while the window is open, so the search must read it each time
        // and not remember it from the start.
        f.t.db().exec(u"UPDATE TUSUARIOS SET TIPO_EXIBICAO = ?"_s, {c.exibicao});
        w->ckbPorSemelhanca->setChecked(c.semelhanca);
        w->edtTxtPesquisa->setText(c.texto);
        // setText sends no key events, so a key release is simulated to start the search. A
        // release adds no character to the text.
        QTest::keyRelease(w->edtTxtPesquisa, Qt::Key_A);
        EXPECT_EQ(w->dataset()->RecordCount(), c.linhas) << c.texto.toStdString();
    }
    w->rdbOpc2->setChecked(true);
    EXPECT_FALSE(w->edtTxtPesquisa->isVisible());
    EXPECT_EQ(w->dataset()->RecordCount(), 1); // products
    w->rdbFiltroFabricante->setChecked(true);
    // This is the type 1 restriction added at the start of the test.
    EXPECT_EQ(w->dataset()->RecordCount(), 1);
    w->rdbFiltroClasse->setChecked(true);
    EXPECT_EQ(w->dataset()->RecordCount(), 0);
    w->ckbTodosRegistros->setChecked(true);
    // Lifts the type filter but not the company's limit: the restriction of company 2 is still
    // left out.
    EXPECT_EQ(w->dataset()->RecordCount(), 2);
}

} // namespace
