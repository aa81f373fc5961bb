#include "nfe/nfe_source_routines.h"

#include "framework/core/errors.h"
#include "framework/db/company_keys.h"
#include "framework/db/customer_key.h"
#include "framework/db/database.h"
#include "framework/db/index_lead.h"
#include "framework/db/dataset_field.h"
#include "framework/db/server_functions.h"
#include "invoicing/tax_engine.h"

#include <QHash>
#include <QSet>
#include <QRegularExpression>
#include <QSqlQuery>
#include <QTime>

#include <algorithm>
#include <functional>
#include <iterator>
#include <limits>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace tarvo::nfe {

namespace {

enum class Kind { Integer, Amount, DateTime, Text };

// One output column: its name as the writers read it, the SQL that gives it (over the aliases
// of the joins below; nullptr when it is worked out after the read) and its type.
struct SourceColumn {
    const char *name;
    const char *sql;
    Kind kind;
    int scale = 0; // decimals of an Amount
};

// --- Shared SQL fragments (fixed text; every value is bound).

// The recipient's city, read beside the recipient alone.
const char kRecipientCity[] =
    " LEFT JOIN TCIDADES CC ON CC.COD_EMP = R.COD_EMP AND CC.COD_CID = R.CIDADE";

// The source columns name the recipient's columns under the alias R, which the customers' and
// the suppliers' reads by their keys spell each with its own alias (recipientAs). Columns only
// a customer has name C itself.
#define RECIPIENT(column) "R." column
// The recipient's state: its own, else its city's. "EX" is a foreign recipient.
#define RECIPIENT_UF "COALESCE(NULLIF(TRIM(" RECIPIENT("UF") "), ''), CC.UF)"

// An item's CFOP: its own when the tax situation gave one, else the header's.
#define ITEM_CFOP "COALESCE(NULLIF(TRIM(I.CFOP_NFS), ''), TRIM(L.CFOP))"

#define DIGITS_REMOVED                                                                             \
    "REPLACE(REPLACE(REPLACE(REPLACE(REPLACE(REPLACE(REPLACE(REPLACE(REPLACE(REPLACE("             \
    "TRIM(I.PRODUTO), '0', ''), '1', ''), '2', ''), '3', ''), '4', ''), '5', ''), '6', ''),"       \
    " '7', ''), '8', ''), '9', '')"

// PRODUTO holds COD_PROD as text; a bar code is accepted too. The code is tried first, by key
// (only digit texts that fit an INTEGER are cast, so PostgreSQL never fails on the cast), then
// the bar code, by its index. One bound value: the company, for the bar-code lookup. "+ 0" on
// the products' company: a database never analysed would otherwise read each item's product
// among the company's through a narrower index led by the company (and seek a bar code's lowest
// code along the key), once per item; so a code is read by CE_PRODUTOS_COD_PROD and a bar code
// by CE_PRODUTOS_BARRAS_EMPRESA.
const char kProductJoins[] =
    " LEFT JOIN CE_PRODUTOS PC ON PC.COD_EMP + 0 = I.COD_EMP AND PC.COD_PROD ="
    " CASE WHEN LENGTH(TRIM(I.PRODUTO)) BETWEEN 1 AND 9 AND " DIGITS_REMOVED " = ''"
    " THEN CAST(TRIM(I.PRODUTO) AS INTEGER) END"
    " LEFT JOIN CE_PRODUTOS PR ON PR.COD_EMP + 0 = I.COD_EMP"
    " AND PR.COD_PROD = COALESCE(PC.COD_PROD, (SELECT MIN(B.COD_PROD + 0) FROM CE_PRODUTOS B"
    " WHERE B.COD_EMP + 0 = ? AND B.CODBARRAS = TRIM(I.PRODUTO)))";

// An item's product's fiscal text code, found as kProductJoins finds its product, by scalar
// reads of one row each: a join over the items' product codes is hashed over the whole
// catalogue by a restored PostgreSQL (sizes counted, no statistics), a read per item is not.
const char kProductFiscalCode[] =
    " (SELECT PR.COD_FISCAL FROM CE_PRODUTOS PR WHERE PR.COD_EMP + 0 = I.COD_EMP"
    " AND PR.COD_PROD = COALESCE((SELECT PC.COD_PROD FROM CE_PRODUTOS PC"
    " WHERE PC.COD_EMP + 0 = I.COD_EMP AND PC.COD_PROD ="
    " CASE WHEN LENGTH(TRIM(I.PRODUTO)) BETWEEN 1 AND 9 AND " DIGITS_REMOVED " = ''"
    " THEN CAST(TRIM(I.PRODUTO) AS INTEGER) END),"
    " (SELECT MIN(B.COD_PROD + 0) FROM CE_PRODUTOS B"
    " WHERE B.COD_EMP + 0 = I.COD_EMP AND B.CODBARRAS = TRIM(I.PRODUTO))))";

// TCFO is keyed by COD_CFO, so one CFOP may have several rows; grouping keeps one row per item.
#define CFOP_TABLE(alias, cfop)                                                                    \
    " LEFT JOIN (SELECT COD_EMP, TRIM(COD_FISCAL) AS CFOP, MIN(DESCRICAO) AS DESCRICAO,"           \
    " MAX(FORA_ESTADO) AS FORA_ESTADO, MAX(HAB_IMPORTACAO) AS HAB_IMPORTACAO, MAX(EST) AS EST"     \
    " FROM TCFO"                                                                                   \
    " GROUP BY COD_EMP, TRIM(COD_FISCAL)) " alias " ON " alias ".COD_EMP = L.COD_EMP AND " alias   \
    ".CFOP = " cfop

const char kEmitterJoins[] =
    " LEFT JOIN TDIVISAO D ON D.COD_EMP = L.COD_EMP AND D.COD_DIV = L.COD_DIV"
    " LEFT JOIN T_ESTADOS E ON E.SIGLA = D.UF";

const char kItemJoin[] = " JOIN NF_LANC_ITEM I ON I.COD_EMP = L.COD_EMP"
                         " AND I.COD_DIV = L.COD_DIV AND I.COD_LANC = L.COD_LANC";

// Invoices waiting for their NF-e document: released (FLAG 'I', numbered) and either never
// generated ('0', also set back after a signing or validation failure) or rejected ('6'). The
// number is tested as an expression: as a bound SQLite reads every numbered invoice of the
// branch through the index of the printed numbers, rather than the pending ones through the
// situation's.
#define PENDING                                                                                    \
    " L.COD_EMP = ? AND L.COD_DIV = ? AND L.FLAG = 'I' AND L.NF + 0 > 0"                           \
    " AND L.NFE_SITUACAO IN ('0', '6')"
const char kPending[] = PENDING;

// clang-format off
const SourceColumn kSourceColumns[] = {
    // keys and identification
    {"COD_LANC", "L.COD_LANC", Kind::Integer},
    {"COD_DIV", "L.COD_DIV", Kind::Integer},
    {"nNF", "L.NF", Kind::Integer},
    {"SERIE", "L.SERIE", Kind::Text},
    {"DT_EMISSAO", "L.DT_EMISSAO", Kind::DateTime},
    {"DT_HR_EMISSAO", "COALESCE(L.DT_HR_EMISSAO, L.DT_EMISSAO)", Kind::DateTime},
    {"DT_HR_SAIDA", nullptr, Kind::DateTime},
    {"NFE_CHAVEACESSO", "L.NFE_CHAVEACESSO", Kind::Text},
    {"cNF", "L.NFE_CNF", Kind::Text},
    {"NFE_DIV", "L.NFE_DIV", Kind::Integer},
    {"NFE_TIPOEMISSAO", "L.NFE_TIPOEMISSAO", Kind::Text},
    {"NFE_TIPOAMBIENTE", "L.NFE_TIPOAMBIENTE", Kind::Text},
    {"NFE_TIPOIMPRESSAODANFE", "L.NFE_TIPOIMPRESSAODANFE", Kind::Text},
    {"NFE_FINALIDADE_EMISSAO", "L.NFE_FINALIDADE_EMISSAO", Kind::Text},
    // An invoice not yet identified takes its direction from its CFOP ('E' entry).
    {"NFE_TIPO_ENTSAI", "COALESCE(NULLIF(TRIM(L.NFE_TIPO_ENTSAI), ''),"
                        " CASE WHEN CF.EST = 'E' THEN '0' ELSE '1' END)", Kind::Integer},
    {"NFE_CHAVEACESSO_NFCOMP", "L.NFE_CHAVEACESSO_NFCOMP", Kind::Text},
    {"DESCRICAO_CRED_ICMS", "I.DESC_PROD_CRED_ICMS", Kind::Text},
    {"NFE_PRE_VALIDACAO", "L.NFE_PRE_VALIDACAO", Kind::Integer},
    {"COD_EST_IBGE_IDE", "E.COD_IBGE", Kind::Integer},
    {"COD_CID_IBGE_IDE", "D.COD_CID_IBGE", Kind::Integer},
    {"DESCRICAO_CFOP", "CF.DESCRICAO", Kind::Text},
    {"IDDEST",
     "CASE WHEN " RECIPIENT_UF " = 'EX' THEN 3 WHEN " RECIPIENT_UF " = D.UF THEN 1 ELSE 2 END",
     Kind::Integer},
    {"IND_FINAL", "L.IND_FINAL", Kind::Integer},
    {"IND_PRES", "L.IND_PRES", Kind::Integer},
    {"INDIEDEST", "CASE WHEN " RECIPIENT_UF " = 'EX' THEN '9'"
                  " WHEN UPPER(TRIM(" RECIPIENT("IE") ")) = 'ISENTO' THEN '2'"
                  " WHEN COALESCE(TRIM(" RECIPIENT("IE") "), '') = '' THEN '9' ELSE '1' END",
     Kind::Text},
    {"CFOP_MESTRE", "L.CFOP", Kind::Text},
    {"HAB_IMPORTACAO", "CF.HAB_IMPORTACAO", Kind::Text},
    {"CRT", "D.CRT", Kind::Integer},
    // emitter
    {"CNPJ_EMIT", "D.CNPJ", Kind::Text},
    {"RAZAO_SOCIAL_EMIT", "D.RAZAO_SOCIAL", Kind::Text},
    {"NOME_EMIT", "COALESCE(D.NOME_FANTASIA, D.RAZAO_SOCIAL)", Kind::Text},
    {"ENDERECO_EMIT", "D.ENDERECO", Kind::Text},
    {"NUMERO_EMIT", "D.NUMERO", Kind::Text},
    {"COMPL_EMIT", "D.COMPLEMENTO", Kind::Text},
    {"BAIRRO_EMIT", "D.BAIRRO", Kind::Text},
    {"COD_IBGE_EMIT", "D.COD_CID_IBGE", Kind::Integer},
    {"CIDADE_EMIT", "D.CIDADE", Kind::Text},
    {"UF_EMIT", "D.UF", Kind::Text},
    {"CEP_EMIT", "D.CEP", Kind::Text},
    {"TELEFONE_EMIT", "D.TELEFONES", Kind::Text},
    {"IE_EMIT", "D.IE", Kind::Text},
    {"IE_ST_EMIT", "D.IE_ST", Kind::Text},
    // recipient (a foreign one has the municipality 9999999 "EXTERIOR")
    {"CNPJ_DEST", RECIPIENT("CNPJ"), Kind::Text},
    {"RAZAO_SOCIAL_DEST", RECIPIENT("RAZAO_SOCIAL"), Kind::Text},
    {"ENDERECO_DEST", RECIPIENT("ENDERECO"), Kind::Text},
    {"NUMERO_DEST", RECIPIENT("NUMERO"), Kind::Text},
    {"COMPL_DEST", RECIPIENT("COMPLEMENTO"), Kind::Text},
    {"BAIRRO_DEST", RECIPIENT("BAIRRO"), Kind::Text},
    {"COD_IBGE_DEST", "CASE WHEN " RECIPIENT_UF " = 'EX' THEN 9999999 ELSE CC.COD_IBGE END",
     Kind::Integer},
    {"CIDADE_DEST", "CASE WHEN " RECIPIENT_UF " = 'EX' THEN 'EXTERIOR' ELSE CC.DESCRICAO END",
     Kind::Text},
    {"UF_DEST", RECIPIENT_UF, Kind::Text},
    {"CEP_DEST", RECIPIENT("CEP"), Kind::Text},
    {"TELEFONE_DEST", RECIPIENT("TELEFONES"), Kind::Text},
    {"IE_DEST", RECIPIENT("IE"), Kind::Text},
    {"EMAIL_DEST", RECIPIENT("EMAIL"), Kind::Text},
    {"ID_ESTRANGEIRO", RECIPIENT("ID_ESTRANGEIRO"), Kind::Text},
    {"COD_IBGE_PAIS_DEST", "CASE WHEN " RECIPIENT_UF " = 'EX' THEN CC.COD_PAIS ELSE 1058 END",
     Kind::Integer},
    {"NOME_PAIS_DEST", "CASE WHEN " RECIPIENT_UF " = 'EX' THEN NULL ELSE 'BRASIL' END",
     Kind::Text},
    {"INSCRICAO_SUFRAMA", "C.INSCRICAO_SUFRAMA", Kind::Integer},
    // delivery place: the invoice address table is not kept yet
    {"CNPJ_ENT", "NULL", Kind::Text},
    {"RAZAO_SOCIAL_ENT", "NULL", Kind::Text},
    {"ENDERECO_ENT", "NULL", Kind::Text},
    {"NUMERO_ENT", "NULL", Kind::Text},
    {"COMPL_ENT", "NULL", Kind::Text},
    {"BAIRRO_ENT", "NULL", Kind::Text},
    {"COD_IBGE_ENT", "NULL", Kind::Integer},
    {"CIDADE_ENT", "NULL", Kind::Text},
    {"UF_ENT", "NULL", Kind::Text},
    {"CEP_ENT", "NULL", Kind::Text},
    {"COD_PAIS_ENT", "NULL", Kind::Integer},
    {"NOME_PAIS_ENT", "NULL", Kind::Text},
    {"FONE_ENT", "NULL", Kind::Text},
    {"EMAIL_ENT", "NULL", Kind::Text},
    {"IE_ENT", "NULL", Kind::Text},
    // totals (TOT_*: sums over the invoice's items, worked out after the read)
    {"VR_LV_BASE_CALC_ICMS", "L.VR_LV_BASE_CALC_ICMS", Kind::Amount, 2},
    {"VR_LV_ICMS", "L.VR_LV_ICMS", Kind::Amount, 2},
    {"TOT_VR_ICMS_DESONERADO", nullptr, Kind::Amount, 2},
    {"TOT_VL_FCP", nullptr, Kind::Amount, 2},
    {"TOT_VL_ICMS_UF_DEST", nullptr, Kind::Amount, 2},
    {"TOT_VL_ICMS_UF_REMET", nullptr, Kind::Amount, 2},
    {"B_ICMS_SUB", "L.B_ICMS_SUB", Kind::Amount, 2},
    {"VR_ICMS_SUB", "L.VR_ICMS_SUB", Kind::Amount, 2},
    {"TOT_VL_FCP_ST", nullptr, Kind::Amount, 2},
    {"VR_PRODUTOS", "L.VR_PRODUTOS", Kind::Amount, 2},
    {"VR_FRETE", "L.VR_FRETE", Kind::Amount, 2},
    {"VR_SEGURO", "L.VR_SEGURO", Kind::Amount, 2},
    {"VR_DESCONTO_MESTRE", "L.VR_DESCONTO", Kind::Amount, 4},
    {"VR_II_MESTRE", "L.VR_II", Kind::Amount, 2},
    {"VR_IPI_MESTRE", "L.VR_IPI", Kind::Amount, 2},
    {"TOT_VL_IPI_DEVOL", nullptr, Kind::Amount, 2},
    {"VR_PIS_MESTRE", "L.VR_PIS", Kind::Amount, 2},
    {"VR_COFINS_MESTRE", "L.VR_COFINS", Kind::Amount, 2},
    {"DESP_ACESSOR", "L.DESP_ACESSOR", Kind::Amount, 2},
    {"VR_NF", "L.VR_NF", Kind::Amount, 2},
    // The document's products and total: the invoice's, less the items whose value does not
    // count towards the total (indTot 0, an ST refund's).
    {"TOT_VPROD", nullptr, Kind::Amount, 2},
    {"TOT_VNF", nullptr, Kind::Amount, 2},
    {"TOT_TRIB_LEI_TRANSP", "L.TOT_TRIB_LEI_TRANSP", Kind::Amount, 2},
    // transport
    {"FRETE_CONTA", "L.FRETE_CONTA", Kind::Text},
    {"PESSOA_FJ_TRA", "T.PESSOA_FJ", Kind::Text},
    {"CNPJ_TRA", "T.CNPJ", Kind::Text},
    {"RAZAO_SOCIAL_TRA", "T.RAZAO_SOCIAL", Kind::Text},
    {"IE_TRA", "T.IE", Kind::Text},
    {"ENDERECO_TRA", "T.ENDERECO", Kind::Text},
    {"CIDADE_TRA", "T.CIDADE", Kind::Text},
    {"UF_TRA", "T.UF", Kind::Text},
    {"PLACA_TRA", "T.PLACA", Kind::Text},
    {"UF_PLACA_TRA", "T.UF_PLACA", Kind::Text},
    {"RNTC", "T.RNTC", Kind::Text},
    {"qVOL", nullptr, Kind::Integer},
    {"ESPECIE", "L.ESPECIE", Kind::Text},
    {"MARCA", "L.MARCA", Kind::Text},
    {"PESO_LIQ", "L.PESO_LIQ", Kind::Text},
    {"PESO_BRUTO", "L.PESO_BRUTO", Kind::Text},
    // payment and texts
    {"NFE_INDICADOR_PAG", "P.NFE_INDICADOR_PAG", Kind::Text},
    {"FPG_NFE", "P.FPG_NFE", Kind::Text},
    {"DESCR_MEIOPAGTO", "P.DESCRICAO_MEIODEPAGAMENTO", Kind::Text},
    {"NF_OBS", "L.OBS", Kind::Text},
    {"INF_ADC_FISCO", "NULL", Kind::Text},
    // export: the invoice's export header; responsible technician: not kept yet
    {"UF_SAIDA_PAIS", "X.UF_SAIDA_PAIS", Kind::Text},
    {"LOCAL_EXPORTACAO", "X.LOCAL_EXPORTACAO", Kind::Text},
    {"LOCAL_DESPACHO", "X.LOCAL_DESPACHO", Kind::Text},
    {"CNPJ_RESP_TEC", "NULL", Kind::Text},
    {"CONTATO_RESP_TEC", "NULL", Kind::Text},
    {"EMAIL_RESP_TEC", "NULL", Kind::Text},
    {"FONE_RESP_TEC", "NULL", Kind::Text},
    // item
    {"ITEM", "I.ITEM", Kind::Integer},
    {"PRODUTO", "I.PRODUTO", Kind::Text},
    {"PROCODBAR", "PR.PROCODBAR", Kind::Text},
    // the product the code or bar code found, and its box pattern, for the DANFE
    {"COD_PROD", "PR.COD_PROD", Kind::Integer},
    {"PE_QTD", "PR.PE_QTD", Kind::Amount, 2},
    {"PE_UNID", "PR.PE_UNID", Kind::Text},
    {"PROCODBAR_TRIB", "COALESCE(NULLIF(TRIM(I.PROCODBAR_TRIB), ''), PR.PROCODBAR)", Kind::Text},
    {"DESCRICAO", "PR.DESCRICAO", Kind::Text},
    {"NCM_SH", "PR.NBM", Kind::Text},
    {"CEST", "PR.CEST", Kind::Text},
    {"COD_BENEFICIO_FISCAL", "PR.COD_BENEFICIO_FISCAL", Kind::Text},
    {"EX_NCM", "PR.EX_NCM", Kind::Text},
    {"CFOP_IT", ITEM_CFOP, Kind::Text},
    {"uCOM", "PR.UNID", Kind::Text},
    {"qCOM", "I.QTD", Kind::Amount, 3},
    {"vUNCOM", nullptr, Kind::Text},
    {"VR_TOTAL", "I.VR_TOTAL", Kind::Amount, 2},
    {"uTRIB", "COALESCE(NULLIF(TRIM(I.UNID_TRIB), ''), PR.UNID)", Kind::Text},
    {"qTRIB", "COALESCE(I.QTD_TRIB, I.QTD)", Kind::Amount, 3},
    {"vUNTRIB", nullptr, Kind::Text},
    {"VR_FRETE_IT", "I.VR_FRETE", Kind::Amount, 4},
    {"VR_SEGURO_IT", "I.VR_SEGURO", Kind::Amount, 4},
    {"VR_DESCONTO_IT", "I.VR_DESCONTO", Kind::Amount, 4},
    {"VR_OUTRASDESP_IT", "I.VR_DESPACESS", Kind::Amount, 4},
    {"RESSARCIMENTO_ST", "TF.RESSARCIMENTO_ST", Kind::Text},
    {"NUM_PED_COMPRA", "I.NUM_PED_COMPRA", Kind::Text},
    {"NUM_ITEM_PED_COMPRA", "I.NUM_ITEM_PED_COMPRA", Kind::Integer},
    {"xPED", "L.DOC_RELACIONADO", Kind::Text},
    {"INF_DOC_RELACIONAL_PERSONALIZADO", "C.INF_DOC_RELACIONAL_PERSONALIZADO", Kind::Text},
    {"TAG_DOC_RELACIONAL_PERSONALIZADO", "C.TAG_DOC_RELACIONAL_PERSONALIZADO", Kind::Text},
    {"ITEM_DOC_RELACIONAL", "I.ITEM_DOC_RELACIONAL", Kind::Integer},
    {"FCI", "COALESCE(NULLIF(TRIM(I.NUMERO_FCI), ''), PR.FCI)", Kind::Text},
    {"TRIB_LEI_TRANSP", "I.TRIB_LEI_TRANSP", Kind::Amount, 2},
    {"INF_ADC_ITEM", "NULL", Kind::Text},
    {"SIT_TRIB", "I.SIT_TRIB", Kind::Text},
    {"ORIG_MERC", "COALESCE(NULLIF(SUBSTR(TRIM(I.SIT_TRIB), 1, 1), ''), PR.ORIG_MERC)",
     Kind::Text},
    {"MOD_BC_ICMS", "I.MOD_BC_ICMS", Kind::Text},
    {"MOD_BC_ICMS_ST", "I.MOD_BC_ICMS_ST", Kind::Text},
    {"VR_LV_BASE_CALC_ICMS_IT", "I.VR_LV_BASE_CALC_ICMS", Kind::Amount, 2},
    {"ICMS_IT", "I.ICMS", Kind::Amount, 2},
    {"VR_LV_ICMS_IT", "I.VR_LV_ICMS", Kind::Amount, 2},
    {"pRedBC", "I.RED_BASE_ICMS", Kind::Amount, 2},
    {"MVA_ST", "I.ST_PERC_MVA", Kind::Amount, 2},
    {"ALIQ_ICMS_INTERNA_ST", "I.ST_ALIQ_ICMS_INTERNA", Kind::Amount, 2},
    {"RED_BC_ICMS_INTERNA_ST", "I.ST_RED_BC_ICMS_INTERNA", Kind::Amount, 2},
    {"BC_ICMS_ST_IT", "I.BC_ICMS_ST", Kind::Amount, 2},
    {"VR_ICMS_ST_IT", "I.VR_ICMS_ST", Kind::Amount, 2},
    {"ALIQ_FCP_IT", "I.ALIQ_FCP", Kind::Amount, 2},
    {"BC_FCP_IT", "I.BC_FCP", Kind::Amount, 2},
    {"VL_FCP_IT", "I.VL_FCP", Kind::Amount, 2},
    {"BC_FCP_ST_IT", "I.BC_FCP_ST", Kind::Amount, 2},
    {"VL_FCP_ST_IT", "I.VL_FCP_ST", Kind::Amount, 2},
    {"VR_ICMS_DESONERADO", "I.VR_ICMS_DESONERADO", Kind::Amount, 2},
    {"MOTIVO_ICMS_DESONERADO", "I.MOTIVO_ICMS_DESONERADO", Kind::Integer},
    {"PERC_DIFER_ICMS", "I.PERC_DIFER_ICMS", Kind::Amount, 2},
    {"VR_ICMS_DIFERIDO", "I.VR_ICMS_DIFERIDO", Kind::Amount, 2},
    {"BC_ICMS_ST_RET", "I.BC_ICMS_ST_RET", Kind::Amount, 2},
    {"ALIQ_SUP_CONSUMIDOR_FINAL", "PR.ALIQ_SUP_CONSUMIDOR_FINAL", Kind::Amount, 4},
    {"VR_ICMS_SUBSTITUTO", "I.VR_ICMS_SUBSTITUTO", Kind::Amount, 2},
    {"VR_ICMS_ST_RET", "I.VR_ICMS_ST_RET", Kind::Amount, 2},
    {"RED_BC_ICMS_EFETIVO", "I.RED_BC_ICMS_EFETIVO", Kind::Amount, 4},
    {"BC_ICMS_EFETIVO", "I.BC_ICMS_EFETIVO", Kind::Amount, 2},
    {"ALIQ_ICMS_EFETIVO", "I.ALIQ_ICMS_EFETIVO", Kind::Amount, 4},
    {"VR_ICMS_EFETIVO", "I.VR_ICMS_EFETIVO", Kind::Amount, 2},
    {"ALIQ_ICMS_ME", "L.ALIQ_ICMS_ME", Kind::Amount, 2},
    {"VR_ICMS_ME", nullptr, Kind::Amount, 2},
    {"VL_BC", "U.VL_BC", Kind::Amount, 2},
    {"BC_FCP", "U.BC_FCP", Kind::Amount, 2},
    {"ALIQ_FCP", "U.ALIQ_FCP", Kind::Amount, 4},
    {"ALIQ_ICMS_UF_DEST", "U.ALIQ_ICMS_UF_DEST", Kind::Amount, 4},
    {"ALIQ_ICMS_INTER", "U.ALIQ_ICMS_INTER", Kind::Amount, 4},
    {"ALIQ_ICMS_INTER_PART", "U.ALIQ_ICMS_INTER_PART", Kind::Amount, 4},
    {"VL_FCP", "U.VL_FCP", Kind::Amount, 2},
    {"VL_ICMS_UF_DEST", "U.VL_ICMS_UF_DEST", Kind::Amount, 2},
    {"VL_ICMS_UF_REMET", "U.VL_ICMS_UF_REMET", Kind::Amount, 2},
    {"CST_IPI", "I.CST_IPI", Kind::Text},
    // "999": the item has no legal framework of its own (the element may not be empty).
    {"COD_ENQUAD_IPI", "COALESCE(NULLIF(TRIM(I.COD_ENQUAD_IPI), ''), '999')", Kind::Text},
    {"BC_IPI", "I.BC_IPI", Kind::Amount, 2},
    {"PERC_IPI", "I.PERC_IPI", Kind::Amount, 2},
    {"VR_IPI", "I.VR_IPI", Kind::Amount, 2},
    {"VLR_PAUTA_IPI", "I.VLR_PAUTA_IPI", Kind::Amount, 4},
    {"VR_BC_II_ITEM", "I.VR_BC_II", Kind::Amount, 2},
    {"VR_DESP_ADU_II_ITEM", "I.VR_DESP_ADU_II", Kind::Amount, 2},
    {"VR_II_ITEM", "I.VR_II", Kind::Amount, 2},
    {"VR_IOF_II_ITEM", "I.VR_IOF_II", Kind::Amount, 2},
    {"CST_PIS", "I.CST_PIS", Kind::Text},
    {"BASE_PIS", "I.BC_PIS", Kind::Amount, 2},
    {"ALIQ_PIS", "I.ALIQ_PIS", Kind::Amount, 2},
    {"VR_PIS", "I.VR_PIS", Kind::Amount, 2},
    {"CST_COFINS", "I.CST_COFINS", Kind::Text},
    {"BASE_COFINS", "I.BC_COFINS", Kind::Amount, 2},
    {"ALIQ_COFINS", "I.ALIQ_COFINS", Kind::Amount, 2},
    {"VR_COFINS", "I.VR_COFINS", Kind::Amount, 2},
    {"PERC_DEVOL", "I.PERC_DEVOL", Kind::Amount, 2},
    {"VL_IPI_DEVOL_IT", "I.IPI_DEVOL", Kind::Amount, 2},
};

// Read beside the columns, for the ones worked out after the read; not returned.
const char *const kHelperColumns[] = {
    "L.DT_SAIDA",
    "COALESCE(NULLIF(TRIM(L.NFE_HR_SAIDA), ''), TRIM(L.HR_SAIDA))",
    "I.VR_UNIT",
    "I.VLR_UNIT_TRIB",
    "L.QTD",
    "L.COD_CLI",
    "L.CPG",
};
enum Helper { DtSaida, HrSaida, VrUnit, VlrUnitTrib, Volumes, RecipientCode, PaymentTerm };
// clang-format on

// The invoice's own joins, on its columns alone. Its recipient is read apart, by its key
// (readRecipients).
#define INVOICE_EMITTER_JOINS                                                                      \
    " LEFT JOIN TDIVISAO D ON D.COD_EMP = L.COD_EMP AND D.COD_DIV = L.COD_DIV"                     \
    " LEFT JOIN T_ESTADOS E ON E.SIGLA = D.UF"
#define INVOICE_OTHER_JOINS                                                                        \
    " LEFT JOIN NF_TRANSP T ON T.COD_EMP = L.COD_EMP AND T.COD_TRANSP = L.COD_TRANSP"              \
    " LEFT JOIN TCPG P ON P.COD_EMP = L.COD_EMP AND P.COD_PAGTO = L.CPG"                           \
    " LEFT JOIN NF_TRAT_FISC TF ON TF.COD_EMP = L.COD_EMP AND TF.COD_TRAT_FISC = "                 \
    "L.COD_TRAT_FISC" CFOP_TABLE("CF", "TRIM(L.CFOP)")

#define EXPORT_JOIN                                                                                \
    " LEFT JOIN NF_LANC_EXPORTACAO X ON X.COD_EMP = L.COD_EMP AND X.COD_DIV = L.COD_DIV"           \
    " AND X.COD_LANC = L.COD_LANC"

// One invoice's items (noteSql). The company (and, in the key's condition, the branch) as an
// expression on both sides of the invoice: never analysed, PostgreSQL would otherwise read the
// items first and the invoice again for each through a shallower index of the branch's exit
// days; so the invoice goes by COD_LANC's own index and its items by their key.
#define ITEMS_FROM                                                                                 \
    " FROM NF_LANC L"                                                                              \
    " JOIN NF_LANC_ITEM I ON I.COD_EMP = L.COD_EMP + 0 AND I.COD_DIV = L.COD_DIV"                  \
    " AND I.COD_LANC = L.COD_LANC"

#define ITEM_UF_DEST_JOIN                                                                          \
    " LEFT JOIN NF_LANC_ITEM_ICMS_UF_DEST U ON U.COD_EMP = I.COD_EMP AND U.COD_DIV = I.COD_DIV"    \
    " AND U.COD_LANC = I.COD_LANC AND U.ITEM = I.ITEM"

const char kSourceFrom[] = ITEMS_FROM INVOICE_EMITTER_JOINS INVOICE_OTHER_JOINS
    ITEM_UF_DEST_JOIN EXPORT_JOIN;

// The invoice's own tables, joined to NF_LANC L; and the items' joins to the invoice.
const char kInvoiceJoins[] = INVOICE_EMITTER_JOINS INVOICE_OTHER_JOINS EXPORT_JOIN;
const char kPendingItemJoins[] = " JOIN NF_LANC_ITEM I ON I.COD_EMP = L.COD_EMP"
                                 " AND I.COD_DIV = L.COD_DIV AND I.COD_LANC = L.COD_LANC"
                                 ITEM_UF_DEST_JOIN;

// The invoices alone, one row each.
const char kInvoiceFrom[] =
    " FROM NF_LANC L" INVOICE_EMITTER_JOINS INVOICE_OTHER_JOINS EXPORT_JOIN;

// --- Reading values.

QVariant typed(const QVariant &value, Kind kind, int scale)
{
    if (value.isNull())
        return {};
    switch (kind) {
    case Kind::Integer: {
        if (value.typeId() == QMetaType::QString || value.typeId() == QMetaType::QByteArray) {
            bool ok = false;
            const int n = value.toString().trimmed().toInt(&ok);
            return ok ? QVariant(n) : QVariant();
        }
        return QVariant(static_cast<int>(value.toLongLong()));
    }
    case Kind::Amount:
        return db::roundToScale(value.toDouble(), scale);
    case Kind::DateTime: {
        const QDateTime when = db::toDateTime(value);
        return when.isValid() ? QVariant(when) : QVariant();
    }
    case Kind::Text:
        return value.toString();
    }
    return {};
}

double amount(const QVariant &value)
{
    return value.isNull() ? 0.0 : value.toDouble();
}

// A unit value as the document wants it: point decimal, no grouping, ten decimals.
QString unitValueText(double value)
{
    return QString::number(db::roundToScale(value, 10), 'f', 10);
}

struct ResultColumn {
    const char *name;
    Kind kind;
    int scale = 0;
};

// Runs one statement and reads its rows with the given output columns, in order.
db::RowSet readRows(db::Database &db, const QString &sql, const QVariantList &params,
                    std::initializer_list<ResultColumn> columns)
{
    db::RowSet set;
    for (const ResultColumn &c : columns)
        set.columns << QString::fromLatin1(c.name).toUpper();
    QSqlQuery query = db.exec(sql, params);
    while (query.next()) {
        QVariantList row;
        row.reserve(set.columns.size());
        int i = 0;
        for (const ResultColumn &c : columns)
            row << typed(query.value(i++), c.kind, c.scale);
        set.rows << row;
    }
    return set;
}

db::RowSet emptyRows(std::initializer_list<const char *> names)
{
    db::RowSet set;
    for (const char *name : names)
        set.columns << QString::fromLatin1(name);
    return set;
}

// --- SP_NFE_CONSNFPARAXML

// How a read spells the recipient the source columns name as R.
enum class RecipientRead {
    Customer, // the customer's row alone (C)
    Supplier, // the supplier's row alone (FO); a supplier has none of a customer's own columns
};

QString recipientAs(QString text, RecipientRead read)
{
    static const QRegularExpression recipient(QStringLiteral("\\bR\\.([A-Z_][A-Z0-9_]*)"));
    static const QRegularExpression customerOnly(QStringLiteral("\\bC\\.[A-Z_][A-Z0-9_]*"));
    switch (read) {
    case RecipientRead::Customer:
        return text.replace(recipient, QStringLiteral("C.\\1"));
    case RecipientRead::Supplier:
        return text.replace(recipient, QStringLiteral("FO.\\1"))
            .replace(customerOnly, QStringLiteral("NULL"));
    }
    return text;
}

// A column of the invoice's recipient or its city (read with the recipients by their keys);
// beside them it may name only the emitter's branch.
bool recipientColumn(const SourceColumn &c)
{
    static const QRegularExpression alias(QStringLiteral("\\b([A-Z]+)\\.[A-Z_]"));
    static const QSet<QString> recipient{QStringLiteral("R"), QStringLiteral("C"),
                                         QStringLiteral("CC")};
    QSet<QString> named;
    for (auto it = alias.globalMatch(QString::fromLatin1(c.sql)); it.hasNext();)
        named.insert(it.next().captured(1));
    if (!named.intersects(recipient))
        return false;
    named.subtract(recipient);
    named.remove(QStringLiteral("D"));
    if (!named.isEmpty())
        throw std::logic_error(std::string("a recipient column names another table: ") + c.name);
    return true;
}

// A read of customers or suppliers by their keys up to its WHERE: the code, then `columns`
// and after the table `joins`, both naming the recipient as R.
QString recipientsSelect(RecipientRead read, const QString &columns, const QString &joins)
{
    const bool customers = read == RecipientRead::Customer;
    return QStringLiteral("SELECT ") +
           (customers ? QStringLiteral("C.COD_CLI, ") : QStringLiteral("FO.COD_FORN, ")) +
           recipientAs(columns, read) +
           (customers ? QStringLiteral(" FROM TCLIENTES C")
                      : QStringLiteral(" FROM TFORNECEDOR FO")) +
           recipientAs(joins, read) + QStringLiteral(" WHERE ");
}

// The recipient an invoice names: COD_CLI, a customer's code, or a supplier's under CPG 99.
struct RecipientKey {
    std::optional<int> code;
    bool supplier = false;
};

RecipientKey recipientKey(const QVariant &code, const QVariant &term)
{
    RecipientKey k;
    k.supplier = !term.isNull() && term.toInt() == 99;
    if (!code.isNull())
        k.code = code.toInt();
    return k;
}

// What the recipients' reads gave, by kind and code.
struct Recipients {
    QHash<int, QVariantList> customers, suppliers;

