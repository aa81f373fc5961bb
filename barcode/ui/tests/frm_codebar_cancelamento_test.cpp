// The cancellation window: a label found by its code, an item and a lot cancelled after their
// questions, their stock reversed through the cancellation rules.

#include "barcode/ui/frm_codebar_cancelamento.h"

#include "barcode/barcode_schema.h"
#include "catalogue/catalogue_schema.h"
#include "framework/app/app_schema.h"
#include "framework/db/database.h"
#include "framework/db/ry_application_context.h"
#include "framework/testing/layout_check.h"
#include "framework/testing/scripted_messages.h"
#include "framework/testing/test_database.h"
#include "production/production_schema.h"
#include "purchasing/purchasing_schema.h"
#include "stock/stock_schema.h"

#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>

#include <gtest/gtest.h>

using namespace tarvo;
using namespace tarvo::barcode;
using namespace Qt::StringLiterals;

namespace {

// One closed lot with two items and 100 of each product in stock, so that every cancellation shows
// as a difference from 100. t is declared before db because db is a reference into it.
struct Fixture {
    tarvo::testing::TestDatabase t{{app::registerAppSchema, purchasing::registerPurchasingSchema,
                                    barcode::registerBarcodeSchema, stock::registerStockSchema,
                                    catalogue::registerCatalogueSchema, production::registerProductionSchema}};
    tarvo::testing::ScriptedMessages caixas;
    db::Database &db = t.db();

    Fixture()
    {
        db::TRyApplicationContext::SetConnections(&db);
        db::TRyApplicationContextUserData user;
        user.userCode = 5;
        user.companyCode = 1;
        user.name = u"ANA RECEBEDORA"_s;
        user.nickname = u"ANA"_s;
        db::TRyApplicationContext::SetUserData(user);
        db::TRyApplicationContextCompanyData company;
        company.companyCode = 1;
        db::TRyApplicationContext::SetCompanyData(company);
        db.exec(u"INSERT INTO TUSUARIOS_MENU (COD_EMPRESA, COD_USER, SISTEMA, MENU, ITEM, INCLUIR, ALTERAR,"
                " EXCLUIR) VALUES (1, 5, 'ZodeZev', 2, 2, 'S', 'S', 'S')"_s);
        db.exec(u"INSERT INTO LG_CODEBAR_PARAM (COD_EMP, COD_DIV) VALUES (1, 1)"_s);
        db.exec(u"INSERT INTO CE_PRODUTOS (COD_EMP, COD_PROD, DESCRICAO, UNID) VALUES (1, 1306, 'QUEIJO MUSSARELA', 'KG'),"
                " (1, 1400, 'REQUEIJAO CX', 'CX')"_s);
        db.exec(u"INSERT INTO CE_ESTOQUEFILIAL (COD_EMP, COD_FIL, COD_PROD, ESTOQUE, EST_FISCAL) VALUES"
                " (1, 1, 1306, 100, 100), (1, 1, 1400, 100, 100)"_s);
        db.exec(u"INSERT INTO LG_CODEBAR_LOTE (COD_EMP, COD_DIV, COD_LOTE, DATA, SEQ, SITUACAO) VALUES"
                " (1, 1, '140611001', '2014-06-11', 1, 'F')"_s);
        db.exec(u"INSERT INTO LG_CODEBAR_RECEB_ITEM (COD_EMP, COD_DIV, COD_LOTE, ITEM, COD_PROD, UNID, QTD_ACUM,"
                " PESO_ACUM, SITUACAO) VALUES (1, 1, '140611001', 1, 1306, 'KG', 22, 23, 'F'),"
                " (1, 1, '140611001', 2, 1400, 'CX', 5, 6, 'F')"_s);
        // Item 1 has two printed labels, 10 + 12 = 22, which is its QTD_ACUM, and one unprinted
        // label of 1. Item 2 has a single printed label of 5.
        etiqueta(u"A1"_s, 1, 1306, 10, true);
        etiqueta(u"A2"_s, 1, 1306, 12, true);
        etiqueta(u"A3"_s, 1, 1306, 1, false);
        etiqueta(u"B1"_s, 2, 1400, 5, true);
    }
    // The context holds a pointer to this database; the destructor's body runs before the members
    // are destroyed, so the pointer is dropped while the database still exists.
    ~Fixture() { db::TRyApplicationContext::ResetForTesting(); }
    // SEQ is the number of labels already stored plus one, so it runs on across items. The weight
    // equals the quantity, and impressa sets both IMPRESSA and CONSIDERA_EST: an unprinted label
    // is also one that does not count in stock.
    void etiqueta(const QString &codigo, int item, int produto, double qtd, bool impressa)
    {
        db.exec(u"INSERT INTO LG_CODEBAR_ETIQUETA (COD_EMP, COD_DIV, COD_LOTE, ITEM, SEQ, COD_PROD, UNID, COD_ETIQUETA,"
                " QTD, PESO, TIPO_ETIQUETA, SITUACAO, IMPRESSA, CONSIDERA_EST, MOV_EST_FISCFISIC)"
                " VALUES (1, 1, '140611001', ?, (SELECT COUNT(*) + 1 FROM LG_CODEBAR_ETIQUETA), ?, 'KG', ?, ?, ?, 'UF', 'A',"
                " ?, ?, 0)"_s,
                {item, produto, codigo, qtd, qtd, impressa ? u"S"_s : u"N"_s, impressa ? u"S"_s : u"N"_s});
    }
    double estoque(int produto)
    {
        return db.scalar(u"SELECT ESTOQUE FROM CE_ESTOQUEFILIAL WHERE COD_PROD = ?"_s, {produto}).toDouble();
    }
};

} // namespace

