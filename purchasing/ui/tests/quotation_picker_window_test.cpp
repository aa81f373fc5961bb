/*
 * Tests the window that searches quotation batches and leaves the chosen one as the current row of
 * a dataset in the shared data module. The fixture seeds batches that differ in number, status and
 * buyer, then opens the form on that module. The tests type or click in the form and read the
 * outcome from the module, which still holds the choice after the window has closed.
 */
#include "framework/testing/layout_check.h"
#include "purchasing/tests/requisition_fixture.h"
#include "purchasing/ui/frm_cons_lote_cota.h"
#include "receipt/tdm_compras2.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPointer>
#include <QRadioButton>
#include <QTest>

#include <gtest/gtest.h>

using namespace tarvo;
using namespace tarvo::purchasing;
using namespace Qt::StringLiterals;

namespace {

// Batches of buyer 1 (user 1) and one of buyer 2, with one product in batch 12.
struct Picker : tarvo::purchasing::testing::RequisitionFixture {
    tarvo::testing::ScriptedMessages boxes;
    receipt::Tdm_compras2 dm{db};
    QPointer<TfrmConsLoteCota> form;

    Picker()
    {
        db.exec(u"INSERT INTO TDIVISAO (COD_EMP, COD_DIV, RAZAO_SOCIAL) VALUES (1, 2, 'LOJA')"_s);
        db.exec(u"INSERT INTO CC_COMPRADOR (COD_EMP, COD_COMPRADOR, NOME, ATIVO, COD_USER) "
                "VALUES (1, 2, 'OUTRO', 'S', 2)"_s);
        // Each number contains 12, so a search by similarity for 12 could match them all. Batch
        // 121 must then drop out for its STATUS 2 and batch 212 for belonging to buyer 2, which
        // leaves 12, 112 and 120.
        for (const auto &[lote, status, comprador] : QList<std::tuple<int, int, int>>{
                 {12, 0, 1}, {112, 1, 1}, {120, 0, 1}, {121, 2, 1}, {212, 0, 2}})
            db.exec(u"INSERT INTO CC_LOTE_COTA (COD_EMP, COD_LOTE_COTA, COD_DIV, STATUS, "
                    "COD_COMPRADOR, PRIORIDADE, DATA) VALUES (1, ?, 2, ?, ?, 2, ?)"_s,
                    {lote, status, comprador, QDateTime(QDate(2026, 12, 17), QTime(0, 0))});
        db.exec(u"INSERT INTO CC_LOTE_COTA_ITEM (COD_EMP, COD_LOTE_COTA, ITEM, COD_PROD, UNID, "
                "QTD) VALUES (1, 12, 1, 100, 'UN', 24)"_s);
        form = new TfrmConsLoteCota(db, dm);
        form->resize(1280, 720);
        form->show();
        QCoreApplication::processEvents();
    }
    ~Picker() { delete form.data(); }

    QList<int> lotes()
    {
        QList<int> achados;
        db::Dataset &l = dm.adodtsConsLoteCota;
        for (l.First(); !l.Eof(); l.Next())
            achados << l.FieldByName(u"COD_LOTE_COTA"_s).AsInteger();
        // Goes back to the first row because the walk ends past the last one, and the tests read
        // fields of the current row afterwards.
        l.First();
        return achados;
    }
};

TEST(QuotationPickerWindow, BuyersBatchesBySimilarityAndTheChoiceKept)
{
    Picker f;
    EXPECT_EQ(f.form->windowTitle(), u":: Consulta Lote de Cotação ::"_s);
    QTest::keyClicks(f.form->edtPesquisa, u"12"_s);
    EXPECT_EQ(f.lotes(), (QList<int>{12, 112, 120}));
    tarvo::testing::expectFitsClerkScreens(f.form, u"TfrmConsLoteCota"_s);
    EXPECT_EQ(f.dm.adodtsConsLoteCota.FieldByName(u"PRIORIDADE_DESC"_s).AsString(), u"Urgente"_s);
    EXPECT_EQ(f.dm.adodtsConsLoteCota.FieldByName(u"STATUS_DESC"_s).AsString(),
              u"AGUARDANDO COTAÇÃO"_s);
    // The item list belongs to the current batch, 12, the one seeded with an item.
    EXPECT_EQ(f.dm.adodtsConsLoteCotaItem.RecordCount(), 1);
    f.form->ckbPorSemelhanca->setChecked(false);
    // The text becomes "12 " and, with similarity off, must match batch 12 alone despite the
    // space.
    QTest::keyClicks(f.form->edtPesquisa, u" "_s);
    EXPECT_EQ(f.lotes(), QList<int>{12});
    // Enter accepts the current row and closes the window.
    QTest::keyClick(f.form->edtPesquisa, Qt::Key_Return);
    EXPECT_FALSE(f.form->isVisible());
    EXPECT_EQ(f.dm.adodtsConsLoteCota.FieldByName(u"COD_LOTE_COTA"_s).AsInteger(), 12);
}

TEST(QuotationPickerWindow, QuotedOnlyForTheSupplierChoiceAndFiltersChecked)
{
    Picker f;
    // With tag 1 the search is limited to quoted batches, so 112, the one with STATUS 1, is the
    // expected result below.
    f.form->SetTag(1);
    f.form->rdbPrioridade->click();
    // The priority filter is on with no priority chosen, so the search is refused with a message.
    f.form->Pesquisa();
    EXPECT_EQ(f.boxes.texts(), QStringList{u"Informe a prioridade para pesquisa!"_s});
    f.form->rdbFilial->click();
    f.form->cbbFilial->setCurrentIndex(0);
    f.form->Pesquisa();
    EXPECT_EQ(f.lotes(), QList<int>{112});
}

} // namespace
