/*
 * Opens the older goal windows as the sales menu would, from caption to menu row to class name to
 * a created form, and drives the company goal window through a whole entry. MetasAntigas is a
 * plain struct rather than a test fixture: each test builds its own, with its database, menu
 * rights and captured messages. It also resets the global application context on the way in and on
 * the way out.
 */
#include "commercial/commercial_schema.h"
#include "commercial/sales_menu_table.h"
#include "commissions/commissions_schema.h"
#include "commissions/ui/frm_cad_met_emp.h"
#include "commissions/ui/metas_windows.h"
#include "framework/app/app_schema.h"
#include "framework/db/database.h"
#include "framework/db/ry_application_context.h"
#include "framework/testing/layout_check.h"
#include "framework/testing/scripted_messages.h"
#include "framework/testing/test_database.h"
#include "framework/ui/form_registry.h"
#include "sales/sales_schema.h"
#include "stock/stock_schema.h"

#include <QAction>
#include <QLineEdit>
#include <QTableWidget>

#include <gtest/gtest.h>

using namespace tarvo;
using namespace tarvo::commissions;
using namespace Qt::StringLiterals;

namespace {

struct MetasAntigas {
    tarvo::testing::TestDatabase t{{app::registerAppSchema, commercial::registerCommercialSchema,
                                    stock::registerStockSchema, sales::registerSalesSchema,
                                    registerCommissionsSchema}};
    db::Database &db = t.db();
    tarvo::testing::ScriptedMessages caixas;

    MetasAntigas()
    {
        for (const auto &[item, rotina] : {std::pair{1, "Metas da Empresa"},
                                           {2, "Metas por Vendedor"}, {3, "Períodos da Meta"}}) {
            // Each caption gets its menu row and, below, the rights of user 7, the user set in the
            // context further down.
            db.exec(u"INSERT INTO TMENU (SISTEMA, MENU, ITEM, DESCRICAO, ROTINA_VISIVEL, USO_ERP,"
                    " PRODUTO) VALUES ('Vendas', 5, ?, ?, 'S', 'S', 1)"_s,
                    {item, QString::fromUtf8(rotina)});
            db.exec(u"INSERT INTO TUSUARIOS_MENU (COD_EMPRESA, COD_USER, SISTEMA, MENU, ITEM,"
                    " INCLUIR, ALTERAR, EXCLUIR) VALUES (1, 7, 'Vendas', 5, ?, 'S', 'S', 'S')"_s,
                    {item});
        }
        // One order of status F in each of the three months before April 2024: (30000 + 45000 +
        // 45000) / 3 = 40000, the average expected in the first test.
        db.exec(u"INSERT INTO PV_PEDIDO (COD_EMP, COD_PED, DATA, VR_PEDIDO, SITUACAO) VALUES"
                " (1, 1, '2024-01-10 00:00:00', 30000, 'F'), (1, 2, '2024-02-10 00:00:00',"
                " 45000, 'F'), (1, 3, '2024-03-10 00:00:00', 45000, 'F')"_s);
        db::TRyApplicationContext::ResetForTesting();
        db::TRyApplicationContext::SetConnections(&db);
        db::TRyApplicationContextCompanyData empresa;
        empresa.companyCode = 1;
        db::TRyApplicationContext::SetCompanyData(empresa);
        db::TRyApplicationContextUserData usuario;
        usuario.companyCode = 1;
        usuario.userCode = 7;
        db::TRyApplicationContext::SetUserData(usuario);
    }
    // The context is global and was given a pointer to this object's database, which must not
    // outlive it there.
    ~MetasAntigas() { db::TRyApplicationContext::ResetForTesting(); }

