#include "stock/valued_stock_at_date.h"

#include "framework/app/app_schema.h"
#include "framework/core/errors.h"
#include "framework/core/rounding.h"
#include "framework/report/page_dump.h"
#include "framework/testing/test_database.h"
#include "inventory/inventory_schema.h"
#include "stock/stock_routines.h"
#include "stock/stock_schema.h"

#include <gtest/gtest.h>

#include <QHash>
#include <QSqlQuery>

#include <functional>
#include <map>
#include <random>

using namespace tarvo;
using namespace tarvo::stock;
using namespace Qt::StringLiterals;
using tarvo::testing::TestDatabase;

namespace {

// Company 1, branches 1 and 2; classes BEBIDAS (1) and CEREAIS (2), sectors SECOS (1), FRIOS (2),
// GRANEL (3), makers ALFA (1) and BETA (2).
struct Fixture {
    TestDatabase t{
        {app::registerAppSchema, stock::registerStockSchema, inventory::registerInventorySchema}};

    Fixture()
    {
        db::Database &db = t.db();
        db.exec(u"INSERT INTO TDIVISAO (COD_EMP, COD_DIV, RAZAO_SOCIAL) VALUES"
                " (1, 1, 'MATRIZ'), (1, 2, 'FILIAL SUL')"_s);
        db.exec(u"INSERT INTO CE_CLASSES (COD_EMP, COD_CLASSES, DESCRICAO) VALUES"
                " (1, 1, 'BEBIDAS'), (1, 2, 'CEREAIS')"_s);
        db.exec(u"INSERT INTO CE_SETORESTOQUE (COD_EMP, COD_SET, DESCRICAO) VALUES"
                " (1, 1, 'SECOS'), (1, 2, 'FRIOS'), (1, 3, 'GRANEL')"_s);
        db.exec(u"INSERT INTO CE_FABRICANTE (COD_EMP, COD_FABRIC, DESCRICAO) VALUES"
                " (1, 1, 'ALFA'), (1, 2, 'BETA')"_s);
    }

    void product(int code, const QString &name, int klass, int sector, int maker,
                 const QString &active, double cost, double net = 1, double gross = 1.2,
                 double factor = 0)
    {
        t.db().exec(u"INSERT INTO CE_PRODUTOS (COD_EMP, COD_PROD, DESCRICAO, UNID, CLASSE,"
                    " COD_SET, FABRICANTE, INC_ICM, VR_COMPRA, PESO_LIQ, PESO_BRUTO, FATOR,"
                    " ESTOQUE) VALUES (1, ?, ?, 'UN', ?, ?, ?, ?, ?, ?, ?, ?, 0)"_s,
                    {code, name, klass, sector, maker, active, cost, net, gross,
                     factor > 0 ? QVariant(factor) : QVariant()});
    }

    // One movement through the stock routine at the given moment (the server's clock).
    void move(const QDateTime &when, int branch, int product, const QString &type, double quantity)
    {
        t.db().setFixedClock(when);
        SP_ERP_ALTCE_PRODUTO_ESTOQUE(t.db(), {.PCOD_EMP = 1,
                                              .PCOD_FIL = branch,
                                              .PCOD_PROD = product,
                                              .PUNID = u"UN"_s,
                                              .PTIPO_MOVTO = type,
                                              .PQTD_MOVTO = quantity,
                                              .PHISTORICO = u"TESTE"_s,
                                              .PUSUARIO = u"ANA"_s,
                                              .PTIPO_BAIXA = u"2"_s,
                                              .PLANC_RETROATIVO = u"N"_s,
                                              .PHAB_TRANSACAO = u"S"_s});
    }

