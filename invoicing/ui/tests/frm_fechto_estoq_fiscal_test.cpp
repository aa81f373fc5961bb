#include "invoicing/ui/frm_fechto_estoq_fiscal.h"

#include "framework/db/database.h"
#include "framework/db/ry_application_context.h"
#include "framework/testing/layout_check.h"
#include "framework/testing/scripted_messages.h"
#include "invoicing/tests/support/fiscal_fixture.h"
#include "stock/stock_routines.h"

#include <QCoreApplication>
#include <QDir>
#include <QHeaderView>
#include <QSqlQuery>
#include <QTableWidget>

#include <gtest/gtest.h>

using namespace tarvo;
using namespace Qt::StringLiterals;
using tarvo::invoicing::testing::FiscalDatabase;
using tarvo::MessageButton;
using tarvo::testing::ScriptedMessages;

namespace {

// The fixture's products 100 and 200 in branches 1, 2 and 12 (two digits).
TEST(TfrmFechtoEstoqFiscal, AChangedRowPostsEveryBranchColumnAndOnlyAfterYes)
{
    FiscalDatabase f;
    f.db().exec(u"INSERT INTO TDIVISAO (COD_EMP, COD_DIV, RAZAO_SOCIAL, UF) VALUES"
                " (1, 12, 'DISTRIBUIDORA PR', 'PR')"_s);
    ScriptedMessages boxes;
    invoicing::TfrmFechtoEstoqFiscal w(f.db(), 1);
    w.setAttribute(Qt::WA_DeleteOnClose, false);
    w.show();
    EXPECT_EQ(w.windowTitle(), u":: Fechamento ::"_s);
    w.actInventario->trigger();
    QStringList titulos;
    for (int c = 0; c < w.dbgrdInv->columnCount(); ++c)
        titulos << w.dbgrdInv->horizontalHeaderItem(c)->text();
    EXPECT_EQ(titulos, (QStringList{u"Cód. Prod."_s, u"Descrição"_s, u"Unid."_s, u"Estoque"_s,
                                    u"Estoq.Fil 1"_s, u"Estoq.Fil 2"_s, u"Estoq.Fil 12"_s}));
    // Each title shows whole.
    for (int c = 0; c < w.dbgrdInv->columnCount(); ++c)
        EXPECT_GE(w.dbgrdInv->columnWidth(c),
                  w.dbgrdInv->fontMetrics().horizontalAdvance(titulos[c]) + 8)
            << titulos[c].toStdString();
    ASSERT_EQ(w.dbgrdInv->rowCount(), 2);
    EXPECT_EQ(w.dbgrdInv->item(0, 0)->text(), u"100"_s);
    EXPECT_EQ(w.dbgrdInv->item(0, 4)->text(), u"20,000"_s);
    EXPECT_FALSE(w.dbgrdInv->item(0, 3)->flags() & Qt::ItemIsEditable);

    w.dbgrdInv->item(0, 6)->setText(u"7,5"_s);
    EXPECT_EQ(w.dbgrdInv->item(0, 3)->text(), u"37,500"_s);
    EXPECT_EQ(w.dbgrdInv->item(0, 6)->text(), u"7,500"_s);
    QCoreApplication::processEvents();
    tarvo::testing::expectFitsClerkScreens(&w, u"frm_fechto_estoq_fiscal"_s);

    boxes.answer(MessageButton::No);
    w.actSalvar->trigger();
    EXPECT_EQ(f.db().scalar(u"SELECT COUNT(*) FROM CE_MOVIMENTO_ESTOQUE"_s).toInt(), 0);

    boxes.clear();
    boxes.answer(MessageButton::Yes);
    w.actSalvar->trigger();
    EXPECT_EQ(boxes.texts(), (QStringList{u"Deseja realmente atualizar o estoque fiscal dos"
                                          " produtos?"_s,
                                          u"Itens Atualizados com sucesso"_s}));
    QSqlQuery q = f.db().exec(u"SELECT COD_FIL, COD_PROD, QTD_MOVTO FROM CE_MOVIMENTO_ESTOQUE"
                              " ORDER BY COD_FIL"_s);
    QStringList movimentos;
    while (q.next())
        movimentos << u"%1/%2 %3"_s.arg(q.value(0).toString(), q.value(1).toString(),
                                        QString::number(q.value(2).toDouble(), 'f', 3));
    EXPECT_EQ(movimentos, (QStringList{u"1/100 20.000"_s, u"2/100 10.000"_s, u"12/100 7.500"_s}));
}

} // namespace
