/*
 * Drives the payment assistant against a test database: searching for open instalments, marking
 * them, settling them as one batch and leaving the settlement page. Assistente prepares company,
 * user and rows, opens the assistant and moves it to the search page, so each test starts there.
 * Message boxes are answered and recorded by caixas, and the tests compare its texts exactly. The
 * assistant and its embedded settlement window share the datasets of dm, which is why several
 * tests count rows there as well as in the tables.
 */
#include "payables/ui/frm_baixa_assist_pagtos_cp.h"

#include "framework/testing/layout_check.h"
#include "framework/testing/scripted_messages.h"
#include "framework/ui/frm_ajuda.h"
#include "framework/ui/ry_check_combo.h"
#include "payables/baixa_sessao_pagar.h"
#include "payables/tests/baixa_fixture_pagar.h"
#include "payables/ui/frm_baixa_titulo_pg.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTableWidget>
#include <QToolButton>

#include <gtest/gtest.h>

using namespace tarvo;
using namespace tarvo::payables;
using namespace Qt::StringLiterals;

namespace {

// The fixture's company with its branch; instalment 500/2 falls due today (10/12/2026).
struct Assistente : tarvo::payables::testing::BaixaPagarFixture {
    // Members are destroyed in reverse order, so the assistant goes before the module and the
    // database it refers to.
    tarvo::testing::ScriptedMessages caixas;
    Tdm_pagar dm{db};
    std::unique_ptr<TfrmAssistPagtosCP> w;

    Assistente()
    {
        // The application context is shared by the whole process. It is reset and pointed at this
        // fixture's database first, so nothing from an earlier test remains.
        db::TRyApplicationContext::ResetForTesting();
        db::TRyApplicationContext::SetConnections(&db);
        db::TRyApplicationContextCompanyData empresa;
        empresa.companyCode = 1;
        db::TRyApplicationContext::SetCompanyData(empresa);
        db::TRyApplicationContextUserData u;
        u.companyCode = 1;
        u.userCode = kUser;
        u.name = u"Ana Souza"_s;
        u.nickname = u"ANA"_s;
        db::TRyApplicationContext::SetUserData(u);
        db.exec(u"INSERT INTO TDIVISAO (COD_EMP, COD_DIV, RAZAO_SOCIAL, NOME_FANTASIA) VALUES"
                " (1, 1, 'MATRIZ', 'MATRIZ')"_s);
        // PicksKeepTheirTotalsThroughSortingAndColours expects blue for this instalment, which
        // depends on the due date set here.
        db.exec(u"UPDATE CP_PARCELAS SET DT_VENCTO = '2026-12-10' WHERE COD_TITULO = 500 AND"
                " PARCELA = 2"_s);
        w = std::make_unique<TfrmAssistPagtosCP>(db, dm);
        // The unique_ptr owns the assistant. Without this, closing it would delete it a second
        // time.
        w->setAttribute(Qt::WA_DeleteOnClose, false);
        w->show();
        w->goNext();
    }

    // Finds a row by the title number in column 3 and the instalment in column 5. Sorting moves
    // rows, so look the row up again after each sort. It gives -1 when nothing matches, and item()
    // then returns null.
    int linhaDe(int titulo, int parcela)
    {
        QTableWidget *g = w->wwdbgrdPesqAssistPagto;
        for (int r = 0; r < g->rowCount(); ++r)
            if (g->item(r, 3)->text() == QString::number(titulo) &&
                g->item(r, 5)->text() == QString::number(parcela))
                return r;
        return -1;
    }
};

} // namespace

TEST(FrmAssistPagtosCP, NeitherSuppliersNorExpensesRefusesTheSearch)
{
    Assistente f;
    EXPECT_EQ(f.w->currentId(), TfrmAssistPagtosCP::Pesquisa);
    // Both lists have to be empty for the refusal; the search then returns false and leaves the
    // grid without rows.
    f.w->cxckhbxFornecedor->unselectAll();
    f.w->cxckhbxDespesa->unselectAll();
    EXPECT_FALSE(f.w->actPesquisarExecute());
    EXPECT_EQ(f.caixas.texts(),
              QStringList{u"Escolher ao menos uma opção para fornecedor ou despesa!"_s});
    EXPECT_EQ(f.w->wwdbgrdPesqAssistPagto->rowCount(), 0);
}

