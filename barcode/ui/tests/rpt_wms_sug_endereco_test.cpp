// The address suggestion for loading an order batch.

#include "barcode/ui/rpt_wms_sug_endereco.h"

#include "barcode/recebimento/unidades_wms.h"
#include "barcode/barcode_schema.h"
#include "catalogue/catalogue_schema.h"
#include "commercial/commercial_schema.h"
#include "framework/app/app_schema.h"
#include "framework/db/database.h"
#include "framework/db/ry_application_context.h"
#include "framework/report/page_dump.h"
#include "framework/report/page_painter.h"
#include "framework/testing/golden_file.h"
#include "framework/testing/layout_check.h"
#include "framework/testing/scripted_messages.h"
#include "framework/testing/test_database.h"
#include "logistics/logistics_schema.h"
#include "sales/sales_schema.h"
#include "stock/stock_schema.h"

#include <QLineEdit>
#include <QPainter>
#include <QRadioButton>

#include <gtest/gtest.h>

using namespace tarvo;
using namespace tarvo::barcode;
using namespace Qt::StringLiterals;

namespace {

// Seeds an open order batch, 55, and a closed one, 56, with stock units whose validity, quantity
// and address decide which of them are suggested. The first test checks the suggested rows from
// the query itself, the second looks the batch up in the window and checks the printed page. Both
// need the user and company set in the shared context.
struct SugFixture {
    tarvo::testing::TestDatabase t{{app::registerAppSchema, barcode::registerBarcodeSchema, stock::registerStockSchema,
                                    catalogue::registerCatalogueSchema, sales::registerSalesSchema,
                                    commercial::registerCommercialSchema, logistics::registerLogisticsSchema}};
    tarvo::testing::ScriptedMessages caixas;
    // Bound to the database above, which must therefore be declared first.
    db::Database &db = t.db();

    SugFixture()
    {
        db.setFixedClock(QDateTime(QDate(2014, 6, 20), QTime(9, 30)));
        db::TRyApplicationContext::SetConnections(&db);
        db::TRyApplicationContextUserData user;
        user.userCode = 5;
        user.companyCode = 1;
        user.name = u"ANA"_s;
        db::TRyApplicationContext::SetUserData(user);
        db::TRyApplicationContextCompanyData company;
        company.companyCode = 1;
        db::TRyApplicationContext::SetCompanyData(company);
        db.exec(u"INSERT INTO LG_ITINERARIO (COD_EMP, ITNCOD, ITNDES) VALUES (1, 3, 'LITORAL NORTE')"_s);
        db.exec(u"INSERT INTO LG_VEICULO (COD_EMP, COD_VEI, MODELO) VALUES (1, 4, 'BAU 3/4')"_s);
        db.exec(u"INSERT INTO VD_LOTE_CADPED (COD_EMP, COD_LOTE, ITN_COD, COD_VEI, SITUACAO) VALUES (1, 55, 3, 4, '0'),"
                " (1, 56, 3, 4, '1')"_s);
        db.exec(u"INSERT INTO CE_SETORESTOQUE (COD_EMP, COD_SET, DESCRICAO) VALUES (1, 2, 'FRIOS')"_s);
        db.exec(u"INSERT INTO CE_PRODUTOS (COD_EMP, COD_PROD, DESCRICAO, UNID, COD_SET) VALUES"
                " (1, 1306, 'QUEIJO MUSSARELA', 'KG', 2), (1, 1400, 'REQUEIJAO', 'CX', 2)"_s);
        // Order 71 is cancelled (C). Its 99 units of product 1306 would raise the demand from 25
        // to 124 if it were counted.
        db.exec(u"INSERT INTO PV_PEDIDO (COD_EMP, COD_PED, COD_LOTE, SITUACAO) VALUES (1, 70, 55, 'A'), (1, 71, 55, 'C')"_s);
        db.exec(u"INSERT INTO PV_PED_ITEM (COD_EMP, COD_PED, ITEM, COD_PROD, QTD) VALUES (1, 70, 1, '1306', 25),"
                " (1, 70, 2, '1400', 3), (1, 71, 1, '1306', 99)"_s);
        // Each unit tests one rule for product 1306: UA-2 expires first, UA-1 next and UA-4 last,
        // while UA-3 expires as early as UA-2 but has no address. The field dia is added to the
        // month, not the day, so 0, 1 and 2 give the first of August, September and October.
        const struct {
            const char16_t *codigo, *endereco;
            double qtd;
            int dia;
        } uas[] = {{u"UA-1", u"A-01", 10, 1}, {u"UA-2", u"A-02", 20, 0}, {u"UA-3", u"", 5, 0}, {u"UA-4", u"A-03", 7, 2}};
        for (const auto &u : uas)
            db.exec(u"INSERT INTO LG_CODEBAR_ETIQUETA (COD_EMP, COD_DIV, COD_LOTE, ITEM, SEQ, COD_PROD, COD_ETIQUETA, QTD,"
                    " TIPO_ETIQUETA, SITUACAO, DT_VALIDADE, ENDERECO) VALUES (1, 1, '140611001', 1, ?, 1306, ?, ?, 'UA',"
                    " 'A', ?, ?)"_s,
                    {u.dia + 10, QString::fromUtf16(u.codigo), u.qtd, QDateTime(QDate(2014, 8 + u.dia, 1), QTime()),
                     QString::fromUtf16(u.endereco)});
    }
    // Clears the context that still points at this fixture's database.
    ~SugFixture() { db::TRyApplicationContext::ResetForTesting(); }
};

} // namespace

