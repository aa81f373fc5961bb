// The margin statement window: its menu row, descending sales as the starting order, no cost
// centre sent as null, the checks in order, an empty result refused, a lookup left without a
// customer clearing the one chosen, the info message, and the statement printed.
#include "framework/report/page_dump.h"
#include "framework/report/ui/report_preview.h"
#include "framework/testing/layout_check.h"
#include "framework/testing/scripted_messages.h"
#include "framework/ui/ry_check_combo.h"
#include "payables/payables_schema.h"
#include "reports/tests/vendas_fixture.h"
#include "reports/ui/opcoes_relatorio.h"
#include "reports/ui/rptrel_demonstrativo_margem.h"
#include "reports/ui/tests/foto_pagina.h"
#include "reports/ui/tests/janela_pela_linha.h"
#include "sales/ui/f_con_cliente.h"

#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>

#include <gtest/gtest.h>

using namespace tarvo;
using namespace tarvo::reports;
using namespace Qt::StringLiterals;

namespace {

// Joins gtest's fixture to the shared sales database and adds one order whose figures give a known
// margin. Printed documents land in docs and message texts in boxes, so the test can read both
// without anyone at the screen.
struct TelaMargem : ::testing::Test, reports::testing::VendasFixture {
    tarvo::testing::ScriptedMessages boxes;
    QList<report::Document> docs;

    // The schema list adds payables to the sales tables, because the cost centres inserted below
    // live in CP_CUSTOS.
    TelaMargem()
        : VendasFixture({app::registerAppSchema, commercial::registerCommercialSchema,
                         stock::registerStockSchema, sales::registerSalesSchema,
                         purchasing::registerPurchasingSchema, payables::registerPayablesSchema,
                         reports::registerReportsSchema})
    {
        // The hook captures this and copies the document into docs, so a later docs.size() of 1
        // also shows that the refused prints sent nothing to the preview.
        report::setPreviewHook([this](const report::Document &d, const QString &) { docs << d; });
        db.exec(
            u"INSERT INTO CE_CLASSES (COD_EMP, COD_CLASSES, DESCRICAO) VALUES (1, 1, 'GERAL')"_s);
        db.exec(u"INSERT INTO CE_PRODUTOS (COD_EMP, COD_PROD, DESCRICAO, UNID, CLASSE) VALUES"
                " (1, 1, 'ARROZ', 'FD', 1)"_s);
        // Centre 8 belongs to company 2 and is there to be left out: the combo must offer the
        // blank entry and centre 7.
        db.exec(u"INSERT INTO CP_CUSTOS (COD_EMPR, COD_CUSTOS, DESCRICAO) VALUES"
                " (1, 7, 'COMERCIAL'), (2, 8, 'OUTRA EMPRESA')"_s);
        // The order gets its line from the INSERT below, which sets VR_CUSTO. The figures are 2
        // units, 20 in sales and a cost of 6; read as a unit cost that makes 2 x 6 = 12, and (20 -
        // 12) / 20 is the 40,00% expected on the page.
        pedido({.codigo = 1, .data = dia(25), .itens = 0});
        db.exec(u"INSERT INTO PV_PED_ITEM (COD_EMP, COD_PED, ITEM, COD_PROD, QTD, VR_TOTAL,"
                " VR_CUSTO) VALUES (1, 1, 1, '1', 2, 20, 6)"_s);
    }
    // The hook outlives the fixture, so it has to be emptied here or it would keep a pointer to a
    // destroyed object.
    ~TelaMargem() override { report::setPreviewHook({}); }
};

} // namespace

