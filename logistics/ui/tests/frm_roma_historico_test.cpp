// The load history window offscreen: the date checks before any search, the codes the filters
// send, cost and value shown only with the company's stock right, printing an empty period,
// and its fit on a clerk's screen.

#include "logistics/ui/frm_roma_historico.h"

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
#include "logistics/regras/historico_romaneio.h"
#include "receivables/receivables_schema.h"
#include "sales/sales_schema.h"
#include "stock/stock_schema.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QCoreApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>

#include <memory>

using namespace tarvo;
using namespace tarvo::logistics;
using namespace Qt::StringLiterals;
using tarvo::testing::ScriptedMessages;

namespace {

// Company 1, user 5; load 500 of 01/03/2025 in company 1 and load 900 of company 2.
struct Fixture {
    tarvo::testing::TestDatabase t{{app::registerAppSchema, commercial::registerCommercialSchema,
                                    stock::registerStockSchema, sales::registerSalesSchema,
                                    receivables::registerReceivablesSchema,
                                    invoicing::registerInvoicingSchema, registerLogisticsSchema}};
    db::Database &db = t.db();
    ScriptedMessages boxes;
    QStringList previews;

    explicit Fixture(bool direitoCusto)
    {
        db.exec(u"INSERT INTO TMENU (SISTEMA, MENU, ITEM, DESCRICAO, ROTINA_VISIVEL, USO_ERP,"
                " PRODUTO) VALUES ('ESTOQUES', 1, 11, 'Custo', 'S', 'S', 1)"_s);
        // The right in another company never counts here.
        db.exec(u"INSERT INTO TUSUARIOS_MENU (COD_EMPRESA, COD_USER, SISTEMA, MENU, ITEM) VALUES"
                " (?, 5, 'ESTOQUES', 1, 11)"_s,
                {direitoCusto ? 1 : 2});
        db.exec(u"INSERT INTO LG_ITINERARIO (COD_EMP, ITNCOD, ITNDES) VALUES (1, 1, 'NORTE')"_s);
        db.exec(u"INSERT INTO LG_VEICULO (COD_EMP, COD_VEI, MODELO, CAPAC_KG) VALUES"
                " (1, 7, 'VW', 1000), (2, 8, 'OUTRO', 1)"_s);
        db.exec(u"INSERT INTO LG_ROMANEIO (COD_EMP, ROMID, DATA, ITNCOD, COD_VEI, SITUACAO, PESBRU)"
                " VALUES (1, 500, ?, 1, 7, '2', 100), (2, 900, ?, 1, 8, '2', 1)"_s,
                {QDateTime(QDate(2025, 3, 1), QTime(0, 0)), QDateTime(QDate(2025, 3, 1), QTime(0, 0))});
        db.exec(u"INSERT INTO PV_PEDIDO (COD_EMP, COD_PED, COD_DIV, VR_PEDIDO, VR_CUSTO) VALUES"
                " (1, 10, 1, 1234.5, 777)"_s);
        db.exec(u"INSERT INTO LG_ROMANEIO_ITENS (COD_EMP, ROMID, COD_PED, TIPO_DOCTO, SERIE,"
                " COD_FIL) VALUES (1, 500, 10, 'PD', '', 1)"_s);
        db::TRyApplicationContext::SetConnections(&db);
        db::TRyApplicationContextCompanyData company;
        company.companyCode = 1;
        company.tradeName = u"MODELO"_s;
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
    std::unique_ptr<TfrmRomaHistorico> abre()
    {
        auto w = std::make_unique<TfrmRomaHistorico>(db, nullptr);
        w->resize(1016, 660);
        w->show();
        QCoreApplication::processEvents();
        return w;
    }
};

void periodo(TfrmRomaHistorico &w, const QString &inicio, const QString &fim)
{
    w.mskDatIni->setText(inicio);
    w.mskDatFinal->setText(fim);
}

} // namespace

TEST(FrmRomaHistorico, TheDatesAreCheckedInOrderBeforeAnySearch)
{
    Fixture f(true);
    auto w = f.abre();
    EXPECT_TRUE(f.boxes.texts().isEmpty()) << "filling the filters runs nothing";
    w->cbbSituacao->setCurrentIndex(2);
    EXPECT_EQ(f.boxes.texts(), QStringList{u"Informe a Data Inicial"_s});
    struct Caso {
        const char16_t *inicio;
        const char16_t *fim;
        const char16_t *mensagem;
    };
    const Caso casos[] = {
        {u"31/02/25", u"", u"A data 31/02/25 é inválida."},
        {u"01/03/25", u"", u"Informe a data Final"},
        {u"01/03/25", u"40/03/25", u"A data 40/03/25 é inválida."},
        {u"05/03/25", u"01/03/25", u"A data Inicial é maior que a data final"},
    };
    for (const Caso &c : casos) {
        f.boxes.clear();
        periodo(*w, QString::fromUtf16(c.inicio), QString::fromUtf16(c.fim));
        w->btnPesqClick();
        EXPECT_EQ(f.boxes.texts(), QStringList{QString::fromUtf16(c.mensagem)});
    }
    EXPECT_EQ(w->dbgRomaHist->rowCount(), 0);
}

TEST(FrmRomaHistorico, TheCompanysLoadsWithCostAndValueForAHolderOfTheRight)
{
    Fixture f(true);
    auto w = f.abre();
    EXPECT_EQ(w->cbbDesItn->currentText(), u"000-TODOS"_s);
    EXPECT_EQ(w->cbbSituacao->currentText(), u"TODOS"_s);
    EXPECT_EQ(w->cbbVeiculo->count(), 2) << "the company's vehicles only";
    periodo(*w, u"01/03/25"_s, u"31/03/25"_s);
    w->btnPesqClick();
    EXPECT_TRUE(f.boxes.texts().isEmpty());
    ASSERT_EQ(w->dbgRomaHist->rowCount(), 1) << "another company's load is not listed";
    EXPECT_EQ(w->dbgRomaHist->item(0, 0)->text(), u"500"_s);
    EXPECT_FALSE(w->dbgRomaHist->isColumnHidden(9));
    EXPECT_EQ(w->dbgRomaHist->item(0, 10)->text(), u"1.234,50"_s);
    w->btnImpClick();
    ASSERT_EQ(f.previews.size(), 1);
    EXPECT_TRUE(f.previews.first().contains(u"Valor Total"_s));
    EXPECT_TRUE(f.previews.first().contains(u"Empresa : MODELO"_s));
    tarvo::testing::expectFitsClerkScreens(w.get(), u"TfrmRomaHistorico"_s);
}

TEST(FrmRomaHistorico, WithoutTheRightNeitherCostNorValueOnScreenOrPaper)
{
    Fixture f(false);
    auto w = f.abre();
    EXPECT_FALSE(w->veCusto());
    EXPECT_TRUE(w->dbgRomaHist->isColumnHidden(9));
    EXPECT_TRUE(w->dbgRomaHist->isColumnHidden(10));
    EXPECT_FALSE(w->dbgRomaHist->isColumnHidden(8)) << "Qtd.Pedidos stays";
    periodo(*w, u"01/03/25"_s, u"31/03/25"_s);
    w->btnImpClick();
    ASSERT_EQ(f.previews.size(), 1);
    EXPECT_FALSE(f.previews.first().contains(u"Custo Total"_s));
    EXPECT_FALSE(f.previews.first().contains(u"1.234,50"_s));
    EXPECT_TRUE(f.previews.first().contains(u"Qtd.Ped"_s));
}

TEST(FrmRomaHistorico, AnEmptyPeriodPrintsNothing)
{
    Fixture f(true);
    auto w = f.abre();
    periodo(*w, u"01/04/25"_s, u"30/04/25"_s);
    w->btnImpClick();
    EXPECT_EQ(f.boxes.texts(), QStringList{u"Não há dados para impressão."_s});
    EXPECT_TRUE(f.previews.isEmpty());
    f.boxes.clear();
    w->btnPesqClick();
    EXPECT_EQ(f.boxes.texts(),
              QStringList{u"Não há histórico de itinerário neste período de datas."_s});
}
