#include "pricing/precificacao_entradas.h"

#include "catalogue/catalogue_schema.h"
#include "commercial/commercial_schema.h"
#include "framework/app/app_schema.h"
#include "framework/core/errors.h"
#include "framework/db/database.h"
#include "framework/db/dataset.h"
#include "framework/db/transaction.h"
#include "framework/report/page_painter.h"
#include "framework/testing/test_database.h"
#include "inventory/inventory_schema.h"
#include "invoicing/invoicing_schema.h"
#include "logistics/logistics_schema.h"
#include "pricing/pricing_routines.h"
#include "pricing/pricing_schema.h"
#include "purchasing/purchasing_schema.h"
#include "sales/sales_schema.h"
#include "stock/stock_schema.h"

#include <QCoreApplication>
#include <QDir>
#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

using namespace tarvo;
using namespace tarvo::pricing;
using namespace Qt::StringLiterals;
using tarvo::testing::TestDatabase;

namespace {

// Company 1. ARROZ (10: cost 10.00, price 12.00, class MERCEARIA printing labels) is the master
// of ARROZ 5KG (11: cost 8.00, margin 25); SABAO (20: cost 5.00, price 6.00) is of LIMPEZA,
// which prints no labels. Entry 1 (an invoice under CFOP 1102, enabled for pricing) brings
// 10 ARROZ at 10.00 (item 1), 4 SABAO at 5.50 (item 2) and 5 more ARROZ (item 3), all waiting.
struct EntradasDb {
    TestDatabase t{{app::registerAppSchema, stock::registerStockSchema,
                    inventory::registerInventorySchema, purchasing::registerPurchasingSchema,
                    invoicing::registerInvoicingSchema, commercial::registerCommercialSchema,
                    sales::registerSalesSchema, catalogue::registerCatalogueSchema,
                    pricing::registerPricingSchema, logistics::registerLogisticsSchema}};
    db::Database &db = t.db();
    const QDate entrada{2026, 12, 15};

