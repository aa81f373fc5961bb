-- Receivables: titles, their instalments, document types and parameters.

-- One row per document that is owed; SITUACAO 'A' is an open title.
CREATE TABLE CR_TITULO (
  COD_EMP INTEGER NOT NULL,
  COD_DIV INTEGER NOT NULL,
  TITULO INTEGER NOT NULL,
  TIPO CHAR(4) NOT NULL,
  SERIE VARCHAR(3) NOT NULL,
  COD_CLI INTEGER,
  DATA TIMESTAMP,
  VALOR NUMERIC(12,2),
  COD_PAGTO INTEGER,
  COD_VEND INTEGER,
  BOLETO CHAR(1),
  SITUACAO CHAR(1),
  NF INTEGER,
  USUARIO_INC TEXT,
  DT_INC TIMESTAMP,
  USUARIO TEXT,
  BC_COMISSAO NUMERIC(9,2),
  VR_COMISSAO NUMERIC(9,2),
  VR_DESC_ORIG_PEDIDO NUMERIC(12,2),
  -- The stock entry (CE_MOVIM.LANC) of a customer movement whose save wrote this title; its
  -- reversal deletes the title by it.
  LANC_MOVIM_ENTRADA INTEGER,
  PRIMARY KEY (COD_EMP, COD_DIV, TITULO, TIPO, SERIE)
);

-- One row per instalment of a title; DT_PAGTO is empty while it is unpaid.
CREATE TABLE CR_PARCELAS (
  COD_EMP INTEGER NOT NULL,
  COD_DIV INTEGER NOT NULL,
  TITULO INTEGER NOT NULL,
  TIPO CHAR(4) NOT NULL,
  SERIE VARCHAR(3) NOT NULL,
  PARCELA INTEGER NOT NULL,
  DT_VECTO TIMESTAMP,
  DT_VECTO_ORIG TIMESTAMP,
  VR_PAR NUMERIC(12,2),
  SITUACAO CHAR(1),
  DT_PAGTO TIMESTAMP,
  VR_PAGO NUMERIC(12,2),
  VR_COMISSAO NUMERIC(9,2),
  VR_DESC_ORIG_PEDIDO NUMERIC(12,2),
  MSG_BOLETO VARCHAR(200),
  -- The boleto issued for the instalment; empty while none was.
  BOLID INTEGER,
  PRIMARY KEY (COD_EMP, COD_DIV, TITULO, TIPO, SERIE, PARCELA)
);

-- Document types of receivable titles.
CREATE TABLE CR_TIPODOCTO (
  COD_EMP INTEGER NOT NULL,
  COD_TIP CHAR(4) NOT NULL,
  DESCRICAO VARCHAR(30),
  PRIMARY KEY (COD_EMP, COD_TIP)
);

-- Receivables parameters, one row; the comment gives the parameter number the parameters
-- window shows.
CREATE TABLE CR_PARAMETROS (
  -- 300: date of an order's forecast title, 0 the order date, 1 its delivery date.
  DATA_TITULO_CR INTEGER,
  -- 301: credit control counts pre-settlements.
  CONSIDERAR_PREBXAS_CCRED CHAR(1),
  -- 302: simplified settlement enabled.
  COD_CLI_BXCR_OBRG CHAR(1),
  -- 303: payment form (PV_FPG.COD_FPG) the simplified settlement proposes.
  FPG_BX_SIMPLIFICADA INTEGER,
  -- 304: a settlement must be linked to a cash-and-banks holder.
  OBRIG_VINC_CXBC CHAR(1),
  -- 305: the automatic settlement accepts a movement date before today.
  LIBERA_DTMOV_BXAUT CHAR(1),
  -- 306: bank and wallet are chosen when boletos are issued.
  DEF_BAN_CAR_BOLETOS CHAR(1),
  -- 307: 1: whether an invoice makes a receivable follows CONTAS of its CFOP (else the movement type).
  GERAR_TITULO_NF INTEGER,
  -- 308: the due date of a title whose boleto was issued may be changed.
  ALTERA_TIT_BOL CHAR(1),
  -- 309: non-zero: customer cheques count with its titles in the credit rule.
  DT_LIQ_REGRA_CREDITO INTEGER,
  -- 310: the credit rule counts titles grouped (open and overdue).
  AGRUPA_QTD_TIT_REGRA_CRED CHAR(1),
  -- 311: issue date printed on a boleto, 0 the title's date, 1 the printing date.
  DATA_EMISSAO_BOLETO INTEGER,
  -- 312: due dates fixed on the sales order replace the payment condition's.
  HAB_DEF_VENC_PED CHAR(1),
  -- 313: boleto instruction for an order's total discount ("#VALOR", "#DATA").
  MSG_INST_CAIXA_DESC_TOTAL VARCHAR(100),
  -- 266: boletos of a delivery load are grouped.
  HAB_AGRUPAMENTO_BOL_ROMCARGA CHAR(1),
  -- 380: result account and its document type for discounts granted on receivables.
  CONTA_RESULTADO_DESC_CONC INTEGER,
  CONTA_RESULTADO_DESC_CONC_TIPO VARCHAR(4),
  -- 381: result account and its document type for interest charged on receivables.
  CONTA_RESULTADO_JUROS_COB INTEGER,
  CONTA_RESULTADO_JUROS_COB_TIPO VARCHAR(4)
);

-- A customer's titles, as the credit rule reads them for every order it checks.
CREATE INDEX CR_TITULO_EMP_CLI ON CR_TITULO (COD_EMP, COD_CLI);
-- An order's forecast and an invoice's titles are found by their number and kind, whatever the
-- branch that holds them.
CREATE INDEX CR_TITULO_EMP_TITULO ON CR_TITULO (COD_EMP, TITULO, TIPO, SERIE);
CREATE INDEX CR_PARCELAS_EMP_TITULO ON CR_PARCELAS (COD_EMP, TITULO, TIPO, SERIE);

-- Collection boletos: NOSSONUMERO the bank's number (CR_PARCELAS.BOLID), SEUNUMERO ours.
CREATE TABLE CB_BOLETOCOBRANCA (
  COD_EMP INTEGER NOT NULL,
  NOSSONUMERO INTEGER NOT NULL,
  SEUNUMERO VARCHAR(20),
  COD_DIV INTEGER,
  TITULO INTEGER,
  TIPO CHAR(4),
  SERIE VARCHAR(3),
  PARCELA INTEGER,
  SITUACAO CHAR(1),
  PRIMARY KEY (COD_EMP, NOSSONUMERO)
);