    const QVariantList *find(const RecipientKey &k) const
    {
        const QHash<int, QVariantList> &of = k.supplier ? suppliers : customers;
        const auto it = k.code ? of.constFind(*k.code) : of.constEnd();
        return it == of.constEnd() ? nullptr : &*it;
    }
};

// Reads the recipients the keys name by their whole keys, each kind with its statement
// (`select`, up to its WHERE, with `params` bound before the keys' condition); `row` gives what
// each row keeps. Joined to the invoices instead, a database never analysed reads the company's
// customers again for each invoice.
Recipients readRecipients(db::Database &db, const QVariant &company,
                          const std::function<QString(RecipientRead)> &select,
                          const QVariantList &params, const QList<RecipientKey> &keys,
                          const std::function<QVariantList(const QSqlQuery &)> &row)
{
    Recipients r;
    for (const RecipientRead read : {RecipientRead::Customer, RecipientRead::Supplier}) {
        const bool customers = read == RecipientRead::Customer;
        QSet<int> codes;
        for (const RecipientKey &k : keys)
            if (k.code && k.supplier != customers)
                codes.insert(*k.code);
        QList<int> sorted(codes.begin(), codes.end());
        std::sort(sorted.begin(), sorted.end());
        QHash<int, QVariantList> &found = customers ? r.customers : r.suppliers;
        const QString sql = select(read);
        const auto readSlice = [&](const db::CompanyKeys &k) {
            QSqlQuery q = db.exec(sql + k.condition, params + k.values);
            while (q.next())
                found.insert(q.value(0).toInt(), row(q));
        };
        // Customers by the code's index (db::customersByCodes): never analysed, every index
        // of TCLIENTES led by the company ties with the whole key.
        if (customers)
            db::forEachCustomerSlice(db, company, sorted, readSlice, QStringLiteral("C"));
        else
            db::forEachCompanyKeySlice(db, QStringLiteral("COD_EMP"), company,
                                       QStringLiteral("COD_FORN"), sorted, readSlice,
                                       QStringLiteral("FO."));
    }
    return r;
}

struct SourcePlan {
    QString sql;
    QString pageSql;        // the same over one range of invoice keys
    QString noteSql;        // one invoice by its key, whatever its situation
    QStringList names;      // output names, upper case
    QList<int> queryIndex;  // per output column: its position in the query, -1 when derived
    int helperBase = 0;     // position of the first helper in the query
    QHash<QString, int> at; // output name → output position
    QList<Kind> kinds;
    QList<int> scales;
    // The invoices' recipients, read apart by their keys: joined to the invoices, a database
    // never analysed reads the company's customers again for each invoice.
    QString customersSql;        // the WHERE's condition on the customers' keys follows
    QString suppliersSql;        // the same on the suppliers' keys
    QString noRecipientSql;      // the columns of an invoice whose recipient is not found
    QList<int> recipientColumns; // per place in a recipients' read: its output column (0 the code)
    QList<int> recipientAt;      // per output column: its place in a recipients' read, or -1
    // The pre-validation's page: the same rows without the product and the worked-out columns;
    // the invoice's own columns and the item columns its identification reads. They are read
    // as the page's invoices, their recipients and their items' keys and columns, and put
    // together as one row per item: wide rows repeated for every item cost far more to fetch.
    QString checkInvoicesSql;
    QString checkItemsSql;
    QStringList checkNames;
    QList<int> checkColumns;        // per check column: its position in kSourceColumns
    QList<int> checkInvoiceIndex;   // per check column: its position in the invoices' read, or -1
    QList<int> checkItemIndex;      // per check column: its position in the items' read, or -1
    QList<int> checkRecipientIndex; // per check column: its position in a recipients' read, or -1
    int checkInvoiceKey = -1;       // the invoice's key in the invoices' read
    int checkRecipientCode = -1;    // the invoice's COD_CLI and CPG in the invoices' read
    int checkPaymentTerm = -1;
};

// A column the pre-validation reads: one of the invoice, or the item's own credit text (the
// identification's purpose); no product or other item column, none worked out after the read.
bool readByPreValidation(const SourceColumn &c)
{
    static const QRegularExpression itemAlias(QStringLiteral("\\b(I|U|PR|PC)\\."));
    if (!c.sql)
        return false;
    const QString sql = QString::fromLatin1(c.sql);
    return !sql.contains(itemAlias) || qstrcmp(c.name, "DESCRICAO_CRED_ICMS") == 0 ||
           qstrcmp(c.name, "ITEM") == 0;
}

// A column of the item itself (read with the items' keys), not of its invoice.
bool itemColumn(const SourceColumn &c)
{
    static const QRegularExpression itemAlias(QStringLiteral("\\bI\\."));
    return QString::fromLatin1(c.sql).contains(itemAlias);
}

// The keys of the page of `count` pending invoices after `after`. The key is read through an
// expression so that the pending rule's index picks the rows: ordered by the key's own index,
// the read would walk past every invoice ever issued to reach the few pending ones.
const char kPageKeys[] = "SELECT L.COD_LANC + 0 AS K FROM NF_LANC L WHERE" PENDING
                         " AND L.COD_LANC + 0 > ? ORDER BY 1 LIMIT ?";

// A page's range of invoice keys, after the pending rule.
const char kPageRange[] = " AND L.COD_LANC >= ? AND L.COD_LANC <= ?";

// A read of the pending invoices' rows with their items: its columns (`select`), the joins of
// the invoice's own tables to NF_LANC L (`invoiceJoins`, no bound value), the items' joins to
// them (`itemJoins`), its order, and a condition on L after the pending rule (`range`). The
// invoices with the columns of their own tables that the read names are read first, once, by
// the pending rule and kept apart as NOTAS, in their place under L (a column A.C as L.A_C); the
// items are then read by the invoices' keys. Joined to NF_LANC as it stands, a database never
// analysed reads the branch's items first and, for each item, the company's invoices again.
// The pending rule's values come first.
QString pendingInvoicesRead(const QString &select, const QString &invoiceJoins,
                            const QString &itemJoins, const QString &order, const QString &range)
{
    // The aliases of NF_LANC and of the invoice's own tables (kInvoiceJoins).
    static const QRegularExpression invoiceColumn(
        QStringLiteral("\\b(L|D|E|T|P|TF|CF|X)\\.([A-Z0-9_]+)"));
    static const QRegularExpression invoice(QStringLiteral("\\bL\\."));
    // Inside, NF_LANC is NL: L is the kept rows.
    const auto inside = [](QString sql) { return sql.replace(invoice, QStringLiteral("NL.")); };
    QString rows = QStringLiteral("SELECT ") + select + QStringLiteral(" FROM NOTAS L") +
                   itemJoins + order;
    QStringList columns;
    for (const QRegularExpressionMatch &m : invoiceColumn.globalMatch(rows))
        if (const QString c = m.captured(0) + QStringLiteral(" AS ") + m.captured(1) +
                              QLatin1Char('_') + m.captured(2);
            !columns.contains(c))
            columns << c;
    rows.replace(invoiceColumn, QStringLiteral("L.\\1_\\2"));
    return QStringLiteral("WITH NOTAS AS MATERIALIZED (SELECT ") +
           inside(columns.join(QStringLiteral(", "))) + QStringLiteral(" FROM NF_LANC NL") +
           inside(invoiceJoins) + QStringLiteral(" WHERE") +
           inside(QString::fromLatin1(kPending) + range) + QStringLiteral(") ") + rows;
}

// The pre-validation's reads (SourcePlan::check*).
void addPreValidationReads(SourcePlan &p)
{
    QStringList invoices;
    QStringList items{QStringLiteral("L.COD_LANC")};
    for (int i = 0; i < int(std::size(kSourceColumns)); ++i) {
        const SourceColumn &c = kSourceColumns[i];
        if (!readByPreValidation(c))
            continue;
        p.checkColumns << i;
        p.checkNames << p.names.at(i);
        const int recipient = p.recipientAt.at(i);
        p.checkRecipientIndex << recipient;
        if (recipient >= 0) {
            p.checkInvoiceIndex << -1;
            p.checkItemIndex << -1;
            continue;
        }
        QStringList &read = itemColumn(c) ? items : invoices;
        p.checkInvoiceIndex << (&read == &invoices ? int(read.size()) : -1);
        p.checkItemIndex << (&read == &items ? int(read.size()) : -1);
        read << QString::fromLatin1(c.sql);
    }
    p.checkInvoiceKey = int(invoices.indexOf(QStringLiteral("L.COD_LANC")));
    p.checkRecipientCode = int(invoices.size());
    p.checkPaymentTerm = p.checkRecipientCode + 1;
    invoices << QStringLiteral("L.COD_CLI") << QStringLiteral("L.CPG");
    // The page's bounds are worked out inside the invoices' read, so that the recipients' read
    // takes the place of their own statement.
    const QString keys = QString::fromLatin1(kPageKeys);
    p.checkInvoicesSql = QStringLiteral("SELECT ") + invoices.join(QStringLiteral(", ")) +
                         QString::fromLatin1(kInvoiceFrom) + QStringLiteral(" WHERE") +
                         QString::fromLatin1(kPending) +
                         QStringLiteral(" AND L.COD_LANC >= (SELECT MIN(X.K) FROM (") + keys +
                         QStringLiteral(") X) AND L.COD_LANC <= (SELECT MAX(X.K) FROM (") + keys +
                         QStringLiteral(") X) ORDER BY L.COD_LANC");
    p.checkItemsSql = pendingInvoicesRead(
        items.join(QStringLiteral(", ")), QString(), QString::fromLatin1(kItemJoin),
        QStringLiteral(" ORDER BY L.COD_LANC, I.ITEM"), QString::fromLatin1(kPageRange));
}

// The recipients' reads (SourcePlan::customersSql and the others), over its columns (SQL that
// names the recipient as R).
void addRecipientReads(SourcePlan &p, const QStringList &recipients)
{
    // The recipient's city, and the emitter's branch (bound) for its state.
    const QString joins =
        QString::fromLatin1(kRecipientCity) +
        QStringLiteral(" LEFT JOIN TDIVISAO D ON D.COD_EMP = ? AND D.COD_DIV = ?");
    const QString columns = recipients.join(QStringLiteral(", "));
    p.customersSql = recipientsSelect(RecipientRead::Customer, columns, joins);
    p.suppliersSql = recipientsSelect(RecipientRead::Supplier, columns, joins);
    // No customer, as the invoices' join finds none: its code bound null.
    p.noRecipientSql = QStringLiteral("SELECT NULL, ") +
                       recipientAs(columns, RecipientRead::Customer) +
                       QStringLiteral(" FROM (SELECT 1 AS UM) Z LEFT JOIN TCLIENTES C"
                                      " ON C.COD_EMP = ? AND C.COD_CLI = ?") +
                       recipientAs(joins, RecipientRead::Customer);
}

const SourcePlan &sourcePlan()
{
    static const SourcePlan plan = [] {
        SourcePlan p;
        QStringList select;
        QStringList recipients;
        p.recipientColumns << -1; // the code
        for (const SourceColumn &c : kSourceColumns) {
            const QString name = QString::fromLatin1(c.name).toUpper();
            p.kinds << c.kind;
            p.scales << c.scale;
            p.at.insert(name, static_cast<int>(p.names.size()));
            const bool ofRecipient = c.sql && recipientColumn(c);
            p.recipientAt << (ofRecipient ? int(p.recipientColumns.size()) : -1);
            if (ofRecipient) {
                p.recipientColumns << int(p.names.size());
                recipients << QString::fromLatin1(c.sql);
            }
            p.names << name;
            if (c.sql && !ofRecipient) {
                p.queryIndex << static_cast<int>(select.size());
                select << QString::fromLatin1(c.sql);
            } else {
                p.queryIndex << -1;
            }
        }
        addRecipientReads(p, recipients);
        addPreValidationReads(p);
        p.helperBase = static_cast<int>(select.size());
        for (const char *h : kHelperColumns)
            select << QString::fromLatin1(h);
        const QString head = QStringLiteral("SELECT ") + select.join(QStringLiteral(", ")) +
                             QString::fromLatin1(kSourceFrom) + QString::fromLatin1(kProductJoins);
        const QString order = QStringLiteral(" ORDER BY L.COD_LANC, I.ITEM");
        const QString columns = select.join(QStringLiteral(", "));
        const QString invoiceJoins = QString::fromLatin1(kInvoiceJoins);
        const QString itemJoins = QString::fromLatin1(kPendingItemJoins) +
                                  QString::fromLatin1(kProductJoins);
        p.sql = pendingInvoicesRead(columns, invoiceJoins, itemJoins, order, QString());
        p.pageSql = pendingInvoicesRead(columns, invoiceJoins, itemJoins, order,
                                        QString::fromLatin1(kPageRange));
        p.noteSql =
            head +
            QStringLiteral(" WHERE L.COD_EMP + 0 = ? AND L.COD_DIV + 0 = ? AND L.COD_LANC = ?") +
            order;
        return p;
    }();
    return plan;
}

// The first and last keys of the page of `count` pending invoices after `after`; nulls when none
// is left.
std::pair<QVariant, QVariant> pageBounds(db::Database &db, const QVariant &company,
                                         const QVariant &branch, const QVariant &after,
                                         const QVariant &count)
{
    static const QString sql = QStringLiteral("SELECT MIN(X.K), MAX(X.K) FROM (") +
                               QString::fromLatin1(kPageKeys) + QStringLiteral(") X");
    QSqlQuery q = db.exec(sql, {company, branch, after, count});
    if (!q.next())
        return {};
    return {q.value(0), q.value(1)};
}

QDateTime exitDateTime(const QVariant &date, const QVariant &time)
{
    const QDateTime day = db::toDateTime(date);
    if (!day.isValid())
        return {};
    const QString text = time.toString().trimmed();
    QTime at = QTime::fromString(text, QStringLiteral("HH:mm:ss"));
    if (!at.isValid())
        at = QTime::fromString(text, QStringLiteral("HH:mm"));
    return at.isValid() ? QDateTime(day.date(), at) : day;
}

// The number of volumes, kept on the invoice as a text "#,##0.00" ("1.200,00"); the document
// takes it as a whole number.
QVariant volumeCount(const QVariant &stored)
{
    QString text = stored.toString().trimmed();
    if (text.isEmpty())
        return {};
    text.remove(QLatin1Char('.')).replace(QLatin1Char(','), QLatin1Char('.'));
    bool ok = false;
    const double n = text.toDouble(&ok);
    return ok ? QVariant(qint64(n)) : QVariant();
}

// The invoice totals that are sums over its items, written on every row of the invoice.
void fillInvoiceSums(const SourcePlan &plan, QList<QVariantList> &rows)
{
    const auto col = [&](const char *name) { return plan.at.value(QString::fromLatin1(name)); };
    const int lanc = col("COD_LANC");
    const int desonerado = col("VR_ICMS_DESONERADO"), fcpItem = col("VL_FCP_IT");
    const int fcpDest = col("VL_FCP"), fcpSt = col("VL_FCP_ST_IT");
    const int ufDest = col("VL_ICMS_UF_DEST"), ufRemet = col("VL_ICMS_UF_REMET");
    const int ipiDevol = col("VL_IPI_DEVOL_IT");
    const int ressarcimento = col("RESSARCIMENTO_ST"), gross = col("VR_TOTAL");
    const int products = col("VR_PRODUTOS"), invoice = col("VR_NF");
    struct Sum {
        int target;
        double value = 0;
    };
    qsizetype first = 0;
    while (first < rows.size()) {
        qsizetype end = first;
        Sum sums[] = {{col("TOT_VR_ICMS_DESONERADO")}, {col("TOT_VL_FCP")},
                      {col("TOT_VL_ICMS_UF_DEST")},    {col("TOT_VL_ICMS_UF_REMET")},
                      {col("TOT_VL_FCP_ST")},          {col("TOT_VL_IPI_DEVOL")}};
        double outOfTotal = 0;
        while (end < rows.size() && rows[end][lanc] == rows[first][lanc]) {
            const QVariantList &r = rows[end];
            sums[0].value += amount(r[desonerado]);
            // An item with a destination-share row has its FCP there (the destination's).
            sums[1].value += r[fcpDest].isNull() ? amount(r[fcpItem]) : amount(r[fcpDest]);
            sums[2].value += amount(r[ufDest]);
            sums[3].value += amount(r[ufRemet]);
            sums[4].value += amount(r[fcpSt]);
            sums[5].value += amount(r[ipiDevol]);
            // The item writer's indTot 0: an ST refund's item.
            if (r[ressarcimento].toString().trimmed() == QLatin1String("S"))
                outOfTotal += amount(r[gross]);
            ++end;
        }
        for (qsizetype i = first; i < end; ++i) {
            for (const Sum &s : sums)
                rows[i][s.target] = db::roundToScale(s.value, 2);
            rows[i][col("TOT_VPROD")] = db::roundToScale(amount(rows[i][products]) - outOfTotal, 2);
            rows[i][col("TOT_VNF")] = db::roundToScale(amount(rows[i][invoice]) - outOfTotal, 2);
        }
        first = end;
    }
}

db::RowSet sourceRows(db::Database &db, const QVariant &company, const QVariant &branch,
                      QSqlQuery &query);

// The check columns a read gives (`index`: their positions in it, SourcePlan::check*Index).
void readCheckColumns(const SourcePlan &plan, const QList<int> &index, const QSqlQuery &read,
                      QVariantList &row)
{
    for (qsizetype i = 0; i < index.size(); ++i)
        if (const int at = index.at(i); at >= 0) {
            const int c = plan.checkColumns.at(i);
            row[i] = typed(read.value(at), plan.kinds.at(c), plan.scales.at(c));
        }
}

// Fills each row's recipient columns (`at`: per row column, its position in the recipients'
// read, or -1) from the recipient its key names, read by the keys; an invoice whose recipient
// is not found has the columns of none.
void fillRecipients(db::Database &db, const QVariant &company, const QVariant &branch,
                    const QList<RecipientKey> &keys, const QList<int> &at,
                    QList<QVariantList> &rows)
{
    const SourcePlan &plan = sourcePlan();
    const auto values = [&plan](const QSqlQuery &q) {
        QVariantList row(plan.recipientColumns.size());
        for (qsizetype i = 1; i < row.size(); ++i) {
            const int c = plan.recipientColumns.at(i);
            row[i] = typed(q.value(int(i)), plan.kinds.at(c), plan.scales.at(c));
        }
        return row;
    };
    const Recipients recipients = readRecipients(
        db, company,
        [&plan](RecipientRead r) {
            return r == RecipientRead::Customer ? plan.customersSql : plan.suppliersSql;
        },
        {company, branch}, keys, values);
    std::optional<QVariantList> none;
    for (qsizetype r = 0; r < rows.size(); ++r) {
        const QVariantList *recipient = recipients.find(keys.at(r));
        if (!recipient && !none) {
            const QVariant noCode(QMetaType::fromType<int>());
            QSqlQuery q = db.exec(plan.noRecipientSql, {company, noCode, company, branch});
            none = q.next() ? values(q) : QVariantList(plan.recipientColumns.size());
        }
        const QVariantList &from = recipient ? *recipient : *none;
        for (qsizetype i = 0; i < at.size(); ++i)
            if (at.at(i) >= 0)
                rows[r][i] = from.at(at.at(i));
    }
}

// The pre-validation's page of `count` pending invoices after `after`: each item's row, its
// invoice's columns read once for all of its items (several rows of an invoice's joins, each
// with every item, in the items' order).
db::RowSet checkPage(db::Database &db, const QVariant &company, const QVariant &branch,
                     const QVariant &after, const QVariant &count)
{
    const SourcePlan &plan = sourcePlan();
    const qsizetype width = plan.checkColumns.size();
    QVariantList page; // the invoices' keys, one per row of their read
    QList<QVariantList> rows;
    QList<RecipientKey> keys;
    QSqlQuery invoiceRead =
        db.exec(plan.checkInvoicesSql,
                {company, branch, company, branch, after, count, company, branch, after, count});
    while (invoiceRead.next()) {
        page << invoiceRead.value(plan.checkInvoiceKey);
        QVariantList &row = rows.emplaceBack(width);
        readCheckColumns(plan, plan.checkInvoiceIndex, invoiceRead, row);
        keys << recipientKey(invoiceRead.value(plan.checkRecipientCode),
                             invoiceRead.value(plan.checkPaymentTerm));
    }
    if (page.isEmpty()) {
        db::RowSet none;
        none.columns = plan.names;
        return none;
    }
    fillRecipients(db, company, branch, keys, plan.checkRecipientIndex, rows);
    QHash<qint64, QList<QVariantList>> invoices;
    for (qsizetype i = 0; i < page.size(); ++i)
        invoices[page.at(i).toLongLong()] << rows.at(i);
    db::RowSet set;
    set.columns = plan.checkNames;
    QSqlQuery itemRead =
        db.exec(plan.checkItemsSql, {company, branch, page.first(), page.last()});
    while (itemRead.next()) {
        const auto invoice = invoices.constFind(itemRead.value(0).toLongLong());
        if (invoice == invoices.constEnd())
            continue; // no longer pending between the two reads
        for (QVariantList row : *invoice) {
            readCheckColumns(plan, plan.checkItemIndex, itemRead, row);
            set.rows << std::move(row);
        }
    }
    return set;
}

} // namespace

