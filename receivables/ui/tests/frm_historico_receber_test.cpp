/*
 * Tests two read-only history windows: deleted titles and reversed settlements. The fixture writes
 * the history either through the deletion procedures or by direct inserts, and opens either window
 * through one template. Both windows share a base class and the same path: a search fills the
 * list, and only then may the detail page be opened. Changing the page is what loads the detail,
 * so the tests switch the tab and then check which page is current, as a refused switch lands back
 * on the search page.
 */
#include "framework/db/dataset_model.h"
#include "framework/db/ry_application_context.h"
#include "framework/db/transaction.h"
#include "framework/testing/layout_check.h"
#include "framework/testing/scripted_messages.h"
#include "receivables/historico_receber.h"
#include "receivables/receivables_menu.h"
#include "receivables/tests/relatorios_receber_fixture.h"
#include "receivables/ui/frm_historico_receber.h"

#include <QAction>
#include <QCheckBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableView>

#include <gtest/gtest.h>

using namespace tarvo;
using namespace tarvo::receivables;
using namespace Qt::StringLiterals;
using tarvo::testing::ScriptedMessages;

namespace {

struct FrmHistorico : ::testing::Test, receivables::testing::ReportsFixture {
    ScriptedMessages boxes;

    FrmHistorico()
    {
        db::TRyApplicationContextUserData user;
        user.userCode = 1;
        user.companyCode = 1;
        db::TRyApplicationContext::SetUserData(user);
        db::TRyApplicationContextCompanyData company;
        company.companyCode = 1;
        db::TRyApplicationContext::SetCompanyData(company);
    }
    ~FrmHistorico() override { db::TRyApplicationContext::ResetForTesting(); }

    // Records a title as deleted by copying the title and then its instalments into the history.
    // Both calls get the same sequence number, which ties the two copies together, and they are
    // committed as one transaction. The title has to be seeded with parcela beforehand.
    void exclui(int titulo)
    {
        db::Transaction tx(db);
        const int seq = ProximaSeqTituloExc(db);
        SP_ERP_INSERE_TITULO_EXC_CR(db, {.PCOD_EMP = 1,
                                         .PCOD_DIV = 1,
                                         .PTITULO = titulo,
                                         .PSEQ = seq,
                                         .PTIPO = u"NF"_s,
                                         .PSERIE = u"1"_s,
                                         .PUSUARIO = u"ANA"_s,
                                         .PMOTIVO = u"ERRO DE DIGITAÇÃO"_s});
        SP_ERP_INSERE_PARCELA_EXC_CR(db, {.PCOD_EMP = 1,
                                          .PCOD_DIV = 1,
                                          .PTITULO = titulo,
                                          .PSEQ = seq,
                                          .PTIPO = u"NF"_s,
                                          .PSERIE = u"1"_s});
        tx.commit();
    }
    // Writes a reversal and its one instalment under the same ID_CANC_BX. The title is dated
    // 01/11/2026 and the reversal 01/02/2027, far enough apart to tell which of the two dates a
    // search uses.
    void estorno(int id, int empresa)
    {
        db.exec(u"INSERT INTO CR_TITULO_CANC_BX (ID_CANC_BX, USU_CANC_BX, DATA_CANC_BX,"
                " MOT_CANC_BX, COD_EMP, TITULO, TIPO, COD_DIV, SERIE, DATA) VALUES"
                " (?, 'ANA', ?, 'BAIXA EM DUPLICIDADE', ?, 100, 'NF', 1, '1', ?)"_s,
                {id, QDateTime(QDate(2027, 2, 1), QTime(10, 0)), empresa,
                 QDateTime(QDate(2026, 11, 1), QTime())});
        db.exec(u"INSERT INTO CR_PARCELAS_CANC_BX (ID_CANC_BX, COD_EMP, COD_DIV, TITULO, SERIE,"
                " TIPO, PARCELA, VR_PAR) VALUES (?, ?, 1, 100, '1', 'NF', 1, 150)"_s,
                {id, empresa});
    }
    // Works for either window class. Delete on close is switched off because the returned
    // unique_ptr is the owner.
    template <typename W> std::unique_ptr<W> abre()
    {
        auto w = std::make_unique<W>(db);
        w->setAttribute(Qt::WA_DeleteOnClose, false);
        w->show();
        return w;
    }
};

} // namespace

