-- Commercial master data: cities, activities, customers, sellers, payment forms and payment
-- terms.

-- Cities of a company; the postal-code lookup matches them by name and state.
CREATE TABLE TCIDADES (
  COD_EMP INTEGER NOT NULL,
  COD_CID INTEGER NOT NULL,
  DESCRICAO VARCHAR(30),
  UF VARCHAR(2),
  CEP VARCHAR(8),
  COD_IBGE INTEGER,
  COD_PAIS INTEGER,
  -- Price list of the city's customers (COD_LSTPRC of VD_LISTAPRECO).
  COD_LSTPRC VARCHAR(10),
  PRIMARY KEY (COD_EMP, COD_CID)
);

-- Customer activities (segments).
CREATE TABLE TATIVIDADES (
  COD_EMP INTEGER NOT NULL,
  COD_ATIV INTEGER NOT NULL,
  DESCRICAO VARCHAR(30),
  -- The activity's code in two manufacturers' classification schemes.
  COD_ATIV_INTG_NEOGRID INTEGER,
  COD_ATIV_INTG_DORI INTEGER,
  PRIMARY KEY (COD_EMP, COD_ATIV)
);

-- Customers. CIDADE is the COD_CID of TCIDADES; VENDEDOR, VENDEDOR2 and VENDEDOR3 are sellers
-- (COD_VEND of VD_VENDEDOR); ITNCOD is the primary delivery itinerary.
CREATE TABLE TCLIENTES (
  COD_EMP INTEGER NOT NULL,
  COD_CLI INTEGER NOT NULL,
  PESSOA_FJ CHAR(1),
  RAZAO_SOCIAL VARCHAR(50),
  NOME_FANTASIA VARCHAR(30),
  CNPJ VARCHAR(14),
  ENDERECO VARCHAR(60),
  NUMERO VARCHAR(6),
  BAIRRO VARCHAR(40),
  CEP VARCHAR(8),
  CIDADE INTEGER,
  COD_LSTPRC VARCHAR(10),
  EMAIL VARCHAR(80),
  VENDEDOR INTEGER,
  VENDEDOR2 INTEGER,
  VENDEDOR3 INTEGER,
  ITNCOD INTEGER,
  IE VARCHAR(18),
  COMPLEMENTO VARCHAR(60),
  UF VARCHAR(2),
  TELEFONES VARCHAR(30),
  EPP_ME CHAR(1),
  -- 'S' an individual micro-entrepreneur; CONTRIBUINTE_ICMS 'S' registered for ICMS; OBS_FISCAL
  -- the text put in front of the observations of the customer's invoices.
  MEI CHAR(1),
  CONTRIBUINTE_ICMS CHAR(1),
  OBS_FISCAL VARCHAR(1000),
  COD_CLASS VARCHAR(5),
  INSCRICAO_SUFRAMA INTEGER,
  ID_ESTRANGEIRO VARCHAR(20),
  INF_DOC_RELACIONAL_PERSONALIZADO CHAR(1),
  TAG_DOC_RELACIONAL_PERSONALIZADO VARCHAR(10),
  -- The customer's payment term (COD_PAGTO of TCPG).
  CPG INTEGER,
  -- The customer's activity (COD_ATIV of TATIVIDADES), which picks its ideal mix.
  ATIVIDADE INTEGER,
  -- "S" active, "N" inactive; empty counts as active.
  ATIVO CHAR(1),
  -- Customer flag that the order entry reads with ATIVO.
  FLAG VARCHAR(1),
  -- Registration date as text "dd/mm/yyyy".
  DT_CADASTRO VARCHAR(10),
  -- Who inactivated the customer for lack of movement, and when.
  USUARIO_INATIVACAO VARCHAR(30),
  DT_INATIVACAO DATE,
  -- Who moved the customer to another seller in a mass change, and when.
  USUARIO_TROCA_VEND_MASSA VARCHAR(30),
  DATA_TROCA_VEND_MASSA TIMESTAMP,
  -- Carried over from a pre-registration or a point-of-sale customer (the credit history goes
  -- to CLIHSTCRED below).
  LATITUDE NUMERIC(11,7),
  LONGITUDE NUMERIC(11,7),
  DT_NASCIMENTO DATE,
  ESTADO_CIVIL CHAR(1),
  USUARIO_CADASTRO VARCHAR(30),
  -- Customer dialogs, registration sheet and visit routes: 'S'/'N' flags, the visit day text, the payables' expense account (COD_CONTA of
  -- CP_CONTASDESP) with its standard history, the credit-bureau history and how many overdue
  -- and open titles the customer may have before its sales are blocked.
  SITE VARCHAR(100),
  CONTATO VARCHAR(80),
  OBS VARCHAR(200),
  VISITA VARCHAR(20),
  CLIGERCR CHAR(1),
  CLIGERVDA CHAR(1),
  CLICTADESP INTEGER,
  CLIHSTPDRDESP VARCHAR(200),
  CLIHSTCRED TEXT,
  CLIQTDTITVCDBLQ INTEGER,
  CLIQTDTITABEBLQ INTEGER,
  -- Credit limit and the last date it holds (null: no end).
  CLIVLRLIMCRD NUMERIC(9,2),
  CLIDATVLDLIMCRD DATE,
  -- Order defaults: invoicing branch (0 none), observation, related-document flag, automatic
  -- invoicing flag.
  FILGERNF INTEGER,
  OBS_PED_VENDA VARCHAR(100),
  INF_DOC_RELACIONAL CHAR(1),
  TIPO_VENDA CHAR(1),
  -- The retail network the customer belongs to (CODIGO of TREDES).
  REDE INTEGER,
  -- The customer's standard discount in percent.
  DESCONTO NUMERIC(9,2),
  -- Compact customer register: fax, birth date, last change and who saved it.
  FAX VARCHAR(30),
  CLIDATNAS DATE,
  DT_ALTERACAO DATE,
  USUARIO VARCHAR(30),
  -- Delivery address (when it differs from the main one; printed in its place when filled) and
  -- billing address; the cities are COD_CID of TCIDADES (0 none).
  ENDERECO_E VARCHAR(60),
  NUMERO_E VARCHAR(6),
  COMPLEMENTO_E VARCHAR(60),
  CEP_E VARCHAR(8),
  BAIRRO_E VARCHAR(40),
  CIDADE_E INTEGER,
  UF_E VARCHAR(2),
  ENDERECO_C VARCHAR(60),
  NUMERO_C VARCHAR(6),
  COMPLEMENTO_C VARCHAR(60),
  CEP_C VARCHAR(8),
  BAIRRO_C VARCHAR(40),
  CIDADE_C INTEGER,
  UF_C VARCHAR(2),
  -- Place in the delivery order of the main itinerary and of the secondary one (ITNCOD_SEC).
  SEQ_ENTREGA INTEGER,
  ITNCOD_SEC INTEGER,
  SEQ_ENTREGA_SEC INTEGER,
  -- State of the city chosen when the itinerary was.
  UF_F VARCHAR(2),
  COD_SETOR INTEGER,
  -- Operation code of the customer's invoices (COD_CFO of TCFO).
  CFOP INTEGER,
  -- Total value of overdue and of open titles the customer may have before its sales are
  -- blocked.
  CLIVLRTITVCDBLQ NUMERIC(12,2),
  CLIVLRTITABEBLQ NUMERIC(12,2),
  -- Full customer register: phones and identity card, promoter, economic group, the
  -- exclusive manufacturer's payment term, delivery windows ("99:99") and service time, freight
  -- table and mode, GS1-128 label flag, auxiliary and accounting codes, the maker's
  -- installation id, and the account of the last geocoding and of the last address change.
  CELULAR VARCHAR(15),
  RG VARCHAR(15),
  PROMOTOR INTEGER,
  GRUPO_ECONOMICO INTEGER,
  CPG_FABRIC_EXCLUSIVO INTEGER,
  HORARIO_ENTREGA_1 VARCHAR(5),
  HORARIO_ENTREGA_2 VARCHAR(5),
  HORARIO_ENTREGA_3 VARCHAR(5),
  HORARIO_ENTREGA_4 VARCHAR(5),
  DADOS_ENTREGA VARCHAR(25),
  TEMPO_SERVICO INTEGER,
  TAB_FRETE INTEGER,
  TIPO_FRETE INTEGER,
  IMP_ETIQUETA_GS1_128 CHAR(1),
  COD_CLI_AUX INTEGER,
  COD_INTCTB VARCHAR(15),
  ID_CLIENTE VARCHAR(8),
  LOG_COORDENADAS VARCHAR(500),
  END_ANTERIOR VARCHAR(150),
  MOT_ALTERACAO VARCHAR(50),
  -- The delivery position the logistics maps geocode and show.
  LATITUDE_AUX NUMERIC(25,15),
  LONGITUDE_AUX NUMERIC(25,15),
  PRIMARY KEY (COD_EMP, COD_CLI)
);

