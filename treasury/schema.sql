-- Treasury: cheques, cash holders, cash accounts and bank accounts.

-- Cheque return reasons (no company).
CREATE TABLE TS_ALINEAS (
  COD_ALINEA INTEGER NOT NULL,
  DESCRICAO VARCHAR(250),
  PRIMARY KEY (COD_ALINEA)
);

-- Cheques received from customers (EMITIDO 'N') or issued from the company's own current
-- accounts ('S'), one row each. CHEQUE_ID comes from the company's counter
-- TPARAMETROS.CHEQUE_ID_CR (ProximoChequeId), so it is unique within the company. STATUS: '0'
-- available, '1' used, '2' deposited, '3' deposit scheduled, '4' returned; '6'–'9' a movement's
-- selection marks of a cheque that was '0', '2', '3', '4'. CMC7 holds the magnetic line as read
-- (no '.') or the typed key bank.agency.account.number. The deposit (DEP_), return (DEV_) and closing columns belong to the cheque
-- routines of the treasury; DEV_TITCR_ and DEV_TITCP_ name the receivable and payable titles a
-- returned cheque created.
CREATE TABLE TS_CHEQUE (
  CHEQUE_ID INTEGER NOT NULL,
  COD_EMP INTEGER NOT NULL,
  STATUS VARCHAR(1),
  NUM_CHEQ VARCHAR(40),
  VALOR_CHEQ NUMERIC(9,2),
  DATA_PAGTO TIMESTAMP,
  DATA_MOVTO TIMESTAMP,
  COD_FIL INTEGER,
  -- Bank code with its leading zeros.
  COD_BAN CHAR(3),
  AGENCIA VARCHAR(20),
  CONTA_CORRENTE VARCHAR(30),
  OBS VARCHAR(100),
  CMC7 VARCHAR(45),
  NOME_CHEQUE VARCHAR(50),
  CPF_CHEQUE VARCHAR(50),
  DEP_LOTE INTEGER,
  DEP_DATA TIMESTAMP,
  DEP_COD_CC INTEGER,
  DEP_USUARIO VARCHAR(30),
  DEP_USU_DTHORA TIMESTAMP,
  DPR_DATA TIMESTAMP,
  DEV_DATA TIMESTAMP,
  DEV_USUARIO VARCHAR(30),
  DEV_USU_DTHORA TIMESTAMP,
  DEV_ALINEA INTEGER,
  DEV_TITCR_COD_EMP INTEGER,
  DEV_TITCR_COD_DIV INTEGER,
  DEV_TITCR_TITULO INTEGER,
  DEV_TITCR_TIPO CHAR(4),
  DEV_TITCR_SERIE VARCHAR(3),
  DEV_TITCP_COD_EMP INTEGER,
  DEV_TITCP_COD_DIV INTEGER,
  DEV_TITCP_TITULO INTEGER,
  DEV_TITCP_TIPO CHAR(4),
  DEV_TITCP_SERIE VARCHAR(3),
  DT_BAIXA TIMESTAMP,
  USUARIO_BAIXA VARCHAR(30),
  USUARIO_EMISSAO VARCHAR(30),
  EMITIDO CHAR(1),
  DT_EMISSAO TIMESTAMP,
  OPERACAO CHAR(1),
  PRIMARY KEY (COD_EMP, CHEQUE_ID)
);

CREATE INDEX TS_CHEQUE_STATUS ON TS_CHEQUE (COD_EMP, STATUS);
-- A cheque by its number alone, for joins that name the company as an expression: without
-- statistics a read by the key costs what a read through TS_CHEQUE_STATUS bounded by the company
-- costs, and that shallower index was taken, with all the company's cheques of a state.
CREATE INDEX TS_CHEQUE_CHEQUE_ID ON TS_CHEQUE (CHEQUE_ID);