TEST_F(FrmHistorico, TheMenuRowsOpenReadOnlyWindowsThatFitTheScreen)
{
    for (const auto &[caption, classe] :
         QList<std::pair<QString, QString>>{{u"Titulos Cancelados - C.R"_s, u"TfrmTitulosExc"_s},
                                            {u"Baixas Canceladas"_s, u"TfrmEstornoBxCr"_s}}) {
        const app::LinhaMenuModulo *linha = app::LinhaPorCaption(TabelaMenuReceber(), caption);
        ASSERT_NE(linha, nullptr) << caption.toStdString();
        EXPECT_EQ(linha->classe, classe);
        EXPECT_EQ(linha->left, 0);
    }
    auto exc = abre<TfrmTitulosExc>();
    EXPECT_EQ(exc->windowTitle(), u":: Títulos Cancelados ::"_s);
    auto est = abre<TfrmEstornoBxCr>();
    EXPECT_EQ(est->windowTitle(), u":: Estorno (Cancelamento) de Baixa ::"_s);
    // The casts to the common base allow one loop over both windows. New, change, save and delete
    // must all be disabled, as history is only read.
    for (ui::TfrmTempManut *w : {static_cast<ui::TfrmTempManut *>(exc.get()),
                                 static_cast<ui::TfrmTempManut *>(est.get())})
        for (QAction *a : {w->actNovo, w->actAlterar, w->actSalvar, w->actExcluir})
            EXPECT_FALSE(a->isEnabled()) << a->objectName().toStdString();
    tarvo::testing::expectFitsClerkScreens(exc.get(), u"TfrmTitulosExc"_s);
    tarvo::testing::expectFitsClerkScreens(est.get(), u"TfrmEstornoBxCr"_s);
}

TEST_F(FrmHistorico, SimilarTitlesAndTheDetailOfOneCopy)
{
    // Searching for 12 by similarity must find 12, 120 and 312, where the digits stand together at
    // the start or the end, but not 21. That gives the 3 rows expected below.
    parcela(1, 12, 10, 1, 10.0, QDate(2026, 12, 1));
    parcela(1, 120, 10, 1, 20.0, QDate(2026, 12, 1));
    parcela(1, 312, 11, 1, 30.0, QDate(2026, 12, 1));
    parcela(1, 21, 11, 1, 40.0, QDate(2026, 12, 1));
    for (const int t : {12, 120, 312, 21})
        exclui(t);
    auto w = abre<TfrmTitulosExc>();
    // Similarity is on from the start, so the test does not have to tick it.
    EXPECT_TRUE(w->ckbPorSemelhanca->isChecked());
    w->edtTxtPesquisa->setText(u"12"_s);
    w->Pesquisa(true);
    EXPECT_EQ(w->model()->rowCount(), 3);
    EXPECT_EQ(w->model()->headerData(0, Qt::Horizontal).toString(), u"Titulo"_s);
    // Switching the page loads the reason and the instalments of the current copy. Each title was
    // seeded with one instalment, so one row is expected whichever copy is current.
    w->pgcPrincipal->setCurrentWidget(w->tbsDetalhe);
    EXPECT_EQ(w->pgcPrincipal->currentWidget(), w->tbsDetalhe);
    EXPECT_EQ(w->edtMotivo->text(), u"ERRO DE DIGITAÇÃO"_s);
    EXPECT_EQ(w->dbgParcelas->model()->rowCount(), 1);
    EXPECT_TRUE(boxes.empty());
    // "Período" swaps the text for the dates.
    w->rdbOpc3->setChecked(true);
    EXPECT_TRUE(w->edtTxtPesquisa->isHidden());
    EXPECT_FALSE(w->edtDtInicial->isHidden());
    // Similarity has no meaning for a period, so choosing it also clears the box.
    EXPECT_FALSE(w->ckbPorSemelhanca->isChecked());
}

