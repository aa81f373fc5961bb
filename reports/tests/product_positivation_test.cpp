// Product positivation: the listed manufacturers' products sold by the listed sellers and
// branches, each level's own distinct customer count, the products without sales, and the
// printed groups.
#include "framework/report/page_dump.h"
#include "reports/product_positivation.h"
#include "reports/tests/vendas_fixture.h"

#include <gtest/gtest.h>

using namespace tarvo;
using namespace tarvo::reports;
using namespace Qt::StringLiterals;

namespace {

// Maker 1 (NESTLE): ARROZ (1) and FEIJAO (2), both of type 1 (PACOTE) and group 1 (GRAOS);
// maker 2 (SADIA): PRESUNTO (3), never sold. In March ANA (5) sold ARROZ to ALFA (10) and BETA
// (11) and FEIJAO to ALFA; BRUNO (7) sold ARROZ to GAMA (12) at branch 2. A cancelled order,
// an order of April and company 2's order are not counted.
struct PositivacaoProduto : ::testing::Test, reports::testing::VendasFixture {
    PositivacaoProduto()
    {
        db.exec(u"INSERT INTO CE_FABRICANTE (COD_EMP, COD_FABRIC, DESCRICAO) VALUES"
                " (1, 1, 'NESTLE'), (1, 2, 'SADIA')"_s);
        db.exec(u"INSERT INTO CE_GRUPOS (COD_EMP, COD_GRUPO, DESCRICAO) VALUES (1, 1, 'GRAOS'),"
                " (1, 2, 'FRIOS')"_s);
        db.exec(u"INSERT INTO CE_TIPOS (COD_EMP, COD_TIPO, DESCRICAO) VALUES (1, 1, 'PACOTE'),"
                " (1, 2, 'PECA')"_s);
        db.exec(u"INSERT INTO CE_PRODUTOS (COD_EMP, COD_PROD, DESCRICAO, FABRICANTE, GRUPO,"
                " COD_TIPO, COD_AUX) VALUES (1, 1, 'ARROZ', 1, 1, 1, 'A1'),"
                " (1, 2, 'FEIJAO', 1, 1, 1, NULL), (1, 3, 'PRESUNTO', 2, 2, 2, NULL)"_s);
        pedido({.codigo = 1, .data = dia(5), .cliente = 10, .itens = 0});
        item(1, 1, 1, 2, 20);
        item(1, 2, 2, 1, 8);
        pedido({.codigo = 2, .data = dia(6), .cliente = 11, .itens = 0});
        item(2, 1, 1, 1, 10);
        pedido({.codigo = 3, .data = dia(7), .vendedor = 7, .cliente = 12, .filial = 2,
                .itens = 0});
        item(3, 1, 1, 4, 40);
        pedido({.codigo = 4, .data = dia(8), .cliente = 13, .situacao = u"C"_s, .itens = 0});
        item(4, 1, 1, 9, 90);
        pedido({.codigo = 5, .data = dia(8, 4), .cliente = 13, .itens = 0});
        item(5, 1, 1, 9, 90);
        pedido({.codigo = 6, .data = dia(8), .cliente = 13, .empresa = 2});
    }
    PRC_ERP_POSITIVACAOPRODUTO_Args marco() const
    {
        return {.PCOD_EMP = 1, .PDT_INI = QDate(2024, 3, 1), .PDT_FIM = QDate(2024, 3, 31)};
    }
};

QStringList linhas(const db::RowSet &r)
{
    QStringList out;
    for (qsizetype i = 0; i < r.size(); ++i) {
        QStringList campos;
        for (const char *c : {"VEND", "PROD", "MERC", "TIP", "FAB", "QTD", "VR", "CP", "CT",
                              "CM", "CF"})
            campos << r.value(i, QString::fromLatin1(c)).toString();
        out << campos.join(u'|');
    }
    return out;
}

} // namespace