db::RowSet SP_NFE_CONSNFPARAXML(db::Database &db, const SP_NFE_CONSNFPARAXML_Args &args)
{
    const SourcePlan &plan = sourcePlan();
    const QVariant company = args.PCOD_EMP;
    const QVariant branch = args.PCOD_DIV;
    // A page: the PQTD_NOTAS pending invoices after the key PCOD_LANC_APOS, whole.
    const QVariant pageSize = args.PQTD_NOTAS ? QVariant(*args.PQTD_NOTAS) : QVariant();
    QVariant after = args.PCOD_LANC_APOS ? QVariant(*args.PCOD_LANC_APOS) : QVariant();
    if (after.isNull())
        after = std::numeric_limits<int>::min(); // the key is an INTEGER column
    if (!pageSize.isNull() && args.PPRE_VALIDACAO)
        return checkPage(db, company, branch, after, pageSize);
    std::pair<QVariant, QVariant> page;
    if (!pageSize.isNull()) {
        page = pageBounds(db, company, branch, after, pageSize);
        if (page.second.isNull()) {
            db::RowSet none;
            none.columns = plan.names;
            return none;
        }
    }
    // The pending rule's values come first in the text, then the bar-code list's company.
    QSqlQuery query =
        pageSize.isNull()
            ? db.exec(plan.sql, {company, branch, company})
            : db.exec(plan.pageSql, {company, branch, page.first, page.second, company});
    return sourceRows(db, company, branch, query);
}

