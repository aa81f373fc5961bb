#include "pricing/ui/frm_vinc_cli_prod.h"

#include "framework/ui/form_registry.h"
#include "pricing/ui/pricing_windows.h"
#include "pricing/ui/tests/ferramentas_lista_fixture.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableView>
#include <QTest>

using namespace tarvo;
using namespace tarvo::pricing;
using namespace Qt::StringLiterals;
using tarvo::pricing::testing::FerramentasLista;

namespace {

struct JanelaVinculo : FerramentasLista {
    QPointer<TfrmVincCliProd> w;
    JanelaVinculo()
    {
        w = new TfrmVincCliProd(dm.get());
        w->resize(1280, 720);
        w->show();
    }
    ~JanelaVinculo()
    {
        delete w.data();
        TfrmVincCliProd::escolheCliente = nullptr;
        TfrmVincCliProd::escolheProduto = nullptr;
    }
    QStringList vinculos()
    {
        return linhas(u"SELECT COD_EMP, COD_CLI, COD_PROD FROM VD_CLIENTEXPRODUTO"
                      " ORDER BY COD_EMP, COD_CLI, COD_PROD"_s);
    }
    QStringList grade(QTableView *view)
    {
        QStringList out;
        QAbstractItemModel *m = view->model();
        for (int r = 0; r < m->rowCount(); ++r) {
            QStringList cols;
            for (int c = 0; c < m->columnCount(); ++c)
                cols << m->index(r, c).data().toString();
            out << cols.join(u'|');
        }
        return out;
    }
    QStringList titulos(QTableView *view)
    {
        QStringList out;
        for (int c = 0; c < view->model()->columnCount(); ++c)
            out << view->model()->headerData(c, Qt::Horizontal).toString();
        return out;
    }
    // Novo, the customer typed and left.
    void novoCliente(int cliente)
    {
        w->actNovoExecute();
        ASSERT_EQ(dm->adodtsVincCliProd.State(), db::DatasetState::Insert);
        w->edtCodCli->setText(QString::number(cliente));
        w->edtCodCliExit();
    }
    void adicionaProduto(int produto)
    {
        w->btnMaisClick();
        w->edtCodProd->setText(QString::number(produto));
        w->edtCodProdExit();
    }
};

} // namespace

TEST(TfrmVincCliProd, OpensWithTheCustomersWithLinksAndSetsTheModuleHooks)
{
    JanelaVinculo j;
    registerPricingWindows();
    EXPECT_EQ(CriaFormPorNome(u"TfrmVincCliProd"_s), j.w.data());
    EXPECT_EQ(j.w->windowTitle(), u" :: Vinculo Cliente x Produto ::"_s);
    EXPECT_EQ(j.w->sistema(), u"Estoques"_s);
    EXPECT_EQ(j.w->menu(), 1);
    EXPECT_EQ(j.w->item(), 12);
    EXPECT_TRUE(j.w->rdbOpc2->isChecked());
    EXPECT_TRUE(j.w->ckbPorSemelhanca->isChecked());
    EXPECT_EQ(j.titulos(j.w->dbGridMain),
              (QStringList{u"Código"_s, u"Nome Fantasia"_s, u"Cidade"_s, u"Bairro"_s}));
    EXPECT_EQ(j.grade(j.w->dbGridMain), QStringList{u"10|MERCADO BOM PRECO|MACEIO|CENTRO"_s});
    EXPECT_TRUE(j.dm->VincCliProdPesquisaItens);
    EXPECT_TRUE(j.dm->VincCliProdHabilitaProdInferior);

    j.w->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(j.w.isNull());
    EXPECT_FALSE(j.dm->VincCliProdPesquisaItens);
    EXPECT_FALSE(j.dm->VincCliProdHabilitaProdInferior);
}

