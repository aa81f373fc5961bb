#include "pricing/pricing_prints.h"

#include "catalogue/catalogue_schema.h"
#include "commercial/commercial_schema.h"
#include "framework/app/app_schema.h"
#include "framework/core/errors.h"
#include "framework/db/database.h"
#include "framework/db/transaction.h"
#include "framework/report/page_painter.h"
#include "framework/testing/test_database.h"
#include "inventory/inventory_schema.h"
#include "logistics/etiqueta_gondola.h"
#include "logistics/impressao_etiquetas.h"
#include "logistics/logistics_schema.h"
#include "pricing/pricing_schema.h"
#include "purchasing/purchasing_schema.h"
#include "sales/sales_schema.h"
#include "stock/stock_schema.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QImage>
#include <QPainter>

#include <tuple>

using namespace tarvo;
using namespace tarvo::pricing;
using namespace Qt::StringLiterals;
using tarvo::testing::TestDatabase;

namespace {

// Company 1 priced ARROZ (10, a master with child 20, bar code of 13), FEIJÃO (11, bar code of
// 11) and DETERGENTE (12, class LIMPEZA); SABÃO (13) is inactive; list L1 prices ARROZ only,
// with a range from 0 and one from 10. Company 2 has a priced item of its own.
struct Fixture {
    TestDatabase t{{app::registerAppSchema, stock::registerStockSchema,
                    inventory::registerInventorySchema, purchasing::registerPurchasingSchema,
                    commercial::registerCommercialSchema, sales::registerSalesSchema,
                    catalogue::registerCatalogueSchema, pricing::registerPricingSchema,
                    logistics::registerLogisticsSchema}};
    db::Database &db = t.db();

    Fixture()
    {
        db.exec(u"INSERT INTO CE_PARAMETRO (TIPO_CALC_VR_VENDA, HAB_CUSTOPORFILIAL, "
                "HAB_DIG_DESCR_PRODUTO) VALUES (0, 'N', 'S')"_s);
        db.exec(u"INSERT INTO CE_CLASSES (COD_EMP, COD_CLASSES, DESCRICAO, IMP_ETIQ) VALUES "
                "(1, 1, 'MERCEARIA', 'S'), (1, 2, 'LIMPEZA', 'N'), (2, 1, 'MERCEARIA', 'S')"_s);
        db.exec(u"INSERT INTO CE_MARCAS (COD_EMP, COD_MARCAS, DESCRICAO) VALUES "
                "(1, 1, 'TIO JOÃO')"_s);
        db.exec(u"INSERT INTO CE_GRUPOS (COD_EMP, COD_GRUPO, DESCRICAO) VALUES (1, 1, 'GRÃOS')"_s);
        db.exec(u"INSERT INTO CE_PRODUTOS (COD_EMP, COD_PROD, DESCRICAO, UNID, INC_ICM, CLASSE, "
                "MARCA, GRUPO, PROCODBAR, ESTOQUE, VR_COMPRA, LUCRO, VR_VENDA, PROD_MESTRE) "
                "VALUES "
                "(1, 10, 'ARROZ TIPO 1 LONGO FINO PACOTE 5 KG', 'PC', 'S', 1, 1, 1, "
                "'7891234567895', 40, 10, 23, 12.3, NULL),"
                "(1, 11, 'FEIJÃO CARIOCA', 'KG', 'S', 1, NULL, 1, '12345678901', 5, 6, 41.67, "
                "8.5, NULL),"
                "(1, 12, 'DETERGENTE', 'UN', 'S', 2, NULL, NULL, '78900001', 3, 1, 100, 2, NULL),"
                "(1, 13, 'SABÃO', 'UN', 'N', 1, NULL, NULL, '78900002', 3, 1, 100, 2, NULL),"
                "(1, 20, 'ARROZ TIPO 1 PACOTE 1 KG', 'PC', 'S', 1, 1, 1, '', 0, 2, 25, 2.5, 10),"
                "(2, 10, 'ARROZ DA OUTRA', 'PC', 'S', 1, NULL, NULL, '', 0, 1, 1, 1, NULL)"_s);
        db.exec(u"INSERT INTO VD_LISTAPRECO (COD_EMP, COD_LSTPRC, DESCRICAO) VALUES "
                "(1, 'L1', 'ATACADO'), (1, 'L2', 'VAREJO')"_s);
        db.exec(u"INSERT INTO VD_LISTAPRECO_ITEM (COD_EMP, COD_LSTPRC, COD_PROD, VR_VENDA, "
                "PERC_LUCRO, DESCONTO_MAXIMO, PER_COMISSAO, VLR_MIN) VALUES "
                "(1, 'L1', 10, 1234.5, 12.5, 3, 1.5, 1197.47), "
                "(1, 'L2', 10, 13.9, 13, 0, 2, 13.9)"_s);
        db.exec(u"INSERT INTO VD_LISTAPRECO_ITEMQTD (SEQ, COD_EMP, COD_LSTPRC, COD_PROD, QTD_MIN, "
                "QTD_MAX, PERC_REAJUSTE, VLR_VENDA, PERC_DESCONTO) VALUES "
                "(1, 1, 'L1', 10, 0, 0, 0, 0, 0), (2, 1, 'L1', 10, 10, 50.5, -2, 1209.81, 2)"_s);
        db.exec(u"INSERT INTO CE_MOVIM (COD_EMP, LANC, TIPO, COD_DIV) VALUES (1, 1, '1', 1), "
                "(1, 2, '2', 1), (2, 1, '1', 1)"_s);
        // Items keep the product code as text.
        db.exec(u"INSERT INTO CE_MOVIM_ITEM (COD_EMP, LANC, ITEM, PRODUTO, QTD, FLAG, "
                "COD_FIL_EST_FISICO, VR_LV_CONTABIL, VR_LV_ICMS) VALUES "
                "(1, 1, 1, '10', 10, 'I', 1, 130, 13), (1, 1, 2, '11', 4, 'I', 1, 30, 3),"
                "(1, 1, 3, '12', 1, 'I', 1, 2, 0), (1, 1, 4, '13', 1, 'I', 1, 2, 0),"
                "(1, 2, 1, '11', 2, 'I', 1, 0, 0), (1, 2, 2, '20', 1, 'A', 1, 0, 0),"
                "(2, 1, 1, '10', 1, 'I', 1, 1, 0)"_s);
    }