namespace {

db::RowSet sourceRows(db::Database &db, const QVariant &company, const QVariant &branch,
                      QSqlQuery &query)
{
    const SourcePlan &plan = sourcePlan();
    const auto col = [&](const char *name) { return plan.at.value(QString::fromLatin1(name)); };
    const int dtHrSaida = col("DT_HR_SAIDA"), vUnCom = col("VUNCOM"), vUnTrib = col("VUNTRIB");
    const int qCom = col("QCOM"), qTrib = col("QTRIB"), total = col("VR_TOTAL");
    const int discount = col("VR_DESCONTO_IT"), aliqMe = col("ALIQ_ICMS_ME");
    const int freight = col("VR_FRETE_IT"), insurance = col("VR_SEGURO_IT");
    const int expenses = col("VR_OUTRASDESP_IT");
    const int vrMe = col("VR_ICMS_ME"), qVol = col("QVOL");

    db::RowSet set;
    set.columns = plan.names;
    const int count = static_cast<int>(plan.names.size());
    QList<RecipientKey> recipients;
    while (query.next()) {
        QVariantList row(count);
        for (int i = 0; i < count; ++i)
            if (plan.queryIndex[i] >= 0)
                row[i] = typed(query.value(plan.queryIndex[i]), plan.kinds[i], plan.scales[i]);

        row[qVol] = volumeCount(query.value(plan.helperBase + Volumes));
        recipients << recipientKey(query.value(plan.helperBase + RecipientCode),
                                   query.value(plan.helperBase + PaymentTerm));

        const QDateTime exit = exitDateTime(query.value(plan.helperBase + DtSaida),
                                            query.value(plan.helperBase + HrSaida));
        if (exit.isValid())
            row[dtHrSaida] = exit;

        const double quantity = amount(row[qCom]);
        const QVariant unitRead = query.value(plan.helperBase + VrUnit);
        // Without a stored unit price the gross item value gives it.
        const double unit = !unitRead.isNull() ? unitRead.toDouble()
                            : quantity > 0 ? (amount(row[total]) + amount(row[discount])) / quantity
                                           : 0.0;
        row[vUnCom] = unitValueText(unit);
        const QVariant unitTribRead = query.value(plan.helperBase + VlrUnitTrib);
        const double taxable = amount(row[qTrib]);
        const double unitTrib = !unitTribRead.isNull() ? unitTribRead.toDouble()
                                : taxable > 0          ? unit * quantity / taxable
                                                       : unit;
        row[vUnTrib] = unitValueText(unitTrib);

        // The Simples credit of the item at the invoice's rate, by the engine's one rule (the
        // release's fiscal text states the same figure).
        if (!row[aliqMe].isNull()) {
            invoicing::LinhaFiscal linha;
            linha.valor = amount(row[total]);
            linha.frete = amount(row[freight]);
            linha.seguro = amount(row[insurance]);
            linha.despesas = amount(row[expenses]);
            row[vrMe] = invoicing::CalculaCreditoSimplesLinha(linha, amount(row[aliqMe]));
        }
        // The document's vProd is the gross item value; the invoice keeps it net of discount.
        if (!row[total].isNull())
            row[total] = db::roundToScale(amount(row[total]) + amount(row[discount]), 2);
        set.rows << row;
    }
    fillRecipients(db, company, branch, recipients, plan.recipientAt, set.rows);
    fillInvoiceSums(plan, set.rows);
    return set;
}

// --- SP_NFE_CONSNOTASPARAXML

} // namespace

