-- Payables: payable titles, cost centres and expense accounts.

-- Payable titles: one per supplier, title number and type. FLAG 'F' marks a title of a
-- supplier's entry note (TITULO is then the entry's LANC).
CREATE TABLE CP_TITULOS (
  COD_EMP INTEGER NOT NULL,
  COD_FORN INTEGER NOT NULL,
  TITULO INTEGER NOT NULL,
  TIPO_TITULO CHAR(4) NOT NULL,
  COD_DIV INTEGER,
  DT_EMISSAO DATE,
  VR_TOTAL NUMERIC(19,4),
  OBS VARCHAR(80),
  FLAG CHAR(1),
  USUARIO_INC VARCHAR(30),
  DOC INTEGER,
  ESPECIE VARCHAR(5),
  SERIE VARCHAR(10),
  -- Written by PRC_ERP_INSERE_CP_TITULOS: situation ('F' an order's discount expense), cost
  -- centre, payment form, result account, how the title came in, and when.
  SITUACAO CHAR(1),
  CENTRO_CUSTOS INTEGER,
  FPG INTEGER,
  CONTA_RESULTADO_RED INTEGER,
  TIPO_INCLUSAO CHAR(1),
  DT_INC TIMESTAMP,
  -- Completed by the clerk after an entry's save: cost centre (CP_CUSTOS) and standard history
  -- (TS_HISTORICOPADRAO).
  COD_CUSTOS INTEGER,
  COD_HIST_PADRAO INTEGER,
  -- The typeable line of the boleto that came with the document.
  COD_BARRAS VARCHAR(54),
  -- The last alteration (user's name, server time); 'E' actual or 'P' forecast.
  USUARIO VARCHAR(25),
  DT_ALTERA TIMESTAMP,
  OPERACAO CHAR(1),
  -- 'S' when COD_BARRAS holds the number of an attached boleto.
  FLAG_COD_BARRAS CHAR(1),
  -- Apportionment of the expense: 0 none, 1 customer, 2 retail network, 3 salesperson.
  TIPO_RATEIO INTEGER,
  COD_CLI_RATEIO INTEGER,
  COD_REDE_RATEIO INTEGER,
  COD_VEND_RATEIO INTEGER,
  PRIMARY KEY (COD_EMP, COD_FORN, TITULO, TIPO_TITULO)
);

-- The expense payables of internal movements are numbered per company, whatever the account.
CREATE UNIQUE INDEX CP_TITULOS_DESPESA_NUMERO ON CP_TITULOS (COD_EMP, TITULO)
  WHERE TIPO_TITULO = 'DP' AND FLAG = 'D';

-- The number of a generated interest or discount title: the highest expense title that is no
-- order discount, plus one.
CREATE INDEX CP_TITULOS_DESPESA_MAIOR ON CP_TITULOS (TITULO)
  WHERE FLAG = 'D' AND TIPO_TITULO <> 'PV';

-- Likewise the next supplier title typed with no number of its own.
CREATE INDEX CP_TITULOS_FORNECEDOR_MAIOR ON CP_TITULOS (TITULO)
  WHERE FLAG = 'F' AND TIPO_TITULO <> 'PV';

-- The generated titles of a source document, found again when its settlement is cancelled.
-- Of the titles with a document only: whole, narrower than the key, it was the shallower tree,
-- and a database never analysed read a title by its key through it as the creditor's titles.
DROP INDEX CP_TITULOS_ORIGEM;
CREATE INDEX CP_TITULOS_ORIGEM_DOCUMENTO ON CP_TITULOS (COD_EMP, COD_FORN, DOC)
  WHERE DOC IS NOT NULL;

-- A bank movement's title, found by its number and type whatever its creditor (the bank
-- reconciliation).
CREATE INDEX CP_TITULOS_NUMERO ON CP_TITULOS (COD_EMP, TITULO, TIPO_TITULO);

-- Instalments of a payable title (company column COD_EMPR); DT_PAGTO set once paid.
CREATE TABLE CP_PARCELAS (
  COD_EMPR INTEGER NOT NULL,
  COD_FORN INTEGER NOT NULL,
  COD_TITULO INTEGER NOT NULL,
  TIPO CHAR(4) NOT NULL,
  PARCELA INTEGER NOT NULL,
  VR_PARCELA NUMERIC(19,4),
  DT_VENCTO DATE,
  DT_PAGTO DATE,
  VR_PAGO NUMERIC(19,4),
  BOLETO CHAR(1),
  -- The due date the instalment was born with.
  DT_VENCTO_ORIG DATE,
  -- Interest paid and discount obtained when it was settled.
  JUROS NUMERIC(19,4),
  DESCONTOS NUMERIC(19,4),
  OBS VARCHAR(40),
  -- 'A' open, 'F' settled; the kind of the last settlement ("LIQ.TOT", "LIQ.PAR+",
  -- "LIQ.PAR-"), the balance a partial one left and that balance's due date.
  SITUACAO CHAR(1),
  TIPOLIQ VARCHAR(8),
  VR_SALDO NUMERIC(19,4),
  DT_VENCTO_TRANSP DATE,
  -- 'S' once transferred to another branch.
  TRANSFERIDO CHAR(1),
  PRIMARY KEY (COD_EMPR, COD_FORN, COD_TITULO, TIPO, PARCELA)
);

-- A creditor's open instalments. Of the open ones only: whole, an index of a creditor's repeated
-- keys is shallower than the instalment's own, and a database never analysed read a title's
-- instalments through it as the creditor's, once for each title.
DROP INDEX CP_PARCELAS_CREDOR_ABERTAS;
CREATE INDEX CP_PARCELAS_CREDOR_EM_ABERTO ON CP_PARCELAS (COD_EMPR, COD_FORN)
  WHERE DT_PAGTO IS NULL;

-- Log of cancelled titles: a copy of each title under the sequence SEQ, with who and why.
CREATE TABLE CP_TITULOS_EXC (
  COD_EMP INTEGER NOT NULL,
  SEQ INTEGER NOT NULL,
  COD_FORN INTEGER NOT NULL,
  TITULO INTEGER NOT NULL,
  TIPO_TITULO CHAR(4) NOT NULL,
  COD_DIV INTEGER,
  DT_EMISSAO DATE,
  VR_TOTAL NUMERIC(19,4),
  OBS VARCHAR(80),
  FLAG CHAR(1),
  DOC INTEGER,
  ESPECIE VARCHAR(5),
  SERIE VARCHAR(10),
  COD_DIV_EXC INTEGER,
  USUARIO_EXC VARCHAR(30),
  MOTIVO_EXC VARCHAR(80),
  -- When it was cancelled (older databases named it DT_EXC: MigraDataExclusaoTitulos).
  DATA_EXC TIMESTAMP,
  CENTRO_CUSTOS INTEGER,
  FPG INTEGER,
  SITUACAO CHAR(1),
  USUARIO VARCHAR(25),
  DT_ALTERA TIMESTAMP,
  OPERACAO CHAR(1),
  PRIMARY KEY (COD_EMP, SEQ, COD_FORN)
);

-- Log of the cancelled titles' instalments, under the title's SEQ.
CREATE TABLE CP_PARCELAS_EXC (
  COD_EMPR INTEGER NOT NULL,
  SEQ INTEGER NOT NULL,
  COD_FORN INTEGER NOT NULL,
  COD_TITULO INTEGER NOT NULL,
  TIPO CHAR(4) NOT NULL,
  PARCELA INTEGER NOT NULL,
  VR_PARCELA NUMERIC(19,4),
  DT_VENCTO DATE,
  DT_PAGTO DATE,
  VR_PAGO NUMERIC(19,4),
  JUROS NUMERIC(19,4),
  DESCONTOS NUMERIC(19,4),
  BOLETO CHAR(1),
  DT_VENCTO_ORIG DATE,
  PRIMARY KEY (COD_EMPR, SEQ, COD_FORN, PARCELA)
);

-- Cost centres (company column COD_EMPR).
CREATE TABLE CP_CUSTOS (
  COD_EMPR INTEGER NOT NULL,
  COD_CUSTOS INTEGER NOT NULL,
  DESCRICAO VARCHAR(250),
  APELIDO VARCHAR(50),
  FLAG_SINTANALIT CHAR(1),
  PRIMARY KEY (COD_EMPR, COD_CUSTOS)
);

-- Expense accounts.
CREATE TABLE CP_CONTASDESP (
  COD_EMP INTEGER NOT NULL,
  COD_CONTA INTEGER NOT NULL,
  DESCRICAO VARCHAR(30),
  COD_GRUPO INTEGER,
  -- Code of the accounting integration file.
  COD_INTCTB VARCHAR(15),
  -- Defaults of the account's titles.
  CONTA_RESULTADO_RED INTEGER,
  COD_HIST_PADRAO INTEGER,
  -- 'S': only the users of CP_CONTASDESP_USUARIOS see the account.
  HAB_VISUL_POR_USUARIO CHAR(1),
  -- Months (1 to 12) the expense is spread over in cost formation; null: not spread.
  RATEIO_CUSTO INTEGER,
  PRIMARY KEY (COD_EMP, COD_CONTA)
);

-- Commercial allowance extract: the allowance moved per salesman, event and product. TIPO is
-- the event's: 'E' credit (positive), 'S' debit (negative), 'F' closing (the amount the next
-- period starts from); STATUS '0' open, '1' used; ORIGEM '0' automatic, '1' manual; COD_CONTA
-- the account ('V', 'E', 'I', 'R') when the allowance is split into accounts.
CREATE TABLE VD_VBEXTRATO (
  COD_EMP INTEGER NOT NULL,
  SEQ INTEGER NOT NULL,
  COD_VEND INTEGER NOT NULL,
  COD_EVTO INTEGER NOT NULL,
  TIPO CHAR(1) NOT NULL,
  DATA DATE NOT NULL,
  STATUS CHAR(1) NOT NULL,
  ORIGEM CHAR(1) NOT NULL,
  VLR_MOVTO NUMERIC(19,4) NOT NULL,
  NUM_DOC INTEGER,
  COD_FIL_VDA INTEGER,
  COD_PEDVDA INTEGER,
  COD_FIL_MOVTO INTEGER,
  COD_MOV INTEGER,
  COD_PROD INTEGER,
  ITEM INTEGER,
  COD_CONTA CHAR(1),
  OBS VARCHAR(100),
  USUARIO_INC VARCHAR(60),
  DT_HR_INC TIMESTAMP,
  USUARIO_ALT VARCHAR(60),
  DT_HR_ALT TIMESTAMP,
  PRIMARY KEY (COD_EMP, SEQ)
);

