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
  USUARIO_INC VARCHAR(20),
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
  PRIMARY KEY (COD_EMP, COD_FORN, TITULO, TIPO_TITULO)
);

-- The expense payables of internal movements are numbered per company, whatever the account.
CREATE UNIQUE INDEX CP_TITULOS_DESPESA_NUMERO ON CP_TITULOS (COD_EMP, TITULO)
  WHERE TIPO_TITULO = 'DP' AND FLAG = 'D';

-- The number of a generated interest or discount title: the highest expense title that is no
-- order discount, plus one.
CREATE INDEX CP_TITULOS_DESPESA_MAIOR ON CP_TITULOS (TITULO)
  WHERE FLAG = 'D' AND TIPO_TITULO <> 'PV';

-- The generated titles of a source document, found again when its settlement is cancelled.
CREATE INDEX CP_TITULOS_ORIGEM ON CP_TITULOS (COD_EMP, COD_FORN, DOC);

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
  PRIMARY KEY (COD_EMPR, COD_FORN, COD_TITULO, TIPO, PARCELA)
);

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
  USUARIO_EXC VARCHAR(20),
  MOTIVO_EXC VARCHAR(80),
  DT_EXC TIMESTAMP,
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
  PRIMARY KEY (COD_EMPR, SEQ, COD_FORN, PARCELA)
);

-- Cost centres (company column COD_EMPR).
CREATE TABLE CP_CUSTOS (
  COD_EMPR INTEGER NOT NULL,
  COD_CUSTOS INTEGER NOT NULL,
  DESCRICAO VARCHAR(250),
  PRIMARY KEY (COD_EMPR, COD_CUSTOS)
);

-- Expense accounts.
CREATE TABLE CP_CONTASDESP (
  COD_EMP INTEGER NOT NULL,
  COD_CONTA INTEGER NOT NULL,
  DESCRICAO VARCHAR(30),
  PRIMARY KEY (COD_EMP, COD_CONTA)
);

-- Commercial allowance extract: the allowance moved per salesman, event and product.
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
  DT_HR_INC DATE,
  USUARIO_ALT VARCHAR(60),
  DT_HR_ALT DATE,
  PRIMARY KEY (COD_EMP, SEQ)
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
  PRIMARY KEY (COD_EMP)
);
