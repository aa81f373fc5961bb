// The cost dashboard window: the donuts the mode and the comparison ask for, the branch check,
// and a failing read leaving what it did not read empty.
#include "framework/db/ry_application_context.h"
#include "framework/testing/layout_check.h"
#include "framework/testing/scripted_messages.h"
#include "reports/tests/vendas_fixture.h"
#include "reports/ui/frm_dashboard_custo.h"

#include <QChart>
#include <QChartView>
#include <QCheckBox>
#include <QComboBox>
#include <QDockWidget>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>

#include <gtest/gtest.h>

#include <stdexcept>

using namespace tarvo;
using namespace tarvo::reports;
using namespace Qt::StringLiterals;

namespace {

struct JanelaDashCusto : ::testing::Test, reports::testing::VendasFixture {
    JanelaDashCusto()
    {
        db.exec(u"INSERT INTO CE_CLASSES (COD_EMP, COD_CLASSES, DESCRICAO) VALUES (1, 1, 'MASSAS')"_s);
        produto(1, u"MACARRAO"_s, 1);
        for (const QString &mes : {u"02/2024"_s, u"03/2024"_s})
            db.exec(u"INSERT INTO CT_CUSTO_APROP_DOC (COD_EMP, COD_DIV, COD_PROD, MES_ANO,"
                    " DESCR_PROD, VLR_MAT_ACUM_PRC_MED, MO_DIR, DESP_ADM, PROD_LIQ_PRC_MED,"
                    " PROD_BRUTA_PRC_MED) VALUES (1, 1, 1, ?, 'MACARRAO', 60, 20, 20, 80, 100)"_s,
                    {mes});
        db.exec(u"INSERT INTO CT_CUSTO_DOCUMENTO (COD_EMP, COD_DIV, MES_ANO, TITULO, TIPO_TITULO,"
                " COD_FORN) VALUES (1, 1, '03/2024', 1, 'NF', 1), (1, 1, '02/2024', 2, 'NF', 1)"_s);
    }
    static QList<int> comGrafico(const TfrmDashboardCusto &w)
    {
        QList<int> k;
        for (int i = 1; i <= 12; ++i)
            if (!w.donuts[i]->chart()->series().isEmpty())
                k << i;
        return k;
    }
};

} // namespace

TEST_F(JanelaDashCusto, ModeAndComparisonChooseTheDonuts)
{
    tarvo::testing::ScriptedMessages caixas;
    TfrmDashboardCusto w(db, 1);
    w.show();
    EXPECT_EQ(w.wwdbMesAno->currentText(), u"02/2024"_s); // the row after the newest
    w.wwdbMesAno->setCurrentText(u"03/2024"_s);
    w.rdgBruta->setChecked(true);
    ASSERT_TRUE(w.MontaDashboard());
    EXPECT_EQ(comGrafico(w), (QList<int>{1, 5, 9}));
    EXPECT_TRUE(w.donuts[2]->isHidden());
    EXPECT_EQ(w.captionTitleLineProd->text(), u"Produto: MACARRAO"_s);
    EXPECT_EQ(w.captionTitleLineClasse->text(), u"Classe: MASSAS"_s);
    EXPECT_EQ(w.area->chart()->series().size(), 1);

    w.rdgAmbos->setChecked(true);
    w.chkComparativo->setChecked(true); // rebuilds
    EXPECT_EQ(comGrafico(w), (QList<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}));
    EXPECT_EQ(w.area->chart()->series().size(), 2);
    EXPECT_TRUE(caixas.texts().isEmpty()) << caixas.texts().join(u"\n"_s).toStdString();
    tarvo::testing::expectFitsClerkScreens(&w, u"TfrmDashboardCusto"_s);
}

TEST_F(JanelaDashCusto, ABranchWithoutCostsAndAFailingRead)
{
    tarvo::testing::ScriptedMessages caixas;
    db.exec(u"INSERT INTO CT_CUSTO_APROP_DOC (COD_EMP, COD_DIV, COD_PROD, MES_ANO) VALUES"
            " (1, 2, 1, '01/2020')"_s);
    TfrmDashboardCusto w(db, 1);
    w.show();
    ASSERT_FALSE(comGrafico(w).isEmpty());
    db.exec(u"DELETE FROM CT_CUSTO_APROP_DOC WHERE COD_DIV = 2"_s);
    w.cbbFilial->setCurrentIndex(w.cbbFilial->findText(u"002-FILIAL SUL"_s));
    EXPECT_FALSE(w.AtualizaDashboard());
    EXPECT_EQ(caixas.texts(),
              QStringList{u"Não há dados a serem exibidos para filial selecionada."_s});

    w.cbbFilial->setCurrentIndex(0);
    const auto normal = w.leDonut;
    w.leDonut = [normal](int f, const QString &m, EscopoCusto e, bool b, int c) {
        if (e == EscopoCusto::Produto && b)
            throw std::runtime_error("sem conexão");
        return normal(f, m, e, b, c);
    };
    EXPECT_FALSE(w.AtualizaDashboard());
    EXPECT_EQ(caixas.texts().last(),
              u"Houve um erro ao obter as informações de custo bruto por produto. Msg. original: "
              "sem conexão"_s);
    // The classes were read before the failure; nothing after it shows the previous build.
    EXPECT_EQ(comGrafico(w), (QList<int>{5, 6}));
    EXPECT_TRUE(w.area->chart()->series().isEmpty());

    // A product without appropriated costs is said so; one with costs brings its class.
    EXPECT_FALSE(w.EscolheProduto(77));
    EXPECT_EQ(caixas.texts().last(), u"Não há registros de custos para o produto selecionado."_s);
    EXPECT_TRUE(w.edtProdDesc->text().isEmpty());
    EXPECT_TRUE(w.EscolheProduto(1));
    EXPECT_EQ(w.edtProdDesc->text(), u"MACARRAO"_s);
    EXPECT_EQ(w.dblckClasse->currentText(), u"MASSAS"_s);
}

// Opened by a user who sees only the southern branch, the branch list holds that branch alone,
// without "all".
TEST_F(JanelaDashCusto, ARestrictedUserChoosesOnlyAmongHisBranches)
{
    tarvo::testing::ScriptedMessages caixas;
    db.exec(u"INSERT INTO CT_CUSTO_APROP_DOC (COD_EMP, COD_DIV, COD_PROD, MES_ANO,"
            " DESCR_PROD, VLR_MAT_ACUM_PRC_MED, PROD_LIQ_PRC_MED, PROD_BRUTA_PRC_MED) VALUES"
            " (1, 2, 1, '03/2024', 'MACARRAO', 50, 50, 50)"_s);
    db.exec(u"INSERT INTO TUSUARIOS (COD_EMPRESA, COD_USER, NOME, HABVISFIL) VALUES"
            " (1, 2, 'SUL', 'S')"_s);
    db.exec(u"INSERT INTO TUSUARIOS_VISFILIAL (COD_EMP, COD_USER, COD_DIV) VALUES (1, 2, 2)"_s);
    db::TRyApplicationContextUserData anterior, sul;
    db::TRyApplicationContext::GetUserData(anterior);
    sul = anterior;
    sul.userCode = 2;
    db::TRyApplicationContext::SetUserData(sul);
    {
        TfrmDashboardCusto w(db, 1);
        QStringList filiais;
        for (int i = 0; i < w.cbbFilial->count(); ++i)
            filiais << w.cbbFilial->itemText(i);
        EXPECT_EQ(filiais, QStringList{u"002-FILIAL SUL"_s});
    }
    db::TRyApplicationContext::SetUserData(anterior);
}