    std::vector<QString> texts(const report::Page &page) const
    {
        std::vector<QString> out;
        for (const report::Element &e : page.elements)
            if (e.kind == report::ElementKind::Text)
                out.push_back(e.text);
        return out;
    }
};

const report::Element *findText(const report::Page &page, const QString &text)
{
    for (const report::Element &e : page.elements)
        if (e.kind == report::ElementKind::Text && e.text == text)
            return &e;
    return nullptr;
}

int countText(const report::Document &doc, const QString &text)
{
    int n = 0;
    for (const report::Page &page : doc.pages)
        for (const report::Element &e : page.elements)
            n += e.kind == report::ElementKind::Text && e.text == text ? 1 : 0;
    return n;
}

// A page image beside the test binary, for looking at.
void picture(const report::Document &doc, std::size_t page, const QString &name)
{
    const double unitsPerMm = 150 / 25.4;
    QImage image(qRound(doc.setup.widthMm * unitsPerMm), qRound(doc.setup.heightMm * unitsPerMm),
                 QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        QPainter p(&image);
        report::paintPage(p, doc.pages.at(page), unitsPerMm);
    }
    EXPECT_TRUE(image.save(QDir(QCoreApplication::applicationDirPath()).filePath(name)));
}

EscolhasImpressaoPrecificacao escolhas(const QString &lista = QString(), int formatacao = 0,
                                       int tipo = 0, int filial = 1)
{
    EscolhasImpressaoPrecificacao e;
    e.lista = lista;
    e.formatacao = formatacao;
    e.tipoImpressao = tipo;
    e.filial = filial;
    return e;
}

} // namespace

// --- Labels.

TEST(PricingLabels, RowsArePricedItemsWhoseProductPrintsLabels)
{
    Fixture f;
    const QList<LinhaEtiquetaPrecificacao> rows = LinhasEtiquetasPrecificacao(f.db, 1, u"L1"_s);
    // FEIJÃO priced from two items gets two labels; LIMPEZA does not print labels, SABÃO is
    // inactive, the waiting item and company 2 are left out.
    ASSERT_EQ(rows.size(), 3);
    EXPECT_EQ(rows[0].descricao, u"ARROZ TIPO 1 LONGO FINO PACOTE 5 KG"_s);
    EXPECT_EQ(rows[0].descMc, u"TIO JOÃO"_s);
    EXPECT_EQ(rows[0].descCl, u"MERCEARIA"_s);
    EXPECT_EQ(rows[0].descG, u"GRÃOS"_s);
    EXPECT_DOUBLE_EQ(rows[0].qtd, 40);
    EXPECT_DOUBLE_EQ(rows[0].vrVendaLstPrc, 1234.5);
    EXPECT_EQ(rows[1].descricao, u"FEIJÃO CARIOCA"_s);
    EXPECT_EQ(rows[2].descricao, u"FEIJÃO CARIOCA"_s);
    EXPECT_DOUBLE_EQ(rows[1].vrVendaLstPrc, 0); // no price in L1
    EXPECT_DOUBLE_EQ(LinhasEtiquetasPrecificacao(f.db, 1, QString())[1].vrVendaLstPrc, 8.5);
}