db::RowSet SP_NFE_CONSNOTASPARAXML(db::Database &db, int PCOD_EMP, int PCOD_DIV)
{
    const QVariant company = PCOD_EMP;
    const QVariant branch = PCOD_DIV;
    // SITUACAO is what the generation window shows of the pending situations ('0' or '6'). The
    // recipient's name, city and state follow the emission (places 2 to 4), read apart by the
    // recipients' keys, which the invoices' read gives after the list's columns.
    static const QString invoices =
        QStringLiteral("SELECT L.NF, L.DT_EMISSAO,"
                       " CASE WHEN L.NFE_SITUACAO = '6' THEN 'REJEITADA' ELSE 'PENDENTE' END,"
                       " L.NFE_MOTIVO_RET, L.SERIE, L.ESPECIE_NF, L.COD_EMP, L.COD_DIV,"
                       " L.COD_CLI, L.CPG FROM NF_LANC L WHERE") +
        QString::fromLatin1(kPending) + QStringLiteral(" ORDER BY L.COD_LANC");
    static const QString columns =
        QStringLiteral(RECIPIENT("RAZAO_SOCIAL") ", CC.DESCRICAO, " RECIPIENT_UF);
    static const QString customers =
        recipientsSelect(RecipientRead::Customer, columns, QString::fromLatin1(kRecipientCity));
    static const QString suppliers =
        recipientsSelect(RecipientRead::Supplier, columns, QString::fromLatin1(kRecipientCity));
    constexpr int recipientAt = 2, recipientColumns = 3, code = 8, term = 9;
    db::RowSet list = readRows(db, invoices, {company, branch},
                               {{"NF", Kind::Integer},
                                {"DT_EMISSAO", Kind::DateTime},
                                {"SITUACAO", Kind::Text},
                                {"NFE_MOTIVO_RET", Kind::Text},
                                {"SERIE", Kind::Text},
                                {"ESPECIE_NF", Kind::Text},
                                {"COD_EMP", Kind::Integer},
                                {"COD_DIV", Kind::Integer},
                                {"COD_CLI", Kind::Integer},
                                {"CPG", Kind::Integer}});
    QList<RecipientKey> keys;
    for (const QVariantList &row : std::as_const(list.rows))
        keys << recipientKey(row.at(code), row.at(term));
    const Recipients recipients = readRecipients(
        db, company,
        [](RecipientRead r) { return r == RecipientRead::Customer ? customers : suppliers; }, {},
        keys,
        [](const QSqlQuery &q) {
            QVariantList row;
            for (int i = 1; i <= recipientColumns; ++i)
                row << typed(q.value(i), Kind::Text, 0);
            return row;
        });
    list.columns = list.columns.mid(0, recipientAt) +
                   QStringList{QStringLiteral("RAZAO_SOCIAL"), QStringLiteral("DESCRICAO"),
                               QStringLiteral("UF")} +
                   list.columns.mid(recipientAt, code - recipientAt);
    for (qsizetype r = 0; r < list.rows.size(); ++r) {
        QVariantList &row = list.rows[r];
        const QVariantList *found = recipients.find(keys.at(r));
        const QVariantList recipient = found ? *found : QVariantList(recipientColumns);
        row = row.mid(0, recipientAt) + recipient + row.mid(recipientAt, code - recipientAt);
    }
    return list;
}

namespace {

// --- SP_NFE_VALIDACAONFEPARAGERACAO

bool blank(const QVariant &value)
{
    return value.isNull() || value.toString().trimmed().isEmpty();
}

// Why each of these invoices of one branch cannot be generated ("NF n não pode ser gerada.
// Falta informar: …"), empty when it can: its header in one statement and its items in
// another for every few invoices.
QHash<qint64, QString> recusasParaGeracao(db::Database &db, const QVariant &company,
                                          const QVariant &branch,
                                          const QHash<qint64, QString> &numbers);

} // namespace

void SP_NFE_VALIDACAONFEPARAGERACAO(db::Database &db, int PCOD_EMP, int PCOD_DIV, int PCOD_LANC,
                                    int PNF)
{
    const qint64 lanc = PCOD_LANC;
    const QString refusal =
        recusasParaGeracao(db, PCOD_EMP, PCOD_DIV, {{lanc, QString::number(PNF)}}).value(lanc);
    if (!refusal.isEmpty())
        throw Error(refusal);
}

