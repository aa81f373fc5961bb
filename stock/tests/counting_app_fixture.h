/*
 * Lets a test seed an inventory run in the database and then look at what the code under test did
 * to it. A test fills an Inventario, passes it to inventario() to create the header and its items,
 * adds counts with appCount() or appReading(), and hands the key from id() to the code being
 * tested. header() and rows() then read the tables back. Everything is tied together by company 1
 * and the run number.
 */
#pragma once

// Inventory runs over the manual transaction fixture, and a stand-in for the separate counting
// application: it writes readings and cycle counts straight into the tables it shares with us,
// leaving ID and COD_LOCAL to the database as the real one does.

#include "stock/conferencia_inventario.h"
#include "stock/tests/manual_transaction_fixture.h"

#include <QSqlQuery>

namespace counting_test {

using namespace Qt::StringLiterals;

// Aggregate describing one run header. The cycle and closed fields reach the database only when
// mode starts with 'D', and type only when mode is not null.
struct Inventario {
    int number = 0;
    int branch = 1;
    const char *mode = "D"; // "D", "S" or nullptr for a plain count
    int cycle = 1;
    bool closed = false;
    const char *type = "P";
    QDate entry = QDate(2026, 3, 15);
};

struct CountingFixture : manual_tx_test::Fixture {
    CountingFixture()
    {
        // The base fixture is already constructed here, so db() can be used in this body.
        tarvo::db::TRyApplicationContextCompanyData company;
        company.companyCode = 1;
        tarvo::db::TRyApplicationContext::SetCompanyData(company);
        // There is no WHERE clause, so each existing parameter row gets these values.
        db().exec(u"UPDATE CE_PARAMETRO SET CONT_INVENT_USA_CONFERENCIA = 'S',"
                  " MODO_OPER_INVENTARIO_APP_CONF = 'D', CUSTO_PROD_TRN_AVULSA_CONTAGEM = 0"_s);
    }

    // Physical and fiscal stock get the same quantity. This is a plain insert that does not add to
    // an existing balance.
    void stock(int branch, int product, double quantity)
    {
        db().exec(u"INSERT INTO CE_ESTOQUEFILIAL (COD_EMP, COD_FIL, COD_PROD, ESTOQUE, EST_FISCAL)"
                  " VALUES (1, ?, ?, ?, ?)"_s,
                  {branch, product, quantity, quantity});
    }

    // The header of an inventory run with its items (products 10, 11, … in item order).
    void inventario(const Inventario &inv, const QList<int> &products)
    {
        // Mode "S" stores type and mode but leaves cycle and closed null; a null mode leaves all
        // four null. The type is bound before the mode, following the column list.
        db().exec(u"INSERT INTO CE_TRANSACAO_AVULSA (COD_EMP, COD_DIV, COD_LANC, TIPO, DATA, DT_DOC,"
                  " TIPO_ESTOQUE, CE_STATUS, USU_CRIACAO, IMPORTACAO_PLANILHA,"
                  " TIPO_CONTAGEM_COLETOR, MODO_OPER_INVENTARIO_APP_CONF, CICLO_CONTAGEM_APP_CONF,"
                  " CONTAGEM_INVENTARIO_ENCERRADA, FILTRO_TIPO_MERCADORIA, K280) VALUES"
                  " (1, ?, ?, 'C', ?, ?, '2', '0', 'JOAO', 'N', ?, ?, ?, ?, ';0', 'N')"_s,
                  {inv.branch, inv.number, QDateTime(inv.entry, QTime(0, 0)), manual_tx_test::kNow,
                   inv.mode ? QVariant(QString::fromLatin1(inv.type)) : QVariant(),
                   inv.mode ? QVariant(QString::fromLatin1(inv.mode)) : QVariant(),
                   inv.mode && *inv.mode == 'D' ? QVariant(inv.cycle) : QVariant(),
                   inv.mode && *inv.mode == 'D' ? QVariant(inv.closed ? u"S"_s : u"N"_s)
                                                : QVariant()});
        int item = 0;
        // Items are numbered from 1, so products {10, 11} become items 1 and 2, and product 10 is
        // described as "PRODUTO 00010". Item rows carry no branch, so a run number should not be
        // reused across branches.
        for (int product : products)
            db().exec(u"INSERT INTO CE_TRANSACAO_AVULSA_ITEM (COD_EMP, COD_LANC, ITEM, COD_PROD,"
                      " DESCRICAO, QTD, UNID, VAL_CUSTO) VALUES (1, ?, ?, ?, ?, 0, 'UN', 2)"_s,
                      {inv.number, ++item, product, u"PRODUTO %1"_s.arg(product, 5, 10, QChar(u'0'))});
    }

    // Built without reading the database, so the arguments must repeat what inventario() stored.
    // Type "P" and the entry date are fixed to the Inventario defaults; a run seeded with others
    // would not match this key.
    tarvo::stock::TRyInventId id(int number, int cycle = 1, bool closed = false,
                                 const char *mode = "D", int branch = 1)
    {
        tarvo::stock::TRyInventId id;
        id.valid = true;
        id.company = 1;
        id.branch = branch;
        id.number = number;
        id.mode = QString::fromLatin1(mode);
        id.inventoryType = u"P"_s;
        id.cycle = cycle;
        id.closed = closed;
        id.entryDate = QDateTime(QDate(2026, 3, 15), QTime(0, 0));
        return id;
    }

    // The counting application's cycle count of an item.
    void appCount(int number, int item, int cycle, double quantity, int user = 50)
    {
        // The cycle goes into ORDEM. No reading is inserted alongside.
        db().exec(u"INSERT INTO CE_TRANSACAO_AVULSA_ITEM_CONTAGEM (COD_EMP, COD_LANC, ITEM, ORDEM,"
                  " QTD, COD_UNID, COD_USER, DT_CONTAGEM) VALUES (1, ?, ?, ?, ?, 'UN', ?, ?)"_s,
                  {number, item, cycle, quantity, user, manual_tx_test::kNow});
    }

    // One reading of the counting application; its ID comes from the database.
    void appReading(int number, int item, int cycle, double quantity, int local = 1, int user = 50)
    {
        // Bound values follow the column list, not the parameter order: local and user come before
        // quantity.
        db().exec(u"INSERT INTO CE_TRANSACAO_AVULSA_ITEM_CONTAGEM_USUARIO (COD_EMP, COD_LANC, ITEM,"
                  " ORDEM, COD_LOCAL, COD_USER, QTD, COD_UNID, DT_CONTAGEM) VALUES"
                  " (1, ?, ?, ?, ?, ?, ?, 'UN', ?)"_s,
                  {number, item, cycle, local, user, quantity, manual_tx_test::kNow});
    }

    // The column name is spliced into the SQL because identifiers cannot be bound as parameters.
    QVariant header(int number, const char *column)
    {
        return db().scalar(u"SELECT %1 FROM CE_TRANSACAO_AVULSA WHERE COD_EMP = 1 AND COD_LANC = ?"_s
                               .arg(QString::fromLatin1(column)),
                           {number});
    }

    // Counts across all items and cycles of the run: two readings of item 1 and one of item 2 give
    // 3. The table needs both COD_EMP and COD_LANC.
    int rows(const char *table, int number)
    {
        return db()
            .scalar(u"SELECT COUNT(*) FROM %1 WHERE COD_EMP = 1 AND COD_LANC = ?"_s.arg(
                        QString::fromLatin1(table)),
                    {number})
            .toInt();
    }
};

} // namespace counting_test