// A new customer: its checks, a product without a tree refused and cleared, a tree linked at
// once, then Salvar lists the customer.
TEST(TfrmVincCliProd, NewCustomerLinksProductTrees)
{
    JanelaVinculo j;
    j.w->actNovoExecute();
    j.w->btnMaisClick();
    EXPECT_EQ(j.boxes.last().text, u"Favor selecionar um cliente!"_s);
    j.w->edtCodCli->setText(u"99"_s);
    j.w->edtCodCliExit();
    EXPECT_EQ(j.boxes.last().text, u"Cliente não encontrado!"_s);
    EXPECT_EQ(j.boxes.last().icon, MessageIcon::Information);

    j.w->edtCodCli->setText(u"11"_s);
    j.w->edtCodCliExit();
    EXPECT_EQ(j.w->edtFantasia->text(), u"PADARIA PAO QUENTE"_s);
    EXPECT_FALSE(j.w->edtCodProd->isEnabled());
    j.w->btnMaisClick();
    EXPECT_TRUE(j.w->edtCodProd->isEnabled());

    const struct {
        int produto;
        const char *mensagem;
    } recusas[] = {
        {77, "Produto não encontrado!"},
        {1, "O produto selecionado não possui uma árvore vinculada!"},
    };
    for (const auto &r : recusas) {
        j.w->edtCodProd->setText(QString::number(r.produto));
        j.w->edtCodProdExit();
        EXPECT_EQ(j.boxes.last().text, QString::fromUtf8(r.mensagem)) << r.produto;
    }
    // The product without a tree is cleared from the link being entered.
    EXPECT_EQ(j.w->edtCodProd->text(), QString());
    EXPECT_TRUE(j.dm->adodtsVincCliProdItens.FieldByName(u"COD_PROD"_s).IsNull());

    j.boxes.clear();
    j.w->edtCodProd->setText(u"6"_s);
    j.w->edtCodProdExit();
    EXPECT_TRUE(j.boxes.empty()) << j.boxes.texts().join(u" | "_s).toStdString();
    // Written at once; the links reloaded and the product fields disabled by the module.
    EXPECT_EQ(j.vinculos(), (QStringList{u"1:10:5"_s, u"1:11:6"_s, u"2:10:5"_s}));
    EXPECT_FALSE(j.w->edtCodProd->isEnabled());
    EXPECT_EQ(j.titulos(j.w->dbgItens),
              (QStringList{u"Código"_s, u"Descrição"_s, u"Vr. Compra"_s, u"Lucro (%)"_s,
                           u"Vr.Venda"_s, u"Qtd. Itens"_s}));
    EXPECT_EQ(j.grade(j.w->dbgItens), QStringList{u"6|KIT CAFE DA MANHA|40,00|32,25|52,90|1"_s});

    j.adicionaProduto(5);
    EXPECT_EQ(j.vinculos().size(), 4);
    j.w->actSalvarExecute();
    EXPECT_EQ(j.w->statusText(), u"Salvo"_s);
    EXPECT_EQ(j.dm->adodtsVincCliProd.State(), db::DatasetState::Browse);
    EXPECT_EQ(j.grade(j.w->dbGridMain),
              (QStringList{u"10|MERCADO BOM PRECO|MACEIO|CENTRO"_s,
                           u"11|PADARIA PAO QUENTE|MACEIO|PONTA VERDE"_s}));
}

// Salvar for a new customer without a link is refused; Cancelar after adding links keeps them.
TEST(TfrmVincCliProd, SaveNeedsALinkAndCancelKeepsTheLinks)
{
    JanelaVinculo j;
    j.novoCliente(12);
    j.w->actSalvarExecute();
    EXPECT_EQ(j.boxes.last().text, u"É necessário incluir no mínimo um produto para o cliente!"_s);
    EXPECT_EQ(j.dm->adodtsVincCliProd.State(), db::DatasetState::Insert);

    j.adicionaProduto(5);
    j.w->actCancelarExecute();
    EXPECT_EQ(j.w->statusText(), u"Cancelado"_s);
    EXPECT_TRUE(j.vinculos().contains(u"1:12:5"_s));
    EXPECT_EQ(j.grade(j.w->dbGridMain).size(), 2);
    EXPECT_TRUE(j.w->dbGridMain->isEnabled());
}

// Alterar: the customer is fixed; the minus button deletes the selected link at once.
TEST(TfrmVincCliProd, AlterAddsAndRemovesLinks)
{
    JanelaVinculo j;
    j.w->actAlterarExecute();
    ASSERT_EQ(j.dm->adodtsVincCliProd.State(), db::DatasetState::Edit);
    EXPECT_FALSE(j.w->edtCodCli->isEnabled());
    EXPECT_EQ(j.w->edtFantasia->text(), u"MERCADO BOM PRECO"_s);
    // The tree of the current link is shown under it.
    EXPECT_EQ(j.grade(j.w->dbgDetalhes).size(), 2);
    j.adicionaProduto(6);
    // A product already linked to the customer is not linked twice.
    j.adicionaProduto(6);
    EXPECT_EQ(j.boxes.last().text, u"Produto já vinculado ao cliente!"_s);
    j.w->edtCodProd->setText(QString());
    j.dm->adodtsVincCliProdItens.Cancel();
    EXPECT_EQ(j.vinculos(), (QStringList{u"1:10:5"_s, u"1:10:6"_s, u"2:10:5"_s}));
    ASSERT_TRUE(j.dm->adodtsVincCliProdItens.Locate(u"COD_PROD"_s, 5));
    j.w->btnMenosClick();
    EXPECT_EQ(j.vinculos(), (QStringList{u"1:10:6"_s, u"2:10:5"_s}));
    j.w->actSalvarExecute();
    EXPECT_EQ(j.w->statusText(), u"Salvo"_s);
}

