// The rows of the sales analyses centre: one per order item of the period, branch, situations
// and cancelled-item choice, the computed figures, the date-derived texts and the stored
// taxes, every item with its registers; the period read through a date index.
#include "reports/analise_vendas_dados.h"

#include "framework/db/statement_recorder.h"
#include "framework/db/statistics.h"
#include "framework/db/transaction.h"
#include "framework/testing/large_tables.h"
#include "framework/testing/postgres_plan.h"
#include "framework/testing/statement_plans.h"
#include "logistics/logistics_schema.h"
#include "pricing/pricing_schema.h"
#include "reports/tests/vendas_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

using namespace tarvo;
using namespace tarvo::reports;
using namespace Qt::StringLiterals;

namespace {

struct AnaliseVendasDados : ::testing::Test, reports::testing::VendasFixture {
    AnaliseVendasDados()
        : VendasFixture({app::registerAppSchema, commercial::registerCommercialSchema,
                         stock::registerStockSchema, sales::registerSalesSchema,
                         purchasing::registerPurchasingSchema, pricing::registerPricingSchema,
                         logistics::registerLogisticsSchema, reports::registerReportsSchema})
    {
        db.exec(u"INSERT INTO CE_PRODUTOS (COD_EMP, COD_PROD, DESCRICAO, PESO_LIQ, PESO_BRUTO)"
                " VALUES (1, 1, 'ARROZ 5KG', 5, 5.2)"_s);
        // 1 finalised in March, 2 open, 3 in separation, 4 in April, 5 branch 2, 6 company 2.
        pedido({.codigo = 1, .data = dia(10, 3, QTime(9, 0)), .itens = 0});
        pedido({.codigo = 2, .data = dia(11), .situacao = u"A"_s, .itens = 0});
        pedido({.codigo = 3, .data = dia(12), .situacao = u"S"_s, .itens = 0});
        pedido({.codigo = 4, .data = dia(1, 4), .itens = 0});
        pedido({.codigo = 5, .data = dia(13), .filial = 2, .itens = 0});
        pedido({.codigo = 6, .data = dia(13), .empresa = 2, .itens = 0});
        db.exec(u"INSERT INTO PV_PED_ITEM (COD_EMP, COD_PED, ITEM, COD_PROD, QTD, QTD_SOLIC,"
                " VR_UNIT, VR_TOTAL, VR_CUSTO, VR_VENDA_ORIG, FATOR_QTD, PE_QTD, CANCELADO) VALUES"
                " (1, 1, 1, '1', 8, 10, 20, 160, 12, 22, 2, 4, 'N'),"
                " (1, 1, 2, '1', 0, 3, 20, 0, 12, 22, 1, 0, 'S'),"
                " (1, 2, 1, '1', 1, 1, 20, 20, 12, 20, 1, 0, 'N'),"
                " (1, 3, 1, '1', 1, 1, 20, 20, 12, 20, 1, 0, 'N'),"
                " (1, 4, 1, '1', 1, 1, 20, 20, 12, 20, 1, 0, 'N'),"
                " (1, 5, 1, '1', 1, 1, 20, 20, 12, 20, 1, 0, 'N'),"
                " (2, 6, 1, '1', 1, 1, 20, 20, 12, 20, 1, 0, 'N')"_s);
        db.exec(u"UPDATE PV_PEDIDO SET PERC_DESC_TOTAL = 5, DT_HR_GERACAONF = ? WHERE COD_PED = 1"_s,
                {dia(10, 3, QTime(17, 45, 30))});
        db.exec(u"INSERT INTO PV_PED_ITEM_IMPOSTO (COD_EMP, COD_PED, ITEM, VR_IPI, VR_ICMS_ST)"
                " VALUES (1, 1, 1, 3.5, 7.25)"_s);
    }
    PRC_ERP_ANALISE_VENDAS_Args args() const
    {
        return {.PCOD_EMP = 1, .PDT_INI = QDate(2024, 3, 1), .PDT_FIM = QDate(2024, 3, 31),
                .PPED_FINALIZADO = u"F"_s};
    }
    static QList<int> pedidos(const db::RowSet &r)
    {
        QList<int> out;
        for (qsizetype i = 0; i < r.size(); ++i)
            out << r.value(i, u"COD_PED"_s).toInt();
        return out;
    }
};

// PostgreSQL's plan of the statement as its first run bound it. EXPLAIN takes no bound values:
// they are written in (whole numbers, dates and letters here).
QStringList explica(db::Database &db, const db::RecordedStatement &st)
{
    QString sql = st.sql;
    for (const QVariant &v : st.firstValues) {
        const QString literal =
            v.isNull() ? u"NULL"_s
            : v.typeId() == QMetaType::QDateTime
                ? u"'"_s + v.toDateTime().toString(u"yyyy-MM-dd HH:mm:ss"_s) + u"'"_s
            : v.typeId() == QMetaType::QString ? u"'"_s + v.toString() + u"'"_s
                                               : v.toString();
        sql.replace(sql.indexOf(u'?'), 1, literal);
    }
    QSqlQuery q = db.exec(u"EXPLAIN "_s + sql);
    QStringList plano;
    while (q.next())
        plano << q.value(0).toString();
    return plano;
}

} // namespace