TEST(PricingLabels, ArgoxLabelPriceAndBarCode)
{
    struct Caso {
        const char *nome;
        QString lista;
        QString arroz, feijao;
    };
    const Caso casos[] = {
        {"list L1: ARROZ at its list price, FEIJÃO has none and shows its own", u"L1"_s,
         u"PC - 1234,50"_s, u"KG - 8,50"_s},
        {"no list: the standard prices", QString(), u"PC - 12,30"_s, u"KG - 8,50"_s},
    };
    for (const Caso &c : casos) {
        Fixture f;
        const ImpressaoPrecificacao r = EtiquetasPrecificacao(f.db, 1, escolhas(c.lista));
        EXPECT_TRUE(r.mensagem.isEmpty()) << c.nome << r.mensagem.toStdString();
        ASSERT_EQ(r.documentos.size(), 1) << c.nome;
        const report::Document &doc = r.documentos[0];
        EXPECT_DOUBLE_EQ(doc.setup.widthMm, 104.9);
        EXPECT_DOUBLE_EQ(doc.setup.heightMm, 29.97);
        EXPECT_DOUBLE_EQ(doc.setup.leftMm, 0);
        EXPECT_DOUBLE_EQ(doc.setup.topMm, 0);
        ASSERT_EQ(doc.pages.size(), 3u) << c.nome;
        const report::Element *price = findText(doc.pages[0], c.arroz);
        ASSERT_TRUE(price) << c.nome;
        EXPECT_NEAR(price->xMm, 7.67, 1e-9);
        EXPECT_NEAR(price->yMm, 16.93, 1e-9);
        EXPECT_DOUBLE_EQ(price->font.pointSize, 24);
        EXPECT_TRUE(findText(doc.pages[1], c.feijao)) << c.nome;
        // A 13-digit bar code is printed, lower right; an 11-character one is left off.
        const report::Element *barras = findText(doc.pages[0], u"7891234567895"_s);
        ASSERT_TRUE(barras) << c.nome;
        EXPECT_NEAR(barras->xMm, 75.41, 1e-9);
        EXPECT_NEAR(barras->yMm, 23.81, 1e-9);
        EXPECT_EQ(countText(doc, u"12345678901"_s), 0) << c.nome;
        EXPECT_EQ(f.texts(doc.pages[1]).size(), 3u) << c.nome; // description, brand, price
    }
}

TEST(PricingLabels, BarCodeLengths)
{
    const std::pair<const char *, bool> casos[] = {
        {"1234567", false},         {"12345678", true},
        {"12345678901", false},     {"123456789012", true},
        {"1234567890123", true},    {"12345678901234", true},
        {"123456789012345", false}, {"", false}};
    for (const auto &[code, printed] : casos)
        EXPECT_EQ(CodigoBarrasEtiquetaArgox(QString::fromLatin1(code)).isEmpty(), !printed) << code;
}

TEST(PricingLabels, BrandLineFollowsTheParameter)
{
    Fixture f;
    const report::Document with = EtiquetasPrecificacao(f.db, 1, escolhas()).documentos.at(0);
    const std::vector<QString> texts = f.texts(with.pages[0]);
    ASSERT_EQ(texts.size(), 5u); // two description lines, brand, price, bar code
    EXPECT_EQ(texts[0] + u' ' + texts[1], u"ARROZ TIPO 1 LONGO FINO PACOTE 5 KG"_s);
    const report::Element *brand = findText(with.pages[0], u"TIO JOÃO"_s);
    ASSERT_TRUE(brand);
    EXPECT_NEAR(brand->yMm, 14.29, 1e-9);
    picture(with, 0, u"pricing_label_argox.png"_s);

    f.db.exec(u"UPDATE CE_PARAMETRO SET HAB_DIG_DESCR_PRODUTO = 'N'"_s);
    const report::Document without = EtiquetasPrecificacao(f.db, 1, escolhas()).documentos.at(0);
    EXPECT_EQ(f.texts(without.pages[0]),
              (std::vector<QString>{texts[0], texts[1], u"PC - 12,30"_s, u"7891234567895"_s}));

    // A description longer than its box: the brand's box keeps what fits, the taller box more.
    f.db.exec(u"UPDATE CE_PRODUTOS SET DESCRICAO = 'ARROZ PARBOILIZADO TIPO 1 LONGO FINO PACOTE "
              "COM CINCO QUILOS' WHERE COD_EMP = 1 AND COD_PROD = 10"_s);
    const std::vector<QString> tallTexts =
        f.texts(EtiquetasPrecificacao(f.db, 1, escolhas()).documentos.at(0).pages[0]);
    const std::size_t tall = tallTexts.size();
    f.db.exec(u"UPDATE CE_PARAMETRO SET HAB_DIG_DESCR_PRODUTO = 'S'"_s);
    const report::Document shortBox = EtiquetasPrecificacao(f.db, 1, escolhas()).documentos.at(0);
    EXPECT_EQ(f.texts(shortBox.pages[0]).size(), 5u);
    // In the heavy condensed face the labels print in, the 60 characters take two lines of the
    // taller box, whole: two description lines, price, bar code.
    EXPECT_EQ(tall, 4u);
    ASSERT_GE(tallTexts.size(), 2u);
    EXPECT_EQ(tallTexts[0] + u' ' + tallTexts[1],
              u"ARROZ PARBOILIZADO TIPO 1 LONGO FINO PACOTE COM CINCO QUILOS"_s);
    for (const report::Element &e : shortBox.pages[0].elements)
        EXPECT_LE(e.yMm + e.heightMm, 29.97 + 1e-9) << e.text.toStdString();
}

