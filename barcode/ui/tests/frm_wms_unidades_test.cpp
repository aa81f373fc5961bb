// Merging a product's storage units and putting a lot's units away.

#include "barcode/ui/frm_wms_unidades.h"

#include "barcode/barcode_schema.h"
#include "catalogue/catalogue_schema.h"
#include "framework/app/app_schema.h"
#include "framework/db/database.h"
#include "framework/db/ry_application_context.h"
#include "framework/testing/failing_table.h"
#include "framework/testing/layout_check.h"
#include "framework/testing/scripted_messages.h"
#include "framework/testing/test_database.h"
#include "framework/ui/expandable_rows.h"
#include "stock/stock_schema.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>

#include <gtest/gtest.h>

#include <memory>

using namespace tarvo;
using namespace tarvo::barcode;
using namespace Qt::StringLiterals;

namespace {

// Sets up one lot with three UA labels, each linked to one UF label, plus the addresses, for both
// the merging and the addressing tests.
struct WmsFixture {
    tarvo::testing::TestDatabase t{{app::registerAppSchema, barcode::registerBarcodeSchema,
                                    stock::registerStockSchema, catalogue::registerCatalogueSchema}};
    tarvo::testing::ScriptedMessages caixas;
    // A reference into t, so it must stay declared after it: members are initialised in the order
    // of declaration.
    db::Database &db = t.db();

    WmsFixture()
    {
        // Holds the database clock at one instant, so that results do not depend on the day the
        // tests run.
        db.setFixedClock(QDateTime(QDate(2014, 6, 11), QTime(9, 30)));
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
        // Product 1400 gets no labels below, which makes it the case of a product with nothing to
        // merge.
        db.exec(u"INSERT INTO CE_PRODUTOS (COD_EMP, COD_PROD, DESCRICAO, UNID) VALUES (1, 1306, 'QUEIJO MUSSARELA', 'KG'),"
                " (1, 1400, 'REQUEIJAO', 'CX')"_s);
        db.exec(u"INSERT INTO LG_CODEBAR_RECEB_ITEM (COD_EMP, COD_DIV, COD_LOTE, ITEM, COD_PROD, UNID, QTD_ACUM, PESO_ACUM)"
                " VALUES (1, 1, '140611001', 1, 1306, 'KG', 30, 33)"_s);
        // For i = 2 this writes UA-2 with SEQ 3 and UF-2 with SEQ 4, both with quantity 12 and
        // weight 13, expiring on 8 September. Quantities rise with i (11, 12, 13) while expiry
        // dates fall, so an order by quantity cannot be mistaken for one by expiry.
        for (int i = 1; i <= 3; ++i) {
            for (const QString &tipo : {u"UA"_s, u"UF"_s})
                db.exec(u"INSERT INTO LG_CODEBAR_ETIQUETA (COD_EMP, COD_DIV, COD_LOTE, ITEM, SEQ, COD_PROD, COD_ETIQUETA,"
                        " QTD, PESO, TIPO_ETIQUETA, SITUACAO, DT_FABRIC, DT_VALIDADE) VALUES (1, 1, '140611001', 1, ?,"
                        " 1306, ?, ?, ?, ?, 'A', '2014-06-01 00:00:00', ?)"_s,
                        {i * 2 - (tipo == u"UA"_s ? 1 : 0), tipo + u"-%1"_s.arg(i), 10 + i, 11 + i, tipo,
                         QDateTime(QDate(2014, 9, 10 - i), QTime())});
            // Ties each UA to the UF of the same number; the expanded row in the merging test
            // shows this link.
            db.exec(u"INSERT INTO LG_CODEBAR_UA (COD_EMP, COD_ETIQUETA_UA, COD_ETIQUETA_UF) VALUES (1, ?, ?)"_s,
                    {u"UA-%1"_s.arg(i), u"UF-%1"_s.arg(i)});
        }
        db.exec(u"INSERT INTO WMS_WAREHOUSE (COD_EMP, COD_INT, ENDERECO, OCUPADO) VALUES (1, 1, 'A-01-01', 'N'),"
                " (1, 2, 'A-01-02', 'N'), (2, 3, 'B-09', 'N')"_s);
        // UA-2 starts with an address and the other two without, so the addressing grid has both
        // kinds of row.
        db.exec(u"UPDATE LG_CODEBAR_ETIQUETA SET ENDERECO = 'A-01-01' WHERE COD_ETIQUETA = 'UA-2'"_s);
    }
    ~WmsFixture() { db::TRyApplicationContext::ResetForTesting(); }
    // Reads the stored quantity rather than a grid cell, so the tests check what was really
    // written.
    double qtd(const QString &ua)
    {
        return db.scalar(u"SELECT QTD FROM LG_CODEBAR_ETIQUETA WHERE COD_ETIQUETA = ?"_s, {ua}).toDouble();
    }
};

} // namespace

