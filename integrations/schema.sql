-- Orders that came from the Infracommerce web shop run for Unilever: the payment type and the
-- payment status ('AP' approved).
CREATE TABLE INFRACOMMERCE_PEDIDO (
  COD_EMP INTEGER NOT NULL,
  COD_PED INTEGER NOT NULL,
  TIPO_PGTO VARCHAR(50),
  STATUSPGTO VARCHAR(10),
  PRIMARY KEY (COD_EMP, COD_PED)
);

-- The web-shop integration of a company: switched on ('S'), and the delivery-load occurrence
-- that means "delivered" for tracking. The shop's addresses and credentials come with the
-- exchange itself.
-- EXT_API_SENHA and EXT_WS_SENHA are kept sealed by the installation's secret store.
CREATE TABLE INFRACOMMERCE_PARAM_UNILEVER (
  COD_EMP INTEGER NOT NULL,
  INTEGRACAO_ATIVA VARCHAR(1),
  TRACK_COD_OCO_ROMA INTEGER,
  URL_API VARCHAR(250),
  EP_API_WS_STOCK VARCHAR(100),
  EP_API_WS_TRACKING VARCHAR(100),
  EP_API_WS_VOUCHER VARCHAR(100),
  EP_API_PRODUTOS VARCHAR(100),
  EP_API_LIMITE_CRED VARCHAR(100),
  EP_API_AUTH VARCHAR(100),
  EP_API_PRICE_POLICY VARCHAR(100),
  URL_API_EXT_RY VARCHAR(100),
  URL_API_EXT VARCHAR(250),
  QTD_ITENS_WS INTEGER,
  EP_WS_STOCK VARCHAR(100),
  EP_WS_TRACKING VARCHAR(100),
  EP_WS_VOUCHER VARCHAR(100),
  EP_API_EXT_PRICEPOLICY VARCHAR(100),
  EP_API_EXT_TOKEN VARCHAR(100),
  EXT_API_USUARIO VARCHAR(100),
  EXT_API_SENHA VARCHAR(500),
  EXT_WS_USUARIO VARCHAR(50),
  EXT_WS_SENHA VARCHAR(500),
  EXT_WS_AUTHORIZATION VARCHAR(100),
  TOKEN VARCHAR(500),
  AMBIENTE_PRODUCAO VARCHAR(1),
  PROD_PERCENTUAL_ESTOQUE INTEGER,
  PRIMARY KEY (COD_EMP)
);

-- Web orders by origin; PERMITE_CANCELAMENTO 'S' when the order may be cancelled here.
CREATE TABLE WEB_PEDIDO (
  COD_EMP INTEGER NOT NULL,
  COD_PEDWEB INTEGER NOT NULL,
  ORIGEM_PEDIDO INTEGER NOT NULL,
  PERMITE_CANCELAMENTO CHAR(1),
  PRIMARY KEY (COD_EMP, COD_PEDWEB, ORIGEM_PEDIDO)
);

-- The web order a sales order came from.
CREATE TABLE PV_PEDIDO_VINC_WEBP (
  COD_EMP INTEGER NOT NULL,
  COD_PED INTEGER NOT NULL,
  COD_PEDWEB INTEGER NOT NULL,
  ORIGEM_PEDIDO INTEGER NOT NULL,
  PRIMARY KEY (COD_EMP, COD_PED)
);

-- Named parameters of an integrator (order origin) per branch. VALOR_PARAM holds addresses and,
-- for a password, its sealed form.
CREATE TABLE PARAM_INTEGRADORES (
  COD_EMP INTEGER NOT NULL,
  COD_DIV INTEGER NOT NULL,
  COD_ORIGEM INTEGER NOT NULL,
  NOME_PARAM VARCHAR(50) NOT NULL,
  VALOR_PARAM VARCHAR(500),
  NOME_PARAM_EXIBICAO VARCHAR(100),
  PRIMARY KEY (COD_EMP, COD_DIV, COD_ORIGEM, NOME_PARAM)
);

