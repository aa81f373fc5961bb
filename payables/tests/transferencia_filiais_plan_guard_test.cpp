// The branch transfer's list over a small company never analysed, and again analysed: one
// supplier's 300 paid titles of two instalments. Each instalment must be read by its title's
// key, not the supplier's instalments once per title, in the first run's plan and in the plan
// PostgreSQL keeps after the fifth.

#include "payables/tests/transferencia_filiais_fixture.h"

#include "framework/db/statement_recorder.h"
#include "framework/db/statistics.h"
#include "framework/db/transaction.h"
#include "framework/testing/statement_plans.h"
#include "payables/tests/fornecedores_da_empresa.h"

#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlField>
#include <QSqlQuery>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <stdexcept>

using namespace tarvo;
using namespace Qt::StringLiterals;
using tarvo::payables::testing::Transferencia;

namespace {

constexpr int kTitulos = 300;

// Titles 1001.. of supplier 77, two instalments each, paid in batch 10 (form 5, for branch 2).
void umaEmpresaPequena(db::Database &db)
{
    db::Transaction tx(db);
    const QString n = u"WITH RECURSIVE N (X) AS (SELECT 1 UNION ALL SELECT X + 1 FROM N"
                      " WHERE X < ?) "_s;
    db.exec(n + u"INSERT INTO CP_TITULOS (COD_EMP, COD_FORN, TITULO, TIPO_TITULO, COD_DIV,"
                " DT_EMISSAO, VR_TOTAL, FLAG, DOC, ESPECIE, SERIE, FPG, SITUACAO) SELECT 1, 77,"
                " X + 1000, 'NF', 1, ?, 200, 'F', X + 1000, 'DUP', '1', 1, 'F' FROM N"_s,
            {kTitulos, QDate(2026, 11, 20)});
    for (int parcela : {1, 2}) {
        db.exec(n + u"INSERT INTO CP_PARCELAS (COD_EMPR, COD_FORN, COD_TITULO, TIPO, PARCELA,"
                    " VR_PARCELA, DT_VENCTO, DT_PAGTO, VR_PAGO) SELECT 1, 77, X + 1000, 'NF', ?,"
                    " 100, ?, ?, 100 FROM N"_s,
                {kTitulos, parcela, QDate(2026, 12, parcela), QDate(2026, 12, 5)});
        db.exec(n + u"INSERT INTO CP_RECEBIMENTO_PARCELAS (COD_EMP, COD_FIL, TITULO, TIPO,"
                    " PARCELA, COD_FORN, LOTE, FLAG) SELECT 1, 1, X + 1000, 'NF', ?, 77, 10, 'F'"
                    " FROM N"_s,
                {kTitulos, parcela});
    }
    tx.commit();
}

// The rows PostgreSQL visits in each table running the statement with its first values (rows
// kept and removed, times the loops that read them), in the plan made for those values or in
// the generic one.
QHash<QString, double> rowsVisited(db::Database &db, const db::RecordedStatement &st,
                                   bool generic)
{
    QString sql;
    int n = 0;
    bool literal = false;
    for (const QChar ch : st.sql) {
        if (ch == u'\'')
            literal = !literal;
        sql += ch == u'?' && !literal ? u"$"_s + QString::number(++n) : QString(ch);
    }
    QStringList values;
    for (const QVariant &v : st.firstValues) {
        QSqlField field(QString(), v.metaType());
        field.setValue(v);
        values << db.qt().driver()->formatValue(field);
    }
    QSqlQuery q(db.qt());
    const auto run = [&q](const QString &text) {
        if (!q.exec(text))
            throw std::runtime_error(q.lastError().text().toStdString());
    };
    run(generic ? u"SET plan_cache_mode = force_generic_plan"_s
                : u"SET plan_cache_mode = force_custom_plan"_s);
    run(u"PREPARE tarvo_lista_transferencia AS "_s + sql);
    run(u"EXPLAIN (ANALYZE, TIMING OFF, FORMAT JSON) EXECUTE tarvo_lista_transferencia ("_s +
        values.join(u", "_s) + u")"_s);
    q.next();
    const QJsonArray plan = QJsonDocument::fromJson(q.value(0).toString().toUtf8()).array();
    run(u"DEALLOCATE tarvo_lista_transferencia"_s);
    run(u"RESET plan_cache_mode"_s);
    QHash<QString, double> visited;
    const std::function<void(const QJsonObject &)> walk = [&](const QJsonObject &node) {
        if (node.contains(u"Relation Name"_s))
            visited[node.value(u"Relation Name"_s).toString().toUpper()] += (node.value(u"Actual Rows"_s).toDouble() +
                        node.value(u"Rows Removed by Filter"_s).toDouble() +
                        node.value(u"Rows Removed by Index Recheck"_s).toDouble()) *
                       node.value(u"Actual Loops"_s).toDouble();
        for (const QJsonValue &child : node.value(u"Plans"_s).toArray())
            walk(child.toObject());
    };
    walk(plan.at(0).toObject().value(u"Plan"_s).toObject());
    return visited;
}

// SQLite's plan lines that read the instalments without the title's number in the index.
QStringList instalmentReadsWithoutTheTitle(db::Database &db, const db::RecordedStatement &st)
{
    QSqlQuery plan = db.exec(u"EXPLAIN QUERY PLAN "_s + st.sql, st.firstValues);
    QStringList out;
    while (plan.next()) {
        const QString line = plan.value(3).toString();
        if (line.contains(u" P "_s) && !line.contains(u"COD_TITULO=?"_s))
            out << line;
    }
    return out;
}

} // namespace