TEST(FrmAssistPagtosCP, PicksKeepTheirTotalsThroughSortingAndColours)
{
    Assistente f;
    // Moving on before any search is refused with its own message, different from the one for a
    // search with no row marked.
    f.w->goNext();
    EXPECT_EQ(f.caixas.texts(), QStringList{u"Sem dados para seleção de pagamento!"_s});
    // The recorded texts add up, so they are cleared before the next exact comparison.
    f.caixas.clear();
    ASSERT_TRUE(f.w->actPesquisarExecute());
    QTableWidget *g = f.w->wwdbgrdPesqAssistPagto;
    ASSERT_EQ(g->rowCount(), 7);
    tarvo::testing::expectFitsClerkScreens(f.w.get(), u"TfrmAssistPagtosCP"_s);
    EXPECT_EQ(f.w->lblTotGeral->text(), u"Total Geral: 680,00 (7)"_s);
    EXPECT_EQ(g->item(f.linhaDe(500, 2), 2)->foreground().color(), QColor(Qt::blue));
    EXPECT_EQ(g->item(f.linhaDe(500, 1), 2)->foreground().color(), QColor(Qt::red));
    f.w->goNext();
    EXPECT_EQ(f.caixas.texts(),
              QStringList{u"Selecionar ao menos um título, para prosseguir ao pagamento!"_s});
    f.w->MarcaTodos(true);
    EXPECT_EQ(f.w->lblCaptionSelectAll->text(), u"* Clique em # para desmarcar todas"_s);
    // All seven rows total 680,00. Unmarking 510/2, worth 150,00, leaves 530,00 in six rows.
    f.w->MarcaLinha(f.linhaDe(510, 2), false);
    EXPECT_EQ(f.w->lblTotSelec->text(), u"Total Selecionado: 530,00 (6)"_s);
    // Sorting by title number must carry each mark along with its row: 510/2 stays "N", 500/3
    // stays "S", and the total does not change.
    f.w->OrdenaPorColuna(3);
    EXPECT_EQ(g->item(f.linhaDe(510, 2), 0)->text(), u"N"_s);
    EXPECT_EQ(g->item(f.linhaDe(500, 3), 0)->text(), u"S"_s);
    EXPECT_EQ(f.w->lblTotSelec->text(), u"Total Selecionado: 530,00 (6)"_s);
}

TEST(FrmAssistPagtosCP, OneBatchSettlesASupplierAndAnExpenseTitle)
{
    Assistente f;
    ASSERT_TRUE(f.w->actPesquisarExecute());
    // Title 600 is a supplier's and 700 an expense, worth 100,00 and 80,00. The single payment of
    // 180,00 below covers both exactly.
    f.w->MarcaLinha(f.linhaDe(600, 1), true);
    f.w->MarcaLinha(f.linhaDe(700, 1), true);
    ASSERT_TRUE(f.w->goNext()) << f.caixas.texts().join(u" | "_s).toStdString();
    TfrmBxTituloPg *baixa = f.w->baixa();
    ASSERT_NE(baixa, nullptr);
    EXPECT_FALSE(baixa->btnFechar->isVisible());
    EXPECT_EQ(f.dm.cds_TabTemp.RecordCount(), 2);
    // The embedded grid shows its first five columns, the instalment fifth as "Parc".
    QStringList colunas;
    // Walks the header in visual order and skips hidden sections, so the list holds what the clerk
    // sees from left to right.
    const QHeaderView *h = baixa->DBGrid1->horizontalHeader();
    for (int v = 0; v < h->count(); ++v)
        if (!h->isSectionHidden(h->logicalIndex(v)))
            colunas << baixa->DBGrid1->model()
                           ->headerData(h->logicalIndex(v), Qt::Horizontal)
                           .toString();
    EXPECT_EQ(colunas, (QStringList{u"Fl"_s, u"Título"_s, u"Tipo"_s, u"Fornecedor/Despesa"_s,
                                    u"Parc"_s}));
    tarvo::testing::expectFitsClerkScreens(f.w.get(), u"TfrmAssistPagtosCP-pagamento"_s);
    baixa->dblcboxFormaPagto->setCurrentText(u"DINHEIRO"_s);
    baixa->dbeValorRec->setText(u"180,00"_s);
    baixa->dbeDataPagto->setText(u"10/12/2026"_s);
    baixa->btnAdicionarClick();
    baixa->btnSalvarClick();
    EXPECT_EQ(f.caixas.texts(), QStringList{u"Titulo baixado com sucesso"_s});
    // One payment row serves two settled instalments, each keeping its own flag: "F" for the
    // supplier, "D" for the expense.
    EXPECT_EQ(f.conta(u"CP_RECEBIMENTO_PAGTO"_s), 1);
    EXPECT_EQ(f.conta(u"CP_RECEBIMENTO_PARCELAS"_s, u"(TITULO = 600 AND FLAG = 'F') OR"
                                                    " (TITULO = 700 AND FLAG = 'D')"_s),
              2);
    // Saved inside the assistant: the batch stays on show, printable, nothing more to save.
    EXPECT_FALSE(baixa->btnSalvar->isEnabled());
    EXPECT_TRUE(baixa->btnImp->isVisible());
    ASSERT_TRUE(f.w->goNext());
    EXPECT_EQ(f.w->currentId(), TfrmAssistPagtosCP::Fim);
    // Moving on to the last page releases the embedded settlement window.
    EXPECT_EQ(f.w->baixa(), nullptr);
}