TEST(PricingLabels, StandardFormatUsesTheSharedShelfLabels)
{
    Fixture f;
    const ImpressaoPrecificacao r = EtiquetasPrecificacao(f.db, 1, escolhas(u"L1"_s, 1));
    ASSERT_TRUE(r.mensagem.isEmpty()) << r.mensagem.toStdString();
    ASSERT_EQ(r.documentos.size(), 1);
    const report::Document &doc = r.documentos[0];
    EXPECT_DOUBLE_EQ(doc.setup.widthMm, 210.0);
    // The list price when above 0, else the product's.
    EXPECT_EQ(countText(doc, u"1.234,50"_s), 1);
    EXPECT_EQ(countText(doc, u"8,50"_s), 2);
}

TEST(PricingLabels, NoLabelRowPrintsNoLabelButTheReportStillRuns)
{
    Fixture f;
    f.db.exec(u"UPDATE CE_CLASSES SET IMP_ETIQ = 'N'"_s);
    for (int formatacao : {0, 1}) {
        const ImpressaoPrecificacao r = EtiquetasPrecificacao(f.db, 1, escolhas({}, formatacao));
        EXPECT_TRUE(r.documentos.isEmpty());
        EXPECT_TRUE(r.mensagem.isEmpty());
    }
    const ImpressaoPrecificacao report = RelatorioAlteracoesPrecificacao(f.db, 1, escolhas());
    EXPECT_TRUE(report.mensagem.isEmpty()) << report.mensagem.toStdString();
    EXPECT_EQ(report.documentos.size(), 1);
}

TEST(PricingLabels, CustomLayoutCannotBeLoadedYet)
{
    Fixture f;
    f.db.exec(u"INSERT INTO VD_LAYOUT_ETIQUETAS (COD_EMP, COD_DIV, COD_LAYOUT, NOME_LAYOUT, "
              "TIPO_ETIQUETA) VALUES (1, 2, 1, 'GONDOLA A', 3), (1, 3, 2, 'PESO', 0)"_s);
    const ImpressaoPrecificacao custom = EtiquetasPrecificacao(f.db, 1, escolhas({}, 0, 0, 2));
    EXPECT_TRUE(custom.documentos.isEmpty());
    EXPECT_EQ(custom.tipo, u"E"_s);
    EXPECT_TRUE(custom.mensagem.startsWith(
        u"ERRO ao carregar o layout da etiqueta gôndola!\nMsg.Original: "_s))
        << custom.mensagem.toStdString();
    EXPECT_TRUE(custom.mensagem.contains(u"GONDOLA A"_s)) << custom.mensagem.toStdString();
    // Another type, or another branch: the default label.
    for (int filial : {1, 3}) {
        const ImpressaoPrecificacao r = EtiquetasPrecificacao(f.db, 1, escolhas({}, 0, 0, filial));
        EXPECT_TRUE(r.mensagem.isEmpty());
        EXPECT_EQ(r.documentos.size(), 1);
    }
    // Once designed, the branch's layout prints the labels on its own 90 x 30 mm page.
    f.db.exec(u"UPDATE VD_LAYOUT_ETIQUETAS SET TEMPLATE = ? WHERE COD_LAYOUT = 1"_s,
              {logistics::TextoDesignEtiqueta(
                   logistics::DesignPadraoEtiqueta(logistics::RelatorioEtiqueta::EtiqGondola), 3)
                   .toUtf8()});
    const ImpressaoPrecificacao desenhada = EtiquetasPrecificacao(f.db, 1, escolhas({}, 0, 0, 2));
    EXPECT_TRUE(desenhada.mensagem.isEmpty()) << desenhada.mensagem.toStdString();
    ASSERT_EQ(desenhada.documentos.size(), 1);
    EXPECT_DOUBLE_EQ(desenhada.documentos.first().setup.widthMm, 90);
    EXPECT_FALSE(desenhada.documentos.first().pages.empty());
}

