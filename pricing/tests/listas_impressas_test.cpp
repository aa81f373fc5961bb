#include "pricing/listas_impressas.h"

#include "catalogue/catalogue_schema.h"
#include "commercial/commercial_schema.h"
#include "framework/app/app_schema.h"
#include "framework/core/errors.h"
#include "framework/db/database.h"
#include "framework/db/row_set.h"
#include "framework/report/page_painter.h"
#include "framework/testing/test_database.h"
#include "inventory/inventory_schema.h"
#include "logistics/logistics_schema.h"
#include "pricing/pricing_routines.h"
#include "pricing/pricing_schema.h"
#include "purchasing/purchasing_schema.h"
#include "sales/sales_schema.h"
#include "stock/stock_schema.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>

using namespace tarvo;
using namespace tarvo::pricing;
using namespace Qt::StringLiterals;
using tarvo::testing::TestDatabase;

namespace {

QByteArray fixture(const char *name)
{
    QFile f(QStringLiteral(TARVO_TEST_DATA "/") + QString::fromLatin1(name));
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << name;
    return f.readAll();
}

// Rows as SP_ERP_LISTAPRECO3 returns them.
db::RowSet linhasIII(int n)
{
    db::RowSet rows;
    rows.columns = {u"CODIGO"_s,
                    u"COD_PROD_EXIBE"_s,
                    u"PRODUTO"_s,
                    u"UNIDADE"_s,
                    u"PE"_s,
                    u"VR_LISTAPRECO"_s,
                    u"OBS"_s,
                    u"GRUPO"_s,
                    u"DESTAQUE"_s,
                    u"DT_VIGENCIA_INICIO"_s,
                    u"DT_VIGENCIA_FINAL"_s};
    for (int i = 1; i <= n; ++i) {
        QVariant preco = 2.5 + i;
        QString descricao = u"PRODUTO %1"_s.arg(i, 3, 10, QLatin1Char('0'));
        if (i == 2)
            preco = 1234.56;
        if (i == 3)
            preco = 123456.78; // fits no way in 7: stars
        if (i == 4)
            descricao = u"DESCRIÇÃO MUITO LONGA QUE PASSA DOS QUARENTA E QUATRO CARACTERES"_s;
        if (i == 5)
            preco = QVariant();
        rows.rows.append({i, QString::number(i), descricao, u"UN"_s, u"CX 12"_s, preco,
                          i == 1 ? u"OFERTA DA SEMANA"_s : QString(), QString(),
                          i == 1 ? u"S"_s : u"N"_s, QDate(2026, 3, 1), QDate(2026, 3, 31)});
    }
    return rows;
}

CabecalhoListaPreco cabecalho(int ordem = OrdemAlfabetica)
{
    CabecalhoListaPreco c;
    c.ordem = ordem;
    c.hoje = QDate(2026, 3, 15);
    c.fantasia = u"DISTRIBUIDORA EXEMPLO"_s;
    c.telefones = u"(11) 4000-1234"_s;
    c.lista = u"L1-ATACADO"_s;
    c.filial = u"000-TODAS"_s;
    return c;
}

void picture(const report::Document &doc, const QString &name)
{
    const double unitsPerMm = 150 / 25.4;
    QImage image(qRound(doc.setup.widthMm * unitsPerMm), qRound(doc.setup.heightMm * unitsPerMm),
                 QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        QPainter p(&image);
        report::paintPage(p, doc.pages.at(0), unitsPerMm);
    }
    EXPECT_TRUE(image.save(QDir(QCoreApplication::applicationDirPath()).filePath(name)));
}

std::vector<QString> textos(const report::Document &doc)
{
    std::vector<QString> out;
    for (const report::Page &p : doc.pages)
        for (const report::Element &e : p.elements)
            if (e.kind == report::ElementKind::Text)
                out.push_back(e.text);
    return out;
}

bool contem(const report::Document &doc, const QString &t)
{
    const auto all = textos(doc);
    return std::find(all.begin(), all.end(), t) != all.end();
}

// Company 1: classes MERCEARIA (1) and LIMPEZA (2), maker NESTLÉ; ARROZ (10), FEIJÃO (11),
// DETERGENTE (12, LIMPEZA, no stock), SABÃO (13, inactive) and CAFÉ (14, in no list). L1 prices
// 10, 11, 12 and 13, with two ranges for ARROZ; L2 prices ARROZ only. Company 2 has its own L1.
struct Banco {
    TestDatabase t{{app::registerAppSchema, stock::registerStockSchema,
                    inventory::registerInventorySchema, purchasing::registerPurchasingSchema,
                    commercial::registerCommercialSchema, sales::registerSalesSchema,
                    catalogue::registerCatalogueSchema, pricing::registerPricingSchema,
                    logistics::registerLogisticsSchema}};
    db::Database &db = t.db();

