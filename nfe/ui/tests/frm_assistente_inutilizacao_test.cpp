// The voiding wizard: its pages and docked step windows, and the guard that keeps the ERP step
// while its invoices wait for a run.

#include "nfe/ui/frm_assistente_inutilizacao.h"

#include "framework/testing/layout_check.h"
#include "nfe/status_sefaz.h"
#include "nfe/tests/cancelamento_fixture.h"
#include "nfe/ui/frm_inutilizar_nfe.h"
#include "nfe/ui/frm_inutilizar_nfe_sefaz.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPointer>
#include <QSqlQuery>
#include <QTableWidget>

#include <gtest/gtest.h>

using namespace tarvo;
using namespace tarvo::nfe;
using namespace tarvo::nfe::testing;
using namespace Qt::StringLiterals;

namespace {

// The fixture's invoice numbered and never sent, inside a confirmed voided range.
struct Assistente {
    // Declared before the status, which is built on its data module; the order of these members
    // matters.
    Estorno e;
    StatusSefaz status{e.dm, nullptr};
    // Goes null by itself if the window is deleted elsewhere, so the delete in the destructor is
    // then harmless.
    QPointer<TfrmAssistenteInutilizacao> form;

    Assistente()
    {
        db::Database &d = e.f.db();
        d.exec(u"INSERT INTO TUSUARIOS (COD_EMPRESA, COD_USER, NOME, APELIDO)"
               " VALUES (1, 7, 'ANA SOUZA', 'ANA')"_s);
        // Clears the protocol, access key and status so that the invoice counts as never sent.
        d.exec(u"UPDATE NF_LANC SET NFE_SITUACAO = '0', NFE_STATUS = NULL, NFE_PROTOCOLO_NFE ="
               " NULL, NFE_CHAVEACESSO = NULL WHERE COD_LANC = ?"_s,
               {e.lanc});
        // The range starts and ends at the same value, so it covers a single number.
        d.exec(u"INSERT INTO NF_INUTILIZACAO_DADOS (INUT_COD_EMP, INUT_COD_DIV, INUT_SERIE,"
               " INUT_INICIO, INUT_FIM, INUT_SITUACAO, INUT_JUSTIFICATIVA) VALUES (1, 1, '1', ?,"
               " ?, 'C', 'NUMERACAO PULADA NO SISTEMA')"_s,
               {e.lanc, e.lanc});
        d.exec(u"INSERT INTO TMENU (SISTEMA, MENU, ITEM, DESCRICAO, ROTINA_VISIVEL, USO_ERP,"
               " PRODUTO) VALUES ('Nota Fiscal', 2, 7, 'Inutilizar NFe', 'S', 'S', 1)"_s);
        // The right given for this menu item is the one to include.
        d.exec(u"INSERT INTO TUSUARIOS_MENU (COD_EMPRESA, COD_USER, SISTEMA, MENU, ITEM,"
               " INCLUIR, ALTERAR, EXCLUIR) VALUES (1, 7, 'Nota Fiscal', 2, 7, 'S', 'N', 'N')"_s);
        form = new TfrmAssistenteInutilizacao(e.dm, status, *e.dmc);
        form->show();
        // Lets the events queued by showing the window run, so that messages they raise are
        // dropped by the clear below and not counted in a test.
        QCoreApplication::processEvents();
        e.caixas.clear();
    }
    // Runs before the members are destroyed, so the window goes while the status and modules it
    // refers to still exist.
    ~Assistente() { delete form.data(); }
    TfrmAssistenteInutilizacao *operator->() const { return form.data(); }
};

} // namespace

// Reaches the ERP step through MostraInutilizacaoERP, the call a docked step makes on its wizard
// host, and not through goNext.
TEST(FrmAssistenteInutilizacao, DocksBothStepsAndTheGrantMovesToTheErpStep)
{
    Assistente a;
    EXPECT_EQ(a->windowTitle(), u":: Assistente de Inutilização ::"_s);
    EXPECT_EQ(a->currentId(), a->jvwInicio);
    // The start page comes first; one step forward docks the SEFAZ window, so sefaz() is read only
    // after this.
    ASSERT_TRUE(a->goNext());
    ASSERT_NE(a->sefaz(), nullptr);
    EXPECT_TRUE(a->sefaz()->isVisible());
    tarvo::testing::expectFitsClerkScreens(a.form.data(), u"TfrmAssistenteInutilizacao"_s);

    a->MostraInutilizacaoERP();
    EXPECT_EQ(a->currentId(), a->jvwERPInu);
    ASSERT_NE(a->erp(), nullptr);
    // The one row is the fixture's invoice, the only one prepared inside the voided range.
    EXPECT_EQ(a->erp()->wwdbgrdNFsPendenteInut->rowCount(), 1);
    EXPECT_EQ(a->erp()->wwdbgrdNFsPendenteInut->horizontalHeaderItem(2)->text(), u"Num. NF."_s);
    // The header shows the invoice's branch and customer.
    QSqlQuery q = a.e.f.db().exec(
        u"SELECT C.COD_CLI, C.RAZAO_SOCIAL, N.COD_DIV FROM NF_LANC N JOIN TCLIENTES C ON"
        " C.COD_EMP = N.COD_EMP AND C.COD_CLI = N.COD_CLI WHERE N.COD_LANC = ?"_s,
        {a.e.lanc});
    ASSERT_TRUE(q.next());
    EXPECT_EQ(a->erp()->edtNFCodCli->text(), q.value(0).toString());
    EXPECT_EQ(a->erp()->edtNFRazaoCli->text(), q.value(1).toString().trimmed());
    // The combo is compared by its item data, the branch code, not by the text shown.
    EXPECT_EQ(a->erp()->cbbFilial->currentData().toInt(), q.value(2).toInt());
    EXPECT_FALSE(a->erp()->edtNFVrProds->text().isEmpty());
    tarvo::testing::expectFitsClerkScreens(a.form.data(), u"TfrmAssistenteInutilizacao"_s);
}

// With an invoice pending and nothing run, every way out tried here is refused; after the run the
// wizard moves on.
TEST(FrmAssistenteInutilizacao, PendingInvoicesWithoutARunKeepTheErpStep)
{
    Assistente a;
    ASSERT_TRUE(a->goNext());
    // The second goNext leaves the SEFAZ step without a run there; only the ERP step holds the
    // user back.
    ASSERT_TRUE(a->goNext());
    ASSERT_EQ(a->currentId(), a->jvwERPInu);
    a.e.caixas.clear();

    EXPECT_FALSE(a->goBack());
    EXPECT_FALSE(a->goNext());
    EXPECT_FALSE(a->cancel());
    EXPECT_FALSE(a->close());
    EXPECT_EQ(a->currentId(), a->jvwERPInu);
    // One message for each of the four refused attempts: back, next, cancel and close.
    ASSERT_EQ(a.e.caixas.count(), 4);
    for (const auto &m : a.e.caixas.shown())
        EXPECT_EQ(m.text, TfrmAssistenteInutilizacao::TextoPendencia());

    // Run: the invoice is undone, and the step may be left.
    a.e.caixas.clear();
    // The answer is queued first, because the run asks its question inside trigger().
    a.e.caixas.answerYes();
    a->erp()->actInutilizar->trigger();
    // When invoices are left pending, the messages shown are printed to tell why the run did not
    // undo them.
    EXPECT_EQ(a->erp()->pendentes(), 0) << a.e.caixas.texts().join(u" | "_s).toStdString();
    EXPECT_TRUE(a->goNext());
    EXPECT_EQ(a->currentId(), a->jvwFim);
}
