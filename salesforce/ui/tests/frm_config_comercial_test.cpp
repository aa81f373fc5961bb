// The commercial settings windows: channels and customers open empty, a customer row's link
// type empties the other kind's values and an existing row changes only its validity, the
// branch window lists only the current company, and the price-list lookup offers a list with a
// configuration only to its own row. Each window on a clerk's screen.

#include "salesforce/ui/frm_config_com_canal_cliente.h"
#include "salesforce/ui/frm_config_filial_verba.h"

#include "framework/testing/layout_check.h"
#include "framework/testing/scripted_messages.h"
#include "salesforce/tests/cadastros_comerciais_fixture.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QTest>

#include <gtest/gtest.h>

using namespace tarvo;
using namespace tarvo::salesforce;
using namespace Qt::StringLiterals;

namespace {

// The database base is built before the window and outlives it, since members are destroyed in
// reverse order before the base. The unique_ptr owns the window, so WA_DeleteOnClose is turned off
// to keep a close from deleting it a second time.
template <typename Janela> struct Tela : tarvo::salesforce::testing::CadastrosComerciaisDb {
    tarvo::testing::ScriptedMessages caixas;
    std::unique_ptr<Janela> w;

    Tela()
    {
        w = std::make_unique<Janela>();
        w->setAttribute(Qt::WA_DeleteOnClose, false);
        w->show();
    }
    // Picks the first item whose text starts with comeco, so a short prefix depends on the order
    // of the list. Qt emits activated only for a user's choice, not for setCurrentIndex, hence the
    // emit by hand for slots tied to that signal. A missing item records a failure but does not
    // stop the test.
    static void escolhe(QComboBox *c, const QString &comeco)
    {
        for (int i = 0; i < c->count(); ++i) {
            if (c->itemText(i).startsWith(comeco)) {
                c->setCurrentIndex(i);
                Q_EMIT c->activated(i);
                return;
            }
        }
        ADD_FAILURE() << "no item " << comeco.toStdString() << " in " << c->objectName().toStdString();
    }
};

// Everything but the seller type is filled in first, so the refusal can only be about that field.
// The same entry is then completed and saved, which shows that a refused save keeps what was
// chosen.
TEST(TfrmConfigComCanal, FiveValuesSavedFromTheCompanysLookups)
{
    Tela<TfrmConfigComCanal> j;
    TfrmConfigComCanal &w = *j.w;
    EXPECT_EQ(w.windowTitle(), u":: Configuração Comercial de Canais ::"_s);
    EXPECT_EQ(w.item(), 11);
    EXPECT_EQ(w.lista().RecordCount(), 0);
    w.actNovo->trigger();
    j.escolhe(w.lckCanal, u"10"_s);
    j.escolhe(w.lckFormaPagto, u"A"_s);
    j.escolhe(w.lckTipoMovto, u"ZV01"_s);
    j.escolhe(w.cbbTipoFrete, u"CIF"_s);
    w.actSalvar->trigger();
    EXPECT_EQ(j.caixas.texts(), QStringList{u"Informe o tipo de vendedor!"_s});
    j.escolhe(w.cbbTipoVend, u"R - RCA"_s);
    tarvo::testing::expectFitsClerkScreens(&w, u"frm_config_com_canal_detalhe"_s);
    w.actSalvar->trigger();
    EXPECT_TRUE(w.browseMode());
    QSqlQuery q = j.db().exec(u"SELECT COD_CANAL, COD_FORMA_PAGTO_INTEGRACAO, TIPO_FRETE,"
                              " COD_TIPOMOVTO_INTEGRACAO, TIPO_VEND FROM"
                              " VD_CANAL_TIPOMOVTO_FORMAPAGTO_FRETE"_s);
    ASSERT_TRUE(q.next());
    // The five columns are joined in SELECT order: 10, A, CIF, ZV01 and R make 10ACIFZV01R. The
    // freight comes before the movement type here, unlike the order in which they were chosen.
    EXPECT_EQ(q.value(0).toString() + q.value(1).toString() + q.value(2).toString() +
                  q.value(3).toString() + q.value(4).toString(),
              u"10ACIFZV01R"_s);
    // The list was empty on opening; ticking the option for all records brings in the saved row.
    w.ckbTodosRegistros->click();
    EXPECT_EQ(w.lista().RecordCount(), 1);
    tarvo::testing::expectFitsClerkScreens(&w, u"frm_config_com_canal_lista"_s);
}

// Goes through one row's life: the link type is switched both ways with values already chosen, the
// row is saved for customer 101, and then it is reopened to see which fields stay open.
TEST(TfrmConfigComCliente, TheLinkTypeEmptiesTheOtherKindAndAnEditOnlyMovesTheValidity)
{
    Tela<TfrmConfigComCliente> j;
    TfrmConfigComCliente &w = *j.w;
    EXPECT_EQ(w.windowTitle(), u":: Configuração Comercial de Clientes ::"_s);
    EXPECT_EQ(w.lista().RecordCount(), 0);
    w.actNovo->trigger();
    EXPECT_EQ(w.dtpValidadeIni->date(), QDate(2026, 3, 10));
    // The far date 9999-01-01 is the proposed end, so a new row is practically open-ended until
    // the clerk shortens it.
    EXPECT_EQ(w.dtpValidadeFim->date(), QDate(9999, 1, 1));
    EXPECT_TRUE(w.grbCliente->isEnabled());
    EXPECT_FALSE(w.grbProduto->isEnabled());
    // A customer is chosen first so that the switch to branch and product has something to empty;
    // index -1 means that nothing is selected.
    j.escolhe(w.lckCliente, u"100"_s);
    w.rdbCentroProduto->click();
    EXPECT_EQ(w.lckCliente->currentIndex(), -1);
    EXPECT_FALSE(w.grbCliente->isEnabled());
    EXPECT_TRUE(w.grbCentro->isEnabled());
    // Only branch 1 has an integration code.
    EXPECT_EQ(w.lckCentro->count(), 1);
    j.escolhe(w.lckCentro, u"C01"_s);
    j.escolhe(w.lckProduto, u"10"_s);
    // Switching back checks the other direction: both the branch and the product must be emptied
    // before a customer is chosen again.
    w.rdbCliente->click();
    EXPECT_EQ(w.lckCentro->currentIndex(), -1);
    EXPECT_EQ(w.lckProduto->currentIndex(), -1);
    j.escolhe(w.lckCliente, u"101"_s);
    j.escolhe(w.lckCondicao, u"Z030"_s);
    // The start is 10 March, so an end of 9 March is refused. The same day, 10 March, is accepted
    // below: a validity may last a single day, and only an end before the start is an error.
    w.dtpValidadeFim->setDate(QDate(2026, 3, 9));
    w.actSalvar->trigger();
    EXPECT_EQ(j.caixas.texts(),
              QStringList{u"Data validade inicial maior que data validade final!"_s});
    w.dtpValidadeFim->setDate(QDate(2026, 3, 10));
    tarvo::testing::expectFitsClerkScreens(&w, u"frm_config_com_cliente_detalhe"_s);
    w.actSalvar->trigger();
    ASSERT_TRUE(w.browseMode());
    EXPECT_EQ(j.contagem(u"VD_PRODUTO_CONDPAGTO"_s), 1);

    w.ckbTodosRegistros->click();
    ASSERT_EQ(w.lista().RecordCount(), 1);
    // On an existing row the customer, the condition and the link type are locked, and only the
    // validity stays open.
    w.actAlterar->trigger();
    EXPECT_FALSE(w.grbCliente->isEnabled());
    EXPECT_FALSE(w.grbCondicao->isEnabled());
    EXPECT_FALSE(w.rdbCentroProduto->isEnabled());
    EXPECT_TRUE(w.dtpValidadeFim->isEnabled());
    w.dtpValidadeFim->setDate(QDate(2026, 6, 30));
    w.actSalvar->trigger();
    // The row is looked up by customer 101 and condition Z030, so finding the new date also proves
    // that the edit left those two values alone.
    EXPECT_EQ(j.db().scalar(u"SELECT DT_VALIDADE_FIM FROM VD_PRODUTO_CONDPAGTO WHERE"
                            " COD_CLI = 101 AND COD_PAGTO = 'Z030'"_s)
                  .toDate(),
              QDate(2026, 6, 30));
    tarvo::testing::expectFitsClerkScreens(&w, u"frm_config_com_cliente_lista"_s);
}

TEST(TfrmConfigComFilial, OnlyTheCurrentCompanysBranchesAndEachOnce)
{
    Tela<TfrmConfigComFilial> j;
    // This row belongs to company 2 and must appear neither in the list nor among the branches
    // offered.
    j.db().exec(u"INSERT INTO AFVC_CONFIG_FILIAL (COD_EMP, COD_DIV, HAB_SUG_CLASSE_POR_PRODUTO)"
                " VALUES (2, 9, 'S')"_s);
    TfrmConfigComFilial &w = *j.w;
    // Tela has already shown the window, before the row above existed. Hiding and showing it again
    // makes the check run on a window shown with that row in the table.
    w.hide();
    w.show();
    EXPECT_EQ(w.windowTitle(), u":: Configuração Comercial de Filiais"_s);
    EXPECT_EQ(w.lista().RecordCount(), 0); // company 2's row is not listed
    EXPECT_EQ(w.lckFilial->count(), 2);
    w.actNovo->trigger();
    j.escolhe(w.lckFilial, u"2"_s);
    w.ckbSugestaoClasse->click();
    w.actSalvar->trigger();
    ASSERT_TRUE(w.browseMode()) << j.caixas.texts().join(u" | "_s).toStdString();
    EXPECT_EQ(w.lista().RecordCount(), 1);
    EXPECT_EQ(j.db().scalar(u"SELECT HAB_SUG_CLASSE_POR_PRODUTO FROM AFVC_CONFIG_FILIAL"
                            " WHERE COD_EMP = 1"_s)
                  .toString(),
              u"S"_s);
    // Branch 2 now has its configuration, so a second one is refused. The message list was never
    // cleared, so the exact comparison also shows that the first save raised no box.
    w.actNovo->trigger();
    j.escolhe(w.lckFilial, u"2"_s);
    w.actSalvar->trigger();
    EXPECT_EQ(j.caixas.texts(),
              QStringList{u"Filial informada já possui uma configuração! Operação cancelada."_s});
    // The refused insertion is still open and must be cancelled before the stored row can be
    // altered. In that edit the branch is locked, as it identifies the row.
    w.actCancelar->trigger();
    w.actAlterar->trigger();
    EXPECT_FALSE(w.grbFilial->isEnabled());
    tarvo::testing::expectFitsClerkScreens(&w, u"frm_config_com_filial_detalhe"_s);
}

// Starts with two lists on offer, L1 and L2, and gives L1 a configuration. From then on a new
// entry must not offer L1, while the edit of L1's own row still has to, or its combo could not
// show the current value.
TEST(TfrmConfigVerbaLista, AListWithAConfigurationIsOfferedOnlyToItsOwnRow)
{
    Tela<TfrmConfigVerbaLista> j;
    TfrmConfigVerbaLista &w = *j.w;
    EXPECT_EQ(w.windowTitle(), u":: Configuração Verba Comercial x Lista de Preços ::"_s);
    EXPECT_EQ(w.lckListaPreco->count(), 2);
    w.actNovo->trigger();
    j.escolhe(w.lckListaPreco, u"L1"_s);
    w.actSalvar->trigger();
    EXPECT_EQ(j.caixas.texts(), QStringList{u"Informe a regra de aplicação da configuração!"_s});
    j.escolhe(w.cbbRegra, u"4 - Não gera"_s);
    w.actSalvar->trigger();
    ASSERT_TRUE(w.browseMode());
    ASSERT_EQ(w.lista().RecordCount(), 1);
    // REGRA_TRAD holds the rule as readable text: the choice "4 - Não gera" is listed as NÃO GERA,
    // without its number.
    EXPECT_EQ(w.lista().FieldByName(u"REGRA_TRAD"_s).AsString(), u"NÃO GERA"_s);
    // One list is left for a new entry, L2. After the cancel, altering the stored row brings the
    // count back to two with L1 selected.
    w.actNovo->trigger();
    EXPECT_EQ(w.lckListaPreco->count(), 1);
    EXPECT_EQ(w.lckListaPreco->itemData(0).toString(), u"L2"_s);
    w.actCancelar->trigger();
    w.actAlterar->trigger();
    EXPECT_EQ(w.lckListaPreco->count(), 2);
    EXPECT_EQ(w.lckListaPreco->currentData().toString(), u"L1"_s);
    // The detail is measured while the edit is open, and the cancel then returns to the list for
    // the second measurement.
    tarvo::testing::expectFitsClerkScreens(&w, u"frm_config_verba_lista_detalhe"_s);
    w.actCancelar->trigger();
    tarvo::testing::expectFitsClerkScreens(&w, u"frm_config_verba_lista_lista"_s);
}

} // namespace
