// "Etiquetas Emitidas Por UA": its filters and its three groupings.

#include "barcode/ui/rpt_codebar_etiquetas_por_ua.h"

#include "barcode/recebimento/relatorios_etiquetas.h"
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
#include "purchasing/purchasing_schema.h"
#include "sales/sales_schema.h"
#include "stock/stock_schema.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPainter>
#include <QRadioButton>

#include <gtest/gtest.h>

using namespace tarvo;
using namespace tarvo::barcode;
using namespace Qt::StringLiterals;

namespace {

// Seeds two received lots that differ in branch, status, invoice and supplier lot, so that each
// filter can be seen to keep one and drop the other. The first test goes through the window and
// reads the texts of the captured document; the second calls the query directly and changes one
// argument at a time. Both rest on the same three labels.
struct PorUaRelFixture {
    // Declared before the reference to its database, since members are built in order of
    // declaration and the reference is taken from this object.
    tarvo::testing::TestDatabase t{{app::registerAppSchema, purchasing::registerPurchasingSchema,
                                    barcode::registerBarcodeSchema, stock::registerStockSchema,
                                    catalogue::registerCatalogueSchema, sales::registerSalesSchema,
                                    commercial::registerCommercialSchema, logistics::registerLogisticsSchema}};
    // Messages pile up here until cleared, so a comparison with a one-item list also proves that
    // nothing else was shown since the last clear.
    tarvo::testing::ScriptedMessages caixas;
    db::Database &db = t.db();

    PorUaRelFixture()
    {
        // A fixed clock keeps anything taken from the current date the same on every run.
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
        db.exec(u"INSERT INTO TDIVISAO (COD_EMP, COD_DIV, RAZAO_SOCIAL, NOME_FANTASIA) VALUES (1, 1, 'MATRIZ', 'MATRIZ'),"
                " (1, 2, 'FILIAL SUL', 'SUL')"_s);
        db.exec(u"INSERT INTO TUSUARIOS (COD_EMPRESA, COD_USER, NOME, APELIDO, HABVISFIL, HABVISSUPER, COD_VEND)"
                " VALUES (1, 5, 'ANA', 'ANA', 'N', 'N', 0)"_s);
        db.exec(u"INSERT INTO TPARAMETROS (COD_EMP, PESQ_TRES_DIGITOS) VALUES (1, 'N')"_s);
        db.exec(u"INSERT INTO TFORNECEDOR (COD_EMP, COD_FORN, RAZAO_SOCIAL, FANTASIA) VALUES (1, 9, 'LATICINIOS SERRA LTDA', 'SERRA')"_s);
        db.exec(u"INSERT INTO CE_PRODUTOS (COD_EMP, COD_PROD, DESCRICAO, UNID) VALUES (1, 1306, 'QUEIJO MUSSARELA', 'KG')"_s);
        // Lot 140611001 is closed (F) in branch 1 and lot 140612001 is open (A) in branch 2. The
        // status and branch checks depend on this pairing.
        db.exec(u"INSERT INTO LG_CODEBAR_LOTE (COD_EMP, COD_DIV, COD_LOTE, DATA, SEQ, SITUACAO, COD_FORN_LOTE) VALUES"
                " (1, 1, '140611001', '2014-06-11', 1, 'F', 9), (1, 2, '140612001', '2014-06-12', 1, 'A', 9)"_s);
        db.exec(u"INSERT INTO LG_CODEBAR_RECEB_ITEM (COD_EMP, COD_DIV, COD_LOTE, ITEM, COD_PROD, UNID, QTD_ACUM, PESO_ACUM,"
                " NF, SERIE) VALUES (1, 1, '140611001', 1, 1306, 'KG', 98.5, 100, 4455, '1'),"
                " (1, 2, '140612001', 1, 1306, 'KG', 10, 11, 4460, '1')"_s);
        // UF-A matches UA-A in lot, item, quantity and dates and differs in sequence, code and
        // type, so its absence from the report can only come from the choice of label type.
        db.exec(u"INSERT INTO LG_CODEBAR_ETIQUETA (COD_EMP, COD_DIV, COD_LOTE, ITEM, SEQ, COD_PROD, UNID, COD_ETIQUETA, QTD,"
                " PESO, DT_FABRIC, DT_VALIDADE, TIPO_ETIQUETA, SITUACAO, LOTE_FORN) VALUES"
                " (1, 1, '140611001', 1, 1, 1306, 'KG', 'UA-A', 50, 51, '2014-06-10 00:00:00', '2014-07-10 00:00:00', 'UA',"
                " 'A', 'LF-1'),"
                " (1, 1, '140611001', 1, 2, 1306, 'KG', 'UF-A', 50, 51, '2014-06-10 00:00:00', '2014-07-10 00:00:00', 'UF',"
                " 'A', 'LF-1'),"
                " (1, 2, '140612001', 1, 1, 1306, 'KG', 'UA-B', 10, 11, '2014-06-10 00:00:00', '2014-07-12 00:00:00', 'UA',"
                " 'A', 'LF-2')"_s);
    }
    // The context was given a pointer to this fixture's database, so it is reset before that
    // database goes away.
    ~PorUaRelFixture() { db::TRyApplicationContext::ResetForTesting(); }
};

// Draws the first page at 4 pixels per millimetre, so a width of 210 mm gives 840 pixels. A
// document without pages is skipped, as there would be no first page to read.
void foto(const report::Document &d, const QString &nome)
{
    if (d.pages.empty())
        return;
    QImage img(int(d.setup.widthMm * 4), int(d.setup.heightMm * 4), QImage::Format_RGB32);
    img.fill(Qt::white);
    QPainter p(&img);
    report::paintPage(p, d.pages[0], 4.0);
    // Ends painting before the image is handed over for saving.
    p.end();
    tarvo::testing::salvaFoto(img, nome);
}

} // namespace