TEST_F(AnaliseVendasDados, EightySevenFieldsOverTheColumnsInOrderAndTheBranch)
{
    const QList<report::PivotField> campos = CamposAnaliseVendas();
    ASSERT_EQ(campos.size(), 87);
    EXPECT_EQ(campos.first().id, u"dbpvtAtividade"_s);
    EXPECT_EQ(campos.last().id, u"dbpvtVrST"_s);
    EXPECT_EQ(campos.last().caption, u"IMP-Vr.ST"_s);
    const db::RowSet r = PRC_ERP_ANALISE_VENDAS(db, args());
    EXPECT_EQ(r.columns, ColunasAnaliseVendas() + QStringList{u"COD_DIV"_s});
    for (const report::PivotField &f : campos)
        EXPECT_FALSE(f.visible) << f.id.toStdString();
}

TEST_F(AnaliseVendasDados, ThePeriodBranchSituationsAndCancelledItemsChooseTheRows)
{
    struct Caso {
        const char *nome;
        std::function<void(PRC_ERP_ANALISE_VENDAS_Args &)> muda;
        QList<int> pedidos;
    };
    const QList<Caso> casos{
        {"finalised, live items", [](auto &) {}, {1, 5}},
        {"branch 2", [](auto &a) { a.PCOD_DIV = 2; }, {5}},
        {"open and separation bound", [](auto &a) {
             a.PPED_FINALIZADO = QVariant();
             a.PPED_ABERTO = u"A"_s;
             a.PPED_SEPARACAO = u"S"_s;
         }, {2, 3}},
        {"cancelled items only", [](auto &a) { a.PITENS_CANC = u"S"_s; }, {1}},
        {"both", [](auto &a) { a.PITENS_CANC = u"A"_s; }, {1, 1, 5}},
        {"no situation", [](auto &a) { a.PPED_FINALIZADO = QVariant(); }, {}},
        {"a quote in a letter stays a value", [](auto &a) { a.PPED_FINALIZADO = u"F') OR ('1'='1"_s; }, {}},
    };
    for (const Caso &c : casos) {
        PRC_ERP_ANALISE_VENDAS_Args a = args();
        c.muda(a);
        EXPECT_EQ(pedidos(PRC_ERP_ANALISE_VENDAS(db, a)), c.pedidos) << c.nome;
    }
}