    Banco()
    {
        db.exec(u"INSERT INTO CE_CLASSES (COD_EMP, COD_CLASSES, DESCRICAO) VALUES "
                "(1, 1, 'MERCEARIA'), (1, 2, 'LIMPEZA'), (2, 1, 'OUTRA')"_s);
        db.exec(u"INSERT INTO CE_FABRICANTE (COD_EMP, COD_FABRIC, DESCRICAO) VALUES "
                "(1, 5, 'NESTLÉ')"_s);
        db.exec(u"INSERT INTO CE_PRODUTOS (COD_EMP, COD_PROD, DESCRICAO, UNID, INC_ICM, CLASSE, "
                "FABRICANTE, ESTOQUE, PE_UNID, PE_QTD, OBS) VALUES "
                "(1, 10, 'ARROZ', 'PC', 'S', 1, 5, 24, 'FD', 12, 'TIPO 1'),"
                "(1, 11, 'FEIJÃO', 'KG', 'S', 1, NULL, 5, NULL, NULL, NULL),"
                "(1, 12, 'DETERGENTE', 'UN', 'S', 2, NULL, 0, 'CX', 24, NULL),"
                "(1, 13, 'SABÃO', 'UN', 'N', 2, NULL, 3, NULL, NULL, NULL),"
                "(1, 14, 'CAFÉ', 'UN', 'S', 1, NULL, 3, NULL, NULL, NULL),"
                "(2, 10, 'ARROZ DA OUTRA', 'PC', 'S', 1, NULL, 1, NULL, NULL, NULL)"_s);
        db.exec(u"INSERT INTO CE_ESTOQUEFILIAL (COD_EMP, COD_FIL, COD_PROD, ESTOQUE) VALUES "
                "(1, 2, 10, 0), (1, 2, 11, 4)"_s);
        db.exec(u"INSERT INTO VD_LISTAPRECO (COD_EMP, COD_LSTPRC, DESCRICAO, ABREVIACAO, "
                "DT_VIGENCIA_INICIO, DT_VIGENCIA_FINAL) VALUES "
                "(1, 'L1', 'ATACADO', 'ATAC', '2026-01-01', '2026-12-31'), "
                "(1, 'L2', 'VAREJO', 'VAR', NULL, NULL), "
                "(1, 'L3', 'VENCIDA', 'VENC', '2025-01-01', '2025-12-31'), "
                "(2, 'L1', 'OUTRA', 'OUT', NULL, NULL)"_s);
        db.exec(u"INSERT INTO VD_LISTAPRECO_ITEM (COD_EMP, COD_LSTPRC, COD_PROD, VR_VENDA, OBS, "
                "DESTAQUE, VLR_MIN, DESCONTO_MAXIMO, ATIVO) VALUES "
                "(1, 'L1', 10, 1234.555, 'OFERTA', 'S', 1200, 10, 'S'), "
                "(1, 'L1', 11, 8.5, NULL, 'N', 8, 0, NULL), "
                "(1, 'L1', 12, 2, NULL, 'N', 2, 0, 'S'), "
                "(1, 'L1', 13, 3, NULL, 'N', 3, 0, 'S'), "
                "(1, 'L2', 10, 13.9, NULL, 'N', 13, 0, 'S'), "
                "(1, 'L2', 14, 9, NULL, 'N', 9, 0, 'N'), "
                "(2, 'L1', 10, 1, NULL, 'N', 1, 0, 'S')"_s);
        db.exec(u"INSERT INTO VD_LISTAPRECO_ITEMQTD (SEQ, COD_EMP, COD_LSTPRC, COD_PROD, "
                "QTD_MIN, QTD_MAX, VLR_VENDA) VALUES (1, 1, 'L1', 10, 0, 0, 0), "
                "(2, 1, 'L1', 10, 50, 99.5, 1150), (3, 1, 'L1', 10, 10, 49.999, 1200)"_s);
    }

