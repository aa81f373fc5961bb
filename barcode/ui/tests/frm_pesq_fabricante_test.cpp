// The manufacturer search: the current company's manufacturers by description, the typed text
// matched literally, in either case, anywhere in it.

#include "barcode/ui/frm_pesq_fabricante.h"

#include "framework/app/app_schema.h"
#include "framework/db/database.h"
#include "framework/db/dataset.h"
#include "framework/db/dataset_field.h"
#include "framework/db/ry_application_context.h"
#include "framework/testing/layout_check.h"
#include "framework/testing/test_database.h"
#include "stock/stock_schema.h"

#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

using namespace tarvo;
using namespace tarvo::barcode;
using namespace Qt::StringLiterals;

namespace {

// Makes company 2 the current one and gives it three manufacturers; the fourth belongs to company
// 1 and must not turn up in a search.
struct PesqFabricanteFixture {
    tarvo::testing::TestDatabase t{{app::registerAppSchema, stock::registerStockSchema}};

    PesqFabricanteFixture()
    {
        db::TRyApplicationContext::SetConnections(&t.db());
        db::TRyApplicationContextCompanyData company;
        company.companyCode = 2;
        db::TRyApplicationContext::SetCompanyData(company);
        // The codes run against the alphabet: NESTLE is 1 but is listed last, so a list sorted by
        // code would fail the test.
        t.db().exec(u"INSERT INTO CE_FABRICANTE (COD_EMP, COD_FABRIC, DESCRICAO) VALUES"
                    " (2, 1, 'NESTLE'), (2, 2, 'ACME_FOODS'), (2, 3, 'ACMEX'),"
                    " (1, 9, 'NESTLE SUL')"_s);
    }
    // Clears the context before the member t, and the database in it, is destroyed.
    ~PesqFabricanteFixture() { db::TRyApplicationContext::ResetForTesting(); }
};

// Reads the descriptions from the dataset behind the window, from the first row to the end, so
// both the filter and the order are checked.
QStringList descricoes(TfrmPesqFabricante &w)
{
    QStringList lista;
    db::Dataset &q = w.adoqryPesq();
    for (q.First(); !q.Eof(); q.Next())
        lista << q.FieldByName(u"DESCRICAO"_s).AsString();
    return lista;
}

TEST(TfrmPesqFabricante, ListsTheCompanysManufacturersContainingTheText)
{
    PesqFabricanteFixture f;
    TfrmPesqFabricante w(f.t.db());
    w.show();
    EXPECT_EQ(w.windowTitle(), u":: Pesquisar Fabricante ::"_s);
    tarvo::testing::expectFitsClerkScreens(&w, u"frm_pesq_fabricante"_s);
    EXPECT_EQ(descricoes(w), (QStringList{u"ACME_FOODS"_s, u"ACMEX"_s, u"NESTLE"_s}));

    // Each text replaces the one before, so a case does not depend on what the earlier ones found.
    // "%" expects nothing because no description contains that character.
    const struct {
        QString texto;
        QStringList achados;
    } casos[] = {{u"NEST"_s, {u"NESTLE"_s}},
                 {u"acme"_s, {u"ACME_FOODS"_s, u"ACMEX"_s}}, // either case, on both engines
                 {u"_"_s, {u"ACME_FOODS"_s}},
                 {u"%"_s, {}},
                 {u"SUL"_s, {}}}; // another company's manufacturer
    for (const auto &c : casos) {
        w.edtPesq->setText(c.texto);
        EXPECT_EQ(descricoes(w), c.achados) << c.texto.toStdString();
    }
    // With no row left after "SUL", the choice is empty rather than some default code.
    EXPECT_EQ(w.FabricanteEscolhido(), std::nullopt);
    w.edtPesq->setText(u"NEST"_s);
    // "NEST" narrows the list to company 2's NESTLE, whose code is 1; company 1's NESTLE SUL would
    // have given 9.
    EXPECT_EQ(w.FabricanteEscolhido(), std::optional<int>(1));
    // Return in the search field accepts the choice and closes the window.
    QTest::keyClick(w.edtPesq, Qt::Key_Return);
    EXPECT_FALSE(w.isVisible());
}

} // namespace
