#include "framework/testing/golden_file.h"
#include "purchasing/ui/rpt_rel_acomp_compras.h"

#include "commercial/commercial_schema.h"
#include "commercial/ui/tests/page_image.h"
#include "framework/app/app_schema.h"
#include "framework/core/errors.h"
#include "framework/db/database.h"
#include "framework/db/ry_application_context.h"
#include "framework/report/page_dump.h"
#include "framework/report/ui/report_preview.h"
#include "framework/testing/layout_check.h"
#include "framework/testing/scripted_messages.h"
#include "framework/testing/test_database.h"
#include "framework/ui/form_registry.h"
#include "inventory/inventory_schema.h"
#include "pricing/pricing_schema.h"
#include "purchasing/acompanhamento_compras.h"
#include "purchasing/purchasing_schema.h"
#include "purchasing/ui/purchasing_windows.h"
#include "sales/sales_schema.h"
#include "stock/stock_schema.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QButtonGroup>
#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QStatusBar>

#include <memory>

using namespace tarvo;
using namespace tarvo::purchasing;
using namespace Qt::StringLiterals;
using tarvo::testing::dumpTexts;

namespace {

const QDate kIni(2024, 3, 1);
const QDate kFim(2024, 3, 5);

// Company 1, branches 1 MATRIZ and 2 FILIAL SUL; the period is 1 to 5 March 2024, branch 1:
// - ARROZ "A-1" (CEREAIS, ALFA): +10 on the 1st, -10 on the 3rd, +5 on the 7th, stock 5 now:
//   at zero from the 3rd to the 5th (3 days), last entry the 1st. An invoiced order asked 10 at
//   2.50 and got 4 (10.00), and 2 more in a cancelled item: 25.00 + 5.00 - 10.00 = 20.00 lost;
//   an open order and branch 2's are left out. A purchase order of 30 (a cancelled one of 99
//   left out).
// - FEIJAO (CEREAIS, ALFA): 8 in stock all along: not listed.
// - REFRIGERANTE (BEBIDAS, BETA): -2 in stock: 5 days.
// - SUCO (BEBIDAS, BETA), inactive, no stock: 5 days.
struct Fixture {
    tarvo::testing::TestDatabase t{{app::registerAppSchema, commercial::registerCommercialSchema,
                                    stock::registerStockSchema, pricing::registerPricingSchema,
                                    inventory::registerInventorySchema,
                                    sales::registerSalesSchema,
                                    purchasing::registerPurchasingSchema}};
    tarvo::testing::ScriptedMessages boxes;
    std::vector<QString> previews;
    int seq = 0;

