// The orders-in-portfolio window: its menu row, the ordering groups sent only for the summaries,
// the lists refused empty in their order, the situations as letters, an unknown supplier
// reported yet sent, and a layout printed.
#include "framework/report/page_dump.h"
#include "framework/report/ui/report_preview.h"
#include "framework/testing/layout_check.h"
#include "framework/testing/scripted_messages.h"
#include "framework/ui/ry_check_combo.h"
#include "reports/tests/vendas_fixture.h"
#include "reports/ui/opcoes_relatorio.h"
#include "reports/ui/rptrel_pedidos_em_carteira.h"
#include "reports/ui/tests/foto_pagina.h"
#include "reports/ui/tests/janela_pela_linha.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QLineEdit>

#include <gtest/gtest.h>

using namespace tarvo;
using namespace tarvo::reports;
using namespace Qt::StringLiterals;

namespace {

// Holds one open order of product 1, 2 units for 20, plus supplier 100, which is enough to test
// the filters and print a page. The default schemas of the sales fixture are sufficient here.
struct TelaCarteira : ::testing::Test, reports::testing::VendasFixture {
    tarvo::testing::ScriptedMessages boxes;
    QList<report::Document> docs;

    TelaCarteira()
    {
        report::setPreviewHook([this](const report::Document &d, const QString &) { docs << d; });
        db.exec(
            u"INSERT INTO CE_CLASSES (COD_EMP, COD_CLASSES, DESCRICAO) VALUES (1, 1, 'GERAL')"_s);
        db.exec(u"INSERT INTO CE_PRODUTOS (COD_EMP, COD_PROD, DESCRICAO, UNID, CLASSE) VALUES"
                " (1, 1, 'ARROZ', 'FD', 1)"_s);
        db.exec(u"INSERT INTO TFORNECEDOR (COD_EMP, COD_FORN, FANTASIA) VALUES (1, 100, 'CEREAIS')"_s);
        // Situation A is among the two letters the window selects at the start, so the order is
        // within the default filter.
        pedido({.codigo = 1, .data = dia(25), .situacao = u"A"_s, .itens = 0});
        // The arguments are order, line, product, quantity and total; the 20 comes back on the
        // page as "20,00".
        item(1, 1, 1, 2, 20);
    }
    // The hook refers to this object and must not survive it.
    ~TelaCarteira() override { report::setPreviewHook({}); }
};

} // namespace

TEST_F(TelaCarteira, TheListsAreRefusedInOrderAndTheSummariesSendTheirOrdering)
{
    {
        const auto criada = reports::testing::CriadaPelaLinha(db, u"Pedidos em Carteira"_s);
        EXPECT_NE(qobject_cast<TrptrelPedidosEmCarteira *>(criada.get()), nullptr);
    }
    TrptrelPedidosEmCarteira w(db);
    w.setAttribute(Qt::WA_DeleteOnClose, false);
    w.show();
    EXPECT_EQ(w.windowTitle(), u":: Pedidos em Carteira ::"_s);
    tarvo::testing::expectFitsClerkScreens(&w, u"TrptrelPedidosEmCarteira"_s);
    EXPECT_EQ(w.Layout(), LayoutCarteira::Sintetico);
    // The ordering group is disabled in the starting layout, and the next steps depend on that.
    EXPECT_FALSE(w.wwrdgOrdenacao->isEnabled());
    EXPECT_EQ(w.cxckhbxTipoMovto->text(), u"1-VENDA,2-BONIF"_s);
    EXPECT_EQ(w.Parametros().PSITUACAO, u"('A','P')"_s) << "ABERTOS, PROCESSO DE SEPARAÇÃO";
    // Choices can be set by code while the group is disabled. Parametros then answers 0 in place
    // of the 2 held by the control.
    w.wwrdgOrdenacao->setItemIndex(2);
    w.wwrdgOrdem->setItemIndex(1);
    EXPECT_EQ(w.Parametros().PORDENACAO, 0) << "disabled: not sent";
    // Changing the layout enables the group, and the 2 and 1 set earlier are now sent without
    // being chosen again.
    w.wwrdgTipo->setItemIndex(2);
    EXPECT_TRUE(w.wwrdgOrdenacao->isEnabled());
    EXPECT_EQ(w.Parametros().PORDENACAO, 2);
    EXPECT_EQ(w.Parametros().PTIPO_ORDEM, 1);

    // With the three lists empty, each call to print stops at the first one missing. Refilling
    // movement types and then classes moves the refusal on to the situations.
    w.cxckhbxTipoMovto->unselectAll();
    w.cxckhbxClasse->unselectAll();
    w.cxckhbxSituacao->unselectAll();
    EXPECT_FALSE(w.actImprimirExecute());
    w.LimpaTiposMovto();
    EXPECT_FALSE(w.actImprimirExecute());
    w.LimpaClasses();
    EXPECT_FALSE(w.actImprimirExecute());
    EXPECT_EQ(boxes.texts(), (QStringList{u"Escolha pelo menos um tipo de movimento!"_s,
                                          u"Escolha pelo menos uma classe!"_s,
                                          u"Escolha pelo menos uma situação de pedido!"_s}));
    // A single letter keeps the brackets and quotes of the list form, ('A'), and takes no comma.
    w.cxckhbxSituacao->setChecked(0, true);
    EXPECT_EQ(w.Parametros().PSITUACAO, u"('A')"_s);
    w.cxckhbxSituacao->selectAll();

    // Leaving the field with an unknown code gives a message and returns false, but the 999 stays
    // in the field and still goes into the parameters.
    w.edtCodForn->setText(u"999"_s);
    EXPECT_FALSE(w.edtCodFornExit());
    EXPECT_EQ(boxes.texts().last(), u"Fornecedor não cadastrado"_s);
    EXPECT_EQ(w.Parametros().PFORNECEDOR, 999) << "sent all the same";
    w.edtCodForn->setText(u"100"_s);
    EXPECT_TRUE(w.edtCodFornExit());
    EXPECT_EQ(w.edtFantasia->text(), u"CEREAIS"_s);
    w.LimpaFornecedor();
    EXPECT_TRUE(w.edtCodForn->text().isEmpty());

    w.wwdtpIni->setDate(w.wwdtpFim->date().addDays(1));
    EXPECT_FALSE(w.actImprimirExecute());
    EXPECT_EQ(boxes.texts().last(), u"Data final menor que inicial"_s);
    // Equal dates are accepted: the check refuses a final date earlier than the initial one, not a
    // period of one day.
    w.wwdtpIni->setDate(w.wwdtpFim->date());
    // Index 0 is the detailed layout, whose title ends in "Analítico"; the window itself starts on
    // the summary.
    w.wwrdgTipo->setItemIndex(0);
    ASSERT_TRUE(w.actImprimirExecute());
    ASSERT_EQ(docs.size(), 1);
    const QString dump = report::dumpPages(docs.last());
    for (const QString &t : {u"Pedidos em Carteira - Analítico"_s, u"Fornecedor: 000-TODOS"_s,
                             u"Tipo Movto: 1-VENDA,2-BONIF"_s, u"20,00"_s})
        EXPECT_TRUE(dump.contains(u"text "_s + t + u"\n"_s)) << t.toStdString() << dump.toStdString();
    // The status panel must be blank again once the print has ended.
    EXPECT_TRUE(w.stbPainel0->text().isEmpty());
    reports::testing::fotoPagina(docs.last(), u"TrptrelPedidosEmCarteira-pagina"_s);
}
