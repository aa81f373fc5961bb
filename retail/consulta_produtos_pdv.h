#pragma once

// The products of a register's data file read by the program's own queries
// (VD_PARAMETRO.NOVA_GERACAO_PDV 'N') in place of the products routine, with their own column
// list: in order PROCODBAR, DESCRICAO, ICMS, VR_VENDA, UNID, BASEICMS, VR_COMPRA,
// DESCONTO_MAXIMO (the register's HAB_DESC_LISTA_POR_ITEM 'S') or DESC1AV, COMISSAO, COD_PROD,
// APL_TXT_FIS_TODOS_CLI, FATOR, PE_QTD, FAT_OBRGMULTUNDSAUX, ESTOQUE (layout "C" only),
// DESCR_IMP, then by layout: "A" ORIG_MERC and NBM; "C" with the tax-burden law NBM as a
// number; "U" with the law TRIB_LEI_TRANSP, then for ECF registers PROCODBARPE and for SAT
// registers the fourteen tax columns; without the law an ECF "U" register gets PROCODBARPE.
//
// The tax data are the product's own (TIPO_INF_FISC '0' or not set) or the product's tax line
// for the register's CFOP in its branch's state; rates are read, never computed, and the
// tax-burden rate follows invoicing/tax_transparency.h. An "A" register also gets one row per
// extra bar code of at least 8 characters, after the products.
//
// Each table is read once by its keys and merged by product code: a join of them leaves the
// plan of a fresh database free to read them again for each product. The statements are fixed
// texts; every value is bound, the company among them.

#include "framework/db/declared_columns.h"
#include "retail/layouts_arquivo_pdv.h"

#include <QString>
#include <QVariantList>

#include <functional>

namespace tarvo::db {
class Database;
}

namespace tarvo::retail {

struct ConsultaPdv {
    QString sql;
    QVariantList parametros;
};

// What the read depends on: the register's settings and the system parameters.
struct CriterioProdutosPdv {
    int empresa = 0;
    int filial = 0;
    QString uf;   // the branch's state
    QString cfop; // the register's CFOP
    QString listaPreco;          // empty: no list, every product at its own price
    bool somenteDaLista = true;  // PROD_LST_PRC not 'N': only the listed products
    bool precoPorFilial = false; // CE_PARAMETRO.HAB_CUSTOPORFILIAL 'S': the branch's price and
                                 // cost, and only products with a branch row
    QString tipoLayout;          // "U", "C" or "A"
    int tipoEmissao = 0;         // 0 ECF, 1 SAT, 2 NFC-e
    bool descontoDaLista = false; // HAB_DESC_LISTA_POR_ITEM 'S'
    bool editaQtd = true;         // EDITA_QTD not 'N'
    bool fatorPorLocal = false;   // EDITA_QTD 'S': the factor follows the product's location
    bool descricaoAbreviada = true; // VD_PARAMETRO.DESC_PROD_ABREV_PDV not 'N'
    bool leiTransparencia = false;  // VD_PARAMETRO.HAB_LEI_TRANSP_ECF 'S'
    bool aliquotaPropria = false;   // NF_PARAMETROS.PESQ_ALIQ_LEI_TRANSP not 0
};

CriterioProdutosPdv CriterioProdutosPdvDoCaixa(db::Database &db, int empresa, int caixa);
// The read of the company's products; the list items, branch rows, stock, tax lines, fiscal
// codes, locations and bar codes are read apart.
ConsultaPdv MontaConsultaProdutosPdv(const CriterioProdutosPdv &criterio);
db::DeclaredRowSet ConsultaProdutosPdv(db::Database &db, int empresa, int caixa);
db::DeclaredRowSet ConsultaProdutosPdv(db::Database &db, const CriterioProdutosPdv &criterio);
// The same rows handed to `cada` as they are read (LinhaProdutoPdvSink). Returns the columns,
// without rows.
db::DeclaredRowSet ConsultaProdutosPdv(db::Database &db, const CriterioProdutosPdv &criterio,
                                       const LinhaProdutoPdvSink &cada);

} // namespace tarvo::retail
