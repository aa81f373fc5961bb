#include "logistics/ui/frm_ocorr_coletiva_lg.h"

#include "commercial/commercial_schema.h"
#include "framework/app/app_schema.h"
#include "framework/db/database.h"
#include "framework/db/ry_application_context.h"
#include "framework/testing/layout_check.h"
#include "framework/testing/scripted_messages.h"
#include "framework/testing/test_database.h"
#include "invoicing/invoicing_schema.h"
#include "logistics/logistics_schema.h"
#include "receivables/receivables_schema.h"
#include "sales/sales_schema.h"
#include "stock/stock_schema.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QEvent>
#include <QPointer>

#include <gtest/gtest.h>

using namespace tarvo;
using namespace tarvo::logistics;
using namespace Qt::StringLiterals;

namespace {

// Load 9 of company 1 with orders 50 (occurrence 2 already) and 51, 52 without one.
struct Fixture {
    tarvo::testing::TestDatabase t{{app::registerAppSchema, commercial::registerCommercialSchema,
                                    stock::registerStockSchema, sales::registerSalesSchema,
                                    receivables::registerReceivablesSchema,
                                    invoicing::registerInvoicingSchema, registerLogisticsSchema}};
    db::Database &db = t.db();
    tarvo::testing::ScriptedMessages boxes;

    Fixture()
    {
        db::TRyApplicationContext::SetConnections(&db);
        db::TRyApplicationContextCompanyData company;
        company.companyCode = 1;
        db::TRyApplicationContext::SetCompanyData(company);
        db.exec(u"INSERT INTO LG_OCORRENCIAROMANEIO (COD_EMP, COD_ORM, DESCRICAO, ATIVO) VALUES"
                " (1, 1, 'ENTREGUE', 'S'), (1, 2, 'AUSENTE', 'S')"_s);
        db.exec(u"INSERT INTO LG_ROMANEIO (COD_EMP, ROMID, SITUACAO) VALUES (1, 9, '1')"_s);
        db.exec(u"INSERT INTO LG_ROMANEIO_ITENS (COD_EMP, ROMID, COD_PED, TIPO_DOCTO, SERIE,"
                " COD_FIL, SEQ, COD_ORM) VALUES (1, 9, 50, 'PD', '0', 1, 1, 2),"
                " (1, 9, 51, 'PD', '0', 1, 2, NULL), (1, 9, 52, 'PD', '0', 1, 3, NULL)"_s);
    }
    ~Fixture()
    {
        db::TRyApplicationContext::SetConnections(nullptr);
        db::TRyApplicationContext::SetCompanyData({});
    }
    int count(const QString &sql) { return db.scalar(sql).toInt(); }
};

TEST(TfrmOcorrColetivaLg, GivesTheChosenOccurrenceOnlyToDocumentsWithoutOne)
{
    Fixture f;
    int recargas = 0;
    QPointer<TfrmOcorrColetivaLg> w =
        TfrmOcorrColetivaLg::Abre(f.db, 1, 9, [&recargas] { ++recargas; }, nullptr);
    ASSERT_FALSE(w.isNull());
    EXPECT_EQ(w->pos(), QPoint(100, 100));
    tarvo::testing::expectFitsClerkScreens(w.data());
    EXPECT_FALSE(w->btnSalvarClick());
    EXPECT_EQ(f.boxes.texts(), QStringList{u"Informa a ocorrência"_s});
    EXPECT_EQ(f.count(u"SELECT COUNT(*) FROM LG_ROMANEIO_ITENS WHERE COD_ORM IS NULL"_s), 2);

    w->dblOcorrencia->setCurrentIndex(w->dblOcorrencia->findData(1));
    EXPECT_TRUE(w->btnSalvarClick());
    EXPECT_EQ(recargas, 1);
    EXPECT_EQ(f.count(u"SELECT COUNT(*) FROM LG_ROMANEIO_ITENS WHERE COD_ORM = 1"_s), 2);
    EXPECT_EQ(f.count(u"SELECT COD_ORM FROM LG_ROMANEIO_ITENS WHERE COD_PED = 50"_s), 2);
    // Every document has its occurrence now: nothing opens.
    EXPECT_EQ(TfrmOcorrColetivaLg::Abre(f.db, 1, 9, {}, nullptr), nullptr);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(w.isNull());
}

} // namespace
