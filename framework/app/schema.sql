-- Companies, branches, users, rights and general parameters: the records every area reads.

CREATE TABLE TEMPRESA (
  COD_EMP INTEGER NOT NULL,
  RAZAO_SOCIAL VARCHAR(50),
  FANTASIA VARCHAR(40),
  ENDERECO VARCHAR(50),
  NUMERO VARCHAR(10),
  COMPLEMENTO VARCHAR(50),
  BAIRRO VARCHAR(40),
  CIDADE VARCHAR(40),
  UF VARCHAR(2),
  CEP VARCHAR(8),
  TELEFONES VARCHAR(30),
  FAX VARCHAR(15),
  CELULAR VARCHAR(15),
  EMAIL VARCHAR(80),
  SITE VARCHAR(80),
  DT_CADASTRO TIMESTAMP,
  DT_ALTERACAO TIMESTAMP,
  OBS VARCHAR(80),
  CAMINHO_IMAGEM_LOGO VARCHAR(60),
  PRIMARY KEY (COD_EMP)
);

-- SENHA holds a salted slow hash (libsodium crypto_pwhash_str), never the password; only the
-- login reads it. EMAIL_SENHA is kept encrypted by the secret store; only the mail sender reads
-- it.
CREATE TABLE TUSUARIOS (
  COD_EMPRESA INTEGER NOT NULL,
  COD_USER INTEGER NOT NULL,
  SENHA VARCHAR(255),
  NOME VARCHAR(30),
  APELIDO VARCHAR(30),
  ATIVO VARCHAR(1),
  TIPO_MENU INTEGER,
  ESTILO_MENU INTEGER,
  TIPO_EXIBICAO INTEGER,
  COR_BARRA_SUPERIOR VARCHAR(15),
  COR_FONTE_BARRA_SUPERIOR VARCHAR(15),
  CFG_PATHPRINTER_PEDIDO VARCHAR(80),
  CFG_PATHPRINTER_NF VARCHAR(80),
  CFG_PATHPRINTER_ETIQUETA VARCHAR(80),
  CFG_PATHPRINTER_BOLETO VARCHAR(80),
  PATHPRINTER_ETIQ_CODEBAR_UA VARCHAR(80),
  EMAIL_HOST VARCHAR(250),
  EMAIL_ENDERECO VARCHAR(250),
  EMAIL_SENHA VARCHAR(250),
  EMAIL_PORTA INTEGER,
  EMAIL_CRIPTOGRAFIA VARCHAR(10),
  TIPO_MOVTO_PADRAO INTEGER,
  COD_VEND INTEGER,
  DESC_FORA_LISTA_PERCENT_MAX NUMERIC(15,2),
  EDIT_PRECO_PEDVENDA VARCHAR(1),
  HAB_DIG_PRECO_MENOR_LSTPRC VARCHAR(1),
  HABDESAB_BTEXCLUIR_PEDVENDA VARCHAR(1),
  HAB_VLRZERADO VARCHAR(1),
  HAB_ALTCPG_PEDVDA VARCHAR(1),
  HAB_ALTERACAO_PED_VENDA VARCHAR(1),
  HABVISFIL VARCHAR(1),
  HABVISSUPER VARCHAR(1),
  HAB_FAT_FORAMULTIPLOS_FATOR_PE VARCHAR(1),
  HAB_ADMIN_MORVICREL VARCHAR(1),
  HAB_DESCONTO_DIGITA_NF VARCHAR(1),
  BLOQ_ALT_PD_EMPROCESSO VARCHAR(1),
  BLOQ_ALT_TIPOMOVTO VARCHAR(1),
  HAB_LIB_FAT_TP_MOVTO VARCHAR(1),
  HAB_REABERTURA_PED VARCHAR(1),
  BLOQ_PED_ITEM_N_CONF VARCHAR(1),
  HAB_DESCONTO_TOTAL_PEDIDO VARCHAR(1),
  HAB_ALT_LSTPRC_PEDIDO VARCHAR(1),
  LIBERA_DTMOV_BXAUT VARCHAR(1),
  HAB_VALOR_ZERADO_NF VARCHAR(1),
  HAB_DEF_VENC_PED VARCHAR(1),
  HAB_ALT_COMISSAO_CR VARCHAR(1),
  HAB_CONTROLE_RECALCULO_LSTPRC VARCHAR(1),
  HAB_CONT_RETRO_MES_ATUAL VARCHAR(1),
  BLOQ_CALCULO_FRETE_PED VARCHAR(1),
  DESC_FORA_LISTA VARCHAR(1),
  HAB_ALT_PED_SEP_PRO VARCHAR(1),
  HAB_ALT_SIT_PEDIDO VARCHAR(1),
  HAB_REIMPRESSAO_PED_VENDA VARCHAR(1),
  PRIMARY KEY (COD_EMPRESA, COD_USER)
);

