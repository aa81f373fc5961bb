// The products-not-positivated windows: their menu rows, "Ambos" printed as "Todos", the
// per-customer window's filter demand, the product standing for class and manufacturer, and a
// failing run stopping after its message.
#include "framework/report/page_dump.h"
#include "framework/report/ui/report_preview.h"
#include "framework/testing/layout_check.h"
#include "framework/testing/scripted_messages.h"
#include "framework/ui/form_registry.h"
#include "reports/report_forms.h"
#include "reports/tests/vendas_fixture.h"
#include "reports/ui/frm_prod_n_positiv.h"
#include "reports/ui/opcoes_relatorio.h"
#include "reports/ui/tests/foto_pagina.h"
#include "reports/ui/tests/janela_pela_linha.h"
#include "stock/product_helpers.h"

#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QPointer>

#include <gtest/gtest.h>

using namespace tarvo;
using namespace tarvo::reports;
using namespace Qt::StringLiterals;

namespace {

// An order from January sells FEIJAO to customer 10 while the tests report from 1 March on, so the
// sale lies before the period and both products count as unmoved. ARROZ and FEIJAO differ in stock
// and in INC_ICM, which lets the filters of the first window separate them. The second window is
// taken through its product edit, the lookup and a run that fails, with the messages in boxes and
// the printed documents in docs as evidence along the way.
struct TelaNaoPositivados : ::testing::Test, reports::testing::VendasFixture {
    tarvo::testing::ScriptedMessages boxes;
    QList<report::Document> docs;

    TelaNaoPositivados()
    {
        report::setPreviewHook([this](const report::Document &d, const QString &) { docs << d; });
        db.exec(
            u"INSERT INTO CE_CLASSES (COD_EMP, COD_CLASSES, DESCRICAO) VALUES (1, 1, 'GERAL')"_s);
        db.exec(
            u"INSERT INTO CE_FABRICANTE (COD_EMP, COD_FABRIC, DESCRICAO) VALUES (1, 1, 'FAB')"_s);
        db.exec(u"INSERT INTO CE_PRODUTOS (COD_EMP, COD_PROD, DESCRICAO, UNID, CLASSE, FABRICANTE,"
                " ESTOQUE, INC_ICM) VALUES (1, 1, 'ARROZ', 'KG', 1, 1, 5, 'S'),"
                " (1, 2, 'FEIJAO', 'KG', 1, 1, 0, 'N')"_s);
        db.exec(u"UPDATE TCLIENTES SET VENDEDOR = 5"_s);
        pedido({.codigo = 1, .data = dia(10, 1), .cliente = 10, .itens = 0});
        item(1, 1, 2, 3, 9);
    }
    ~TelaNaoPositivados() override { report::setPreviewHook({}); }
};

// Looks for a whole text element of the dump, not a part of one: ARROZ would not match an element
// that reads ARROZ KG.
bool tem(const QString &dump, const QString &t)
{
    return dump.contains(u"text "_s + t + u"\n"_s);
}

} // namespace

TEST_F(TelaNaoPositivados, ProductsWithoutMovementPrintTheirChoices)
{
    {
        const auto criada = reports::testing::CriadaPelaLinha(db, u"Produtos S/ Movimentação"_s);
        EXPECT_NE(qobject_cast<TfrmProdNPositiv *>(criada.get()), nullptr);
    }
    TfrmProdNPositiv w(db);
    w.setAttribute(Qt::WA_DeleteOnClose, false);
    w.show();
    EXPECT_EQ(w.windowTitle(), u" :: Produtos Não Positivados ::"_s);
    tarvo::testing::expectFitsClerkScreens(&w, u"TfrmProdNPositiv"_s);
    w.wwdtpIni->setDate(QDate(2024, 3, 1));
    ASSERT_TRUE(w.actImprimirExecute());
    QString dump = report::dumpPages(docs.last());
    EXPECT_TRUE(tem(dump, u"ARROZ"_s)) << dump.toStdString();
    EXPECT_FALSE(tem(dump, u"FEIJAO"_s)) << "inactive, without stock";
    EXPECT_TRUE(tem(dump, u"Produtos   : Ativos"_s));
    w.wwrdgProdAtivos->setItemIndex(2);
    w.wwrdgEstoq->setItemIndex(2);
    ASSERT_TRUE(w.actImprimirExecute());
    dump = report::dumpPages(docs.last());
    EXPECT_TRUE(tem(dump, u"FEIJAO"_s)) << dump.toStdString();
    EXPECT_TRUE(tem(dump, u"Produtos   : Todos"_s));
    EXPECT_TRUE(tem(dump, u"Estoque    : Todos"_s));
    reports::testing::fotoPagina(docs.last(), u"TfrmProdNPositiv-pagina"_s);
    EXPECT_TRUE(boxes.empty());
}

