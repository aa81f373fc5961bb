// The orders-without-a-load window offscreen: the branch and user lists it resets, the user
// search that refuses a reversed period, printing that does not, and its fit on a clerk's
// screen.

#include "logistics/ui/frm_rpt_rel_pdn_vinc_rom_carga.h"

#include "commercial/commercial_schema.h"
#include "framework/app/app_schema.h"
#include "framework/db/database.h"
#include "framework/db/ry_application_context.h"
#include "framework/report/page_dump.h"
#include "framework/report/ui/report_preview.h"
#include "framework/testing/layout_check.h"
#include "framework/testing/scripted_messages.h"
#include "framework/testing/test_database.h"
#include "invoicing/invoicing_schema.h"
#include "logistics/logistics_schema.h"
#include "logistics/regras/pedidos_sem_romaneio.h"
#include "receivables/receivables_schema.h"
#include "sales/sales_schema.h"
#include "stock/stock_schema.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QComboBox>
#include <QCoreApplication>
#include <QDateEdit>
#include <QLabel>
#include <QPushButton>

#include <memory>

using namespace tarvo;
using namespace tarvo::logistics;
using namespace Qt::StringLiterals;
using tarvo::testing::ScriptedMessages;

namespace {

// Company 1 with branches 1 and 2; user 5 sees every branch; ANA invoiced order 1 today.
struct Fixture {
    tarvo::testing::TestDatabase t{{app::registerAppSchema, commercial::registerCommercialSchema,
                                    stock::registerStockSchema, sales::registerSalesSchema,
                                    receivables::registerReceivablesSchema,
                                    invoicing::registerInvoicingSchema, registerLogisticsSchema}};
    db::Database &db = t.db();
    ScriptedMessages boxes;
    QStringList previews;

    Fixture()
    {
        db.exec(u"INSERT INTO TUSUARIOS (COD_EMPRESA, COD_USER, NOME, HABVISFIL) VALUES"
                " (1, 5, 'ANA', 'N')"_s);
        db.exec(u"INSERT INTO TDIVISAO (COD_EMP, COD_DIV, RAZAO_SOCIAL) VALUES (1, 1, 'MATRIZ'),"
                " (1, 2, 'FILIAL SUL')"_s);
        db.exec(u"INSERT INTO PV_PEDIDO (COD_EMP, COD_PED, COD_DIV, USUARIO, SITUACAO, DATA,"
                " VR_PEDIDO) VALUES (1, 1, 1, 'ANA', 'F', ?, 12.5)"_s,
                {QDateTime(QDate::currentDate(), QTime(9, 0))});
        db::TRyApplicationContext::SetConnections(&db);
        db::TRyApplicationContextCompanyData company;
        company.companyCode = 1;
        db::TRyApplicationContext::SetCompanyData(company);
        db::TRyApplicationContextUserData user;
        user.companyCode = 1;
        user.userCode = 5;
        db::TRyApplicationContext::SetUserData(user);
        report::setPreviewHook([this](const report::Document &doc, const QString &) {
            previews << report::dumpPages(doc);
        });
    }
    ~Fixture()
    {
        report::setPreviewHook({});
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        db::TRyApplicationContext::ResetForTesting();
    }
    std::unique_ptr<TfrmrptrelPDNVincRomCarga> abre()
    {
        auto w = std::make_unique<TfrmrptrelPDNVincRomCarga>(db, nullptr);
        w->resize(1016, 660);
        w->show();
        QCoreApplication::processEvents();
        return w;
    }
};

QStringList itens(const QComboBox *c)
{
    QStringList out;
    for (int i = 0; i < c->count(); ++i)
        out << c->itemText(i);
    return out;
}

} // namespace

TEST(FrmRptRelPdnVincRomCarga, TheUserListFollowsTheBranchAndPeriod)
{
    Fixture f;
    auto w = f.abre();
    EXPECT_EQ(itens(w->cbbFilial), (QStringList{u"000-TODAS"_s, u"001-MATRIZ"_s, u"002-FILIAL SUL"_s}));
    EXPECT_EQ(w->wwdtpIni->date(), QDate::currentDate());
    EXPECT_EQ(itens(w->cbbUsuarioFat), QStringList{u"TODOS"_s});
    EXPECT_FALSE(w->cbbUsuarioFat->isEnabled());
    w->bbProcUsuario->click();
    EXPECT_EQ(itens(w->cbbUsuarioFat), (QStringList{u"TODOS"_s, u"ANA"_s}));
    EXPECT_TRUE(w->cbbUsuarioFat->isEnabled());
    w->cbbUsuarioFat->setCurrentIndex(1);
    w->cbbFilial->setCurrentIndex(2);
    EXPECT_EQ(itens(w->cbbUsuarioFat), QStringList{u"TODOS"_s}) << "a branch chosen resets it";
    EXPECT_FALSE(w->cbbUsuarioFat->isEnabled());
    // Coming back to the window: the first branch again, the users reset.
    w->bbProcUsuario->click();
    w->FormActivate();
    EXPECT_EQ(w->cbbFilial->currentIndex(), 0);
    EXPECT_EQ(itens(w->cbbUsuarioFat), QStringList{u"TODOS"_s});
    tarvo::testing::expectFitsClerkScreens(w.get(), u"TfrmrptrelPDNVincRomCarga"_s);
}

TEST(FrmRptRelPdnVincRomCarga, AReversedPeriodIsRefusedBySearchingUsersButNotByPrinting)
{
    Fixture f;
    auto w = f.abre();
    w->wwdtpIni->setDate(QDate::currentDate().addDays(1));
    w->bbProcUsuario->click();
    EXPECT_EQ(f.boxes.texts(), QStringList{u"A data inicial não pode ser maior que a final!"_s});
    EXPECT_FALSE(w->cbbUsuarioFat->isEnabled());
    f.boxes.clear();
    w->actImprimir->trigger();
    EXPECT_TRUE(f.boxes.texts().isEmpty());
    ASSERT_EQ(f.previews.size(), 1) << "printed even when empty";
    EXPECT_FALSE(f.previews.first().contains(u"12,50"_s));
    EXPECT_EQ(w->stbPainel0->text(), u"Impressão Concluída!"_s);
    w->wwdtpIni->setDate(QDate::currentDate());
    w->actImprimir->trigger();
    ASSERT_EQ(f.previews.size(), 2);
    EXPECT_TRUE(f.previews.last().contains(u"12,50"_s));
    EXPECT_TRUE(f.previews.last().contains(u"Usuário de Faturamento:"_s));
}