namespace {

// --- Invoice details read while its document is written.

// A read of the rows of some invoices of one branch: the statement up to its invoice
// condition (its first output column the invoice key), the key column, the order within one
// invoice and the output columns after the key.
struct LeituraPorNota {
    QString select;
    const char *chave;
    const char *ordem; // none: one row per invoice
    std::vector<ResultColumn> colunas;
    // Invoices a statement takes at most. A read through the product joins takes a few: over
    // more items the planner hashes the whole product table.
    int maisChaves = 32;
    // The columns the leading values name, when the invoices are named by their whole keys
    // (db::companyKeys) and `select` ends in its WHERE: an IN list of the keys beside the
    // company and branch looks dearer, to a database never analysed, than all of the branch's
    // rows in the key's order.
    QStringList chaveInteira;
    // What follows the keys' condition then, with the values after the leading ones.
    QString depois;
};

// The statement of a read over these invoice keys, with its values.
std::pair<QString, QVariantList> leituraDasChaves(db::Database &db, const LeituraPorNota &leitura,
                                                  const QVariantList &params,
                                                  const QVariantList &chaves)
{
    const QString chave = QLatin1String(leitura.chave);
    const QString ordem =
        leitura.ordem ? QStringLiteral(", ") + QLatin1String(leitura.ordem) : QString();
    if (!leitura.chaveInteira.isEmpty()) {
        const qsizetype n = leitura.chaveInteira.size();
        // In the key's order by the rows' sort, which no index's order stands in for.
        const db::CompanyKeys k =
            db::companyKeys(db, leitura.chaveInteira, params.mid(0, n), chave, chaves);
        return {leitura.select + QLatin1Char(' ') + k.condition + leitura.depois +
                    QStringLiteral(" ORDER BY ") + chave + QStringLiteral(" + 0") + ordem,
                k.values + params.mid(n)};
    }
    // In the key's order first, as the key's index gives the rows.
    return {leitura.select + QStringLiteral(" AND ") + chave + QStringLiteral(" IN (") +
                db::placeholderList(chaves.size()) + QStringLiteral(") ORDER BY ") + chave + ordem,
            params + chaves};
}

// Each invoice's rows, in the read's order, by its key; an invoice without rows has an empty
// set with the columns.
QHash<qint64, db::RowSet> lePorNota(db::Database &db, const LeituraPorNota &leitura,
                                    const QVariantList &params, QList<qint64> lancs)
{
    std::sort(lancs.begin(), lancs.end());
    lancs.erase(std::unique(lancs.begin(), lancs.end()), lancs.end());
    db::RowSet vazio;
    for (const ResultColumn &c : leitura.colunas)
        vazio.columns << QString::fromLatin1(c.name).toUpper();
    QHash<qint64, db::RowSet> out;
    for (const qint64 lanc : std::as_const(lancs))
        out.insert(lanc, vazio);
    for (qsizetype inicio = 0; inicio < lancs.size();) {
        const int n = ChavesNoComando(lancs.size() - inicio, leitura.maisChaves);
        QVariantList chaves;
        for (int i = 0; i < n; ++i)
            chaves << (inicio + i < lancs.size() ? lancs[inicio + i] : lancs[inicio]);
        const auto [sql, valores] = leituraDasChaves(db, leitura, params, chaves);
        QSqlQuery query = db.exec(sql, valores);
        while (query.next()) {
            QVariantList row;
            row.reserve(vazio.columns.size());
            int i = 1;
            for (const ResultColumn &c : leitura.colunas)
                row << typed(query.value(i++), c.kind, c.scale);
            out[query.value(0).toLongLong()].rows << std::move(row);
        }
        inicio += n;
    }
    return out;
}

// The validation's header of each invoice, without its recipient: the recipients are read
// after the invoices by their keys (validationHeaders). The invoices are looked up by their
// number's own index, the company and branch as expressions: beside them a database never
// analysed reads the branch's invoices through an index of a date they share.
const LeituraPorNota &leituraCabecalhoValidacao()
{
    static const LeituraPorNota l{
        QStringLiteral("SELECT L.COD_LANC, L.CFOP, D.COD_CID_IBGE, D.UF, E.COD_IBGE,"
                       " L.COD_CLI, L.NFE_CHAVEACESSO_NFCOMP, L.COD_TRAT_FISC,"
                       " TF.CST_PIS_COMPL, TF.CST_COFINS_COMPL, L.CPG"
                       " FROM NF_LANC L") +
            QString::fromLatin1(kEmitterJoins) +
            QStringLiteral(" LEFT JOIN NF_TRAT_FISC TF ON TF.COD_EMP = L.COD_EMP"
                           " AND TF.COD_TRAT_FISC = L.COD_TRAT_FISC"
                           " WHERE L.COD_EMP + 0 = ? AND L.COD_DIV + 0 = ?"),
        "L.COD_LANC",
        nullptr,
        {{"CFOP", Kind::Text},
         {"COD_CID_IBGE_EMIT", Kind::Text},
         {"UF_EMIT", Kind::Text},
         {"COD_IBGE_UF_EMIT", Kind::Text},
         {"COD_CLI", Kind::Text},
         {"NFE_CHAVEACESSO_NFCOMP", Kind::Text},
         {"COD_TRAT_FISC", Kind::Text},
         {"CST_PIS_COMPL", Kind::Text},
         {"CST_COFINS_COMPL", Kind::Text},
         {"CPG", Kind::Integer}}};
    return l;
}

// The validation's header of each invoice with its recipient's code, state, city code and
// document (CLIENTE, UF_DEST, COD_IBGE_DEST and CNPJ_DEST after the emitter's columns; nulls
// when none is found).
QHash<qint64, db::RowSet> validationHeaders(db::Database &db, const QVariant &company,
                                            const QVariant &branch, const QList<qint64> &lancs)
{
    static const QString columns =
        QStringLiteral(RECIPIENT_UF ", CC.COD_IBGE, " RECIPIENT("CNPJ"));
    static const QString customers =
        recipientsSelect(RecipientRead::Customer, columns, QString::fromLatin1(kRecipientCity));
    static const QString suppliers =
        recipientsSelect(RecipientRead::Supplier, columns, QString::fromLatin1(kRecipientCity));
    constexpr int code = 4, term = 9; // in the header without its recipient
    QHash<qint64, db::RowSet> headers =
        lePorNota(db, leituraCabecalhoValidacao(), {company, branch}, lancs);
    QList<RecipientKey> keys;
    for (const db::RowSet &h : std::as_const(headers))
        for (const QVariantList &row : h.rows)
            keys << recipientKey(row.at(code), row.at(term));
    const Recipients recipients = readRecipients(
        db, company,
        [](RecipientRead r) { return r == RecipientRead::Customer ? customers : suppliers; }, {},
        keys,
        [](const QSqlQuery &q) {
            QVariantList row;
            for (int i = 0; i < 4; ++i)
                row << typed(q.value(i), Kind::Text, 0);
            return row;
        });
    for (db::RowSet &h : headers) {
        const QStringList names = h.columns;
        h.columns = names.mid(0, code) +
                    QStringList{QStringLiteral("CLIENTE"), QStringLiteral("UF_DEST"),
                                QStringLiteral("COD_IBGE_DEST"), QStringLiteral("CNPJ_DEST")} +
                    names.mid(code, term - code);
        for (QVariantList &row : h.rows) {
            const QVariantList *found = recipients.find(recipientKey(row.at(code), row.at(term)));
            const QVariantList recipient = found ? *found : QVariantList(4);
            row = row.mid(0, code) + recipient + row.mid(code, term - code);
        }
    }
    return headers;
}

// The validation's items of each invoice, read alone: the products they name are read after
// them by key, so no read of the company's products or invoices runs once per item however the
// planner joins (a database never analysed joins them so).
const LeituraPorNota &leituraItensValidacao()
{
    static const LeituraPorNota l{
        QStringLiteral("SELECT COD_LANC, ITEM, PRODUTO, CST_PIS, CST_COFINS FROM NF_LANC_ITEM"
                       " WHERE"),
        "COD_LANC",
        "ITEM",
        {{"ITEM", Kind::Text},
         {"PRODUTO", Kind::Text},
         {"CST_PIS", Kind::Text},
         {"CST_COFINS", Kind::Text}},
        32,
        {QStringLiteral("COD_EMP"), QStringLiteral("COD_DIV")}};
    return l;
}

// Runs `sql` (ending in "IN") over the keys, a few to a statement of one of the fixed sizes,
// and hands each row to `row`.
void lePorChaves(db::Database &db, const QString &sql, const QVariantList &params,
                 const QVariantList &keys, const std::function<void(const QSqlQuery &)> &row)
{
    for (qsizetype inicio = 0; inicio < keys.size();) {
        const int n = ChavesNoComando(keys.size() - inicio);
        QStringList marcas;
        QVariantList valores = params;
        for (int i = 0; i < n; ++i) {
            marcas << QStringLiteral("?");
            valores << (inicio + i < keys.size() ? keys[inicio + i] : keys[inicio]);
        }
        QSqlQuery query =
            db.exec(sql + QStringLiteral(" (") + marcas.join(QStringLiteral(", ")) +
                        QLatin1Char(')'),
                    valores);
        while (query.next())
            row(query);
        inicio += n;
    }
}

// The product code an item's PRODUTO names: a digit text that fits an INTEGER.
std::optional<int> codigoDoProduto(const QString &text)
{
    if (text.isEmpty() || text.size() > 9)
        return std::nullopt;
    for (const QChar c : text)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return std::nullopt;
    return text.toInt();
}

// Each item's NCM beside its columns (ITEM, PRODUTO, NBM, CST_PIS, CST_COFINS): its product is
// the one of the code PRODUTO holds, else the lowest-coded one with PRODUTO as its bar code.
QHash<qint64, db::RowSet> itensParaValidacao(db::Database &db, const QVariant &company,
                                             const QVariant &branch, const QList<qint64> &lancs)
{
    QHash<qint64, db::RowSet> items =
        lePorNota(db, leituraItensValidacao(), {company, branch}, lancs);
    QSet<int> codigos;
    for (const db::RowSet &set : std::as_const(items))
        for (const QVariantList &row : set.rows)
            if (const std::optional<int> c = codigoDoProduto(row.value(1).toString().trimmed()))
                codigos.insert(*c);
    QHash<int, QVariant> ncmDoCodigo;
    QVariantList chaves;
    for (const int c : std::as_const(codigos))
        chaves << c;
    lePorChaves(db,
                QStringLiteral("SELECT COD_PROD, NBM FROM CE_PRODUTOS WHERE COD_EMP = ?"
                               " AND COD_PROD IN"),
                {company}, chaves, [&](const QSqlQuery &q) {
                    ncmDoCodigo.insert(q.value(0).toInt(), typed(q.value(1), Kind::Text, 0));
                });
    QSet<QString> barras;
    for (const db::RowSet &set : std::as_const(items))
        for (const QVariantList &row : set.rows) {
            const QString text = row.value(1).toString().trimmed();
            const std::optional<int> c = codigoDoProduto(text);
            if (!text.isEmpty() && !(c && ncmDoCodigo.contains(*c)))
                barras.insert(text);
        }
    QHash<QString, std::pair<int, QVariant>> ncmDasBarras; // the lowest code, its NCM
    chaves.clear();
    for (const QString &b : std::as_const(barras))
        chaves << b;
    // By the bar codes' own index: beside the company a database never analysed reads all of the
    // company's products through any index led by it.
    lePorChaves(db,
                QStringLiteral("SELECT CODBARRAS, COD_PROD, NBM FROM CE_PRODUTOS WHERE ") +
                    db::columnLeadingNoIndex(db, QStringLiteral("COD_EMP")) +
                    QStringLiteral(" = ? AND CODBARRAS IN"),
                {company}, chaves, [&](const QSqlQuery &q) {
                    const QString b = q.value(0).toString();
                    const int code = q.value(1).toInt();
                    const auto at = ncmDasBarras.constFind(b);
                    if (at == ncmDasBarras.cend() || code < at->first)
                        ncmDasBarras.insert(b, {code, typed(q.value(2), Kind::Text, 0)});
                });
    for (db::RowSet &set : items) {
        set.columns.insert(2, QStringLiteral("NBM"));
        for (QVariantList &row : set.rows) {
            const QString text = row.value(1).toString().trimmed();
            const std::optional<int> c = codigoDoProduto(text);
            QVariant ncm;
            if (c && ncmDoCodigo.contains(*c))
                ncm = ncmDoCodigo.value(*c);
            else if (const auto b = ncmDasBarras.constFind(text); b != ncmDasBarras.cend())
                ncm = b->second;
            row.insert(2, ncm);
        }
    }
    return items;
}

QHash<qint64, QString> recusasParaGeracao(db::Database &db, const QVariant &company,
                                          const QVariant &branch,
                                          const QHash<qint64, QString> &numbers)
{
    const QList<qint64> lancs = numbers.keys();
    const QHash<qint64, db::RowSet> headers = validationHeaders(db, company, branch, lancs);
    const QHash<qint64, db::RowSet> items = itensParaValidacao(db, company, branch, lancs);
    QHash<qint64, QString> out;
    for (auto n = numbers.begin(); n != numbers.end(); ++n) {
        const qint64 lanc = n.key();
        const QString &number = n.value();
        const db::RowSet header = headers.value(lanc);
        if (header.isEmpty()) {
            out.insert(lanc, QStringLiteral("NF %1: nota fiscal não encontrada (lançamento %2).")
                                 .arg(number)
                                 .arg(lanc));
            continue;
        }
        const auto h = [&header](int column) { return header.rows.first().value(column); };
        QStringList missing;
        if (blank(h(1)))
            missing << QStringLiteral("código IBGE da cidade do emitente (filial %1)")
                           .arg(branch.toString());
        if (blank(h(3)))
            missing << QStringLiteral("código IBGE do estado do emitente (UF %1)")
                           .arg(h(2).toString().trimmed());
        const QString customer = h(8).toString();
        if (h(4).isNull()) {
            missing << QStringLiteral("cadastro do destinatário (cliente %1)").arg(customer);
        } else {
            const bool foreign = h(5).toString().trimmed() == QLatin1String("EX");
            if (!foreign && blank(h(6)))
                missing << QStringLiteral("código IBGE da cidade do destinatário (cliente %1)")
                               .arg(customer);
            if (!foreign && blank(h(7)))
                missing << QStringLiteral("CNPJ/CPF do destinatário (cliente %1)").arg(customer);
        }
        if (blank(h(0)))
            missing << QStringLiteral("CFOP da nota fiscal");

        // A complementary invoice writes the codes of its complement, its treatment's, not its
        // items'.
        const bool complementary = !blank(h(9));
        if (complementary && blank(h(11)))
            missing << QStringLiteral("CST do PIS de NF complementar (tratamento fiscal %1)")
                           .arg(h(10).toString());
        if (complementary && blank(h(12)))
            missing << QStringLiteral("CST da COFINS de NF complementar (tratamento fiscal %1)")
                           .arg(h(10).toString());
        for (const QVariantList &row : items.value(lanc).rows) {
            const QString item = row.value(0).toString();
            const QString product = row.value(1).toString().trimmed();
            if (blank(row.value(2)))
                missing << QStringLiteral("NCM do item %1 (produto %2)").arg(item, product);
            // Without its code the PIS or COFINS group is refused by the schema.
            if (!complementary && blank(row.value(3)))
                missing << QStringLiteral("CST do PIS do item %1 (produto %2)").arg(item, product);
            if (!complementary && blank(row.value(4)))
                missing
                    << QStringLiteral("CST da COFINS do item %1 (produto %2)").arg(item, product);
        }
        out.insert(lanc,
                   missing.isEmpty()
                       ? QString()
                       : QStringLiteral("NF %1 não pode ser gerada. Falta informar: ").arg(number) +
                             missing.join(QStringLiteral("; ")) + QLatin1Char('.'));
    }
    return out;
}

const LeituraPorNota &leituraFatura()
{
    static const LeituraPorNota l{
        QStringLiteral("SELECT COD_LANC, COD_EMP, COD_DIV, COD_LANC, PARCELA, VALOR, DT_VENCTO,"
                       " COALESCE(VR_DESC_ORIG_PEDIDO, 0), COALESCE(DESCONTO_INST_CAIXA, 0)"
                       " FROM NF_FATURA WHERE"),
        "COD_LANC",
        "PARCELA",
        {{"COD_EMP", Kind::Integer},
         {"COD_DIV", Kind::Integer},
         {"COD_LANC", Kind::Integer},
         {"PARCELA", Kind::Integer},
         {"VALOR", Kind::Amount, 2},
         {"DT_VENCTO", Kind::DateTime},
         {"DESCONTO", Kind::Amount, 2},
         {"DESCONTO_INST_CAIXA", Kind::Amount, 2}},
        32,
        {QStringLiteral("COD_EMP"), QStringLiteral("COD_DIV")}};
    return l;
}

// The fiscal texts of the invoices' items: the items by the invoices' whole keys, kept apart,
// with their products' and fiscal texts, the invoices' CFOP, customer and treatment by their
// number's own index (as the validation's headers), their customers by theirs, put together
// here. Joined in one statement, a database never analysed reads the company's invoices, items
// or customers again for each row. An item's fiscal text is its own COD_FISCAL, else its
// product's; its CFOP its own, else the invoice's.
QHash<qint64, db::RowSet> textosReducoesPorNota(db::Database &db, const QVariant &company,
                                                const QVariant &branch, const QList<qint64> &lancs)
{
    static const LeituraPorNota itens{
        // The items kept as IT, each with its fiscal text's code; I is the items' own name, which
        // the product code's expressions use. The product is looked up for each item, never
        // joined, so the statement takes as many invoices as the other reads.
        QStringLiteral("WITH IT AS MATERIALIZED (SELECT I.COD_EMP, I.COD_LANC, I.ITEM,"
                       " I.CFOP_NFS, COALESCE(I.COD_FISCAL,") +
            QString::fromLatin1(kProductFiscalCode) +
            QStringLiteral(") AS COD_FISCAL FROM NF_LANC_ITEM I WHERE"),
        "COD_LANC",
        "F.COD_FISCAL, IT.ITEM",
        {{"ITEM", Kind::Integer},
         {"COD_FISCAL", Kind::Integer},
         {"APL_TXT_FIS_TODOS_CLI", Kind::Text},
         {"DESCRICAO", Kind::Text},
         {"CFOP_IT", Kind::Text}},
        32,
        {QStringLiteral("COD_EMP"), QStringLiteral("COD_DIV")},
        QStringLiteral(") SELECT IT.COD_LANC, IT.ITEM, F.COD_FISCAL, F.APL_TXT_FIS_TODOS_CLI,"
                       " F.DESCRICAO, NULLIF(TRIM(IT.CFOP_NFS), '') FROM IT"
                       " JOIN CE_FISCAL F ON F.COD_EMP = IT.COD_EMP"
                       " AND F.COD_FISCAL = IT.COD_FISCAL")};
    static const LeituraPorNota notas{
        QStringLiteral("SELECT L.COD_LANC, TRIM(L.CFOP), L.COD_CLI, L.CPG, TF.RED_BAS_CALC_FE,"
                       " TF.IPI FROM NF_LANC L LEFT JOIN NF_TRAT_FISC TF"
                       " ON TF.COD_EMP = L.COD_EMP AND TF.COD_TRAT_FISC = L.COD_TRAT_FISC"
                       " WHERE L.COD_EMP + 0 = ? AND L.COD_DIV + 0 = ?"),
        "L.COD_LANC",
        nullptr,
        {{"CFOP", Kind::Text},
         {"COD_CLI", Kind::Integer},
         {"CPG", Kind::Integer},
         {"RED_BAS_CALC_FE", Kind::Text},
         {"IPI", Kind::Text}}};
    static const QString customers =
        recipientsSelect(RecipientRead::Customer, QStringLiteral("C.EPP_ME"), QString());
    const QHash<qint64, db::RowSet> items = lePorNota(db, itens, {company, branch}, lancs);
    const QHash<qint64, db::RowSet> headers = lePorNota(db, notas, {company, branch}, lancs);
    QList<RecipientKey> keys;
    for (const db::RowSet &h : headers)
        for (const QVariantList &row : h.rows)
            if (const RecipientKey k = recipientKey(row.at(1), row.at(2)); !k.supplier)
                keys << k; // a supplier's invoice has no customer's columns
    const Recipients eppMe = readRecipients(
        db, company, [](RecipientRead) { return customers; }, {}, keys,
        [](const QSqlQuery &q) { return QVariantList{typed(q.value(1), Kind::Text, 0)}; });
    // The CFOPs' state scope, one row per code (TCFO is keyed by COD_CFO).
    QHash<QString, QVariant> foraEstado;
    QSqlQuery cfops = db.exec(QStringLiteral("SELECT TRIM(COD_FISCAL), MAX(FORA_ESTADO) FROM TCFO"
                                             " WHERE COD_EMP = ? GROUP BY TRIM(COD_FISCAL)"),
                              {company});
    while (cfops.next())
        foraEstado.insert(cfops.value(0).toString(), typed(cfops.value(1), Kind::Text, 0));
    static const QStringList columns{QStringLiteral("ITEM"),
                                     QStringLiteral("COD_FISCAL"),
                                     QStringLiteral("FORA_ESTADO"),
                                     QStringLiteral("APL_TXT_FIS_TODOS_CLI"),
                                     QStringLiteral("DESCRICAO"),
                                     QStringLiteral("EPP_ME"),
                                     QStringLiteral("RED_BAS_CALC_FE"),
                                     QStringLiteral("IPI")};
    QHash<qint64, db::RowSet> out;
    for (auto it = items.cbegin(); it != items.cend(); ++it) {
        db::RowSet &texts = out[it.key()];
        texts.columns = columns;
        const db::RowSet header = headers.value(it.key());
        if (header.isEmpty())
            continue; // no invoice of the branch under the key
        const QVariantList &h = header.rows.first();
        const RecipientKey customer = recipientKey(h.at(1), h.at(2));
        const QVariantList *epp = customer.supplier ? nullptr : eppMe.find(customer);
        for (const QVariantList &item : it->rows) {
            const QVariant cfop = item.at(4).isNull() ? h.at(0) : item.at(4);
            const QVariant scope = cfop.isNull() ? QVariant() : foraEstado.value(cfop.toString());
            texts.rows << QVariantList{item.at(0), item.at(1), scope,
                                       item.at(2), item.at(3), epp ? epp->at(0) : QVariant(),
                                       h.at(3),    h.at(4)};
        }
    }
    return out;
}

// The coupons the invoice refers to, in their keyed order.
const LeituraPorNota &leituraCupons()
{
    static const LeituraPorNota l{
        QStringLiteral("SELECT COD_LANC, TRIM(MODELO), COD_ECF, TRIM(NUM_CUPOM)"
                       " FROM NF_LANC_CUPOM_REF WHERE COD_EMP = ? AND COD_DIV = ?"),
        "COD_LANC",
        "COD_ECF, NUM_CUPOM",
        {{"MODELO", Kind::Text}, {"COD_ECF", Kind::Integer}, {"NUM_CUPOM", Kind::Text}}};
    return l;
}

// The returned invoice named by the key stored on the return invoice. The invoices are looked
// up by their number's own index, the company and branch as expressions (as the validation's
// headers): beside them a database never analysed reads the branch's invoices through any index
// led by the two, the list of keys left to its filter.
const LeituraPorNota &leituraChaveDevolvida()
{
    static const LeituraPorNota l{
        QStringLiteral("SELECT COD_LANC, COD_EMP, COD_DIV, COD_LANC,"
                       " TRIM(NFE_CHAVEACESSO_NFDEVOL) FROM NF_LANC WHERE COD_EMP + 0 = ?"
                       " AND COD_DIV + 0 = ?"
                       " AND COALESCE(TRIM(NFE_CHAVEACESSO_NFDEVOL), '') <> ''"),
        "COD_LANC",
        nullptr,
        {{"COD_EMP", Kind::Integer},
         {"COD_DIV", Kind::Integer},
         {"COD_LANC", Kind::Integer},
         {"DEVOL", Kind::Text}}};
    return l;
}

// What the return wizard refers to (under the returned document's branch).
const LeituraPorNota &leituraReferenciasDevolucao()
{
    static const LeituraPorNota l{
        QStringLiteral("SELECT COD_LANC, COD_EMP, COD_DIV, COD_LANC, TRIM(NFE_CHAVEACESSO_REF)"
                       " FROM NF_LANC_DEVOL_REF WHERE COD_EMP = ? AND GER_ASS_DEV = 'S'"
                       " AND COALESCE(TRIM(NFE_CHAVEACESSO_REF), '') <> ''"),
        "COD_LANC",
        "COD_DIV_REF, COD_LANC_REF",
        {{"COD_EMP", Kind::Integer},
         {"COD_DIV", Kind::Integer},
         {"COD_LANC", Kind::Integer},
         {"DEVOL", Kind::Text}}};
    return l;
}

// The orders of each invoice, in order, read alone, by the invoices' whole keys.
const LeituraPorNota &leituraPedidosDaNota()
{
    static const LeituraPorNota l{QStringLiteral("SELECT COD_LANC, COD_PED FROM NF_PEDIDO WHERE"),
                                  "COD_LANC",
                                  "COD_PED",
                                  {{"COD_PED", Kind::Integer}},
                                  32,
                                  {QStringLiteral("COD_EMP"), QStringLiteral("COD_DIV")}};
    return l;
}

// Each invoice's orders and the distinct orders of them all.
QHash<qint64, db::RowSet> pedidosDasNotas(db::Database &db, const QVariant &company,
                                          const QVariant &branch, const QList<qint64> &lancs,
                                          QVariantList &pedidos)
{
    QHash<qint64, db::RowSet> out = lePorNota(db, leituraPedidosDaNota(), {company, branch}, lancs);
    QSet<int> vistos;
    for (const db::RowSet &set : std::as_const(out))
        for (const QVariantList &row : set.rows)
            if (!vistos.contains(row.value(0).toInt())) {
                vistos.insert(row.value(0).toInt());
                pedidos << row.value(0).toInt();
            }
    return out;
}

// For each invoice, in its orders' order, the rows each order has (one column, `coluna`).
QHash<qint64, db::RowSet> porPedidoDaNota(const QHash<qint64, db::RowSet> &pedidos,
                                          const QHash<int, QVariantList> &valores,
                                          const char *coluna)
{
    QHash<qint64, db::RowSet> out;
    for (auto n = pedidos.begin(); n != pedidos.end(); ++n) {
        db::RowSet set;
        set.columns << QString::fromLatin1(coluna);
        for (const QVariantList &row : n.value().rows)
            for (const QVariant &v : valores.value(row.value(0).toInt()))
                set.rows << QVariantList{v};
        out.insert(n.key(), set);
    }
    return out;
}

// The CF-e keys of the invoice's orders sold at the point of sale, in order: the invoices'
// orders, then those orders and their coupons by key, each table read alone.
QHash<qint64, db::RowSet> referenciasCFePorNota(db::Database &db, const QVariant &company,
                                                const QVariant &branch,
                                                const QList<qint64> &lancs)
{
    QVariantList pedidos;
    const QHash<qint64, db::RowSet> notas = pedidosDasNotas(db, company, branch, lancs, pedidos);
    QVariantList doPdv;
    lePorChaves(db,
                QStringLiteral("SELECT COD_PED FROM PV_PEDIDO WHERE ") +
                    db::columnLeadingNoIndex(db, QStringLiteral("COD_EMP")) +
                    QStringLiteral(" = ? AND TRIM(COALESCE(NUMVENPDV, '')) <> '' AND COD_PED IN"),
                {company}, pedidos, [&](const QSqlQuery &q) { doPdv << q.value(0).toInt(); });
    QHash<int, QVariantList> chaves;
    lePorChaves(db,
                QStringLiteral("SELECT COD_PED, CHV_CFE FROM PV_PEDIDO_AUX_CUPOM WHERE COD_EMP = ?"
                               " AND TRIM(COALESCE(CHV_CFE, '')) <> '' AND COD_PED IN"),
                {company}, doPdv, [&](const QSqlQuery &q) {
                    chaves[q.value(0).toInt()] << typed(q.value(1), Kind::Text, 0);
                });
    return porPedidoDaNota(notas, chaves, "CHV_CFE");
}

// The notes of the invoice's orders, in order: the invoices' orders, then the orders by key.
QHash<qint64, db::RowSet> observacoesPorNota(db::Database &db, const QVariant &company,
                                             const QVariant &branch, const QList<qint64> &lancs)
{
    QVariantList pedidos;
    const QHash<qint64, db::RowSet> notas = pedidosDasNotas(db, company, branch, lancs, pedidos);
    QHash<int, QVariantList> obs;
    lePorChaves(db,
                QStringLiteral("SELECT COD_PED, OBS FROM PV_PEDIDO WHERE ") +
                    db::columnLeadingNoIndex(db, QStringLiteral("COD_EMP")) +
                    QStringLiteral(" = ? AND COD_PED IN"),
                {company}, pedidos, [&](const QSqlQuery &q) {
                    obs[q.value(0).toInt()] << typed(q.value(1), Kind::Text, 0);
                });
    return porPedidoDaNota(notas, obs, "OBS");
}

// Whether a text holds more than spaces, as SQL's TRIM sees it.
bool temTextoSemEspacos(const QString &texto)
{
    for (const QChar c : texto)
        if (c != QLatin1Char(' '))
            return true;
    return false;
}

// Both readings of the invoices' orders: the orders' notes and, for those sold at the point of
// sale, their CF-e keys; the invoices' orders and the orders' rows read once for both.
PedidosDasNotasNFe pedidosDasNotasNFe(db::Database &db, const QVariant &company,
                                      const QVariant &branch, const QList<qint64> &lancs)
{
    QVariantList pedidos;
    const QHash<qint64, db::RowSet> notas = pedidosDasNotas(db, company, branch, lancs, pedidos);
    QHash<int, QVariantList> obs;
    QVariantList doPdv;
    // By the order numbers, the company an expression on PostgreSQL: never analysed, an index
    // led by the company ties with the key and bounds the company alone.
    lePorChaves(db,
                QStringLiteral("SELECT COD_PED, OBS, NUMVENPDV FROM PV_PEDIDO WHERE ") +
                    db::columnLeadingNoIndex(db, QStringLiteral("COD_EMP")) +
                    QStringLiteral(" = ? AND COD_PED IN"),
                {company}, pedidos, [&](const QSqlQuery &q) {
                    obs[q.value(0).toInt()] << typed(q.value(1), Kind::Text, 0);
                    if (temTextoSemEspacos(q.value(2).toString()))
                        doPdv << q.value(0).toInt();
                });
    QHash<int, QVariantList> chaves;
    lePorChaves(db,
                QStringLiteral("SELECT COD_PED, CHV_CFE FROM PV_PEDIDO_AUX_CUPOM WHERE COD_EMP = ?"
                               " AND TRIM(COALESCE(CHV_CFE, '')) <> '' AND COD_PED IN"),
                {company}, doPdv, [&](const QSqlQuery &q) {
                    chaves[q.value(0).toInt()] << typed(q.value(1), Kind::Text, 0);
                });
    return {porPedidoDaNota(notas, chaves, "CHV_CFE"), porPedidoDaNota(notas, obs, "OBS")};
}

// The medicine batches of the invoice's items.
const LeituraPorNota &leituraLotesMedicamento()
{
    static const LeituraPorNota l{
        QStringLiteral("SELECT COD_LANC, ITEM, LOTE, QTD, DT_FABRIC, DT_VALIDADE, VR_PMC"
                       " FROM NF_LANC_ITEM_LOTE_MED WHERE COD_EMP = ? AND COD_DIV = ?"),
        "COD_LANC",
        "ITEM, SEQ",
        {{"ITEM", Kind::Integer},
         {"LOTE", Kind::Text},
         {"QTD", Kind::Amount, 3},
         {"DT_FABRIC", Kind::DateTime},
         {"DT_VALIDADE", Kind::DateTime},
         {"VR_PMC", Kind::Amount, 2}}};
    return l;
}

// The returned invoices of each invoice: the key on its header, else the return wizard's
// references. The returned invoice is usually a supplier's document, not in NF_LANC, so its
// number and series are read from the key (series at positions 23-25, number at 26-34);
// COD_EMP, COD_DIV and COD_LANC are the return invoice's own. A key that is not 44 characters
// long comes back as stored, without them.
QHash<qint64, db::RowSet> devolucoesPorNota(db::Database &db, const QVariant &company,
                                            const QVariant &branch, const QList<qint64> &lancs)
{
    const QHash<qint64, db::RowSet> chaves =
        lePorNota(db, leituraChaveDevolvida(), {company, branch}, lancs);
    QList<qint64> semChave;
    for (auto it = chaves.begin(); it != chaves.end(); ++it)
        if (it->rows.isEmpty())
            semChave << it.key();
    const QHash<qint64, db::RowSet> referencias =
        semChave.isEmpty() ? QHash<qint64, db::RowSet>()
                           : lePorNota(db, leituraReferenciasDevolucao(), {company}, semChave);
    QHash<qint64, db::RowSet> out;
    for (auto it = chaves.begin(); it != chaves.end(); ++it) {
        const db::RowSet &set = it->rows.isEmpty() ? referencias.value(it.key(), *it) : *it;
        db::RowSet nota = emptyRows({"COD_EMP", "COD_DIV", "COD_LANC", "NF", "SERIE", "DEVOL"});
        for (const QVariantList &r : set.rows) {
            const QString key = r[3].toString();
            QVariant number, series;
            if (key.size() == 44) {
                bool ok = false;
                const int n = key.mid(25, 9).toInt(&ok);
                if (ok)
                    number = n;
                series = QString::number(key.mid(22, 3).toInt());
            }
            nota.rows << QVariantList{r[0], r[1], r[2], number, series, key};
        }
        out.insert(it.key(), std::move(nota));
    }
    return out;
}

} // namespace

