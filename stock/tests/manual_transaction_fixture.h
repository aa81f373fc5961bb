#pragma once

// A small company for the manual transaction tests: company 1 with branches 1 and 2 and the
// products 10 (ARROZ), 11 (FEIJAO) and 12 (ACUCAR), company 2 with its own product 10, no stock
// yet. The server clock of every connection is fixed at 15/03/2026 10:00; the user is MARIA;
// the wait window records its calls.

#include "framework/app/app_schema.h"
#include "framework/core/process_loader.h"
#include "framework/db/database.h"
#include "framework/db/ry_application_context.h"
#include "framework/testing/test_database.h"
#include "inventory/inventory_schema.h"
#include "invoicing/invoicing_schema.h"
#include "sales/sales_schema.h"
#include "stock/manual_transaction.h"
#include "stock/stock_routines.h"
#include "stock/stock_schema.h"

#include <QSqlQuery>
#include <QStringList>

#include <memory>

namespace manual_tx_test {

using namespace Qt::StringLiterals;

inline const QDateTime kNow(QDate(2026, 3, 15), QTime(10, 0));

class RecordingLoader : public tarvo::ProcessLoaderPresenter {
public:
    void showLoader(const QString &message, int maximum) override
    {
        calls << u"show %1 %2"_s.arg(message).arg(maximum);
        visible = true;
    }
    void setLoaderCaption(const QString &caption) override { calls << u"caption "_s + caption; }
    void stepProgress(int steps) override { this->steps += steps; }
    void hideLoader() override { visible = false; }

    QStringList calls;
    int steps = 0;
    bool visible = false;
};

struct Fixture {
    tarvo::testing::TestDatabase t{
        {tarvo::app::registerAppSchema, tarvo::invoicing::registerInvoicingSchema,
         tarvo::sales::registerSalesSchema, tarvo::inventory::registerInventorySchema,
         tarvo::stock::registerStockSchema}};
    RecordingLoader loader;

    Fixture()
    {
        db().setFixedClock(kNow);
        tarvo::db::TRyApplicationContext::ResetForTesting();
        tarvo::db::TRyApplicationContextUserData user;
        user.companyCode = 1;
        user.userCode = 7;
        user.nickname = u"MARIA"_s;
        tarvo::db::TRyApplicationContext::SetUserData(user);
        tarvo::installProcessLoaderPresenter(&loader);
        db().exec(u"INSERT INTO TDIVISAO (COD_EMP, COD_DIV, RAZAO_SOCIAL) VALUES (1, 1, 'MATRIZ'),"
                  " (1, 2, 'FILIAL'), (2, 1, 'OUTRA')"_s);
        db().exec(u"INSERT INTO CE_PRODUTOS (COD_EMP, COD_PROD, DESCRICAO, UNID, ESTOQUE,"
                  " EST_FISCAL) VALUES (1, 10, 'ARROZ', 'UN', 0, 0), (1, 11, 'FEIJAO', 'UN', 0, 0),"
                  " (1, 12, 'ACUCAR', 'KG', 0, 0), (2, 10, 'OUTRA EMPRESA', 'UN', 0, 0)"_s);
        db().exec(u"INSERT INTO CE_PARAMETRO (TIPO_CALC_VR_VENDA, HAB_EMPENHO, HAB_ESTOQPORFILIAL)"
                  " VALUES (0, 'N', 'N')"_s);
    }
    ~Fixture()
    {
        tarvo::installProcessLoaderPresenter(nullptr);
        tarvo::db::TRyApplicationContext::ResetForTesting();
    }

    tarvo::db::Database &db() { return t.db(); }

    // A transaction object on a connection of its own, with the fixed clock.
    std::unique_ptr<tarvo::stock::TRyTransAvulsaEstoqueLanc> lanc()
    {
        std::unique_ptr<tarvo::db::Database> connection = t.openAnother();
        connection->setFixedClock(kNow);
        return std::make_unique<tarvo::stock::TRyTransAvulsaEstoqueLanc>(std::move(connection));
    }

    // A movement through the stock procedure, dated `day` at noon (today: now).
    void post(int branch, int product, const char *type, double quantity, const char *kind,
              const QDate &day, double cost = 0, int company = 1)
    {
        const bool past = day != kNow.date();
        tarvo::stock::SP_ERP_ALTCE_PRODUTO_ESTOQUE(db(),
                                                   {.PCOD_EMP = company,
                                                    .PCOD_FIL = branch,
                                                    .PCOD_PROD = product,
                                                    .PUNID = u"UN"_s,
                                                    .PTIPO_MOVTO = QString::fromLatin1(type),
                                                    .PQTD_MOVTO = quantity,
                                                    .PHISTORICO = u"CARGA"_s,
                                                    .PUSUARIO = u"TESTE"_s,
                                                    .PTIPO_BAIXA = QString::fromLatin1(kind),
                                                    .PDATA_MOVIMENTO = day,
                                                    .PHORA_MOVIMENTO = QTime(12, 0),
                                                    .PCUSTO_PRODUTO = cost,
                                                    .PLANC_RETROATIVO = past ? u"S"_s : u"N"_s});
    }

    // A registered count header of the branch, dated `day`, with (product, quantity) items.
    void count(int number, int branch, const QDate &day,
               std::initializer_list<std::pair<int, double>> items, const char *stockType = "2",
               int company = 1)
    {
        db().exec(
            u"INSERT INTO CE_TRANSACAO_AVULSA (COD_EMP, COD_DIV, COD_LANC, TIPO, DATA, DT_DOC,"
            " TIPO_ESTOQUE, CE_STATUS, USU_CRIACAO, IMPORTACAO_PLANILHA) VALUES"
            " (?, ?, ?, 'C', ?, ?, ?, '0', 'JOAO', 'N')"_s,
            {company, branch, number, QDateTime(day, QTime(0, 0)), kNow,
             QString::fromLatin1(stockType)});
        int item = 0;
        for (const auto &[product, quantity] : items)
            db().exec(u"INSERT INTO CE_TRANSACAO_AVULSA_ITEM (COD_EMP, COD_LANC, ITEM, COD_PROD,"
                      " DESCRICAO, QTD, UNID, VAL_CUSTO) VALUES (?, ?, ?, ?, ?, ?, 'UN', 2.5)"_s,
                      {company, number, ++item, product, u"PRODUTO %1"_s.arg(product), quantity});
    }

    // The branch's balances as CE_ESTOQUEFILIAL holds them.
    std::pair<double, double> branchBalance(int branch, int product)
    {
        QSqlQuery q =
            db().exec(u"SELECT ESTOQUE, EST_FISCAL FROM CE_ESTOQUEFILIAL WHERE COD_EMP = 1"
                      " AND COD_FIL = ? AND COD_PROD = ?"_s,
                      {branch, product});
        if (!q.next())
            return {0, 0};
        return {q.value(0).toDouble(), q.value(1).toDouble()};
    }

    int historyRows()
    {
        return db().scalar(u"SELECT COUNT(*) FROM CE_MOVIMENTO_ESTOQUE"_s).toInt();
    }
};

} // namespace manual_tx_test