-- Order origins (integrators); PED_VENDA 'S' when its orders become sales orders.
CREATE TABLE WEB_PEDIDO_ORIGEM (
  COD_EMP INTEGER NOT NULL,
  COD_ORIGEM INTEGER NOT NULL,
  DESCRICAO_ORIGEM VARCHAR(100),
  PED_VENDA CHAR(1),
  PRIMARY KEY (COD_EMP, COD_ORIGEM)
);

-- The price list an integrator's business unit sells by.
CREATE TABLE LISTPRC_INTEGRADORES (
  COD_EMP INTEGER NOT NULL,
  COD_ORIGEM INTEGER NOT NULL,
  COD_UNIDADE INTEGER NOT NULL,
  DESC_UNIDADE VARCHAR(30),
  LISTA_PRECO VARCHAR(10),
  PRIMARY KEY (COD_EMP, COD_ORIGEM, COD_UNIDADE)
);

-- Tracking events of web-shop orders waiting for the exchange (ENVIADO 'N'): one row per order
-- and tracking code (1 invoiced, 3 cancelled, 4 delivered), the latest time it was recorded.
CREATE TABLE PV_PEDIDO_TRACKING (
  COD_EMP INTEGER NOT NULL,
  COD_PED INTEGER NOT NULL,
  COD_TRACKING INTEGER NOT NULL,
  DATA_HORA TIMESTAMP,
  ENVIADO CHAR(1),
  PRIMARY KEY (COD_EMP, COD_PED, COD_TRACKING)
);

-- The integrator that asked for an order, and whether it wants tracking events ('S').
CREATE TABLE INTEGRADORES_PEDIDO_TRCK (
  COD_EMP INTEGER NOT NULL,
  COD_PED INTEGER NOT NULL,
  COD_INTEGRADOR INTEGER NOT NULL,
  SOLICITA_TRCK CHAR(1),
  PRIMARY KEY (COD_EMP, COD_PED)
);

-- Tracking events for integrators waiting for the exchange (INTEGRADO 'N'), by type ('I').
CREATE TABLE INTEGRADORES_TRCK (
  COD_EMP INTEGER NOT NULL,
  COD_PED INTEGER NOT NULL,
  COD_TRACKING INTEGER NOT NULL,
  COD_INTEGRADOR INTEGER NOT NULL,
  TIPO CHAR(1),
  INTEGRADO CHAR(1),
  DATA_HORA TIMESTAMP,
  PRIMARY KEY (COD_EMP, COD_PED, COD_TRACKING, COD_INTEGRADOR)
);

-- Economic groups: customers of one owner tied together (TCLIENTES.GRUPO_ECONOMICO holds the
-- CODIGO). Codes run over the whole table.
CREATE TABLE TGRUPO_ECONOMICO (
  COD_EMP INTEGER NOT NULL,
  CODIGO INTEGER NOT NULL,
  DESCRICAO VARCHAR(100),
  USUARIO_CAD VARCHAR(30),
  DATAHORA_CAD TIMESTAMP,
  USUARIO_ALT VARCHAR(30),
  DATAHORA_ALT TIMESTAMP,
  PRIMARY KEY (COD_EMP, CODIGO)
);

-- Genexis (manufacturer sales-force) parameters, one row per company. The movement-type lists
-- are codes of VD_TIPOMOVTO separated by commas ("1,4,5,7"); the versions pick the record
-- layout of the sales, stock, customer and sales-force files ("09", "10", "11").
CREATE TABLE VD_PARAM_GENEXIS (
  COD_EMP INTEGER NOT NULL,
  COD_TIPO_MOVTO_VENDA VARCHAR(250),
  COD_TIPO_MOVTO_BONIF VARCHAR(250),
  COD_TIPO_MOVTO_TROCA VARCHAR(250),
  -- '0' cancelled orders reported ("Sim"), '1' not.
  INF_PED_CANC CHAR(1),
  GER_PERIODO CHAR(1),
  DESC_ARQ_DANONE CHAR(1),
  OCULTA_DADOS_CLIENTE CHAR(1),
  -- '0' active customers, '1' active and inactive.
  ENV_CLI_ATI_INAT CHAR(1),
  -- '0' every customer, '1' customers of the period.
  PARAM_INT_CLI CHAR(1),
  VERSAO_LAYOUT_VENDAS VARCHAR(5),
  VERSAO_LAYOUT_ESTOQUES VARCHAR(5),
  VERSAO_LAYOUT_CLIENTES VARCHAR(5),
  VERSAO_LAYOUT_FORCA_VENDAS VARCHAR(5),
  -- The unattended generation: its folder, and the days before the end date (start) and
  -- before today (end).
  DIR_ARQ_SERV VARCHAR(80),
  DATA_INI_SERV INTEGER,
  DATA_FIM_SERV INTEGER,
  PRIMARY KEY (COD_EMP)
);

