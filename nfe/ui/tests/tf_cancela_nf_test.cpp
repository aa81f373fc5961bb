// The cancellation window and its unlinking descendant, each in its own mode, over the reversal
// fixture's authorised invoice; and the form print window.

#include "nfe/ui/tf_cancela_nf.h"
#include "nfe/ui/tr_nf.h"
#include "nfe/ui/tr_nf_ii.h"

#include "framework/db/server_clock.h"
#include "framework/testing/layout_check.h"
#include "nfe/tests/cancelamento_fixture.h"

#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>

#include <gtest/gtest.h>

using namespace tarvo;
using namespace tarvo::nfe;
using namespace tarvo::nfe::testing;
using namespace Qt::StringLiterals;

namespace {

struct JanelaCancelaNF {
    Estorno e;

    JanelaCancelaNF()
    {
        e.f.db().exec(u"INSERT INTO TMENU (SISTEMA, MENU, ITEM, DESCRICAO, ROTINA_VISIVEL,"
                      " USO_ERP, PRODUTO) VALUES ('Nota Fiscal', 1, 8,"
                      " 'Desvincular NF-Ped.de Venda', 'S', 'S', 1)"_s);
        e.f.db().exec(u"INSERT INTO TUSUARIOS_MENU (COD_EMPRESA, COD_USER, SISTEMA, MENU, ITEM,"
                      " INCLUIR, ALTERAR, EXCLUIR) VALUES (1, 7, 'Nota Fiscal', 1, 8, 'N', 'S',"
                      " 'N')"_s);
    }
    template <class Janela> std::unique_ptr<Janela> abre()
    {
        auto w = std::make_unique<Janela>(e.dm, *e.dmc);
        w->setAttribute(Qt::WA_DeleteOnClose, false);
        w->show();
        return w;
    }
    static void pesquisa(TF_cancelaNF &w, int nf)
    {
        w.E_nf->setValue(nf);
        w.edtSerie->setText(u"1"_s);
        w.spbPesq->click();
    }
};

} // namespace

TEST(TF_cancelaNF, EachWindowWorksInItsOwnMode)
{
    JanelaCancelaNF j;
    auto cancela = j.abre<TF_cancelaNF>();
    auto desvincula = j.abre<TfrmDesvNFPed>();
    EXPECT_EQ(cancela->windowTitle(), u":: Cancelar NF ::"_s);
    EXPECT_EQ(desvincula->windowTitle(), u":: Desvincular NF X Pedido de Venda ::"_s);
    EXPECT_EQ(desvincula->bbcancela->text(), u"&Desvincular NF"_s);
    EXPECT_NE(desvincula->btnAjuda, nullptr);

    // The authorised NF-e without the authority's answer: refused when cancelling, unlinked
    // when unlinking, whatever the other window's mode.
    JanelaCancelaNF::pesquisa(*cancela, j.e.lanc);
    EXPECT_EQ(cancela->edtSituacao->text(), u"EMITIDA"_s);
    j.e.caixas.answerYes();
    cancela->bbcancela->click();
    JanelaCancelaNF::pesquisa(*desvincula, j.e.lanc);
    j.e.caixas.answerYes();
    desvincula->bbcancela->click();
    const QString nf = QString::number(j.e.lanc);
    EXPECT_EQ(j.e.textos(),
              (QStringList{u"Deseja realmente cancelar a NF número "_s + nf + u" ?"_s,
                           u"Nfe ainda está registrada no SEFAZ, cancelamento não permitido! "
                           "Efetuar o cancelamento no MorvicZudEreziz!"_s,
                           u"Deseja realmente cancelar a NF número "_s + nf + u" ?"_s,
                           u"NF "_s + nf + u" desvinculada do pedido de venda com sucesso!"_s}));
    EXPECT_NE(j.e.nfLanc("FLAG"), u"C"_s);
    EXPECT_EQ(j.e.conta(u"SELECT COUNT(*) FROM NF_PEDIDO WHERE COD_LANC = ?"_s), 0);
    EXPECT_EQ(desvincula->edtSituacao->text(), QString());
}

// A number typed after the search discards the loaded invoice: nothing is cancelled until it is
// searched again.
TEST(TF_cancelaNF, ANewNumberMustBeSearchedFirst)
{
    JanelaCancelaNF j;
    j.e.f.db().exec(u"UPDATE NF_LANC SET NFE_CHAVEACESSO = NULL, NFE_STATUS = NULL,"
                    " NFE_SITUACAO = NULL WHERE COD_LANC = ?"_s,
                    {j.e.lanc});
    auto w = j.abre<TF_cancelaNF>();
    JanelaCancelaNF::pesquisa(*w, j.e.lanc);
    w->E_nf->setValue(j.e.lanc + 1);
    w->E_nf->setValue(j.e.lanc);
    w->bbcancela->click();
    EXPECT_EQ(j.e.textos(), QStringList{u"Pesquise a Nota Fiscal antes de continuar."_s});
    EXPECT_NE(j.e.nfLanc("FLAG"), u"C"_s);
}