-- The menu catalogue: one row per menu header (ITEM 0) or routine.
CREATE TABLE TMENU (
  SISTEMA VARCHAR(30) NOT NULL,
  MENU INTEGER NOT NULL,
  ITEM INTEGER NOT NULL,
  DESCRICAO VARCHAR(40),
  BPL VARCHAR(40),
  FORMUL VARCHAR(40),
  GERAL VARCHAR(1),
  WEB VARCHAR(1),
  USO_WEB VARCHAR(1),
  ROTINA_VISIVEL VARCHAR(1),
  USO_ERP VARCHAR(1),
  PRODUTO INTEGER,
  PRIMARY KEY (SISTEMA, MENU, ITEM)
);

-- The routines a user holds in a company, with the three record actions.
CREATE TABLE TUSUARIOS_MENU (
  COD_EMPRESA INTEGER NOT NULL,
  COD_USER INTEGER NOT NULL,
  SISTEMA VARCHAR(30) NOT NULL,
  MENU INTEGER NOT NULL,
  ITEM INTEGER NOT NULL,
  INCLUIR VARCHAR(1),
  ALTERAR VARCHAR(1),
  EXCLUIR VARCHAR(1),
  PRODUTO INTEGER,
  PRIMARY KEY (COD_EMPRESA, COD_USER, SISTEMA, MENU, ITEM)
);

