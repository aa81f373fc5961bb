/*
 * Sets up a database with a small seeded company and offers the insert helpers that report tests
 * build their cases from. Either constructor runs semeia(), which fixes the clock, inserts the
 * master data and puts user 1 and company 1 into the static application context; the destructor
 * clears that context again. Test fixtures inherit the struct beside ::testing::Test and call
 * pedido() for an order with plain lines, or pedido() with itens = 0 followed by item() for lines
 * of their own.
 */
#pragma once

// A small company for the sales reports: branches 1 and 2, sellers 5 (ANA), 7 (BRUNO) and 12
// (CARLA), movement types 1 VENDA and 2 BONIFICACAO (exits) and 3 DEVOLUCAO (an entry),
// customers 10 (natural person), 11 (company), 12 (simples), 13 (exempt), and user 1; items
// are of product 1 unless a test adds others (produto()).
// Orders are added per test; company 2 holds an order no report of company 1 may read.

#include "commercial/commercial_schema.h"
#include "framework/app/app_schema.h"
#include "framework/db/database.h"
#include "framework/db/ry_application_context.h"
#include "framework/testing/test_database.h"
#include "purchasing/purchasing_schema.h"
#include "reports/reports_schema.h"
#include "sales/sales_schema.h"
#include "stock/stock_schema.h"

#include <QDateTime>

namespace tarvo::reports::testing {

struct VendasFixture {
    tarvo::testing::TestDatabase t{{app::registerAppSchema, commercial::registerCommercialSchema,
                                    stock::registerStockSchema, sales::registerSalesSchema,
                                    purchasing::registerPurchasingSchema,
                                    reports::registerReportsSchema}};
    // Must stay below t: members are initialised in the order they are declared, and this
    // reference is taken from t.
    db::Database &db = t.db();

    VendasFixture() { semeia(); }
    // The same company on a database of more areas (the sales schemas among them), for windows
    // that open other areas' windows.
    explicit VendasFixture(std::initializer_list<void (*)()> registrars) : t(registrars)
    {
        semeia();
    }
    void semeia()
    {
        using namespace Qt::StringLiterals;
        // Code that asks this database for the current time gets 25 March 2024, 09:30, so results
        // do not change with the day of the run.
        db.setFixedClock(QDateTime(QDate(2024, 3, 25), QTime(9, 30)));
        db.exec(u"INSERT INTO TDIVISAO (COD_EMP, COD_DIV, RAZAO_SOCIAL) VALUES"
                " (1, 1, 'MATRIZ'), (1, 2, 'FILIAL SUL')"_s);
        db.exec(u"INSERT INTO VD_VENDEDOR (COD_EMP, COD_VEND, NOME, ATIVO) VALUES"
                " (1, 5, 'ANA', 'S'), (1, 7, 'BRUNO', 'S'), (1, 12, 'CARLA', 'S')"_s);
        db.exec(u"INSERT INTO VD_TIPOMOVTO (COD_EMP, COD_TIPO_OP, APELIDO, DESCRICAO, TIPO, ATIVO)"
                " VALUES (1, 1, 'VENDA', 'VENDA NORMAL', 'S', 'S'),"
                " (1, 2, 'BONIF', 'BONIFICACAO', 'S', 'S'),"
                " (1, 3, 'DEVOL', 'DEVOLUCAO', 'E', 'S')"_s);
        db.exec(u"INSERT INTO TUSUARIOS (COD_EMPRESA, COD_USER, NOME, HABVISFIL, HABVISSUPER,"
                " TIPO_EXIBICAO) VALUES (1, 1, 'GERENTE', 'N', 'N', 0)"_s);
        cliente(10, u"ALFA"_s, u"F"_s, u"N"_s, u"123"_s);
        cliente(11, u"BETA"_s, u"J"_s, u"N"_s, u"456"_s);
        cliente(12, u"GAMA"_s, u"J"_s, u"S"_s, u"789"_s);
        cliente(13, u"DELTA"_s, u"J"_s, u"N"_s, u"ISENTO"_s);
        db::TRyApplicationContextUserData user;
        user.userCode = 1;
        user.companyCode = 1;
        db::TRyApplicationContext::SetUserData(user);
        db::TRyApplicationContextCompanyData company;
        company.companyCode = 1;
        db::TRyApplicationContext::SetCompanyData(company);
    }
    // The context is static and would otherwise carry user 1 and company 1 over into the next test
    // of the process.
    ~VendasFixture() { db::TRyApplicationContext::ResetForTesting(); }