TEST(GuardaPlanosTransferenciaFiliais, TheListOfASmallCompanyReadsEachTitlesInstalmentsByItsKey)
{
    Transferencia f;
    umaEmpresaPequena(f.origem);
    db::StatementRecorder gravador;
    const QStringList grandes{u"CP_TITULOS"_s, u"CP_PARCELAS"_s, u"CP_RECEBIMENTO_PARCELAS"_s};
    for (const bool analisada : {false, true}) {
        SCOPED_TRACE(analisada ? "analysed" : "never analysed");
        if (analisada && f.origem.engine() == db::Engine::Postgres)
            f.origem.exec(u"ANALYZE"_s);
        gravador.clear();
        f.origem.setStatementRecorder(&gravador);
        const QList<payables::ParcelaTransferir> l = f.lista();
        f.origem.setStatementRecorder(nullptr);
        ASSERT_EQ(l.size(), 3 + 2 * kTitulos);
        EXPECT_EQ(std::count_if(l.begin(), l.end(),
                                [](const payables::ParcelaTransferir &p) {
                                    return p.TITULO > 1000 && p.PARCELA <= 2;
                                }),
                  2 * kTitulos);
        ASSERT_EQ(gravador.statements().size(), 1u);
        const db::RecordedStatement &st = gravador.statements().front();
        if (f.origem.engine() == db::Engine::Postgres) {
            // Each listed instalment's rows once, and the open ones of its title: never the
            // supplier's 600 instalments or the batch's payments for each of its titles.
            for (const bool generica : {false, true}) {
                const QHash<QString, double> lidas = rowsVisited(f.origem, st, generica);
                for (const QString &tabela : grandes)
                    EXPECT_LE(lidas.value(tabela), 2.0 * l.size())
                        << tabela.toStdString() << (generica ? ", generic plan" : ", custom plan");
            }
        } else {
            const QStringList lidas = instalmentReadsWithoutTheTitle(f.origem, st);
            EXPECT_TRUE(lidas.isEmpty()) << lidas.join(u"\n"_s).toStdString();
        }
        // The branch's paid instalments drive the list: read once, by the branch.
        tarvo::testing::ReportScans(
            tarvo::testing::ScansPerRowWhenFresh(f.origem, gravador.statements()),
            "per row when fresh");
    }
}

// The company's suppliers as the register holds them (fornecedoresDaEmpresa): each listed
// instalment's supplier is read by its code never analysed, in the first run's plan and the
// reused one, and analysed. By the company alone the cities' index was read whole for each one.
TEST(GuardaPlanosTransferenciaFiliais, EachInstalmentsSupplierIsReadByItsCode)
{
    Transferencia f;
    umaEmpresaPequena(f.origem);
    payables::testing::fornecedoresDaEmpresa(f.origem);
    db::StatementRecorder gravador;
    f.origem.setStatementRecorder(&gravador);
    const QList<payables::ParcelaTransferir> l = f.lista();
    f.origem.setStatementRecorder(nullptr);
    ASSERT_EQ(l.size(), 3 + 2 * kTitulos);
    EXPECT_EQ(std::count_if(l.begin(), l.end(),
                            [](const payables::ParcelaTransferir &p) {
                                return p.TITULO > 1000 && p.DESCRICAO == u"ALFA"_s;
                            }),
              2 * kTitulos);
    const QStringList fornecedores{u"TFORNECEDOR"_s};
    tarvo::testing::ReportScans(
        tarvo::testing::ScansWhenFreshFromAnyKey(f.origem, gravador.statements(), fornecedores),
        "supplier");
    db::updateStatistics(f.origem);
    tarvo::testing::ReportScans(
        tarvo::testing::ScansOfBigTables(f.origem, gravador.statements(), fornecedores),
        "supplier, analysed");
}
