// The registers of the commercial settings sent to the handhelds: the ideal mixes, the SAP
// integration suspension, the price adjustment index, the sales-history colours and the
// aggregated services, each driven through its buttons on a clerk's screen.

#include "salesforce/ui/frm_config_hist_venda.h"
#include "salesforce/ui/frm_indice_reajuste_afv.h"
#include "salesforce/ui/frm_mix_ideal.h"
#include "salesforce/ui/frm_servicos_agregados.h"
#include "salesforce/ui/frm_suspensao_integra_sap.h"
#include "salesforce/ui/pesquisas_afv.h"

#include "framework/testing/layout_check.h"
#include "framework/testing/scripted_messages.h"
#include "framework/ui/rights_actions.h"
#include "salesforce/tests/configuracoes_afv_fixture.h"

#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>

#include <gtest/gtest.h>

using namespace tarvo;
using namespace tarvo::salesforce;
using namespace Qt::StringLiterals;

namespace {

// Shared by the windows below: it opens one over the settings database, with message boxes
// answered by script. The search functions and the period prompt are global, so copies are taken
// before the window is built and before a test can replace them.
template <typename Janela> struct Tela : tarvo::salesforce::testing::ConfiguracoesAfvDb {
    tarvo::testing::ScriptedMessages caixas;
    // The searches and the period prompt the tests replace, given back at the end.
    PesquisaProdutoAfv produto = pesquisaProdutoAfv();
    PesquisaClienteAfv cliente = pesquisaClienteAfv();
    std::function<bool(QWidget *, QString &, QString &)> periodo = TfrmMixIdeal::perguntaPeriodo();
    std::unique_ptr<Janela> w;
    Tela()
    {
        w = std::make_unique<Janela>();
        w->setAttribute(Qt::WA_DeleteOnClose, false);
        w->show();
    }
    // The window goes first, so nothing of it is left to call a replaced function. The originals
    // are then put back, because the tests' lambdas capture local variables and must not stay
    // installed for the next test.
    ~Tela()
    {
        w.reset();
        pesquisaProdutoAfv() = produto;
        pesquisaClienteAfv() = cliente;
        TfrmMixIdeal::perguntaPeriodo() = periodo;
    }
    // Types through key events instead of setText, so the field's own filtering and upper-casing
    // take part. The old text is selected and deleted first, so the new text replaces it.
    void digita(QLineEdit *e, const QString &texto)
    {
        e->setFocus();
        e->selectAll();
        QTest::keyClick(e, Qt::Key_Delete);
        QTest::keyClicks(e, texto);
    }
    // Brings the detail tab to the front before measuring it, and leaves it there for the lines
    // that follow.
    void detalhe(const QString &foto)
    {
        w->pgcPrincipal->setCurrentWidget(w->tbsDetalhe);
        tarvo::testing::expectFitsClerkScreens(w.get(), foto);
    }
};

// One full product entry: open it, type the code, save it. It does not check the outcome, so a
// caller expecting a refusal reads caixas afterwards.
template <typename Janela> void adicionaProduto(Tela<Janela> &t, const QString &codigo)
{
    t.w->btnAdicionar->click();
    t.digita(t.w->wwdbedtCodProd, codigo);
    t.w->btnSalvar->click();
}

TEST(TfrmMixIdeal, AnActivityMixIsKeyedSavedAndASecondOneForTheActivityRefused)
{
    Tela<TfrmMixIdealAtividade> t;
    TfrmMixIdealAtividade &w = *t.w;
    EXPECT_EQ(w.windowTitle(), u":: Mix Ideal por Atividade ::"_s);
    w.actNovo->trigger();
    ASSERT_FALSE(w.browseMode());
    // The product's save button stays disabled until an entry is opened with btnAdicionar.
    EXPECT_FALSE(w.btnSalvar->isEnabled());
    w.lckAtividade->setCurrentIndex(w.lckAtividade->findData(1));
    // 10 is added twice and 12 once. The repeat is refused without blocking the next entry, which
    // leaves two rows: 10 in row 0 and 12, ACUCAR, in row 1.
    adicionaProduto(t, u"10"_s);
    adicionaProduto(t, u"10"_s);
    adicionaProduto(t, u"12"_s);
    EXPECT_EQ(t.caixas.texts(), QStringList{u"Produto já adicionado ao mix!"_s});
    EXPECT_EQ(w.grdItens->rowCount(), 2);
    EXPECT_EQ(w.grdItens->item(1, 1)->text(), u"ACUCAR"_s);
    t.caixas.clear();
    adicionaProduto(t, u"99"_s);
    EXPECT_EQ(t.caixas.texts(), QStringList{u"Produto não cadastrado!"_s});
    // The entry for the unknown code 99 is still open, so it is cancelled before the mix itself is
    // saved.
    w.btnCancelar->click();
    t.detalhe(u"frm_mix_ideal_atividade"_s);
    w.actSalvar->trigger();
    EXPECT_TRUE(w.browseMode());
    EXPECT_EQ(t.contagem(u"VD_MIXIDEAL_ATIVIDADE_ITENS"_s), 2);

    t.caixas.clear();
    // Activity 1 already has the mix saved above. The refusal comes at saving and leaves the
    // window in edit mode, so the entry has to be cancelled explicitly.
    w.actNovo->trigger();
    w.lckAtividade->setCurrentIndex(w.lckAtividade->findData(1));
    adicionaProduto(t, u"11"_s);
    w.actSalvar->trigger();
    EXPECT_EQ(t.caixas.texts(), QStringList{u"A atividade já possui um mix criado."_s});
    EXPECT_FALSE(w.browseMode());
    w.actCancelar->trigger();

    // The stored mix edited under its own activity is accepted.
    w.actAlterar->trigger();
    adicionaProduto(t, u"11"_s);
    w.actSalvar->trigger();
    EXPECT_TRUE(w.browseMode());
    // The two products stored before plus product 11 make three.
    EXPECT_EQ(t.contagem(u"VD_MIXIDEAL_ATIVIDADE_ITENS"_s), 3);
    tarvo::testing::expectFitsClerkScreens(&w, u"frm_mix_ideal_atividade_lista"_s);

    // No to the deletion keeps everything; Yes takes the mix with its three products, audited.
    t.caixas.answerNo();
    w.actExcluir->trigger();
    EXPECT_EQ(t.contagem(u"VD_MIXIDEAL_ATIVIDADE"_s), 1);
    EXPECT_EQ(t.auditorias(u"VD_MIXIDEAL_ATIVIDADE"_s, u"EXCLUIR"_s), 0);
    t.caixas.answerYes();
    w.actExcluir->trigger();
    // Counts cannot be negative, so a sum of 0 means that the mix and its items are both gone. The
    // audit below has one record per deleted product, three, and one for the mix.
    EXPECT_EQ(t.contagem(u"VD_MIXIDEAL_ATIVIDADE"_s) + t.contagem(u"VD_MIXIDEAL_ATIVIDADE_ITENS"_s),
              0);
    EXPECT_EQ(t.auditorias(u"VD_MIXIDEAL_ATIVIDADE_ITENS"_s, u"EXCLUIR"_s), 3);
    EXPECT_EQ(t.auditorias(u"VD_MIXIDEAL_ATIVIDADE"_s, u"EXCLUIR"_s), 1);
    EXPECT_EQ(w.dataset()->RecordCount(), 0);
}

// Covers the three cases of the history suggestion on a customer mix: an empty list is filled
// without a question, a filled one asks first, and No leaves it untouched.
TEST(TfrmMixIdeal, TheSuggestionFillsAnEmptyListAndAsksBeforeReplacingOne)
{
    Tela<TfrmMixIdealCliente> t;
    TfrmMixIdealCliente &w = *t.w;
    // The order of 5 March lies inside the period 1 to 31 March that the replaced prompt returns.
    // Its products are given as 11, 10 so that the ascending result 10, 11 shows the sorting.
    t.pedido(1, 100, QDateTime(QDate(2026, 3, 5), QTime(9, 0)), {11, 10});
    TfrmMixIdeal::perguntaPeriodo() = [](QWidget *, QString &ini, QString &fim) {
        ini = u"2026-03-01"_s;
        fim = u"2026-03-31"_s;
        return true;
    };
    int pesquisas = 0;
    // Stands in for the search dialog: it counts its calls and returns customer 100, whose trade
    // name the window must then fill in.
    pesquisaClienteAfv() = [&pesquisas](QWidget *) {
        ++pesquisas;
        return 100;
    };
    w.actNovo->trigger();
    w.btnPesqCli->click();
    EXPECT_EQ(pesquisas, 1);
    EXPECT_EQ(w.edtNomeFantasia->text(), u"CENTRAL"_s);
    w.btnSugestaoHist->click();
    EXPECT_EQ(w.produtos(), (QList<int>{10, 11}));
    t.caixas.answerNo();
    w.btnSugestaoHist->click();
    EXPECT_EQ(w.produtos(), (QList<int>{10, 11}));
    // A single message after two suggestions proves that the first one, on the empty list, asked
    // nothing.
    ASSERT_EQ(t.caixas.texts().size(), 1);
    EXPECT_EQ(t.caixas.texts().first(), u"MARIA deseja substituir os produtos  atuais do mix?"_s);
    t.detalhe(u"frm_mix_ideal_cliente"_s);
    w.actSalvar->trigger();
    EXPECT_EQ(t.contagem(u"VD_MIXIDEAL_CLIENTE_ITENS"_s), 2);
}

TEST(TfrmMixIdeal, AFreeMixNeedsItsNameAndOneProductAndAnEmptyCodeOpensTheSearch)
{
    Tela<TfrmMixIdealLivre> t;
    TfrmMixIdealLivre &w = *t.w;
    QString marca;
    // The replacement keeps the text the window passes to the search and returns product 12, so
    // both the argument and the use of the result can be checked.
    pesquisaProdutoAfv() = [&marca](QWidget *, const QString &m) {
        marca = m;
        return 12;
    };
    w.actNovo->trigger();
    EXPECT_EQ(w.dtpInicioVigencia->date(), QDate::currentDate());
    // Both the description and the products are missing, yet only the description is reported: the
    // checks run in order and stop at the first failure. With the description filled in, the next
    // save reaches the product check.
    w.actSalvar->trigger();
    EXPECT_EQ(t.caixas.texts(), QStringList{u"ERRO! Descrição deve ser informada!"_s});
    t.digita(w.edtDescricao, u"verao"_s);
    EXPECT_EQ(w.edtDescricao->text(), u"VERAO"_s);
    t.caixas.clear();
    w.actSalvar->trigger();
    EXPECT_EQ(t.caixas.texts(), QStringList{u"ERRO! O mix ideal deve ter ao menos um produto."_s});
    w.btnAdicionar->click();
    // The code is still empty, so the button opens the search instead of looking a code up. Its
    // answer, 12, brings in the description ACUCAR.
    w.btnPesqProduto->click();
    EXPECT_EQ(marca, u"mixIDEAL"_s);
    EXPECT_EQ(w.edtDescProduto->text(), u"ACUCAR"_s);
    w.btnSalvar->click();
    t.detalhe(u"frm_mix_ideal_livre"_s);
    t.caixas.clear();
    w.actSalvar->trigger();
    EXPECT_TRUE(t.caixas.texts().isEmpty()) << t.caixas.texts().join(u"|"_s).toStdString();
    EXPECT_EQ(t.contagem(u"VD_MIXIDEAL_LIVREPROMOCIONAL_ITENS"_s), 1);
}

// Follows one suspension through its whole life: declined at the question, registered,
// inactivated, then closed to changes. The audit and the searches afterwards rely on this being
// the only row.
TEST(TfrmSuspensaoIntegraSAP, ASuspensionIsRegisteredInactivatedAndThenLocked)
{
    Tela<TfrmSuspensaoIntegraSAP> t;
    TfrmSuspensaoIntegraSAP &w = *t.w;
    // Deletion is withdrawn both as an action and as a toolbar button. isVisibleTo asks about the
    // button relative to the window, so the answer does not depend on the window being on screen.
    EXPECT_TRUE(ui::acaoRetirada(w.actExcluir));
    auto *excluir = w.tlbPrincipal->findChild<QWidget *>(u"tlbExcluir"_s);
    ASSERT_NE(excluir, nullptr);
    EXPECT_FALSE(excluir->isVisibleTo(&w));
    w.actNovo->trigger();
    // A new suspension cannot choose its status but can choose its branch; the later edit reverses
    // this, with the branch locked.
    EXPECT_FALSE(w.cbxStatus->isEnabled());
    EXPECT_TRUE(w.lckFilial->isEnabled());
    // Answering No ends the insertion in browse mode with neither the suspension nor an audit
    // record written, so the entry has to be started again.
    t.caixas.answerNo();
    w.actSalvar->trigger();
    EXPECT_TRUE(w.browseMode());
    EXPECT_EQ(
        t.contagem(u"PDA_SUSP_INTEGRA_SAP"_s) + t.contagem(u"PDA_SUSP_INTEGRA_SAP_AUDITORIA"_s), 0);
    ASSERT_EQ(t.caixas.texts().size(), 1);
    EXPECT_EQ(t.caixas.texts().first(),
              u"Após salvar, somente será possível desativar suspensão!\nConfirma cadastro de"
              " suspensão para 1 - 1-MATRIZ NORTE?"_s);

    t.caixas.clear();
    w.actNovo->trigger();
    w.rdbIgnorar->setChecked(true);
    t.caixas.answerYes();
    w.actSalvar->trigger();
    ASSERT_TRUE(w.browseMode());
    EXPECT_EQ(t.contagem(u"PDA_SUSP_INTEGRA_SAP"_s), 1);
    t.detalhe(u"frm_suspensao_integra_sap"_s);
    // The stored ID is 1, so the declined attempt above used up no number.
    EXPECT_EQ(w.edtId->text(), u"1"_s);

    t.caixas.clear();
    w.actAlterar->trigger();
    EXPECT_FALSE(w.lckFilial->isEnabled());
    w.cbxStatus->setCurrentIndex(1);
    t.caixas.answerYes();
    w.actSalvar->trigger();
    EXPECT_TRUE(w.browseMode());
    // value(0) gives an empty string when no box was shown, so the check then fails normally
    // instead of reading past the list.
    EXPECT_TRUE(
        t.caixas.texts().value(0).startsWith(u"Confirma inativação da suspensão \nID: 1"_s));
    t.caixas.clear();
    // An inactive suspension is refused as soon as the edit is requested, and the window never
    // leaves browse mode.
    w.actAlterar->trigger();
    EXPECT_EQ(t.caixas.texts(),
              QStringList{u"Suspensão inativa! Alteração no cadastro bloqueada."_s});
    EXPECT_TRUE(w.browseMode());
    w.pgcPrincipal->setCurrentWidget(w.tbsAuditoria);
    // There are two audit rows, one for the registration and one for the inactivation; the later
    // one is row 1 and shows the new status.
    EXPECT_EQ(w.grdAuditoria->rowCount(), 2);
    EXPECT_EQ(w.grdAuditoria->item(1, 0)->text(), u"Inativa"_s);
    tarvo::testing::expectFitsClerkScreens(&w, u"frm_suspensao_integra_sap_auditoria"_s);

    // The search by status and by branch, through their own combos and "Pesquisar".
    w.pgcPrincipal->setCurrentWidget(w.tbsPesquisa);
    // Searching by status replaces the text field with a combo. Its first choice, "Ativa", finds
    // nothing because the only suspension is inactive; index 1 finds it.
    w.botaoOpcao(3)->click();
    EXPECT_TRUE(w.cbxPesqStatus->isVisibleTo(&w));
    EXPECT_FALSE(w.edtTxtPesquisa->isVisibleTo(&w));
    w.btnPesquisar->click();
    EXPECT_EQ(w.dataset()->RecordCount(), 0); // "Ativa"
    w.cbxPesqStatus->setCurrentIndex(1);
    w.btnPesquisar->click();
    EXPECT_EQ(w.dataset()->RecordCount(), 1);
    // Choosing branch 2 in one combo must move the code combo along with it. The search is empty
    // because the suspension was registered for branch 1.
    w.botaoOpcao(2)->click();
    w.lckPesqFilial->setCurrentIndex(w.lckPesqFilial->findData(2));
    EXPECT_EQ(w.lckPesqFilialCodigo->currentData().toInt(), 2);
    w.btnPesquisar->click();
    EXPECT_EQ(w.dataset()->RecordCount(), 0);
}

TEST(TfrmIndiceReajusteAFV, TheFreeIndexTakesDigitsAndTheCommaAndIpiClearsIt)
{
    Tela<TfrmIndiceReajusteAFV> t;
    TfrmIndiceReajusteAFV &w = *t.w;
    t.db().exec(u"INSERT INTO NF_TRAT_FISC (COD_EMP, COD_TRAT_FISC, DESCRICAO) VALUES"
                " (1, 5, 'VENDA TRIBUTADA')"_s);
    // The fiscal treatment was inserted after Tela had shown the window, so it is closed and shown
    // again for the combo to offer it. This works because Tela keeps a close from deleting the
    // window.
    w.close();
    w.show();
    w.actNovo->trigger();
    t.digita(w.edtDescricao, u"reajuste um"_s);
    w.lckListaPreco->setCurrentIndex(w.lckListaPreco->findData(u"L1"_s));
    w.wwdbcbbCodTipo->setCurrentIndex(1);
    // The change handler is called directly after the index is set from code, so the test does not
    // depend on which combo signal reaches it.
    w.wwdbcbbCodTipoChange();
    // The letter and the full stop are dropped while typing and the digits and comma are kept:
    // 1a.5,2 becomes 15,2.
    t.digita(w.wwdbedtIndiceLivre, u"1a.5,2"_s);
    EXPECT_EQ(w.wwdbedtIndiceLivre->text(), u"15,2"_s);
    // Going back to the first type must both empty the free index and disable it, so no leftover
    // 15,2 can be saved with the other type.
    w.wwdbcbbCodTipo->setCurrentIndex(0);
    w.wwdbcbbCodTipoChange();
    EXPECT_TRUE(w.wwdbedtIndiceLivre->text().isEmpty());
    EXPECT_FALSE(w.wwdbedtIndiceLivre->isEnabled());
    w.actSalvar->trigger();
    EXPECT_EQ(t.caixas.texts(), QStringList{u"É necessário informar o tratamento fiscal!"_s});
    w.lckTratFiscal->setCurrentIndex(w.lckTratFiscal->findData(5));
    t.detalhe(u"frm_indice_reajuste_afv"_s);
    w.actSalvar->trigger();
    EXPECT_TRUE(w.browseMode());
    EXPECT_EQ(t.contagem(u"PDA_INDICE_REAJ_AFV_IPI"_s), 1);
    EXPECT_EQ(t.db().scalar(u"SELECT DESCRICAO FROM PDA_INDICE_REAJ_AFV"_s), u"REAJUSTE UM"_s);
}

TEST(TfrmConfigHistVenda, OverlappingRangesAreRefusedAndASecondRuleIsNotStarted)
{
    Tela<TfrmConfigHistVenda> t;
    TfrmConfigHistVenda &w = *t.w;
    w.actNovo->trigger();
    t.digita(w.edtDescricao, u"CORES"_s);
    // Fills one range through the widgets in its cells: the start in column 0, the end in column 1
    // and the colour in column 2. The row must already have been added, since cellWidget returns
    // null for a missing one.
    const auto faixa = [&w](int linha, int de, int ate, const QString &cor) {
        qobject_cast<QSpinBox *>(w.grdFaixas->cellWidget(linha, 0))->setValue(de);
        qobject_cast<QSpinBox *>(w.grdFaixas->cellWidget(linha, 1))->setValue(ate);
        auto *c = qobject_cast<QComboBox *>(w.grdFaixas->cellWidget(linha, 2));
        c->setCurrentIndex(c->findText(cor));
    };
    w.spbIncluir->click();
    // The first click adds a row and the second is refused because that row is not filled in yet,
    // so the count stays at 1.
    w.spbIncluir->click();
    EXPECT_EQ(t.caixas.texts(), QStringList{u"Preencha o período inicial (De)"_s});
    EXPECT_EQ(w.grdFaixas->rowCount(), 1);
    faixa(0, 0, 30, u"Azul Claro"_s);
    w.spbIncluir->click();
    // Both ends of a range belong to it: 0 to 30 and 30 to 60 share day 30 and are refused, while
    // 31 to 60 is accepted.
    faixa(1, 30, 60, u"Verde Escuro"_s);
    t.caixas.clear();
    w.actSalvar->trigger();
    EXPECT_EQ(t.caixas.texts(), QStringList{u"Existem faixas de período concorrentes."_s});
    faixa(1, 31, 60, u"Verde Escuro"_s);
    t.detalhe(u"frm_config_hist_venda"_s);
    w.actSalvar->trigger();
    EXPECT_TRUE(w.browseMode());
    EXPECT_EQ(t.contagem(u"AFVC_CONFIG_HISTVENDA_ITENS"_s), 2);
    t.caixas.clear();
    // A single rule may exist, so the new entry is refused before it starts and the window stays
    // in browse mode.
    w.actNovo->trigger();
    EXPECT_EQ(t.caixas.texts(), QStringList{u"Já existe uma regra cadastrada"_s});
    EXPECT_TRUE(w.browseMode());

    // The first range removed (after the question) and the other saved as range 1.
    t.caixas.clear();
    w.actAlterar->trigger();
    ASSERT_EQ(w.grdFaixas->rowCount(), 2);
    // The removal acts on the row of the current cell, so row 0 is selected before the click.
    w.grdFaixas->setCurrentCell(0, 3);
    t.caixas.answerYes();
    w.spbExcluir->click();
    EXPECT_EQ(t.caixas.texts(), QStringList{u"Deseja realmente excluir a regra?"_s});
    w.actSalvar->trigger();
    EXPECT_TRUE(w.browseMode());
    // The remaining range, 31 to 60, was item 2 and is now numbered 1. The query joins its number
    // and start, giving 1|31.
    EXPECT_EQ(t.db()
                  .scalar(u"SELECT COD_ITEM || '|' || TMP_INI FROM AFVC_CONFIG_HISTVENDA_ITENS"_s)
                  .toString(),
              u"1|31"_s);
}

TEST(TfrmServicosAgregados, TheChargeMustBeValidAndAProductMustBeKnownToBeAdded)
{
    Tela<TfrmServicosAgregados> t;
    TfrmServicosAgregados &w = *t.w;
    w.actNovo->trigger();
    EXPECT_TRUE(w.rdbValor->isChecked());
    t.digita(w.edtDescricao, u"montagem"_s);
    // -1 is refused as a charge, while the 0 typed next is still there at the successful save
    // below: zero is allowed.
    t.digita(w.edtReajuste, u"-1"_s);
    w.actSalvar->trigger();
    EXPECT_EQ(t.caixas.texts(), QStringList{u"Preencha um valor válido"_s});
    t.digita(w.edtReajuste, u"0"_s);
    t.caixas.clear();
    // The search rejects code 99, so there is no product to add and the add button raises its own
    // message. Nothing is cleared in between, so both appear in that order.
    t.digita(w.edtCodProduto, u"99"_s);
    w.btnPesquisaProduto->click();
    w.btnAdicionar->click();
    EXPECT_EQ(t.caixas.texts(),
              (QStringList{u"Produto não cadastrado!"_s, u"Informe o produto!"_s}));
    t.digita(w.edtCodProduto, u"10"_s);
    w.btnPesquisaProduto->click();
    w.btnAdicionar->click();
    t.digita(w.edtCodProduto, u"10"_s);
    w.btnPesquisaProduto->click();
    // The messages are cleared after the search and before the add, so the comparison covers only
    // the refusal of the repeated product.
    t.caixas.clear();
    w.btnAdicionar->click();
    EXPECT_EQ(t.caixas.texts(), QStringList{u"Produto já existe no serviço atual!"_s});
    t.digita(w.edtCodProduto, u"11"_s);
    w.btnPesquisaProduto->click();
    w.btnAdicionar->click();
    ASSERT_EQ(w.grdProdutos->rowCount(), 2);
    // Row 1 holds product 11, FEIJAO, which is the name the question must show. After Yes, product
    // 10 alone is left to be saved.
    w.grdProdutos->setCurrentCell(1, 0);
    t.caixas.clear();
    t.caixas.answerYes();
    w.btnRemover->click();
    EXPECT_EQ(t.caixas.texts(), QStringList{u"Deseja realmente excluir o produto FEIJAO?"_s});
    t.detalhe(u"frm_servicos_agregados"_s);
    w.actSalvar->trigger();
    EXPECT_TRUE(w.browseMode());
    EXPECT_EQ(t.contagem(u"TSERVICO_PRODUTOS"_s), 1);
    tarvo::testing::expectFitsClerkScreens(&w, u"frm_servicos_agregados_lista"_s);
}

} // namespace