    // Returns null when the caption has no menu row or the created form is not a Janela, so
    // callers assert on the result before using it.
    template <typename Janela> std::unique_ptr<Janela> abre(const QString &caption)
    {
        const commercial::LinhaMenuVendas *linha =
            commercial::LinhaMenuVendasPorCaption(caption);
        EXPECT_NE(linha, nullptr) << caption.toStdString();
        // EXPECT_NE only records the failure and carries on, and the ASSERT macros cannot be used
        // in a function that returns a value. Without this return the null row would be read
        // below.
        if (!linha)
            return nullptr;
        // The registry is emptied before and after, so the class name is resolved among the goal
        // windows alone and no registration leaks into another test.
        forgetFormClasses();
        registerMetasWindows();
        std::unique_ptr<Janela> w(qobject_cast<Janela *>(CriaFormPorNome(linha->classe)));
        forgetFormClasses();
        if (w) {
            w->setAttribute(Qt::WA_DeleteOnClose, false);
            w->show();
        }
        return w;
    }
};

} // namespace

// Follows one entry in the order a clerk would: month and year, generated average, goal, number of
// periods, save. The period goal depends on the two fields before it.
TEST(TfrmCadMetEmp, GeneratesTheAverageInvoicingAndSavesTheMonthsGoal)
{
    MetasAntigas m;
    auto w = m.abre<TfrmCadMetEmp>(u"Metas da Empresa"_s);
    ASSERT_NE(w, nullptr);
    tarvo::testing::expectFitsClerkScreens(w.get(), u"frmCadMetEmp"_s);
    EXPECT_FALSE(w->btnGerar->isEnabled());
    w->actNovo->trigger();
    w->edtMes->setText(u"4"_s);
    w->edtAno->setText(u"2024"_s);
    // For April 2024 the grid takes January to March, one row per month.
    w->GerarInformacoes();
    EXPECT_EQ(w->grdFaturamentos->rowCount(), 3);
    EXPECT_EQ(w->edtFatMedio->text(), u"40.000,00"_s);
    w->edtMeta->setText(u"90.000,00"_s);
    // Leaving the number of periods blank has to give a message, as there is nothing to divide the
    // goal by.
    w->edtNumPeriodoExit();
    EXPECT_EQ(m.caixas.texts(), QStringList{u"Número de períodos deve ser informado !"_s});
    w->edtNumPeriodo->setText(u"3"_s);
    w->edtNumPeriodoExit();
    // 90.000,00 over 3 periods is 30.000,00 each.
    EXPECT_EQ(w->edtMetaPeriodo->text(), u"30.000,00"_s);
    tarvo::testing::expectFitsClerkScreens(w.get(), u"frmCadMetEmp-edicao"_s);
    w->actSalvar->trigger();
    // Still the one message from the blank periods, so saving raised none.
    EXPECT_EQ(m.caixas.count(), 1);
    EXPECT_EQ(w->grdFaturamentos->rowCount(), 0);
    // The average shown as "40.000,00" has to be stored as the number 40000, with its thousands
    // point and decimal comma read correctly.
    EXPECT_DOUBLE_EQ(m.db.scalar(u"SELECT FAT_MEDIO FROM VD_METAEMPRESA WHERE COD_EMP = 1"_s)
                         .toDouble(),
                     40000.0);
    EXPECT_EQ(w->dm.adodts_vd_metaempresa.RecordCount(), 1);
}

TEST(TfrmCadMetEmp, TheOlderPeriodsAndSellerGoalsWindowsOpenFromTheirRows)
{
    MetasAntigas m;
    auto periodos = m.abre<TfrmCadMetPer>(u"Períodos da Meta"_s);
    ASSERT_NE(periodos, nullptr);
    tarvo::testing::expectFitsClerkScreens(periodos.get(), u"frmCadMetPer"_s);
    // "Metas por Vendedor" is the older window; "Meta por Vendedor" the seller goals register.
    auto vendedores = m.abre<TfrmCadMetVdr>(u"Metas por Vendedor"_s);
    ASSERT_NE(vendedores, nullptr);
    tarvo::testing::expectFitsClerkScreens(vendedores.get(), u"frmCadMetVdr"_s);
    EXPECT_TRUE(m.caixas.empty());
}