-- Sellers; COD_SUP_VDA is the seller's sales supervisor.
CREATE TABLE VD_VENDEDOR (
  COD_EMP INTEGER NOT NULL,
  COD_VEND INTEGER NOT NULL,
  NOME VARCHAR(100),
  ATIVO CHAR(1),
  COD_SUP_VDA INTEGER,
  ENDERECO VARCHAR(50),
  NUMERO VARCHAR(10),
  BAIRRO VARCHAR(40),
  CEP VARCHAR(8),
  CIDADE INTEGER,
  COD_LSTPRC VARCHAR(10),
  COM1 DOUBLE PRECISION,
  HAB_PDA CHAR(1),
  HAB_VERBACOMERCIAL CHAR(1),
  ID_PDA VARCHAR(5),
  -- How far below zero the seller's allowance balance may go (negative; 0 or null: not at all).
  VLR_LIM_NEG_VB NUMERIC(12,2),
  -- The shares of the allowance balance a closing hands out: to the company, the seller, the
  -- allowance carried on and bad debts (percentages; their sum is not checked).
  PERC_RETORNO_EMPRESA NUMERIC(9,4),
  PERC_RETORNO_VENDEDOR NUMERIC(9,4),
  PERC_RETORNO_VENDAS NUMERIC(9,4),
  PERC_RETORNO_INADIMPL NUMERIC(9,4),
  -- The sellers register's own data.
  EMAIL VARCHAR(80),
  OBS VARCHAR(40),
  DT_ULT_FECHTOVERBA DATE,
  -- 'S': a counter seller; its code in the integration, and 'B' counter / 'R' regular where
  -- the installation numbers counter sellers by that code.
  BALCAO CHAR(1),
  COD_VEND_INTEGRACAO VARCHAR(20),
  TIPO_VENDEDOR VARCHAR(10),
  -- 'S': the default list is the only one the seller's handheld receives.
  LSTPRC_EXCLUSIVA_AFV CHAR(1),
  CPF VARCHAR(14),
  RG VARCHAR(18),
  CNH VARCHAR(40),
  COMPLEMENTO VARCHAR(50),
  UF VARCHAR(2),
  TELEFONES VARCHAR(30),
  CELULAR VARCHAR(30),
  OBS_VENDEDOR VARCHAR(200),
  DT_CADASTRO VARCHAR(10),
  DT_ALTERA VARCHAR(10),
  USUARIO VARCHAR(40),
  CONSFLXCXA CHAR(1),
  SPREAD NUMERIC(9,2),
  -- Commissions paid through titles: the receivable that deducts from them (customer, payment
  -- form of its settlement) and the payable of the seller as a payee (supplier, branch, type,
  -- series, kind, payment term of its entry, payment form of its settlement). PERC_COM_SUP: the
  -- supervisor's share of this seller's settled receivables (null: the supervisor's own PERC_COM).
  COD_CLI_PGTO_COM INTEGER,
  FPG_BAIXA_CR INTEGER,
  COD_FORN_PGTO_COM INTEGER,
  COD_DIV_PAD_CP INTEGER,
  TIPO_TIT_CP VARCHAR(4),
  SERIE_TIT_CP VARCHAR(3),
  ESPECIE_TIT_CP VARCHAR(5),
  FPG_LANCTO_CP INTEGER,
  FPG_BAIXA_CP INTEGER,
  PERC_COM_SUP NUMERIC(9,4),
  PRIMARY KEY (COD_EMP, COD_VEND)
);
CREATE INDEX IX_VD_VENDEDOR_PDA ON VD_VENDEDOR (ID_PDA);
-- Seller codes are numbered over the whole table: its highest and a code's holder by index.
CREATE INDEX IX_VD_VENDEDOR_COD ON VD_VENDEDOR (COD_VEND);

-- A seller's additional price lists (COD_LSTPRC of VD_LISTAPRECO) beside its default one.
CREATE TABLE VD_VENDEDOR_LSTPRC (
  COD_EMP INTEGER NOT NULL,
  COD_VEND INTEGER NOT NULL,
  COD_LSTPRC VARCHAR(10) NOT NULL,
  PRIMARY KEY (COD_EMP, COD_VEND, COD_LSTPRC)
);

-- Payment forms of orders.
CREATE TABLE PV_FPG (
  COD_EMP INTEGER NOT NULL,
  COD_FPG INTEGER NOT NULL,
  DESCRICAO VARCHAR(40),
  -- 'S' for a cheque: its CMC7 line or its details are asked when it is collected.
  CHEQUE CHAR(1),
  -- The payment-forms register's settings (codes numbered over all companies).
  DESCONTO NUMERIC(6,2),
  GERA_CR CHAR(1),
  OBS CHAR(1),
  CONSFLXCXA CHAR(1),
  SPREAD NUMERIC(9,2),
  COD_INTCTB VARCHAR(15),
  DESCRICAO_INTCTB VARCHAR(30),
  HAB_TRANSF_FILIAIS CHAR(1),
  FILIAL_DESTINO_TRANSF INTEGER,
  COD_INT_FILIAL_DESTINO_TRANSF INTEGER,
  -- The holder (CX_PORTADOR.COD_PORT) a settlement paid by this form goes to by default.
  COD_PORT_PREF INTEGER,
  COD_CRED INTEGER,
  -- Point-of-sale modality: 0 none, 6 card PoS, 7 exchange voucher; card operation 1 credit,
  -- 2 debit; the NFC-e card brand's two digits.
  MOD_PAGTO_PDV INTEGER,
  TIPO_OPERACAO_CARTAO INTEGER,
  COD_INT_STARIT VARCHAR(20),
  COD_BANDEIRA_CARTAO_NFCE CHAR(2),
  -- The payment institution of a card form (TINSTITUICAO_FINANCEIRA.ID), for record 1601.
  COD_INST_FINAN INTEGER,
  PRIMARY KEY (COD_EMP, COD_FPG)
);

-- Payment terms.
CREATE TABLE TCPG (
  COD_EMP INTEGER NOT NULL,
  COD_PAGTO INTEGER NOT NULL,
  DESCRICAO VARCHAR(40),
  INTERVALO INTEGER,
  -- NF-e payment: indPag, tPag code and the means' description for tPag 99.
  NFE_INDICADOR_PAG CHAR(1),
  FPG_NFE VARCHAR(3),
  DESCRICAO_MEIODEPAGAMENTO VARCHAR(40),
  PARCELAS INTEGER,
  ENTRADA CHAR(1),
  PERC_ENTRADA NUMERIC(6,2),
  DIAS_VENC CHAR(1),
  BXEST CHAR(1),
  -- Open and overdue titles a customer may have by default (credit control).
  QTDTITABEPDR INTEGER,
  QTDTITVCDPDR INTEGER,
  COD_LSTPRC VARCHAR(10),
  INDICE_CORRECAO_IMP_PED_VENDA NUMERIC(9,2),
  HAB_PARA_VENDA CHAR(1),
  GERA_BOLETO CHAR(1),
  -- Due dates of the instalments: 0 interval, 1 weekday, 2 fixed day of the month.
  TIPO_VENCIMENTO INTEGER,
  PED_PAGO CHAR(1),
  -- The condition's code in the integrated system (the handhelds' commercial settings).
  COD_PAGTO_INTEGRACAO VARCHAR(10),
  PRIMARY KEY (COD_EMP, COD_PAGTO)
);