db::RowSet SP_NFE_CONSINFORMACOES_FATURA(db::Database &db, int PCOD_EMP, int PCOD_DIV,
                                         int PCOD_LANC)
{
    return lePorNota(db, leituraFatura(), {PCOD_EMP, PCOD_DIV}, {PCOD_LANC}).value(PCOD_LANC);
}

db::RowSet SP_NFE_CONSTEXTOREDUCOES(db::Database &db, int PCOD_EMP, int PCOD_DIV, int PCOD_LANC)
{
    return textosReducoesPorNota(db, PCOD_EMP, PCOD_DIV, {PCOD_LANC}).value(PCOD_LANC);
}

db::RowSet SP_NFE_CONSVENDNFE(db::Database &db, int PCOD_EMP, int PCOD_DIV, int PCOD_LANC)
{
    return readRows(
        db,
        QStringLiteral("SELECT V.COD_VEND, V.NOME FROM NF_PEDIDO NP"
                       " JOIN PV_PEDIDO PV ON PV.COD_EMP = NP.COD_EMP AND PV.COD_PED = NP.COD_PED"
                       " JOIN VD_VENDEDOR V ON V.COD_EMP = PV.COD_EMP AND V.COD_VEND = PV.COD_VEND"
                       " WHERE NP.COD_EMP = ? AND NP.COD_DIV = ? AND NP.COD_LANC = ?"
                       " AND COALESCE(NP.PED_DESC, 'N') <> 'S' ORDER BY NP.COD_PED LIMIT 1"),
        {PCOD_EMP, PCOD_DIV, PCOD_LANC}, {{"COD_VEND", Kind::Integer}, {"VENDEDOR", Kind::Text}});
}