    db::RowSet lista3(int tipo, const QString &itens = u"9999999999"_s,
                      const QString &saldo = u"N"_s, int filial = 0, int empresa = 1)
    {
        return SP_ERP_LISTAPRECO3(db, {.EMPRESA = empresa,
                                       .TIPO = tipo,
                                       .LISTAPRECO = u"L1"_s,
                                       .SALDOPOSITIVO = saldo,
                                       .ITENS = itens,
                                       .PCOD_DIV = filial});
    }
};

QVariantList coluna(const db::RowSet &rows, const QString &c)
{
    QVariantList out;
    for (qsizetype r = 0; r < rows.size(); ++r)
        out << rows.value(r, c);
    return out;
}

} // namespace

// --- Fixed-width numbers are never cut.

TEST(ListasImpressas, NumbersFillTheirFieldWithoutBeingCut)
{
    struct Caso {
        QVariant valor;
        int largura;
        QString mascara;
        QString esperado;
    };
    const Caso casos[] = {
        {12.5, 7, u"#,##0.00"_s, u"  12,50"_s},       {999.999, 7, u"#,##0.00"_s, u"1000,00"_s},
        {1234.56, 7, u"#,##0.00"_s, u"1234,56"_s},    {1234.56, 8, u"#,##0.00"_s, u"1.234,56"_s},
        {12345.67, 7, u"#,##0.00"_s, u"*******"_s},   {-12.5, 7, u"#,##0.00"_s, u" -12,50"_s},
        {QVariant(), 7, u"#,##0.00"_s, u"       "_s}, {1234.4, 8, u"#,##0"_s, u"   1.234"_s},
        {123456789.0, 8, u"#,##0"_s, u"********"_s},
    };
    for (const Caso &c : casos)
        EXPECT_EQ(CampoNumero(c.valor, c.largura, c.mascara), c.esperado)
            << c.valor.toString().toStdString();
}

TEST(ListasImpressas, ItemListsAreWholeNumbersOrRefused)
{
    EXPECT_EQ(LeItensListaPreco(u"9999999999"_s), QList<int>());
    EXPECT_EQ(LeItensListaPreco(u""_s), QList<int>());
    EXPECT_EQ(LeItensListaPreco(u"1, 2"_s), (QList<int>{1, 2}));
    for (const QString &ruim : {u"1, a"_s, u"1) OR (1=1"_s, u"1; DELETE FROM CE_PRODUTOS"_s})
        EXPECT_THROW(LeItensListaPreco(ruim), Error) << ruim.toStdString();
}

// --- Text prints.

// 57 rows: 55 on the first page, two on the second after a form feed; 1.234,56 prints whole.
TEST(ListasImpressas, TextOfListIIIMatchesItsFixtureByteForByte)
{
    const QByteArray bytes = TextoListaPrecoIII(linhasIII(57), cabecalho());
    EXPECT_EQ(bytes, fixture("lista_preco_iii.txt"));
    EXPECT_TRUE(bytes.contains("1234,56"));
    EXPECT_FALSE(bytes.contains("1.234,5"));
    // The second page's header follows a line holding only a form feed.
    const QList<QByteArray> linhas = bytes.split('\n');
    ASSERT_GT(linhas.size(), 62);
    EXPECT_EQ(linhas[5 + 55], QByteArray("\x0c\r"));
}

TEST(ListasImpressas, TextOfListIIIWithGroups)
{
    db::RowSet rows = linhasIII(3);
    const int g = static_cast<int>(rows.columnIndex(u"GRUPO"_s));
    rows.rows[0][g] = u"LIMPEZA"_s;
    rows.rows[1][g] = u"MERCEARIA"_s;
    rows.rows[2][g] = u"MERCEARIA"_s;
    EXPECT_EQ(TextoListaPrecoIII(rows, cabecalho(OrdemClasses)),
              fixture("lista_preco_iii_classes.txt"));
}