-- Danone sales goals per seller and product class, one row each.
CREATE TABLE VD_METAS_DANONE (
  COD_EMP INTEGER NOT NULL,
  COD_VEND INTEGER NOT NULL,
  COD_CLASSE INTEGER NOT NULL,
  META_QTD NUMERIC(9,2),
  META_VLR NUMERIC(9,2),
  PRIMARY KEY (COD_EMP, COD_VEND, COD_CLASSE)
);

-- The company's NeoGrid settings: how its order files are read (folder, name pattern,
-- extension without the dot, seller and price list of an imported order, the sales movement
-- type of each NeoGrid order type 000 to 006, the unit of each NeoGrid unit code) and what the
-- exports select: COD_CFOP_BONIF the bonus CFOP register codes "1,4,5,7", PARAM_INT_CLI '1'
-- customers by period ('0' all), PARAM_EST_NFPD '1' sales by orders ('0' by invoices).
CREATE TABLE TCONFIG_NEOGRID (
  COD_EMP INTEGER NOT NULL,
  PATH_LEITURA_ARQ VARCHAR(500),
  PDR_BUSCA_ARQ VARCHAR(200),
  PDR_BUSCA_ARQ_EXTENSAO VARCHAR(50),
  PARAM_TIPO_COD_VEND CHAR(1),
  COD_VEND_PDR INTEGER,
  PARAM_TIPO_LSTPRC_PDR CHAR(1),
  COD_LSTPRC_PDR VARCHAR(10),
  TIPO_MOVTO_PD000 INTEGER,
  TIPO_MOVTO_PD001 INTEGER,
  TIPO_MOVTO_PD002 INTEGER,
  TIPO_MOVTO_PD003 INTEGER,
  TIPO_MOVTO_PD004 INTEGER,
  TIPO_MOVTO_PD005 INTEGER,
  TIPO_MOVTO_PD006 INTEGER,
  UNID_EA VARCHAR(5),
  UNID_GRM VARCHAR(5),
  UNID_KGM VARCHAR(5),
  UNID_LTR VARCHAR(5),
  UNID_MTR VARCHAR(5),
  UNID_MTK VARCHAR(5),
  UNID_MTQ VARCHAR(5),
  UNID_MGM VARCHAR(5),
  UNID_MLT VARCHAR(5),
  UNID_TNE VARCHAR(5),
  UNID_PCE VARCHAR(5),
  COD_CFOP_BONIF VARCHAR(100),
  PARAM_INT_CLI CHAR(1),
  PARAM_EST_NFPD CHAR(1),
  PRIMARY KEY (COD_EMP)
);

-- The company's Selmi settings: the sales movement types of each operation the Selmi file
-- carries, codes separated by commas ("1,4,6"); an empty list sends none of that operation.
CREATE TABLE VD_PARAM_SELMI (
  COD_EMP INTEGER NOT NULL,
  TIPO_MOVTO_VENDA VARCHAR(40),
  TIPO_MOVTO_BONIFICACAO VARCHAR(40),
  TIPO_MOVTO_DEVOL_VENDA VARCHAR(40),
  TIPO_MOVTO_DEVOL_BONIF VARCHAR(40),
  PRIMARY KEY (COD_EMP)
);