TEST(TrptrelCodeBarEtiquetasPorUA, TheStorageUnitsOfThePeriodByLotProductOrInvoice)
{
    PorUaRelFixture f;
    TrptrelCodeBarEtiquetasPorUA w(f.db, nullptr);
    // The window lives on the stack, so Qt must not delete it when it closes.
    w.setAttribute(Qt::WA_DeleteOnClose, false);
    w.show();
    EXPECT_EQ(w.windowTitle(), u":: Etiquetas Emitidas Por UA ::"_s);
    EXPECT_FALSE(w.edtProduto->isVisible()); // the report takes no product
    EXPECT_EQ(w.cbFilial->currentText(), u"000-TODAS"_s);
    // Zero stands for all branches, the same value the query test passes in PCOD_DIV to lift that
    // filter.
    EXPECT_EQ(w.Filial(), 0);
    tarvo::testing::expectFitsClerkScreens(&w, u"rpt_etiquetas_por_ua"_s);
    // An empty result still returns true; only the message tells that nothing was found.
    EXPECT_TRUE(w.actImprimirExecute());
    EXPECT_EQ(f.caixas.texts(), QStringList{u"Não existem informações no período especificado."_s});
    f.caixas.clear();

    // This period holds both lots, dated 11 and 12 June; the untouched dates above found neither.
    w.mskDtIni->setText(u"01/06/14"_s);
    w.mskDtFim->setText(u"30/06/14"_s);
    report::Document impresso;
    // Takes the document instead of showing it. Each later print overwrites the same variable, so
    // the texts must be dumped again after every run.
    w.mostraRelatorio = [&](const report::Document &d) { impresso = d; };
    w.rbAgrupamento[2]->setChecked(true);
    ASSERT_TRUE(w.actImprimirExecute()) << f.caixas.texts().join(u" | "_s).toStdString();
    EXPECT_EQ(w.agrupamentoUsado, 2);
    QStringList textos = tarvo::testing::dumpTexts(report::dumpPages(impresso));
    EXPECT_TRUE(textos.contains(u":: Etiquetas Emitidas Por UA - Agrupado Por NF ::"_s)) << textos.join(u" | "_s).toStdString();
    EXPECT_TRUE(textos.contains(u"4455"_s));
    EXPECT_TRUE(textos.contains(u"4460"_s));
    EXPECT_FALSE(textos.contains(u"UF-A"_s)); // unit labels are not storage units
    EXPECT_GT(impresso.setup.widthMm, impresso.setup.heightMm); // landscape
    foto(impresso, u"rel_etiquetas_por_ua_nf"_s);

    w.rbAgrupamento[0]->setChecked(true);
    // The period is unchanged, so UA-B drops out only because its lot is open.
    w.rbSituacao[1]->setChecked(true); // closed lots only
    ASSERT_TRUE(w.actImprimirExecute());
    textos = tarvo::testing::dumpTexts(report::dumpPages(impresso));
    EXPECT_TRUE(textos.contains(u":: Etiquetas Emitidas Por UA - Agrupado Por Lote ::"_s));
    EXPECT_TRUE(textos.contains(u"UA-A"_s));
    EXPECT_FALSE(textos.contains(u"UA-B"_s));
    foto(impresso, u"rel_etiquetas_por_ua_lote"_s);
    w.edtParceiro->setText(u"77"_s);
    // Setting the text from code does not emit editingFinished, so the signal is raised by hand to
    // start the supplier check. Code 77 is not among the seeded suppliers.
    Q_EMIT w.edtParceiro->editingFinished();
    EXPECT_EQ(f.caixas.texts(), QStringList{u"Fornecedor não cadastrado"_s});
}