-- The balance read for every order: the salesman's last closing and the entries since.
CREATE INDEX IX_VD_VBEXTRATO_VEND ON VD_VBEXTRATO (COD_EMP, COD_VEND, TIPO, SEQ);
-- The seller's last entry and his statement in order.
CREATE INDEX IX_VD_VBEXTRATO_VEND_SEQ ON VD_VBEXTRATO (COD_EMP, COD_VEND, SEQ);
-- A document's entries, set again at each posting of its order or stock movement.
CREATE INDEX IX_VD_VBEXTRATO_PEDVDA ON VD_VBEXTRATO (COD_EMP, COD_PEDVDA);
CREATE INDEX IX_VD_VBEXTRATO_MOV ON VD_VBEXTRATO (COD_EMP, COD_MOV);

-- Commercial allowance events of a company: TIPO 'E' credit, 'S' debit, 'F' closing.
CREATE TABLE VD_VBEVENTO (
  COD_EMP INTEGER NOT NULL,
  COD_EVTO INTEGER NOT NULL,
  DESCRICAO VARCHAR(50) NOT NULL,
  TIPO CHAR(1) NOT NULL,
  HISTORICO VARCHAR(100) NOT NULL,
  PRIMARY KEY (COD_EMP, COD_EVTO)
);

-- Commercial allowance deduction by movement type: per branch, outgoing sales movement type
-- (COD_TIPO_OP of VD_TIPOMOVTO) and salesperson, the percentage its orders deduct from the
-- allowance. COD_VERBAXTPMOVTO is unique in the whole table. COD_LSTPRC_AFV: the price list
-- used only on the sales-force handhelds.
CREATE TABLE VD_PARAM_VERBAXTPMOVTO (
  COD_EMP INTEGER NOT NULL,
  COD_VERBAXTPMOVTO INTEGER NOT NULL,
  COD_DIV INTEGER,
  COD_TIPO_OP INTEGER,
  COD_VEND INTEGER,
  PERC_DEDUCAO NUMERIC(12,5),
  ATIVO CHAR(1),
  COD_LSTPRC_AFV VARCHAR(10),
  PRIMARY KEY (COD_EMP, COD_VERBAXTPMOVTO)
);