-- The Frutap order export of a branch: the branch's customer code at Frutap, Frutap's CNPJ as
-- typed (a supplier of the company holds its digits), the folder the files go to, the movement
-- types ticked by default ("1,5"; 0 all) and the default period in days.
CREATE TABLE VD_PARAM_FRUTAP (
  COD_EMP INTEGER NOT NULL,
  COD_DIV INTEGER NOT NULL,
  COD_CLIENTE_FRUTAP INTEGER,
  CNPJ_FRUTAP VARCHAR(20),
  CAMINHO_SALVAR_ARQUIVO VARCHAR(255),
  TIPOS_MOVTO_PADRAO VARCHAR(255),
  QTD_DIAS_PERIODO INTEGER,
  PRIMARY KEY (COD_EMP, COD_DIV)
);

-- The order statuses of each B2B store as the store integration brought them (PS_NAME: the
-- store's own name of the status).
CREATE TABLE B2B_PRESTASHOP_INTEGRACAO_STATUSPED (
  COD_EMP INTEGER NOT NULL,
  COD_DIV INTEGER NOT NULL,
  ID_LOJA INTEGER NOT NULL,
  ID_STATUS INTEGER NOT NULL,
  PS_NAME VARCHAR(255),
  PRIMARY KEY (COD_EMP, COD_DIV, ID_LOJA, ID_STATUS)
);

-- The payment types the Unilever price policy sends: "CRL" and the instalments' days of a
-- payment condition (CRL-30-60-90).
CREATE TABLE INFRACOMMERCE_PARAM_PGTO_UNILEVER (
  COD_EMP INTEGER NOT NULL,
  TIPO_PAGTO VARCHAR(30) NOT NULL,
  COD_COND_PGT INTEGER,
  COD_FORMA_PGT INTEGER,
  ENV_POLITICA VARCHAR(1),
  ATIVA VARCHAR(1),
  GERA_TRACKING_INS VARCHAR(1),
  EDITAVEL VARCHAR(1),
  PRIMARY KEY (COD_EMP, TIPO_PAGTO)
);

-- Accera files: the movement types of each operation (stored lists "1,4,5,7"), what the
-- customer, product and sell-out files include, one row per company.
CREATE TABLE VD_PARAM_ACCERA (
  COD_EMP INTEGER NOT NULL,
  TIPO_MOVTO_VENDA VARCHAR(250),
  TIPO_MOVTO_BONIFICACAO VARCHAR(250),
  TIPO_MOVTO_DEVOLUCAO VARCHAR(250),
  TIPO_MOVTO_TRANSFERENCIA VARCHAR(250),
  -- '0' every customer, '1' customers of the period.
  PARAM_INT_CLI CHAR(1),
  -- '0' active and inactive products, '1' active only.
  PARAM_ENV_PRODS CHAR(1),
  PARAM_DESTACA_CLI CHAR(1),
  PARAM_USA_CAMPO_LIVRE CHAR(1),
  IDENT_CAMPO_LIVRE VARCHAR(30),
  CAMPO_LIVRE_DEMAISMOVIM VARCHAR(30),
  COD_CFOP_BONIF VARCHAR(100),
  COD_CFOP_TRANSF VARCHAR(100),
  PRIMARY KEY (COD_EMP)
);

-- The Accera sell-out file's free-field text per sales movement type.
CREATE TABLE VD_PARAM_ACCERA_MOV_CAMPO_LIVRE (
  COD_EMP INTEGER NOT NULL,
  TIPO INTEGER NOT NULL,
  CAMPO_LIVRE VARCHAR(30),
  PRIMARY KEY (COD_EMP, TIPO)
);

-- Kelloggs files, one row per company.
CREATE TABLE VD_PARAM_KELLOGGS (
  COD_EMP INTEGER NOT NULL,
  TIPO_MOVTO_VENDA VARCHAR(20),
  TIPO_MOVTO_BONIFICACAO VARCHAR(20),
  TIPO_MOVTO_DEVOLUCAO VARCHAR(20),
  TIPO_MOVTO_TRANSFERENCIA VARCHAR(20),
  -- '0' active and inactive, '1' active only.
  PARAM_ENV_CLI CHAR(1),
  PARAM_ENV_PRODS CHAR(1),
  DIR_ARQ_SERV VARCHAR(100),
  -- '0' from the orders, '1' from the invoices.
  PARAM_EST_NFPD VARCHAR(1),
  PRIMARY KEY (COD_EMP)
);

-- JDE files, one row per company. FTP_SENHA is only ever stored sealed.
CREATE TABLE VD_PARAM_JDE (
  COD_EMP INTEGER NOT NULL,
  TIPO_MOVTO_VENDA VARCHAR(20),
  TIPO_MOVTO_BONIFICACAO VARCHAR(20),
  TIPO_MOVTO_DEVOLUCAO VARCHAR(20),
  TIPO_MOVTO_TRANSFERENCIA VARCHAR(20),
  PARAM_ENV_CLI CHAR(1),
  PARAM_ENV_PRODS CHAR(1),
  DIR_ARQ_SERV VARCHAR(100),
  PARAM_EST_NFPD VARCHAR(1),
  -- '0' the customer's classification, '1' its activity.
  TIPO_IMPRESSAO_SETOR CHAR(1),
  FTP_ENDERECO VARCHAR(80),
  FTP_USUARIO VARCHAR(20),
  FTP_SENHA VARCHAR(400),
  FTP_ENVIO VARCHAR(80),
  PRIMARY KEY (COD_EMP)
);

-- The store logins of a customer's additional contact, one row per branch: the names and e-mail
-- the contact is known by in the branch's B2B stores, and the stores the login is enabled on
-- (B2B_LOJAS_HABILITADAS "3,12"; B2B_LOJAS_HABILITADAS_COMBO the same choice as the store
-- check list keeps it, ";1:32:12").
CREATE TABLE TCLIENTES_LOGINS_B2B (
  COD_EMP INTEGER NOT NULL,
  COD_DIV INTEGER NOT NULL,
  COD_CLI INTEGER NOT NULL,
  COD_CONTATO INTEGER NOT NULL,
  NOME_B2B VARCHAR(32),
  SOBRENOME_B2B VARCHAR(32),
  EMAIL_B2B VARCHAR(128),
  NEWSLETTER CHAR(1),
  B2B_LOJAS_HABILITADAS_COMBO VARCHAR(50),
  B2B_LOJAS_HABILITADAS VARCHAR(50),
  PRIMARY KEY (COD_EMP, COD_DIV, COD_CLI, COD_CONTATO)
);

-- What the store integration wrote back for a login, per store: the store's login id, whether
-- it is active there and the activation log. A login with a row here is integrated.
CREATE TABLE B2B_PRESTASHOP_INTEGRACAO_LOGINS (
  COD_EMP INTEGER NOT NULL,
  COD_DIV INTEGER NOT NULL,
  COD_CLI INTEGER NOT NULL,
  COD_CONTATO INTEGER NOT NULL,
  ID_LOJA INTEGER NOT NULL,
  ID_LOGIN INTEGER,
  ATIVO CHAR(1),
  LOG_ATIVACAO_LOGIN VARCHAR(255),
  DATA_CADASTRO TIMESTAMP,
  DATA_UPDATE TIMESTAMP,
  ULT_TROCA_SENHA TIMESTAMP,
  ULT_ENVIO_ATIV TIMESTAMP,
  PRIMARY KEY (COD_EMP, COD_DIV, COD_CLI, COD_CONTATO, ID_LOJA)
);

-- The B2B stores (company, branch, store) that already exchanged orders or logins with the ERP:
-- an order status brought or a login written back. (Integrated products are the catalogue's
-- B2B_PRESTASHOP_INTEGRACAO_PRODUTOS rows with their store id.)
CREATE VIEW VW_B2B_DIV_LOJA_INTEGRACAO_EXISTENTE AS
SELECT S.COD_EMP AS COD_EMP, S.COD_DIV AS COD_DIV, S.ID_LOJA AS ID_LOJA
FROM B2B_PRESTASHOP_INTEGRACAO_STATUSPED S
UNION
SELECT L.COD_EMP, L.COD_DIV, L.ID_LOJA FROM B2B_PRESTASHOP_INTEGRACAO_LOGINS L;

-- The e-commerce relay's requests: one row per request id (from the counter WEB_API_EXTERNA of
-- the company and origin), the partner's address and whether the relay asks for a token
-- (SOLICITA_TOKEN 'S') or sends the one it holds (ENVIA_TOKEN 'S').
CREATE TABLE WEB_API_EXTERNA_URL (
  COD_EMP INTEGER NOT NULL,
  COD_ORIGEM INTEGER NOT NULL,
  ID INTEGER NOT NULL,
  URL VARCHAR(200),
  SOLICITA_TOKEN CHAR(1),
  ENVIA_TOKEN CHAR(1),
  DT_CADASTRO TIMESTAMP,
  PRIMARY KEY (COD_EMP, COD_ORIGEM, ID)
);

