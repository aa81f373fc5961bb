// The stock label window's rules: the printed bar code and its EAN-13 data, the products a
// choice picks with their price, the check lists, the small texts of the label sizes and the
// shelf labels through the label layouts.

#include "logistics/regras/etiquetas_estoque.h"

#include "commercial/commercial_schema.h"
#include "framework/app/app_schema.h"
#include "framework/core/errors.h"
#include "framework/db/database.h"
#include "framework/db/ry_application_context.h"
#include "framework/report/barcode_render.h"
#include "framework/report/page_dump.h"
#include "framework/testing/scripted_messages.h"
#include "framework/testing/test_database.h"
#include "logistics/designs_etiqueta.h"
#include "logistics/logistics_schema.h"
#include "pricing/pricing_schema.h"
#include "sales/sales_schema.h"
#include "stock/stock_schema.h"

#include <gtest/gtest.h>

using namespace tarvo;
using namespace tarvo::logistics;
using namespace Qt::StringLiterals;

namespace {

// Company 1: classes 3 FRIOS and 4 SECOS print labels, 5 LIMPEZA does not; products
// 8 QUEIJO (location 2, maker 7), 9 PRESUNTO (location 1, maker 6), 10 ARROZ (class 4,
// location 1, maker 7), 11 inactive, 12 of LIMPEZA, 13 without brand, group or maker (location
// 2); company 2's 8.
struct Etiquetas {
    tarvo::testing::TestDatabase t{{app::registerAppSchema, commercial::registerCommercialSchema,
                                    stock::registerStockSchema, pricing::registerPricingSchema,
                                    sales::registerSalesSchema, registerLogisticsSchema}};
    db::Database &db = t.db();
    tarvo::testing::ScriptedMessages boxes;

    Etiquetas()
    {
        db::TRyApplicationContextCompanyData company;
        company.companyCode = 1;
        db::TRyApplicationContext::SetCompanyData(company);
        db::TRyApplicationContextUserData user;
        user.companyCode = 1;
        user.userCode = 5;
        db::TRyApplicationContext::SetUserData(user);
        db.exec(u"INSERT INTO TUSUARIOS (COD_EMPRESA, COD_USER, NOME, APELIDO,"
                " CFG_PATHPRINTER_ETIQUETA) VALUES (1, 5, 'ANA SOUZA', 'ANA', 'ARGOX')"_s);
        for (int empresa : {1, 2}) {
            db.exec(u"INSERT INTO CE_CLASSES (COD_EMP, COD_CLASSES, DESCRICAO, IMP_ETIQ) VALUES"
                    " (?, 3, 'FRIOS', 'S'), (?, 4, 'SECOS', 'S'), (?, 5, 'LIMPEZA', 'N')"_s,
                    {empresa, empresa, empresa});
            db.exec(u"INSERT INTO CE_MARCAS (COD_EMP, COD_MARCAS, DESCRICAO) VALUES"
                    " (?, 1, 'TIROLEZ')"_s,
                    {empresa});
            db.exec(u"INSERT INTO CE_GRUPOS (COD_EMP, COD_GRUPO, DESCRICAO) VALUES"
                    " (?, 1, 'GERAL')"_s,
                    {empresa});
            db.exec(u"INSERT INTO CE_FABRICANTE (COD_EMP, COD_FABRIC, DESCRICAO) VALUES"
                    " (?, 6, 'SADIA'), (?, 7, 'LATICINIOS SUL')"_s,
                    {empresa, empresa});
        }
        db.exec(u"INSERT INTO CE_LOCAL (COD_EMP, COD_LOCAL, DESCRICAO) VALUES"
                " (1, 1, 'CORREDOR A'), (1, 2, 'CAMARA FRIA')"_s);
        db.exec(u"INSERT INTO CE_PRODUTOS (COD_EMP, COD_PROD, DESCRICAO, UNID, CLASSE, MARCA,"
                " GRUPO, FABRICANTE, LOCALIZA, INC_ICM, PROCODBAR, VR_VENDA) VALUES"
                " (1, 8, 'QUEIJO MUSSARELA', 'KG', 3, 1, 1, 7, 2, 'S', '12345', 32.9),"
                " (1, 9, 'PRESUNTO', 'KG', 3, 1, 1, 6, 1, 'S', '7891234567895', 25.5),"
                " (1, 10, 'ARROZ', 'FD', 4, 1, 1, 7, 1, 'S', NULL, 110),"
                " (1, 11, 'QUEIJO PRATO', 'KG', 3, 1, 1, 7, 2, 'N', NULL, 30),"
                " (1, 12, 'SABAO', 'UN', 5, 1, 1, 6, 1, 'S', NULL, 2),"
                " (1, 13, 'QUEIJO SEM MARCA', 'KG', 3, NULL, NULL, NULL, 2, 'S', NULL, 20),"
                " (2, 8, 'OUTRA EMPRESA', 'UN', 3, 1, 1, 7, 2, 'S', NULL, 1)"_s);
        db.exec(u"INSERT INTO VD_LISTAPRECO (COD_EMP, COD_LSTPRC, DESCRICAO, ATIVO,"
                " DT_VIGENCIA_INICIO, DT_VIGENCIA_FINAL) VALUES"
                " (1, 'L1', 'ATACADO', 'S', ?, ?), (1, 'L2', 'VENCIDA', 'S', ?, ?),"
                " (1, 'L3', 'INATIVA', 'N', ?, ?)"_s,
                {QDateTime(QDate(2020, 1, 1), QTime(0, 0)), QDateTime(QDate(2099, 1, 1), QTime()),
                 QDateTime(QDate(2020, 1, 1), QTime(0, 0)), QDateTime(QDate(2021, 1, 1), QTime()),
                 QDateTime(QDate(2020, 1, 1), QTime(0, 0)), QDateTime(QDate(2099, 1, 1), QTime())});
        db.exec(u"INSERT INTO VD_LISTAPRECO_ITEM (COD_EMP, COD_LSTPRC, COD_PROD, VR_VENDA)"
                " VALUES (1, 'L1', 8, 0), (1, 'L1', 9, 19.994)"_s);
    }
    ~Etiquetas() { db::TRyApplicationContext::ResetForTesting(); }