TEST_F(TelaNaoPositivados, PerCustomerNeedsAFilterAndStopsAfterAnError)
{
    {
        const auto criada =
            reports::testing::CriadaPelaLinha(db, u"Prod. Não Positiv. P/ Cliente"_s);
        EXPECT_NE(qobject_cast<TfrmProdNPositivPCliente *>(criada.get()), nullptr);
    }
    TfrmProdNPositivPCliente w(db);
    w.setAttribute(Qt::WA_DeleteOnClose, false);
    w.show();
    tarvo::testing::expectFitsClerkScreens(&w, u"TfrmProdNPositivPCliente"_s);
    w.wwdtpIni->setDate(QDate(2024, 3, 1));
    EXPECT_FALSE(w.actImprimirExecute());
    EXPECT_EQ(boxes.texts(),
              QStringList{u"É necessário informar ao menos um filtro para geração do relatório"_s});

    // An unknown code is refused and wiped from the edit, so it cannot go on into the report as a
    // filter.
    w.edtCodProd->setText(u"99"_s);
    EXPECT_FALSE(w.edtCodProdExit());
    EXPECT_EQ(boxes.texts().value(1), u"Produto não cadastrado"_s);
    EXPECT_TRUE(w.edtCodProd->text().isEmpty());
    // A class is chosen first so that the product's arrival has something to reset: the combo
    // falls back to index 0 and is disabled.
    w.cbbClasses->setCurrentIndex(1);
    w.edtCodProd->setText(u"2"_s);
    EXPECT_TRUE(w.edtCodProdExit());
    EXPECT_EQ(w.edtProd->text(), u"FEIJAO"_s);
    EXPECT_FALSE(w.cbbClasses->isEnabled());
    EXPECT_FALSE(w.cbbFabricante->isEnabled());
    EXPECT_EQ(w.cbbClasses->currentIndex(), 0);

    // The search button: the lookup is modal, given the branch, and its product fills both edits.
    static QPointer<QWidget> pesquisa;
    // The factory captures nothing and reaches the widget through a static pointer, which stays
    // valid even if the registration is used after this test ends. A bare QWidget takes the place
    // of the lookup window.
    registerFormClass(u"TF_tabProd"_s, []() -> QWidget * {
        pesquisa = new QWidget;
        return pesquisa;
    });
    w.edtCodProd->clear();
    // Leaving the empty edit enables the combos again, so their being disabled further down is the
    // work of the lookup and not of the code typed earlier.
    w.edtCodProdExit();
    ASSERT_TRUE(w.cbbClasses->isEnabled());
    ASSERT_TRUE(w.actPesquisarExecute());
    ASSERT_TRUE(pesquisa);
    EXPECT_EQ(pesquisa->windowModality(), Qt::ApplicationModal);
    EXPECT_EQ(pesquisa->property("Filial").toInt(), CodigoItem(w.cbbFilial->currentText()));
    // invokeMethod returns false when no invokable method has this name and argument, so a renamed
    // slot fails here at run time, not at build time.
    ASSERT_TRUE(QMetaObject::invokeMethod(&w, "produtoNaPesquisa", Q_ARG(int, 2)));
    pesquisa->close();
    EXPECT_EQ(w.edtCodProd->text(), stock::RetornaCodigoProdutoExibicao(db, 1, 2));
    EXPECT_EQ(w.edtProd->text(), u"FEIJAO"_s);
    EXPECT_FALSE(w.cbbClasses->isEnabled());
    ASSERT_TRUE(w.actImprimirExecute()) << "a product alone is enough";
    const QString dump = report::dumpPages(docs.last());
    EXPECT_TRUE(tem(dump, u" :: Produto Sem Movimentação (Não Positivado) por Cliente ::"_s))
        << dump.toStdString();
    EXPECT_TRUE(tem(dump, u"10-ALFA LTDA"_s));
    EXPECT_TRUE(tem(dump, u"Total de Clientes: 1"_s));
    reports::testing::fotoPagina(docs.last(), u"TfrmProdNPositivPCliente-pagina"_s);

    w.edtCodProd->clear();
    // An empty code is accepted, unlike an unknown one, and gives class and manufacturer back.
    EXPECT_TRUE(w.edtCodProdExit());
    EXPECT_TRUE(w.cbbClasses->isEnabled());
    EXPECT_TRUE(w.edtProd->text().isEmpty());

    // A database that no longer answers: the message, and no report.
    w.cbbVendedor->setCurrentIndex(1);
    // The seller chosen above gets the run past the demand for a filter, now that the product is
    // cleared; the renamed column then makes the query fail.
    db.exec(u"ALTER TABLE VD_VENDEDOR RENAME COLUMN NOME TO NOME_ANTIGO"_s);
    EXPECT_FALSE(w.actImprimirExecute());
    // The three messages are the filter demand, the unknown product and this error; the failed run
    // adds no fourth and prints nothing.
    ASSERT_EQ(boxes.shown().size(), 3);
    EXPECT_TRUE(boxes.shown()[2].text.startsWith(u"Erro: "_s))
        << boxes.shown()[2].text.toStdString();
    EXPECT_EQ(boxes.shown()[2].icon, MessageIcon::Error);
    EXPECT_EQ(docs.size(), 1);
}