    void cliente(int codigo, const QString &nome, const QString &fj, const QString &eppMe,
                 const QString &ie)
    {
        using namespace Qt::StringLiterals;
        db.exec(u"INSERT INTO TCLIENTES (COD_EMP, COD_CLI, NOME_FANTASIA, RAZAO_SOCIAL, PESSOA_FJ,"
                " EPP_ME, IE) VALUES (1, ?, ?, ?, ?, ?, ?)"_s,
                {codigo, nome, nome + u" LTDA"_s, fj, eppMe, ie});
    }

    // Tests fill this with designated initialisers, which must follow the declaration order, so
    // moving a field can break the callers. The defaults give an order of seller 5, customer 10,
    // branch 1 and company 1 with one line; codigo and data are left for the test to set.
    struct Pedido {
        int codigo = 0;
        QDateTime data;
        double valor = 0;
        int vendedor = 5;
        int cliente = 10;
        int tipoMovto = 1;
        QString situacao = QStringLiteral("F");
        int empresa = 1;
        int filial = 1;
        int itens = 1;
        QDateTime entrega;
        QDateTime vecto;
        double comissao = 0;
        QDateTime pago;      // DT_PG
        QString autorizacao; // empty: NULL
    };
    void produto(int codigo, const QString &descricao, int classe)
    {
        using namespace Qt::StringLiterals;
        db.exec(u"INSERT INTO CE_PRODUTOS (COD_EMP, COD_PROD, DESCRICAO, CLASSE) VALUES (1, ?, ?, ?)"_s,
                {codigo, descricao, classe});
    }
    // Writes to company 1 whatever the order's company is and leaves VR_PEDIDO alone, so the test
    // has to keep the order's value and its items in step.
    void item(int pedido, int item, int produto, double qtd, double valor)
    {
        using namespace Qt::StringLiterals;
        db.exec(u"INSERT INTO PV_PED_ITEM (COD_EMP, COD_PED, ITEM, COD_PROD, QTD, VR_TOTAL) VALUES"
                " (1, ?, ?, ?, ?, ?)"_s,
                {pedido, item, QString::number(produto), qtd, valor});
    }

    void pedido(const Pedido &p)
    {
        using namespace Qt::StringLiterals;
        // An invalid QDateTime, the default of the optional dates, is stored as NULL, so an order
        // without a delivery date has none to be found by.
        const auto nulo = [](const QDateTime &d) { return d.isValid() ? QVariant(d) : QVariant(); };
        db.exec(u"INSERT INTO PV_PEDIDO (COD_EMP, COD_PED, COD_DIV, COD_CLI, COD_VEND, DATA,"
                " DT_ENTREGA, DT_VECTO, SITUACAO, VR_PEDIDO, VR_COMISSAO, TIPO_MOVTO, DT_PG,"
                " AUTORIZACAO) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"_s,
                {p.empresa, p.codigo, p.filial, p.cliente, p.vendedor, p.data, nulo(p.entrega),
                 nulo(p.vecto), p.situacao, p.valor, p.comissao, p.tipoMovto, nulo(p.pago),
                 p.autorizacao.isEmpty() ? QVariant() : QVariant(p.autorizacao)});
        // Default lines are numbered from 1, with product 1 and quantity 1, and get no VR_TOTAL.
        // Unlike those of item(), they take the order's own company.
        for (int i = 1; i <= p.itens; ++i)
            db.exec(u"INSERT INTO PV_PED_ITEM (COD_EMP, COD_PED, ITEM, COD_PROD, QTD) VALUES"
                    " (?, ?, ?, '1', 1)"_s,
                    {p.empresa, p.codigo, i});
    }
    // Day first, then month: dia(1, 4) is 1 April 2024 at midnight, and dia(6, 3, QTime(16, 0)) is
    // 6 March at 16:00.
    static QDateTime dia(int d, int m = 3, QTime hora = QTime(0, 0))
    {
        return QDateTime(QDate(2024, m, d), hora);
    }
};

} // namespace tarvo::reports::testing
