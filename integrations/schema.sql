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
CREATE TABLE INFRACOMMERCE_PARAM_UNILEVER (
  COD_EMP INTEGER NOT NULL,
  INTEGRACAO_ATIVA VARCHAR(1),
  TRACK_COD_OCO_ROMA INTEGER,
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

-- Named parameters of an integrator (order origin) per branch.
CREATE TABLE PARAM_INTEGRADORES (
  COD_EMP INTEGER NOT NULL,
  COD_DIV INTEGER NOT NULL,
  COD_ORIGEM INTEGER NOT NULL,
  NOME_PARAM VARCHAR(50) NOT NULL,
  VALOR_PARAM VARCHAR(10),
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