-- Branches of a company.
CREATE TABLE TDIVISAO (
  COD_EMP INTEGER NOT NULL,
  COD_DIV INTEGER NOT NULL,
  RAZAO_SOCIAL VARCHAR(60),
  NOME_FANTASIA VARCHAR(60),
  UF VARCHAR(2),
  CNPJ VARCHAR(14),
  IE VARCHAR(20),
  COD_CFO INTEGER,
  HABREG53SINTEGRA VARCHAR(1),
  MATRIZ VARCHAR(1),
  -- 'S': a virtual branch, which gathers the point-of-sale captures of the others and whose
  -- documents the tax processing gives to the head office.
  VIRTUAL CHAR(1),
  FRANQUIA VARCHAR(1),
  TIPO_DATAFISCAL INTEGER,
  CRT INTEGER,
  ENDERECO VARCHAR(50),
  NUMERO VARCHAR(10),
  COMPLEMENTO VARCHAR(50),
  BAIRRO VARCHAR(40),
  CIDADE VARCHAR(40),
  CEP VARCHAR(8),
  TELEFONES VARCHAR(30),
  IE_ST VARCHAR(20),
  -- the state of the substitute taxpayer's registration IE_ST
  UF_ST VARCHAR(2),
  FAX VARCHAR(15),
  EMAIL VARCHAR(80),
  COD_CID_IBGE INTEGER,
  -- 'S': invoices take the PIS and COFINS rates of the branch (ALIQ_PIS, ALIQ_COFINS).
  HAB_PIS_COFINS_POR_FILIAL CHAR(1),
  ALIQ_PIS NUMERIC(9,2),
  ALIQ_COFINS NUMERIC(9,2),
  -- The branch's code in the partners' systems; the price list its replenishment orders take
  -- their prices from (any branch with one puts the purchase orders in replenishment mode); the
  -- integration code of the distribution centre that supplies it.
  COD_DIV_INTEGRACAO VARCHAR(10),
  COD_LSTPRC_REPOSICAO VARCHAR(10),
  COD_CENTRO_DISTRIB_FORN VARCHAR(10),
  -- 'S': the branch's export invoices must carry the indirect-export group.
  VALIDA_EXP_INDIRETA VARCHAR(1),
  -- The branch's own database, for a branch that keeps its books apart: the server ("host" or
  -- "host:port"; on SQLite the file) and the database; the login and password sealed by the
  -- secret store (app::ConexaoDaFilial reads them, app::GravaConexaoDaFilial writes them).
  BD_DATASOURCE VARCHAR(200),
  BD_BASE VARCHAR(100),
  BD_USUARIO VARCHAR(400),
  BD_SENHA VARCHAR(400),
  -- 'S': the company's one default head office, which the EFD Contribuições generation takes.
  MATRIZ_PADRAO VARCHAR(1),
  -- The SPED stock type (0 own stock held, 1 own stock with a third party, 2 a third party's
  -- held) and, for types 1 and 2, the branch the stock is generated under.
  TIPO_ESTOQUE_SPED INTEGER,
  FILIAL_MESTRE_ESTOQUE_SPED INTEGER,
  -- the third party of types 1 (a customer code) and 2 (a supplier code)
  CLI_FORN_ESTOQUE_SPED INTEGER,
  DT_CADASTRO DATE,
  DT_ALTERACAO DATE,
  CELULAR VARCHAR(15),
  SITE VARCHAR(80),
  OBS VARCHAR(80),
  INSCRICAO_MUNICIPAL VARCHAR(20),
  -- the accountant's e-mail
  CONTADOR VARCHAR(80),
  -- ISSQN regime: 0 municipal micro company, 1 estimate, 2 professional society, 3 cooperative,
  -- 4 MEI, 5 ME EPP, 6 none; IND_RAT_ISSQN 0 yes, 1 no
  REGIME_TRIB_ISSQN VARCHAR(2),
  IND_RAT_ISSQN VARCHAR(1),
  CONTRIBUINTE_ICMS VARCHAR(1),
  -- The branch's codes in the manufacturer's system: customer, seller, the replenishment
  -- order's folder, movement type, channel, payment term and form, freight, address, the
  -- payment term's financial index and the tax regime.
  COD_CLI_SAP VARCHAR(10),
  COD_VEND_SAP VARCHAR(10),
  FTP_SINCRON VARCHAR(40),
  COD_TIPO_OP VARCHAR(10),
  COD_CANAL VARCHAR(10),
  COD_PAGTO VARCHAR(10),
  COD_FORMA_PAGTO VARCHAR(10),
  FRETE VARCHAR(3),
  COD_END_SAP VARCHAR(10),
  INDICE_FIN_CPG_SAP NUMERIC(15,4),
  REG_APURACAO_SAP VARCHAR(10),
  PRIMARY KEY (COD_EMP, COD_DIV)
);

-- A branch's tax-substitution registrations in other states, saved with the branch.
CREATE TABLE TDIVISAO_FISCAL (
  COD_EMP INTEGER NOT NULL,
  COD_DIV INTEGER NOT NULL,
  UF VARCHAR(2) NOT NULL,
  IE_ST VARCHAR(20),
  PRIMARY KEY (COD_EMP, COD_DIV, UF)
);

-- Branches a user with HABVISFIL = 'S' may see.
CREATE TABLE TUSUARIOS_VISFILIAL (
  COD_EMP INTEGER NOT NULL,
  COD_USER INTEGER NOT NULL,
  COD_DIV INTEGER NOT NULL,
  PRIMARY KEY (COD_EMP, COD_USER, COD_DIV)
);

-- Sales supervisors whose sellers and customers a user with HABVISSUPER = 'S' may see.
CREATE TABLE TUSUARIOS_VISSUPER (
  COD_EMP INTEGER NOT NULL,
  COD_USER INTEGER NOT NULL,
  COD_SUPVDA INTEGER NOT NULL,
  PRIMARY KEY (COD_EMP, COD_USER, COD_SUPVDA)
);

