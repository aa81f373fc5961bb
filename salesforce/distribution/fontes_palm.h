#pragma once

// The rows a handheld receives: the source routines its Palm tables and its XML pack sections
// are filled from. Each reads the company's rows only (PCOD_EMP first), every value bound,
// and each big table (products, customers, price lists) once per handheld: a source joins
// what it needs in one statement instead of reading a row at a time.
//
// Columns are named as the table writers read them; a source without rows gives an empty set
// with its columns.

#include "framework/db/row_set.h"

#include <QDate>
#include <QList>
#include <QString>

#include <vector>

namespace tarvo::db {
class Database;
} // namespace tarvo::db

namespace tarvo::salesforce {

// SP_ERP_CONSPDA_CLASSE: COD_CLASSES, DESCRICAO of the product classes, by code.
db::RowSet SP_ERP_CONSPDA_CLASSE(db::Database &db, int PCOD_EMP);
// SP_ERP_CONSPDA_CIDADES: COD_CIDADE, NOME, COD_LSTPRC of the cities, by code.
db::RowSet SP_ERP_CONSPDA_CIDADES(db::Database &db, int COD_EMP);
// SP_ERP_CONSPDA_CONDPAGTO: COD_PAGTO, DESCRICAO, COD_LSTPRC, NFE_INDICADOR_PAG and INTERVALO
// of the payment terms, by code.
db::RowSet SP_ERP_CONSPDA_CONDPAGTO(db::Database &db, int COD_EMP);

struct SP_ERP_CONSPDA_LISTAPRODUTOS_Args {
    int PCOD_EMP = 0;
    int PVENDEDOR = 0;
    // 'S': only the products of the active handheld price lists, one row per list.
    QString PPROD_VINCLSTPRC;
    int PCOD_FIL = 0;
    // 'S': the stock is the van-sales branch's (PCOD_FIL), else the company's.
    QString PHAB_PRONTAENTREGA;
    // 'S': the short description (ABREV) where the product has one.
    QString PDESC_PROD;
};
// The active products (no DT_DESATIVACAO) by code: COD_PROD, DESCRICAO, UNID, PAD_ENC,
// CLASSE, ESTOQUE, VR_VENDA, DESC1AV, COMISSAO, OBS, PE_UNID, FATORUNID, FATOR, PE_QTD,
// FATORCONV, UNID_PDR, ICMS, BASEICMS, APL_TXT_FIS_TODOS_CLI, TRIB_ICMS, COD_FISCAL,
// PESO_LIQ, VR_COMPRA, and FAT_OBRGMULTUNDSAUX, NBM and PROCODBAR for the XML pack. VR_VENDA is
// the list's price when the row comes from a list.
db::RowSet SP_ERP_CONSPDA_LISTAPRODUTOS(db::Database &db,
                                        const SP_ERP_CONSPDA_LISTAPRODUTOS_Args &args);
// The same with the stock less what open orders hold (QTD_EMPENHO of the branch rows).
db::RowSet SP_ERP_CONSPDA_LISTAPRODUTOS_EMPENHO(db::Database &db,
                                                const SP_ERP_CONSPDA_LISTAPRODUTOS_Args &args);
struct ConsultaProdutosArgs {
    int empresa = 0;
    int vendedor = 0;
    int filial = 0;           // the van-sales branch
    QString tipo;             // "P" the products, "E" the stock section of Windows handhelds
    QString habProntaEntrega; // the handheld's HAB_PRONTA_ENTREGA
    QString prodVincLstPreco; // the handheld's PROD_VINCLSTPRECO
    QString habEstoqFil;      // the handheld's HABESTOQFIL
};
// The products a handheld receives: for kind "E" with HABESTOQFIL 'S' the branch's stock
// (SP_PDA_CONSESTOQUEPORFILIAL); otherwise the list, with the holds taken off unless HAB_EMPENHO
// of the stock parameters is "N", the short descriptions when the company's ABREV_PROD is 'S'.
db::RowSet ConsultaProdutos(db::Database &db, const ConsultaProdutosArgs &args);

// SP_PDA_CONSESTOQUEPORFILIAL: COD_PROD, ESTOQUE of the branch's stock rows, by product.
db::RowSet SP_PDA_CONSESTOQUEPORFILIAL(db::Database &db, int PCOD_EMP, int PCOD_FIL);

// SP_ERP_CONSNF_ALIQ: ESTADO, ALIQ_ICMS, SIT_TRIB of the company's ICMS rates by state.
db::RowSet SP_ERP_CONSNF_ALIQ(db::Database &db, int PCOD_EMP);
// SP_ERP_CONS_TRAT_FISCAL: COD_TRAT_FISC, RED_BAS_CALC_FE of one fiscal treatment.
db::RowSet SP_ERP_CONS_TRAT_FISCAL(db::Database &db, int PCOD_EMP, int PCOD_TRAT_FISC);

// SP_ERP_CONSCLIENTE_PARA_GERAR_PDB: the customers of the handheld's seller (VENDEDOR,
// VENDEDOR2 or VENDEDOR3), every customer of the company when PGERENTE is 'S'; by code.
// Columns as CLIENTES.PDB reads them, and EMAIL, COD_ATIVIDADE and COD_ITN for the XML pack;
// QTD_TIT_ABE and QTD_TIT_VEN count the customer's unpaid instalments and those of them
// overdue on `hoje`.
db::RowSet SP_ERP_CONSCLIENTE_PARA_GERAR_PDB(db::Database &db, int PCOD_EMP,
                                             const QString &PID_PDA, const QString &PGERENTE,
                                             const QDate &hoje);

// SP_ERP_CONSPDA_PEDIDO_GERAR_PDB: the customer's orders among PCOD_PED (bound in slices), by
// code, with the columns of PED_VENDA.PDB; no code gives no row.
db::RowSet SP_ERP_CONSPDA_PEDIDO_GERAR_PDB(db::Database &db, int PCOD_EMP, int PCOD_CLI,
                                           const QList<int> &PCOD_PED);
// SP_ERP_CONS_ITEM_PEDIDO_GERAR_PDB: the order's items, by item, with the columns of
// PED_VENDA_ITEM.PDB. The order is the company's whatever PCOD_FIL (kept in COD_FILIAL).
db::RowSet SP_ERP_CONS_ITEM_PEDIDO_GERAR_PDB(db::Database &db, int PCOD_EMP, int PCOD_FIL,
                                             int PCOD_PED);
// The same for several orders at once, read by slices of their keys: one set per order, in
// the orders' order, each as the single order's read gives it.
struct PedidoGerarPdb {
    int empresa = 0;
    int filial = 0;
    int pedido = 0;
};
std::vector<db::RowSet> ItensPedidosGerarPdb(db::Database &db,
                                             const QList<PedidoGerarPdb> &pedidos);

// SP_ERP_CONSPDA_ROTEIRO_VISITA: VISITA, SEQ_ATEND, COD_CLI, RAZAO_SOCIAL, NOME_FANTASIA of
// the seller's customers with a visit day, by day, place and code.
db::RowSet SP_ERP_CONSPDA_ROTEIRO_VISITA(db::Database &db, int PCOD_EMP, int PCOD_VEND);

// SP_ERP_CONSPDA_LSTPRCPROD: COD_LSTPRC, COD_PROD, UNID, VR_VENDA, DESCONTO_MAXIMO of the
// active items of the active handheld lists (HAB_LST_PDA 'S') over active products; with
// PHAB_PRONTAENTREGA 'S' only the lists of the van-sales branch or of none. By list, product.
db::RowSet SP_ERP_CONSPDA_LSTPRCPROD(db::Database &db, int COD_EMP, int VENDEDOR, int PCOD_FIL,
                                     const QString &PHAB_PRONTAENTREGA);
// SP_ERP_CONS_ITENS_LSTPRC_ITEMQTD: COD_LSTPRC, COD_PROD, SEQ, QTD_MIN, QTD_MAX, VLR_VENDA,
// VLR_VENDA_MIN (the item's VLR_MIN) of the quantity ranges of the handheld lists.
db::RowSet SP_ERP_CONS_ITENS_LSTPRC_ITEMQTD(db::Database &db, int PCOD_EMP);

// The customers' current credit, in the columns of the view VW_ERP_PDA_CRED_CLI (COD_CLI,
// VENDEDOR, VENDEDOR2, VENDEDOR3, QTD_ATU_TIT_VENC, QTD_ATU_TIT_ABE, VLR_ATU_LIM_CRED,
// CTRL_CRED), of the seller's customers, by customer.
db::RowSet ConsultaCreditoClientes(db::Database &db, int PCOD_EMP, int vendedor,
                                   const QDate &hoje);

// SP_ERP_CONSPARCELAS_PARA_GERAR_PDB: the unpaid instalments of the handheld's customers,
// with the columns of POSIC_FINANCEIRA.PDB, by customer, due date and title.
db::RowSet SP_ERP_CONSPARCELAS_PARA_GERAR_PDB(db::Database &db, int PCOD_EMP,
                                              const QString &PID_PDA);

// The handheld's scheduled synchronisation times (PDA_SINC_AUTO, every column) and
// DIA_ULTSINC, the server's date as "yyyy-mm-dd".
db::RowSet ConsultaSincAuto(db::Database &db, int PCOD_EMP, const QString &ID_PDA);

// SP_ERP_CONS_CONFIG_GERAR_PDB: one row with the handheld's configuration, the company's
// handheld configuration and the seller's allowance settings, in the columns CONFIG.PDB
// reads, with HABTRCDEV and VLR_MIN_FAT_PED of the sales parameters and VR_MIN_BLOQUEIO of the
// handheld. SENHA_PDA and SENHA come sealed; FTP_SINCRON and USUARIO scrambled.
db::RowSet SP_ERP_CONS_CONFIG_GERAR_PDB(db::Database &db, int PCOD_EMP, const QString &ID_PDA);

// COD_VEND of the handheld's seller; 0 when it has none.
int GetVendedor(db::Database &db, const QString &ID_PDA, int company);

} // namespace tarvo::salesforce