    EntradasDb()
    {
        db.setFixedClock(QDateTime(QDate(2026, 12, 17), QTime(10, 30)));
        db.exec(u"INSERT INTO CE_PARAMETRO (TIPO_CALC_VR_VENDA, QTD_CASAS_DECIM_CUST_REPOS,"
                " HAB_DIG_DESCR_PRODUTO) VALUES (0, 2, 'S')"_s);
        db.exec(u"INSERT INTO CE_CLASSES (COD_EMP, COD_CLASSES, DESCRICAO, IMP_ETIQ) VALUES"
                " (1, 1, 'MERCEARIA', 'S'), (1, 2, 'LIMPEZA', 'N')"_s);
        db.exec(u"INSERT INTO CE_PRODUTOS (COD_EMP, COD_PROD, DESCRICAO, UNID, VR_COMPRA, LUCRO,"
                " VR_VENDA, ESTOQUE, PROD_MESTRE, CLASSE, INC_ICM) VALUES"
                " (1, 10, 'ARROZ', 'UN', 10, 20, 12, 15, 10, 1, 'S'),"
                " (1, 11, 'ARROZ 5KG', 'FD', 8, 25, 9, 0, 10, 1, 'S'),"
                " (1, 20, 'SABAO', 'UN', 5, 20, 6, 4, NULL, 2, 'S')"_s);
        db.exec(u"INSERT INTO TCFO (COD_EMP, COD_CFO, COD_FISCAL, DESCRICAO, HAB_PRECIFICACAO,"
                " ESTORNO) VALUES (1, 1, '1102', 'COMPRA', 'S', 'N')"_s);
        db.exec(u"INSERT INTO TFORNECEDOR (COD_EMP, COD_FORN, RAZAO_SOCIAL, FANTASIA) VALUES"
                " (1, 5, 'CEREAIS LTDA', 'CEREAIS')"_s);
        db.exec(u"INSERT INTO CE_MOVIM (COD_EMP, LANC, DATA, COD_DIV, COD_FORN, DOC, CFOP, TIPO)"
                " VALUES (1, 1, ?, 1, 5, 900, '1102', '1')"_s,
                {QDateTime(entrada, QTime())});
        db.exec(u"INSERT INTO CE_MOVIM_ITEM (COD_EMP, LANC, ITEM, PRODUTO, QTD, FLAG, VRUNIT,"
                " VR_TOTAL, VR_LV_CONTABIL, VR_LV_ICMS, VR_ICMS_ST, COD_FIL_EST_FISICO) VALUES"
                " (1, 1, 1, '10', 10, 'A', 10, 100, 100, 12, 0, 1),"
                " (1, 1, 2, '20', 4, 'A', 5.5, 22, 22, 2.64, 0, 1),"
                " (1, 1, 3, '10', 5, 'A', 10, 50, 50, 6, 0, 1)"_s);
    }
    QVariant valor(const QString &sql, const QVariantList &p = {}) { return db.scalar(sql, p); }
    double produto(const char *coluna, int cod)
    {
        return valor(u"SELECT %1 FROM CE_PRODUTOS WHERE COD_EMP = 1 AND COD_PROD = ?"_s.arg(
                         QLatin1String(coluna)),
                     {cod})
            .toDouble();
    }
    QString flag(int item)
    {
        return valor(u"SELECT FLAG FROM CE_MOVIM_ITEM WHERE COD_EMP = 1 AND LANC = 1 AND"
                     " ITEM = ?"_s,
                     {item})
            .toString()
            .trimmed();
    }
    // "Salvar" of an item with a new price over a product's standing price.
    void salva(int item, int prod, double custo, double venda, double anterior)
    {
        GravacaoCustoEntrada g;
        g.empresa = 1;
        g.produto = prod;
        g.custo = custo;
        g.lucro = MargemSobreCusto(venda, custo).value_or(0);
        g.venda = venda;
        g.lanc = 1;
        g.item = item;
        g.dataEntrada = entrada;
        g.vendaAnterior = anterior;
        GravaCustoEntrada(db, 2, g);
    }
    ResultadoFinalizacaoEntradas finaliza(int formatacao = 0)
    {
        EscolhasImpressaoPrecificacao e;
        e.formatacao = formatacao;
        return FinalizaPrecificacaoEntradas(db, 1, u"MARIA"_s, e);
    }
};

QStringList textos(const report::Document &d)
{
    QStringList out;
    for (const report::Page &p : d.pages)
        for (const report::Element &e : p.elements)
            out << e.text;
    return out;
}

TEST(PrecificacaoEntradas, FinishAppliesThePriceToTheProductAndItsChildren)
{
    EntradasDb f;
    f.salva(1, 10, 10, 15, 12);
    ASSERT_EQ(f.flag(1), u"I"_s);

    const ResultadoFinalizacaoEntradas r = f.finaliza();
    ASSERT_TRUE(r.concluida) << r.mensagem.toStdString();
    EXPECT_DOUBLE_EQ(f.produto("VR_VENDA", 10), 15.0);
    EXPECT_DOUBLE_EQ(f.produto("LUCRO", 10), 50.0);
    EXPECT_DOUBLE_EQ(f.produto("VR_VENDA", 11), 10.0);
    EXPECT_DOUBLE_EQ(f.produto("LUCRO", 11), 25.0);
    EXPECT_DOUBLE_EQ(f.produto("VR_VENDA", 20), 6.0);
    // The saved item and the other waiting item of ARROZ leave the pricing; SABAO still waits.
    EXPECT_EQ(f.flag(1), u""_s);
    EXPECT_EQ(f.flag(3), u""_s);
    EXPECT_EQ(f.flag(2), u"A"_s);
    const QString quem = u"SELECT USUARIO_PRECIFICACAO FROM CE_MOVIM_ITEM WHERE COD_EMP = 1 AND"
                         " LANC = 1 AND ITEM = ?"_s;
    EXPECT_EQ(f.valor(quem, {1}).toString(), u"MARIA"_s);
    EXPECT_TRUE(f.valor(quem, {3}).isNull());
    const QString quando = u"SELECT DT_PRECIFICACAO FROM CE_MOVIM_ITEM WHERE COD_EMP = 1 AND"
                           " LANC = 1 AND ITEM = ?"_s;
    for (int item : {1, 3})
        EXPECT_EQ(db::toDateTime(f.valor(quando, {item})),
                  QDateTime(QDate(2026, 12, 17), QTime(10, 30)));
    EXPECT_TRUE(f.valor(quando, {2}).isNull());
    // Nothing is left to apply: a second finish prints nothing.
    const ResultadoFinalizacaoEntradas de_novo = f.finaliza();
    EXPECT_TRUE(de_novo.concluida);
    EXPECT_TRUE(de_novo.etiquetas.documentos.isEmpty());
}

TEST(PrecificacaoEntradas, SaveFlagsTheItemOnlyWhenThePriceChangesAtCents)
{
    const struct {
        double anterior, venda;
        const char *flag;
    } casos[] = {
        {12.00, 12.004, ""}, // below one cent: the same "%15.2n" text
        {12.00, 12.00, ""},  // no change
        {12.00, 12.01, "I"}, // one cent
        {12.00, 15.00, "I"},
    };
    for (const auto &c : casos) {
        EntradasDb f;
        f.salva(1, 10, 10, c.venda, c.anterior);
        EXPECT_EQ(f.flag(1), QString::fromLatin1(c.flag)) << c.venda;
        EXPECT_DOUBLE_EQ(f.produto("VR_COMPRA", 10), 10.0);
        EXPECT_EQ(
            db::toDateTime(f.valor(u"SELECT DT_COMPRA FROM CE_PRODUTOS WHERE COD_PROD = 10"_s))
                .date(),
            f.entrada);
        if (*c.flag == 0) {
            const ResultadoFinalizacaoEntradas r = f.finaliza();
            ASSERT_TRUE(r.concluida);
            EXPECT_TRUE(r.etiquetas.documentos.isEmpty());
            EXPECT_TRUE(r.relatorio.documentos.isEmpty());
            EXPECT_DOUBLE_EQ(f.produto("VR_VENDA", 10), 12.0);
        }
    }
}

TEST(PrecificacaoEntradas, LabelsOnePerSavedItemAndReportForClassesWithoutLabels)
{
    EntradasDb f;
    f.salva(1, 10, 10, 15, 12);
    f.salva(3, 10, 10, 15, 12);
    f.salva(2, 20, 5.5, 7, 6);
    const ResultadoFinalizacaoEntradas r = f.finaliza();
    ASSERT_TRUE(r.concluida) << r.mensagem.toStdString();
    ASSERT_EQ(r.etiquetas.documentos.size(), 1) << r.etiquetas.mensagem.toStdString();
    EXPECT_EQ(r.etiquetas.documentos.front().pages.size(), 2u); // one "Argox" label per page
    for (const QString &t : textos(r.etiquetas.documentos.front()))
        EXPECT_FALSE(t.contains(u"SABAO"_s));
    ASSERT_EQ(r.relatorio.documentos.size(), 1) << r.relatorio.mensagem.toStdString();
    const QStringList relatorio = textos(r.relatorio.documentos.front());
    EXPECT_TRUE(relatorio.join(u'|').contains(u"SABAO"_s));
    EXPECT_FALSE(relatorio.join(u'|').contains(u"ARROZ"_s));

    // "Padrão" goes through the shelf-label routine.
    EntradasDb p;
    p.salva(1, 10, 10, 15, 12);
    const ResultadoFinalizacaoEntradas padrao = p.finaliza(1);
    ASSERT_TRUE(padrao.concluida);
    EXPECT_EQ(padrao.etiquetas.documentos.size(), 1);
    EXPECT_TRUE(padrao.relatorio.documentos.isEmpty());
}

TEST(PrecificacaoEntradas, FailureWhileClosingChangesNothing)
{
    EntradasDb f;
    f.salva(1, 10, 10, 15, 12);
    f.salva(2, 20, 5.5, 7, 6);
    // The last statement of the close cannot run.
    f.db.exec(u"ALTER TABLE CE_MOVIM_ITEM RENAME COLUMN USUARIO_PRECIFICACAO TO USUARIO_X"_s);
    const ResultadoFinalizacaoEntradas r = f.finaliza();
    EXPECT_FALSE(r.concluida);
    EXPECT_FALSE(r.mensagem.isEmpty());
    EXPECT_TRUE(r.etiquetas.documentos.isEmpty());
    EXPECT_DOUBLE_EQ(f.produto("VR_VENDA", 10), 12.0);
    EXPECT_DOUBLE_EQ(f.produto("LUCRO", 10), 50.0); // as saved
    EXPECT_DOUBLE_EQ(f.produto("VR_VENDA", 11), 9.0);
    EXPECT_DOUBLE_EQ(f.produto("VR_VENDA", 20), 6.0);
    EXPECT_EQ(f.flag(1), u"I"_s);
    EXPECT_EQ(f.flag(2), u"I"_s);
    EXPECT_EQ(f.flag(3), u"A"_s);
    EXPECT_TRUE(f.valor(u"SELECT DT_PRECIFICACAO FROM CE_MOVIM_ITEM WHERE ITEM = 3"_s).isNull());
}

TEST(PrecificacaoEntradas, ZeroCostLeavesTheMarginUnchanged)
{
    const struct {
        double custo, venda;
        std::optional<double> margem;
    } casos[] = {{10, 15, 50.0}, {8, 10, 25.0}, {10, 9.5, -5.0}, {0, 15, std::nullopt}};
    for (const auto &c : casos)
        EXPECT_EQ(MargemSobreCusto(c.venda, c.custo), c.margem) << c.custo << " " << c.venda;

    // Answer No: purchase date and margin recomputed, cost and price kept, the item leaves.
    for (const double custo : {10.0, 0.0}) {
        EntradasDb f;
        f.db.exec(u"UPDATE CE_PRODUTOS SET VR_COMPRA = ?, VR_VENDA = 15 WHERE COD_PROD = 10"_s,
                  {custo});
        RegistraCompraSemAlterarCusto(f.db, 1, 1, 1, 10, f.entrada);
        EXPECT_DOUBLE_EQ(f.produto("LUCRO", 10), custo == 0 ? 20.0 : 50.0);
        EXPECT_DOUBLE_EQ(f.produto("VR_COMPRA", 10), custo);
        EXPECT_DOUBLE_EQ(f.produto("VR_VENDA", 10), 15.0);
        EXPECT_EQ(f.flag(1), u""_s);
    }

    // Finishing over a zero cost keeps the stored margin too.
    EntradasDb f;
    f.salva(1, 10, 0, 15, 12);
    f.db.exec(u"UPDATE CE_PRODUTOS SET LUCRO = 20 WHERE COD_PROD = 10"_s);
    ASSERT_TRUE(f.finaliza().concluida);
    EXPECT_DOUBLE_EQ(f.produto("VR_VENDA", 10), 15.0);
    EXPECT_DOUBLE_EQ(f.produto("LUCRO", 10), 20.0);
}

TEST(PrecificacaoEntradas, ListShowsChangedCostsAtTheChosenDecimals)
{
    // ARROZ's stored cost 10.004 against the entry's 10.00: equal at 2 decimals only.
    const struct {
        int casas;
        bool somenteAlterados;
        int linhasArroz;
    } casos[] = {{2, true, 0}, {3, true, 2}, {2, false, 2}};
    for (const auto &c : casos) {
        EntradasDb f;
        f.db.exec(u"UPDATE CE_PRODUTOS SET VR_COMPRA = 10.004 WHERE COD_PROD = 10"_s);
        db::Dataset itens(&f.db, db::Dataset::Kind::Client);
        AbreItensPrecificacaoEntradas(f.db, itens, 1, c.casas, c.somenteAlterados);
        int arroz = 0;
        for (itens.First(); !itens.Eof(); itens.Next())
            arroz += itens.FieldByName(u"PRODUTO"_s).AsString() == u"10"_s ? 1 : 0;
        EXPECT_EQ(arroz, c.linhasArroz) << c.casas << c.somenteAlterados;
        EXPECT_EQ(itens.RecordCount(), c.linhasArroz + 1); // SABAO's cost changed
    }
}

TEST(PrecificacaoEntradas, ChildrenOfAMaster)
{
    EntradasDb f;
    EXPECT_TRUE(ProdutoTemFilhos(f.db, 1, 10));
    EXPECT_FALSE(ProdutoTemFilhos(f.db, 1, 11));
    EXPECT_FALSE(ProdutoTemFilhos(f.db, 2, 10));
    db::Dataset filhos(&f.db, db::Dataset::Kind::Client);
    AbreFilhos(f.db, filhos, 1, 10, 2);
    ASSERT_EQ(filhos.RecordCount(), 1); // a master naming itself is not its own child
    EXPECT_EQ(filhos.FieldByName(u"DESCRICAO"_s).AsString(), u"ARROZ 5KG"_s);
    EXPECT_EQ(filhos.FieldByName(u"VR"_s).AsString(), u"        8.00"_s);
    EXPECT_EQ(filhos.FieldByName(u"PRODUTO"_s).AsString(), u"11"_s);

    // A child saved in the master panel: cost and margin, no purchase date, no item.
    GravacaoCustoEntrada g;
    g.empresa = 1;
    g.produto = 11;
    g.custo = 9.2;
    g.lucro = 25;
    g.venda = 11.5;
    GravaCustoEntrada(f.db, 2, g);
    EXPECT_DOUBLE_EQ(f.produto("VR_COMPRA", 11), 9.2);
    EXPECT_TRUE(f.valor(u"SELECT DT_COMPRA FROM CE_PRODUTOS WHERE COD_PROD = 11"_s).isNull());
    EXPECT_EQ(f.flag(1), u"A"_s);
}

TEST(PrecificacaoEntradas, TwoWorkstationsFinishingAtOnceApplyOnce)
{
    if (!TestDatabase::onPostgres())
        GTEST_SKIP() << "row locks need the shared server";
    EntradasDb f;
    f.salva(1, 10, 10, 15, 12);
    auto outra = f.t.openAnother(u"segunda estação"_s);
    outra->exec(u"SET lock_timeout = '300ms'"_s);
    {
        db::Transaction primeira(f.db);
        ASSERT_TRUE(f.finaliza().concluida);
        // The second finish cannot take the saved items while the first holds them.
        EscolhasImpressaoPrecificacao e;
        const ResultadoFinalizacaoEntradas bloqueada =
            FinalizaPrecificacaoEntradas(*outra, 1, u"JOSE"_s, e);
        EXPECT_FALSE(bloqueada.concluida);
        primeira.commit();
    }
    EscolhasImpressaoPrecificacao e;
    const ResultadoFinalizacaoEntradas depois =
        FinalizaPrecificacaoEntradas(*outra, 1, u"JOSE"_s, e);
    EXPECT_TRUE(depois.concluida);
    EXPECT_TRUE(depois.etiquetas.documentos.isEmpty());
    EXPECT_EQ(
        f.valor(u"SELECT USUARIO_PRECIFICACAO FROM CE_MOVIM_ITEM WHERE ITEM = 1"_s).toString(),
        u"MARIA"_s);
}

} // namespace