    db::RowSet run(const QDate &date, AgrupamentoEstoque ordem = AgrupamentoEstoque::Classe,
                   const QString &list = u"0"_s, int situation = 2, int cost = 0, int branch = 1)
    {
        return ConsultaEstoqueValorData(t.db(), {1, branch, ordem, list, situation, date, cost});
    }
};

QDateTime at(int month, int day, int hour = 10)
{
    return QDateTime(QDate(2024, month, day), QTime(hour, 0));
}

QHash<int, double> balancesOf(const db::RowSet &rows)
{
    QHash<int, double> out;
    for (qsizetype i = 0; i < rows.size(); ++i)
        out.insert(rows.value(i, u"COD_PROD"_s).toInt(), rows.value(i, u"SALDO_QTD"_s).toDouble());
    return out;
}

QList<int> productsOf(const db::RowSet &rows)
{
    QList<int> out;
    for (qsizetype i = 0; i < rows.size(); ++i)
        out << rows.value(i, u"COD_PROD"_s).toInt();
    return out;
}

QStringList texts(const report::Document &doc)
{
    QStringList out;
    for (const QString &line : report::dumpPages(doc).split(u'\n')) {
        const QStringList parts = line.split(u' ');
        if (parts.size() >= 5 && parts[3] == u"text"_s)
            out << parts.mid(4).join(u' ');
    }
    return out;
}

} // namespace

// Generated history: entries, exits and counts over two months in two branches. At today's date
// the report gives the current balances; at earlier dates, the sum of what moved until then.
TEST(ValuedStockAtDate, BalanceAtADateAgreesWithTheHistoryAndTodayWithTheCurrentStock)
{
    Fixture f;
    constexpr int kProducts = 10;
    for (int p = 1; p <= kProducts; ++p)
        f.product(p, u"PRODUTO %1"_s.arg(p, 2, 10, QLatin1Char('0')), 1 + p % 2, 1 + p % 3,
                  1 + p % 2, u"S"_s, 2.5);
    std::mt19937 random(20240310);
    std::uniform_int_distribution<int> productOf(1, kProducts);
    std::uniform_int_distribution<int> kindOf(0, 9);
    std::uniform_int_distribution<int> quantityOf(1, 40);
    // What each branch's product holds after each day, as the test counts it.
    std::map<std::pair<int, int>, double> running;
    std::map<QDate, std::map<std::pair<int, int>, double>> endOfDay;
    const QDate first(2024, 1, 1);
    for (int day = 0; day < 60; ++day) {
        const QDate date = first.addDays(day);
        for (int n = 0; n < 4; ++n) {
            const int branch = 1 + (n % 2);
            const int product = productOf(random);
            const int kind = kindOf(random);
            const double quantity = quantityOf(random) + 0.125;
            const QString type = kind < 5 ? u"E"_s : kind < 9 ? u"S"_s : u"F"_s;
            f.move(QDateTime(date, QTime(8 + n, 30)), branch, product, type, quantity);
            double &held = running[{branch, product}];
            held = ArredondaValor(type == u"E"_s   ? held + quantity
                                  : type == u"S"_s ? held - quantity
                                                   : quantity,
                                  3);
        }
        endOfDay[date] = running;
    }
    const QDate today = first.addDays(59);
    f.t.db().setFixedClock(QDateTime(today, QTime(18, 0)));

    for (int branch : {1, 2}) {
        // Today: exactly the branch rows that are not zero, with their balances.
        QHash<int, double> current;
        QSqlQuery q = f.t.db().exec(u"SELECT COD_PROD, ESTOQUE FROM CE_ESTOQUEFILIAL WHERE"
                                    " COD_EMP = 1 AND COD_FIL = ?"_s,
                                    {branch});
        while (q.next())
            if (ArredondaValor(q.value(1).toDouble(), 3) != 0)
                current.insert(q.value(0).toInt(), ArredondaValor(q.value(1).toDouble(), 3));
        const QHash<int, double> reported =
            balancesOf(f.run(today, AgrupamentoEstoque::Classe, u"0"_s, 2, 0, branch));
        EXPECT_EQ(reported.size(), current.size()) << "branch " << branch;
        for (auto it = current.cbegin(); it != current.cend(); ++it)
            EXPECT_NEAR(reported.value(it.key(), 1e9), it.value(), 0.0005)
                << "branch " << branch << " product " << it.key();

        // Earlier dates: what the history holds at each day's end.
        for (int day : {0, 9, 30, 45, 58}) {
            const QDate date = first.addDays(day);
            const QHash<int, double> past =
                balancesOf(f.run(date, AgrupamentoEstoque::Classe, u"0"_s, 2, 0, branch));
            int expectedRows = 0;
            for (const auto &[key, quantity] : endOfDay[date]) {
                if (key.first != branch || quantity == 0)
                    continue;
                ++expectedRows;
                EXPECT_NEAR(past.value(key.second, 1e9), quantity, 0.0005)
                    << date.toString(Qt::ISODate).toStdString() << " product " << key.second;
            }
            EXPECT_EQ(past.size(), expectedRows) << date.toString(Qt::ISODate).toStdString();
        }
    }
}

