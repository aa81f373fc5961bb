#pragma once

// Products without movement: those that did not sell in a period, and per customer those it
// used to buy and did not buy in the period.

#include "framework/db/row_set.h"
#include "framework/report/page_model.h"

#include <QDate>
#include <QDateTime>
#include <QString>

namespace tarvo::db {
class Database;
}

namespace tarvo::reports {

struct SP_ERP_CONSPRODNPOSITIV_Args {
    int PCOD_EMP = 0; // the company: the products and orders of no other are read
    int PCOD_DIV = 0;
    int PCOD_VEND = 0;
    int PCOD_CLASSE = 0;
    int PCOD_FABRIC = 0;
    QDate PDT_INI;
    QDate PDT_FIM;
    int PTIPO_MOVTO = 0;
    QString PINC_NCM = QStringLiteral("A");      // "S" active (INC_ICM 'S'), "N" the others, "A"
    QString PPROD_ESTOQUE = QStringLiteral("2"); // "0" stock above 0, "1" 0 or less, "2" both
    QString PORDENACAO = QStringLiteral("0");    // "0" stock ascending, "1" descending
    QString PDT_VDA = QStringLiteral("0");       // "0" the order date, "1" the delivery date
};
// The company's products of the class and manufacturer (0: every one) without a live item in
// an order not cancelled (SITUACAO 'C') of the branch, seller and movement type (0: every one)
// dated in the period (both days whole). ESTOQUE is the product's current stock, DT_COMPRA its
// last purchase, TOT_REPO_PERIODO the entries (TIPO_MOVTO 'E') of its stock movements of the
// branch in the period. Columns COD_PROD, COD_PROD_EXIBE, DESCRICAO, UNID, ESTOQUE, DT_COMPRA,
// TOT_REPO_PERIODO; by stock as asked, then code.
db::RowSet SP_ERP_CONSPRODNPOSITIV(db::Database &db, const SP_ERP_CONSPRODNPOSITIV_Args &a);

struct SP_ERP_CONSPRODUTOSEMMOVIMENTACAOPORCLIENTE_Args {
    int PCOD_EMP = 0;
    int PCOD_FIL = 0;
    int PCOD_PROD = 0; // 0: every product
    QDate PDT_INI;
    QDate PDT_FIM;
    int PCOD_VEND = 0;
    int PCOD_FABRIC = 0;
    int PCOD_CLASSE = 0;
    int PTIPO_MOVTO = 0;
};
// Per customer of the seller (the customer's VENDEDOR; 0 every one), the products it bought in
// the twelve months before the period and not in the period, in orders as above. ULT_COMPRA_DT
// is the customer's last purchase of the product, MED_COMPRA_QTD its quantity per purchase.
// Columns COD_EMP, COD_VEND, COD_CLI, NOME_FANTASIA, COD_PROD, COD_PROD_EXIBE, DESCRICAO, UNID,
// FABRICANTE, CLASSE, ULT_COMPRA_DT, MED_COMPRA_QTD, NOME_VEND, RAZAO_SOCIAL; by seller, customer
// and product description.
db::RowSet SP_ERP_CONSPRODUTOSEMMOVIMENTACAOPORCLIENTE(
    db::Database &db, const SP_ERP_CONSPRODUTOSEMMOVIMENTACAOPORCLIENTE_Args &a);

struct CabecalhoNaoPositivados {
    QStringList linhas; // the header's captions, in order
    QDateTime emissao;
};

report::Document DesenhaProdutosNaoPositivados(const db::RowSet &rows,
                                               const CabecalhoNaoPositivados &cab);
// `umProduto`: the customers of one product; else the products of each customer.
report::Document DesenhaNaoPositivadosPorCliente(const db::RowSet &rows, bool umProduto,
                                                 const CabecalhoNaoPositivados &cab);

} // namespace tarvo::reports