-- The body fields of a relay request, typed (TIPO 'T' text, 'N' number in C notation "1234.5"),
-- never JSON fragments: the relay encodes them. NIVEL 1 is the body's own field; NIVEL 2 a field
-- of item SUBNIVEL (from 0) of the list NOME_NIVEL. SEQ keeps the order they were written.
CREATE TABLE WEB_API_EXTERNA_CAMPO (
  COD_EMP INTEGER NOT NULL,
  COD_ORIGEM INTEGER NOT NULL,
  ID INTEGER NOT NULL,
  SEQ INTEGER NOT NULL,
  CAMPO VARCHAR(100) NOT NULL,
  VALOR VARCHAR(100),
  TIPO CHAR(1) NOT NULL,
  NIVEL INTEGER NOT NULL,
  NOME_NIVEL VARCHAR(100),
  SUBNIVEL INTEGER NOT NULL,
  PRIMARY KEY (COD_EMP, COD_ORIGEM, ID, SEQ)
);

-- Whether an e-commerce order's invoice reached the partner: TRANSMITE_PED 1 sent, 2 failed,
-- 3 being sent by the workstation since DT_ENVIO (claimed before the post, so that two
-- workstations never post one invoice twice), 0 not sent.
CREATE TABLE NF_ENVIO_API (
  COD_EMP INTEGER NOT NULL,
  COD_DIV INTEGER NOT NULL,
  COD_PED INTEGER NOT NULL,
  TRANSMITE_PED INTEGER NOT NULL,
  DT_ENVIO TIMESTAMP,
  PRIMARY KEY (COD_EMP, COD_DIV, COD_PED)
);