TEST_F(AnaliseVendasDados, TheComputedFiguresOfAnItem)
{
    const db::RowSet r = PRC_ERP_ANALISE_VENDAS(db, args());
    ASSERT_GE(r.size(), 1);
    const auto v = [&](const char *c) { return r.value(0, QString::fromLatin1(c)); };
    EXPECT_DOUBLE_EQ(v("VR_PEDIDO").toDouble(), 160);
    EXPECT_DOUBLE_EQ(v("VR_CUSTO").toDouble(), 96);
    EXPECT_DOUBLE_EQ(v("LUCRO_BRUTO").toDouble(), 64);
    EXPECT_DOUBLE_EQ(v("VR_VENDA_ORIG").toDouble(), 220);
    EXPECT_DOUBLE_EQ(v("VR_ORIG_MENOS_FAT").toDouble(), 60);
    EXPECT_DOUBLE_EQ(v("VR_DESC_TOTAL").toDouble(), 8);
    EXPECT_DOUBLE_EQ(v("QTD_CORTE").toDouble(), 2);
    EXPECT_DOUBLE_EQ(v("QTD_FATOR").toDouble(), 16);
    EXPECT_DOUBLE_EQ(v("QTD_PE").toDouble(), 2);
    EXPECT_DOUBLE_EQ(v("QTD_PE_SOLIC").toDouble(), 2.5);
    EXPECT_DOUBLE_EQ(v("PESO_LIQ").toDouble(), 40);
    EXPECT_DOUBLE_EQ(v("VR_IPI").toDouble(), 3.5);
    EXPECT_DOUBLE_EQ(v("VR_ICMS_ST").toDouble(), 7.25);
    EXPECT_EQ(v("STATUS_ITEM").toString(), u"ATIVO"_s);
    EXPECT_EQ(v("STATUS_PED").toString(), u"FINALIZADO"_s);
    EXPECT_EQ(v("CANAL_VENDA").toString(), u"ERP"_s);
    EXPECT_EQ(v("PRODUTO").toString(), u"1-ARROZ 5KG"_s);
    EXPECT_EQ(v("FILIAL").toString(), u"1-MATRIZ"_s);
    EXPECT_EQ(v("VENDEDOR").toString(), u"5-ANA"_s);
    EXPECT_EQ(v("ANO").toInt(), 2024);
    EXPECT_EQ(v("MES_ANO").toString(), u"03/2024"_s);
    EXPECT_EQ(v("DATA_FINALIZACAO").toString(), u"10/03/2024"_s);
    EXPECT_EQ(v("HORA_FINALIZACAO").toString(), u"17:45:30"_s);
    EXPECT_EQ(v("COD_DIV").toInt(), 1);
    EXPECT_TRUE(r.value(1, u"QTD_PE"_s).isNull()) << "no shipping pack";
}

TEST_F(AnaliseVendasDados, ThePeriodIsReadThroughADateIndex)
{
    db::StatementRecorder gravador;
    db.setStatementRecorder(&gravador);
    for (const int tipo : {0, 1}) {
        PRC_ERP_ANALISE_VENDAS_Args a = args();
        a.PTIPO_DATA = tipo;
        PRC_ERP_ANALISE_VENDAS(db, a);
    }
    db.setStatementRecorder(nullptr);
    // The items' taxes are read with the period's orders: a table as big as the items.
    QStringList grandes = tarvo::testing::LargeTables();
    grandes << u"PV_PED_ITEM_IMPOSTO"_s;
    for (const tarvo::testing::PlanScan &s :
         tarvo::testing::ScansOfBigTables(db, gravador.statements(), grandes))
        ADD_FAILURE() << "reads " << s.table.toStdString() << " whole ("
                      << s.planLine.toStdString() << ")";
}