TEST_F(TelaMargem, TheStatementStartsDescendingAndPrintsItsMargins)
{
    {
        // The inner block ends the life of the window made through the menu before the test builds
        // its own.
        const auto criada = reports::testing::CriadaPelaLinha(db, u"Demonstrativo de Margem"_s);
        EXPECT_NE(qobject_cast<TrptrelDemonstrativoMargem *>(criada.get()), nullptr);
    }
    TrptrelDemonstrativoMargem w(db);
    // The window is on the stack, so Qt must not delete it when it closes.
    w.setAttribute(Qt::WA_DeleteOnClose, false);
    w.show();
    EXPECT_EQ(w.windowTitle(), u":: Demonstrativo de Margem ::"_s);
    tarvo::testing::expectFitsClerkScreens(&w, u"TrptrelDemonstrativoMargem"_s);
    EXPECT_EQ(w.Parametros().PORDEM, 0);
    EXPECT_EQ(w.Parametros().PTIPO_ORDEM, 1) << "descending sales";
    // A null cost centre stands for no choice; index 1 then sends 7, and going back to index 0
    // leaves the later print without a cost centre.
    EXPECT_TRUE(w.ParametrosDespesas().PCOD_CUSTO.isNull());
    EXPECT_EQ(w.cbbCentroCusto->count(), 2) << "none and the company's one";
    w.cbbCentroCusto->setCurrentIndex(1);
    EXPECT_EQ(w.ParametrosDespesas().PCOD_CUSTO.toInt(), 7);
    w.cbbCentroCusto->setCurrentIndex(0);

    // This message is the first one in boxes, which is why the list of refusals further down is
    // compared from position 1.
    w.btnInfoClick();
    EXPECT_TRUE(boxes.texts().last().contains(
        u"Margem Líquida -> (Vendas - Custo - Despesas) / Custo"_s));

    w.edtCodCli->setText(u"10"_s);
    w.edtNomeCli->setText(u"ALFA"_s);
    // Replacing the dialog's runner with an empty function acts as a clerk who closes the lookup
    // without picking anyone. The 10 and ALFA typed before must then disappear, or the report
    // would go on filtering by a customer no longer chosen.
    w.executaConsultaCliente = [](sales::TF_conCliente &) {};
    w.btnPesqClienteClick();
    EXPECT_TRUE(w.edtCodCli->text().isEmpty()) << "the lookup left no customer";
    EXPECT_TRUE(w.edtNomeCli->text().isEmpty());

    // Both lists are emptied at once, so the message that comes back shows which is checked first.
    // Each step then mends one cause and meets the next: movement type, dates, class, and last the
    // empty result.
    w.cxckhbxTipoMovto->unselectAll();
    w.cxckhbxClasse->unselectAll();
    EXPECT_FALSE(w.actImprimirExecute());
    w.cxckhbxTipoMovto->setChecked(0, true);
    w.wwdtpIni->setDate(w.wwdtpFim->date().addDays(1));
    EXPECT_FALSE(w.actImprimirExecute());
    // The dates are in order again while the classes are still empty, so the class refusal is the
    // one reached.
    w.wwdtpIni->setDate(QDate(2024, 3, 1));
    EXPECT_FALSE(w.actImprimirExecute());
    w.LimpaClasses();
    // The order is dated the 25th, so a period ending on the 2nd passes the checks and finds no
    // rows.
    w.wwdtpFim->setDate(QDate(2024, 3, 2));
    EXPECT_FALSE(w.actImprimirExecute());
    const QStringList esperadas{u"Escolha ao menos um Tipo de Movimento!"_s,
                                u"A data inicial não pode ser maior que a data final!"_s,
                                u"Escolha ao menos uma Classe de Produto!"_s,
                                u"Não há dados a serem exibidos com os filtros informados!"_s};
    EXPECT_EQ(boxes.texts().mid(1), esperadas);
    w.wwdtpFim->setDate(QDate(2024, 3, 31));
    // ASSERT is needed here: without a document, docs.last() below would read from an empty list.
    ASSERT_TRUE(w.actImprimirExecute());
    ASSERT_EQ(docs.size(), 1);
    const QString dump = report::dumpPages(docs.last());
    // The prefix and the line break around t make the comparison cover the end of the printed
    // text, not just a fragment of it.
    for (const QString &t : {u"Demonstrativo de Margem"_s, u"Margem Bruta  :"_s, u"40,00%"_s,
                             u"Ordenação         : Vr Venda - Decrescente"_s,
                             u"Cliente           : 000-TODOS"_s})
        EXPECT_TRUE(dump.contains(u"text "_s + t + u"\n"_s)) << t.toStdString() << dump.toStdString();
    reports::testing::fotoPagina(docs.last(), u"TrptrelDemonstrativoMargem-pagina"_s);
}
