// The no-sale window: its menu row and defaults, the refusals in order, no rows, and the
// header printing the check combos' texts.
#include "commercial/sales_menu_table.h"
#include "framework/report/page_dump.h"
#include "framework/report/ui/report_preview.h"
#include "framework/testing/layout_check.h"
#include "framework/testing/scripted_messages.h"
#include "framework/ui/form_registry.h"
#include "framework/ui/ry_check_combo.h"
#include "reports/tests/vendas_fixture.h"
#include "reports/ui/reports_windows.h"
#include "reports/ui/rptrel_nao_venda.h"
#include "reports/ui/tests/foto_pagina.h"
#include "reports/ui/tests/janela_pela_linha.h"
#include "salesforce/salesforce_schema.h"

#include <QComboBox>
#include <QDateEdit>

#include <gtest/gtest.h>

using namespace tarvo;
using namespace tarvo::reports;
using namespace Qt::StringLiterals;
using tarvo::testing::ScriptedMessages;

namespace {

// Prepares one recorded no-sale visit, two possible reasons and a named user, then collects the
// messages and printed documents for the single test below.
struct TelaNaoVenda : ::testing::Test, reports::testing::VendasFixture {
    ScriptedMessages boxes;
    QList<report::Document> docs;

    TelaNaoVenda()
        : VendasFixture({app::registerAppSchema, commercial::registerCommercialSchema,
                         stock::registerStockSchema, sales::registerSalesSchema,
                         purchasing::registerPurchasingSchema,
                         salesforce::registerSalesforceSchema, reports::registerReportsSchema})
    {
        report::setPreviewHook([this](const report::Document &d, const QString &) { docs << d; });
        // The user data is read, changed and written back so that the fields other than the name
        // keep their values. The name reappears in the printed header as "Usuário : GERENTE".
        db::TRyApplicationContextUserData user;
        db::TRyApplicationContext::GetUserData(user);
        user.name = u"GERENTE"_s;
        db::TRyApplicationContext::SetUserData(user);
        // Two reasons are needed so that ticking them one by one gives a text with a comma in it.
        db.exec(u"INSERT INTO VD_MOTIVONVENDA (COD_EMP, COD_MOT, DESCRICAO) VALUES"
                " (1, 1, 'FECHADO'), (1, 2, 'SEM ESTOQUE')"_s);
        // The visit is on the 20th, for customer 10, seller 5 and reason 2. The date is bound as a
        // parameter, and the test places its periods on both sides of it.
        db.exec(u"INSERT INTO PV_NAOVENDA (COD_EMP, COD_MOTNVENDA_INT, COD_DIV, COD_CLI, COD_VEND,"
                " COD_MOTIVO, DATA_NVENDA, ID_PDA, OBS) VALUES (1, 1, 1, 10, 5, 2, ?, '0', 'SEM"
                " O PRODUTO')"_s,
                {dia(20)});
    }
    // Empties the hook, whose lambda holds this fixture's address.
    ~TelaNaoVenda() override { report::setPreviewHook({}); }
};

} // namespace

TEST_F(TelaNaoVenda, TheMenuRowOpensItRefusesInOrderAndPrintsTheCombosTexts)
{
    {
        // The created window must be gone before the next check, so it lives in a block of its
        // own.
        const auto criada = reports::testing::CriadaPelaLinha(db, u"Relação de Não Venda"_s);
        EXPECT_NE(qobject_cast<TrptrelNaoVenda *>(criada.get()), nullptr);
    }
    // The shared reference has to be null again once the window it followed is destroyed.
    EXPECT_TRUE(rptrelNaoVenda.isNull());
    TrptrelNaoVenda w(db);
    // Closing must not delete w, which is a local variable.
    w.setAttribute(Qt::WA_DeleteOnClose, false);
    w.show();
    EXPECT_EQ(w.windowTitle(), u":: Relação de Não Venda ::"_s);
    EXPECT_EQ(w.cbbFilial->currentText(), u"000-TODAS"_s);
    // The list starts with its "all" entry ticked, at index 0. Unticking that index, as the
    // refusals below do, therefore leaves nothing selected.
    EXPECT_EQ(w.cxckhbxVendedor->checkedTexts(), QStringList{u"000-TODOS"_s});
    EXPECT_EQ(w.cxckhbxNaoVenda->checkedTexts().size(), 1);
    tarvo::testing::expectFitsClerkScreens(&w, u"TrptrelNaoVenda"_s);

    w.cxckhbxVendedor->setChecked(0, false);
    EXPECT_FALSE(w.actImprimirExecute());
    // The sellers are restored before the reasons are emptied, so each refusal has a single cause.
    w.cxckhbxVendedor->setChecked(0, true);
    w.cxckhbxNaoVenda->setChecked(0, false);
    EXPECT_FALSE(w.actImprimirExecute());
    w.cxckhbxNaoVenda->setChecked(0, true);
    // From the 2nd to the 1st is inverted by one day, the smallest case the date check must
    // refuse.
    w.wwdtpIni->setDate(QDate(2024, 3, 2));
    w.wwdtpFim->setDate(QDate(2024, 3, 1));
    EXPECT_FALSE(w.actImprimirExecute());
    // From the 2nd to the 19th is a valid period that stops one day short of the visit, so the
    // refusal comes from the empty result.
    w.wwdtpFim->setDate(QDate(2024, 3, 19));
    EXPECT_FALSE(w.actImprimirExecute()) << "no visit until the 19th";
    QStringList textos;
    for (const auto &m : boxes.shown())
        textos << m.text;
    // Comparing the whole list fixes the texts and their order, and would also catch an extra
    // message.
    EXPECT_EQ(textos, (QStringList{u"Por favor, informe ao menos um vendedor."_s,
                                   u"Por favor, informe ao menos um motivo de não venda."_s,
                                   u"A data inicial é maior que a final!"_s,
                                   u"Não há dados para impressão."_s}));

    w.wwdtpFim->setDate(QDate(2024, 3, 31));
    // The "all" entry is unticked and the loop starts at 1, which selects the same reasons by
    // name. The header must then list them instead of the text for all.
    w.cxckhbxNaoVenda->setChecked(0, false);
    for (int i = 1; i < w.cxckhbxNaoVenda->itemCount(); ++i)
        w.cxckhbxNaoVenda->setChecked(i, true);
    ASSERT_TRUE(w.actImprimirExecute());
    ASSERT_EQ(docs.size(), 1);
    const QString dump = report::dumpPages(docs[0]);
    // The expected header is built from the combo's own text, so this checks that the two agree
    // whatever separator the combo uses; the comma check below confirms that several reasons were
    // in fact listed.
    EXPECT_TRUE(dump.contains(u"text Motivos Não Venda : "_s + w.cxckhbxNaoVenda->text() + u"\n"_s))
        << dump.toStdString();
    EXPECT_TRUE(w.cxckhbxNaoVenda->text().contains(u","_s));
    EXPECT_TRUE(dump.contains(u"text Usuário : GERENTE\n"_s));
    EXPECT_TRUE(dump.contains(u"text 10-ALFA LTDA\n"_s));
    reports::testing::fotoPagina(docs[0], u"TrptrelNaoVenda-pagina"_s);
}