    Fixture()
    {
        db::TRyApplicationContext::ResetForTesting();
        db::TRyApplicationContextCompanyData company;
        company.companyCode = 1;
        db::TRyApplicationContext::SetCompanyData(company);
        db::TRyApplicationContextUserData user;
        user.companyCode = 1;
        user.userCode = 1;
        db::TRyApplicationContext::SetUserData(user);
        db::Database &db = t.db();
        db.exec(u"INSERT INTO TUSUARIOS (COD_EMPRESA, COD_USER, NOME, APELIDO, ATIVO, HABVISFIL)"
                " VALUES (1, 1, 'ANA', 'ANA', 'S', 'N')"_s);
        db.exec(u"INSERT INTO TDIVISAO (COD_EMP, COD_DIV, RAZAO_SOCIAL) VALUES"
                " (1, 1, 'MATRIZ'), (1, 2, 'FILIAL SUL')"_s);
        db.exec(u"INSERT INTO CE_CLASSES (COD_EMP, COD_CLASSES, DESCRICAO) VALUES"
                " (1, 1, 'BEBIDAS'), (1, 2, 'CEREAIS')"_s);
        db.exec(u"INSERT INTO CE_SETORESTOQUE (COD_EMP, COD_SET, DESCRICAO) VALUES"
                " (1, 1, 'SECOS'), (1, 2, 'FRIOS')"_s);
        db.exec(u"INSERT INTO CE_FABRICANTE (COD_EMP, COD_FABRIC, DESCRICAO) VALUES"
                " (1, 1, 'ALFA'), (1, 2, 'BETA')"_s);
        db.exec(u"INSERT INTO CE_PRODUTOS (COD_EMP, COD_PROD, COD_PROD_STRING, DESCRICAO, UNID,"
                " CLASSE, COD_SET, FABRICANTE, INC_ICM) VALUES"
                " (1, 1, 'A-1', 'ARROZ', 'KG', 2, 1, 1, 'S'),"
                " (1, 2, NULL, 'FEIJAO', 'KG', 2, 1, 1, 'S'),"
                " (1, 3, NULL, 'REFRIGERANTE', 'UN', 1, 2, 2, 'S'),"
                " (1, 4, NULL, 'SUCO', 'UN', 1, 2, 2, 'N')"_s);
        db.exec(u"INSERT INTO CE_ESTOQUEFILIAL (COD_EMP, COD_FIL, COD_PROD, ESTOQUE) VALUES"
                " (1, 1, 1, 5), (1, 1, 2, 8), (1, 1, 3, -2), (1, 2, 1, 40)"_s);
        movimento(1, QDateTime(QDate(2024, 3, 1), QTime(10, 0)), 10);
        movimento(1, QDateTime(QDate(2024, 3, 3), QTime(9, 0)), -10);
        movimento(1, QDateTime(QDate(2024, 3, 7), QTime(8, 0)), 5);
        pedidoVenda(10, 1, QDate(2024, 3, 4), u"F"_s);
        db.exec(u"INSERT INTO PV_PED_ITEM (COD_EMP, COD_PED, ITEM, COD_PROD, QTD, QTD_SOLIC,"
                " VR_UNIT, VR_TOTAL, CANCELADO) VALUES (1, 10, 1, '1', 4, 10, 2.5, 10, 'N'),"
                " (1, 10, 2, '1', 2, 2, 2.5, 5, 'S')"_s);
        pedidoVenda(11, 1, QDate(2024, 3, 4), u"A"_s);
        pedidoVenda(12, 2, QDate(2024, 3, 4), u"F"_s);
        db.exec(u"INSERT INTO PV_PED_ITEM (COD_EMP, COD_PED, ITEM, COD_PROD, QTD, QTD_SOLIC,"
                " VR_UNIT, VR_TOTAL) VALUES (1, 11, 1, '1', 1, 9, 2.5, 2.5),"
                " (1, 12, 1, '1', 1, 9, 2.5, 2.5)"_s);
        db.exec(u"INSERT INTO CC_PEDIDO (COD_EMP, COD_PED, DATA, COD_DIV, SITUACAO) VALUES"
                " (1, 500, ?, 1, 'A'), (1, 501, ?, 1, 'C')"_s,
                {QDateTime(QDate(2024, 3, 2), QTime(9, 0)),
                 QDateTime(QDate(2024, 3, 2), QTime(9, 0))});
        db.exec(u"INSERT INTO CC_PED_ITEM (COD_EMP, COD_PED, ITEM, COD_PROD, QTD, VR_UNIT) VALUES"
                " (1, 500, 1, '1', 30, 2), (1, 501, 1, '1', 99, 2)"_s);
        report::setPreviewHook([this](const report::Document &doc, const QString &) {
            previews.push_back(report::dumpPages(doc));
        });
    }
    ~Fixture()
    {
        report::setPreviewHook({});
        db::TRyApplicationContext::ResetForTesting();
    }
    void movimento(int prod, const QDateTime &when, double qtd)
    {
        t.db().exec(u"INSERT INTO CE_MOVIMENTO_ESTOQUE (COD_EMP, COD_PROD, COD_FIL, SEQ_MOVIMENTO,"
                    " DT_MOVIMENTO, DT_LANCAMENTO, TIPO_MOVTO, TIPO_BAIXA, QTD_MOVTO, QTD_FISICO,"
                    " QTD_FISCAL) VALUES (1, ?, 1, ?, ?, ?, 'E', '1', ?, ?, ?)"_s,
                    {prod, ++seq, when, when, qtd, qtd, qtd});
    }
    void pedidoVenda(int ped, int fil, const QDate &data, const QString &sit)
    {
        t.db().exec(u"INSERT INTO PV_PEDIDO (COD_EMP, COD_PED, COD_DIV, DATA, SITUACAO)"
                    " VALUES (1, ?, ?, ?, ?)"_s,
                    {ped, fil, QDateTime(data, QTime(10, 0)), sit});
    }
};

FiltroAcompCompras filtroBase()
{
    FiltroAcompCompras f;
    f.empresa = 1;
    f.filial = 1;
    f.inicio = kIni;
    f.fim = kFim;
    return f;
}

QStringList coluna(const db::RowSet &rows, const QString &name)
{
    QStringList out;
    const int col = rows.columns.indexOf(name);
    for (const QVariantList &row : rows.rows)
        out << row.value(col).toString();
    return out;
}

} // namespace

