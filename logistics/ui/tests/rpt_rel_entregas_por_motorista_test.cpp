// The deliveries-per-driver window offscreen: its checks in order, a driver without
// deliveries, a one-day period and its fit on a clerk's screen.

#include "logistics/ui/rpt_rel_entregas_por_motorista.h"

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
#include "logistics/regras/entregas_motorista.h"
#include "receivables/receivables_schema.h"
#include "sales/sales_schema.h"
#include "stock/stock_schema.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QComboBox>
#include <QCoreApplication>
#include <QDateEdit>

#include <memory>

using namespace tarvo;
using namespace tarvo::logistics;
using namespace Qt::StringLiterals;
using tarvo::testing::ScriptedMessages;

namespace {

// Drivers ANDRE (4, no load) and CARLOS (3, load 60 today with order 10) of company 1.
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
        db.exec(u"INSERT INTO LG_MOTORISTA (COD_EMP, COD_MOT, NOME) VALUES (1, 3, 'CARLOS'),"
                " (1, 4, 'ANDRE'), (2, 5, 'OUTRO')"_s);
        db.exec(u"INSERT INTO LG_ROMANEIO (COD_EMP, ROMID, DATA, COD_MOT) VALUES (1, 60, ?, 3)"_s,
                {QDateTime(QDate::currentDate(), QTime(0, 0))});
        db.exec(u"INSERT INTO PV_PEDIDO (COD_EMP, COD_PED, COD_DIV, VR_PEDIDO) VALUES"
                " (1, 10, 1, 77.7)"_s);
        db.exec(u"INSERT INTO LG_ROMANEIO_ITENS (COD_EMP, ROMID, COD_PED, TIPO_DOCTO, SERIE,"
                " COD_FIL) VALUES (1, 60, 10, 'PD', '', 1)"_s);
        db::TRyApplicationContext::SetConnections(&db);
        db::TRyApplicationContextCompanyData company;
        company.companyCode = 1;
        db::TRyApplicationContext::SetCompanyData(company);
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
};

} // namespace

TEST(RptRelEntregasPorMotorista, ChecksThenADriverWithoutDeliveriesThenOneDay)
{
    Fixture f;
    auto w = std::make_unique<TrptrelEntregasPorMotorista>(f.db, nullptr);
    w->resize(1016, 660);
    w->show();
    QCoreApplication::processEvents();
    ASSERT_EQ(w->cbbMotorista->count(), 2) << "the company's drivers";
    EXPECT_EQ(w->dtpDe->date(), QDate::currentDate());
    w->dtpDe->setDate(QDate::currentDate().addDays(1));
    w->actImprimir->trigger();
    w->dtpDe->setDate(QDate::currentDate());
    w->actImprimir->trigger();
    w->cbbMotorista->setCurrentIndex(w->cbbMotorista->findText(u"ANDRE"_s));
    w->actImprimir->trigger();
    EXPECT_EQ(f.boxes.texts(),
              (QStringList{u"Data inicial maior que a final!"_s, u"Informe o motorista!"_s,
                           u"Nenhum resultado encontrado para a pesquisa informada!"_s}));
    EXPECT_TRUE(f.previews.isEmpty());
    f.boxes.clear();
    w->cbbMotorista->setCurrentIndex(w->cbbMotorista->findText(u"CARLOS"_s));
    w->actImprimir->trigger();
    EXPECT_TRUE(f.boxes.texts().isEmpty());
    ASSERT_EQ(f.previews.size(), 1) << "a one-day period is accepted";
    EXPECT_TRUE(f.previews.first().contains(u"Motorista: CARLOS"_s));
    EXPECT_TRUE(f.previews.first().contains(u"77,70"_s));
    tarvo::testing::expectFitsClerkScreens(w.get(), u"TrptrelEntregasPorMotorista"_s);
}
