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
  -- Cash-and-banks holder and account of the title; fine and late interest.
  COD_PORT INTEGER,
  CONTA INTEGER,
  MULTA NUMERIC(6,2),
  MORA NUMERIC(6,2),
  OBS VARCHAR(80),
  DT_ALTERA TIMESTAMP,
  OPERACAO CHAR(1),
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
  -- The boleto issued for the instalment (CB_BOLETOCOBRANCA.NOSSONUMERO); empty while none was.
  BOLID INTEGER,
  JUROS NUMERIC(12,2),
  DESCONTO NUMERIC(12,2),
  -- Kind of the last settlement: 'LIQ.TOT' leaves no balance; 'LIQ.PAR-' (never negative) and
  -- 'LIQ.PAR+' (never positive) carry VR_SALDO to instalment PARC_TRANSP due on
  -- DT_VENCTO_TRANSP.
  TIPOLIQ VARCHAR(8),
  VR_SALDO NUMERIC(12,2),
  DT_VENCTO_TRANSP TIMESTAMP,
  PARC_TRANSP INTEGER,
  -- Collection bank and wallet; the last remittance occurrence ('02': registered at the bank)
  -- and the last return occurrence, with their dates.
  BANCOB CHAR(3),
  CARCOB CHAR(3),
  OCO_REG CHAR(2),
  DT_OCO_REG TIMESTAMP,
  OCO_RET CHAR(2),
  DT_OCO_RET TIMESTAMP,
  -- Placed in a collection portfolio; its remittance file generated.
  DT_CMP_CAR TIMESTAMP,
  DT_GER_ARQ_REM TIMESTAMP,
  FLAG_COBREG CHAR(1),
  -- Boleto issuing cost charged with the instalment.
  VR_CUSEMIBOL NUMERIC(9,2),
  -- Commission payment marks, kept by the commission payment routines.
  VR_COMISSAO_ORIG NUMERIC(9,2),
  DT_BX_COMISSAO TIMESTAMP,
  DT_BX_COMISSAO_ORIG TIMESTAMP,
  USUARIO_BX_COMISSAO VARCHAR(30),
  USUARIO_BX_COMISSAO_ORIG VARCHAR(30),
  COD_USER_BX_COMISSAO INTEGER,
  COD_USER_BX_COMISSAO_ORIG INTEGER,
  VR_ABATIMENTO NUMERIC(15,2),
  VR_DESP_COB NUMERIC(9,2),
  PRIMARY KEY (COD_EMP, COD_DIV, TITULO, TIPO, SERIE, PARCELA)
);

