// The needs report window: another company's plan is not found, "Por Produto" disables the
// products to produce and never reads the plan's procedure, each print prints its own plan.

#include "production/ui/rpt_rel_pcp_necessidades.h"

#include "janelas_fixture.h"

#include "framework/db/statement_recorder.h"
#include "framework/report/page_painter.h"
#include "framework/report/ui/report_preview.h"
#include "framework/testing/layout_check.h"
#include "production/necessidades_producao.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QImage>
#include <QLineEdit>
#include <QPainter>

using namespace tarvo;
using namespace tarvo::production;
using namespace tarvo::production::testing;
using namespace Qt::StringLiterals;

namespace {

// Holds two plans of company 1 whose quantities derive from their codes, so a print of one cannot
// pass for the other, and plan 77, which belongs to company 2. Previews are kept in print order.
struct Fixture : CadastrosFixture {
    std::vector<report::Document> previas;
    Fixture()
    {
        report::setPreviewHook(
            [this](const report::Document &d, const QString &) { previas.push_back(d); });
        auto &db = t.db();
        db.exec(u"INSERT INTO CE_PRODUTOS (COD_EMP, COD_PROD, DESCRICAO, UNID, TIPO_ITEM) VALUES"
                " (1, 10, 'PAO DE QUEIJO', 'KG', '04'), (1, 30, 'POLVILHO', 'KG', '01'),"
                " (1, 40, 'QUEIJO', 'KG', '01')"_s);
        for (int plano : {9, 12}) {
            db.exec(u"INSERT INTO PCP_PLANO_PRODUCAO (COD_EMP, COD_DIV, COD_PLANO_PROD,"
                    " DESC_PLANO_PROD, COD_PARAM) VALUES (1, 1, ?, ?, 3)"_s,
                    {plano, u"PLANO %1"_s.arg(plano)});
            // Plan 9 produces 90 of product 10 and plan 12 produces 120, the quantities the prints
            // are checked for.
            db.exec(u"INSERT INTO PCP_PLANO_PRODUCAO_ITENS (COD_EMP, COD_DIV, COD_PLANO_PROD,"
                    " COD_PROD, INTERMEDIARIO, UNID, QTD_PRODUCAO) VALUES (1, 1, ?, 10, 'N', 'KG',"
                    " ?)"_s,
                    {plano, plano * 10});
            db.exec(u"INSERT INTO PCP_NECESSIDADES (COD_EMP, COD_DIV, COD_NECES, COD_PLANO_PROD)"
                    " VALUES (1, 1, ?, ?)"_s,
                    {plano, plano});
            // The five values fill need code, plan and quantity for product 30, then need code and
            // plan for product 40. Plan 9 thus needs 9 of product 30 with 5 available, which
            // leaves the 4,000 expected in its print.
            db.exec(u"INSERT INTO PCP_NECESSIDADES_ITENS (COD_EMP, COD_NECES, COD_PLANO_PROD,"
                    " COD_PROD, COD_PROD_NEC, QTD_PROD_NEC, QTD_PROD_NEC_DISP) VALUES (1, ?, ?, 10,"
                    " 30, ?, 5), (1, ?, ?, 10, 40, 2, 0)"_s,
                    {plano, plano, plano, plano, plano});
        }
        db.exec(u"INSERT INTO PCP_PLANO_PRODUCAO (COD_EMP, COD_DIV, COD_PLANO_PROD,"
                " DESC_PLANO_PROD) VALUES (2, 1, 77, 'OUTRA EMPRESA')"_s);
    }
    // The hook's lambda points at this fixture, so it has to go before the fixture does.
    ~Fixture() { report::setPreviewHook({}); }
    // Reads the first page of the latest preview, so a print must have happened.
    QStringList textos() const
    {
        QStringList t;
        for (const report::Element &e : previas.back().pages.front().elements)
            if (e.kind == report::ElementKind::Text)
                t << e.text;
        return t;
    }
};

TEST(TrptrelPCPNecessidades, EachPrintReadsItsPlanOfTheCompany)
{
    Fixture f;
    auto w = f.janela<TrptrelPCPNecessidades>();
    EXPECT_EQ(w->windowTitle(), u":: PCP - Necessidades ::"_s);
    tarvo::testing::expectFitsClerkScreens(w.get(), u"rpt_rel_pcp_necessidades"_s);
    EXPECT_FALSE(w->actImprimirExecute());
    EXPECT_EQ(f.caixas.texts(), QStringList{u"Informe o Plano de Produção!"_s});
    f.caixas.clear();
    // Plan 77 exists, but under company 2; a lookup by code alone would find it and fail the test.
    w->edtCodPlanoProducao->setText(u"77"_s);
    EXPECT_FALSE(w->actImprimirExecute());
    EXPECT_EQ(f.caixas.texts(), QStringList{u"Plano de Produção não encontrado!"_s});
    EXPECT_TRUE(f.previas.empty());
    f.caixas.clear();

    w->edtCodPlanoProducao->setText(u"9"_s);
    w->cbbExibeProdutos->setCurrentIndex(0);
    ASSERT_TRUE(w->actImprimirExecute());
    QStringList t = f.textos();
    // contains() compares whole texts, so the labels must match to the space, including the two
    // before the colon of "Tipo de Exibição".
    for (const QString &s : {u"Plano de Produção : 9 - PLANO 9"_s, u"Tipo de Exibição  : Todos"_s,
                             u"Exibe Produtos a Produzir : Sim"_s, u"Produto a Produzir"_s,
                             u"90,000"_s, u"4,000"_s})
        EXPECT_TRUE(t.contains(s)) << s.toStdString();
    // d points into previas and is used up before the next print, which may move the vector's
    // contents.
    const report::Document &d = f.previas.back();
    // The same 5 pixels per millimetre size the image and scale the painting; changed apart, the
    // page would be cut or leave a blank margin.
    QImage imagem(int(d.setup.widthMm * 5), int(d.setup.heightMm * 5), QImage::Format_RGB32);
    imagem.fill(Qt::white);
    QPainter p(&imagem);
    report::paintPage(p, d.pages.front(), 5);
    p.end();
    tarvo::testing::salvaFoto(imagem, u"rpt_rel_pcp_necessidades_todos"_s);

    w->edtCodPlanoProducao->setText(u"12"_s);
    w->wwrdgTipo->setCurrentIndex(1);
    EXPECT_FALSE(w->cbbExibeProdutos->isEnabled());
    db::StatementRecorder gravador;
    // The recorder is attached for this print alone and detached straight after, because it is a
    // local that is destroyed before the fixture's database.
    f.t.db().setStatementRecorder(&gravador);
    ASSERT_TRUE(w->actImprimirExecute());
    f.t.db().setStatementRecorder(nullptr);
    for (const auto &s : gravador.statements())
        EXPECT_FALSE(s.sql.contains(u"PCP_PLANO_VENDAS"_s)) << s.sql.toStdString();
    // t still holds the first print's texts, so they are read again. The absence of plan 9 shows
    // that the second print took the newly typed code.
    t = f.textos();
    EXPECT_TRUE(t.contains(u"Plano de Produção : 12 - PLANO 12"_s));
    EXPECT_FALSE(t.contains(u"Plano de Produção : 9 - PLANO 9"_s));
    EXPECT_TRUE(t.contains(u"Tipo de Exibição  : Por Produto"_s));
    EXPECT_TRUE(t.contains(u"Produto a Produzir : 10 - PAO DE QUEIJO   Unid: KG   Quantidade:"
                           " 120,000"_s))
        << t.join(u'|').toStdString();
    EXPECT_EQ(f.previas.size(), 2u);
}

} // namespace
