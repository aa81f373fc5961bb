// The portal window: opening on the default branch, a branch whose integration is off, the
// search within the company, and the re-posting of what the search lists.

#include "nfe/ui/frm_velnora.h"

#include "framework/db/dataset.h"
#include "framework/testing/layout_check.h"
#include "framework/ui/form_registry.h"
#include "nfe/nfe_velnora.h"
#include "nfe/ui/nfe_windows.h"
#include "nfe/ui/tests/nfe_ui_test_support.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPointer>
#include <QProgressBar>

#include <gtest/gtest.h>

#include <deque>

using namespace tarvo;
using namespace tarvo::nfe;
using namespace tarvo::nfe::testing;
using namespace Qt::StringLiterals;

namespace {

// Answers "Sucesso!" to the codes listed, refuses the rest; keeps the numbers posted.
struct Portal {
    QSet<QString> aceitas;
    QStringList postadas;
};

// Clients come from a factory, so one may not outlive the call that uses it. What was posted is
// kept in the shared Portal, which the test can still read, and a change to aceitas reaches
// clients already built.
class ClientePortal : public ClienteVelnora {
public:
    explicit ClientePortal(std::shared_ptr<Portal> p) : p_(std::move(p)) {}
    QString InserirDocumento(const DocumentoVelnora &d) override
    {
        // The number is recorded before the answer is chosen, so refused notes appear in postadas
        // too.
        p_->postadas << d.nf;
        return p_->aceitas.contains(d.nf) ? u"Sucesso!"_s : u"Tente depois"_s;
    }

private:
    std::shared_ptr<Portal> p_;
};

class FrmVelnoraTest : public ::testing::Test {
protected:
    AmbienteNFeUi w;
    std::shared_ptr<Portal> portal = std::make_shared<Portal>();
    // Becomes null if the window is destroyed elsewhere, so the delete in the destructor cannot
    // hit it twice.
    QPointer<TfrmVelnora> janela;

    FrmVelnoraTest()
    {
        // No WHERE clause here, so this must run before the row for branch 2 is inserted with 'N',
        // or that branch would be switched on as well.
        w.exec("UPDATE NFE_PARAMETROS SET VELNORA_ATIVA = 'S', "
               "URL_WSVELNORA = ' https://portal.example/ws '");
        // Company 2 reuses branch code 1, so a search filtering on the branch alone would wrongly
        // list its note 40.
        w.exec("INSERT INTO TDIVISAO (COD_EMP, COD_DIV, RAZAO_SOCIAL) VALUES (1, 2, 'SEM VELNORA')"
               ", (2, 1, 'OUTRA EMPRESA')");
        w.exec("INSERT INTO NFE_PARAMETROS (NFE_COD_DIV, VELNORA_ATIVA) VALUES (2, 'N')");
        const struct {
            int cod, emp, div, nf;
            const char *integrado;
        } linhas[] = {{1, 1, 1, 10, "N"}, {2, 1, 1, 20, "S"}, {3, 1, 1, 30, "N"},
                      {4, 2, 1, 40, "N"}, {5, 1, 2, 50, "N"}};
        // The issue day comes from the note number: NF 10 is dated 1 May 2024, 20 is 2 May and 30
        // is 3 May, all at 09:00. The date filter test relies on this.
        for (const auto &l : linhas)
            w.exec("INSERT INTO NF_VELNORA (COD_INTEGRACAO, COD_EMP, COD_DIV, NF, SERIE, STATUS, "
                   "TIPO_OPER, DT_EMISSAO, INTEGRADO) VALUES (?, ?, ?, ?, '1', 'A', '1', ?, ?)",
                   {l.cod, l.emp, l.div, l.nf, QDateTime(QDate(2024, 5, l.nf / 10), QTime(9, 0)),
                    QString::fromLatin1(l.integrado)});
        instalaClienteVelnora([p = portal] { return std::make_unique<ClientePortal>(p); });
    }
    ~FrmVelnoraTest() override
    {
        // The window goes first, while the data module in w still exists; members are destroyed
        // only after this body ends. The empty factory then drops its hold on this test's portal.
        delete janela.data();
        instalaClienteVelnora({});
    }