-- Document types of receivable titles.
CREATE TABLE CR_TIPODOCTO (
  COD_EMP INTEGER NOT NULL,
  COD_TIP CHAR(4) NOT NULL,
  DESCRICAO VARCHAR(30),
  DESTACA_INTEGRACAO_CONT CHAR(1) DEFAULT 'N',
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

-- A customer's titles, as the credit rule reads them for every order it checks. Of the titles
-- with a customer only, which a read by the customer implies and a read by the key does not:
-- whole, the narrowest index led by the company was the shallowest tree, and a planner without
-- statistics took a small company's title by its key through it, reading all its titles.
DROP INDEX CR_TITULO_EMP_CLI;
CREATE INDEX CR_TITULO_EMP_CLIENTE ON CR_TITULO (COD_EMP, COD_CLI) WHERE COD_CLI IS NOT NULL;
-- An order's forecast and an invoice's titles are found by their number and kind, whatever the
-- branch that holds them.
CREATE INDEX CR_TITULO_EMP_TITULO ON CR_TITULO (COD_EMP, TITULO, TIPO, SERIE);
CREATE INDEX CR_PARCELAS_EMP_TITULO ON CR_PARCELAS (COD_EMP, TITULO, TIPO, SERIE);
-- The next test boleto's title starts above the company's highest test title: the top entry
-- of their own index, whatever ordinary titles the company numbers above them. Its terms are
-- the read's as written, so that the type stays matched trimmed on both engines; with the type
-- it covers the read, which SQLite would otherwise take through the titles' covering index.
CREATE INDEX CR_TITULO_BOLETO_TESTE ON CR_TITULO (COD_EMP, TITULO, TIPO)
  WHERE TRIM(TIPO) = 'BT';

-- Collection boletos, found by company and NOSSONUMERO (or by SEUNUMERO, ours, shown as "Boleto
-- Num."). NOSSONUMERO is the integer an instalment keeps in CR_PARCELAS.BOLID, so the two join
-- without a conversion; the bank's check digit or a TradeMaster number goes to NOSSONUMERO_DV.
-- BOLID numbers the boletos of the database: the boleto issue draws it from the counter
-- CB_BOLETOCOBRANCA (db::nextCounterValue), since the portable schema has no identity column.
-- FLAG: '0' live, '1' settled, '2' cancelled.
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
  BOLID INTEGER,
  COD_FIL INTEGER,
  COD_BAN CHAR(3),
  COD_CAR CHAR(3),
  AGENCIA VARCHAR(10),
  CONTACORRENTE VARCHAR(20),
  DT_DESCONTO TIMESTAMP,
  VLR_DESCONTO NUMERIC(9,2),
  VLR_DECONTO_LIQ NUMERIC(9,2),
  OCOREMESSA CHAR(2),
  OCORETORNO CHAR(2),
  -- '02' while the boleto is registered at the bank.
  OCO_REG CHAR(2),
  DT_OCORRETORNO TIMESTAMP,
  DT_EMISSAO TIMESTAMP,
  DT_VENCTO TIMESTAMP,
  VLR_BOLETO NUMERIC(9,2),
  VLR_PAGO NUMERIC(9,2),
  DT_CREDITO TIMESTAMP,
  VLR_JUROSMORA NUMERIC(9,2),
  COD_BANCOB VARCHAR(20),
  AGENCIACOB VARCHAR(20),
  TIPO_LIQUIDACAO CHAR(1),
  ESPECIE CHAR(2),
  ACEITE CHAR(1),
  COD_INSTRUCAO1 CHAR(2),
  COD_INSTRUCAO2 CHAR(2),
  TEXTO_DEMONSTRATIVO VARCHAR(250),
  TEXTO_INSTCAIXA VARCHAR(250),
  INSTRUCAO_ENTREGA CHAR(2),
  TIPO_EMISSAO CHAR(1),
  PRAZO_PROTESTO SMALLINT,
  ID_LIQEXTRATO VARCHAR(15),
  ORIGEMTARIFA CHAR(1),
  FLAG CHAR(1),
  COD_CLI INTEGER,
  CLI_CPFCNPJ VARCHAR(15),
  CLI_RAZAOSOCIAL VARCHAR(50),
  CLI_ENDERECO VARCHAR(60),
  CLI_BAIRRO VARCHAR(40),
  CLI_CIDADE VARCHAR(30),
  CLI_CEP CHAR(8),
  CLI_UF CHAR(2),
  VLR_MULTA NUMERIC(9,2),
  VR_CUSEMIBOL NUMERIC(9,2),
  VR_ORIG_BOL NUMERIC(9,2),
  STATUS_TRADEMASTER INTEGER,
  NOSSONUMERO_DV VARCHAR(20),
  -- Cancellation (SP_ERP_CANCELARBOLETO): when, by whom and why.
  DATA_CANCEL TIMESTAMP,
  USUARIO_CANCEL VARCHAR(30),
  MOTIVO_CANCEL VARCHAR(40),
  -- The reason text of the last return occurrence, as the bank sent it.
  MOTIVO_OCO_RET VARCHAR(60),
  PRIMARY KEY (COD_EMP, NOSSONUMERO)
);

CREATE INDEX CB_BOLETOCOBRANCA_SEUNUMERO ON CB_BOLETOCOBRANCA (COD_EMP, SEUNUMERO);
-- The nosso-número update after an issue finds its row by the identity.
CREATE INDEX CB_BOLETOCOBRANCA_BOLID ON CB_BOLETOCOBRANCA (COD_EMP, BOLID);
-- The reprint lists a customer's boletos.
CREATE INDEX CB_BOLETOCOBRANCA_CLI ON CB_BOLETOCOBRANCA (COD_EMP, COD_CLI);

-- Settlement batches ("baixas"). A batch (LOTE, from the company's counter TPARAMETROS.LOTE_CR)
-- holds the instalments it settled and the payments that paid them together: a payment is not
-- tied to one instalment. ROMID and ROMORIG ('0' delivery load, '1' collection route, null
-- neither) name the trip a receipt came from. COD_BAIXA: 'BXI', 'BXA' or 'BXB' followed by a
-- value of TPARAMETROS.COD_BAIXA_CB, also written on the cash movement that took the batch.
-- The batch number is the company's, so the payments carry the company too.
CREATE TABLE CR_RECEBIMENTO_PARCELAS (
  COD_EMP INTEGER NOT NULL,
  COD_FIL INTEGER NOT NULL,
  TITULO INTEGER NOT NULL,
  TIPO CHAR(4) NOT NULL,
  SERIE VARCHAR(3) NOT NULL,
  PARCELA INTEGER NOT NULL,
  LOTE INTEGER NOT NULL,
  ROMID INTEGER,
  ROMORIG CHAR(1),
  TIPOLIQ VARCHAR(8),
  VR_SALDO NUMERIC(12,2),
  DT_VENCTO_TRANSP TIMESTAMP,
  PARC_TRANSP INTEGER,
  COD_BAIXA VARCHAR(20),
  PRIMARY KEY (COD_EMP, COD_FIL, TITULO, TIPO, SERIE, PARCELA, LOTE)
);

CREATE INDEX CR_RECEBIMENTO_PARCELAS_LOTE ON CR_RECEBIMENTO_PARCELAS (COD_EMP, LOTE);

-- The payments of a settlement batch, SEQ 1, 2, … within it. INT_CX 'S' once the cash and banks
-- took the batch in the movement SEQ_LANCTO_CXABCO.
CREATE TABLE CR_RECEBIMENTO_PAGTO (
  COD_EMP INTEGER NOT NULL,
  LOTE INTEGER NOT NULL,
  SEQ INTEGER NOT NULL,
  COD_FPG INTEGER,
  VALOR_PAGO NUMERIC(9,2),
  DATA_PAGTO DATE,
  DATA_MOVTO DATE,
  USUARIO VARCHAR(30),
  CMC7 VARCHAR(45),
  COD_BAN INTEGER,
  AGENCIA VARCHAR(20),
  CONTA_CORRENTE VARCHAR(30),
  NUM_CHEQ VARCHAR(40),
  NOME_CHEQUE VARCHAR(50),
  CPF_CNPJ_CHEQUE VARCHAR(50),
  ROMID INTEGER,
  ROMORIG CHAR(1),
  INT_CX CHAR(1),
  SEQ_LANCTO_CXABCO INTEGER,
  COD_BAIXA VARCHAR(20),
  PRIMARY KEY (COD_EMP, LOTE, SEQ)
);

-- Copies kept when a settlement is cancelled, under ID_CANC_BX (the largest in
-- CR_TITULO_CANC_BX plus one), with who cancelled it, when and why.
CREATE TABLE CR_TITULO_CANC_BX (
  ID_CANC_BX INTEGER NOT NULL,
  USU_CANC_BX VARCHAR(30),
  DATA_CANC_BX TIMESTAMP,
  MOT_CANC_BX VARCHAR(80),
  COD_EMP INTEGER NOT NULL,
  TITULO INTEGER NOT NULL,
  TIPO CHAR(4) NOT NULL,
  COD_DIV INTEGER NOT NULL,
  COD_CLI INTEGER,
  DATA TIMESTAMP,
  VALOR NUMERIC(12,2),
  COD_PAGTO INTEGER,
  COD_PORT INTEGER,
  CONTA INTEGER,
  MULTA NUMERIC(6,2),
  MORA NUMERIC(6,2),
  NF INTEGER,
  BOLETO CHAR(1),
  SITUACAO CHAR(1),
  USUARIO TEXT,
  DT_ALTERA TIMESTAMP,
  OBS VARCHAR(80),
  SERIE VARCHAR(3) NOT NULL,
  USUARIO_INC TEXT,
  DT_INC TIMESTAMP,
  OPERACAO CHAR(1),
  PRIMARY KEY (ID_CANC_BX, COD_EMP, COD_DIV, TITULO, TIPO, SERIE)
);

CREATE TABLE CR_PARCELAS_CANC_BX (
  ID_CANC_BX INTEGER NOT NULL,
  COD_EMP INTEGER NOT NULL,
  COD_DIV INTEGER NOT NULL,
  TITULO INTEGER NOT NULL,
  SERIE VARCHAR(3) NOT NULL,
  TIPO CHAR(4) NOT NULL,
  PARCELA INTEGER NOT NULL,
  VR_PAR NUMERIC(12,2),
  DT_VECTO TIMESTAMP,
  DESCONTO NUMERIC(12,2),
  JUROS NUMERIC(12,2),
  DT_PAGTO TIMESTAMP,
  VR_PAGO NUMERIC(12,2),
  SITUACAO CHAR(1),
  BOLID INTEGER,
  DT_VECTO_ORIG TIMESTAMP,
  VR_CUSEMIBOL NUMERIC(9,2),
  TIPOLIQ VARCHAR(8),
  VR_SALDO NUMERIC(12,2),
  DT_VENCTO_TRANSP TIMESTAMP,
  PARC_TRANSP INTEGER,
  BANCOB CHAR(3),
  CARCOB CHAR(3),
  OCO_REG CHAR(2),
  DT_OCO_REG TIMESTAMP,
  DT_OCO_RET TIMESTAMP,
  OCO_RET CHAR(2),
  DT_CMP_CAR TIMESTAMP,
  DT_GER_ARQ_REM TIMESTAMP,
  FLAG_COBREG CHAR(1),
  PRIMARY KEY (ID_CANC_BX, COD_EMP, COD_DIV, TITULO, TIPO, SERIE, PARCELA)
);

CREATE TABLE CR_RECEBIMENTO_PARCELAS_CANC_BX (
  ID_CANC_BX INTEGER NOT NULL,
  LOTE INTEGER NOT NULL,
  ROMID INTEGER,
  ROMORIG CHAR(1),
  PARCELA INTEGER NOT NULL,
  TIPOLIQ VARCHAR(8),
  VR_SALDO NUMERIC(12,2),
  COD_EMP INTEGER NOT NULL,
  TITULO INTEGER NOT NULL,
  TIPO CHAR(4) NOT NULL,
  SERIE VARCHAR(3) NOT NULL,
  DT_VENCTO_TRANSP TIMESTAMP,
  PARC_TRANSP INTEGER,
  COD_FIL INTEGER NOT NULL,
  PRIMARY KEY (ID_CANC_BX, COD_EMP, COD_FIL, TITULO, TIPO, SERIE, PARCELA, LOTE)
);

CREATE TABLE CR_RECEBIMENTO_PAGTO_CANC_BX (
  ID_CANC_BX INTEGER NOT NULL,
  COD_EMP INTEGER NOT NULL,
  SEQ INTEGER NOT NULL,
  COD_FPG INTEGER,
  VALOR_PAGO NUMERIC(9,2),
  DATA_PAGTO DATE,
  DATA_MOVTO DATE,
  USUARIO VARCHAR(30),
  CMC7 VARCHAR(45),
  COD_BAN INTEGER,
  AGENCIA VARCHAR(20),
  CONTA_CORRENTE VARCHAR(30),
  NUM_CHEQ VARCHAR(40),
  LOTE INTEGER NOT NULL,
  ROMID INTEGER,
  ROMORIG CHAR(1),
  INT_CX CHAR(1),
  SEQ_LANCTO_CXABCO INTEGER,
  NOME_CHEQUE VARCHAR(50),
  CPF_CNPJ_CHEQUE VARCHAR(50),
  PRIMARY KEY (ID_CANC_BX, COD_EMP, LOTE, SEQ)
);

-- Money a collection route (ROMID) brought back, one row per instalment, in a receipt batch
-- of the company's counter TPARAMETROS.LOTE_COB, before it becomes a settlement batch. The
-- delivery loads' receipts are LG_RECEBIMENTO_PARCELAS and LG_RECEBIMENTO_PAGTO (logistics).
CREATE TABLE CR_ROMANEIO_PARCELAS (
  COD_EMP INTEGER NOT NULL,
  COD_FIL INTEGER NOT NULL,
  TITULO INTEGER NOT NULL,
  TIPO CHAR(4) NOT NULL,
  SERIE VARCHAR(3) NOT NULL,
  PARCELA INTEGER NOT NULL,
  ROMID INTEGER NOT NULL,
  LOTE INTEGER NOT NULL,
  JUROS NUMERIC(9,2),
  DESCONTO NUMERIC(9,2),
  VALOR_PAGO NUMERIC(9,2),
  DATA_PAGTO DATE,
  TIPOLIQ VARCHAR(8),
  VR_SALDO NUMERIC(12,2),
  DT_VENCTO_TRANSP DATE,
  PARC_TRANSP INTEGER,
  PRIMARY KEY (COD_EMP, COD_FIL, TITULO, TIPO, SERIE, PARCELA, ROMID)
);

CREATE INDEX CR_ROMANEIO_PARCELAS_LOTE ON CR_ROMANEIO_PARCELAS (COD_EMP, LOTE);
-- A route's receipt rows, read by the route windows and the collector import.
CREATE INDEX CR_ROMANEIO_PARCELAS_ROMID ON CR_ROMANEIO_PARCELAS (COD_EMP, ROMID);

CREATE TABLE CR_ROMANEIO_PAGTO (
  COD_EMP INTEGER NOT NULL,
  LOTE INTEGER NOT NULL,
  SEQ INTEGER NOT NULL,
  COD_FPG INTEGER,
  VALOR_PAGO NUMERIC(9,2),
  DATA_PAGTO DATE,
  DATA_MOVTO DATE,
  USUARIO VARCHAR(30),
  CMC7 VARCHAR(45),
  COD_BAN INTEGER,
  AGENCIA VARCHAR(20),
  CONTA_CORRENTE VARCHAR(30),
  NUM_CHEQ VARCHAR(40),
  PRIMARY KEY (COD_EMP, LOTE, SEQ)
);

-- The settlements of a trip (the automatic settlement stamps them by ROMID) and the instalments
-- of a boleto (a bank return finds them by BOLID), in title order from the index: were the
-- index the boleto alone, SQLite without statistics would rather read the company's titles in
-- that order than sort a boleto's few rows.
CREATE INDEX CR_RECEBIMENTO_PARCELAS_ROMID ON CR_RECEBIMENTO_PARCELAS (COD_EMP, ROMID);
CREATE INDEX CR_RECEBIMENTO_PAGTO_ROMID ON CR_RECEBIMENTO_PAGTO (COD_EMP, ROMID);
DROP INDEX CR_PARCELAS_BOLID;
CREATE INDEX CR_PARCELAS_BOLID_TITULO ON CR_PARCELAS (COD_EMP, BOLID, TITULO, PARCELA);
CREATE INDEX CR_ROMANEIO_PARCELAS_ROMID ON CR_ROMANEIO_PARCELAS (COD_EMP, ROMID);
-- The instalments of a portfolio not yet sent, in boleto order: without it the remittance
-- reads every instalment the company ever had in that order. No payment date in it: with it the
-- index would hold what a boleto's open instalments are asked by, and SQLite without statistics
-- would rather read it whole than search the boleto's own index.
CREATE INDEX CR_PARCELAS_CARTEIRA_REMESSA ON CR_PARCELAS
  (COD_EMP, BANCOB, CARCOB, DT_GER_ARQ_REM, BOLID, TITULO, PARCELA);
-- A batch's instalments read whole from the index (the cheques of a batch link to each).
CREATE INDEX CR_RECEBIMENTO_PARCELAS_LOTE_ITENS ON CR_RECEBIMENTO_PARCELAS
  (COD_EMP, LOTE, COD_FIL, TITULO, TIPO, SERIE, PARCELA);

-- Deleted receivable titles and their instalments, copied when the title register deletes a
-- title. SEQ numbers every deletion over the whole table (counter CR_TITULO_EXC), so the same
-- title deleted twice keeps both copies.
CREATE TABLE CR_TITULO_EXC (
  COD_EMP INTEGER NOT NULL,
  COD_DIV INTEGER NOT NULL,
  TITULO INTEGER NOT NULL,
  TIPO CHAR(4) NOT NULL,
  SERIE VARCHAR(3) NOT NULL,
  SEQ INTEGER NOT NULL,
  COD_CLI INTEGER,
  DATA TIMESTAMP,
  VALOR NUMERIC(12,2),
  COD_PAGTO INTEGER,
  COD_PORT INTEGER,
  CONTA INTEGER,
  MULTA NUMERIC(6,2),
  MORA NUMERIC(6,2),
  NF INTEGER,
  BOLETO CHAR(1),
  SITUACAO CHAR(1),
  USUARIO TEXT,
  DT_ALTERA TIMESTAMP,
  OBS VARCHAR(80),
  USUARIO_INC TEXT,
  DT_INC TIMESTAMP,
  OPERACAO CHAR(1),
  USUARIO_EXC VARCHAR(30),
  DATA_EXC TIMESTAMP,
  MOTIVO_EXC VARCHAR(80),
  PRIMARY KEY (COD_EMP, COD_DIV, TITULO, TIPO, SERIE, SEQ)
);

CREATE INDEX CR_TITULO_EXC_DATA_EXC ON CR_TITULO_EXC (COD_EMP, DATA_EXC);

CREATE TABLE CR_PARCELAS_EXC (
  COD_EMP INTEGER NOT NULL,
  COD_DIV INTEGER NOT NULL,
  TITULO INTEGER NOT NULL,
  TIPO CHAR(4) NOT NULL,
  SERIE VARCHAR(3) NOT NULL,
  SEQ INTEGER NOT NULL,
  PARCELA INTEGER NOT NULL,
  VR_PAR NUMERIC(12,2),
  DT_VECTO TIMESTAMP,
  DESCONTO NUMERIC(12,2),
  JUROS NUMERIC(12,2),
  DT_PAGTO TIMESTAMP,
  VR_PAGO NUMERIC(12,2),
  SITUACAO CHAR(1),
  BOLID INTEGER,
  DT_VECTO_ORIG TIMESTAMP,
  VR_CUSEMIBOL NUMERIC(9,2),
  TIPOLIQ VARCHAR(8),
  VR_SALDO NUMERIC(12,2),
  DT_VENCTO_TRANSP TIMESTAMP,
  PARC_TRANSP INTEGER,
  BANCOB CHAR(3),
  CARCOB CHAR(3),
  OCO_REG CHAR(2),
  DT_OCO_REG TIMESTAMP,
  DT_OCO_RET TIMESTAMP,
  OCO_RET CHAR(2),
  DT_CMP_CAR TIMESTAMP,
  DT_GER_ARQ_REM TIMESTAMP,
  PRIMARY KEY (COD_EMP, COD_DIV, TITULO, TIPO, SERIE, SEQ, PARCELA)
);

-- The reversals' search by the title's date.
CREATE INDEX CR_TITULO_CANC_BX_DATA ON CR_TITULO_CANC_BX (COD_EMP, DATA);

-- Card acquirers of the company and the Star-IT point-of-sale finalizers, the lists the
-- payment-forms register chooses from.
CREATE TABLE PV_CREDENCIADORAS_CARTAO (
  COD_EMP INTEGER NOT NULL,
  COD_CRED INTEGER NOT NULL,
  DESCRICAO VARCHAR(50),
  -- The codes by which the TEF clients Star-IT and Pay&Go know the acquirer, its finalizer and
  -- its card brand (the four code lists below).
  ATIVO CHAR(1) DEFAULT 'S',
  COD_INT_STARIT VARCHAR(20),
  COD_FINALIZADORA_STARIT VARCHAR(20),
  COD_INT_PAYGO VARCHAR(3),
  COD_BANDEIRA_PAYGO INTEGER,
  USUARIO_CAD VARCHAR(30),
  DATAHORA_CAD TIMESTAMP,
  USUARIO_ALT VARCHAR(30),
  DATAHORA_ALT TIMESTAMP,
  PRIMARY KEY (COD_EMP, COD_CRED)
);

-- The branches in which an acquirer is used: at least one, none twice.
CREATE TABLE PV_CREDENCIADORAS_CARTAO_FILIAL (
  COD_EMP INTEGER NOT NULL,
  COD_CRED INTEGER NOT NULL,
  COD_DIV INTEGER NOT NULL,
  PRIMARY KEY (COD_EMP, COD_CRED, COD_DIV)
);

-- The TEF providers' code lists, read-only here.
CREATE TABLE VD_ZPOSCS_CREDENCIADORAS (
  COD_ZPOSCS_CREDENC VARCHAR(20) NOT NULL,
  DESCRICAO VARCHAR(60),
  PRIMARY KEY (COD_ZPOSCS_CREDENC)
);

CREATE TABLE VD_PAYGO_CREDENCIADORAS (
  COD_PAYGO_CREDENC VARCHAR(3) NOT NULL,
  DESCRICAO VARCHAR(60),
  PRIMARY KEY (COD_PAYGO_CREDENC)
);

CREATE TABLE VD_PAYGO_BANDEIRAS (
  CODIGO INTEGER NOT NULL,
  DESCRICAO VARCHAR(60),
  PRIMARY KEY (CODIGO)
);

CREATE TABLE VD_ZPOSCS_FINALIZADORAS (
  COD_FINA VARCHAR(20) NOT NULL,
  DESCRICAO VARCHAR(40),
  PRIMARY KEY (COD_FINA)
);

-- Credit-bureau reciprocity: the folders and periodicity of each branch, the instalments sent in
-- each file (ID_REM, one number per generation) and the customers whose relationship record
-- has been sent once.
CREATE TABLE CR_PARAMETROS_SERASA (
  COD_EMP INTEGER NOT NULL,
  COD_DIV INTEGER NOT NULL,
  DIR_ARQ_REMESSA VARCHAR(1000),
  -- "D" daily, "S" weekly.
  PERIODO_ARQ CHAR(1),
  -- "F" trade name, "R" corporate name.
  TIPO_CLI CHAR(1),
  DIR_ARQ_CONC VARCHAR(1000),
  PRIMARY KEY (COD_EMP, COD_DIV)
);

CREATE TABLE CR_SERASA_TITULOS_REMESSA (
  ID_REM INTEGER NOT NULL,
  COD_EMP INTEGER NOT NULL,
  COD_DIV INTEGER NOT NULL,
  COD_CLI INTEGER,
  TITULO INTEGER NOT NULL,
  PARCELA INTEGER NOT NULL,
  TIPO CHAR(4),
  SERIE VARCHAR(3),
  VR_TITULO NUMERIC(12,2),
  DT_EMISSAO TIMESTAMP,
  DT_VENCIMENTO TIMESTAMP,
  DT_PAGTO TIMESTAMP,
  -- "N" normal remittance, "C" conciliation answer.
  TIPO_REM CHAR(1),
  DT_CAD TIMESTAMP,
  USUARIO_CAD VARCHAR(100)
);
-- Whether an instalment was ever sent (a deleted title's drop goes only to a bureau that has it).
CREATE INDEX CR_SERASA_TITULOS_REMESSA_TITULO ON CR_SERASA_TITULOS_REMESSA
  (COD_EMP, COD_DIV, TITULO, TIPO, SERIE, PARCELA);

-- The reciprocity file's period: open titles by issue date, instalments by payment date. Both
-- follow the company with the date, not the branch: a planner without statistics takes one
-- title through any index led by company and branch alike, and one whose keys repeat (a day's
-- titles) is stored shallower than the key, so it wins and reads the whole branch.
-- Each title's entry ends with its key, so that a day's titles are no repeated keys either.
-- Of the titles with a date only, which a period's read implies and a read by the key does not:
-- whole, the index held every term of the key after the date, and a planner without statistics
-- took a title's lock through it, the date left free, reading all the company's titles.
DROP INDEX CR_TITULO_EMP_DIV_DATA;
DROP INDEX CR_TITULO_EMP_DATA_DIV;
DROP INDEX CR_TITULO_EMP_DATA_DIV_TITULO;
CREATE INDEX CR_TITULO_EMP_EMISSAO_DIV ON CR_TITULO
  (COD_EMP, DATA, COD_DIV, TITULO, TIPO, SERIE) WHERE DATA IS NOT NULL;
DROP INDEX CR_PARCELAS_EMP_DIV_PAGTO;
-- The instalments' entries end with their title, so that the unpaid ones are no repeated keys:
-- all under one empty date the index was as cheap as the key for a planner without statistics
-- and shallower, so each instalment a settlement read by its key read all the company's. Not
-- the whole key, or SQLite reads a title's instalments through it as its covering index.
DROP INDEX CR_PARCELAS_EMP_PAGTO;
CREATE INDEX CR_PARCELAS_EMP_PAGTO_TITULO ON CR_PARCELAS (COD_EMP, DT_PAGTO, TITULO);
-- A settled instalment and its title's open ones found by their number, the company named as an
-- expression (db::columnLeadingNoIndex) so that no index led by it is taken: without statistics
-- every index led by the company cost alike for a read by the key, and the one taken left a
-- column free before the title and walked all the company's instalments.
CREATE INDEX CR_PARCELAS_TITULO_PARCELA ON CR_PARCELAS (TITULO, PARCELA);

CREATE TABLE CR_SERASA_CLIENTES_ENVIO (
  COD_EMP INTEGER NOT NULL,
  COD_CLI INTEGER NOT NULL,
  CNPJ VARCHAR(14),
  NOME_FANTASIA VARCHAR(50),
  RAZAO_SOCIAL VARCHAR(100),
  DT_CAD TIMESTAMP,
  USUARIO_CAD VARCHAR(100),
  PRIMARY KEY (COD_EMP, COD_CLI)
);

-- Payment institutions (card acquirers and the like) that record 1601 names.
CREATE TABLE TINSTITUICAO_FINANCEIRA (
  ID INTEGER NOT NULL,
  RAZAO_SOCIAL VARCHAR(100),
  CNPJ VARCHAR(14),
  IE VARCHAR(20),
  COD_MUN INTEGER,
  ENDERECO VARCHAR(60),
  NUMERO VARCHAR(10),
  COMPLEMENTO VARCHAR(60),
  BAIRRO VARCHAR(60),
  PRIMARY KEY (ID)
);

-- The title reports read the instalments of a span of due dates, paid or not. The date leads:
-- led by the company the index would draw the planner to reads of the company alone.
CREATE INDEX CR_PARCELAS_VECTO_EMP ON CR_PARCELAS (DT_VECTO, COD_EMP);
