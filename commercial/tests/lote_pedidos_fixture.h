#pragma once

// An open order batch for the cut and substitution tests: company 1, batch 7 (itinerary 3
// "ROTA NORTE", vehicle 2 "VW 8.160") dated 04/05/2026, movement type 1 "VENDA", customers 30
// "MERCADO BOM" (legal "BOM PRECO LTDA") and 31 "PADARIA SOL", seller 4 "JOAO", products 100
// "ARROZ 5KG" (FD, 5 kg) and 200 "FEIJAO 1KG" (FD, 1 kg). Orders are added by the tests.

#include "commercial/commercial_schema.h"
#include "framework/app/app_schema.h"
#include "framework/db/database.h"
#include "framework/testing/test_database.h"
#include "logistics/logistics_schema.h"
#include "sales/sales_schema.h"
#include "stock/stock_schema.h"

#include <QSqlQuery>
#include <QString>

namespace tarvo::testing {

struct LotePedidos {
    TestDatabase t{{app::registerAppSchema, commercial::registerCommercialSchema,
                    stock::registerStockSchema, sales::registerSalesSchema,
                    logistics::registerLogisticsSchema}};
    db::Database &db = t.db();

    LotePedidos()
    {
        using namespace Qt::StringLiterals;
        db.exec(
            u"INSERT INTO LG_ITINERARIO (COD_EMP, ITNCOD, ITNDES) VALUES (1, 3, 'ROTA NORTE')"_s);
        db.exec(u"INSERT INTO LG_VEICULO (COD_EMP, COD_VEI, MODELO) VALUES (1, 2, 'VW 8.160')"_s);
        db.exec(u"INSERT INTO VD_LOTE_CADPED (COD_EMP, COD_LOTE, ITN_COD, COD_VEI, DATA, SITUACAO,"
                " ULT_SEQ) VALUES (1, 7, 3, 2, ?, '0', 0)"_s,
                {QDate(2026, 5, 4)});
        db.exec(u"INSERT INTO VD_TIPOMOVTO (COD_EMP, COD_TIPO_OP, APELIDO, TIPO, ATIVO, HAB_VENDA,"
                " HAB_ESTOQUE, HAB_FINANCEIRO, DEVOLUCAO, DESCONTO, EXIGE_LIB_FAT) VALUES"
                " (1, 1, 'VENDA', 'S', 'S', 'S', 'S', 'S', 'N', 'N', 'N')"_s);
        db.exec(
            u"INSERT INTO TCLIENTES (COD_EMP, COD_CLI, RAZAO_SOCIAL, NOME_FANTASIA) VALUES"
            " (1, 30, 'BOM PRECO LTDA', 'MERCADO BOM'), (1, 31, 'SOL PAES ME', 'PADARIA SOL')"_s);
        db.exec(u"INSERT INTO VD_VENDEDOR (COD_EMP, COD_VEND, NOME, ATIVO) VALUES"
                " (1, 4, 'JOAO', 'S')"_s);
        db.exec(u"INSERT INTO CE_PRODUTOS (COD_EMP, COD_PROD, DESCRICAO, UNID, PESO_BRUTO,"
                " CODBARRAS) VALUES (1, 100, 'ARROZ 5KG', 'FD', 5, '7890000000100'),"
                " (1, 200, 'FEIJAO 1KG', 'FD', 1, '7890000000200')"_s);
        db.setFixedClock(QDateTime(QDate(2026, 5, 4), QTime(16, 20, 0)));
    }

    void estoque(int filial, int produto, double qtd, double empenho = 0)
    {
        using namespace Qt::StringLiterals;
        db.exec(u"INSERT INTO CE_ESTOQUEFILIAL (COD_EMP, COD_FIL, COD_PROD, ESTOQUE, QTD_EMPENHO)"
                " VALUES (1, ?, ?, ?, ?)"_s,
                {filial, produto, qtd, empenho});
    }

    // An order of the batch with one item of the product: unit price 10.00, discount 0.50,
    // cost 6.00, commission 2 %; the order's value is the item's.
    void pedido(int codigo, int filial, int produto, double qtd, const QString &status = {},
                int cliente = 30)
    {
        using namespace Qt::StringLiterals;
        const double total = (10 - 0.5) * qtd;
        db.exec(u"INSERT INTO PV_PEDIDO (COD_EMP, COD_PED, COD_DIV, COD_CLI, COD_VEND, COD_PAGTO,"
                " SITUACAO, STATUS_PED, COD_LOTE, TIPO_MOVTO, VR_PEDIDO, VR_CUSTO, VR_DESC,"
                " VR_COMISSAO) VALUES (1, ?, ?, ?, 4, 2, 'A', ?, 7, 1, ?, ?, ?, ?)"_s,
                {codigo, filial, cliente, status.isEmpty() ? QVariant() : QVariant(status), total,
                 6 * qtd, 0.5 * qtd, total * 0.02});
        item(codigo, 1, produto, qtd);
    }

    void item(int pedido, int item, int produto, double qtd)
    {
        using namespace Qt::StringLiterals;
        db.exec(u"INSERT INTO PV_PED_ITEM (COD_EMP, COD_PED, ITEM, COD_PROD, UNID, QTD, VR_UNIT,"
                " DESCONTO, VR_TOTAL, VR_CUSTO, COMISSAO, CANCELADO, CORTE) VALUES"
                " (1, ?, ?, ?, 'FD', ?, 10, 0.5, ?, 6, 2, 'N', 'N')"_s,
                {pedido, item, QString::number(produto), qtd, (10 - 0.5) * qtd});
    }

    // "item:product:quantity:CORTE" of the order's items, in item order.
    QString itens(int pedido)
    {
        using namespace Qt::StringLiterals;
        QSqlQuery q = db.exec(u"SELECT ITEM, COD_PROD, QTD, CORTE, VR_TOTAL FROM PV_PED_ITEM"
                              " WHERE COD_EMP = 1 AND COD_PED = ? ORDER BY ITEM"_s,
                              {pedido});
        QStringList out;
        while (q.next())
            out << u"%1:%2:%3:%4:%5"_s.arg(q.value(0).toInt())
                       .arg(q.value(1).toString())
                       .arg(q.value(2).toDouble())
                       .arg(q.value(3).toString())
                       .arg(q.value(4).toDouble());
        return out.join(u' ');
    }

    double valorPedido(int pedido)
    {
        using namespace Qt::StringLiterals;
        return db
            .scalar(u"SELECT VR_PEDIDO FROM PV_PEDIDO WHERE COD_EMP = 1 AND COD_PED = ?"_s,
                    {pedido})
            .toDouble();
    }

    // "order ACTION items" of the audit trail in ID_ALT order.
    QStringList auditoria()
    {
        using namespace Qt::StringLiterals;
        QSqlQuery q = db.exec(u"SELECT COD_PED, ACAO, QTD_ITENS FROM PV_PEDIDO_AUDITORIA"
                              " ORDER BY ID_ALT"_s);
        QStringList out;
        while (q.next())
            out << u"%1 %2 %3"_s.arg(q.value(0).toInt())
                       .arg(q.value(1).toString())
                       .arg(q.value(2).toInt());
        return out;
    }
};

} // namespace tarvo::testing
