// The two occurrence report windows offscreen: their checks, "000-TODOS" alone sending the
// all-codes marker, an empty period's report and their fit on a clerk's screen.

#include "logistics/ui/frm_gerenc_ocor_logisticas_ii.h"
#include "logistics/ui/frm_rel_ger_oco_log.h"

#include "commercial/commercial_schema.h"
#include "framework/app/app_schema.h"
#include "framework/db/database.h"
#include "framework/db/ry_application_context.h"
#include "framework/report/page_dump.h"
#include "framework/report/ui/report_preview.h"
#include "framework/testing/layout_check.h"
#include "framework/testing/scripted_messages.h"
#include "framework/testing/test_database.h"
#include "framework/ui/ry_check_combo.h"
#include "invoicing/invoicing_schema.h"
#include "logistics/logistics_schema.h"
#include "logistics/regras/ocorrencias_logisticas.h"
#include "receivables/receivables_schema.h"
#include "sales/sales_schema.h"
#include "stock/stock_schema.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QCoreApplication>
#include <QDateEdit>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

#include <memory>

using namespace tarvo;
using namespace tarvo::logistics;
using namespace Qt::StringLiterals;
using tarvo::testing::ScriptedMessages;

namespace {

// Company 1 with the active occurrence 1 AUSENTE (2 is inactive) and seller 2 PEDRO; load 60
// of today carries order 10 of PEDRO with occurrence 1.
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
        db.exec(u"INSERT INTO TUSUARIOS (COD_EMPRESA, COD_USER, NOME, HABVISSUPER) VALUES"
                " (1, 5, 'ANA', 'N')"_s);
        db.exec(u"INSERT INTO LG_OCORRENCIAROMANEIO (COD_EMP, COD_ORM, DESCRICAO, ATIVO) VALUES"
                " (1, 1, 'AUSENTE', 'S'), (1, 2, 'VELHA', 'N')"_s);
        db.exec(u"INSERT INTO VD_VENDEDOR (COD_EMP, COD_VEND, NOME, ATIVO) VALUES (1, 2, 'PEDRO', 'S')"_s);
        db.exec(u"INSERT INTO LG_ROMANEIO (COD_EMP, ROMID, DATA) VALUES (1, 60, ?)"_s,
                {QDateTime(QDate::currentDate(), QTime(0, 0))});
        db.exec(u"INSERT INTO PV_PEDIDO (COD_EMP, COD_PED, COD_DIV, COD_VEND, VR_PEDIDO) VALUES"
                " (1, 10, 1, 2, 42)"_s);
        db.exec(u"INSERT INTO LG_ROMANEIO_ITENS (COD_EMP, ROMID, COD_PED, TIPO_DOCTO, SERIE,"
                " COD_FIL, COD_ORM) VALUES (1, 60, 10, 'PD', '', 1, 1)"_s);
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
    template <typename Form> std::unique_ptr<Form> abre()
    {
        auto w = std::make_unique<Form>(db, nullptr);
        w->resize(1016, 660);
        w->show();
        QCoreApplication::processEvents();
        return w;
    }
};

} // namespace

TEST(OcorrenciasLogisticasJanelas, ReportIRefusesAReversedPeriodAndPrintsAnEmptyOne)
{
    Fixture f;
    auto w = f.abre<TfrmRelGerOcoLog>();
    EXPECT_TRUE(w->rbVendedor->isChecked());
    EXPECT_TRUE(w->rbDataComposicao->isChecked());
    w->dtpDe->setDate(QDate::currentDate().addDays(1));
    w->btnImprimir->click();
    EXPECT_EQ(f.boxes.texts(), QStringList{u"Data inicial maior que a final!"_s});
    EXPECT_TRUE(f.previews.isEmpty());
    w->dtpDe->setDate(QDate::currentDate());
    w->rbDataRecebimento->setChecked(true); // the load has not arrived: nothing by receipt date
    w->btnImprimir->click();
    ASSERT_EQ(f.previews.size(), 1);
    EXPECT_TRUE(f.previews.first().contains(u"text Total Geral:"_s));
    EXPECT_FALSE(f.previews.first().contains(u"AUSENTE"_s));
    w->rbDataComposicao->setChecked(true);
    w->rbMotorista->setChecked(true);
    w->btnImprimir->click();
    ASSERT_EQ(f.previews.size(), 2) << "a one-day period";
    EXPECT_TRUE(f.previews.last().contains(u"Por Motorista ]"_s));
    EXPECT_TRUE(f.previews.last().contains(u"42,00"_s));
    EXPECT_TRUE(w->lblStatus->text().isEmpty());
    tarvo::testing::expectFitsClerkScreens(w.get(), u"TfrmRelGerOcoLog"_s);
}

TEST(OcorrenciasLogisticasJanelas, ReportIIChecksAndTheAllCodesMarker)
{
    Fixture f;
    auto w = f.abre<TfrmGerenc_Ocor_LogisticasII>();
    ASSERT_EQ(w->cbxOcorrencias->itemCount(), 2) << "000-TODOS and the active occurrence";
    EXPECT_EQ(w->cbxOcorrencias->text(), u"000-TODOS"_s);
    EXPECT_EQ(w->cbxVendedores->text(), u"000-TODOS"_s);
    w->actImprimir->trigger();
    ASSERT_EQ(f.previews.size(), 1);
    EXPECT_TRUE(f.previews.first().contains(u"Vendedor   : (000)"_s));
    EXPECT_TRUE(f.previews.first().contains(u"Motorista - Sintético"_s));
    EXPECT_TRUE(f.previews.first().contains(u"AUSENTE"_s));
    w->cbxOcorrencias->unselectAll();
    w->actImprimir->trigger();
    w->cbxOcorrencias->setChecked(1, true);
    w->cbxVendedores->unselectAll();
    w->actImprimir->trigger();
    EXPECT_EQ(f.boxes.texts(), (QStringList{u"Ocorrência deve ser selecionada"_s,
                                            u"Por favor, informe ao menos um vendedor."_s}));
    EXPECT_TRUE(w->stbPainel0->text().isEmpty());
    EXPECT_EQ(f.previews.size(), 1);
    tarvo::testing::expectFitsClerkScreens(w.get(), u"TfrmGerenc_Ocor_LogisticasII"_s);
}