TEST(FrmAssistPagtosCP, GoingBackDropsTheSettlementWindow)
{
    Assistente f;
    ASSERT_TRUE(f.w->actPesquisarExecute());
    f.w->MarcaLinha(f.linhaDe(600, 1), true);
    ASSERT_TRUE(f.w->goNext());
    ASSERT_NE(f.w->baixa(), nullptr);
    // Going back asks first. "No" keeps the page and the window; "Yes" drops the window, empties
    // the shared dataset and writes nothing to the tables.
    f.caixas.answerNo();
    EXPECT_FALSE(f.w->goBack());
    EXPECT_NE(f.w->baixa(), nullptr);
    f.caixas.answerYes();
    EXPECT_TRUE(f.w->goBack());
    EXPECT_EQ(f.w->baixa(), nullptr);
    EXPECT_EQ(f.w->currentId(), TfrmAssistPagtosCP::Pesquisa);
    EXPECT_EQ(f.dm.cds_TabTemp.RecordCount(), 0);
    EXPECT_EQ(f.conta(u"CP_RECEBIMENTO_PAGTO"_s), 0);
}

TEST(FrmAssistPagtosCP, ClearButtonsLeaveTheAllItemAndHelpOpensFromButtonAndF1)
{
    Assistente f;
    for (const char *nome : {"cxbtnLimpaCbbFilial", "cxbtnLimpaCbbDespesa", "cxbtnLimpaCbbFornecedor",
                             "cxbtnLimpaCbbCondPagto", "cxbtnLimpaCbbTpDocto", "cxbtnLimpaCbbSerie"})
        ASSERT_NE(f.w->findChild<QToolButton *>(QString::fromLatin1(nome)), nullptr) << nome;
    TRyCheckCombo *c = f.w->cxckhbxFornecedor;
    ASSERT_GT(c->itemCount(), 1);
    // Starts from a state the button has to change: item 0 off and item 1 on. Afterwards item 0
    // must be the only one checked.
    c->setChecked(0, false);
    c->setChecked(1, true);
    f.w->findChild<QToolButton *>(u"cxbtnLimpaCbbFornecedor"_s)->click();
    EXPECT_TRUE(c->isChecked(0));
    EXPECT_EQ(c->checkedTexts().size(), 1);
    EXPECT_EQ(f.w->findChild<QToolButton *>(u"cxbtnLimpaCbbSerie"_s)->toolTip(),
              u"Limpar Filiais selecionadas"_s);
    QStringList chaves;
    // The runner takes the place of the modal help window, which would otherwise block the test.
    // It holds a reference to the local chaves, so it is removed before the test ends.
    TfrmTemplateAjuda::setModalRunner([&](TfrmTemplateAjuda &a) { chaves << a.helpKey(); });
    QKeyEvent f1(QEvent::KeyPress, Qt::Key_F1, Qt::NoModifier);
    QCoreApplication::sendEvent(f.w.get(), &f1);
    f.w->button(QWizard::HelpButton)->click();
    TfrmTemplateAjuda::setModalRunner({});
    EXPECT_EQ(chaves, (QStringList{u"TfrmAssistPagtosCP"_s, u"TfrmAssistPagtosCP"_s}));
    EXPECT_EQ(f.w->button(QWizard::HelpButton)->text(), u"Ajuda"_s);
}