TEST(TfrmWMSUnificarUAs, AProductsUnitsMergedIntoTheMaster)
{
    WmsFixture f;
    auto w = std::make_unique<TfrmWMSUnificarUAs>(f.db, nullptr);
    w->setAttribute(Qt::WA_DeleteOnClose, false);
    w->show();
    EXPECT_EQ(w->windowTitle(), u":: ZodeZev - Unificar UAs ::"_s);
    // Stands in for the product search: the button takes the code returned here, with no dialog to
    // answer.
    w->escolheProduto = [] { return std::optional<int>(1400); };
    w->btnPesqProd->click();
    EXPECT_EQ(f.caixas.texts(), QStringList{u"Não há etiquetas UA abertas para este produto!"_s});
    EXPECT_EQ(w->grdDisponiveis->rowCount(), 0);
    f.caixas.clear();

    w->escolheProduto = [] { return std::optional<int>(1306); };
    w->btnPesqProd->click();
    // An ASSERT, because the cell reads below would dereference null if the rows were absent.
    ASSERT_EQ(w->grdDisponiveis->rowCount(), 3);
    EXPECT_EQ(w->edtDescricao->text(), u"QUEIJO MUSSARELA"_s);
    EXPECT_EQ(w->grdDisponiveis->item(0, 4)->text(), u"UA-1"_s); // the least quantity first
    // The row has to be expanded before its detail table is asked for.
    w->conteudo->expand(0);
    auto *detalhe = qobject_cast<QTableWidget *>(w->conteudo->detail(0));
    ASSERT_NE(detalhe, nullptr);
    EXPECT_EQ(detalhe->item(0, 0)->text(), u"UF-1"_s);

    // Rows go by quantity, 11, 12, 13, so row 2 is UA-3.
    w->grdDisponiveis->setCurrentCell(2, 1);
    w->btnMestre->click(); // UA-3
    w->grdDisponiveis->setCurrentCell(0, 1);
    // The answer is scripted before the click, since the question about replacing the master comes
    // up during it.
    f.caixas.answerNo();
    w->btnMestre->click(); // No keeps UA-3
    EXPECT_EQ(w->grdMestre->item(0, 3)->text(), u"UA-3"_s);
    // The master leaves the available list: three units less UA-3.
    EXPECT_EQ(w->grdDisponiveis->rowCount(), 2);
    f.caixas.clear();
    // A master alone is not enough; with nothing to merge into it, the process stops at this
    // message.
    w->btnUnificar->click();
    EXPECT_EQ(f.caixas.texts(), QStringList{u"Informe ao menos uma UA para ser unificada a UA mestre!"_s});
    f.caixas.clear();
    w->grdDisponiveis->setCurrentCell(0, 1);
    w->btnAdiciona->click();
    w->grdDisponiveis->setCurrentCell(0, 1);
    w->btnAdiciona->click();
    EXPECT_EQ(w->grdUnificar->rowCount(), 2);
    tarvo::testing::expectFitsClerkScreens(w.get(), u"frm_wms_unificar_uas"_s);
    f.caixas.answerYes();
    w->btnUnificar->click();
    // Only the last text is compared, as other messages may come before it.
    EXPECT_EQ(f.caixas.texts().last(), u"Processo de unificação de UAs feito com sucesso!"_s);
    // The master holds the sum, 13 + 11 + 12 = 36, and the merged UA-1 drops to zero.
    EXPECT_DOUBLE_EQ(f.qtd(u"UA-3"_s), 36);
    EXPECT_DOUBLE_EQ(f.qtd(u"UA-1"_s), 0);
    // After the merge the list offers only UA-3, the one unit that still has a quantity, and the
    // master grid is empty for the next round.
    EXPECT_EQ(w->grdDisponiveis->rowCount(), 1);
    EXPECT_EQ(w->grdMestre->rowCount(), 0);
}

