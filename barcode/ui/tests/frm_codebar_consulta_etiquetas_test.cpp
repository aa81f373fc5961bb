// The label query: products, their storage units and unit labels, the filters' checks.

#include "barcode/ui/frm_codebar_consulta_etiquetas.h"

#include "barcode/barcode_schema.h"
#include "catalogue/catalogue_schema.h"
#include "commercial/commercial_schema.h"
#include "framework/app/app_schema.h"
#include "framework/db/database.h"
#include "framework/db/ry_application_context.h"
#include "framework/testing/layout_check.h"
#include "framework/testing/scripted_messages.h"
#include "framework/testing/test_database.h"
#include "framework/ui/expandable_rows.h"
#include "sales/sales_schema.h"
#include "stock/stock_schema.h"

#include <QListWidget>
#include <QPushButton>
#include <QTableWidget>
#include <QWidget>

#include <gtest/gtest.h>

#include <memory>

using namespace tarvo;
using namespace tarvo::barcode;
using namespace Qt::StringLiterals;

namespace {

// Holds one lot with one product, a storage unit UA-1 and the two unit labels linked to it. The
// member order matters: db is a reference into t, so t must be built first. The destructor resets
// the global context before t is destroyed.
struct ConsultaFixture {
    tarvo::testing::TestDatabase t{{app::registerAppSchema, barcode::registerBarcodeSchema, stock::registerStockSchema,
                                    catalogue::registerCatalogueSchema, sales::registerSalesSchema,
                                    commercial::registerCommercialSchema}};
    tarvo::testing::ScriptedMessages caixas;
    db::Database &db = t.db();

    ConsultaFixture()
    {
        // The clock stands on the lot's own date, so results that depend on today do not change
        // with the day the test runs.
        db.setFixedClock(QDateTime(QDate(2014, 6, 11), QTime(9, 30)));
        db::TRyApplicationContext::SetConnections(&db);
        db::TRyApplicationContextUserData user;
        user.userCode = 5;
        user.companyCode = 1;
        user.nickname = u"ANA"_s;
        db::TRyApplicationContext::SetUserData(user);
        db::TRyApplicationContextCompanyData company;
        company.companyCode = 1;
        db::TRyApplicationContext::SetCompanyData(company);
        // GERA_UA puts the branch in storage-unit mode, which the test reads back through
        // modo().porUA.
        db.exec(u"INSERT INTO LG_CODEBAR_PARAM (COD_EMP, COD_DIV, GERA_UA, OBG_VINC_IMP_UA_UF) VALUES (1, 1, 'S', 'S')"_s);
        db.exec(u"INSERT INTO CE_PRODUTOS (COD_EMP, COD_PROD, DESCRICAO, UNID, PESO_BRUTO, PESO_LIQ) VALUES"
                " (1, 1306, 'QUEIJO MUSSARELA', 'KG', 1.1, 1)"_s);
        db.exec(u"INSERT INTO LG_CODEBAR_LOTE (COD_EMP, COD_DIV, COD_LOTE, DATA, SEQ, SITUACAO) VALUES"
                " (1, 1, '140611001', '2014-06-11', 1, 'A')"_s);
        db.exec(u"INSERT INTO LG_CODEBAR_RECEB_ITEM (COD_EMP, COD_DIV, COD_LOTE, ITEM, COD_PROD) VALUES"
                " (1, 1, '140611001', 1, 1306)"_s);
        // The quantities agree with each other: UF-1 with 12 and UF-2 with 8 make the 20 of UA-1.
        // Each weight is its quantity plus 1, so a mixed-up column would show.
        const struct {
            const char16_t *codigo, *tipo;
            int seq;
            double qtd;
        } etiquetas[] = {{u"UA-1", u"UA", 1, 20}, {u"UF-1", u"UF", 2, 12}, {u"UF-2", u"UF", 3, 8}};
        for (const auto &e : etiquetas)
            db.exec(u"INSERT INTO LG_CODEBAR_ETIQUETA (COD_EMP, COD_DIV, COD_LOTE, ITEM, SEQ, COD_PROD, COD_ETIQUETA, QTD,"
                    " PESO, TIPO_ETIQUETA, SITUACAO, DT_FABRIC, DT_VALIDADE) VALUES (1, 1, '140611001', 1, ?, 1306, ?, ?, ?,"
                    " ?, 'A', '2014-06-01 00:00:00', '2014-09-01 00:00:00')"_s,
                    {e.seq, QString::fromUtf16(e.codigo), e.qtd, e.qtd + 1, QString::fromUtf16(e.tipo)});
        // The unit labels belong to UA-1 through these rows alone. Without them the detail under
        // the unit would have no labels to list.
        db.exec(u"INSERT INTO LG_CODEBAR_UA (COD_EMP, COD_ETIQUETA_UA, COD_ETIQUETA_UF) VALUES (1, 'UA-1', 'UF-1'),"
                " (1, 'UA-1', 'UF-2')"_s);
        // The second address belongs to company 2 and is there to be left out. If the query forgot
        // the company, the combo would count 3 entries instead of 2.
        db.exec(u"INSERT INTO WMS_WAREHOUSE (COD_EMP, COD_INT, ENDERECO, OBS, OCUPADO) VALUES (1, 1, 'A-01', 'FRIOS', 'S'),"
                " (2, 2, 'Z-99', 'OUTRA', 'N')"_s);
    }
    ~ConsultaFixture() { db::TRyApplicationContext::ResetForTesting(); }
};

} // namespace