namespace {

// The change report's layout: class lines, child lines, the complete columns, the total and a
// new page after 64 class and item lines.
TEST(PrecificacaoEntradas, ChangeReportLayout)
{
    QList<LinhaRelatorioAlteracoes> linhas{
        {10, u"ARROZ TIPO 1"_s, 15, 10, 9.5, 11, u"CEREAIS"_s, {{11, u"ARROZ 5KG"_s, 10}}},
        {20, u"SABAO EM PO"_s, 7, 5.5, 5, 5.5, u"LIMPEZA"_s, {}},
    };
    const QDate hoje(2026, 12, 18);
    const report::Document pagina = MontaRelatorioAlteracoesEntradas(linhas, true, hoje);
    {
        const double porMm = 150 / 25.4;
        QImage imagem(qRound(pagina.setup.widthMm * porMm), qRound(pagina.setup.heightMm * porMm),
                      QImage::Format_RGB32);
        imagem.fill(Qt::white);
        QPainter p(&imagem);
        report::paintPage(p, pagina.pages.front(), porMm);
        p.end();
        imagem.save(QDir(QCoreApplication::applicationDirPath())
                        .filePath(u"precificacao_relatorio_alteracoes.png"_s));
    }
    const QStringList completo = textos(pagina);
    for (const QString &t :
         {u"Alterações de Preços (Completa) - Data : 18/12/2026"_s, u"Pagina : 1"_s, u"VR.VENDA"_s,
          u"Vr.Custo"_s, u"Vr.CMV"_s, u"CEREAIS"_s, u"LIMPEZA"_s, u"15,00"_s, u"9,50"_s,
          u"ARROZ 5KG"_s, u"Total de Registros 3"_s})
        EXPECT_TRUE(completo.contains(t)) << t.toStdString();
    const QStringList resumido = textos(MontaRelatorioAlteracoesEntradas(linhas, false, hoje));
    EXPECT_TRUE(resumido.contains(u"Alterações de Preços - Data : 18/12/2026"_s));
    EXPECT_FALSE(resumido.contains(u"Vr.CMV"_s));

    // 70 items of one class run onto a second page.
    QList<LinhaRelatorioAlteracoes> muitas;
    for (int i = 0; i < 70; ++i)
        muitas.append({i + 1, u"PRODUTO %1"_s.arg(i + 1), 1, 1, 1, 1, u"GERAL"_s, {}});
    const report::Document d = MontaRelatorioAlteracoesEntradas(muitas, false, hoje);
    ASSERT_GE(d.pages.size(), 2u);
    EXPECT_TRUE(textos(d).contains(u"Pagina : 2"_s));
    EXPECT_TRUE(textos(d).contains(u"Total de Registros 70"_s));
}

} // namespace