CREATE UNIQUE INDEX UX_VD_PARAM_VERBAXTPMOVTO ON VD_PARAM_VERBAXTPMOVTO
  (COD_EMP, COD_DIV, COD_TIPO_OP, COD_VEND);

-- The payables parameters of a company: the instalments must add up to the document total
-- (HAB_VALIDA_TOTAL_FINANCXNF), a cost centre and a result account are required on a title.
CREATE TABLE CP_PARAMETROS (
  COD_EMP INTEGER NOT NULL,
  HAB_VALIDA_TOTAL_FINANCXNF CHAR(1),
  OBG_CENTRO_CUSTO CHAR(1),
  OBRIGA_CONTA_RESULTADO CHAR(1),
  -- The duplicate-document check of the title entry; a settlement must name a cash holder.
  OBR_PREE_NUM_DOC CHAR(1),
  OBRIG_VINC_CXBC CHAR(1),
  -- Result accounts and title types of the interest paid and the discounts obtained.
  CONTA_RESULTADO_JUROS_PAGOS INTEGER,
  CONTA_RESULTADO_JUROS_PAGOS_TIPO VARCHAR(4),
  CONTA_RESULTADO_DESC_OBTIDOS INTEGER,
  CONTA_RESULTADO_DESC_OBTIDOS_TIPO VARCHAR(4),
  PRIMARY KEY (COD_EMP)
);