-- Instalments of a payment term.
CREATE TABLE TCPG_ITENS (
  COD_EMP INTEGER NOT NULL,
  COD_PAGTO INTEGER NOT NULL,
  PARCELA INTEGER NOT NULL,
  PERC_PARCELA NUMERIC(6,2),
  INTERVALO INTEGER,
  DIA_SEMANA_VENC INTEGER,
  DIA_FIXO_VENC INTEGER,
  PRIMARY KEY (COD_EMP, COD_PAGTO, PARCELA)
);

-- Boleto parameters of a payment term: at most one row per term, branch and title type.
CREATE TABLE TCPG_COBRANCA (
  COD_EMP INTEGER NOT NULL,
  COD_PAGTO INTEGER NOT NULL,
  COD_FIL INTEGER NOT NULL,
  TIPO VARCHAR(3) NOT NULL,
  COD_BAN VARCHAR(3),
  COD_CAR VARCHAR(3),
  VLR_MIN_EMI NUMERIC(9,2),
  VLR_MINCUSEMI NUMERIC(9,2),
  VLR_CUSEMIBOL NUMERIC(9,2),
  PARCELA_CUSTO INTEGER,
  VLR_DESPNF NUMERIC(12,2),
  PRIMARY KEY (COD_EMP, COD_PAGTO, COD_FIL, TIPO)
);