    QList<int> codigos(const FiltroEtiquetaProduto &filtro, const QString &lista = QString())
    {
        QList<int> out;
        for (const ProdutoEtiqueta &p : ProdutosEtiquetas(db, filtro, lista))
            out << p.codProd;
        return out;
    }
};

} // namespace

TEST(EtiquetasEstoque, PrintedBarCodeAndItsEanData)
{
    const struct {
        const char *armazenado;
        const char *impresso;
        const char *ean;
    } cases[] = {
        {"12345", "000000012345", "000000012345"},      // 5 digits: seven zeros before them
        {"7891234567895", "7891234567895", "789123456789"}, // 13 as stored; the first 12 encoded
        {"7891234567890", "7891234567890", "789123456789"}, // a wrong check digit is not sent
        {"78900004", "78900004", "000007890000"}, // an EAN-8: the same number, check 4 again
        {"789123456789", "789123456789", "789123456789"},
        {"07891234567895", "07891234567895", "789123456789"}, // a GTIN-14 led by a zero
        {"  123  ", "000000000123", "000000000123"},
        {"", "000000000000", "000000000000"},
    };
    for (const auto &c : cases) {
        const QString impresso = ProCodBarEtiqueta(QString::fromLatin1(c.armazenado));
        EXPECT_EQ(impresso, QString::fromLatin1(c.impresso)) << c.armazenado;
        EXPECT_EQ(DadosEan13Etiqueta(impresso), QString::fromLatin1(c.ean)) << c.armazenado;
    }
    // A GTIN-14 of another packaging level cannot be an EAN-13: cut, it would be another code.
    EXPECT_THROW(DadosEan13Etiqueta(u"17891234567892"_s), tarvo::Error);
    EXPECT_THROW(DadosEan13Etiqueta(u"000000000000000012345678901234"_s), tarvo::Error);
    // What the symbols read: the right check digit, and an EAN-8's own number.
    const auto lido = [](const char *armazenado) {
        return report::encodeBarcode(report::BarcodeType::Ean13,
                                     DadosEan13Etiqueta(QString::fromLatin1(armazenado)))
            .text;
    };
    EXPECT_EQ(lido("7891234567890"), u"7891234567895"_s);
    EXPECT_EQ(lido("78900004"), u"0000078900004"_s);
    EXPECT_EQ(lido("000000012345"), u"0000000123457"_s);
}