TEST(ListasImpressas, AnEmptyTextPrintHoldsTheTotalAndAFormFeed)
{
    db::RowSet vazio = linhasIII(0);
    EXPECT_EQ(TextoListaPrecoIII(vazio, cabecalho()),
              QByteArray("                        Total de Itens: 0\r\n\x0c\r\n"));
}

TEST(ListasImpressas, TextOfListIVMatchesItsFixtureByteForByte)
{
    Banco b;
    const db::RowSet rows = SP_ERP_LISTAPRECO4(b.db, {.EMPRESA = 1,
                                                      .TIPO = 2,
                                                      .LISTAPRECO1 = u"L1"_s,
                                                      .LISTAPRECO2 = u"L2"_s,
                                                      .SALDOPOSITIVO = u"N"_s,
                                                      .PIMP_COLUNA = u"N"_s,
                                                      .ITENS = u"9999999999"_s,
                                                      .PCOD_DIV = 0});
    CabecalhoListaPreco cab = cabecalho(OrdemClasses);
    cab.abreviacoes = {u"ATAC"_s, u"VAR"_s};
    cab.imprimePE = true;
    EXPECT_EQ(TextoListaPrecoIV(rows, cab), fixture("lista_preco_iv.txt"));
}

// --- The routines' selection.

TEST(ListasImpressas, ListIIISelectsTheActiveProductsOfTheList)
{
    Banco b;
    const db::RowSet todos = b.lista3(OrdemAlfabetica);
    EXPECT_EQ(coluna(todos, u"CODIGO"_s), (QVariantList{10, 12, 11}));
    EXPECT_EQ(coluna(todos, u"VR_LISTAPRECO"_s), (QVariantList{1234.56, 2.0, 8.5}));
    EXPECT_EQ(coluna(todos, u"PE"_s), (QVariantList{u"FD 12"_s, u"CX 24"_s, u""_s}));
    EXPECT_EQ(todos.value(0, u"DT_VIGENCIA_FINAL"_s).toDate(), QDate(2026, 12, 31));

    struct Caso {
        int tipo;
        QString itens;
        QString saldo;
        int filial;
        QVariantList codigos;
        QVariantList grupos;
    };
    const Caso casos[] = {
        {OrdemClasses,
         u"9999999999"_s,
         u"N"_s,
         0,
         {12, 10, 11},
         {u"LIMPEZA"_s, u"MERCEARIA"_s, u"MERCEARIA"_s}},
        {OrdemClasses, u"1"_s, u"N"_s, 0, {10, 11}, {u"MERCEARIA"_s, u"MERCEARIA"_s}},
        {OrdemClasses, u"1, 2"_s, u"S"_s, 0, {10, 11}, {u"MERCEARIA"_s, u"MERCEARIA"_s}},
        {OrdemFabricantes, u"5"_s, u"N"_s, 0, {10}, {u"NESTLÉ"_s}},
        {OrdemAlfabetica, u"9999999999"_s, u"S"_s, 2, {11}, {u""_s}},
    };
    for (const Caso &c : casos) {
        const db::RowSet rows = b.lista3(c.tipo, c.itens, c.saldo, c.filial);
        EXPECT_EQ(coluna(rows, u"CODIGO"_s), c.codigos) << c.itens.toStdString();
        EXPECT_EQ(coluna(rows, u"GRUPO"_s), c.grupos) << c.itens.toStdString();
    }
    EXPECT_EQ(coluna(b.lista3(OrdemAlfabetica, u"9999999999"_s, u"N"_s, 0, 2), u"PRODUTO"_s),
              (QVariantList{u"ARROZ DA OUTRA"_s}));
}

TEST(ListasImpressas, ACodeListWithTextIsRefused)
{
    Banco b;
    EXPECT_THROW(b.lista3(OrdemClasses, u"1, 2 OR 1=1"_s), Error);
    EXPECT_THROW(b.lista3(OrdemClasses, u"MERCEARIA"_s), Error);
}