TEST_F(PositivacaoProduto, EachLevelCountsItsOwnDistinctCustomers)
{
    // ARROZ has three customers and FEIJAO one, yet their type, group and maker have three:
    // ALFA bought both and is counted once.
    EXPECT_EQ(linhas(PRC_ERP_POSITIVACAOPRODUTO(db, marco())),
              (QStringList{u"ANA|ARROZ|GRAOS|PACOTE|NESTLE|3|30|3|3|3|3"_s,
                           u"BRUNO|ARROZ|GRAOS|PACOTE|NESTLE|4|40|3|3|3|3"_s,
                           u"ANA|FEIJAO|GRAOS|PACOTE|NESTLE|1|8|1|3|3|3"_s,
                           u"|PRESUNTO|FRIOS|PECA|SADIA|0|0|0|0|0|0"_s}));
    EXPECT_EQ(PRC_ERP_POSITIVACAOPRODTOTAL(db, marco()).value(0, u"TOT_CLIENTES"_s).toInt(), 3);
}

TEST_F(PositivacaoProduto, TheListsAndTheDateKindChooseTheItems)
{
    struct Caso {
        const char *nome;
        PRC_ERP_POSITIVACAOPRODUTO_Args args;
        QStringList esperadas;
        int total;
    };
    auto a = marco();
    a.PTODOS = 1;
    auto filial = a;
    filial.PCOD_DIV = u"(2)"_s;
    auto vendedor = a;
    vendedor.PCOD_VEND = u"(5)"_s;
    auto fabricante = marco();
    fabricante.PCOD_FABRIC = u"(2)"_s;
    auto entrega = a;
    entrega.PTIPO_DATA = 1;
    const Caso casos[] = {
        {"branch 2", filial, {u"BRUNO|ARROZ|GRAOS|PACOTE|NESTLE|4|40|1|1|1|1"_s}, 1},
        {"seller 5",
         vendedor,
         {u"ANA|ARROZ|GRAOS|PACOTE|NESTLE|3|30|2|2|2|2"_s,
          u"ANA|FEIJAO|GRAOS|PACOTE|NESTLE|1|8|1|2|2|2"_s},
         2},
        {"maker 2 with the unsold", fabricante, {u"|PRESUNTO|FRIOS|PECA|SADIA|0|0|0|0|0|0"_s}, 0},
        {"no delivery dates", entrega, {}, 0},
    };
    for (const Caso &c : casos) {
        EXPECT_EQ(linhas(PRC_ERP_POSITIVACAOPRODUTO(db, c.args)), c.esperadas) << c.nome;
        EXPECT_EQ(PRC_ERP_POSITIVACAOPRODTOTAL(db, c.args).value(0, u"TOT_CLIENTES"_s).toInt(),
                  c.total)
            << c.nome;
    }
    auto invalida = a;
    invalida.PCOD_VEND = u"(5);DROP"_s;
    EXPECT_THROW(PRC_ERP_POSITIVACAOPRODUTO(db, invalida), std::exception);
}

TEST_F(PositivacaoProduto, TheReportPrintsEachLevelsCountNotTheSum)
{
    auto a = marco();
    a.PTODOS = 1;
    const db::RowSet rows = PRC_ERP_POSITIVACAOPRODUTO(db, a);
    const QString dump = report::dumpPages(DesenhaPositivacaoProduto(
        rows, 3,
        {.vendedores = u"(000)"_s,
         .filiais = u"000-TODAS"_s,
         .ini = a.PDT_INI,
         .fim = a.PDT_FIM,
         .emissao = QDateTime(QDate(2024, 3, 25), QTime(9, 30))}));
    for (const QString &t :
         {u"Positivação de Vendas por Produto"_s, u"Fabricante: 1-NESTLE"_s,
          u"Mercadoria: 1-GRAOS"_s, u"Tipo      : 1-PACOTE"_s, u"Clientes Positivados"_s,
          u"Total Tipo:"_s, u"Total Mercadoria:"_s, u"Total Fabricante:"_s, u"Total Geral:"_s,
          u"78,00"_s, u"Período    : 01/03/2024 à 31/03/2024"_s, u"Vendedor   : (000)"_s})
        EXPECT_TRUE(dump.contains(u"text "_s + t + u"\n"_s)) << t.toStdString() << "\n"
                                                              << dump.toStdString();
    // Three detail lines with 3, 3 and 1 customers (a sum of 7): every footer prints 3.
    EXPECT_FALSE(dump.contains(u"text 7\n"_s)) << dump.toStdString();
    EXPECT_EQ(dump.count(u"text 3\n"_s), 2 + 3 + 1) << dump.toStdString();
}