-- General parameters, one row per company.
CREATE TABLE TPARAMETROS (
  -- 'S': orders blocked by their movement type are not offered to the load compositions.
  OCULTA_PED_BLOQ CHAR(1),
  -- 'S': load composition III also takes finalised orders (any but cancelled, of some value).
  CONSIDERA_PED_FINALIZ_COMPOIII CHAR(1),
  -- 'C': the product search of the order entry is the price lookup; else the stock lookup.
  BUSCA_PRODUTO CHAR(1),
  COD_EMP INTEGER NOT NULL,
  PESQ_TRES_DIGITOS CHAR(1),
  PRESERVA_ULT_PROD_CONSULTADO CHAR(1),
  -- Duplicate customer address: 'S' warn and ask, 'B' block, anything else no check.
  VAL_END_DUP CHAR(1),
  -- Key with which the map page the user opens loads the maps script; never logged.
  API_KEY_GOOGLE_MAPS VARCHAR(100),
  -- Percentage taken off the commission of a discount band on an internal-attendance order.
  DESC_COMISSAO NUMERIC(9,2),
  -- Supplier (COD_FORN) of the payable that books an order's discount as an expense.
  DESPESAS_EXTRAS INTEGER,
  -- 'S': saving an internal movement offers its print.
  IMP_MOVTO_INTERNO CHAR(1),
  -- 'S': an order is finalised only after the partner warehouse returned it; 'S': orders of
  -- the handheld draft movement type ("PED RASCUNHO AFV") may be saved.
  FINALIZA_PED_VENDA_WMS CHAR(1),
  -- 'S': a received entry is processed only after the partner warehouse released it.
  PROC_NF_ENTRADA_WMS CHAR(1),
  HAB_RASCUNHOPED_AFV CHAR(1),
  -- Credit limit a new customer starts with (0 or null: none).
  PARVLRLIMCRDPDR NUMERIC(12,2),
  -- The company's card reconciliation site and stock conference app, opened in the browser
  -- from the main tree.
  URL_CONC_CART VARCHAR(500),
  URL_APP_CONF VARCHAR(500),
  -- 'S': the loaded-goods report's batch search finds closed batches only.
  EXIBE_LOTE_FEC_MERC_CARREG CHAR(1),
  -- 'S': the loaded-goods "Sintético" takes finalised orders only and shows its band layout.
  IMP_NOVO_REPORT CHAR(1),
  -- 'S': the loaded-goods "Sintético II" lists the batch's invoices instead of its orders.
  SOMENTE_NF_SINTII CHAR(1),
  -- The sales force's handhelds are in use: the order list shows its salesperson filter.
  HAB_PDA CHAR(1),
  -- 0: the customer register shows its CEP-search buttons; any other value hides them.
  BUSCA_CEP INTEGER,
  -- Order of the items on the picking lists: 0 sector abbreviation, 1 class, 2 item number,
  -- 3 description (then description); other values add none. 'S': a blank per box under each
  -- item for the box weights.
  TIPO_ORD_ITENS_SEPARACAO INTEGER,
  HAB_MARCACAO_PESO_CAIXAS CHAR(1),
  -- Receivables counters, each the last number used (advanced by db::nextColumnCounterValue):
  -- settlement batches, delivery-load and collection-route receipt batches, cheques received and
  -- settlement codes.
  LOTE_CR INTEGER,
  LOTE_LG INTEGER,
  LOTE_COB INTEGER,
  CHEQUE_ID_CR INTEGER,
  COD_BAIXA_CB INTEGER,
  -- 'S': a collection route is checked even with items the collector did not report on.
  OCORR_COB CHAR(1),
  -- 'S': a delivery load is saved only with its crates counted.
  ROM_QTD_ENG CHAR(1),
  -- Load printout layout, "1" to "8"; 'S': it prints the departure date and time; 'S': the
  -- load's boletos window follows the print.
  TIPO_IMP_ROM CHAR(1),
  ROM_IMP_HORA CHAR(1),
  ROM_BOL_IMP CHAR(1),
  -- The message the union delivery layout of the load printout shows.
  MSG_SIND VARCHAR(200),
  -- 'S': saving a delivery load gives its orders' customers the load's itinerary.
  ATUITICLI CHAR(1),
  -- 'S' or empty: a failed handheld order stops the posting of its capture file.
  HAB_INTERRUP_CAP_ARQPD_AFVTARVO CHAR(1),
  -- Loading conference of open loads: 'S' moves the bar-code label's balance with each reading;
  -- 'S' asks for a bar-code label behind every reading; 'S' lets F10 type a reading's quantity.
  CTRL_SLD_ETQCODEBAR CHAR(1),
  HAB_CODEBAR_CONF_ABE CHAR(1),
  HAB_EDITAR_QTD_CONFABE CHAR(1),
  -- System parameters window: trade name shown, idle minutes allowed, country of the installation
  -- (1 Brazil, 2 Argentina) and the folders of three retail chains' EDI files.
  NOMEFANTASIA VARCHAR(60),
  MINUTOS_INATIVIDADE INTEGER,
  PAIS_EXECUCAO INTEGER,
  DIRARQ_PAO_DE_ACUCAR VARCHAR(250),
  DIRARQ_WALL_MART VARCHAR(250),
  DIRARQ_CARREFOUR VARCHAR(250),
  -- The update server: host, user, password and folder, each sealed by the secret store.
  FTP VARCHAR(250),
  FTP_USUARIO VARCHAR(250),
  FTP_SENHA VARCHAR(250),
  FTP_PASTA VARCHAR(250),
  PRIMARY KEY (COD_EMP)
);