// Goes down the three levels in order, product, storage unit and unit labels, and then checks that
// a search with no situation chosen is refused.
TEST(TfrmCodeBarConsultaEtiquetas, ProductsTheirUnitsAndTheUnitsLabels)
{
    ConsultaFixture f;
    auto w = std::make_unique<TfrmCodeBarConsultaEtiquetas>(f.db, nullptr);
    w->setAttribute(Qt::WA_DeleteOnClose, false);
    w->show();
    EXPECT_EQ(w->windowTitle(), u":: ZodeZev - Consulta de Etiquetas ::"_s);
    EXPECT_TRUE(w->modo().porUA);
    EXPECT_TRUE(w->pnlEndereco->isVisible());
    EXPECT_EQ(w->cbxEndereco->count(), 2); // blank and the company's one address
    // The search button has not been pressed yet: the window fills its grids by itself when it
    // opens.
    ASSERT_EQ(w->grdProdutos->rowCount(), 1);
    // The comma is the decimal sign, so this is one storage unit with three decimals, not a
    // thousand.
    EXPECT_EQ(w->grdProdutos->item(0, 7)->text(), u"1,000"_s); // "Qtd UAs", shown as the grids show quantities
    ASSERT_EQ(w->grdEtiquetas->rowCount(), 1);
    // The detail table is fetched after its row is expanded. The assertion below stops the test if
    // it is missing or of another type, since the next check dereferences it.
    w->detalhe->expand(0);
    auto *ufs = qobject_cast<QTableWidget *>(w->detalhe->detail(0));
    ASSERT_NE(ufs, nullptr);
    EXPECT_EQ(ufs->rowCount(), 2);
    tarvo::testing::expectFitsClerkScreens(w.get(), u"frm_codebar_consulta_etiquetas"_s);

    // Unchecking this one entry is enough to leave no situation chosen, which is what the message
    // complains of.
    w->lstSituacoes->item(0)->setCheckState(Qt::Unchecked);
    w->btnPesquisar->click();
    // The comparison is with the whole list, so a second message, or one left from opening the
    // window, would also fail here.
    EXPECT_EQ(f.caixas.texts(), QStringList{u"Informe ao menos uma situação de etiqueta!"_s});
    EXPECT_EQ(w->grdProdutos->rowCount(), 1); // the grids keep their rows
    EXPECT_TRUE(f.caixas.texts().size() == 1);
}