TEST(TfrmCodeBarCancelamento, ALabelFoundByCodeThenItsItemAndTheLotAreCancelledAfterAsking)
{
    Fixture f;
    TfrmCodeBarCancelamento w(f.db, nullptr);
    // The window lives on the stack, so Qt must not delete it when it closes.
    w.setAttribute(Qt::WA_DeleteOnClose, false);
    w.show();
    w.edtEtiqueta->setText(u"ZZ"_s);
    w.btnPesqEtiqueta->click();
    EXPECT_EQ(f.caixas.texts(), QStringList{u"Etiqueta não encontrada."_s});
    f.caixas.clear();
    w.edtEtiqueta->setText(u"A2"_s);
    w.btnPesqEtiqueta->click();
    EXPECT_EQ(w.edtLote->text(), u"140611001"_s);
    ASSERT_EQ(w.grdItens->rowCount(), 1); // the label's product only
    // Two of the item's three labels are printed: A1 and A2, but not A3.
    EXPECT_EQ(w.grdItens->item(0, 6)->text(), u"2/3"_s);
    ASSERT_EQ(w.grdEtiquetas->rowCount(), 2); // its printed labels
    // A2 is the second printed label, so finding it by code also selects its row.
    EXPECT_EQ(w.grdEtiquetas->currentRow(), 1);
    tarvo::testing::expectFitsClerkScreens(&w, u"frm_codebar_cancelamento"_s);

    // The answer is queued before the click because the question comes up during it. With No, the
    // stock must stay at 100.
    f.caixas.answerNo();
    w.btnCancelar->click();
    EXPECT_DOUBLE_EQ(f.estoque(1306), 100);
    f.caixas.clear();
    f.caixas.answerYes();
    w.btnCancelar->click();
    EXPECT_EQ(f.caixas.texts(), (QStringList{u"Deseja realmente cancelar etiqueta indicada ?"_s,
                                             u"Finalizado cancelamento da etiqueta indicada!"_s}));
    // 100 less the 12 of A2.
    EXPECT_DOUBLE_EQ(f.estoque(1306), 88);

    f.caixas.clear();
    w.rbItem->setChecked(true);
    EXPECT_EQ(w.btnCancelar->text(), u"Cancelar Item"_s);
    f.caixas.answerYes();
    w.btnCancelar->click();
    EXPECT_EQ(f.caixas.texts().value(1), u"Finalizado cancelamento do item indicado!"_s);
    // A2 was already reversed, so cancelling the item takes off just A1: 88 - 10 = 78. A3 does not
    // count in stock and changes nothing, yet the next check finds it cancelled with the others.
    EXPECT_DOUBLE_EQ(f.estoque(1306), 78);
    EXPECT_EQ(f.db.scalar(u"SELECT COUNT(*) FROM LG_CODEBAR_ETIQUETA WHERE ITEM = 1 AND SITUACAO = 'C'"_s).toInt(), 3);

    f.caixas.clear();
    // Loading by lot brings back both items, where the search by label had listed one product.
    w.CarregaLote(u"140611001"_s, 1);
    ASSERT_EQ(w.grdItens->rowCount(), 2);
    w.rbLote->setChecked(true);
    f.caixas.answerYes();
    w.btnCancelar->click();
    EXPECT_EQ(f.caixas.texts().value(1), u"Finalizado cancelamento do lote indicado!"_s);
    // The label of item 2 is the one still active: 100 - 5 = 95.
    EXPECT_DOUBLE_EQ(f.estoque(1400), 95);
    EXPECT_EQ(f.db.scalar(u"SELECT SITUACAO FROM LG_CODEBAR_LOTE"_s).toString(), u"C"_s);
    tarvo::testing::expectFitsClerkScreens(&w, u"frm_codebar_cancelamento_lote"_s);
}