-- Routine-usage log: one row each time a user opens a routine (SP_ERP_AUDITORIA_USUARIOS).
-- DATA is the server's date and time, HORA the workstation's time of day.
CREATE TABLE TAUDITORIA_USUARIOS (
  COD_EMP INTEGER,
  USUARIO VARCHAR(30),
  DATA TIMESTAMP,
  HORA VARCHAR(8),
  ROTINA VARCHAR(200),
  ESTACAO VARCHAR(30)
);
-- The access audit reads one company's usage of a period.
CREATE INDEX TAUDITORIA_USUARIOS_EMPRESA_DATA ON TAUDITORIA_USUARIOS (COD_EMP, DATA);

-- Refused release-password tries in a row, per key of each area's check, and the moment
-- (milliseconds of the check's clock, the server's unless a test sets one) until which the key
-- waits. Kept here so that neither a restart nor another workstation skips the wait.
CREATE TABLE TSENHA_LIBERACAO_RECUSAS (
  CHAVE VARCHAR(120) NOT NULL,
  RECUSAS INTEGER NOT NULL,
  AGUARDA_ATE BIGINT NOT NULL,
  PRIMARY KEY (CHAVE)
);

-- Register change log (PRC_ERP_INSERE_LOG_CADASTRO): who changed which table, from which
-- routine and workstation, with the record's images before and after. Images are kept whole;
-- secret columns never enter them. REGISTRO is the scrambled summary of the record.
CREATE TABLE TLOG_CADASTRO (
  COD_EMP INTEGER,
  ROTINA VARCHAR(50),
  TABELA VARCHAR(50),
  USUARIO VARCHAR(30),
  ESTACAO VARCHAR(50),
  DATA_HORA TIMESTAMP,
  ACAO VARCHAR(30),
  FLASH_ANTERIOR TEXT,
  FLASH_ATUAL TEXT,
  REGISTRO TEXT
);
-- The access audit reads one company's changes of a period.
CREATE INDEX TLOG_CADASTRO_EMPRESA_DATA ON TLOG_CADASTRO (COD_EMP, DATA_HORA);

-- One row per change-log record, holding only its scrambled summary.
CREATE TABLE TMESTREENTRADASAIDA (
  REGISTRO TEXT
);

-- Routines whose step trace is written to the Logs_Desempenho folder (ATIVO = 'S').
CREATE TABLE TDESEMPENHO (
  ROTINA VARCHAR(50) NOT NULL,
  ATIVO VARCHAR(1),
  PRIMARY KEY (ROTINA)
);

-- The products of each company; COD_SISTEMA_EXTERNO is the product's project in the maker's
-- issue tracker (none: the product gets no release news).
CREATE TABLE TSISTEMAS (
  COD_EMP INTEGER NOT NULL,
  COD_SISTEMA INTEGER NOT NULL,
  DESCRICAO VARCHAR(60),
  COD_SISTEMA_EXTERNO INTEGER,
  PRIMARY KEY (COD_EMP, COD_SISTEMA)
);

