// The manufacturer and class searches: the current company's rows by description, the typed
// text matched literally, in either case, anywhere in it.

#include "framework/ui/frm_pesq_descricao.h"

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

// Gives the manufacturer and class tables the same rows, so that one routine, confereBusca, can
// check both windows.
struct PesqDescricaoFixture {
    tarvo::testing::TestDatabase t{{app::registerAppSchema, stock::registerStockSchema}};

    PesqDescricaoFixture()
    {
        db::TRyApplicationContext::SetConnections(&t.db());
        db::TRyApplicationContextCompanyData company;
        company.companyCode = 2;
        db::TRyApplicationContext::SetCompanyData(company);
        // Only the table and its code column change between the two passes. ACME_FOODS and ACMEX
        // differ after ACME, which lets a search for an underscore tell a literal match from a
        // wildcard.
        for (const QString &tabela : {u"CE_FABRICANTE (COD_EMP, COD_FABRIC"_s,
                                      u"CE_CLASSES (COD_EMP, COD_CLASSES"_s})
            t.db().exec(u"INSERT INTO "_s + tabela +
                        u", DESCRICAO) VALUES (2, 1, 'NESTLE'), (2, 2, 'ACME_FOODS'),"
                        " (2, 3, 'ACMEX'), (1, 9, 'NESTLE SUL')"_s);
    }
    ~PesqDescricaoFixture() { db::TRyApplicationContext::ResetForTesting(); }
};

// Walks the window's own dataset, so it sees the rows after filtering and in their listed order,
// and leaves the cursor at the end.
QStringList descricoes(TfrmPesqDescricao &w)
{
    QStringList lista;
    db::Dataset &q = w.adoqryPesq();
    for (q.First(); !q.Eof(); q.Next())
        lista << q.FieldByName(u"DESCRICAO"_s).AsString();
    return lista;
}

// Checks caption, layout, order, filter and choice in turn. It ends with the window closed, so
// each window can go through it once.
void confereBusca(TfrmPesqDescricao &w, const QString &caption, const QString &nome)
{
    w.show();
    EXPECT_EQ(w.windowTitle(), caption);
    tarvo::testing::expectFitsClerkScreens(&w, nome);
    // The order is by description, not by the codes 2, 3, 1 these rows carry.
    EXPECT_EQ(descricoes(w), (QStringList{u"ACME_FOODS"_s, u"ACMEX"_s, u"NESTLE"_s}));

    // As a LIKE wildcard, "_" would find all three rows and so would "%". Taken literally, the
    // first finds only ACME_FOODS and the second nothing.
    const struct {
        QString texto;
        QStringList achados;
    } casos[] = {{u"NEST"_s, {u"NESTLE"_s}},
                 {u"acme"_s, {u"ACME_FOODS"_s, u"ACMEX"_s}}, // either case, on both engines
                 {u"_"_s, {u"ACME_FOODS"_s}},
                 {u"%"_s, {}},
                 {u"SUL"_s, {}}}; // another company's row
    for (const auto &c : casos) {
        // Setting the text is enough to filter: the rows are read back at once, with no key or
        // button in between.
        w.edtPesq->setText(c.texto);
        EXPECT_EQ(descricoes(w), c.achados) << c.texto.toStdString();
    }
    // The last case, "SUL", left the list empty, so there is no row to choose.
    EXPECT_EQ(w.CodigoEscolhido(), std::nullopt);
    w.edtPesq->setText(u"NEST"_s);
    EXPECT_EQ(w.CodigoEscolhido(), std::optional<int>(1));
    QTest::keyClick(w.edtPesq, Qt::Key_Return);
    EXPECT_FALSE(w.isVisible());
}

TEST(TfrmPesqFabricante, ListsTheCompanysManufacturersContainingTheText)
{
    // Declared before the window, the fixture outlives it, and the database is still there when
    // the window is destroyed.
    PesqDescricaoFixture f;
    TfrmPesqFabricante w(f.t.db());
    confereBusca(w, u":: Pesquisar Fabricante ::"_s, u"frm_pesq_fabricante"_s);
}

TEST(TfrmPesqClasse, ListsTheCompanysClassesContainingTheText)
{
    PesqDescricaoFixture f;
    TfrmPesqClasse w(f.t.db());
    confereBusca(w, u":: Pesquisar Classe ::"_s, u"frm_pesq_classe"_s);
}

} // namespace