TEST(PricingLabels, ShelfLabelDataRoutine)
{
    Fixture f;
    using logistics::PRC_ERP_CONS_ETIQUETA_GONDOLA;
    const logistics::PRC_ERP_CONS_ETIQUETA_GONDOLA_Args params{
        .PCOD_EMP = 1, .PCOD_PROD = 0, .PCOD_LSTPRC = u"L1"_s, .PTIPO = 1};
    const db::RowSet rows = PRC_ERP_CONS_ETIQUETA_GONDOLA(f.db, params);
    for (const char *column : {"COD_PROD",
                               "COD_PROD_EXIBE",
                               "DESC_PROD",
                               "ABREV_PROD",
                               "UNID",
                               "COD_BARRAS",
                               "COD_CLASSES",
                               "CLASSE_DESC",
                               "COD_MARCAS",
                               "MARCA_DESC",
                               "COD_FABRIC",
                               "FABRICANTE_DESC",
                               "COD_EMB",
                               "EMBALAGEM_DESC",
                               "VR_VENDA",
                               "DESC_LSTPRC",
                               "COD_LSTPRC",
                               "QTD_MIN_PROMO_QTD",
                               "QTD_MAX_PROMO_QTD",
                               "PERC_DESCONTO_PROMO_QTD",
                               "VLR_VENDA_PROMO_QTD",
                               "PERC_REAJUSTE_PROMO_QTD",
                               "PESO_LIQ"})
        EXPECT_GE(rows.columnIndex(QString::fromLatin1(column)), 0) << column;
    ASSERT_EQ(rows.size(), 2); // each product once
    EXPECT_EQ(rows.value(0, u"COD_PROD"_s).toInt(), 10);
    EXPECT_DOUBLE_EQ(rows.value(0, u"VR_VENDA"_s).toDouble(), 1234.5);
    EXPECT_EQ(rows.value(0, u"DESC_LSTPRC"_s).toString(), u"ATACADO"_s);
    EXPECT_DOUBLE_EQ(rows.value(0, u"QTD_MIN_PROMO_QTD"_s).toDouble(), 0);
    EXPECT_DOUBLE_EQ(rows.value(1, u"VR_VENDA"_s).toDouble(), 8.5); // no list price
    EXPECT_TRUE(rows.value(1, u"QTD_MIN_PROMO_QTD"_s).isNull());

    logistics::PRC_ERP_CONS_ETIQUETA_GONDOLA_Args one = params;
    one.PCOD_PROD = 11;
    EXPECT_EQ(PRC_ERP_CONS_ETIQUETA_GONDOLA(f.db, one).size(), 1);
    // The price change III kind adds the similar products priced with the items.
    f.db.exec(u"INSERT INTO CE_MOVIM_ITEM_SIMILARIDADE (COD_EMP, COD_LANC, ITEM_LANC,"
              " COD_DIV_LANC, COD_PROD_MOV, COD_PROD_SIMIL) VALUES (1, 1, 1, 1, 10, 20)"_s);
    logistics::PRC_ERP_CONS_ETIQUETA_GONDOLA_Args similares = params;
    similares.PTIPO = 3;
    const db::RowSet comSimilares = PRC_ERP_CONS_ETIQUETA_GONDOLA(f.db, similares);
    ASSERT_EQ(comSimilares.size(), 3);
    QList<int> codigos;
    for (int i = 0; i < comSimilares.size(); ++i)
        codigos << comSimilares.value(i, u"COD_PROD"_s).toInt();
    EXPECT_TRUE(codigos.contains(20));
    EXPECT_EQ(PRC_ERP_CONS_ETIQUETA_GONDOLA(f.db, params).size(), 2);
    EXPECT_EQ(LinhasEtiquetasPrecificacao(f.db, 1, QString(), true).size(),
              LinhasEtiquetasPrecificacao(f.db, 1, QString()).size() + 1);
    // Kinds not built yet, and SQL text in the filters, are refused.
    const struct {
        int tipo;
        QString filtro, ordem;
    } recusados[] = {{4, QString(), QString()},
                     {-1, QString(), QString()},
                     {1, u"AND 1=1"_s, QString()},
                     {1, QString(), u"1 DESC"_s}};
    for (const auto &c : recusados) {
        logistics::PRC_ERP_CONS_ETIQUETA_GONDOLA_Args bad = params;
        bad.PTIPO = c.tipo;
        bad.PFILTRO = c.filtro;
        bad.PORDEM = c.ordem;
        EXPECT_THROW(PRC_ERP_CONS_ETIQUETA_GONDOLA(f.db, bad), Error)
            << c.tipo << c.filtro.toStdString() << c.ordem.toStdString();
    }
}