// A company that started after the statistics were gathered: the planner takes its items for
// a row or two, and a join of the period's orders to their items read all of them again for
// each order, bounded by the company alone. The items and their taxes are read by the orders'
// whole keys, with those statistics and with none.
TEST_F(AnaliseVendasDados, ANewCompanysItemsAreReadByTheirOrdersKeys)
{
    tarvo::testing::FillAnotherCompany(db);
    db::updateStatistics(db);
    for (const int codigo : {7, 8, 9})
        pedido({.codigo = codigo, .data = dia(codigo), .empresa = 3, .itens = 2,
                .entrega = dia(codigo)});
    db.exec(u"INSERT INTO PV_PED_ITEM_IMPOSTO (COD_EMP, COD_PED, ITEM, VR_IPI) VALUES (3, 8, 2, 1.5)"_s);
    db::StatementRecorder gravador;
    db.setStatementRecorder(&gravador);
    for (const int tipo : {0, 1}) {
        PRC_ERP_ANALISE_VENDAS_Args a = args();
        a.PCOD_EMP = 3;
        a.PTIPO_DATA = tipo;
        a.PITENS_CANC = tipo ? u"A"_s : u"N"_s;
        const db::RowSet r = PRC_ERP_ANALISE_VENDAS(db, a);
        EXPECT_EQ(pedidos(r), (QList<int>{7, 7, 8, 8, 9, 9}));
        EXPECT_DOUBLE_EQ(r.value(3, u"VR_IPI"_s).toDouble(), 1.5);
    }
    db.setStatementRecorder(nullptr);
    for (const tarvo::testing::PlanScan &s :
         tarvo::testing::ScansWhenFresh(db, gravador.statements()))
        ADD_FAILURE() << "reads " << s.table.toStdString() << " whole ("
                      << s.planLine.toStdString() << ")\n  "
                      << tarvo::testing::OneLine(s.sql).toStdString();
    if (db.engine() != db::Engine::Postgres)
        return; // SQLite looks the items up by their key whatever it knows of the company
    // The plans as the statistics stand: the items (or their taxes) read again for each order
    // show as a join's filter over the company's rows.
    int leiturasDeItens = 0;
    for (const db::RecordedStatement &st : gravador.statements()) {
        if (!st.sql.contains(u"JOIN PV_PED_ITEM I"_s) && !st.sql.contains(u"JOIN PV_PED_ITEM_IMPOSTO IM"_s))
            continue;
        ++leiturasDeItens;
        const QStringList plano = explica(db, st);
        EXPECT_FALSE(plano.join(u'\n').contains(u"Join Filter"_s))
            << plano.join(u'\n').toStdString() << "\n  "
            << tarvo::testing::OneLine(st.sql).toStdString();
    }
    EXPECT_EQ(leiturasDeItens, 4);
}