TEST(ListasImpressas, ListIVAndVCarryTheQuantityRanges)
{
    Banco b;
    SP_ERP_LISTAPRECO4_Args p{.EMPRESA = 1,
                              .TIPO = 1,
                              .LISTAPRECO1 = u"L1"_s,
                              .LISTAPRECO2 = u"L2"_s,
                              .SALDOPOSITIVO = u"N"_s,
                              .PIMP_COLUNA = u"N"_s,
                              .ITENS = u"9999999999"_s,
                              .PCOD_DIV = 0};
    const db::RowSet iv = SP_ERP_LISTAPRECO4(b.db, p);
    EXPECT_EQ(coluna(iv, u"CODIGO"_s), (QVariantList{10, 10, 10, 12, 11}));
    EXPECT_EQ(coluna(iv, u"PC_QTD_MIN"_s),
              (QVariantList{QVariant(), 10.0, 50.0, QVariant(), QVariant()}));
    EXPECT_EQ(coluna(iv, u"PC_VR_VENDA_MIN"_s),
              (QVariantList{QVariant(), 1080.0, 1035.0, QVariant(), QVariant()}));
    EXPECT_EQ(coluna(iv, u"VR_LISTAPRECO2"_s),
              (QVariantList{13.9, 13.9, 13.9, QVariant(), QVariant()}));
    EXPECT_EQ(iv.value(0, u"ESTOQUE_PE"_s).toDouble(), 2.0);

    // Offers in columns: the first list's ranges take the other price columns.
    p.PIMP_COLUNA = u"S"_s;
    const db::RowSet colunas = SP_ERP_LISTAPRECO4(b.db, p);
    EXPECT_EQ(coluna(colunas, u"CODIGO"_s), (QVariantList{10, 12, 11}));
    EXPECT_EQ(colunas.rows[0].mid(9, 4), (QVariantList{1234.56, 1200.0, 1150.0, QVariant()}));

    const db::RowSet v = SP_ERP_LISTAPRECO5(b.db, {.EMPRESA = 1,
                                                   .TIPO = 1,
                                                   .LISTAPRECO = u"L1"_s,
                                                   .SALDOPOSITIVO = u"N"_s,
                                                   .ITENS = u"9999999999"_s,
                                                   .PCOD_DIV = 0});
    EXPECT_EQ(coluna(v, u"CODIGO"_s), (QVariantList{10, 10, 12, 11}));
    EXPECT_EQ(coluna(v, u"PC_PRODUTO"_s), (QVariantList{10, 10, QVariant(), QVariant()}));
    EXPECT_EQ(v.value(0, u"VR_LISTAPRECO_MIN"_s).toDouble(), 1200.0);
}

TEST(ListasImpressas, ListVIFillsOnlyTheChosenLists)
{
    Banco b;
    const db::RowSet vi = SP_ERP_LISTAPRECO6(b.db, {.EMPRESA = 1,
                                                    .TIPO = 1,
                                                    .LISTAPRECO1 = u"L1"_s,
                                                    .SALDOPOSITIVO = u"N"_s,
                                                    .IMPFABRICANTE = u"S"_s,
                                                    .ITENS = u"9999999999"_s,
                                                    .PCOD_DIV = 0});
    EXPECT_EQ(coluna(vi, u"CODIGO"_s), (QVariantList{10, 12, 11}));
    EXPECT_EQ(vi.rows[0].mid(9, 4), (QVariantList{1234.56, QVariant(), QVariant(), QVariant()}));
    EXPECT_EQ(vi.value(0, u"PC_VLR_VENDA_PCQ_1"_s).toDouble(), 1200.0);
    EXPECT_TRUE(vi.value(0, u"PC_VLR_VENDA_PCQ_2"_s).isNull());
    EXPECT_EQ(vi.value(0, u"OBS_PROD"_s).toString(), u"NESTLÉ - TIPO 1"_s);
    EXPECT_TRUE(vi.value(1, u"PC_PRODUTO"_s).isNull());
}

TEST(ListasImpressas, OrderItems)
{
    Banco b;
    EXPECT_EQ(ItensOrdemListaPreco(b.db, 1, OrdemClasses),
              (QStringList{u"LIMPEZA"_s, u"MERCEARIA"_s}));
    EXPECT_TRUE(ItensOrdemListaPreco(b.db, 1, OrdemAlfabetica).isEmpty());
    EXPECT_EQ(CodigosItensOrdemListaPreco(b.db, 1, OrdemClasses, {u"MERCEARIA"_s, u"LIMPEZA"_s}),
              u"1, 2"_s);
    EXPECT_EQ(CodigosItensOrdemListaPreco(b.db, 1, OrdemClasses, {}), u"9999999999"_s);
}