TEST(PricingLabels, ShelfLabelDataOfTheLabelWindowsFilter)
{
    Fixture f;
    const auto codes = [&f](int by, const QString &list, int order) {
        const db::RowSet rows = logistics::PRC_ERP_CONS_ETIQUETA_GONDOLA(
            f.db, {.PCOD_EMP = 1,
                   .PCOD_PROD = 0,
                   .PCOD_LSTPRC = u""_s,
                   .PTIPO = 0,
                   .PFILTRO_POR = by,
                   .PFILTRO_CODIGOS = list,
                   .PFILTRO_ORDEM = order});
        QList<int> out;
        for (int i = 0; i < rows.size(); ++i)
            out << rows.value(i, u"COD_PROD"_s).toInt();
        return out;
    };
    const struct {
        int by;
        const char *list;
        int order;
        QList<int> expected;
    } cases[] = {
        // Every product that prints labels (not 12 of a class without labels, not the
        // inactive 13, not the other company's), by code.
        {0, "()", 0, {10, 11, 20}},
        // Products by description, as the filter asked, not by class and description.
        {0, "(20,11,10,12)", 1, {10, 20, 11}},
        {1, "(1)", 2, {10, 11, 20}},
        {1, "(2)", 2, {}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(codes(c.by, QString::fromLatin1(c.list), c.order), c.expected) << c.list;
    // A list that is not codes, or a kind or order outside the filter's, is refused.
    EXPECT_THROW(codes(0, u"(10) OR 1=1"_s, 0), Error);
    for (const auto &[por, ordem, mensagem] :
         {std::tuple{4, 0, u"Valor inválido em @PFILTRO_POR: \"4\"."_s},
          std::tuple{0, 5, u"Valor inválido em @PFILTRO_ORDEM: \"5\"."_s}}) {
        try {
            codes(por, u"()"_s, ordem);
            ADD_FAILURE() << mensagem.toStdString();
        } catch (const Error &e) {
            EXPECT_EQ(e.message(), mensagem);
        }
    }
}

// --- The change report.

TEST(PricingChangeReport, RoutineRowsPerProductListAndRange)
{
    Fixture f;
    const db::RowSet rows = SP_ERP_CONS_VD_LISTAPRECO_ALTERACAOPRECOSII(f.db, 1);
    // LIMPEZA: DETERGENTE; MERCEARIA: ARROZ (L1 two ranges, L2 none), FEIJÃO, SABÃO.
    ASSERT_EQ(rows.size(), 6);
    EXPECT_EQ(rows.value(0, u"DESC_PROD"_s).toString(), u"DETERGENTE"_s);
    EXPECT_EQ(rows.value(1, u"COD_PROD"_s).toInt(), 10);
    EXPECT_EQ(rows.value(1, u"CODLSTPRC_LISTA_ITEM"_s).toString(), u"L1"_s);
    EXPECT_DOUBLE_EQ(rows.value(2, u"QTD_MIN"_s).toDouble(), 10);
    EXPECT_DOUBLE_EQ(rows.value(2, u"VDA_LISTA_QTD"_s).toDouble(), 1209.81);
    EXPECT_EQ(rows.value(3, u"CODLSTPRC_LISTA_ITEM"_s).toString(), u"L2"_s);
    EXPECT_TRUE(rows.value(3, u"CODLSTPRC_LISTA_QTD"_s).isNull());
    EXPECT_EQ(rows.value(1, u"PROD_MESTRE"_s).toInt(), 1);
    EXPECT_EQ(rows.value(4, u"PROD_MESTRE"_s).toInt(), 0);
    // Unit costs of the newest priced item, as text with ".": FEIJÃO's newest is not an invoice.
    EXPECT_EQ(rows.value(1, u"VR_CMV"_s).toString(), u"       11.70"_s);
    EXPECT_EQ(rows.value(1, u"VR_ST"_s).toString(), u"       13.00"_s);
    EXPECT_EQ(rows.value(4, u"VR_CMV"_s).toString().trimmed(), u"0.00"_s);
    EXPECT_TRUE(rows.value(4, u"CODLSTPRC_LISTA_ITEM"_s).isNull());
    EXPECT_DOUBLE_EQ(rows.value(1, u"VDA_PADRAO"_s).toDouble(), 12.3);

    // Costs per branch: the branch row of the priced entry.
    f.db.exec(u"UPDATE CE_PARAMETRO SET HAB_CUSTOPORFILIAL = 'S'"_s);
    f.db.exec(u"INSERT INTO CE_PRODUTOS_FILIAL (COD_EMP, COD_FIL, COD_PROD, VR_COMPRA, LUCRO, "
              "VR_VENDA) VALUES (1, 1, 10, 11, 30, 14.3), (1, 2, 10, 1, 1, 1)"_s);
    const db::RowSet branch = SP_ERP_CONS_VD_LISTAPRECO_ALTERACAOPRECOSII(f.db, 1);
    EXPECT_DOUBLE_EQ(branch.value(1, u"VDA_PADRAO"_s).toDouble(), 14.3);
    EXPECT_DOUBLE_EQ(branch.value(1, u"VR_COMPRA"_s).toDouble(), 11);
    EXPECT_DOUBLE_EQ(branch.value(1, u"LUCRO_PROD"_s).toDouble(), 30);
    EXPECT_DOUBLE_EQ(branch.value(4, u"VDA_PADRAO"_s).toDouble(), 8.5); // no branch row
}

TEST(PricingChangeReport, CompleteReportGroupsAndFooters)
{
    Fixture f;
    const ImpressaoPrecificacao r = RelatorioAlteracoesPrecificacao(f.db, 1, escolhas({}, 0, 1));
    ASSERT_TRUE(r.mensagem.isEmpty()) << r.mensagem.toStdString();
    ASSERT_EQ(r.documentos.size(), 1);
    const report::Document &doc = r.documentos[0];
    EXPECT_DOUBLE_EQ(doc.setup.leftMm, 6.35);
    EXPECT_DOUBLE_EQ(doc.setup.topMm, 6.35);
    ASSERT_EQ(doc.pages.size(), 1u);
    const report::Page &page = doc.pages[0];
    for (const QString &t :
         {u":: ERP - Tarvo ::"_s, u"Emissão:"_s, u"Página:"_s,
          u"Alterações de Preços (Completa)"_s, u"Produto"_s, u"Vlr Venda"_s, u"Padrão"_s,
          u"Lucro %"_s, u"Unid."_s, u"Valor de"_s, u"Compra"_s, u"Valor CMV"_s})
        EXPECT_TRUE(findText(page, t)) << t.toStdString();
    // Classes in order, each product under its class.
    const report::Element *limpeza = findText(page, u"LIMPEZA"_s);
    const report::Element *mercearia = findText(page, u"MERCEARIA"_s);
    const report::Element *arroz = findText(page, u"ARROZ TIPO 1 LONGO FINO PACOTE 5 KG"_s);
    ASSERT_TRUE(limpeza && mercearia && arroz);
    EXPECT_LT(limpeza->yMm, mercearia->yMm);
    EXPECT_LT(mercearia->yMm, arroz->yMm);
    // One range line: the range from 0 prints none.
    EXPECT_EQ(countText(doc, u"Qtd Min"_s), 1);
    EXPECT_EQ(countText(doc, u"10,000"_s), 1);
    EXPECT_EQ(countText(doc, u"50,500"_s), 1);
    EXPECT_EQ(countText(doc, u"1.209,81"_s), 1);
    EXPECT_EQ(countText(doc, u"-2,00"_s), 1);
    // List header: each value under its own title.
    const report::Element *desconto = findText(page, u"Desconto"_s);
    const report::Element *minimo = findText(page, u"1.197,47"_s);
    const report::Element *vrMinimo = findText(page, u"Vr Mínimo"_s);
    ASSERT_TRUE(desconto && minimo && vrMinimo);
    EXPECT_DOUBLE_EQ(minimo->xMm, vrMinimo->xMm);
    EXPECT_EQ(countText(doc, u"L1"_s), 1);
    EXPECT_EQ(countText(doc, u"L2"_s), 1);
    EXPECT_EQ(countText(doc, u"11,70"_s), 1); // VR_CMV
    // The master's footer, only under the master.
    EXPECT_EQ(countText(doc, u"10 é um produto mestre, verifique os preços para o(s) produto(s) "
                             "filho(s)"_s),
              1);
    picture(doc, 0, u"pricing_change_report_complete.png"_s);
}

TEST(PricingChangeReport, SummaryReportAndMarginCaption)
{
    const std::pair<int, QString> casos[] = {
        {0, u"Lucro %"_s}, {1, u"MarkUp"_s}, {2, u"Vr Fixo R$"_s}};
    for (const auto &[tipo, legenda] : casos) {
        Fixture f;
        f.db.exec(u"UPDATE CE_PARAMETRO SET TIPO_CALC_VR_VENDA = ?"_s, {tipo});
        const ImpressaoPrecificacao r = RelatorioAlteracoesPrecificacao(f.db, 1, escolhas());
        ASSERT_EQ(r.documentos.size(), 1);
        const report::Document &doc = r.documentos[0];
        EXPECT_EQ(countText(doc, legenda), 1);
        EXPECT_EQ(countText(doc, u"Alterações de Preços "_s), 1);
        EXPECT_EQ(countText(doc, u"Valor CMV"_s), 0);
        EXPECT_EQ(countText(doc, u"Qtd Min"_s), 0);
        EXPECT_EQ(countText(doc, u"Este é um produto mestre, verifique os preços para o(s) "
                                 "produto(s) filho(s)"_s),
                  1);
        EXPECT_EQ(countText(doc, u"12,30"_s), 1);
        if (tipo == 0)
            picture(doc, 0, u"pricing_change_report_summary.png"_s);
    }
}

TEST(PricingChangeReport, ProductsSpreadOverPagesRepeatTheHeader)
{
    Fixture f;
    for (int i = 100; i < 160; ++i) {
        f.db.exec(u"INSERT INTO CE_PRODUTOS (COD_EMP, COD_PROD, DESCRICAO, UNID, INC_ICM, CLASSE, "
                  "VR_COMPRA, LUCRO, VR_VENDA) VALUES (1, ?, ?, 'UN', 'S', 1, 1, 10, 1.1)"_s,
                  {i, u"PRODUTO %1"_s.arg(i)});
        f.db.exec(u"INSERT INTO VD_LISTAPRECO_ITEM (COD_EMP, COD_LSTPRC, COD_PROD, VR_VENDA) "
                  "VALUES (1, 'L1', ?, 1.2)"_s,
                  {i});
        f.db.exec(u"INSERT INTO CE_MOVIM_ITEM (COD_EMP, LANC, ITEM, PRODUTO, QTD, FLAG, "
                  "COD_FIL_EST_FISICO) VALUES (1, 3, ?, ?, 1, 'I', 1)"_s,
                  {i, QString::number(i)});
    }
    const report::Document doc =
        RelatorioAlteracoesPrecificacao(f.db, 1, escolhas({}, 0, 1)).documentos.at(0);
    ASSERT_GE(doc.pages.size(), 2u);
    for (std::size_t p = 0; p < doc.pages.size(); ++p) {
        EXPECT_TRUE(findText(doc.pages[p], u"Alterações de Preços (Completa)"_s));
        EXPECT_TRUE(findText(doc.pages[p], QString::number(p + 1)));
        // Nothing runs into the bottom margin.
        for (const report::Element &e : doc.pages[p].elements)
            EXPECT_LE(e.yMm + e.heightMm, 297.0 - 6.35 + 1e-9);
    }
    // A product's lines stay on one page: each product's list line is on its page.
    for (const report::Page &page : doc.pages) {
        int products = 0, lists = 0;
        for (const report::Element &e : page.elements) {
            products += e.text.startsWith(u"PRODUTO "_s) ? 1 : 0;
            lists += e.text == u"1,20"_s ? 1 : 0; // their list price
        }
        EXPECT_EQ(products, lists);
    }
    picture(doc, 1, u"pricing_change_report_page2.png"_s);
}

TEST(PricingChangeReport, NoPricedItemNoReport)
{
    Fixture f;
    f.db.exec(u"UPDATE CE_MOVIM_ITEM SET FLAG = 'A'"_s);
    const ImpressaoPrecificacao r = RelatorioAlteracoesPrecificacao(f.db, 1, escolhas());
    EXPECT_TRUE(r.documentos.isEmpty());
    EXPECT_TRUE(r.mensagem.isEmpty());
}

// --- Inside the finalisation's transaction.

TEST(PricingPrints, FailureInsideTheCallersTransactionLeavesItUsable)
{
    Fixture f;
    db::Transaction tx(f.db);
    f.db.exec(u"UPDATE CE_PRODUTOS SET VR_VENDA = 99 WHERE COD_EMP = 1 AND COD_PROD = 11"_s);
    // A statement of the prints fails: the layouts' table is gone in this transaction.
    f.db.exec(u"DROP TABLE VD_LAYOUT_ETIQUETAS"_s);
    const ImpressaoPrecificacao labels = EtiquetasPrecificacao(f.db, 1, escolhas());
    EXPECT_TRUE(labels.documentos.isEmpty());
    EXPECT_EQ(labels.tipo, u"E"_s);
    EXPECT_TRUE(labels.mensagem.startsWith(
        u"ERRO ao pesquisar layout personalizado da etiqueta gôndola!\nMsg.Original: "_s))
        << labels.mensagem.toStdString();
    // The caller's transaction goes on: its change is still there, and the report runs.
    EXPECT_TRUE(f.db.inTransaction());
    EXPECT_DOUBLE_EQ(f.db.scalar(u"SELECT VR_VENDA FROM CE_PRODUTOS WHERE COD_EMP = 1 AND "
                                 "COD_PROD = 11"_s)
                         .toDouble(),
                     99);
    const ImpressaoPrecificacao report = RelatorioAlteracoesPrecificacao(f.db, 1, escolhas());
    EXPECT_TRUE(report.mensagem.isEmpty()) << report.mensagem.toStdString();
    EXPECT_EQ(countText(report.documentos.at(0), u"99,00"_s), 1);

    // A failure of the report's own reads: its plain message.
    f.db.exec(u"ALTER TABLE CE_PARAMETRO RENAME COLUMN TIPO_CALC_VR_VENDA TO TIPO_CALC_OUTRO"_s);
    const ImpressaoPrecificacao failed = RelatorioAlteracoesPrecificacao(f.db, 1, escolhas());
    EXPECT_TRUE(failed.documentos.isEmpty());
    EXPECT_TRUE(failed.tipo.isEmpty());
    EXPECT_TRUE(
        failed.mensagem.startsWith(u"Houve um problema na impressão. Contate o suporte! "_s))
        << failed.mensagem.toStdString();
    f.db.exec(u"UPDATE CE_PRODUTOS SET VR_VENDA = 98 WHERE COD_EMP = 1 AND COD_PROD = 11"_s);
    // Nothing was committed by the prints: rolling back undoes it all.
    tx.rollback();
    EXPECT_DOUBLE_EQ(f.db.scalar(u"SELECT VR_VENDA FROM CE_PRODUTOS WHERE COD_EMP = 1 AND "
                                 "COD_PROD = 11"_s)
                         .toDouble(),
                     8.5);
    EXPECT_EQ(f.db.scalar(u"SELECT COUNT(*) FROM VD_LAYOUT_ETIQUETAS"_s).toInt(), 0);
}
