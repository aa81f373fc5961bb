#pragma once

// The sources of the XML pack's total-set sections that only Windows handhelds receive, and of
// the order history both kinds receive. Each reads the current company's rows only, every
// value bound. A source over a table still empty gives no rows.

#include "framework/db/row_set.h"

#include <QDate>
#include <QList>
#include <QString>

namespace tarvo::db {
class Database;
}

namespace tarvo::salesforce {

// ---------------------------------------------------------------- order history

// The seller's last `n` (1 to 8) concluded orders (SITUACAO 'F') of each customer, newest
// first by date and code: one row per customer, by customer, with COD_CLI and COD_PED1 to
// COD_PEDn (null past the customer's orders). Refuses n outside 1..8.
db::RowSet ConsultaUltimosPedidosClientes(db::Database &db, int PCOD_EMP, int PCOD_VEND, int n);
// The same for each n, as the handhelds' settings name them.
db::RowSet SP_PDA_CONSPEDIDOS_PARAM1(db::Database &db, int PCOD_EMP, int PCOD_VEND);
db::RowSet SP_PDA_CONSPEDIDOS_PARAM2(db::Database &db, int PCOD_EMP, int PCOD_VEND);
db::RowSet SP_PDA_CONSPEDIDOS_PARAM3(db::Database &db, int PCOD_EMP, int PCOD_VEND);
db::RowSet SP_PDA_CONSPEDIDOS_PARAM4(db::Database &db, int PCOD_EMP, int PCOD_VEND);
db::RowSet SP_PDA_CONSPEDIDOS_PARAM5(db::Database &db, int PCOD_EMP, int PCOD_VEND);
db::RowSet SP_PDA_CONSPEDIDOS_PARAM6(db::Database &db, int PCOD_EMP, int PCOD_VEND);
db::RowSet SP_PDA_CONSPEDIDOS_PARAM7(db::Database &db, int PCOD_EMP, int PCOD_VEND);
db::RowSet SP_PDA_CONSPEDIDOS_PARAM8(db::Database &db, int PCOD_EMP, int PCOD_VEND);

// The codes COD_PED1 to COD_PEDn of a last-orders row as integers, nulls left out. Throws
// Error naming the column for a value that is no whole number.
QList<int> CodigosUltimosPedidos(const db::RowSet &ultimos, qsizetype linha, int n);

// The seller's orders, cancelled ones left out, dated from the first day of the month before
// PDATA's to the last day of PDATA's month, by date and code; the columns of
// SP_ERP_CONSPDA_PEDIDO_GERAR_PDB (fontes_palm.h).
db::RowSet PRC_AFVC_CONS_HISTPED_MESANTATUAL_MESTRE(db::Database &db, int PCOD_EMP, int PCOD_VEND,
                                                    const QDate &PDATA);
// The items of those orders at once, by order and item; the columns of
// SP_ERP_CONS_ITEM_PEDIDO_GERAR_PDB.
db::RowSet PRC_AFVC_CONS_HISTPED_MESANTATUAL_ITENS(db::Database &db, int PCOD_EMP, int PCOD_VEND,
                                                   const QDate &PDATA);

// Adds DESC_PROD to the item rows: the description of the product COD_PROD names (null for a
// code that names none), the company's products read once for all the rows.
void AcrescentaDescricaoProdutos(db::Database &db, int PCOD_EMP, db::RowSet &itens);

// ---------------------------------------------------------------- Windows sections

// The company's payment forms: COD_FPG, DESCRICAO, by code.
db::RowSet SP_ERP_CONS_FPG(db::Database &db, int PCOD_EMP);
// Customer special prices of the handheld's sellers (any of the customer's three): COD_CLI,
// COD_PROD, VALOR_VENDA, by customer and product.
db::RowSet ConsultaPrecoDiferenciadoPda(db::Database &db, int PCOD_EMP, const QString &PID_PDA);
// The company's no-sale reasons: COD_MOT, DESCRICAO, by code.
db::RowSet SP_PDA_CONS_MOT_NVENDA(db::Database &db, int PCOD_EMP);
// The handheld's pre-registered customers the office has decided (AUTORIZADO filled) and not
// yet sent back (SINCRONIZADO 'N'): COD_CLI, CODIGO, CNPJ_CPF, AUTORIZADO, MOTIVO_N_AUTORIZADO.
db::RowSet SP_PDA_CONSPRECADASTRO(db::Database &db, int PCOD_EMP, const QString &PID_PDA);
// Marks the pre-registered customer as sent back (SINCRONIZADO 'S'). Run by the generation
// run after a successful upload, never before.
void SP_PDA_ATUALIZA_PRE_CLIENTES(db::Database &db, int PCOD_EMP, int PCOD_CLI);
// The company's fixed discounts: COD_PROD, PERC_DESCONTO.
db::RowSet SP_PDA_CONSDESCONTOS(db::Database &db, int PCOD_EMP);
// The company's bonus rules: COD_PROD, MULTIPLOS, PERC_BONIFICACAO.
db::RowSet SP_PDA_CONSBONIFICACOES(db::Database &db, int PCOD_EMP);
// The payment terms by value band (installation-wide, as the register keeps them).
db::RowSet SP_PDA_CONSPRAZOS(db::Database &db);
// The seller's processed goal figures of the month "mm/yyyy" (VD_META_PDA, written by the goal
// processing of the commissions area), his branches summed: MES_ANO, META_RS, META_QTD,
// ACUMVMES, ACUMQMES, DIAS_RESTANTES, DIAS_UTEIS, OBJETIVOVDIARIO, OBJETIVOQDIARIO and
// DATAPOSICAO (when they were processed). PDATA is not read: the figures are as processed.
db::RowSet SP_PDA_CONSMETAS_VENDEDOR(db::Database &db, int PCOD_EMP, int PCOD_VEND,
                                     const QString &PMES_ANO, const QDate &PDATA);
// The company's allowance rule per price list: COD_LSTPRC, REGRA_APLICACAO.
db::RowSet ConsultaConfigVerbaListaPda(db::Database &db, int PCOD_EMP);

// The ideal mixes in force (MIX_ATIVO 0; a free promotional one on PDATA) and their products.
db::RowSet PRC_VD_MIXIDEAL_ATIVIDADE(db::Database &db, int PCOD_EMP);
db::RowSet PRC_VD_MIXIDEAL_ATIVIDADE_ITENS(db::Database &db, int PCOD_EMP);
db::RowSet PRC_VD_MIXIDEAL_LIVREPROMOCIONAL(db::Database &db, int PCOD_EMP, const QDate &PDATA);
db::RowSet PRC_VD_MIXIDEAL_LIVREPROMOCIONAL_ITENS(db::Database &db, int PCOD_EMP,
                                                  const QDate &PDATA);
db::RowSet PRC_VD_MIXIDEAL_CLIENTE(db::Database &db, int PCOD_EMP);
db::RowSet PRC_VD_MIXIDEAL_CLIENTE_ITENS(db::Database &db, int PCOD_EMP);

// The products' packing units shown on the handheld (AFVC_UNIDADES_EXIB); with
// PPROD_VINCLSTPRC 'S' only products of the seller's price list: COD_EMBALAGEM, COD_PROD,
// COD_PROD_INTEGRACAO, QTD_EMBALAGEM, by product and unit.
db::RowSet PRC_AFVC_UNIDADES_EXIB(db::Database &db, int PCOD_EMP, int PVENDEDOR,
                                  const QString &PPROD_VINCLSTPRC);
// The company's itineraries: COD_ITN, ITNDES and the seven days, by code.
db::RowSet PRC_PDA_CONSDISTRIB_ITINERARIOS(db::Database &db, int PCOD_EMP, int PCOD_VEND);

} // namespace tarvo::salesforce
