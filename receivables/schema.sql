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

-- Receivables parameters, one row.
CREATE TABLE CR_PARAMETROS (
  -- Non-zero: customer cheques count with its titles in the credit rule.
  DT_LIQ_REGRA_CREDITO INTEGER,
  DATA_TITULO_CR INTEGER,
  HAB_DEF_VENC_PED CHAR(1),
  MSG_INST_CAIXA_DESC_TOTAL VARCHAR(100),
  -- 1: whether an invoice makes a receivable follows CONTAS of its CFOP (else the movement type).
  GERAR_TITULO_NF INTEGER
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