-- Sales supervisors.
CREATE TABLE SUPERVISOR_VENDAS (
  COD_EMP INTEGER NOT NULL,
  COD_SUP_VDA INTEGER NOT NULL,
  NOME VARCHAR(50),
  REGIAO VARCHAR(100),
  PERC_COM DOUBLE PRECISION,
  -- Commission payment: the receivable title deductions come from and the payable title that
  -- pays it.
  COD_CLI_PGTO_COM INTEGER,
  FPG_BAIXA_CR INTEGER,
  COD_FORN_PGTO_COM INTEGER,
  COD_DIV_PAD_CP INTEGER,
  TIPO_TIT_CP VARCHAR(4),
  SERIE_TIT_CP VARCHAR(3),
  ESPECIE_TIT_CP VARCHAR(5),
  FPG_LANCTO_CP INTEGER,
  FPG_BAIXA_CP INTEGER,
  PRIMARY KEY (COD_EMP, COD_SUP_VDA)
);

-- States (no company).
CREATE TABLE T_ESTADOS (
  SIGLA VARCHAR(2) NOT NULL,
  COD_EST INTEGER,
  DESCRICAO VARCHAR(30),
  COD_IBGE INTEGER,
  -- Freight charged on orders delivered to the state.
  VR_FRETE NUMERIC(15,2),
  PRIMARY KEY (SIGLA)
);

-- Customer classes.
CREATE TABLE VD_CLASSCLI (
  COD_EMP INTEGER NOT NULL,
  COD_CLASS VARCHAR(5) NOT NULL,
  DESCRICAO VARCHAR(30),
  OBS VARCHAR(50),
  PRIMARY KEY (COD_EMP, COD_CLASS)
);

-- Reasons for a visit without sale.
CREATE TABLE VD_MOTIVONVENDA (
  COD_EMP INTEGER NOT NULL,
  COD_MOT INTEGER NOT NULL,
  DESCRICAO VARCHAR(200),
  PRIMARY KEY (COD_EMP, COD_MOT)
);

-- Retail networks.
CREATE TABLE TREDES (
  COD_EMP INTEGER NOT NULL,
  CODIGO INTEGER NOT NULL,
  DESCRICAO VARCHAR(100),
  USUARIO_CAD VARCHAR(30),
  DATAHORA_CAD TIMESTAMP,
  USUARIO_ALT VARCHAR(30),
  DATAHORA_ALT TIMESTAMP,
  PRIMARY KEY (COD_EMP, CODIGO)
);