-- The receivable instalments a cheque pays.
CREATE TABLE TS_CHEQUE_TITULO_CR (
  CHEQUE_ID INTEGER NOT NULL,
  COD_EMP INTEGER NOT NULL,
  COD_FIL INTEGER NOT NULL,
  TITULO_CR INTEGER NOT NULL,
  TIPO CHAR(4) NOT NULL,
  SERIE VARCHAR(3) NOT NULL,
  PARCELA INTEGER NOT NULL,
  PRIMARY KEY (CHEQUE_ID, COD_EMP, COD_FIL, TITULO_CR, TIPO, SERIE, PARCELA)
);
-- An instalment's cheques (the credit rule counts a customer's), led by the title rather than the
-- company: without statistics every index led by the company costs alike for a read by a key, and
-- a shallower one led by it would be taken by the reads of a cheque by its number, bounded by
-- the company alone. Ended by the cheque, so the rule's join to the cheque reads no row here.
CREATE INDEX TS_CHEQUE_TITULO_CR_TITULO ON TS_CHEQUE_TITULO_CR
  (TITULO_CR, COD_EMP, COD_FIL, TIPO, SERIE, PARCELA, CHEQUE_ID);

-- Bank accounts.
CREATE TABLE TS_CONTACORRENTE (
  COD_EMP INTEGER NOT NULL,
  COD_CC INTEGER NOT NULL,
  COD_FIL INTEGER,
  COD_BAN VARCHAR(3),
  AGENCIA VARCHAR(20),
  CONTACORRENTE VARCHAR(25),
  PRIMARY KEY (COD_EMP, COD_CC)
);

-- Cash holders per branch.
CREATE TABLE CX_PORTADOR (
  COD_EMP INTEGER NOT NULL,
  COD_FIL INTEGER NOT NULL,
  COD_PORT INTEGER NOT NULL,
  DESCRICAO VARCHAR(10),
  -- The holder's bank account, written on the payments a settlement integrates: the bank's
  -- three digits with their leading zeros ("001"), as CB_BANCOB keeps them.
  COD_BAN CHAR(3),
  AGENCIA VARCHAR(20),
  CC VARCHAR(30),
  -- Salted slow hash of the holder's password, written by the holder register and only
  -- checked against; blank: no password.
  SENHA VARCHAR(200),
  TELEFONE VARCHAR(20),
  CONTATO VARCHAR(20),
  FLOAT NUMERIC(9,2),
  -- 'S': a bank account reconciled by statement files; 'N': a cash box.
  CONC_PORT CHAR(1),
  PATH_OFX VARCHAR(250),
  VALIDA_OFX CHAR(1),
  CAMPO_ID_OFX VARCHAR(15),
  INTEGRA_CR CHAR(1),
  INTEGRA_CP CHAR(1),
  FPG_PAD INTEGER,
  TIT_SERIE VARCHAR(3),
  TIT_ESPECIE VARCHAR(5),
  PRIMARY KEY (COD_EMP, COD_FIL, COD_PORT)
);

-- Cash holders a user may use.
CREATE TABLE CX_PORTADOR_USUARIO (
  COD_EMP INTEGER NOT NULL,
  COD_FIL INTEGER NOT NULL,
  COD_PORT INTEGER NOT NULL,
  COD_USER INTEGER NOT NULL,
  PRIMARY KEY (COD_EMP, COD_FIL, COD_PORT, COD_USER)
);