TEST_F(AnaliseVendasDados, EachItemCarriesItsRegisters)
{
    db.exec(u"INSERT INTO TATIVIDADES (COD_EMP, COD_ATIV, DESCRICAO) VALUES (1, 3, 'MERCEARIA')"_s);
    db.exec(u"UPDATE TCLIENTES SET ATIVIDADE = 3, UF = 'SP' WHERE COD_EMP = 1 AND COD_CLI = 10"_s);
    db.exec(u"INSERT INTO CE_CLASSES (COD_EMP, COD_CLASSES, DESCRICAO) VALUES (1, 4, 'SECOS')"_s);
    produto(2, u"FEIJAO 1KG"_s, 4);
    db.exec(u"INSERT INTO CC_DEPTOS (COD_EMP, ID_DEPTO, DESCRICAO) VALUES (1, 6, 'ALIMENTOS')"_s);
    // Product 1's department at branch 1 only.
    db.exec(u"INSERT INTO CE_PRODUTOS_FILIAL (COD_EMP, COD_FIL, COD_PROD, ID_DEPTO) VALUES"
            " (1, 1, 1, 6)"_s);
    db.exec(u"INSERT INTO SUPERVISOR_VENDAS (COD_EMP, COD_SUP_VDA, NOME) VALUES (1, 8, 'SUPER')"_s);
    db.exec(u"UPDATE VD_VENDEDOR SET COD_SUP_VDA = 8 WHERE COD_EMP = 1 AND COD_VEND = 5"_s);
    db.exec(u"INSERT INTO VD_LISTAPRECO (COD_EMP, COD_LSTPRC, DESCRICAO) VALUES (1, 'L1', 'VAREJO')"_s);
    db.exec(u"INSERT INTO TCPG (COD_EMP, COD_PAGTO, DESCRICAO) VALUES (1, 30, '30 DIAS')"_s);
    db.exec(u"UPDATE PV_PEDIDO SET COD_PAGTO = 30 WHERE COD_EMP = 1 AND COD_PED = 1"_s);
    db.exec(u"INSERT INTO PV_PED_ITEM (COD_EMP, COD_PED, ITEM, COD_PROD, QTD, COD_LSTPRC) VALUES"
            " (1, 1, 3, '2', 2, 'L1'), (1, 1, 4, 'X9', 1, NULL), (1, 5, 2, '1', 1, NULL)"_s);
    const db::RowSet r = PRC_ERP_ANALISE_VENDAS(db, args());
    ASSERT_EQ(pedidos(r), (QList<int>{1, 1, 1, 5, 5}));
    const auto v = [&](qsizetype row, const char *c) {
        return r.value(row, QString::fromLatin1(c)).toString();
    };
    struct Caso {
        qsizetype linha;
        const char *coluna;
        QString esperado;
    };
    const QList<Caso> casos{
        {0, "ATIVIDADE", u"MERCEARIA"_s},     {2, "ATIVIDADE", u"MERCEARIA"_s},
        {0, "UF", u"SP"_s},                   {0, "DEPARTAMENTO", u"ALIMENTOS"_s},
        {1, "DEPARTAMENTO", QString()},       {3, "DEPARTAMENTO", QString()},
        {1, "CLASSE", u"SECOS"_s},            {1, "PRODUTO", u"2-FEIJAO 1KG"_s},
        {2, "PRODUTO", u"X9-"_s},             {2, "CLASSE", QString()},
        {0, "SUPERVISOR", u"SUPER"_s},        {3, "SUPERVISOR", u"SUPER"_s},
        {1, "LISTA_PRECO", u"VAREJO"_s},      {0, "LISTA_PRECO", QString()},
        {0, "CPG", u"30 DIAS"_s},             {3, "CPG", QString()},
        {0, "TIPO_MOVTO", u"1-VENDA NORMAL"_s}, {3, "FILIAL", u"2-FILIAL SUL"_s},
        {4, "VR_IPI", QString()},             {0, "VR_IPI", u"3.5"_s},
    };
    for (const Caso &c : casos)
        if (c.esperado.isNull())
            EXPECT_TRUE(r.value(c.linha, QString::fromLatin1(c.coluna)).isNull())
                << c.linha << " " << c.coluna;
        else
            EXPECT_EQ(v(c.linha, c.coluna), c.esperado) << c.linha << " " << c.coluna;
    EXPECT_TRUE(r.value(2, u"PESO_LIQ"_s).isNull()) << "no product";
    EXPECT_DOUBLE_EQ(r.value(1, u"QTD"_s).toDouble(), 2);
}