TEST(TF_cancelaNF, TheWindowsFitTheSmallScreen)
{
    JanelaCancelaNF j;
    auto cancela = j.abre<TF_cancelaNF>();
    auto desvincula = j.abre<TfrmDesvNFPed>();
    TR_nf impressao(j.e.f.db(), 1);
    impressao.show();
    EXPECT_EQ(tarvo::testing::problemasNaTela(cancela.get(), tarvo::testing::kTela1280),
              QStringList());
    EXPECT_EQ(tarvo::testing::problemasNaTela(desvincula.get(), tarvo::testing::kTela1280),
              QStringList());
    EXPECT_EQ(tarvo::testing::problemasNaTela(&impressao, tarvo::testing::kTela1280),
              QStringList());
}

// Print mode shows the last number printed; reprint mode the number range, the series open.
TEST(TR_nf, TheModesShowTheirFields)
{
    JanelaCancelaNF j;
    j.e.f.db().exec(u"UPDATE NF_CFG_P SET NF = 41"_s);
    TR_nf w(j.e.f.db(), 1);
    w.setAttribute(Qt::WA_DeleteOnClose, false);
    w.show();
    w.cbdivisaoChange();
    EXPECT_EQ(w.windowTitle(), u":: Impressão da NF ::"_s);
    EXPECT_EQ(w.DBEdit1->text(), u"41"_s);
    EXPECT_TRUE(w.DBEdit1->isVisible());
    EXPECT_FALSE(w.E_nf1->isVisible());
    EXPECT_FALSE(w.edtSerie->isEnabled());
    w.rbreimp->click();
    EXPECT_TRUE(w.E_nf1->isVisible() && w.E_nf2->isVisible());
    EXPECT_FALSE(w.DBEdit1->isVisible());
    EXPECT_TRUE(w.edtSerie->isEnabled());
    EXPECT_EQ(w.edtSerie->text(), u"1"_s);
}

// The model II print is the same window on its own form: it fits the screen, and a branch
// whose configuration gives no items per form is refused before anything is numbered.
TEST(TR_nfII, ItFitsAndRefusesAFormWithoutItems)
{
    JanelaCancelaNF j;
    j.e.f.db().exec(u"UPDATE NF_CFG_P SET NF = 41, TOTAL_IT = 0"_s);
    TR_nfII w(j.e.f.db(), 1);
    w.setAttribute(Qt::WA_DeleteOnClose, false);
    w.show();
    EXPECT_EQ(w.windowTitle(), u":: Impressão da NF II ::"_s);
    EXPECT_EQ(tarvo::testing::problemasNaTela(&w, tarvo::testing::kTela1280), QStringList());
    w.cbdivisaoChange();
    j.e.caixas.clear();
    w.BitBtn1->click();
    ASSERT_EQ(j.e.caixas.texts().size(), 1);
    EXPECT_TRUE(j.e.caixas.texts().at(0).contains(u"TOTAL_IT"_s))
        << j.e.caixas.texts().at(0).toStdString();
    EXPECT_EQ(w.DBEdit1->text(), u"41"_s);
}

// With the emission date checked, a date other than the server's asks first; No prints nothing.
TEST(TR_nfII, AnEmissionDateOtherThanTodayIsAskedWhenTheParameterSaysSo)
{
    JanelaCancelaNF j;
    j.e.f.db().exec(u"UPDATE NF_CFG_P SET NF = 41, TOTAL_IT = 0"_s);
    if (j.e.f.db().scalar(u"SELECT COUNT(*) FROM NF_PARAMETROS WHERE COD_EMP = 1"_s).toInt() == 0)
        j.e.f.db().exec(u"INSERT INTO NF_PARAMETROS (COD_EMP) VALUES (1)"_s);
    j.e.f.db().exec(u"UPDATE NF_PARAMETROS SET VALIDA_DT_EMISSAO_NF = 'S'"_s);
    TR_nfII w(j.e.f.db(), 1);
    w.setAttribute(Qt::WA_DeleteOnClose, false);
    w.show();
    w.cbdivisaoChange();
    const QString pergunta = u"Data de emissão diferente da data atual. Deseja continuar com o "
                             "processo de geração de NF?"_s;
    const QDate hoje = db::DataHoraFiscal(j.e.f.db(), 1, 1).date();
    w.me_dte->setDate(hoje.addDays(-1));
    j.e.caixas.clear();
    j.e.caixas.answerNo();
    w.BitBtn1->click();
    EXPECT_EQ(j.e.caixas.texts(), QStringList{pergunta});
    // Yes goes on to the print, refused here by the form's configuration.
    j.e.caixas.clear();
    j.e.caixas.answerYes();
    w.BitBtn1->click();
    ASSERT_EQ(j.e.caixas.texts().size(), 2);
    EXPECT_EQ(j.e.caixas.texts().at(0), pergunta);
    EXPECT_TRUE(j.e.caixas.texts().at(1).contains(u"TOTAL_IT"_s));
    // Today is not asked.
    j.e.caixas.clear();
    w.me_dte->setDate(hoje);
    w.BitBtn1->click();
    ASSERT_EQ(j.e.caixas.texts().size(), 1);
    EXPECT_TRUE(j.e.caixas.texts().at(0).contains(u"TOTAL_IT"_s));
}