TEST(ValuedStockAtDate, ColumnsValuesWeightsAndVolumes)
{
    Fixture f;
    f.product(1, u"ARROZ"_s, 2, 1, 1, u"S"_s, 5.5, 1, 1.02, 6);
    f.move(at(2, 1), 1, 1, u"E"_s, 30);
    f.move(at(3, 5), 1, 1, u"S"_s, 18);
    const db::RowSet rows = f.run(QDate(2024, 2, 29));
    EXPECT_EQ(rows.columns,
              (QStringList{u"COD_EMP"_s, u"COD_PROD"_s, u"COD_PROD_EXIBE"_s, u"DESCRICAO"_s,
                           u"UNID"_s, u"COD_SETOR"_s, u"COD_CLASSE"_s, u"COD_FABRIC"_s,
                           u"INC_ICM"_s, u"VLR_COMPRA"_s, u"SALDO_QTD"_s, u"SALDO_VLR"_s,
                           u"DESC_EST"_s, u"DESC_FABRIC"_s, u"DESC_CLASSE"_s, u"SALDO_QTD_KG"_s,
                           u"VLR_PESO_LIQ"_s, u"VLR_PESO_BRUTO"_s, u"QTD_VOLUME"_s}));
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows.value(0, u"COD_PROD_EXIBE"_s).toString(), u"1"_s);
    EXPECT_EQ(rows.value(0, u"COD_CLASSE"_s).toInt(), 2);
    EXPECT_EQ(rows.value(0, u"DESC_CLASSE"_s).toString(), u"CEREAIS"_s);
    EXPECT_EQ(rows.value(0, u"DESC_EST"_s).toString(), u"SECOS"_s);
    EXPECT_EQ(rows.value(0, u"DESC_FABRIC"_s).toString(), u"ALFA"_s);
    EXPECT_EQ(rows.value(0, u"INC_ICM"_s).toString(), u"S"_s);
    EXPECT_DOUBLE_EQ(rows.value(0, u"SALDO_QTD"_s).toDouble(), 30.0);
    EXPECT_DOUBLE_EQ(rows.value(0, u"VLR_COMPRA"_s).toDouble(), 5.5);
    EXPECT_DOUBLE_EQ(rows.value(0, u"SALDO_VLR"_s).toDouble(), 165.0);
    EXPECT_DOUBLE_EQ(rows.value(0, u"SALDO_QTD_KG"_s).toDouble(), 30.0);
    EXPECT_DOUBLE_EQ(rows.value(0, u"VLR_PESO_BRUTO"_s).toDouble(), 30.6);
    EXPECT_DOUBLE_EQ(rows.value(0, u"QTD_VOLUME"_s).toDouble(), 5.0);
    // Before the first movement there is nothing; after the exit, 12.
    EXPECT_TRUE(f.run(QDate(2024, 1, 31)).isEmpty());
    EXPECT_DOUBLE_EQ(f.run(QDate(2024, 3, 5)).value(0, u"SALDO_QTD"_s).toDouble(), 12.0);
}