TEST(TfrmWMSUnificarUAs, AFailingUnitLeavesEveryUnitAsItWas)
{
    WmsFixture f;
    auto w = std::make_unique<TfrmWMSUnificarUAs>(f.db, nullptr);
    w->setAttribute(Qt::WA_DeleteOnClose, false);
    w->CarregaProduto(1306);
    w->btnMestre->click(); // UA-1
    w->btnAdiciona->click();
    w->btnAdiciona->click();
    // The failure is limited to updates of UA-3, so writes for the other units can succeed first
    // and then have to be undone.
    tarvo::testing::FalhaAoGravar falha(f.db, u"LG_CODEBAR_ETIQUETA"_s, u"disco cheio"_s,
                                        tarvo::testing::FalhaAoGravar::Altera, u"NEW.COD_ETIQUETA = 'UA-3'"_s);
    f.caixas.answerYes();
    w->btnUnificar->click();
    ASSERT_FALSE(f.caixas.empty());
    EXPECT_TRUE(f.caixas.texts().last().startsWith(u"ERRO ao unificar etiqueta UA UA-3 ! Processo abortado!!!"_s));
    // The forced failure is lifted before the stored quantities are checked.
    falha.encerra();
    // All three are back at 11, 12 and 13: the merge is kept whole or not at all.
    for (int i = 1; i <= 3; ++i)
        EXPECT_DOUBLE_EQ(f.qtd(u"UA-%1"_s.arg(i)), 10 + i);
}

TEST(TfrmWMSEnderecamento, TheLotsUnitsPutAwayAtRegisteredAddresses)
{
    WmsFixture f;
    auto w = std::make_unique<TfrmWMSEnderecamento>(f.db, nullptr);
    w->setAttribute(Qt::WA_DeleteOnClose, false);
    w->show();
    EXPECT_EQ(w->windowTitle(), u":: WMS - Endereçamento ::"_s);
    w->CarregaLote(u"140611001"_s, 1);
    ASSERT_EQ(w->grdUAs->rowCount(), 3);
    // Column 5 shows the present address, or ENDEREÇAR where there is none; column 6 takes the new
    // one.
    EXPECT_EQ(w->grdUAs->item(0, 5)->text(), u"ENDEREÇAR"_s);
    EXPECT_EQ(w->grdUAs->item(1, 5)->text(), u"A-01-01"_s);
    // The address is checked as soon as the cell changes, and letter case counts: a-01-02 is not
    // the registered A-01-02. The refused text is wiped from the cell.
    w->grdUAs->item(0, 6)->setText(u"a-01-02"_s);
    EXPECT_EQ(f.caixas.texts(), QStringList{u"Endereço não cadastrado"_s});
    EXPECT_TRUE(w->grdUAs->item(0, 6)->text().isEmpty());
    f.caixas.clear();
    w->grdUAs->item(0, 6)->setText(u"A-01-02"_s);
    // Giving UA-2 the address it already has is not an error.
    w->grdUAs->item(1, 6)->setText(u"A-01-01"_s); // where it is already
    tarvo::testing::expectFitsClerkScreens(w.get(), u"frm_wms_enderecamento"_s);
    w->btnEnderecar->click();
    // UA-3 was left without a new address, and that does not hold back the others.
    EXPECT_EQ(f.caixas.texts(), QStringList{u"Endereçamento concluído."_s});
    EXPECT_EQ(w->grdUAs->item(0, 5)->text(), u"A-01-02"_s);
    EXPECT_EQ(f.db.scalar(u"SELECT ENDERECO FROM LG_CODEBAR_ETIQUETA WHERE COD_ETIQUETA = 'UA-1'"_s).toString(),
              u"A-01-02"_s);
}