TEST(PurchaseFollowUpRoutine, ComputesIdlenessLossReplacementAndLastEntry)
{
    Fixture f;
    const db::RowSet rows = ConsultaAcompCompras(f.t.db(), filtroBase());
    ASSERT_EQ(coluna(rows, u"DESCRICAO"_s), (QStringList{u"REFRIGERANTE"_s, u"ARROZ"_s}));
    const QVariantList &arroz = rows.rows.at(1);
    const auto v = [&](const QString &c) { return arroz.value(rows.columns.indexOf(c)); };
    EXPECT_EQ(v(u"COD_PROD"_s).toString(), u"A-1"_s);
    EXPECT_DOUBLE_EQ(v(u"ESTOQUE_ATUAL"_s).toDouble(), 5);
    EXPECT_EQ(v(u"OCIOSIDADE"_s).toInt(), 3);
    EXPECT_DOUBLE_EQ(v(u"REPRESENTACAO"_s).toDouble(), 20);
    EXPECT_DOUBLE_EQ(v(u"REPOSICAO"_s).toDouble(), 30);
    EXPECT_EQ(v(u"DATA_ENTRADA"_s).toDateTime(), QDateTime(kIni, QTime(10, 0)));
    const QVariantList &refri = rows.rows.at(0);
    EXPECT_EQ(refri.value(rows.columns.indexOf(u"OCIOSIDADE"_s)).toInt(), 5);
    EXPECT_TRUE(refri.value(rows.columns.indexOf(u"DATA_ENTRADA"_s)).isNull());
}

TEST(PurchaseFollowUpRoutine, OrdersAndFiltersAsAsked)
{
    struct Case {
        const char *name;
        int ordem;
        QString situacao;
        int fabricante, classe, setor;
        QString produto;
        QStringList rows;
    };
    const QList<Case> cases{
        {"stock, lowest first", 0, u"S"_s, 0, 0, 0, u"0"_s, {u"REFRIGERANTE"_s, u"ARROZ"_s}},
        {"idleness", 1, u"S"_s, 0, 0, 0, u"0"_s, {u"REFRIGERANTE"_s, u"ARROZ"_s}},
        {"representation", 2, u"S"_s, 0, 0, 0, u"0"_s, {u"ARROZ"_s, u"REFRIGERANTE"_s}},
        {"replacement", 3, u"S"_s, 0, 0, 0, u"0"_s, {u"ARROZ"_s, u"REFRIGERANTE"_s}},
        {"both situations", 1, u"T"_s, 0, 0, 0, u"0"_s,
         {u"REFRIGERANTE"_s, u"SUCO"_s, u"ARROZ"_s}},
        {"inactive", 0, u"N"_s, 0, 0, 0, u"0"_s, {u"SUCO"_s}},
        {"maker", 0, u"T"_s, 1, 0, 0, u"0"_s, {u"ARROZ"_s}},
        {"class", 0, u"T"_s, 0, 1, 0, u"0"_s, {u"REFRIGERANTE"_s, u"SUCO"_s}},
        {"sector", 0, u"T"_s, 0, 0, 1, u"0"_s, {u"ARROZ"_s}},
        {"display code", 0, u"T"_s, 0, 0, 0, u"A-1"_s, {u"ARROZ"_s}},
        {"blank product", 0, u"S"_s, 0, 0, 0, u""_s, {u"REFRIGERANTE"_s, u"ARROZ"_s}},
    };
    Fixture f;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        FiltroAcompCompras filtro = filtroBase();
        filtro.ordem = c.ordem;
        filtro.situacao = c.situacao;
        filtro.fabricante = c.fabricante;
        filtro.classe = c.classe;
        filtro.setor = c.setor;
        filtro.produto = c.produto;
        EXPECT_EQ(coluna(ConsultaAcompCompras(f.t.db(), filtro), u"DESCRICAO"_s), c.rows);
    }
    // One day: the 4th alone is a day at zero for the rice.
    FiltroAcompCompras umDia = filtroBase();
    umDia.inicio = umDia.fim = QDate(2024, 3, 4);
    umDia.produto = u"A-1"_s;
    const db::RowSet rows = ConsultaAcompCompras(f.t.db(), umDia);
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows.rows.first().value(rows.columns.indexOf(u"OCIOSIDADE"_s)).toInt(), 1);

    FiltroAcompCompras ruim = filtroBase();
    ruim.situacao = u"X"_s;
    EXPECT_THROW(ConsultaAcompCompras(f.t.db(), ruim), Error);
}

