// The sales positivation window: its menu row, the refusals before any query, the type
// resetting the exhibition, Sintético II grouped by seller or by the chosen city, and the
// activity combo read only by the activity layout.
#include "framework/report/page_dump.h"
#include "framework/report/ui/report_preview.h"
#include "framework/testing/layout_check.h"
#include "framework/testing/scripted_messages.h"
#include "framework/ui/ry_check_combo.h"
#include "reports/tests/vendas_fixture.h"
#include "reports/ui/frm_positivacao_vendas.h"
#include "reports/ui/opcoes_relatorio.h"
#include "reports/ui/tests/foto_pagina.h"
#include "reports/ui/tests/janela_pela_linha.h"

#include <QComboBox>
#include <QDateEdit>

#include <gtest/gtest.h>

using namespace tarvo;
using namespace tarvo::reports;
using namespace Qt::StringLiterals;

namespace {

// The base fixture brings the database and the order helpers; this one adds two cities, two
// activities and two orders that differ in seller, city and activity at once, so a wrong filter or
// grouping shows up as a missing or an extra name in the page dump.
struct TelaPositivacaoVendas : ::testing::Test, reports::testing::VendasFixture {
    tarvo::testing::ScriptedMessages boxes;
    QList<report::Document> docs;

    TelaPositivacaoVendas()
    {
        // The hook receives every document sent to the preview and keeps a copy in docs, which is
        // how the test reads what a window printed. It captures this, so it must be removed before
        // the fixture dies.
        report::setPreviewHook([this](const report::Document &d, const QString &) { docs << d; });
        db.exec(u"INSERT INTO TCIDADES (COD_EMP, COD_CID, DESCRICAO) VALUES (1, 1, 'SANTOS'),"
                " (1, 2, 'ARARAS')"_s);
        db.exec(u"INSERT INTO TATIVIDADES (COD_EMP, COD_ATIV, DESCRICAO) VALUES"
                " (1, 1, 'MERCADO'), (1, 2, 'BAR')"_s);
        db.exec(
            u"INSERT INTO CE_FABRICANTE (COD_EMP, COD_FABRIC, DESCRICAO) VALUES (1, 1, 'FAB')"_s);
        // The order of the two updates matters: this one has no WHERE and puts all customers under
        // seller 5, city 1 and activity 1, then the next moves customer 12 to seller 7, city 2 and
        // activity 2. Swapped, customer 12 would lose its difference.
        db.exec(u"UPDATE TCLIENTES SET VENDEDOR = 5, CIDADE = 1, ATIVIDADE = 1"_s);
        db.exec(
            u"UPDATE TCLIENTES SET VENDEDOR = 7, CIDADE = 2, ATIVIDADE = 2 WHERE COD_CLI = 12"_s);
        db.exec(u"INSERT INTO CE_PRODUTOS (COD_EMP, COD_PROD, DESCRICAO, CLASSE, FABRICANTE)"
                " VALUES (1, 1, 'ARROZ', 1, 1)"_s);
        pedido({.codigo = 1, .data = dia(25), .cliente = 10});
        pedido({.codigo = 2, .data = dia(25), .vendedor = 7, .cliente = 12});
    }
    // An empty hook replaces the lambda, which would otherwise point at a destroyed fixture when a
    // later test prints.
    ~TelaPositivacaoVendas() override { report::setPreviewHook({}); }
    // Prints and returns the dump of the newest document. The expectation does not stop the test,
    // so after a refused print the text returned is that of the previous document, or empty when
    // nothing was printed yet.
    QString imprime(TfrmPositivacaoVendas &w)
    {
        EXPECT_TRUE(w.actImprimirExecute());
        return docs.isEmpty() ? QString() : report::dumpPages(docs.last());
    }
};

// Matches a whole text entry, from the "text " mark to the line end. Looking for "Tipo: Sintético"
// therefore does not accept "Tipo: Sintético II", and a bare seller name does not match a
// "Vendedor: " heading.
bool tem(const QString &dump, const QString &t)
{
    return dump.contains(u"text "_s + t + u"\n"_s);
}

} // namespace

