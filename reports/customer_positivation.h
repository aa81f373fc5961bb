#pragma once

// What one customer of the company bought, product by product. Counted: the customer's orders
// not cancelled ('C') nor 'SEMGERVDA', their items not cancelled. A purchase is the counted
// orders of one day. The base year's products are those the customer bought in that year
// (January to December of PANO_BASE), by product code.

#include "framework/db/row_set.h"
#include "framework/report/page_model.h"

#include <QDate>
#include <QString>

namespace tarvo::db {
class Database;
}

namespace tarvo::reports {

struct SP_ERP_CONSPOSITIV_CLIENTEPRODUTO_Args {
    int PANO_BASE = 0;
    QDate PDAT_INI;
    QDate PDAT_FIM;
    int PCOD_CLI = 0;
    int PCOD_EMP = 0;
};
// One row per base-year product: COD_PROD, DESCRICAO, then for the first six purchases of the
// period (both days whole, by date) DADOSn_QTD_FAT (QTD), DADOSn_QTD_SOL (QTD_SOLIC),
// DADOSn_VLR_UNIT (VLR_TOT / QTD_FAT, 0 without quantity), DADOSn_VLR_TOT (VR_TOTAL),
// DADOSn_STATUS ('S' bought in that purchase, 'N' not) and DADOSn_HEADER (the purchase's day;
// NULL, with zeros and 'N', past the period's last purchase). A seventh purchase is not shown.
db::RowSet SP_ERP_CONSPOSITIV_CLIENTEPRODUTO(db::Database &db,
                                             const SP_ERP_CONSPOSITIV_CLIENTEPRODUTO_Args &a);

// Every purchase of the period by date: NUM_DADOS 1..n, DATA_DADOS, QTDE_DADOS (the products
// bought in it, each once).
db::RowSet SP_ERP_CONSDATASPOSITIV_CLIENTEPRODUTO(
    db::Database &db, const SP_ERP_CONSPOSITIV_CLIENTEPRODUTO_Args &a);

// The latest purchase of the base year of each of its products, by class and description:
// COD_PROD (text), DESCRICAO, CLASSE (the class's description), QTD, VR_UNIT, DATA.
db::RowSet SP_ERP_POSITIVACAO_CLIENTE_COLUNADO(db::Database &db, int PCOD_CLI, int PANO_BASE,
                                               int PCOD_EMP);

// The customer's sheet header: COD_CLI, NOME_FANTASIA, RAZAO_SOCIAL, TELEFONES, FAX, ENDERECO,
// NUMERO, BAIRRO, CIDADE, SEGMENTO (activity), VENDEDOR, CPG (payment term); no row for a
// customer the company does not have.
db::RowSet ConsultaClientePositivacao(db::Database &db, int pCodCli, int pCodEmp);

struct CabecalhoPositivacao {
    QString dtInicial; // "DtInicial", as typed
    QString dtFinal;   // "DtFinal"
    QString anoBase;   // "Ano_Base" (the columned layout)
};

// "rptConsPosCli", standard: the customer's sheet, then each product with its six purchases
// (quantity and unit value), and the purchases of the period with their product counts.
report::Document DesenhaPositivacaoPadrao(const db::RowSet &cliente, const db::RowSet &produtos,
                                          const db::RowSet &datas,
                                          const CabecalhoPositivacao &cab);
// "rptConsPosCli", columned: the customer's sheet, then one purchase per product in two
// columns, grouped by class.
report::Document DesenhaPositivacaoColunado(const db::RowSet &cliente, const db::RowSet &itens,
                                            const CabecalhoPositivacao &cab);

} // namespace tarvo::reports