TEST(PurchaseFollowUpWindow, OpensFromItsClassNameWithItsDefaultsAndFits)
{
    Fixture f;
    db::TRyApplicationContext::SetConnections(&f.t.db());
    registerPurchasingWindows();
    std::unique_ptr<QWidget> form(CriaFormPorNome(u"TrptrelAcompCompras"_s));
    ASSERT_NE(form, nullptr);
    auto *w = qobject_cast<TrptrelAcompCompras *>(form.get());
    ASSERT_NE(w, nullptr);
    w->setAttribute(Qt::WA_DeleteOnClose, false);
    w->resize(1280, 720);
    w->show();
    tarvo::testing::expectFitsClerkScreens(w, u"TrptrelAcompCompras"_s);
    EXPECT_EQ(w->windowTitle(), u":: Acompanhamento para Compras ::"_s);
    EXPECT_EQ(TrptrelAcompCompras::instance(), w);
    ASSERT_EQ(w->cbbFilial->count(), 2); // no "all" item
    EXPECT_EQ(w->cbbFilial->currentIndex(), 0);
    for (QComboBox *c : {w->cbbFabricante, w->cbbClasse, w->cbbSetor}) {
        EXPECT_EQ(c->currentIndex(), 0);
        EXPECT_EQ(c->currentText().section(u'-', 0, 0).trimmed().toInt(), 0);
    }
    EXPECT_EQ(w->rdgSituacao->checkedId(), 0);
    EXPECT_EQ(w->rdgOrdem->checkedId(), 0);
    EXPECT_EQ(w->dtpIni->date(), QDate::currentDate());
    EXPECT_EQ(w->dtpFim->date(), QDate::currentDate());
    w->btnFuncionalidade->click();
    ASSERT_EQ(f.boxes.texts().size(), 1);
    EXPECT_TRUE(f.boxes.texts().first().startsWith(u"Relatório de Acompanhamento para Compras"_s));
    EXPECT_TRUE(f.boxes.texts().first().contains(
        u"1 - Ociosidade       = Tempo(em dias) sem a mercadoria em estoque."_s));
}

TEST(PurchaseFollowUpWindow, PrintsWhatTheRoutineIsSentAndReturns)
{
    Fixture f;
    TrptrelAcompCompras w(f.t.db());
    w.setAttribute(Qt::WA_DeleteOnClose, false);
    w.show();
    w.dtpIni->setDate(kIni);
    w.dtpFim->setDate(kFim);
    w.rdgOrdem->button(2)->click();
    ASSERT_TRUE(w.actImprimirExecute()) << f.boxes.texts().join(u'|').toStdString();
    ASSERT_EQ(f.previews.size(), 1u);
    const QStringList t = dumpTexts(f.previews[0]);
    // What the window sent shows in the rows: branch 1's stock (not branch 2's 40), the active
    // products only, every class, sector and maker.
    EXPECT_FALSE(t.contains(u"40,000"_s));
    EXPECT_FALSE(t.contains(u"SUCO"_s));
    EXPECT_TRUE(t.contains(u"REFRIGERANTE"_s));
    for (const QString &expected :
         {u":: Acompanhamento para Compras ::"_s, u"Período : 01/03/2024 à 05/03/2024"_s,
          u"Ordem  : Repr. (R$)"_s, u"Situação Itens  : Ativo"_s, u"Produto"_s, u"Estoque"_s,
          u"Ociosidade"_s, u"Representação(R$)"_s, u"Reposição"_s, u"Data"_s, u"A-1"_s,
          u"ARROZ"_s, u"5,000"_s, u"3"_s, u"20,00"_s, u"30,000"_s, u"01/03/2024"_s,
          u"-2,000"_s, u"Total Representação(R$)..................:"_s})
        EXPECT_TRUE(t.contains(expected)) << expected.toStdString();
    EXPECT_TRUE(w.stbPainel0->text().isEmpty());

    // Equal dates are accepted; a final date before the initial one is refused.
    w.dtpFim->setDate(kIni);
    EXPECT_TRUE(w.actImprimirExecute());
    w.dtpFim->setDate(kIni.addDays(-1));
    EXPECT_FALSE(w.actImprimirExecute());
    EXPECT_EQ(f.boxes.texts().last(), u"Data inicial maior que a final!"_s);
    EXPECT_EQ(f.previews.size(), 2u);
}