// Follows the demand of 25 through the units: the 20 at A-02 go first, the 5 still needed come
// from A-01, and A-03 is not reached. UA-3 is passed over for want of an address.
TEST(TrptrelWMSSugEndereco, TheEarliestUnitsAtAnAddressCoverEachProduct)
{
    SugFixture f;
    const db::RowSet r = PRC_ERP_WMS_CONS_SUG_ENDERECO_LOTE(f.db, 1, 55);
    // Two rows for product 1306 and one for 1400. The assertion guards the reads by index that
    // follow.
    ASSERT_EQ(r.size(), 3) << r.rows.size();
    EXPECT_EQ(r.value(0, u"COD_PROD"_s).toInt(), 1306);
    EXPECT_DOUBLE_EQ(r.value(0, u"QTD"_s).toDouble(), 25); // the cancelled order left out
    // The earlier validity comes first, although A-01 sorts before A-02 and was inserted before
    // it.
    EXPECT_EQ(r.value(0, u"ENDERECO"_s).toString(), u"A-02"_s);
    EXPECT_EQ(r.value(1, u"ENDERECO"_s).toString(), u"A-01"_s);
    EXPECT_EQ(r.value(0, u"SETOR"_s).toString(), u"FRIOS"_s);
    EXPECT_EQ(r.value(2, u"COD_PROD"_s).toInt(), 1400);
    // Product 1400 has no units in stock, yet it keeps its row with an empty address, so the
    // demand is not lost from the list.
    EXPECT_TRUE(r.value(2, u"ENDERECO"_s).toString().isEmpty());
    EXPECT_TRUE(PRC_ERP_WMS_CONS_SUG_ENDERECO_LOTE(f.db, 1, 56).isEmpty()); // a closed batch
}

// Goes through the refusals first and then a successful lookup, clearing the messages in between
// so that each comparison sees only its own step.
TEST(TrptrelWMSSugEndereco, TheWindowLooksTheOpenBatchUpAndPrints)
{
    SugFixture f;
    TrptrelWMSSugEndereco w(f.db, nullptr);
    w.setAttribute(Qt::WA_DeleteOnClose, false);
    w.show();
    EXPECT_EQ(w.windowTitle(), u":: Sugestão de Endereçamento ::"_s);
    EXPECT_FALSE(w.mskDtIni->isVisible());
    // Without a batch the print stops with a message and returns false.
    EXPECT_FALSE(w.actImprimirExecute());
    EXPECT_EQ(f.caixas.texts(), QStringList{u"Informe o Lote."_s});
    f.caixas.clear();
    w.edtLote->setText(u"56"_s);
    w.PesquisaLote();
    EXPECT_EQ(f.caixas.texts(), QStringList{u"Lote não encontrado."_s});
    // A closed batch is reported as not found and its number is wiped, so it cannot be left in the
    // field for a later print.
    EXPECT_TRUE(w.edtLote->text().isEmpty());
    f.caixas.clear();
    w.edtLote->setText(u"55"_s);
    w.PesquisaLote();
    // The route and the vehicle are found through the codes 3 and 4 stored on the batch.
    EXPECT_EQ(w.edtItinerario->text(), u"LITORAL NORTE"_s);
    EXPECT_EQ(w.edtVeiculo->text(), u"BAU 3/4"_s);
    tarvo::testing::expectFitsClerkScreens(&w, u"rpt_wms_sug_endereco"_s);
    report::Document impresso;
    // Keeps the printed document for the checks below; it refers to a local variable, so it must
    // not be called after the test ends.
    w.mostraRelatorio = [&](const report::Document &d) { impresso = d; };
    w.rbSetor->setChecked(true);
    ASSERT_TRUE(w.actImprimirExecute()) << f.caixas.texts().join(u" | "_s).toStdString();
    const QStringList textos = tarvo::testing::dumpTexts(report::dumpPages(impresso));
    EXPECT_TRUE(textos.contains(u":: Sugestão de Endereço - Carregamento ::"_s)) << textos.join(u" | "_s).toStdString();
    EXPECT_TRUE(textos.contains(u"FRIOS"_s));
    EXPECT_TRUE(textos.contains(u"A-02"_s));
    // The comma is the decimal sign: this is twenty units with three decimals, the whole of UA-2.
    EXPECT_TRUE(textos.contains(u"20,000"_s));
    // The picture is only a record, so a document without pages skips it rather than reading a
    // first page that is not there.
    if (!impresso.pages.empty()) {
        QImage img(int(impresso.setup.widthMm * 4), int(impresso.setup.heightMm * 4), QImage::Format_RGB32);
        img.fill(Qt::white);
        QPainter p(&img);
        report::paintPage(p, impresso.pages[0], 4.0);
        // Painting has to be finished before the image is saved.
        p.end();
        tarvo::testing::salvaFoto(img, u"rel_wms_sug_endereco"_s);
    }
}