    TfrmVelnora *abre()
    {
        // Registration has to come before creation by name. The lambda captures this, so it is
        // valid only while the fixture lives.
        registerNfeWindows([this] { return AmbienteNFe{&w.dm, nullptr}; });
        janela = qobject_cast<TfrmVelnora *>(CriaFormPorNome(u"TfrmVelnora"_s));
        if (janela)
            janela->show();
        return janela.data();
    }
    // A closed dataset also gives an empty list, so tests that need to tell closed from empty
    // check Active() as well. The walk leaves the cursor at the end.
    QList<int> listadas()
    {
        QList<int> nfs;
        db::Dataset &v = w.dm.adodtsVelnora;
        if (!v.Active())
            return nfs;
        for (v.First(); !v.Eof(); v.Next())
            nfs << v.FieldByName(u"NF"_s).AsInteger();
        return nfs;
    }
    void escolheFilial(int filial)
    {
        // Looks up the branch code stored as item data, not the position in the combo. An unknown
        // code gives -1, which clears the selection.
        janela->dblckFilial->setCurrentIndex(janela->dblckFilial->findData(filial));
    }
};

TEST_F(FrmVelnoraTest, OpensOnTheDefaultBranchOnlyNotIntegratedAndFitsTheScreens)
{
    ASSERT_NE(abre(), nullptr);
    EXPECT_EQ(janela->windowTitle(), u":: Integração Velnora ::"_s);
    EXPECT_EQ(janela->filial(), 1);
    EXPECT_TRUE(janela->chkIntegracao->isChecked());
    EXPECT_FALSE(janela->pgrVelnora->isVisible());
    EXPECT_EQ(janela->dblckFilial->findText(u"OUTRA EMPRESA"_s), -1);
    tarvo::testing::expectFitsClerkScreens(janela, u"frm_velnora"_s);
}

TEST_F(FrmVelnoraTest, SearchListsTheCompanysBranchWithinTheFilters)
{
    ASSERT_NE(abre(), nullptr);
    ASSERT_TRUE(janela->actPesquisarExecute());
    // 20 is left out as already integrated and 50 because it belongs to branch 2.
    EXPECT_EQ(listadas(), (QList<int>{10, 30})); // company 2's 40 never
    EXPECT_EQ(janela->pgrVelnora->maximum(), 2);
    janela->chkIntegracao->setChecked(false);
    janela->edtNFInicial->setText(u"20"_s);
    ASSERT_TRUE(janela->actPesquisarExecute());
    EXPECT_EQ(listadas(), (QList<int>{20, 30}));
    // The end date covers the whole day: note 20, issued on 2 May at 09:00, stays, while 30 on 3
    // May drops out.
    janela->mskDtFinal->setText(u"02/05/24"_s);
    ASSERT_TRUE(janela->actPesquisarExecute());
    EXPECT_EQ(listadas(), QList<int>{20});

    janela->btnLimparClick();
    EXPECT_TRUE(janela->edtNFInicial->text().isEmpty());
    EXPECT_EQ(janela->filial(), 1);
    EXPECT_FALSE(janela->chkIntegracao->isChecked());

    // The previous search left the dataset open, so the Active() check below proves that a
    // rejected date closes it.
    janela->mskDtInicial->setText(u"31/02/24"_s);
    EXPECT_FALSE(janela->actPesquisarExecute());
    EXPECT_EQ(w.caixas.texts(), QStringList{u"Data Inválida !"_s});
    EXPECT_FALSE(w.dm.adodtsVelnora.Active());
}

TEST_F(FrmVelnoraTest, ABranchWithTheIntegrationOffIsToldAndListsNothing)
{
    ASSERT_NE(abre(), nullptr);
    // Opens the list on branch 1 first, so that the refused search on branch 2 has something to
    // close.
    ASSERT_TRUE(janela->actPesquisarExecute());
    escolheFilial(2);
    EXPECT_FALSE(janela->actPesquisarExecute());
    EXPECT_EQ(w.caixas.texts(),
              QStringList{u"Produto Velnora não está habilitado para integração."_s});
    EXPECT_FALSE(w.dm.adodtsVelnora.Active());
    w.caixas.clear();
    janela->actIntegrarExecute();
    EXPECT_EQ(w.caixas.texts(),
              QStringList{u"Não existem notas pendentes para integrar no Velnora."_s});
    EXPECT_TRUE(portal->postadas.isEmpty());
}

TEST_F(FrmVelnoraTest, PostingSearchesAgainAndMarksWhatThePortalAccepts)
{
    ASSERT_NE(abre(), nullptr);
    portal->aceitas = {u"30"_s};
    // Notes 10 and 30 are pending in the table, yet without a prior search there is nothing to
    // post.
    janela->actIntegrarExecute();
    EXPECT_EQ(w.caixas.texts(),
              QStringList{u"Não existem notas pendentes para integrar no Velnora."_s});

    janela->chkIntegracao->setChecked(false);
    ASSERT_TRUE(janela->actPesquisarExecute());
    EXPECT_EQ(listadas(), (QList<int>{10, 20, 30}));
    // A filter changed after the search applies to the posting.
    janela->chkIntegracao->setChecked(true);
    w.caixas.clear();
    janela->actIntegrarExecute();
    // 20 was in the list on screen but is not posted, because posting runs the search again with
    // the box ticked.
    EXPECT_EQ(portal->postadas, (QStringList{u"10"_s, u"30"_s}));
    EXPECT_EQ(w.caixas.texts(), QStringList{u"Integração Velnora efetuada com sucesso!"_s});
    EXPECT_FALSE(janela->pgrVelnora->isVisible());
    EXPECT_EQ(janela->pgrVelnora->value(), 0);
    // The list stays as posted until the next search, which lists what the portal refused.
    EXPECT_EQ(listadas(), (QList<int>{10, 30}));
    ASSERT_TRUE(janela->actPesquisarExecute());
    // 30 was accepted and marked, so it no longer matches; 10 was refused and remains pending.
    EXPECT_EQ(listadas(), QList<int>{10});
    EXPECT_EQ(w.f.db().scalar(u"SELECT INTEGRADO FROM NF_VELNORA WHERE NF = 40"_s).toString(),
              u"N"_s);
}

} // namespace