// Excluir asks with Yes as default and removes every link of the customer; the customer then
// leaves the list. No keeps them.
TEST(TfrmVincCliProd, DeleteRemovesAllTheCustomersLinks)
{
    JanelaVinculo j;
    j.db().exec(u"INSERT INTO VD_CLIENTEXPRODUTO (COD_EMP, COD_CLI, COD_PROD) VALUES"
                " (1, 10, 6)"_s);
    j.boxes.answerNo();
    j.w->actExcluirExecute();
    EXPECT_EQ(j.boxes.last().text, u"Deseja realmente excluir este regsitro?"_s);
    EXPECT_EQ(j.boxes.last().defaultButton, MessageButton::Yes);
    EXPECT_EQ(j.w->statusText(), u"Cancelado"_s);
    EXPECT_EQ(j.vinculos().size(), 3);
    EXPECT_TRUE(j.w->dbGridMain->isEnabled());

    j.boxes.answerYes();
    j.w->actExcluirExecute();
    EXPECT_EQ(j.w->statusText(), u"Excluido"_s);
    EXPECT_EQ(j.vinculos(), QStringList{u"2:10:5"_s});
    EXPECT_TRUE(j.grade(j.w->dbGridMain).isEmpty());
    EXPECT_EQ(j.w->pgcPrincipal->currentWidget(), j.w->tbsPesquisa);
}

TEST(TfrmVincCliProd, SearchByCodeOrNameAndLookups)
{
    JanelaVinculo j;
    j.db().exec(u"INSERT INTO VD_CLIENTEXPRODUTO (COD_EMP, COD_CLI, COD_PROD) VALUES"
                " (1, 12, 6)"_s);
    j.w->ckbTodosRegistros->click();
    EXPECT_EQ(j.grade(j.w->dbGridMain).size(), 2);
    j.w->ckbTodosRegistros->click();
    j.w->edtTxtPesquisa->setText(u"EMPORI"_s);
    QTest::keyClick(j.w->edtTxtPesquisa, Qt::Key_O);
    EXPECT_EQ(j.grade(j.w->dbGridMain),
              QStringList{u"12|EMPORIO CENTRAL|ARAPIRACA|BAIXA GRANDE"_s});
    j.w->rdbOpc1->setChecked(true);
    j.w->edtTxtPesquisa->setText(u"1"_s);
    QTest::keyClick(j.w->edtTxtPesquisa, Qt::Key_0);
    EXPECT_EQ(j.grade(j.w->dbGridMain).size(), 1);

    // The lookups hand back the chosen codes.
    TfrmVincCliProd::escolheCliente = [](QWidget *) { return 11; };
    TfrmVincCliProd::escolheProduto = [](QWidget *) { return 5; };
    j.w->actNovoExecute();
    j.w->btnPesqCliClick();
    EXPECT_EQ(j.w->edtFantasia->text(), u"PADARIA PAO QUENTE"_s);
    j.w->btnMaisClick();
    j.w->btnPesqProdClick();
    EXPECT_TRUE(j.vinculos().contains(u"1:11:5"_s));
    j.w->actSalvarExecute();
}

TEST(TfrmVincCliProd, Picture)
{
    JanelaVinculo j;
    j.db().exec(u"INSERT INTO VD_CLIENTEXPRODUTO (COD_EMP, COD_CLI, COD_PROD) VALUES"
                " (1, 12, 6), (1, 11, 5)"_s);
    j.w->ckbTodosRegistros->click();
    FerramentasLista::foto(*j.w, u"frm_vinc_cli_prod"_s);
    j.w->actAlterarExecute();
    FerramentasLista::foto(*j.w, u"frm_vinc_cli_prod_detalhe"_s);
    j.w->actCancelarExecute();
}

// Esc in the product code cancels the link being entered; only digits are typed there.
TEST(TfrmVincCliProd, EscCancelsTheLinkBeingEntered)
{
    JanelaVinculo j;
    j.novoCliente(11);
    j.w->btnMaisClick();
    ASSERT_EQ(j.dm->adodtsVincCliProdItens.State(), db::DatasetState::Insert);
    j.w->edtCodProd->setFocus();
    QTest::keyClicks(j.w->edtCodProd, u"6a"_s);
    EXPECT_EQ(j.w->edtCodProd->text(), u"6"_s);
    QTest::keyClick(j.w->edtCodProd, Qt::Key_Escape);
    EXPECT_EQ(j.dm->adodtsVincCliProdItens.State(), db::DatasetState::Browse);
    EXPECT_FALSE(j.w->edtCodProd->isEnabled());
    EXPECT_EQ(j.vinculos(), (QStringList{u"1:10:5"_s, u"2:10:5"_s}));
    j.w->actCancelarExecute();
}