-- Payment batches of payables, as the cash interface reads and marks them: the instalments a
-- batch (LOTE) settled and the payments that paid them. INT_CX '1' once the payment was carried
-- into the cash movement (SEQ_LANCTO_CXABCO).
CREATE TABLE CP_RECEBIMENTO_PARCELAS (
  COD_EMP INTEGER NOT NULL,
  COD_FIL INTEGER NOT NULL,
  TITULO INTEGER NOT NULL,
  TIPO VARCHAR(4) NOT NULL,
  PARCELA INTEGER NOT NULL,
  COD_FORN INTEGER NOT NULL,
  LOTE INTEGER NOT NULL,
  FLAG CHAR(1),
  TIPOLIQ VARCHAR(8),
  VR_SALDO NUMERIC(12,2),
  DT_VENCTO_TRANSP DATE,
  -- The remainder instalment a partial settlement created; its reversal deletes it.
  PARC_TRANSP INTEGER,
  PRIMARY KEY (COD_EMP, COD_FIL, TITULO, TIPO, PARCELA, COD_FORN, LOTE)
);

CREATE INDEX CP_RECEBIMENTO_PARCELAS_LOTE ON CP_RECEBIMENTO_PARCELAS (COD_EMP, LOTE);

CREATE TABLE CP_RECEBIMENTO_PAGTO (
  COD_EMP INTEGER NOT NULL,
  LOTE INTEGER NOT NULL,
  SEQ INTEGER NOT NULL,
  COD_FPG INTEGER,
  VALOR_PAGO NUMERIC(12,2),
  DATA_PAGTO DATE,
  DATA_MOVTO DATE,
  USUARIO VARCHAR(30),
  CMC7 VARCHAR(45),
  INT_CX CHAR(1),
  SEQ_LANCTO_CXABCO INTEGER,
  COD_BAIXA VARCHAR(20),
  PRIMARY KEY (COD_EMP, LOTE, SEQ)
);