-- Connections to the maker's services: SENHA_ALTERACOES sealed by the installation's secret
-- store, the other columns scrambled. Never read by a general dataset: only the routine that
-- connects reads them.
CREATE TABLE TCONEXOES_CORVANE (
  ID INTEGER NOT NULL,
  HOST_ALTERACOES VARCHAR(200),
  DATABASE_ALTERACOES VARCHAR(200),
  USUARIO_ALTERACOES VARCHAR(200),
  SENHA_ALTERACOES VARCHAR(200),
  PRIMARY KEY (ID)
);

-- Release news: the day of the last import and the full re-import request (one row).
CREATE TABLE TCONTROLE_NOVIDADES (
  ID INTEGER NOT NULL,
  DATAHORA TIMESTAMP,
  ATUALIZACAO_TOTAL VARCHAR(1),
  PRIMARY KEY (ID)
);

CREATE TABLE TNOVIDADES_VERSOES (
  COD_EMP INTEGER NOT NULL,
  PRODUTO INTEGER NOT NULL,
  VERSAO VARCHAR(30) NOT NULL,
  DATA_LIBERACAO DATE,
  PRIMARY KEY (COD_EMP, PRODUTO, VERSAO)
);

CREATE TABLE TNOVIDADES_TAREFAS (
  COD_EMP INTEGER NOT NULL,
  PRODUTO INTEGER NOT NULL,
  VERSAO VARCHAR(30) NOT NULL,
  ID INTEGER NOT NULL,
  TITULO VARCHAR(255),
  DESCRICAO VARCHAR(1000),
  CAMINHO VARCHAR(500),
  LINK_AUX VARCHAR(500),
  SOLICITANTE VARCHAR(1),
  PRIMARY KEY (COD_EMP, PRODUTO, VERSAO, ID)
);

CREATE TABLE TNOVIDADES_TAREFAS_MODULOS (
  COD_EMP INTEGER NOT NULL,
  PRODUTO INTEGER NOT NULL,
  VERSAO VARCHAR(30) NOT NULL,
  ID_TAREFA INTEGER NOT NULL,
  DESCRICAO VARCHAR(500) NOT NULL,
  PRIMARY KEY (COD_EMP, PRODUTO, VERSAO, ID_TAREFA, DESCRICAO)
);

CREATE TABLE TNOVIDADES_TAREFAS_SUBMODULOS (
  COD_EMP INTEGER NOT NULL,
  PRODUTO INTEGER NOT NULL,
  VERSAO VARCHAR(30) NOT NULL,
  ID_TAREFA INTEGER NOT NULL,
  DESCRICAO VARCHAR(500) NOT NULL,
  PRIMARY KEY (COD_EMP, PRODUTO, VERSAO, ID_TAREFA, DESCRICAO)
);

-- The versions each user has read.
CREATE TABLE TUSUARIOS_LEITURA_VERSOES (
  COD_EMP INTEGER NOT NULL,
  COD_USUARIO INTEGER NOT NULL,
  PRODUTO INTEGER NOT NULL,
  VERSAO VARCHAR(30) NOT NULL,
  PRIMARY KEY (COD_EMP, COD_USUARIO, PRODUTO, VERSAO)
);

-- Users of the mobile applications that work on this database (COD_SIS_WEB 1: the conference
-- app). An access level of 10000 or more holds the app's label-printing profile. SENHA is the
-- upper-case hexadecimal MD5 of the Windows-1252 bytes of the app password, the form the app
-- itself compares: never read into a dataset, a log or a message.
CREATE TABLE TUSUARIOS_SIS_WEB (
  COD_EMPRESA INTEGER NOT NULL,
  COD_USER INTEGER NOT NULL,
  COD_SIS_WEB INTEGER NOT NULL,
  NIVEL_ACESSO INTEGER,
  ATIVO VARCHAR(1),
  -- The app's password as the app compares it: the MD5 of its Windows-1252 bytes in upper-case
  -- hexadecimal (unsalted, the outside app's form); written and read only by the administration
  -- area's app-access rules, never shown.
  SENHA VARCHAR(32),
  PRIMARY KEY (COD_EMPRESA, COD_USER, COD_SIS_WEB)
);