TEST_F(TelaPositivacaoVendas, TheMenuRowOpensItAndEachTypePrintsItsLayout)
{
    {
        const auto criada = reports::testing::CriadaPelaLinha(db, u"Positivação de Vendas"_s);
        EXPECT_NE(qobject_cast<TfrmPositivacaoVendas *>(criada.get()), nullptr);
    }
    TfrmPositivacaoVendas w(db);
    // The window lives on the stack, so Qt must not delete it when it closes.
    w.setAttribute(Qt::WA_DeleteOnClose, false);
    w.show();
    EXPECT_EQ(w.windowTitle(), u":: Positivação de Vendas ::"_s);
    EXPECT_EQ(w.cxckhbxVendedor->checkedTexts(), QStringList{u"000-TODOS"_s});
    EXPECT_FALSE(w.wwrdgTipoExibicao->isEnabled());
    EXPECT_FALSE(w.cbbCidade->isEnabled());
    EXPECT_TRUE(w.wwrdgCliAtivos->isHidden());
    tarvo::testing::expectFitsClerkScreens(&w, u"TfrmPositivacaoVendas"_s);

    w.cxckhbxVendedor->setChecked(0, false);
    EXPECT_FALSE(w.actImprimirExecute());
    // The sellers are restored before the manufacturers are cleared, so the second refusal can
    // come from the manufacturer check alone.
    w.cxckhbxVendedor->setChecked(0, true);
    w.cxckhbxFabricante->setChecked(0, false);
    EXPECT_FALSE(w.actImprimirExecute());
    w.cxckhbxFabricante->setChecked(0, true);
    EXPECT_EQ(boxes.texts(), (QStringList{u"Por favor, informe ao menos um vendedor."_s,
                                          u"Por favor, informe ao menos um fabricante."_s}));
    EXPECT_TRUE(docs.isEmpty());

    QString dump = imprime(w);
    EXPECT_TRUE(tem(dump, u"Tipo: Analítico"_s)) << dump.toStdString();
    EXPECT_TRUE(tem(dump, u"Representante: ANA"_s));
    EXPECT_TRUE(tem(dump, u"ALFA"_s));
    reports::testing::fotoPagina(docs.last(), u"TfrmPositivacaoVendas-pagina"_s);

    // Sintético, "Vendedor": the activity combo is enabled and the seller routine ignores it.
    w.wwrdgTipo->setItemIndex(1);
    EXPECT_TRUE(w.wwrdgTipoExibicao->isEnabled());
    EXPECT_EQ(w.wwrdgTipoExibicao->title(), u"Exibição - Sintético"_s);
    EXPECT_TRUE(w.cbbAtividade->isEnabled());
    EXPECT_FALSE(w.wwrdgCliAtivos->isHidden());
    EXPECT_EQ(w.wwrdgPositivados->title(), u"Vendedores"_s);
    w.cbbAtividade->setCurrentIndex(w.cbbAtividade->findText(u"002-BAR"_s));
    // findText gives -1 for a missing text and item 0 is the unfiltered choice; requiring more
    // than 0 rules out both, or the next print would prove nothing about the filter.
    ASSERT_GT(w.cbbAtividade->currentIndex(), 0);
    dump = imprime(w);
    EXPECT_TRUE(tem(dump, u"Tipo: Sintético"_s)) << dump.toStdString();
    // The first order's customer has activity 1 while 2 is chosen. Had the seller layout applied
    // the combo, this name would be gone.
    EXPECT_TRUE(tem(dump, u"ANA"_s)) << "ANA's customers are not of the activity chosen";

    // "Atividade" disables the activity combo back on its first item.
    w.wwrdgTipoExibicao->setItemIndex(1);
    EXPECT_FALSE(w.cbbAtividade->isEnabled());
    EXPECT_EQ(w.cbbAtividade->currentIndex(), 0);
    dump = imprime(w);
    // Both activities appear although "002-BAR" was chosen a moment ago, because the combo went
    // back to its first item.
    EXPECT_TRUE(tem(dump, u"MERCADO"_s)) << dump.toStdString();
    EXPECT_TRUE(tem(dump, u"BAR"_s));

    // Back to Analítico: the exhibition reset, the customer layout.
    w.wwrdgTipo->setItemIndex(0);
    // The exhibition was left at 1 and the test did not touch it again, so the 0 comes from the
    // type change.
    EXPECT_EQ(w.wwrdgTipoExibicao->ItemIndex(), 0);
    dump = imprime(w);
    EXPECT_TRUE(tem(dump, u"Tipo: Analítico"_s)) << dump.toStdString();
    EXPECT_TRUE(tem(dump, u"Representante: BRUNO"_s));

    // Sintético II: by seller for every city, by the city chosen first.
    w.wwrdgTipo->setItemIndex(2);
    // The second option is relabelled by type: it stands for the activity under Sintético and for
    // the city here.
    EXPECT_EQ(w.wwrdgTipoExibicao->opcao(1)->text(), u"Cidade"_s);
    EXPECT_TRUE(w.cbbCidade->isEnabled());
    EXPECT_FALSE(w.cbbAtividade->isEnabled());
    dump = imprime(w);
    EXPECT_TRUE(tem(dump, u"Vendedor: ANA"_s)) << dump.toStdString();
    EXPECT_TRUE(tem(dump, u"Total Geral"_s));
    // The test changes nothing but the city combo, and the heading goes from "Vendedor:" to
    // "Cidade:". City 2 holds customer 12 alone, so the seller of the second order remains.
    w.cbbCidade->setCurrentIndex(w.cbbCidade->findText(u"002-ARARAS"_s));
    ASSERT_GT(w.cbbCidade->currentIndex(), 0);
    dump = imprime(w);
    EXPECT_TRUE(tem(dump, u"Cidade: ARARAS"_s)) << dump.toStdString();
    EXPECT_TRUE(tem(dump, u"BRUNO"_s));
    EXPECT_FALSE(tem(dump, u"Vendedor: ANA"_s));
    // The two boxes are the early refusals; none of the later prints raised another.
    EXPECT_EQ(boxes.shown().size(), 2);
}