TEST(EtiquetasEstoque, TheChoicePicksActiveProductsOfLabelClassesInItsOrder)
{
    Etiquetas f;
    using E = FiltroEtiquetas;
    const struct {
        bool seleciona;
        E filtro;
        QList<int> marcados;
        QList<int> esperados;
    } cases[] = {
        // "Geral": every active product of the label classes, with a brand or not.
        {false, E::Classe, {5}, {8, 9, 10, 13}},
        {true, E::Classe, {4}, {10}},
        {true, E::Classe, {4, 3}, {8, 9, 13, 10}},
        {true, E::Classe, {5}, {}},
        {true, E::Produto, {10, 9, 8, 12, 13}, {10, 9, 8, 13}}, // by description
        {true, E::Setor, {1, 2}, {9, 10, 8, 13}},
        {true, E::Fabricante, {7}, {8, 10}},
        {true, E::Fabricante, {6, 7}, {9, 8, 10}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(f.codigos(FiltroSelecaoEtiquetas(c.seleciona, c.filtro, c.marcados)),
                  c.esperados)
            << int(c.filtro) << " " << c.marcados.size();
}

TEST(EtiquetasEstoque, AListPriceOfZeroOrNoneLeavesTheProductsPrice)
{
    Etiquetas f;
    const FiltroEtiquetaProduto geral = FiltroSelecaoEtiquetas(false, FiltroEtiquetas::Classe, {});
    for (const QString &lista : {QString(), u"L1"_s}) {
        const QList<ProdutoEtiqueta> produtos = ProdutosEtiquetas(f.db, geral, lista);
        ASSERT_EQ(produtos.size(), 4);
        EXPECT_DOUBLE_EQ(produtos.at(0).vrVenda, 32.9) << "0 in the list";
        EXPECT_DOUBLE_EQ(produtos.at(1).vrVenda, lista.isEmpty() ? 25.5 : 19.99);
        EXPECT_DOUBLE_EQ(produtos.at(2).vrVenda, 110) << "not in the list";
        EXPECT_EQ(produtos.at(0).proCodBar, u"000000012345"_s);
        EXPECT_EQ(produtos.at(0).marca, u"TIROLEZ"_s);
        EXPECT_EQ(PrecoTextoArgox(produtos.at(0)), u"KG - 32,90"_s);
        EXPECT_EQ(PrecoTextoArgox(produtos.at(2)), u"FD - 110,00"_s);
        EXPECT_EQ(produtos.at(3).marca, QString());
    }
    EXPECT_EQ(ListasPrecoEtiquetas(f.db), (QStringList{QString(), u"L1"_s}));
}

TEST(EtiquetasEstoque, CheckListsFindTheSearchTextInAnyCase)
{
    Etiquetas f;
    const auto textos = [&f](FiltroEtiquetas filtro, const QString &pesquisa) {
        QStringList out;
        for (const ItemSelecaoEtiqueta &i : ItensSelecaoEtiquetas(f.db, filtro, pesquisa))
            out << u"%1 %2"_s.arg(i.codigo).arg(i.descricao);
        return out;
    };
    EXPECT_EQ(textos(FiltroEtiquetas::Classe, QString()),
              (QStringList{u"3 FRIOS"_s, u"4 SECOS"_s}));
    EXPECT_EQ(textos(FiltroEtiquetas::Produto, u"queijo"_s),
              (QStringList{u"8 QUEIJO MUSSARELA"_s, u"11 QUEIJO PRATO"_s,
                           u"13 QUEIJO SEM MARCA"_s}));
    EXPECT_EQ(textos(FiltroEtiquetas::Setor, u"a"_s),
              (QStringList{u"2 CAMARA FRIA"_s, u"1 CORREDOR A"_s}));
    EXPECT_EQ(textos(FiltroEtiquetas::Fabricante, u"sad"_s), (QStringList{u"6 SADIA"_s}));
    // The search text is a value: a quote in it finds nothing and breaks nothing.
    EXPECT_TRUE(textos(FiltroEtiquetas::Produto, u"' OR '1'='1"_s).isEmpty());
}

// LIKE's own characters in the search text match only themselves; ";" and "--" are data.
TEST(EtiquetasEstoque, CheckListsTakeTheSearchTextLiterally)
{
    Etiquetas f;
    f.db.exec(u"INSERT INTO CE_LOCAL (COD_EMP, COD_LOCAL, DESCRICAO) VALUES"
              " (1, 71, 'DOCA_B'), (1, 72, 'DOCAXB'), (1, 73, 'CAMARA 50%'),"
              " (1, 74, 'D''AGUA; -- 2')"_s);
    const struct {
        QString pesquisa;
        QStringList itens;
    } casos[] = {
        {u"doca_"_s, {u"71 DOCA_B"_s}},      {u"50%"_s, {u"73 CAMARA 50%"_s}},
        {u"%"_s, {u"73 CAMARA 50%"_s}},      {u"_"_s, {u"71 DOCA_B"_s}},
        {u"d'agua"_s, {u"74 D'AGUA; -- 2"_s}}, {u"; --"_s, {u"74 D'AGUA; -- 2"_s}},
    };
    for (const auto &c : casos) {
        QStringList out;
        for (const ItemSelecaoEtiqueta &i :
             ItensSelecaoEtiquetas(f.db, FiltroEtiquetas::Setor, c.pesquisa))
            out << u"%1 %2"_s.arg(i.codigo).arg(i.descricao);
        EXPECT_EQ(out, c.itens) << c.pesquisa.toStdString();
    }
}

TEST(EtiquetasEstoque, SmallTextsOfTheLabels)
{
    EXPECT_EQ(ValidadeEtiqueta(true, QDate(2025, 5, 1)), u"VAL05/2025"_s);
    EXPECT_EQ(ValidadeEtiqueta(false, QDate(2025, 5, 1)), QString());
    EXPECT_EQ(LinhasDescricaoQuatroColunas(u"QUEIJO MUSSARELA FATIA"_s.left(20)),
              (QStringList{u"QUEIJO MUSSARELA"_s, u" FAT"_s}));
    EXPECT_EQ(LinhasDescricaoQuatroColunas(u"ARROZ"_s), (QStringList{u"ARROZ"_s, QString()}));
    EXPECT_EQ(LinhasDescricaoQuatroColunas(QString(40, u'X')),
              (QStringList{QString(16, u'X'), QString(16, u'X')}));
    const struct {
        const char *texto;
        int quantidade;
    } quantidades[] = {{"", 1}, {"0", 1}, {"00", 1}, {"3", 3}, {" 12 ", 12}};
    for (const auto &q : quantidades)
        EXPECT_EQ(QuantidadeEtiquetas(QString::fromLatin1(q.texto)), q.quantidade) << q.texto;
}

TEST(EtiquetasEstoque, ShelfLabelsNeedTheBranchsLayoutThenPrintTheFilteredProducts)
{
    Etiquetas f;
    QStringList impressoras;
    QString dump;
    DestinosEtiqueta destinos;
    destinos.impressora = [&](const report::Document &e, const QString &nome) {
        impressoras << nome;
        dump = report::dumpPages(e);
    };
    destinos.tela = [](const report::Document &, const QString &) { FAIL() << "not on screen"; };
    const FiltroEtiquetaProduto frios = FiltroSelecaoEtiquetas(true, FiltroEtiquetas::Classe, {3});
    // A type-3 layout of another branch, and a type-2 one of this branch, do not serve.
    f.db.exec(u"INSERT INTO VD_LAYOUT_ETIQUETAS (COD_EMP, COD_DIV, COD_LAYOUT, NOME_LAYOUT,"
              " TIPO_ETIQUETA) VALUES (1, 2, 1, 'OUTRA FILIAL', 3), (1, 1, 2, 'PERSONAL', 2)"_s);
    EXPECT_FALSE(ImprimeEtiquetasGondola(f.db, frios, 1, u"L1"_s, 2, destinos));
    ASSERT_EQ(f.boxes.texts().size(), 1);
    EXPECT_EQ(f.boxes.texts().first(),
              u"Não existe layout de etiqueta gôndola criado!\rNecessário a criação em Comercial"
              " - Vendas - Processos - Layout Etiquetas"_s);
    EXPECT_TRUE(impressoras.isEmpty());
    f.boxes.clear();

    // A layout with no design yet stops at its loading.
    f.db.exec(u"INSERT INTO VD_LAYOUT_ETIQUETAS (COD_EMP, COD_DIV, COD_LAYOUT, NOME_LAYOUT,"
              " TIPO_ETIQUETA) VALUES (1, 1, 3, 'GONDOLA', 3)"_s);
    EXPECT_FALSE(ImprimeEtiquetasGondola(f.db, frios, 1, u"L1"_s, 2, destinos));
    ASSERT_EQ(f.boxes.texts().size(), 1);
    EXPECT_TRUE(f.boxes.texts().first().startsWith(
        u"ERRO ao carregar o layout da etiqueta gôndola!\rMsg.Original: "_s));
    EXPECT_TRUE(impressoras.isEmpty());
    f.boxes.clear();

    f.db.exec(u"UPDATE VD_LAYOUT_ETIQUETAS SET TEMPLATE = ? WHERE COD_LAYOUT = 3"_s,
              {TextoDesignEtiqueta(DesignPadraoEtiqueta(RelatorioEtiqueta::EtiqGondola), 3)
                   .toUtf8()});
    EXPECT_TRUE(ImprimeEtiquetasGondola(f.db, frios, 1, u"L1"_s, 2, destinos));
    EXPECT_TRUE(f.boxes.texts().isEmpty()) << f.boxes.texts().join(u'|').toStdString();
    EXPECT_EQ(impressoras, QStringList{u"ARGOX"_s});
    // Two labels of each of the class's printable products, the list's price where above 0.
    EXPECT_EQ(dump.count(u"QUEIJO MUSSARELA"_s), 2) << dump.toStdString();
    EXPECT_EQ(dump.count(u"PRESUNTO"_s), 2) << dump.toStdString();
    EXPECT_EQ(dump.count(u"19,99"_s), 2) << dump.toStdString();
    EXPECT_EQ(dump.count(u"32,90"_s), 2) << dump.toStdString();
    EXPECT_FALSE(dump.contains(u"ARROZ"_s));
    EXPECT_FALSE(dump.contains(u"QUEIJO PRATO"_s));
}