TEST(TrptrelCodeBarEtiquetasPorUA, TheRowsComeInTheGroupingsOrder)
{
    PorUaRelFixture f;
    // Arguments not named here keep their defaults, which let both branches and both statuses
    // through.
    PRC_ERP_CODEBAR_REL_ETIQ_POR_UA_Args a{.PCOD_EMP = 1, .PDT_INI = QDate(2014, 6, 1), .PDT_FIM = QDate(2014, 6, 30)};
    db::RowSet r = PRC_ERP_CODEBAR_REL_ETIQ_POR_UA(f.db, a);
    // Three labels are seeded but only the two of type UA count. The size is asserted first
    // because the rows are then read by index.
    ASSERT_EQ(r.size(), 2);
    EXPECT_EQ(r.value(0, u"COD_ETIQUETA"_s).toString(), u"UA-A"_s);
    EXPECT_EQ(r.value(0, u"FORNECEDOR"_s).toString(), u"SERRA"_s);
    a.PCOD_DIV = 2;
    r = PRC_ERP_CODEBAR_REL_ETIQ_POR_UA(f.db, a);
    ASSERT_EQ(r.size(), 1);
    EXPECT_EQ(r.value(0, u"NF"_s).toInt(), 4460);
    // Lifts the branch filter again, so the single row below is due to the supplier lot alone.
    a.PCOD_DIV = 0;
    // The spaces around the value check that they do not prevent a match with LF-2.
    a.PLOTE_FORN = u" LF-2 "_s;
    EXPECT_EQ(PRC_ERP_CODEBAR_REL_ETIQ_POR_UA(f.db, a).size(), 1);
    a.PLOTE_FORN.clear();
    // Here 2 selects the open lot, the opposite of the closed-only button used in the window test.
    a.PSIT_LOTE = 2;
    EXPECT_EQ(PRC_ERP_CODEBAR_REL_ETIQ_POR_UA(f.db, a).value(0, u"COD_ETIQUETA"_s).toString(), u"UA-B"_s);
    // The status filter still leaves only the lot of 12 June, so a start one day later empties the
    // result.
    a.PDT_INI = QDate(2014, 6, 13);
    EXPECT_TRUE(PRC_ERP_CODEBAR_REL_ETIQ_POR_UA(f.db, a).isEmpty());
}
