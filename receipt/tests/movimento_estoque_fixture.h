#pragma once

// A company with two branches, products 10 and 20 without stock, a purchase CFOP 1102 that
// moves stock and a customer return CFOP 1202, user 7 "ANA" with every right on the stock
// movement, and purchases saved through the movement save.

#include "catalogue/catalogue_schema.h"
#include "commercial/commercial_schema.h"
#include "framework/app/app_schema.h"
#include "framework/core/errors.h"
#include "framework/testing/test_database.h"
#include "inventory/inventory_schema.h"
#include "invoicing/invoicing_schema.h"
#include "payables/payables_schema.h"
#include "purchasing/purchasing_schema.h"
#include "receipt/entrada/salva_movimento.h"
#include "receipt/receipt_schema.h"
#include "receivables/receivables_schema.h"
#include "sales/sales_schema.h"
#include "stock/stock_schema.h"

#include <QSqlQuery>
#include <QSqlRecord>

namespace tarvo::receipt::teste {

using namespace Qt::StringLiterals;

struct MovimentoEstoqueFixture {
    tarvo::testing::TestDatabase t{
        {app::registerAppSchema, commercial::registerCommercialSchema,
         purchasing::registerPurchasingSchema, invoicing::registerInvoicingSchema,
         catalogue::registerCatalogueSchema, sales::registerSalesSchema,
         inventory::registerInventorySchema, payables::registerPayablesSchema,
         receivables::registerReceivablesSchema, stock::registerStockSchema,
         registerReceiptSchema}};
    db::Database &db = t.db();

    MovimentoEstoqueFixture()
    {
        db.exec(u"INSERT INTO TDIVISAO (COD_EMP, COD_DIV, RAZAO_SOCIAL, UF) VALUES"
                " (1, 1, 'MATRIZ', 'SP'), (1, 2, 'DEPOSITO', 'SP'), (2, 1, 'OUTRA', 'SP')"_s);
        db.exec(u"INSERT INTO CE_PRODUTOS (COD_EMP, COD_PROD, DESCRICAO, UNID, ESTOQUE,"
                " EST_FISCAL, VR_COMPRA) VALUES (1, 10, 'ARROZ', 'UN', 0, 0, 2.5),"
                " (1, 20, 'FEIJAO', 'UN', 0, 0, 0), (2, 10, 'ARROZ OUTRA', 'UN', 0, 0, 0)"_s);
        db.exec(u"INSERT INTO CE_PARAMETRO (TIPO_CALC_VR_VENDA, HAB_EMPENHO) VALUES (0, 'N')"_s);
        db.exec(u"INSERT INTO TCFO (COD_EMP, COD_CFO, COD_FISCAL, DESCRICAO, EST, ESTORNO,"
                " CONTAS, MOV_ESTOQUE, TRANSFERENCIA) VALUES"
                " (1, 1, '1102', 'COMPRA', 'E', 'N', 'N', 'S', 'N'),"
                " (1, 2, '1202', 'DEVOLUCAO', 'E', 'N', 'N', 'S', 'N'),"
                " (2, 1, '1102', 'COMPRA', 'E', 'N', 'N', 'S', 'N')"_s);
        db.exec(u"INSERT INTO TUSUARIOS (COD_EMPRESA, COD_USER, NOME, APELIDO) VALUES"
                " (1, 7, 'ANA SOUZA', 'ANA')"_s);
        db.exec(u"INSERT INTO TUSUARIOS_MENU (COD_EMPRESA, COD_USER, SISTEMA, MENU, ITEM,"
                " INCLUIR, ALTERAR, EXCLUIR) VALUES (1, 7, 'Estoques', 2, 1, 'S', 'S', 'S')"_s);
    }

    // A fiscal purchase of 4 × product 10 and 6 × product 20 into branch 2's physical stock.
    static MovimentoSalvar compra()
    {
        MovimentoSalvar m;
        m.empresa = 1;
        m.apelido = u"ANA"_s;
        m.nomeUsuario = u"ANA SOUZA"_s;
        m.cfop.COD_FISCAL = u"1102"_s;
        m.cfop.EST = u"E"_s;
        m.cfop.ESTORNO = u"N"_s;
        m.cfop.CONTAS = u"N"_s;
        m.cfop.MOV_ESTOQUE = u"S"_s;
        m.cabecalho = {{u"DATA"_s, QDateTime(QDate(2026, 12, 2), QTime())},
                       {u"COD_DIV"_s, 1},
                       {u"COD_FORN"_s, 5},
                       {u"DOC"_s, 321},
                       {u"SERIE"_s, u"1"_s},
                       {u"CFOP"_s, u"1102"_s},
                       {u"TIPO"_s, u"1"_s},
                       {u"FISCAL"_s, u"S"_s},
                       {u"FLAG"_s, u"F"_s},
                       {u"VR_PRODUTOS"_s, 40.0},
                       {u"ESTOQUE_NF"_s, u"N"_s},
                       {u"NF_USOCONSUMO"_s, u"N"_s}};
        m.itens = {item(1, "10", 4, 2.5), item(2, "20", 6, 5)};
        return m;
    }

    static ItemMovimentoSalvar item(int n, const char *produto, double qtd, double unit)
    {
        return ItemMovimentoSalvar{{{u"ITEM"_s, n},
                                    {u"PRODUTO"_s, QString::fromLatin1(produto)},
                                    {u"QTD"_s, qtd},
                                    {u"VRUNIT"_s, unit},
                                    {u"VR_TOTAL"_s, qtd * unit},
                                    {u"COD_FIL_EST_FISICO"_s, 2},
                                    {u"CST"_s, u"00"_s},
                                    {u"CST_ICMS_ENFDECLARANTE"_s, u"00"_s}},
                                   {}};
    }

    // A batch of the panel not yet numbered.
    static LoteMovimento lote(int produto, double inicial, const QDate &validade, int provisorio)
    {
        LoteMovimento l;
        l.provisorio = provisorio;
        l.empresa = 1;
        l.filial = 1;
        l.produto = produto;
        l.sldInicial = inicial;
        l.dtFabricacao = QDate(2026, 11, 1);
        l.dtValidade = validade;
        ConfirmaLote(l, 0);
        return l;
    }

    int salva(const MovimentoSalvar &m)
    {
        const ResultadoSalvarMovimento r = SalvaMovimentoEntrada(db, m);
        if (!r.gravado)
            throw tarvo::Error(r.mensagem);
        return r.lanc;
    }

    double saldo(const char *coluna, int filial, int produto, int empresa = 1)
    {
        return db.scalar(u"SELECT %1 FROM CE_ESTOQUEFILIAL WHERE COD_EMP = ? AND COD_FIL = ?"
                         " AND COD_PROD = ?"_s.arg(QString::fromLatin1(coluna)),
                         {empresa, filial, produto})
            .toDouble();
    }

    int conta(const QString &sql, const QVariantList &p = {})
    {
        return db.scalar(sql, p).toInt();
    }

    QVariantMap cabecalhoGravado(int lanc, int empresa = 1)
    {
        QSqlQuery q =
            db.exec(u"SELECT * FROM CE_MOVIM WHERE COD_EMP = ? AND LANC = ?"_s, {empresa, lanc});
        QVariantMap h;
        if (q.next())
            for (int i = 0; i < q.record().count(); ++i)
                h.insert(q.record().fieldName(i).toUpper(), q.value(i));
        return h;
    }
};

} // namespace tarvo::receipt::teste