db::RowSet SP_ERP_CONS_DEVOLUCAO(db::Database &db, const SP_ERP_CONS_DEVOLUCAO_Args &args)
{
    return devolucoesPorNota(db, args.PCOD_EMP, args.PCOD_DIV, {args.PCOD_LANC})
        .value(args.PCOD_LANC);
}

db::RowSet PRC_NFE_CONS_CUPOM_FISCAL_REF(db::Database &db, int PCOD_EMP, int PCOD_DIV,
                                         int PCOD_LANC)
{
    return lePorNota(db, leituraCupons(), {PCOD_EMP, PCOD_DIV}, {PCOD_LANC}).value(PCOD_LANC);
}

db::RowSet PRC_NFE_CONS_CHAVE_REF_EXPORTACAO(db::Database &db, int PCOD_EMP, int PCOD_DIV,
                                             int PCOD_LANC)
{
    return readRows(
        db,
        QStringLiteral("SELECT DISTINCT TRIM(CHAVE_ACESSO_NFE) FROM NF_LANC_ITEM_EXPORTACAO"
                       " WHERE COD_EMP = ? AND COD_DIV = ? AND COD_LANC = ?"
                       " AND COALESCE(TRIM(CHAVE_ACESSO_NFE), '') <> ''"
                       " ORDER BY 1"),
        {PCOD_EMP, PCOD_DIV, PCOD_LANC}, {{"CHAVE_ACESSO_NFE", Kind::Text}});
}

namespace {

// Portuguese letters with accents and their plain forms, one for one.
const QString kAccented = QStringLiteral("áàâãäéèêëíìîïóòôõöúùûüçñÁÀÂÃÄÉÈÊËÍÌÎÏÓÒÔÕÖÚÙÛÜÇÑ");
const QString kPlain = QStringLiteral("aaaaaeeeeiiiiooooouuuucnAAAAAEEEEIIIIOOOOOUUUUCN");

} // namespace

QString RetiraAcentosTexto(const QString &text)
{
    QString out = text;
    for (QChar &c : out) {
        if (c.unicode() < 0xC0)
            continue;
        const qsizetype at = kAccented.indexOf(c);
        if (at >= 0)
            c = kPlain.at(at);
    }
    return out;
}

int ChavesNoComando(qsizetype faltam, int maximo)
{
    static constexpr int tamanhos[] = {1, 8, 32};
    int n = 1;
    for (const int tamanho : tamanhos)
        if (tamanho <= maximo) {
            n = tamanho;
            if (faltam <= tamanho)
                break;
        }
    return n;
}

QString NotasDaPaginaNFe(db::Database &db)
{
    // PostgreSQL, never analysed, takes the company and branch for a couple of rows and would
    // read all of theirs through an index of the exit date they share, led by the company alone
    // or by both: as expressions neither leads it there, and the page's keys are read by the
    // invoice number's own index. SQLite takes the key.
    return db::columnLeadingNoIndex(db, QStringLiteral("COD_EMP")) + QStringLiteral(" = ? AND ") +
           db::columnLeadingNoIndex(db, QStringLiteral("COD_DIV")) +
           QStringLiteral(" = ? AND COD_LANC IN (");
}

QHash<qint64, db::RowSet> LeNotasPorChave(db::Database &db, LeituraNotas leitura,
                                          const QVariant &company, const QVariant &branch,
                                          const QList<qint64> &lancs)
{
    switch (leitura) {
    case LeituraNotas::Parcelas:
        return lePorNota(db, leituraFatura(), {company, branch}, lancs);
    case LeituraNotas::TextosReducoes:
        return textosReducoesPorNota(db, company, branch, lancs);
    case LeituraNotas::Cupons:
        return lePorNota(db, leituraCupons(), {company, branch}, lancs);
    case LeituraNotas::Devolucoes:
        return devolucoesPorNota(db, company, branch, lancs);
    case LeituraNotas::ReferenciasCFe:
        return referenciasCFePorNota(db, company, branch, lancs);
    case LeituraNotas::ObservacoesPedido:
        return observacoesPorNota(db, company, branch, lancs);
    case LeituraNotas::LotesMedicamento:
        return lePorNota(db, leituraLotesMedicamento(), {company, branch}, lancs);
    }
    return {};
}

PedidosDasNotasNFe LePedidosDasNotas(db::Database &db, const QVariant &company,
                                     const QVariant &branch, const QList<qint64> &lancs)
{
    return pedidosDasNotasNFe(db, company, branch, lancs);
}

QHash<qint64, QString> RecusasParaGeracao(db::Database &db, const QVariant &company,
                                          const QVariant &branch,
                                          const QHash<qint64, QString> &numeros)
{
    return recusasParaGeracao(db, company, branch, numeros);
}

db::RowSet LinhasFonteNota(db::Database &db, const QVariant &company, const QVariant &branch,
                           const QVariant &codLanc)
{
    QSqlQuery query = db.exec(sourcePlan().noteSql, {company, company, branch, codLanc});
    return sourceRows(db, company, branch, query);
}

void registerNfeSourceFunctions()
{
    db::ServerFunction accents;
    accents.name = QStringLiteral("fn_nfe_retiraracentos");
    accents.argumentCount = 1;
    accents.sqliteBody = [](const QVariantList &args) -> QVariant {
        const QVariant value = args.value(0);
        return value.isNull() ? QVariant() : QVariant(RetiraAcentosTexto(value.toString()));
    };
    accents.postgresDefinition =
        QStringLiteral("CREATE OR REPLACE FUNCTION fn_nfe_retiraracentos(p_texto TEXT) RETURNS "
                       "TEXT AS $$ SELECT translate(p_texto, '") +
        kAccented + QStringLiteral("', '") + kPlain +
        QStringLiteral("') $$ LANGUAGE SQL IMMUTABLE");
    db::registerServerFunction(accents);
}

} // namespace tarvo::nfe
