// The bonus-rule and fixed-discount windows: the list empty at show, no save before a product
// is chosen in the detail page's grid, a repeated rule told with the fixed text and any other
// failure with its own, only the current company's products, and both windows on a clerk's
// screen.

#include "salesforce/ui/frm_bonificacao.h"

#include "framework/testing/failing_table.h"
#include "framework/testing/layout_check.h"
#include "framework/testing/scripted_messages.h"
#include "salesforce/tests/cadastros_comerciais_fixture.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QTableView>
#include <QTest>

#include <gtest/gtest.h>

using namespace tarvo;
using namespace tarvo::salesforce;
using namespace Qt::StringLiterals;

namespace {

template <typename Janela> struct Bonificacao : tarvo::salesforce::testing::CadastrosComerciaisDb {
    tarvo::testing::ScriptedMessages caixas;
    DadosRegrasProduto dados;
    std::unique_ptr<Janela> w;

    explicit Bonificacao(TipoRegraProduto tipo) : dados(db(), tipo)
    {
        w = std::make_unique<Janela>(&dados);
        w->setAttribute(Qt::WA_DeleteOnClose, false);
        w->show();
    }
    void digita(QLineEdit *e, const QString &texto)
    {
        e->selectAll();
        QTest::keyClick(e, Qt::Key_Delete);
        QTest::keyClicks(e, texto);
    }
    // Searches the detail page's products by description and picks the first.
    void escolheProduto(const QString &descricao)
    {
        w->rdbProdDescricao->click();
        digita(w->edtProduto, descricao);
    }
};

TEST(TfrmBonificacao, ARuleNeedsAProductAndARepeatedOneHasTheFixedText)
{
    Bonificacao<TfrmBonificacao> j(TipoRegraProduto::Bonificacao);
    TfrmBonificacao &w = *j.w;
    EXPECT_EQ(w.windowTitle(), u":: Regras de Bonificação ::"_s);
    EXPECT_EQ(w.item(), 2);
    EXPECT_EQ(j.dados.adodtsRegras.RecordCount(), 0);

    w.actNovo->trigger();
    ASSERT_FALSE(w.browseMode());
    EXPECT_TRUE(w.grbProduto->isEnabled());
    EXPECT_FALSE(j.dados.adodtsProdutos.Active());
    j.digita(w.dbeMultiplos, u"12"_s);
    j.digita(w.dbePercentual, u"5"_s);
    w.actSalvar->trigger();
    EXPECT_EQ(j.caixas.texts(), QStringList{u"Selecione o produto."_s});
    EXPECT_FALSE(w.browseMode());

    j.escolheProduto(u"ARR"_s);
    // Company 2's "ARROZ DA OUTRA" is never offered.
    ASSERT_EQ(j.dados.adodtsProdutos.RecordCount(), 1);
    tarvo::testing::expectFitsClerkScreens(&w, u"frm_bonificacao_detalhe"_s);
    w.actSalvar->trigger();
    EXPECT_TRUE(w.browseMode());
    EXPECT_EQ(j.contagem(u"PDAS_BONIFICACOES"_s), 1);
    ASSERT_EQ(j.dados.adodtsRegras.RecordCount(), 1);
    EXPECT_EQ(j.dados.adodtsRegras.FieldByName(u"DESCRICAO"_s).AsString(), u"ARROZ"_s);

    j.caixas.clear();
    w.actNovo->trigger();
    j.digita(w.dbeMultiplos, u"12"_s);
    j.digita(w.dbePercentual, u"5"_s);
    j.escolheProduto(u"ARROZ"_s);
    w.actSalvar->trigger();
    EXPECT_EQ(j.caixas.texts(), QStringList{u"Já existe esse registro inserido no banco."_s});
    EXPECT_EQ(j.caixas.last().icon, MessageIcon::Error);
    EXPECT_FALSE(w.browseMode());

    // Another failure shows its own text, the rule still being written.
    j.caixas.clear();
    tarvo::testing::FalhaAoGravar falha(j.db(), u"PDAS_BONIFICACOES"_s, u"disco cheio"_s);
    j.digita(w.dbePercentual, u"7"_s);
    w.actSalvar->trigger();
    ASSERT_EQ(j.caixas.count(), 1);
    EXPECT_TRUE(j.caixas.texts().first().contains(u"disco cheio"_s))
        << j.caixas.texts().first().toStdString();
    EXPECT_FALSE(w.browseMode());
    falha.encerra();
    w.actCancelar->trigger();
    tarvo::testing::expectFitsClerkScreens(&w, u"frm_bonificacao_lista"_s);
}

TEST(TfrmDescontosFixos, AnEditMovesTheDiscountToTheProductChosen)
{
    Bonificacao<TfrmDescontosFixos> j(TipoRegraProduto::Desconto);
    TfrmDescontosFixos &w = *j.w;
    EXPECT_EQ(w.windowTitle(), u":: Descontos Fixos ::"_s);
    EXPECT_EQ(w.item(), 1);
    j.db().exec(u"INSERT INTO PDAS_DESCONTOS (COD_EMP, COD_PROD, PERC_DESCONTO) VALUES"
                " (1, 10, 5), (2, 20, 9)"_s);
    w.ckbTodosRegistros->click();
    ASSERT_EQ(j.dados.adodtsRegras.RecordCount(), 1);
    w.actAlterar->trigger();
    ASSERT_FALSE(w.browseMode());
    // The rule's own product, alone.
    EXPECT_EQ(w.edtProduto->text(), u"10"_s);
    EXPECT_EQ(j.dados.adodtsProdutos.RecordCount(), 1);
    j.escolheProduto(u"FEI"_s);
    w.actSalvar->trigger();
    EXPECT_TRUE(j.caixas.empty()) << j.caixas.texts().join(u" | "_s).toStdString();
    EXPECT_EQ(j.db().scalar(u"SELECT COD_PROD FROM PDAS_DESCONTOS WHERE COD_EMP = 1"_s).toInt(),
              11);
    // "Classe" takes the class lookup in place of the search edit, on its first class.
    w.ckbTodosRegistros->click();
    w.botaoOpcao(3)->click();
    EXPECT_FALSE(w.edtTxtPesquisa->isVisible());
    EXPECT_TRUE(w.lckClasse->isVisible());
    EXPECT_EQ(w.lckClasse->currentText(), u"GRAOS"_s);
    tarvo::testing::expectFitsClerkScreens(&w, u"frm_descontos_fixos_lista"_s);
}

} // namespace