-- Batches are numbered over the database: the next one starts above the highest written.
CREATE INDEX CP_RECEBIMENTO_PAGTO_NUMERO ON CP_RECEBIMENTO_PAGTO (LOTE);

-- Expense groups of the expense accounts.
CREATE TABLE CP_GRUPO_CTADESP (
  COD_EMP INTEGER NOT NULL,
  COD_GRUPO INTEGER NOT NULL,
  NOME VARCHAR(40) NOT NULL,
  PRIMARY KEY (COD_EMP, COD_GRUPO)
);

-- The users who see an expense account marked HAB_VISUL_POR_USUARIO 'S'.
CREATE TABLE CP_CONTASDESP_USUARIOS (
  COD_EMP INTEGER NOT NULL,
  COD_CONTA INTEGER NOT NULL,
  COD_USER INTEGER NOT NULL,
  PRIMARY KEY (COD_EMP, COD_CONTA, COD_USER)
);

-- The payable instalments a cheque paid (the cheque's TS_CHEQUE.STATUS '1' meanwhile). COD_FORN
-- completes the instalment's key: two creditors may hold the same title number.
CREATE TABLE TS_CHEQUE_TITULO_CP (
  CHEQUE_ID INTEGER NOT NULL,
  COD_EMP INTEGER NOT NULL,
  COD_FIL INTEGER NOT NULL,
  TITULO_CP INTEGER NOT NULL,
  TIPO VARCHAR(4) NOT NULL,
  PARCELA INTEGER NOT NULL,
  COD_FORN INTEGER NOT NULL,
  FLAG CHAR(1),
  PRIMARY KEY (CHEQUE_ID, COD_EMP, COD_FIL, TITULO_CP, TIPO, PARCELA, COD_FORN)
);

-- Cancelled settlements: one row per title whose settlement was cancelled, under the
-- cancellation number ID_CANC_BX (the highest plus one), with who and why.
CREATE TABLE CP_TITULOS_CANC_BX (
  ID_CANC_BX INTEGER NOT NULL,
  COD_EMP INTEGER NOT NULL,
  COD_DIV INTEGER,
  COD_TITULO INTEGER NOT NULL,
  TIPO VARCHAR(4) NOT NULL,
  COD_FORN INTEGER NOT NULL,
  FLAG CHAR(1),
  USUARIO VARCHAR(30),
  MOTIVO VARCHAR(80),
  DT_CANC TIMESTAMP,
  PRIMARY KEY (ID_CANC_BX, COD_EMP, COD_TITULO, TIPO, COD_FORN)
);

-- The instalments of a cancelled settlement, with what they carried when it was cancelled.
CREATE TABLE CP_PARCELAS_CANC_BX (
  ID_CANC_BX INTEGER NOT NULL,
  COD_EMP INTEGER NOT NULL,
  COD_TITULO INTEGER NOT NULL,
  TIPO VARCHAR(4) NOT NULL,
  PARCELA INTEGER NOT NULL,
  COD_FORN INTEGER NOT NULL,
  DT_PAGTO DATE,
  VR_PAGO NUMERIC(19,4),
  JUROS NUMERIC(19,4),
  DESCONTOS NUMERIC(19,4),
  TIPOLIQ VARCHAR(8),
  VR_SALDO NUMERIC(19,4),
  DT_VENCTO_TRANSP DATE,
  PRIMARY KEY (ID_CANC_BX, COD_EMP, COD_TITULO, TIPO, PARCELA, COD_FORN)
);

-- Copies of a cancelled batch's settled-instalment and payment rows, under the cancellation.
CREATE TABLE CP_RECEBIMENTO_PARCELAS_CANC_BX (
  ID_CANC_BX INTEGER NOT NULL,
  COD_EMP INTEGER NOT NULL,
  COD_FIL INTEGER NOT NULL,
  TITULO INTEGER NOT NULL,
  TIPO VARCHAR(4) NOT NULL,
  PARCELA INTEGER NOT NULL,
  COD_FORN INTEGER NOT NULL,
  LOTE INTEGER NOT NULL,
  FLAG CHAR(1),
  TIPOLIQ VARCHAR(8),
  VR_SALDO NUMERIC(12,2),
  DT_VENCTO_TRANSP DATE,
  PARC_TRANSP INTEGER,
  PRIMARY KEY (ID_CANC_BX, COD_EMP, COD_FIL, TITULO, TIPO, PARCELA, COD_FORN, LOTE)
);

CREATE TABLE CP_RECEBIMENTO_PAGTO_CANC_BX (
  ID_CANC_BX INTEGER NOT NULL,
  COD_EMP INTEGER NOT NULL,
  LOTE INTEGER NOT NULL,
  SEQ INTEGER NOT NULL,
  COD_FPG INTEGER,
  VALOR_PAGO NUMERIC(12,2),
  DATA_PAGTO DATE,
  DATA_MOVTO DATE,
  USUARIO VARCHAR(30),
  CMC7 VARCHAR(45),
  INT_CX CHAR(1),
  SEQ_LANCTO_CXABCO INTEGER,
  COD_BAIXA VARCHAR(20),
  PRIMARY KEY (ID_CANC_BX, COD_EMP, LOTE, SEQ)
);

-- The payments assistant's search: a company's open instalments, by due date; and the reads of
-- a period's payments or due dates. Each of the rows its read names, for the reason the
-- creditor's index gives: a read by the instalments' keys names no date, so it takes none.
DROP INDEX CP_PARCELAS_ABERTAS_EMPRESA;
CREATE INDEX CP_PARCELAS_EMPRESA_EM_ABERTO ON CP_PARCELAS (COD_EMPR, DT_VENCTO)
  WHERE DT_PAGTO IS NULL;
CREATE INDEX CP_PARCELAS_EMPRESA_PAGAS ON CP_PARCELAS (COD_EMPR, DT_PAGTO, DT_VENCTO)
  WHERE DT_PAGTO IS NOT NULL;
CREATE INDEX CP_PARCELAS_EMPRESA_VENCIMENTO ON CP_PARCELAS (COD_EMPR, DT_VENCTO)
  WHERE DT_VENCTO IS NOT NULL;

-- A branch transfer finds the title an instalment belongs under by its creditor and document,
-- through CP_TITULOS_ORIGEM_DOCUMENTO, which has those very columns: a second copy only cost
-- writes.
DROP INDEX CP_TITULOS_EMP_FORN_DOC;

-- The management report by cost centre reads a period of titles by issue date. Of the dated
-- titles only, which a read of a period names: whole, stored once per day, the tree was
-- shallower than the key's, and a read by the key took it for the company's titles.
DROP INDEX CP_TITULOS_EMISSAO;
CREATE INDEX CP_TITULOS_EMITIDOS ON CP_TITULOS (COD_EMP, DT_EMISSAO)
  WHERE DT_EMISSAO IS NOT NULL;