-- Sales movement types.
CREATE TABLE VD_TIPOMOVTO (
  COD_EMP INTEGER NOT NULL,
  COD_TIPO_OP INTEGER NOT NULL,
  APELIDO VARCHAR(40),
  TIPO CHAR(1),
  ATIVO CHAR(1),
  HAB_VENDA CHAR(1),
  HAB_ESTOQUE CHAR(1),
  HAB_FINANCEIRO CHAR(1),
  DEVOLUCAO CHAR(1),
  DESCONTO CHAR(1),
  EXIGE_LIB_FAT CHAR(1),
  -- The register's own columns. TIPO_FISC: 0 basic (the two treatments below), 1 advanced (the
  -- branch rows of VD_TIPOMOVTOXNF). COD_TIPO_OP_DESC: the type a discount refers to.
  DESCRICAO VARCHAR(80),
  COD_TIPO_OP_DESC INTEGER,
  PERC_DESC NUMERIC(12,2),
  CONSIGNACAO CHAR(1),
  TIPO_FISC INTEGER,
  COD_TRAT_FISC_EST INTEGER,
  COD_TRAT_FISC_FORA INTEGER,
  COD_TIPO_OP_BONIFICACAO_DORI INTEGER,
  COD_NATUREZA_OP_DORI INTEGER,
  USUARIO_ALT VARCHAR(40),
  DATA_HORA_ALT TIMESTAMP,
  COD_TIPO_INTEGRACAO VARCHAR(10),
  COD_CPG_PDR VARCHAR(10),
  FLAG_CONTROLE_VLR_MIN_PED INTEGER,
  FLAG_ESPECIAL VARCHAR(3),
  COD_LSTPRC VARCHAR(10),
  -- The intermediary of the operation (VD_INTERMEDIARIOS_OPERACAO.ID), for record 1601.
  COD_INTER INTEGER,
  -- 'N' keeps the type's orders out of the automatic load compositions (null: allowed).
  LIBERA_COMP_AUTO CHAR(1),
  PRIMARY KEY (COD_EMP, COD_TIPO_OP)
);

-- Visit routes: a customer is visited at most once per seller and day (VISITA).
CREATE TABLE TROTEIRO_VISITA (
  COD_EMP INTEGER NOT NULL,
  COD_VEND INTEGER NOT NULL,
  COD_CLI INTEGER NOT NULL,
  VISITA VARCHAR(20) NOT NULL,
  SEQ_ATEND INTEGER,
  TIPO_VISITA INTEGER,
  SEMANA INTEGER,
  SEMANA_PAR_IMPAR INTEGER,
  PRIMARY KEY (COD_EMP, COD_VEND, COD_CLI, VISITA)
);

-- Order batches keyed at the sales desk; COD_LOTE is unique in the whole table.
CREATE TABLE VD_LOTE_CADPED (
  COD_EMP INTEGER NOT NULL,
  COD_LOTE INTEGER NOT NULL,
  ITN_COD INTEGER,
  COD_VEI INTEGER,
  DATA DATE,
  SITUACAO VARCHAR(1),
  ULT_SEQ INTEGER,
  DT_ALTER TIMESTAMP,
  USUARIO_ALTER VARCHAR(30),
  MOTIVO_ALTER VARCHAR(250),
  GERADO_STORE VARCHAR(1),
  -- Who finished the loading conference of the batch, and when (stamped once).
  USR_FIN_CAR VARCHAR(30),
  DT_FIN_CAR TIMESTAMP,
  PRIMARY KEY (COD_EMP, COD_LOTE)
);

-- VD_LOTE_CADPED_INU: the log of deleted order batches, one row per deletion; SEQ runs over the
-- whole table. A batch code is unique over all companies.
CREATE UNIQUE INDEX VD_LOTE_CADPED_COD_LOTE ON VD_LOTE_CADPED (COD_LOTE);

CREATE TABLE VD_LOTE_CADPED_INU (
  COD_EMP INTEGER NOT NULL,
  COD_LOTE INTEGER NOT NULL,
  SEQ INTEGER NOT NULL,
  USUARIO VARCHAR(30),
  MOTIVO VARCHAR(250),
  DT TIMESTAMP,
  PRIMARY KEY (SEQ)
);

-- Fiscal laws granted to a customer (COD_LEI of NF_LEIS_FISCAIS).
CREATE TABLE TCLIENTES_LEIS (
  COD_EMP INTEGER NOT NULL,
  COD_CLI INTEGER NOT NULL,
  COD_LEI INTEGER NOT NULL,
  PRIMARY KEY (COD_EMP, COD_CLI, COD_LEI)
);