TEST_F(FrmHistorico, TheReversalDetailNeedsASearchAndListsTheCompanysOnly)
{
    estorno(1, 1);
    // The second reversal differs only in its id and company, so finding it would mean that the
    // company filter is missing.
    estorno(2, 2);
    auto w = abre<TfrmEstornoBxCr>();
    // No search has been made, so the switch is undone with a message and the search page stays
    // current.
    w->pgcPrincipal->setCurrentWidget(w->tbsDetalhe);
    EXPECT_EQ(w->pgcPrincipal->currentWidget(), w->tbsPesquisa);
    EXPECT_EQ(boxes.texts(),
              QStringList{u"Pesquisa deve ser efetuada para detalhes do registro !"_s});
    boxes.clear();
    // The period covers November 2026. The title's date falls inside it and the reversal's, in
    // February 2027, does not, so finding the row shows that the search goes by the title's date.
    w->mskDtIni->setText(u"01/11/26"_s);
    w->mskDtFim->setText(u"30/11/26"_s);
    ASSERT_TRUE(w->actPesqParamExecute());
    ASSERT_EQ(w->model()->rowCount(), 1);
    EXPECT_EQ(w->adodtsTitEstBxCr.FieldByName(u"ID_CANC_BX"_s).AsInteger(), 1);
    // The same switch that was refused above now succeeds, because a search has been made.
    w->pgcPrincipal->setCurrentWidget(w->tbsDetalhe);
    EXPECT_EQ(w->pgcPrincipal->currentWidget(), w->tbsDetalhe);
    EXPECT_EQ(w->dbgParEstBx->model()->rowCount(), 1);
    EXPECT_TRUE(boxes.empty());
}

// Before any search both lists show their column titles and no row, though the company has a
// deleted title and a reversal; the detail page still waits for a search.
TEST_F(FrmHistorico, TheListsShowTheirTitlesBeforeTheFirstSearch)
{
    parcela(1, 12, 10, 1, 10.0, QDate(2026, 12, 1));
    exclui(12);
    estorno(1, 1);
    auto exc = abre<TfrmTitulosExc>();
    auto est = abre<TfrmEstornoBxCr>();
    // The window pointers are borrowed from exc and est, which outlive the loop.
    const struct {
        ui::TfrmTempManut *w;
        QStringList titulos;
    } casos[] = {
        {exc.get(),
         {u"Titulo"_s, u"Tipo"_s, u"Serie"_s, u"Cliente"_s, u"Filial"_s, u"Data"_s, u"Valor"_s,
          u"Cond.Pagto."_s, u"Observação"_s, u"Usuário Exclusão"_s, u"Data Exclusão"_s,
          u"Motivo Exclusão"_s}},
        {est.get(), {u"ID"_s, u"Usuário"_s, u"Data"_s, u"Motivo"_s}},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.w->objectName().toStdString());
        QStringList titulos;
        // The titles are read from the model, which must have its columns even without rows.
        // Comparing the lists checks the order of the columns as well as their names.
        for (int i = 0; i < c.w->model()->columnCount(); ++i)
            titulos << c.w->model()->headerData(i, Qt::Horizontal).toString();
        EXPECT_EQ(titulos, c.titulos);
        EXPECT_EQ(c.w->model()->rowCount(), 0);
        c.w->pgcPrincipal->setCurrentWidget(c.w->tbsDetalhe);
        EXPECT_EQ(c.w->pgcPrincipal->currentWidget(), c.w->tbsPesquisa);
        EXPECT_EQ(boxes.texts(),
                  QStringList{u"Pesquisa deve ser efetuada para detalhes do registro !"_s});
        // Both windows report to the same recorder, so it is emptied before the second one is
        // compared with a single message.
        boxes.clear();
    }
}