-- Cash account groups.
CREATE TABLE CX_GRUPO (
  COD_EMP INTEGER NOT NULL,
  COD_FIL INTEGER NOT NULL,
  COD_GRUPO INTEGER NOT NULL,
  DESCRICAO VARCHAR(30),
  -- 0 simple, 1 transfers (its events' keyed entries are transfers), 2 investments.
  TIPO INTEGER,
  PRIMARY KEY (COD_EMP, COD_FIL, COD_GRUPO)
);

-- Cash accounts.
CREATE TABLE CX_CONTAS (
  COD_EMP INTEGER NOT NULL,
  COD_FIL INTEGER NOT NULL,
  COD_CTA VARCHAR(10) NOT NULL,
  COD_GRUPO INTEGER,
  DESCRICAO VARCHAR(40),
  DEB_CRED CHAR(1),
  HISTORICO_PADRAO VARCHAR(100),
  PRIMARY KEY (COD_EMP, COD_FIL, COD_CTA)
);

-- Cash-and-banks movements. SEQ numbers the movements of the database: the writer draws it from
-- the counter CX_MOVIMENTO (db::nextCounterValue), since the portable schema has no identity
-- column. DEB_CRED 'D' or 'C'; TIPO_INTEGRACAO 1 for a receivables settlement, LOTE_INTEGRACAO
-- its batch and COD_BAIXA its settlement code. A transfer between two holders is two movements
-- pointing at each other through COD_PORT_CONTPART and SEQ_LANC_CONTPART.
CREATE TABLE CX_MOVIMENTO (
  SEQ INTEGER NOT NULL,
  COD_EMP INTEGER NOT NULL,
  COD_FIL INTEGER NOT NULL,
  COD_PORT INTEGER NOT NULL,
  COD_CTA VARCHAR(10),
  DATA TIMESTAMP,
  VR_MOVIM NUMERIC(12,2),
  DEB_CRED CHAR(1),
  TIPO_MOVTO CHAR(1),
  USUARIO_CAD VARCHAR(30),
  DT_HORA_CAD TIMESTAMP,
  HISTORICO VARCHAR(200),
  TIPO_INTEGRACAO INTEGER,
  LOTE_INTEGRACAO INTEGER,
  COD_BAIXA VARCHAR(20),
  COD_PORT_CONTPART INTEGER,
  SEQ_LANC_CONTPART INTEGER,
  -- Bank reconciliation: 'S' once matched with the statement, in the batch ID_CONC.
  FLAG_CONCILIACAO CHAR(1),
  ID_CONC INTEGER,
  ID_EXTRATO INTEGER,
  -- The event of the mirror entry in the counterpart holder.
  COD_CTA_CP VARCHAR(10),
  LOTE_DEP_CHEQUE INTEGER,
  USUARIO_ALT VARCHAR(30),
  DT_HORA_ALT TIMESTAMP,
  PRIMARY KEY (SEQ)
);

-- The balance walk reads a holder's entries in DATA, SEQ order.
CREATE INDEX CX_MOVIMENTO_SALDO ON CX_MOVIMENTO (COD_EMP, COD_FIL, COD_PORT, DATA, SEQ);

CREATE INDEX CX_MOVIMENTO_PORTADOR ON CX_MOVIMENTO (COD_EMP, COD_PORT, DATA);
CREATE INDEX CX_MOVIMENTO_INTEGRACAO ON CX_MOVIMENTO (COD_EMP, TIPO_INTEGRACAO, LOTE_INTEGRACAO);

-- Reconciliation batches: who matched entries with statement lines, and when.
CREATE TABLE CX_CONCILIACAO (
  ID_CONC INTEGER NOT NULL,
  USUARIO_CONC VARCHAR(80),
  DT_HR_CONC TIMESTAMP,
  PRIMARY KEY (ID_CONC)
);

-- Lines of imported bank statements, per holder. FLAG 'S' once reconciled in ID_CONC.
CREATE TABLE CX_EXTRATO (
  COD_EMP INTEGER NOT NULL,
  COD_FIL INTEGER NOT NULL,
  COD_PORT INTEGER NOT NULL,
  COD_BAN VARCHAR(10),
  AGENCIA VARCHAR(15),
  CC VARCHAR(20),
  ID_TRANS VARCHAR(80),
  DESC_TRANS VARCHAR(200),
  VALOR_TRANS VARCHAR(100),
  DT_TRANSACAO TIMESTAMP,
  DEB_CRED CHAR(1),
  FLAG CHAR(1) DEFAULT 'N',
  ID_CONC INTEGER,
  -- VALOR_TRANS read as a signed number at import, for totals and pairing.
  VR_TRANS NUMERIC(15,4),
  -- The line's own key (counter "CX_EXTRATO"), by which a batch marks it.
  SEQ_EXT INTEGER
);

CREATE INDEX CX_EXTRATO_PORTADOR ON CX_EXTRATO (COD_EMP, COD_FIL, COD_PORT, DT_TRANSACAO);

-- Cash-and-banks parameters, one row per company and branch. HAB_LANCPARTIDADOBRADA 'S':
-- double entry. DT_INTEGRACAO 0: one integration posting per run dated with the movement date;
-- any other value: one per payment date.
CREATE TABLE CX_PARAMETROS (
  COD_EMP INTEGER NOT NULL,
  COD_FIL INTEGER NOT NULL,
  HAB_LANCPARTIDADOBRADA CHAR(1),
  DT_INTEGRACAO INTEGER,
  -- The liquidation accounts the cash interface carries receipts and payments into.
  COD_CTA_LIQREC VARCHAR(10),
  COD_CTA_LIQPAG VARCHAR(10),
  PRIMARY KEY (COD_EMP, COD_FIL)
);

-- Closings of a holder: its balance on each closing date. The last one is the date before which
-- no movement of the holder may be written or changed.
CREATE TABLE CX_FECHAMENTO (
  COD_EMP INTEGER NOT NULL,
  COD_FIL INTEGER NOT NULL,
  COD_PORT INTEGER NOT NULL,
  DATA DATE NOT NULL,
  SALDO NUMERIC(15,2),
  USUARIO VARCHAR(30),
  DT_HORA TIMESTAMP,
  PRIMARY KEY (COD_EMP, COD_FIL, COD_PORT, DATA)
);

-- Result accounts; those marked EFD carry the ledger code the product's accounts are chosen from.
CREATE TABLE TS_CONTARESULTADO (
  COD_EMP INTEGER NOT NULL,
  COD_CONTA VARCHAR(13) NOT NULL,
  COD_REDUZIDO INTEGER,
  DESCRICAO VARCHAR(250),
  APELIDO VARCHAR(50),
  FLAG_SINTANALIT VARCHAR(1),
  NAT_CONTAS VARCHAR(2),
  DT_CADASTRO TIMESTAMP,
  EFD VARCHAR(1),
  COD_CONTA_EFD VARCHAR(60),
  PART_VL_APROP_CUSTO VARCHAR(1),
  PRIMARY KEY (COD_EMP, COD_CONTA)
);

-- Cash-entry parametrisation: which payment form (COD_FPG) an automatic cash entry uses. A
-- payment form named here is in use and can be neither changed nor deleted.
CREATE TABLE CX_PARAMLANCTO (
  COD_EMP INTEGER NOT NULL,
  COD_PARAM INTEGER NOT NULL,
  DESCRICAO VARCHAR(40),
  COD_FPG INTEGER,
  TIPO_DOCTO VARCHAR(4),
  -- The branch and the cash holder the cash interface posts a settlement of this document type
  -- and payment form to.
  COD_FIL INTEGER,
  COD_PORT INTEGER,
  PRIMARY KEY (COD_EMP, COD_PARAM)
);

CREATE INDEX CX_PARAMLANCTO_FPG ON CX_PARAMLANCTO (COD_EMP, COD_FPG);
-- One holder per company, branch, document type and payment form.
CREATE UNIQUE INDEX CX_PARAMLANCTO_CHAVE ON CX_PARAMLANCTO (COD_EMP, COD_FIL, TIPO_DOCTO, COD_FPG);

-- Standard histories: the texts a title's observation is taken from.
CREATE TABLE TS_HISTORICOPADRAO (
  COD_EMP INTEGER NOT NULL,
  COD_HIST INTEGER NOT NULL,
  DESCRICAO VARCHAR(250),
  APELIDO VARCHAR(50),
  PRIMARY KEY (COD_EMP, COD_HIST)
);

-- Treasury parameters of a company: 'S' lets a cheque's status be changed by hand.
CREATE TABLE TS_PARAMETROS (
  COD_EMP INTEGER NOT NULL,
  HAB_ALTER_STATUS_CHEQ CHAR(1),
  PRIMARY KEY (COD_EMP)
);

-- Daily available balance of a current account.
CREATE TABLE TS_SALDOBANCARIO (
  COD_EMP INTEGER NOT NULL,
  COD_FIL INTEGER NOT NULL,
  COD_CC INTEGER NOT NULL,
  DT_SALDO TIMESTAMP NOT NULL,
  SLD_DISPON NUMERIC(9,2),
  PRIMARY KEY (COD_EMP, COD_FIL, COD_CC, DT_SALDO)
);

-- The seven periods of the planned and of the realised cash flow, one set per company; a period
-- is used while both its dates are set.
CREATE TABLE TS_FLUXO_CAIXA (
  COD_EMP INTEGER NOT NULL,
  PERIODO INTEGER NOT NULL,
  DT_INI TIMESTAMP,
  DT_FIM TIMESTAMP,
  PRIMARY KEY (COD_EMP, PERIODO)
);

CREATE TABLE TS_FLUXO_CAIXA_REALIZADO (
  COD_EMP INTEGER NOT NULL,
  PERIODO INTEGER NOT NULL,
  DT_INI TIMESTAMP,
  DT_FIM TIMESTAMP,
  PRIMARY KEY (COD_EMP, PERIODO)
);

-- The cash flow's realised entries and the receipts and payments lists read a company's entries
-- of a period, whatever the holder.
CREATE INDEX CX_MOVIMENTO_EMPRESA_DATA ON CX_MOVIMENTO (COD_EMP, DATA);
-- Result accounts: the structured code and the reduced code are each unique over every company
-- (other tables keep only the reduced code).
CREATE UNIQUE INDEX TS_CONTARESULTADO_CONTA ON TS_CONTARESULTADO (COD_CONTA);
CREATE UNIQUE INDEX TS_CONTARESULTADO_REDUZIDO ON TS_CONTARESULTADO (COD_REDUZIDO);

-- Cost appropriations and the costs that name one (the costs register completes them).
CREATE TABLE CT_APROPRIACAO_CUSTO (
  COD_EMP INTEGER NOT NULL,
  COD_APROP_CUSTO INTEGER NOT NULL,
  DESCRICAO VARCHAR(100),
  USUARIO_CAD VARCHAR(60),
  DT_HR_CAD TIMESTAMP,
  USUARIO_ALT VARCHAR(60),
  DT_HR_ALT TIMESTAMP,
  PRIMARY KEY (COD_EMP, COD_APROP_CUSTO)
);

CREATE TABLE CT_CUSTO (
  COD_CUSTO INTEGER NOT NULL,
  COD_EMP INTEGER NOT NULL,
  COD_APROP_CUSTO INTEGER,
  USUARIO_CAD VARCHAR(100),
  DT_HR_CAD TIMESTAMP,
  USUARIO_ALT VARCHAR(100),
  DT_HR_ALT TIMESTAMP,
  PRIMARY KEY (COD_CUSTO)
);

-- A result account's link to one cost, by the account's reduced code: at most one per account.
CREATE TABLE CT_CUSTO_CONTARESULTADO (
  COD_EMP INTEGER NOT NULL,
  COD_CONTARESULT INTEGER NOT NULL,
  COD_CUSTO INTEGER NOT NULL,
  PERC_REAJUSTE NUMERIC(9,3),
  PRIMARY KEY (COD_CONTARESULT)
);

-- The balance sheet's closed months of a branch: SALDO the accumulated balance carried to the
-- next month. Written once per month and never changed.
CREATE TABLE TS_FECHAMENTO_BALANCO (
  COD_EMP INTEGER NOT NULL,
  COD_DIV INTEGER NOT NULL,
  MES INTEGER NOT NULL,
  ANO INTEGER NOT NULL,
  SALDO NUMERIC(15,2),
  USUARIO VARCHAR(100),
  DATAHORA TIMESTAMP,
  PRIMARY KEY (COD_EMP, COD_DIV, MES, ANO)
);
