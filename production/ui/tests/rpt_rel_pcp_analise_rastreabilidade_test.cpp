// The traceability window: its checks before anything is run, the values it sends, the lookups
// by code and the grouped print.

#include "production/ui/rpt_rel_pcp_analise_rastreabilidade.h"

#include "janelas_fixture.h"

#include "framework/db/statement_recorder.h"
#include "framework/report/page_painter.h"
#include "framework/report/ui/report_preview.h"
#include "framework/testing/layout_check.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QImage>
#include <QLineEdit>
#include <QPainter>
#include <QRadioButton>

using namespace tarvo;
using namespace tarvo::production;
using namespace tarvo::production::testing;
using namespace Qt::StringLiterals;

namespace {

// One chain to trace: order 5, production record 7 with 20 KG of product 10, the 4 KG of product
// 30 used for it, and a received batch. Printed documents go to previas.
struct Fixture : CadastrosFixture {
    std::vector<report::Document> previas;
    Fixture()
    {
        // The hook is global and writes into this object, so the destructor removes it while
        // previas still exists.
        report::setPreviewHook(
            [this](const report::Document &d, const QString &) { previas.push_back(d); });
        auto &db = t.db();
        const QDateTime dia(kHoje, QTime());
        db.exec(u"INSERT INTO CE_PRODUTOS (COD_EMP, COD_PROD, DESCRICAO, UNID, TIPO_ITEM) VALUES"
                " (1, 10, 'PAO DE QUEIJO', 'KG', '04'), (1, 30, 'POLVILHO', 'KG', '01')"_s);
        db.exec(u"INSERT INTO PCP_APONTAMENTO_PRODUCAO (COD_EMP, COD_DIV, COD_APONT, COD_OP,"
                " DT_HR_APONT) VALUES (1, 1, 7, 5, ?)"_s,
                {dia});
        db.exec(u"INSERT INTO PCP_APONTAMENTO_PRODUCAO_ITENS (COD_EMP, COD_DIV, COD_APONT,"
                " COD_PROD, UNID, QTD_PROD_LIQ) VALUES (1, 1, 7, 10, 'KG', 20)"_s);
        // COD_APONT_PROD 10 ties the input, product 30, to the product it went into.
        db.exec(u"INSERT INTO PCP_APONTAMENTO_PRODUCAO_INSUMOS (COD_EMP, COD_DIV, COD_APONT,"
                " COD_APONT_PROD, COD_PROD, UNID, QTD) VALUES (1, 1, 7, 10, 30, 'KG', 4)"_s);
        db.exec(u"INSERT INTO PCP_OP (COD_EMP, COD_DIV, COD_OP, DESC_OP, COD_PLANO_PROD)"
                " VALUES (1, 1, 5, 'ORDEM DE MARCO', 1)"_s);
        db.exec(u"INSERT INTO LG_CODEBAR_LOTE (COD_EMP, COD_DIV, COD_LOTE, DATA, SITUACAO,"
                " ORIG_LOTE) VALUES (1, 1, '260315001', ?, 'A', 1)"_s,
                {kHoje});
        // The receipt belongs to the batch above through the same company, branch and COD_LOTE.
        db.exec(u"INSERT INTO LG_CODEBAR_RECEBIMENTO (COD_EMP, COD_DIV, COD_LOTE, PED_COMPRA,"
                " COD_FORN, NF, SERIE) VALUES (1, 1, '260315001', 0, 9, 7, '')"_s);
    }
    ~Fixture() { report::setPreviewHook({}); }
};

TEST(TrptrelPCPAnaliseRastreabilidade, ChecksBeforeRunningAndPrintsTheBatch)
{
    Fixture f;
    auto w = f.janela<TrptrelPCPAnaliseRastreabilidade>();
    EXPECT_EQ(w->windowTitle(), u":: Análise de Rastreabilidade ::"_s);
    tarvo::testing::expectFitsClerkScreens(w.get(), u"rpt_rel_pcp_analise_rastreabilidade"_s);
    // The date comes from the fixture's fixed clock, not from the machine.
    EXPECT_EQ(w->dtpDataIni->date(), kHoje);
    // Without a product the print stops at the first check and returns false.
    EXPECT_FALSE(w->actImprimirExecute());
    EXPECT_EQ(f.caixas.texts(), QStringList{u"Informe o produto!"_s});
    f.caixas.clear();

    w->produto.codigo->setText(u"99"_s);
    // setText does not trigger the lookup, so it is called directly with the group of fields to
    // fill: code, description and clear button.
    w->Procura(w->produto);
    EXPECT_EQ(f.caixas.texts(), QStringList{u"Produto não cadastrado"_s});
    f.caixas.clear();
    w->produto.codigo->setText(u"10"_s);
    w->Procura(w->produto);
    EXPECT_EQ(w->produto.descricao->text(), u"PAO DE QUEIJO"_s);
    w->ordem.codigo->setText(u"5"_s);
    w->Procura(w->ordem);
    EXPECT_EQ(w->ordem.descricao->text(), u"ORDEM DE MARCO"_s);

    // The filter off: still compared and sent, with 1.
    w->ckbAtivaFiltroData->setChecked(false);
    EXPECT_FALSE(w->dtpDataIni->isEnabled());
    // The date can still be set from code while its field is disabled. 16/03 lies after the final
    // date, and the print is refused even with the filter off.
    w->dtpDataIni->setDate(kHoje.addDays(1));
    EXPECT_FALSE(w->actImprimirExecute());
    EXPECT_EQ(f.caixas.texts(),
              QStringList{u"Data inicial não pode ser maior que a data final!"_s});
    f.caixas.clear();
    // Ten days back, 05/03/2026, makes the range valid again.
    w->dtpDataIni->setDate(kHoje.addDays(-10));
    // "000-TODAS" sends 0 (the user's list offers it where the branch visibility allows).
    if (!w->cbbFilial->itemText(0).startsWith(u"000"_s))
        w->cbbFilial->insertItem(0, u"000-TODAS"_s, 0);
    w->cbbFilial->setCurrentIndex(0);
    QString erro;
    // Reads the values that would be sent without running the report; the assertion guards the
    // dereferences below.
    const auto a = w->Argumentos(erro);
    ASSERT_TRUE(a.has_value());
    EXPECT_EQ(a->PFILTRA_DATA, 1);
    EXPECT_EQ(a->PDT_INI, kHoje.addDays(-10));
    EXPECT_EQ(a->PCOD_DIV, 0); // "000-TODAS"
    EXPECT_EQ(a->PCOD_OP, 5);

    // An order number that is no number: the message, nothing sent.
    w->edtPedido->setText(u"12A"_s);
    db::StatementRecorder gravador;
    // The recorder is attached around the refused print alone, and detached before the list is
    // read and before it goes out of scope.
    f.t.db().setStatementRecorder(&gravador);
    EXPECT_FALSE(w->actImprimirExecute());
    f.t.db().setStatementRecorder(nullptr);
    // The items and inputs tables begin with the same name, so this one test rules out reading any
    // of the three.
    for (const auto &s : gravador.statements())
        EXPECT_FALSE(s.sql.contains(u"PCP_APONTAMENTO_PRODUCAO"_s)) << s.sql.toStdString();
    ASSERT_EQ(f.caixas.texts().size(), 1);
    EXPECT_TRUE(f.caixas.texts().front().startsWith(u"Erro ao executar pesquisa! Msg.Original: "_s));
    f.caixas.clear();
    // With the bad number gone, the remaining values are valid and the same action now prints.
    w->edtPedido->clear();

    ASSERT_TRUE(w->actImprimirExecute()) << f.caixas.texts().join(u'|').toStdString();
    ASSERT_EQ(f.previas.size(), 1u);
    QStringList textos;
    for (const report::Element &e : f.previas.back().pages.front().elements)
        if (e.kind == report::ElementKind::Text)
            textos << e.text;
    for (const QString &t : {u":: PCP - Análise de Rastreabilidade ::"_s, u"10 - PAO DE QUEIJO"_s,
                             u"260315001"_s, u"Fornecedor      : 000 - TODOS"_s,
                             u"Ordem de Produção : 5 - ORDEM DE MARCO"_s, u"30 - POLVILHO"_s,
                             u"Período : -"_s})
        EXPECT_TRUE(textos.contains(t)) << t.toStdString() << "\n" << textos.join(u'|').toStdString();
    const report::Document &d = f.previas.back();
    // Five pixels per millimetre: a page 210 mm wide becomes 1050 pixels. paintPage gets the same
    // 5, or the drawing would not fit the image.
    QImage imagem(int(d.setup.widthMm * 5), int(d.setup.heightMm * 5), QImage::Format_RGB32);
    // A new QImage has undefined contents, so the background is filled before painting.
    imagem.fill(Qt::white);
    QPainter p(&imagem);
    report::paintPage(p, d.pages.front(), 5);
    // Painting must be finished before the image is saved.
    p.end();
    tarvo::testing::salvaFoto(imagem, u"rpt_rel_pcp_analise_rastreabilidade_impressao"_s);

    w->ordem.codigo->setText(u"6"_s);
    w->Procura(w->ordem);
    EXPECT_EQ(f.caixas.texts(), QStringList{u"Ordem de Produção não cadastrada!"_s});
    f.caixas.clear();
    // Clears the unknown order 6, so that it plays no part in the next print.
    w->ordem.limpa->click();
    // Product 30 is registered, so the lookup succeeds, but it appears as an input and never as a
    // produced item. The checks pass and the print ends with no data.
    w->produto.codigo->setText(u"30"_s);
    w->Procura(w->produto);
    EXPECT_FALSE(w->actImprimirExecute());
    EXPECT_EQ(f.caixas.texts(), QStringList{u"Não há dados a serem impressos!"_s});
}

} // namespace