// The customers and products the period's items name, read apart by their codes: through an
// index, by the codes' key range where statistics tell the key apart, never as a read of the
// whole table nor once per code. On a database whose statistics were never gathered (a restore,
// a bulk import) PostgreSQL takes a table for about a row a page; a hundred codes in one
// statement then looked dearer to it than a hash of one read of the whole catalogue, or of the
// whole customer file, which it ran for every analysis.
TEST_F(AnaliseVendasDados, TheRegistersAreReadByTheirKeysWithAndWithoutStatistics)
{
    // Another company's 20,000 customers and products: tables of some hundred pages.
    for (const char *sql :
         {"INSERT INTO TCLIENTES (COD_EMP, COD_CLI, PESSOA_FJ, RAZAO_SOCIAL, UF) SELECT 9, I, 'J',"
          " 'OUTRO', 'SP' FROM N",
          "INSERT INTO CE_PRODUTOS (COD_EMP, COD_PROD, DESCRICAO, UNID) SELECT 9, I, 'OUTRO', 'UN'"
          " FROM N"})
        db.exec(u"WITH RECURSIVE N(I) AS (SELECT 1 UNION ALL SELECT I + 1 FROM N WHERE I < 20000) "_s +
                QString::fromLatin1(sql));
    // 60 orders of 60 customers, each of two products of its own.
    constexpr int kPedidos = 60;
    for (int k = 0; k < kPedidos; ++k) {
        cliente(20 + k, u"CLIENTE %1"_s.arg(20 + k), u"J"_s, u"N"_s, u"ISENTO"_s);
        pedido({.codigo = 20 + k, .data = dia(20), .cliente = 20 + k, .itens = 0});
        for (int i = 1; i <= 2; ++i) {
            produto(2 * k + i + 1, u"PRODUTO %1"_s.arg(2 * k + i + 1), 0);
            item(20 + k, i, 2 * k + i + 1, 1, 10);
        }
    }
    const auto le = [&] {
        db::StatementRecorder gravador;
        db.setStatementRecorder(&gravador);
        const db::RowSet r = PRC_ERP_ANALISE_VENDAS(db, args());
        db.setStatementRecorder(nullptr);
        // The fixture's orders 1 and 5 first.
        EXPECT_EQ(r.size(), 2 + 2 * kPedidos);
        for (qsizetype i = 2; i < r.size(); ++i) {
            const int pedido = r.value(i, u"COD_PED"_s).toInt();
            const int produto = 2 * (pedido - 20) + 2 + int(i % 2);
            EXPECT_EQ(r.value(i, u"RAZAO_SOCIAL"_s).toString(), u"CLIENTE %1 LTDA"_s.arg(pedido));
            EXPECT_EQ(r.value(i, u"PRODUTO"_s).toString(), u"%1-PRODUTO %1"_s.arg(produto));
        }
        return gravador.statements();
    };
    // PostgreSQL's plans as the statistics stand (SQLite looks an IN list beside the company up
    // by the key): each read of the registers' tables is an index's, by the code where
    // `porCodigo`; never a read of the whole table.
    const auto porChave = [&](const std::vector<db::RecordedStatement> &comandos, bool porCodigo) {
        if (db.engine() != db::Engine::Postgres)
            return;
        int leituras = 0;
        for (const db::RecordedStatement &st : comandos)
            for (const auto &[tabela, codigo] : {std::pair{u"tclientes"_s, u"cod_cli"_s},
                                                 std::pair{u"ce_produtos"_s, u"cod_prod"_s}}) {
                if (!st.sql.contains(u"FROM "_s + tabela.toUpper() + u' '))
                    continue;
                ++leituras;
                const QStringList plano = explica(db, st);
                for (qsizetype i = 0; i < plano.size(); ++i) {
                    if (!plano[i].contains(u" on "_s + tabela + u' '))
                        continue;
                    EXPECT_TRUE(plano[i].contains(u"Index Scan"_s) && i + 1 < plano.size() &&
                                plano[i + 1].contains(u"Index Cond"_s) &&
                                (!porCodigo || plano[i + 1].contains(codigo)))
                        << plano.join(u'\n').toStdString() << "\n  "
                        << tarvo::testing::OneLine(st.sql).toStdString();
                }
            }
        EXPECT_GE(leituras, 2);
    };
    const auto dosCadastros = [](const std::vector<db::RecordedStatement> &comandos) {
        std::vector<db::RecordedStatement> cadastros;
        for (const db::RecordedStatement &st : comandos)
            if (st.sql.contains(u"FROM TCLIENTES "_s) || st.sql.contains(u"FROM CE_PRODUTOS "_s))
                cadastros.push_back(st);
        return cadastros;
    };
    // And as the guard plans them (the registers' reads also with every index believed empty,
    // where any index led by the company looks as good as the key: none may run once per code).
    const auto semVarredura = [&](const std::vector<db::RecordedStatement> &comandos) {
        for (const std::vector<tarvo::testing::PlanScan> &scans :
             {tarvo::testing::ScansOfBigTables(db, comandos),
              tarvo::testing::ScansWhenFresh(db, comandos),
              tarvo::testing::ScansPerRowWhenFresh(db, dosCadastros(comandos))})
            tarvo::testing::ReportScans(scans);
    };
    semVarredura(le());
    // With statistics: the fixture's period holds nearly all its orders, so only the registers'
    // reads are judged here.
    db::updateStatistics(db);
    const std::vector<db::RecordedStatement> cadastros = dosCadastros(le());
    semVarredura(cadastros);
    porChave(cadastros, true);
    {
        // As the benchmark plans a database never analysed: no column statistics and the tables'
        // sizes unknown, their indexes as the last analysis left them (rolled back at the end).
        db::Transaction tx(db);
        if (db.engine() == db::Engine::Postgres) {
            db.exec(u"DELETE FROM pg_statistic WHERE starelid IN (SELECT c.oid FROM pg_class c"
                    " JOIN pg_namespace n ON n.oid = c.relnamespace WHERE n.nspname ="
                    " current_schema())"_s);
            db.exec(u"UPDATE pg_class SET reltuples = -1, relpages = 0 WHERE relkind = 'r' AND"
                    " relnamespace = CAST(current_schema() AS regnamespace)"_s);
        }
        porChave(le(), false);
    }
}