-- The user and password the e-commerce relay's authorisation asks for, per company and origin;
-- SENHA sealed by the installation's secret store.
CREATE TABLE WEB_API_EXTERNA_AUTH (
  COD_EMP INTEGER NOT NULL,
  COD_ORIGEM INTEGER NOT NULL,
  USUARIO VARCHAR(100),
  SENHA VARCHAR(500),
  PRIMARY KEY (COD_EMP, COD_ORIGEM)
);

-- The integration procedures the B2B job runner offers, by group (GRUPO: "PRODUTOSCOMPLETO",
-- "CLIENTESCOMPLETO", "PRECOSCOMPLETO", "PEDIDOS"); a B2B job (AFVC_JOB type '5') names one in
-- ID_INTEGRACAO. OBRIGATORIA 'S': every store needs a job of it.
CREATE TABLE B2B_PRESTASHOP_INTEGRACOES (
  ID_INTEGRACAO INTEGER NOT NULL,
  GRUPO VARCHAR(30) NOT NULL,
  NOME_DATASET VARCHAR(60),
  COMANDOEXECUCAO VARCHAR(250),
  PARAMETROADICIONAL VARCHAR(250),
  NOME_PROCINT VARCHAR(100),
  OBRIGATORIA CHAR(1),
  PRIMARY KEY (ID_INTEGRACAO)
);
CREATE INDEX IX_B2B_PRESTASHOP_INTEGRACOES_GRUPO ON B2B_PRESTASHOP_INTEGRACOES (GRUPO);