// --- Page reports: their texts, and a page of each as an image beside the test binary.

TEST(ListasImpressas, PageReports)
{
    Banco b;
    const db::RowSet iii = b.lista3(OrdemClasses);
    const report::Document r3 = RelatorioListaPrecoIII(iii, cabecalho(OrdemClasses));
    EXPECT_TRUE(contem(r3, u"Lista de Preços por Classes"_s));
    EXPECT_TRUE(contem(r3, u"1.234,56"_s));
    EXPECT_TRUE(contem(r3, u"Total de Ítens 3"_s));
    EXPECT_TRUE(contem(r3, u"Vigência : 01/01/2026 até 31/12/2026"_s));
    picture(r3, u"lista_preco_iii.png"_s);

    // A description wider than its column is cut to it.
    const auto longa = textos(RelatorioListaPrecoIII(linhasIII(5), cabecalho()));
    const auto cortada = std::find_if(longa.begin(), longa.end(), [](const QString &t) {
        return t.startsWith(u"DESCRIÇÃO MUITO LONGA"_s);
    });
    ASSERT_NE(cortada, longa.end());
    EXPECT_LT(cortada->size(), 64);

    SP_ERP_LISTAPRECO4_Args p{.EMPRESA = 1,
                              .TIPO = 2,
                              .LISTAPRECO1 = u"L1"_s,
                              .LISTAPRECO2 = u"L2"_s,
                              .SALDOPOSITIVO = u"N"_s,
                              .PIMP_COLUNA = u"N"_s,
                              .ITENS = u"9999999999"_s,
                              .PCOD_DIV = 0};
    CabecalhoListaPreco cab = cabecalho(OrdemClasses);
    cab.abreviacoes = {u"ATAC"_s, u"VAR"_s};
    cab.ofertas = true;
    cab.imprimePE = true;
    const report::Document r4 = RelatorioListaPrecoIV(SP_ERP_LISTAPRECO4(b.db, p), cab);
    EXPECT_TRUE(contem(r4, u"Qtd.Máx."_s));
    EXPECT_TRUE(contem(r4, u"1.080,00"_s));
    EXPECT_TRUE(contem(r4, u"Total de Ítens 5"_s));
    picture(r4, u"lista_preco_iv.png"_s);

    const db::RowSet v = SP_ERP_LISTAPRECO5(b.db, {.EMPRESA = 1,
                                                   .TIPO = 1,
                                                   .LISTAPRECO = u"L1"_s,
                                                   .SALDOPOSITIVO = u"N"_s,
                                                   .ITENS = u"9999999999"_s,
                                                   .PCOD_DIV = 0});
    const report::Document r5 = RelatorioListaPrecoV(v, cabecalho());
    EXPECT_TRUE(contem(r5, u"Vlr. Max."_s));
    EXPECT_TRUE(contem(r5, u"1.200,00"_s));
    picture(r5, u"lista_preco_v.png"_s);

    const SP_ERP_LISTAPRECO6_Args p6{.EMPRESA = p.EMPRESA,
                                     .TIPO = p.TIPO,
                                     .LISTAPRECO1 = p.LISTAPRECO1,
                                     .LISTAPRECO2 = p.LISTAPRECO2,
                                     .SALDOPOSITIVO = p.SALDOPOSITIVO,
                                     .IMPFABRICANTE = u"S"_s,
                                     .ITENS = p.ITENS,
                                     .PCOD_DIV = p.PCOD_DIV};
    cab.ofertas = false;
    const report::Document r6 =
        RelatorioListaPrecoVI(SP_ERP_LISTAPRECO6(b.db, p6), cab, u"Classes"_s);
    EXPECT_TRUE(contem(r6, u"Lista de Preços VI"_s));
    EXPECT_TRUE(contem(r6, u"Total de Registros: 3"_s));
    picture(r6, u"lista_preco_vi.png"_s);
}