// A real company's products and their branch rows that were never analysed (restored,
// imported): PostgreSQL takes the branch rows for a few hundred and reads them whole against a
// hash of the period's products, on every analysis. Their statistics are gathered before the
// first analysis reads them, which then reads each product's rows by its key, also in the plan
// kept after the fifth run; the next analysis gathers nothing. 60 products: for a few hundred,
// a table of this size analysed is rightly read whole.
TEST_F(AnaliseVendasDados, BranchRowsNeverAnalysedAreReadByTheKeys)
{
    const QString n =
        u"WITH RECURSIVE N(I) AS (SELECT 1 UNION ALL SELECT I + 1 FROM N WHERE I < ?) "_s;
    db.exec(n + u"INSERT INTO CE_PRODUTOS (COD_EMP, COD_PROD, DESCRICAO) SELECT 1, I + 100,"
                " 'PRODUTO' FROM N"_s,
            {30000});
    db.exec(n + u"INSERT INTO CE_PRODUTOS_FILIAL (COD_EMP, COD_FIL, COD_PROD, ID_DEPTO) SELECT 1,"
                " 1 + I % 2, I + 100 - I % 2, 6 FROM N"_s,
            {30000});
    db.exec(u"INSERT INTO CC_DEPTOS (COD_EMP, ID_DEPTO, DESCRICAO) VALUES (1, 6, 'ALIMENTOS')"_s);
    constexpr int kProdutos = 60;
    for (int k = 0; k < kProdutos; ++k) {
        pedido({.codigo = 20 + k, .data = dia(20), .itens = 0});
        item(20 + k, 1, 1000 + 2 * k, 1, 10);
    }
    const auto le = [&] {
        db::StatementRecorder gravador;
        db.setStatementRecorder(&gravador);
        const db::RowSet r = PRC_ERP_ANALISE_VENDAS(db, args());
        db.setStatementRecorder(nullptr);
        // The fixture's orders 1 and 5 first.
        EXPECT_EQ(r.size(), 2 + kProdutos);
        for (qsizetype i = 2; i < r.size(); ++i)
            EXPECT_EQ(r.value(i, u"DEPARTAMENTO"_s).toString(), u"ALIMENTOS"_s) << i;
        return gravador.statements();
    };
    const std::vector<db::RecordedStatement> primeira = le();
    tarvo::testing::ReportScans(tarvo::testing::ReadsOfRecordedNotThroughIndexes(
        db, primeira, u"ce_produtos_filial"_s,
        {u"ce_produtos_filial_prod"_s, u"ce_produtos_filial_pkey"_s}));
    EXPECT_EQ(tarvo::testing::AnalyseStatements(primeira), db.engine() == db::Engine::Postgres ? 1 : 0);
    EXPECT_EQ(tarvo::testing::AnalyseStatements(le()), 0);
}