TEST(ValuedStockAtDate, SelectionSituationAndOrder)
{
    Fixture f;
    f.product(1, u"ARROZ"_s, 2, 1, 1, u"S"_s, 5);
    f.product(2, u"FEIJAO"_s, 2, 3, 2, u"N"_s, 8);
    f.product(3, u"REFRIGERANTE"_s, 1, 2, 2, u"S"_s, 3);
    f.product(4, u"SUCO"_s, 1, 3, 1, u"S"_s, 4);
    for (int p = 1; p <= 4; ++p)
        f.move(at(1, 10), 1, p, u"E"_s, 10);
    f.move(at(1, 10), 2, 1, u"E"_s, 99); // another branch
    const QDate d(2024, 1, 31);
    EXPECT_EQ(productsOf(f.run(d)), (QList<int>{3, 4, 1, 2})); // by class code
    EXPECT_EQ(productsOf(f.run(d, AgrupamentoEstoque::Setor)), (QList<int>{1, 3, 2, 4}));
    EXPECT_EQ(productsOf(f.run(d, AgrupamentoEstoque::Fabricante)), (QList<int>{1, 4, 2, 3}));
    EXPECT_EQ(productsOf(f.run(d, AgrupamentoEstoque::Setor, u"1, 2, 3"_s)),
              (QList<int>{1, 3, 2, 4}));
    EXPECT_EQ(productsOf(f.run(d, AgrupamentoEstoque::Setor, u"2, 3"_s)), (QList<int>{3, 2, 4}));
    EXPECT_EQ(productsOf(f.run(d, AgrupamentoEstoque::Fabricante, u"2"_s)), (QList<int>{2, 3}));
    EXPECT_EQ(productsOf(f.run(d, AgrupamentoEstoque::Classe, u"0"_s, 1)), (QList<int>{2}));
    EXPECT_EQ(productsOf(f.run(d, AgrupamentoEstoque::Classe, u"0"_s, 0)), (QList<int>{3, 4, 1}));

    // The window puts the list in the grouping's parameter and "0" in the two others.
    const SP_ERP_CONSINVENT_Args args = ArgumentosEstoqueValorData(
        {1, 1, AgrupamentoEstoque::Setor, u"2, 3"_s, 1, QDate(2024, 1, 31), 1});
    EXPECT_EQ(args.PCOD_SETOR, u"2, 3"_s);
    EXPECT_EQ(args.PCOD_CLASSE, u"0"_s);
    EXPECT_EQ(args.PCOD_FABRIC, u"0"_s);
    EXPECT_EQ(args.PORDEM, 1);
    EXPECT_EQ(args.PINC_ICM, 1);
    EXPECT_EQ(args.PDT_FIM, u"2024-01-31"_s);
    EXPECT_EQ(args.PCUSTO, 1);
    EXPECT_EQ(args.PMES_ANO, u"01/2024"_s);
    EXPECT_EQ(productsOf(SP_ERP_CONSINVENT(f.t.db(), {.PCOD_EMP = 1,
                                                      .PCOD_FIL = 1,
                                                      .PCOD_CLASSE = u"1"_s,
                                                      .PCOD_FABRIC = u"1"_s,
                                                      .PCOD_SETOR = u"0"_s,
                                                      .PINC_ICM = 2,
                                                      .PORDEM = 0,
                                                      .PDT_FIM = u"2024-01-31"_s,
                                                      .PCUSTO = 0,
                                                      .PMES_ANO = u"01/2024"_s})),
              (QList<int>{4})); // both lists apply
}