-- A customer's further contacts.
CREATE TABLE TCLIENTES_CONTATOS_ADICIONAIS (
  COD_EMP INTEGER NOT NULL,
  COD_CLI INTEGER NOT NULL,
  COD_CONTATO INTEGER NOT NULL,
  NOME VARCHAR(50),
  EMAIL VARCHAR(100),
  COMERCIAL CHAR(1),
  FINANCEIRO CHAR(1),
  FISCAL CHAR(1),
  -- 'S': the customer's PrestaShop login for reference ID_REF in store ID_LOJA.
  LOGIN_PRESTASHOP CHAR(1),
  ID_REF INTEGER,
  ID_LOJA INTEGER,
  TELEFONE VARCHAR(50),
  DT_NASCIMENTO DATE,
  -- '1' Masculino, '2' Feminino.
  GENERO CHAR(1),
  PRIMARY KEY (COD_EMP, COD_CLI, COD_CONTATO)
);

-- Prices negotiated with a customer for a product. SENHA_NEGOC_ESPECIFICA keeps a salted slow
-- hash of the negotiation's own password, never the password itself.
CREATE TABLE VD_NEGOCPRECO (
  COD_EMP INTEGER NOT NULL,
  COD_CLI INTEGER NOT NULL,
  SEQUENCIA INTEGER NOT NULL,
  COD_PROD INTEGER,
  VLR_VENDA NUMERIC(15,4),
  VLR_COMPRA NUMERIC(15,5),
  PERC_COMISSAO NUMERIC(9,2),
  VLR_NEGOC NUMERIC(15,4),
  PERC_COMISSAO_NEGOC NUMERIC(9,2),
  TIPO_VALIDADE CHAR(1),
  DT_VAL_INI DATE,
  DT_VAL_FIM DATE,
  STATUS CHAR(1),
  DT_NEGOCIACAO TIMESTAMP,
  DT_ALTERA TIMESTAMP,
  USUARIO CHAR(40),
  SENHA_NEGOC_ESPECIFICA VARCHAR(255),
  PRIMARY KEY (COD_EMP, SEQUENCIA, COD_CLI)
);

-- Holidays, commercial contracts, sales promoters and display equipment.

-- Holidays of a company: TIPO N national, E state (UF), M municipal (COD_CID of TCIDADES).
CREATE TABLE TFERIADO (
  COD_EMP INTEGER NOT NULL,
  DATA DATE NOT NULL,
  DESCRICAO VARCHAR(50) NOT NULL,
  TIPO CHAR(1),
  COD_CID INTEGER NOT NULL,
  UF VARCHAR(2),
  PRIMARY KEY (COD_EMP, DATA, DESCRICAO, COD_CID)
);

-- Discounts granted to the customers of one CNPJ root or one full CNPJ during a period.
-- TIPO_INSTRUCAO_DESCONTO: 0 cash instruction, 1 on the boleto value, 2 in the order/invoice.
CREATE TABLE VD_CONTRATOCOMERCIAL (
  COD_EMP INTEGER NOT NULL,
  COD_CONTRATO INTEGER NOT NULL,
  DESCRICAO VARCHAR(150),
  TIPO_CNPJ CHAR(1),
  CNPJ_BASE VARCHAR(8),
  CNPJ_COMPLETO VARCHAR(14),
  PERC_DESCONTO NUMERIC(9,2),
  DT_INICIAL_VIGENCIA DATE,
  DT_FINAL_VIGENCIA DATE,
  TIPO_INSTRUCAO_DESCONTO CHAR(1),
  CASAS_DECIMAIS INTEGER,
  DESCONTO_FATURA CHAR(1),
  PRIMARY KEY (COD_EMP, COD_CONTRATO)
);

-- Sales promoters.
CREATE TABLE VD_PROMOTOR (
  COD_EMP INTEGER NOT NULL,
  COD_PROMOTOR INTEGER NOT NULL,
  NOME VARCHAR(80),
  OBS VARCHAR(80),
  PRIMARY KEY (COD_EMP, COD_PROMOTOR)
);

-- Display equipment lent to customers, and how many of each a customer holds.
CREATE TABLE VD_EQUIPEXPOSICAO (
  COD_EMP INTEGER NOT NULL,
  COD_EQUIP INTEGER NOT NULL,
  DESCRICAO VARCHAR(50),
  PRIMARY KEY (COD_EMP, COD_EQUIP)
);

CREATE TABLE VD_EQUIPEXPOSICAO_CLIENTE (
  COD_EMP INTEGER NOT NULL,
  COD_EQUIP INTEGER NOT NULL,
  COD_CLI INTEGER NOT NULL,
  QTD INTEGER,
  PRIMARY KEY (COD_EMP, COD_EQUIP, COD_CLI)
);

-- Sales movement types register (TfrmTipoMovVenda): the fiscal treatments of a type per branch,
-- used in advanced mode. EST: recipients in the branch's state; FORA: in other states (no MEI).
CREATE TABLE VD_TIPOMOVTOXNF (
  COD_EMP INTEGER NOT NULL,
  COD_TIPOMOVTO INTEGER NOT NULL,
  COD_DIV INTEGER NOT NULL,
  COD_TRAT_EST_PF INTEGER,
  COD_TRAT_EST_PJ INTEGER,
  COD_TRAT_EST_SNEPP INTEGER,
  COD_TRAT_EST_ISENTO INTEGER,
  COD_TRAT_EST_MEI INTEGER,
  COD_TRAT_FORA_PF INTEGER,
  COD_TRAT_FORA_PJ INTEGER,
  COD_TRAT_FORA_SNEPP INTEGER,
  COD_TRAT_FORA_ISENTO INTEGER,
  DET_EST INTEGER,
  DET_FORA INTEGER,
  PRIMARY KEY (COD_EMP, COD_TIPOMOVTO, COD_DIV)
);

