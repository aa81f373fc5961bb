#pragma once

// Server routines of the price lists.
//
// SP_ERP_ATUALIZACAO_AUT_PROD_LSTPRC_FILIAL (@PCOD_EMP, @PCOD_FIL, @PCOD_PROD, @PVR_COMPRA,
// @PVR_VENDA): after a product's cost and price were changed for one branch, every item of the
// product in the company's lists whose default branch (COD_FIL_PDR) is that branch takes the
// new base: VR_CUSTO_ATUAL = the purchase price for lists following the cost (TIPO_ALTERACAO 1),
// else the sale price; VR_VENDA = that base readjusted by the list's PERCREAJUSTEPADRAO, to the
// cent. Lists of other branches, other companies and other products are left alone.
//
// The product lookup's panels. Every one reads only, scoped to the company (@PCOD_EMP, which
// the lookup always passes); products are matched by their internal code, also where the
// document tables keep it as text. A movement-type list @PTIPO_MOVTO is "(1,2)" or "1, 2"; it
// is parsed into whole numbers and bound (anything else is refused); "()" selects nothing.
// Sales count the items of orders that are not cancelled (SITUACAO "C", item CANCELADO "S")
// whose TIPO_MOVTO is in the list; PESO is the quantity times the product's PESO_LIQ.
//
// SP_ERP_CONSULTIMASCOMPRAS (@PCOD_EMP, @PCOD_PROD, @PQTDULTCOMPRAS): the product's last n
// entries from suppliers (CE_MOVIM with FLAG other than "C"), newest first (date, then entry):
// FILIAL (COD_DIV), RAZAO_SOCIAL, FANTASIA (of TFORNECEDOR), DATA, PRODUTO, QTD, VALOR_UNIT,
// ICMS, RED_BASE_ICMS, ST_PERC_MVA, ST_ALIQ_ICMS_INTERNA. n below 1 counts as 1.
// SP_ERP_CONSVOLUMEVENDASPRODUTOPORMES (@PCOD_EMP, @PCOD_PROD, @PQTDULTSEMANAS, @PTIPO_MOVTO):
// the sales of the last n calendar months (the current one included, by the server's date),
// one row per month that sold, newest first: EXPAND (empty), ANO, MES, QTD, PESO.
// SP_ERP_CONSVOLUMEVENDASPRODUTOPORSEMANA (@PCOD_EMP, @PCOD_PROD, @PMES, @PANO, @PTIPO_MOVTO):
// the sales of that month per ISO week, in week order: EXPAND, COLUMN1 (the week number),
// COLUMN2 (quantity), PESO, MENOR_DATA and MAIOR_DATA (the week's first and last day inside
// the month).
// SP_ERP_CONSVOLUMEVENDASPRODUTOPORMES_FILIAL (@PCOD_EMP, @PCOD_PROD, @PMES, @PANO,
// @PTIPO_MOVTO): that month's sales per branch (COD_DIV of the order): COD_DIV, COLUMN3
// (quantity), PESO, MES, ANO.
// SP_ERP_CONSVOLUMEVENDASPRODUTOPORSEMANA_FILIAL (@PCOD_EMP, @PCOD_PROD, @PSEMANA, @PANO,
// @PTIPO_MOVTO): the sales of ISO week n of that year per branch: COD_DIV, COLUMN1 (quantity),
// PESO.
// PRC_ERP_MIXIDEAL_ATIVIDADE (@PCOD_EMP, @PCOD_ATIV), PRC_ERP_MIXIDEAL_CLIENTE (@PCOD_EMP,
// @PCOD_CLI): COD_PROD of every item of the activity's or customer's mixes in force (MIX_ATIVO
// 0), each product once, in code order. PRC_ERP_MIXIDEAL_LIVRE (@PCOD_EMP, @PCOD_MIX): COD_PROD
// of the items of that free mix.
// PRC_ERP_MIXIDEAL_TREEVIEW_TABPROD (@PCOD_EMP, @PCOD_PROD, @PDESCRICAO, @COD_BARRAS): one row
// per item of the mixes in force (free mixes: valid today, both ends included) whose product
// meets the filter: that code when above 0, else a description containing the text (case and
// accents aside), else that main or further bar code; every item when all three are empty.
// TIPO 1 "Mix por atividade" (COD_MESTRE the activity, DESCRICAO_MESTRE its description), 2
// "Mix por cliente" (the customer, its RAZAO_SOCIAL), 3 "Mix livre/promocional" (the mix and
// its description); COD_MIX, COD_PROD, DESC_PROD; ordered by TIPO, COD_MESTRE, DESC_PROD.

namespace tarvo::pricing {

void registerPricingRoutines();

} // namespace tarvo::pricing