TEST(PurchaseFollowUpWindow, ValidatesTheProductAndShowsARoutineFailure)
{
    Fixture f;
    TrptrelAcompCompras w(f.t.db());
    w.setAttribute(Qt::WA_DeleteOnClose, false);
    w.show();
    w.edtCodProd->setText(u"A-1"_s);
    EXPECT_TRUE(w.ValidaProdutoRelatorio());
    EXPECT_EQ(w.edtDescricao->text(), u"ARROZ"_s);
    w.edtCodProd->setText(u"ZZ"_s);
    EXPECT_FALSE(w.ValidaProdutoRelatorio());
    EXPECT_EQ(f.boxes.texts().last(), u"Produto não cadastrado"_s);
    w.edtCodProd->clear();
    EXPECT_TRUE(w.ValidaProdutoRelatorio());
    EXPECT_TRUE(w.edtDescricao->text().isEmpty());

    // The routine's read of the branch stock fails in the database.
    f.t.db().exec(u"ALTER TABLE CE_ESTOQUEFILIAL RENAME TO CE_ESTOQUEFILIAL_FORA"_s);
    EXPECT_FALSE(w.actImprimirExecute());
    EXPECT_TRUE(f.boxes.texts().last().startsWith(
        u"Erro ao processar pesquisa de relatório - Msg. Org: "_s))
        << f.boxes.texts().last().toStdString();
    f.t.db().exec(u"ALTER TABLE CE_ESTOQUEFILIAL_FORA RENAME TO CE_ESTOQUEFILIAL"_s);
    EXPECT_TRUE(f.previews.empty());
    EXPECT_TRUE(w.stbPainel0->text().isEmpty());
}

// The print as a clerk sees it: one A4 landscape page with the total of the losses (the
// picture is kept when TARVO_PICTURES names a folder).
TEST(PurchaseFollowUpRoutine, PrintsOneLandscapePageWithTheTotalLoss)
{
    Fixture f;
    FiltroAcompCompras filtro = filtroBase();
    filtro.situacao = u"T"_s;
    CabecalhoAcompCompras c;
    c.filial = u"1-MATRIZ"_s;
    c.fabricante = c.classe = c.setor = u"000-TODOS"_s;
    c.periodo = u"01/03/2024 à 05/03/2024"_s;
    c.situacao = u"Ambos"_s;
    c.ordem = u"Ociosidade"_s;
    c.emissao = QDateTime(QDate(2024, 3, 5), QTime(9, 30));
    const report::Document doc = ImprimeAcompCompras(ConsultaAcompCompras(f.t.db(), filtro), c);
    ASSERT_EQ(doc.pages.size(), 1u);
    EXPECT_GT(doc.setup.widthMm, doc.setup.heightMm);
    tarvo::testing::salvaPaginaPng(doc, u"acompanhamento_compras"_s);
    const QStringList t = dumpTexts(report::dumpPages(doc));
    EXPECT_LT(t.indexOf(u"REFRIGERANTE"_s), t.indexOf(u"ARROZ"_s));
    EXPECT_EQ(t.count(u"20,00"_s), 2); // the rice's line and the total
    EXPECT_TRUE(t.contains(u"Setor      : 000-TODOS"_s));
}