-- Customer inactivation, seller change and handheld order substitution
-- (their TCLIENTES columns are in its CREATE TABLE above; PV_PEDIDO.ID_PDA in sales/schema.sql).
-- Handheld orders name their buyer by CNPJ: one look-up per order.
CREATE INDEX TCLIENTES_EMP_CNPJ ON TCLIENTES (COD_EMP, CNPJ);
-- The customers of an itinerary, in the delivery order windows.
CREATE INDEX TCLIENTES_EMP_ITN ON TCLIENTES (COD_EMP, ITNCOD);
CREATE INDEX TCLIENTES_EMP_ITN_SEC ON TCLIENTES (COD_EMP, ITNCOD_SEC);
-- The sellers register's check before a seller is deleted.
CREATE INDEX TCLIENTES_EMP_VEND ON TCLIENTES (COD_EMP, VENDEDOR);
-- A new customer's code: the highest of every company but the reserved ones, plus one, the top
-- entry of this index (in the code's full index below, the reserved ones hold the top).
CREATE INDEX TCLIENTES_CODIGO ON TCLIENTES (COD_CLI) WHERE COD_CLI NOT IN (999998, 999999);
-- Every customer by its code, the reserved ones too: the reads of a customer by its whole key
-- name the company as an expression (db::customerByKey) and go through it. Never analysed, a
-- customer's row is planned so wide that a company's customers look like one, every index led
-- by the company ties with the key, and the shallowest (the sellers', stored once per seller)
-- was taken: all of the company's customers read for each one. It holds the reserved ones'
-- index, retired.
CREATE UNIQUE INDEX TCLIENTES_CLI_EMP ON TCLIENTES (COD_CLI, COD_EMP);
DROP INDEX TCLIENTES_RESERVADOS;

-- Customer pre-registration and point-of-sale customers
-- Pre-registered customers sent by the handhelds and analysed by the office. AUTORIZADO: null not
-- analysed, 'S' authorised, 'N' refused; COD_CLI_TCLIENTES is the customer the approval created.
CREATE TABLE TCLIENTES_PRECADASTRO (
  COD_EMP INTEGER NOT NULL,
  COD_CLI INTEGER NOT NULL,
  COD_VEND INTEGER,
  ID_PDA VARCHAR(5),
  CODIGO INTEGER,
  CNPJ_CPF VARCHAR(14),
  RAZAO_SOCIAL VARCHAR(60),
  NOME_FANTASIA VARCHAR(40),
  CEP VARCHAR(9),
  ENDERECO VARCHAR(60),
  NUMERO VARCHAR(10),
  COMPLEMENTO VARCHAR(60),
  BAIRRO VARCHAR(40),
  CIDADE VARCHAR(40),
  UF VARCHAR(2),
  TELEFONE VARCHAR(40),
  OBS VARCHAR(150),
  TIPO_ENDERECO CHAR(1),
  DT_HORA_CAD VARCHAR(17),
  DT_HORA_ALTER VARCHAR(17),
  AUTORIZADO CHAR(1),
  MOTIVO_N_AUTORIZADO VARCHAR(100),
  SINCRONIZADO CHAR(1),
  COD_CLI_TCLIENTES INTEGER,
  LATITUDE NUMERIC(11,7),
  LONGITUDE NUMERIC(11,7),
  HISTCRED VARCHAR(3000),
  CPG INTEGER,
  IE VARCHAR(18),
  EMAIL VARCHAR(80),
  PRIMARY KEY (COD_EMP, COD_CLI)
);

-- Addresses a handheld sent with a pre-registration (COD_CLI of TCLIENTES_PRECADASTRO). TIPO:
-- 'E' delivery, 'C' billing.
CREATE TABLE TCLIENTES_PRECADASTRO_ENDERECOS (
  COD_EMP INTEGER NOT NULL,
  COD_CLI INTEGER NOT NULL,
  COD_ENDERECO INTEGER NOT NULL,
  APELIDO VARCHAR(50),
  ENDERECO VARCHAR(100),
  NUMERO VARCHAR(6),
  COMPLEMENTO VARCHAR(60),
  BAIRRO VARCHAR(40),
  CIDADE VARCHAR(40),
  CEP VARCHAR(8),
  UF VARCHAR(2),
  TIPO CHAR(1),
  PADRAO CHAR(1),
  ATIVO CHAR(1),
  TEMPO_SERVICO INTEGER,
  HORARIO_ENTREGA_INI_1 VARCHAR(5),
  HORARIO_ENTREGA_FIM_1 VARCHAR(5),
  HORARIO_ENTREGA_INI_2 VARCHAR(5),
  HORARIO_ENTREGA_FIM_2 VARCHAR(5),
  COD_CID INTEGER,
  PRIMARY KEY (COD_EMP, COD_CLI, COD_ENDERECO)
);

-- Delivery and billing addresses of a customer (TCLIENTES).
CREATE TABLE TCLIENTES_ENDERECOS (
  COD_EMP INTEGER NOT NULL,
  COD_CLI INTEGER NOT NULL,
  COD_ENDERECO INTEGER NOT NULL,
  APELIDO VARCHAR(50),
  ENDERECO VARCHAR(100),
  NUMERO VARCHAR(6),
  COMPLEMENTO VARCHAR(60),
  BAIRRO VARCHAR(40),
  CEP VARCHAR(8),
  UF VARCHAR(2),
  COD_CID INTEGER,
  TIPO CHAR(1),
  PADRAO CHAR(1),
  ATIVO CHAR(1),
  TEMPO_SERVICO INTEGER,
  HORARIO_ENTREGA_INI_1 VARCHAR(5),
  HORARIO_ENTREGA_FIM_1 VARCHAR(5),
  HORARIO_ENTREGA_INI_2 VARCHAR(5),
  HORARIO_ENTREGA_FIM_2 VARCHAR(5),
  PRIMARY KEY (COD_EMP, COD_CLI, COD_ENDERECO)
);

-- Customers registered at the retail point of sale; COD_CLI_GERADO is the customer made from one.
CREATE TABLE TCLIENTE_PDV (
  COD_CLI_PDV INTEGER NOT NULL,
  NOME VARCHAR(100),
  CPF_CNPJ VARCHAR(14),
  RG_IE VARCHAR(18),
  DT_NASCIMENTO DATE,
  ESTADO_CIVIL CHAR(1),
  CEP VARCHAR(8),
  ENDERECO VARCHAR(100),
  NUMERO VARCHAR(6),
  BAIRRO VARCHAR(40),
  COMPLEMENTO VARCHAR(60),
  UF VARCHAR(2),
  CIDADE VARCHAR(100),
  CELULAR VARCHAR(30),
  ONDE_CONHECEU VARCHAR(30),
  EMAIL VARCHAR(80),
  COD_CLI_GERADO INTEGER,
  PRIMARY KEY (COD_CLI_PDV)
);

-- The Sintegra web page of each state.
CREATE TABLE NF_SINTEGRA_UF (
  UF VARCHAR(2) NOT NULL,
  PORTAL VARCHAR(500),
  PRIMARY KEY (UF)
);

-- Customer dialogs, customer file, registration sheet and visit routes.

-- A customer's relationship messages: COD_MSG numbers them per company and customer; USUARIO
-- is the author's user code (0 or less for messages that came from the handhelds, whose author
-- is NOME_USUARIO).
CREATE TABLE TCLIENTES_RELACIONAMENTO (
  COD_EMP INTEGER NOT NULL,
  COD_CLI INTEGER NOT NULL,
  COD_MSG INTEGER NOT NULL,
  USUARIO INTEGER,
  DATAHORA TIMESTAMP,
  MSG TEXT,
  SISTEMA INTEGER,
  NOME_USUARIO VARCHAR(80),
  PRIMARY KEY (COD_EMP, COD_CLI, COD_MSG)
);

-- Order print layouts (VD_LAYOUTS_PEDIDOS): at most one per company and branch. TEMPLATE holds
-- the stored report template (text); null until the layout is first designed. IMP_DEVOL_VINC:
-- 'S' prints the value of a linked return; IMP_MEIA_PAGINA: 'S' half page, 'N' full page.
CREATE TABLE VD_LAYOUTS_PEDIDOS (
  COD_EMP INTEGER NOT NULL,
  COD_DIV INTEGER NOT NULL,
  COD_LAYOUT INTEGER NOT NULL,
  NOME_LAYOUT VARCHAR(40) NOT NULL,
  TEMPLATE BLOB,
  IMP_DEVOL_VINC VARCHAR(1),
  IMP_MEIA_PAGINA VARCHAR(1),
  USUARIO_CAD VARCHAR(40),
  DATA_CAD TIMESTAMP,
  USUARIO_ALT VARCHAR(40),
  DATA_ALT TIMESTAMP,
  PRIMARY KEY (COD_EMP, COD_LAYOUT)
);
-- One layout per company and branch, even when two workstations save at once.
CREATE UNIQUE INDEX VD_LAYOUTS_PEDIDOS_FILIAL ON VD_LAYOUTS_PEDIDOS (COD_EMP, COD_DIV);

-- Intermediaries of operations (marketplaces and the like) that record 1601 names.
CREATE TABLE VD_INTERMEDIARIOS_OPERACAO (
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

-- Countries of addresses by their IBGE (BACEN) code (no company); TCIDADES.COD_PAIS.
CREATE TABLE TPAISES (
  COD_PAIS INTEGER NOT NULL,
  NOME VARCHAR(60),
  PRIMARY KEY (COD_PAIS)
);