TEST(ValuedStockAtDate, AverageCostFromTheMonthsClosingOrTheLatestBefore)
{
    Fixture f;
    f.product(1, u"ARROZ"_s, 2, 1, 1, u"S"_s, 5);
    f.product(2, u"FEIJAO"_s, 2, 1, 1, u"S"_s, 8);
    f.product(3, u"MILHO"_s, 2, 1, 1, u"S"_s, 2);
    for (int p = 1; p <= 3; ++p)
        f.move(at(1, 10), 1, p, u"E"_s, 10);
    f.t.db().exec(u"INSERT INTO CE_FECHTO_ESTOQUE (COD_EMP, COD_FIL, COD_PROD, MES_ANO,"
                  " CUSTO_MEDIO) VALUES (1, 1, 1, '12/2023', 4.1), (1, 1, 1, '02/2024', 4.4),"
                  " (1, 1, 1, '03/2024', 9.9), (1, 1, 2, '11/2023', 7.25), (1, 2, 3, '02/2024',"
                  " 1.5)"_s);
    const db::RowSet average = f.run(QDate(2024, 2, 15), AgrupamentoEstoque::Classe, u"0"_s, 2, 1);
    ASSERT_EQ(productsOf(average), (QList<int>{1, 2, 3}));
    EXPECT_DOUBLE_EQ(average.value(0, u"VLR_COMPRA"_s).toDouble(), 4.4); // February's
    EXPECT_DOUBLE_EQ(average.value(0, u"SALDO_VLR"_s).toDouble(), 44.0);
    EXPECT_DOUBLE_EQ(average.value(1, u"VLR_COMPRA"_s).toDouble(), 7.25); // November's
    EXPECT_DOUBLE_EQ(average.value(2, u"VLR_COMPRA"_s).toDouble(), 2.0);  // never closed here
    const db::RowSet registered = f.run(QDate(2024, 2, 15));
    EXPECT_DOUBLE_EQ(registered.value(0, u"VLR_COMPRA"_s).toDouble(), 5.0);
}

TEST(ValuedStockAtDate, MalformedParametersAreRefused)
{
    Fixture f;
    f.product(1, u"ARROZ"_s, 2, 1, 1, u"S"_s, 5);
    // A valid call with one argument changed.
    const auto call = [&](const std::function<void(SP_ERP_CONSINVENT_Args &)> &change) {
        SP_ERP_CONSINVENT_Args args{.PCOD_EMP = 1,
                                    .PCOD_FIL = 1,
                                    .PCOD_CLASSE = u"0"_s,
                                    .PCOD_FABRIC = u"0"_s,
                                    .PCOD_SETOR = u"0"_s,
                                    .PINC_ICM = 2,
                                    .PORDEM = 0,
                                    .PDT_FIM = u"2024-01-31"_s,
                                    .PCUSTO = 1,
                                    .PMES_ANO = u"01/2024"_s};
        change(args);
        try {
            SP_ERP_CONSINVENT(f.t.db(), args);
        } catch (const Error &e) {
            return e.message();
        }
        return QString();
    };
    const struct {
        const char *caso;
        std::function<void(SP_ERP_CONSINVENT_Args &)> change;
        const char16_t *startsWith; // empty: accepted
    } casos[] = {
        {"valid", [](SP_ERP_CONSINVENT_Args &) {}, u""},
        {"injected list",
         [](SP_ERP_CONSINVENT_Args &a) { a.PCOD_SETOR = u"1, 2); DROP TABLE CE_PRODUTOS; --"_s; },
         u"Parâmetro de lista inválido: 1, 2); DROP"},
        {"spaced list", [](SP_ERP_CONSINVENT_Args &a) { a.PCOD_CLASSE = u"1 2"_s; },
         u"Parâmetro de lista inválido"},
        {"day first", [](SP_ERP_CONSINVENT_Args &a) { a.PDT_FIM = u"31/01/2024"_s; },
         u"Data de posição inválida"},
        {"month 13", [](SP_ERP_CONSINVENT_Args &a) { a.PMES_ANO = u"13/2024"_s; },
         u"Mês e ano inválidos"},
        {"situation 3", [](SP_ERP_CONSINVENT_Args &a) { a.PINC_ICM = 3; }, u"Situação inválida"},
        {"order 3", [](SP_ERP_CONSINVENT_Args &a) { a.PORDEM = 3; }, u"Ordem inválida"},
        {"cost 2", [](SP_ERP_CONSINVENT_Args &a) { a.PCUSTO = 2; }, u"Custo inválido"},
        {"no branch", [](SP_ERP_CONSINVENT_Args &a) { a.PCOD_FIL = 0; },
         u"Empresa ou filial não informada."},
    };
    for (const auto &c : casos) {
        const QString message = call(c.change);
        const QString expected = QString::fromUtf16(c.startsWith);
        if (expected.isEmpty())
            EXPECT_EQ(message, QString()) << c.caso;
        else
            EXPECT_TRUE(message.startsWith(expected)) << c.caso << ": " << message.toStdString();
    }
    EXPECT_EQ(f.t.db().scalar(u"SELECT COUNT(*) FROM CE_PRODUTOS"_s).toInt(), 1);
}

TEST(ValuedStockAtDate, LayoutPerGrouping)
{
    Fixture f;
    f.product(1, u"ARROZ"_s, 2, 1, 1, u"S"_s, 5.5, 1, 1.02, 6);
    f.product(2, u"FEIJAO"_s, 2, 3, 2, u"N"_s, 8, 1, 1, 0);
    f.product(3, u"REFRIGERANTE"_s, 1, 2, 2, u"S"_s, 3, 2, 2.5, 0);
    f.move(at(1, 10), 1, 1, u"E"_s, 30);
    f.move(at(1, 10), 1, 2, u"E"_s, 4);
    f.move(at(1, 10), 1, 3, u"E"_s, 12);
    CabecalhoEstoqueValorData c;
    c.filial = u"001-MATRIZ"_s;
    c.situacao = u"Ambos"_s;
    c.data = QDate(2024, 1, 31);
    c.custo = u"Cadastro Produto"_s;
    c.emissao = QDateTime(QDate(2024, 2, 1), QTime(8, 0));
    const QStringList t = texts(ImprimeEstoqueValorData(f.run(c.data), c));
    for (const QString &expected : {u"Estoque Valorizado na Data por Classe"_s,
                                    u"Filial   : 001-MATRIZ"_s,
                                    u"Situação : Ambos"_s,
                                    u"Posição em : 31/01/2024"_s,
                                    u"Custo : Cadastro Produto"_s,
                                    u"Produto"_s,
                                    u"Volumes"_s,
                                    u"Peso Bruto"_s,
                                    u"Peso Líquido"_s,
                                    u"Quantidade"_s,
                                    u"Unid. Venda"_s,
                                    u"Vr. Compra"_s,
                                    u"Valor Total"_s,
                                    u"Ativo"_s,
                                    u"BEBIDAS"_s,
                                    u"CEREAIS"_s,
                                    u"30,000"_s,
                                    u"5,000"_s,
                                    u"30,600"_s,
                                    u"165,00"_s,
                                    u"197,00"_s,
                                    u"Total Registros:"_s,
                                    u"Total Peso Bruto:"_s,
                                    u"Total Peso Líquido:"_s,
                                    u"Total Volumes:"_s,
                                    u"Valor Total:"_s,
                                    u"233,00"_s,
                                    u"64,600"_s})
        EXPECT_TRUE(t.contains(expected)) << expected.toStdString();
    EXPECT_EQ(t.count(u"Total Registros:"_s), 3);

    c.ordem = AgrupamentoEstoque::Setor;
    EXPECT_TRUE(texts(ImprimeEstoqueValorData(f.run(c.data, c.ordem), c))
                    .contains(u"Estoque Valorizado na Data por Setor de Estoque"_s));
    c.ordem = AgrupamentoEstoque::Fabricante;
    const QStringList m = texts(ImprimeEstoqueValorData(f.run(c.data, c.ordem), c));
    EXPECT_TRUE(m.contains(u"Estoque Valorizado na Data por Fabricante"_s));
    EXPECT_TRUE(m.contains(u"ALFA"_s));
    EXPECT_TRUE(m.contains(u"BETA"_s));
}
