-- NF-e parameters, one row per branch (NFE_COD_DIV is the COD_DIV of TDIVISAO; the row has no
-- company column). ID_ULT_LOTE is the last NF-e lot id used.
-- The A1 certificate is a PKCS#12 file (PATH_CERTIFICADO_DIGITAL) opened with
-- SENHA_CERTIFICADO_DIGITAL, sealed by the installation's secret store (it must be read back to
-- open the file); only the certificate reader selects that column.
-- URL_STATUS_SERVICO (NF-e) and URL_STATUS_SERVICO_MDFE are the addresses of the authoriser's
-- status services for the branch; while one is empty that service counts as unavailable.
CREATE TABLE NFE_PARAMETROS (
  NFE_COD_DIV INTEGER NOT NULL,
  UF_EMISSAO VARCHAR(2),
  ID_ULT_LOTE INTEGER,
  QTD_NF_LOTE INTEGER,
  PATH_CERTIFICADO_DIGITAL VARCHAR(300),
  SENHA_CERTIFICADO_DIGITAL VARCHAR(250),
  URL_STATUS_SERVICO VARCHAR(300),
  URL_STATUS_SERVICO_MDFE VARCHAR(300),
  PATHXML_NFE VARCHAR(250),
  PATHXML_LOTE_NFE VARCHAR(250),
  PATHXML_STATUS_SERVICO VARCHAR(250),
  PATHXML_DISTRIBUICAONFE VARCHAR(250),
  PATHXML_CANCELAMENTO VARCHAR(250),
  PATHXML_INUTILIZACAO VARCHAR(250),
  PATHXML_CCE VARCHAR(250),
  PATHXML_MDFE VARCHAR(250),
  -- Folder of the full XML of the NF-e the recipient's manifest downloads.
  PATHXML_MANIFESTO VARCHAR(250),
  TIPO_IMP_DANFE INTEGER,
  QTD_VIAS_DANFE INTEGER,
  TIPO_IMP_DAMDFE INTEGER,
  -- MDF-e of the branch: the folders of the authorised documents, the closing events and the
  -- cancellations; the issuer type (1 transport provider, 2 own-cargo carrier) with the
  -- carrier type and RNTRC; the cargo insurance (responsible 1 issuer, 2 contractor, with its
  -- document), the unit of the load's weight (01 kg, 02 t) and the technical responsible of the
  -- issuing system.
  PATHXML_MDFEDISTRIBUICAO VARCHAR(250),
  PATHXML_MDFEENCERRADOS VARCHAR(250),
  PATHXML_MDFECANCELADOS VARCHAR(250),
  MDFE_TIPO_EMITENTE INTEGER,
  MDFE_TIPO_TRANSP INTEGER,
  MDFE_RNTRC VARCHAR(8),
  MDFE_UNID_MEDIDA VARCHAR(2),
  MDFE_RESP_SEG INTEGER,
  MDFE_DOC_RESP_SEG VARCHAR(14),
  MDFE_NOME_SEG VARCHAR(30),
  MDFE_CNPJ_SEG VARCHAR(14),
  MDFE_APOLICE_SEG VARCHAR(20),
  MDFE_AVERBACAO_SEG VARCHAR(40),
  CNPJ_RESP_TEC VARCHAR(14),
  CONTATO_RESP_TEC VARCHAR(60),
  EMAIL_RESP_TEC VARCHAR(60),
  FONE_RESP_TEC VARCHAR(14),
  VELNORA_ATIVA CHAR(1),
  -- 'S': the batch-return query e-mails the day's new notes after each run.
  ENVIA_XML_AUTOMATICO CHAR(1),
  -- Writer switches ('S' on): exit date-time in ide, vehicle group in transp, seller as obsCont,
  -- indPag in detPag, payment means 14 (duplicata mercantil) in detPag.
  DESTACA_DT_SAIDA CHAR(1),
  DESTACA_PLACA_VEICULO CHAR(1),
  INTEGRACAO_PANALINK CHAR(1),
  ENVIA_IND_PAG CHAR(1),
  ENVIA_DUP_MERCANTIL CHAR(1),
  -- Dates from which vDesc is always written in fat, the NT 2018.005 groups are written, and the
  -- effective-ICMS elements are written.
  ENV_DESC TIMESTAMP,
  DATA_NT_2018_005 TIMESTAMP,
  ENV_ICMS_EFETIVO TIMESTAMP,
  -- Velnora portal address and client credential (room for the form the secret store seals).
  URL_WSVELNORA VARCHAR(180),
  ID_AUTENTICACAO_CLI VARCHAR(250),
  TIPO_ARQ_CANCELAMENTO INTEGER,
  -- Approximate taxes on the branch's invoices ('S'), its own figures as an amount per unit (0)
  -- or a rate (1).
  LEI_TRANSPARENCIA CHAR(1),
  TIPO_CALC_TRIB_LEI_TRANSP INTEGER,
  VALOR_TRIB_LEI_TRANSP INTEGER,
  -- DANFE printing: 'N' asks after each printed note; 'N' leaves the issuer's logo, name and
  -- address off; stub recipient 0 code and trade name, else corporate name; the observation's
  -- weight and size; the design switches ('S' on).
  HAB_IMP_AUTOMATICA_DANFE CHAR(1),
  HAB_INFO_FIL_IMPRESSAO CHAR(1),
  TIPO_EXIB_CLI_CANHOTO INTEGER,
  PATH_LOGOTIPO VARCHAR(250),
  NEGRITO_OBS CHAR(1),
  TAM_OBS INTEGER,
  HAB_PADRAO_ENCAIX_DANFE CHAR(1),
  IMP_VOL_PED_VENDA_DANFE CHAR(1),
  NEGRITO_DESCRICAO CHAR(1),
  NEGRITO_QTD CHAR(1),
  NEGRITO_VLR_UNIT CHAR(1),
  DANFE_QUEBRA_LINHA_PRODUTO CHAR(1),
  -- Distribution by e-mail: the DANFE PDF beside the XML ('S'), the branch's outgoing mail
  -- (PASSWORD is kept sealed by the secret store and read by the sender alone), the text added
  -- to every message and the branch's alternative recipient.
  HAB_ENVIO_PDF_DANFE_DISTRIBUICAO CHAR(1),
  HOST VARCHAR(100),
  USUARIO VARCHAR(100),
  PASSWORD VARCHAR(250),
  PORTA_EMAIL INTEGER,
  EMAIL_CRIPTOGRAFIA VARCHAR(10),
  CORPO VARCHAR(250),
  EMAIL_ALTERNATIVO VARCHAR(100),
  -- The parameters window's settings: the van-sales certificate ("ARQUIVO|path|password", the
  -- password part sealed by the secret store), the DANFE switches and font sizes, the
  -- transparency-law and poverty-fund captions, the NFC-e security code (sealed) and its id,
  -- and the version of the window's data.
  PATH_CERTIFICADO_DIGITAL_ARQUIVO VARCHAR(500),
  IMP_LOTE_CODEBAR CHAR(1),
  DANFE_IMP_LOTE_VALIDADE CHAR(1),
  IMP_END_ENTREGA_OBS_DANFE CHAR(1),
  TAM_DESCRICAO VARCHAR(1),
  TAM_QTD VARCHAR(1),
  TAM_VLR_UNIT VARCHAR(1),
  ESPACAMENTO_ITENS VARCHAR(1),
  IMP_MOTORISTA_DANFE CHAR(1),
  IMP_COND_PAGTO_DANFE CHAR(1),
  IMP_VENDEDOR_DANFE CHAR(1),
  IMP_ITEM_TRIB_LEI_TRANSP INTEGER,
  DESCRICAO_TRIB_LEI_TRANSP VARCHAR(45),
  TIPO_CALC_FCP INTEGER,
  DESCRICAO_FCP VARCHAR(45),
  NFCE_CSC VARCHAR(250),
  NFCE_CSC_ID VARCHAR(6),
  VERSAO_DADOS VARCHAR(6),
  PRIMARY KEY (NFE_COD_DIV)
);

-- People authorised to download the branch's NF-e XML files: DOC a CPF (11 digits) or a CNPJ
-- (14), DESCRICAO the person responsible.
CREATE TABLE NFE_AUTORIZACAO (
  COD_EMP INTEGER NOT NULL,
  COD_DIV INTEGER NOT NULL,
  DOC VARCHAR(14) NOT NULL,
  DESCRICAO VARCHAR(60),
  PRIMARY KEY (COD_EMP, COD_DIV, DOC)
);

-- Service status and operation modes: TIPO_OPERACAO '1' normal, '2' contingency, '3' SVC
-- contingency; TIPO_OPERACAO_MDFE '1' normal, '2' contingency. One row.
CREATE TABLE NFE_STATUS (
  COD_DIV_PADRAO INTEGER,
  AMBIENTE VARCHAR(1),
  TIPO_OPERACAO VARCHAR(1),
  ENVIA_DADOS_ORIG_DEST CHAR(1),
  AMBIENTE_MDFE VARCHAR(1),
  TIPO_OPERACAO_MDFE VARCHAR(1),
  TIMEOUT_SERVICO INTEGER
);

-- Invoices posted to the Velnora portal, one row per posting. COD_INTEGRACAO is generated by
-- the program (the table's largest plus one, reserved through the counters), the same on both
-- engines. INTEGRADO 'S' when the portal took the posting, 'N' to post it again.
CREATE TABLE NF_VELNORA (
  COD_INTEGRACAO INTEGER NOT NULL,
  COD_DIV INTEGER,
  STATUS VARCHAR(1),
  CNPJ VARCHAR(14),
  NF INTEGER,
  SERIE VARCHAR(3),
  DT_EMISSAO TIMESTAMP,
  DT_SAIDA TIMESTAMP,
  TIPO_OPER VARCHAR(1),
  CHAVEACESSO VARCHAR(50),
  PROTOCOLO VARCHAR(30),
  JUSTIFICATIVA VARCHAR(255),
  RAZAO_SOCIAL_EMIT VARCHAR(50),
  UF_EMIT VARCHAR(2),
  CNPJ_DEST VARCHAR(14),
  RAZAO_SOCIAL_DEST VARCHAR(50),
  UF_DEST VARCHAR(2),
  VBC NUMERIC(12,2),
  VICMS NUMERIC(12,2),
  VBCST NUMERIC(12,2),
  VST NUMERIC(12,2),
  VPROD NUMERIC(12,2),
  VFRETE NUMERIC(12,2),
  VSEG NUMERIC(12,2),
  VDESC NUMERIC(12,2),
  VII NUMERIC(12,2),
  VIPI NUMERIC(12,2),
  VPIS NUMERIC(12,2),
  VCOFINS NUMERIC(12,2),
  VOUTRO NUMERIC(12,2),
  VNF NUMERIC(12,2),
  DT_HORA TIMESTAMP,
  USUARIO VARCHAR(30),
  NUM_NF_INU_INICIO INTEGER,
  NUM_NF_INU_FINAL INTEGER,
  DIRETORIO_ARQ_XML VARCHAR(1000),
  TAMANHO_ARQ_KB NUMERIC(10,3),
  INTEGRADO VARCHAR(1),
  COD_EMP INTEGER,
  PRIMARY KEY (COD_INTEGRACAO)
);
CREATE INDEX NF_VELNORA_PENDENTES ON NF_VELNORA (COD_EMP, TIPO_OPER, INTEGRADO);

-- Correction letters (CC-e) of authorised NF-e: CCE_NRO_CORRECAO is the event's sequence, 1 to
-- 20 per access key; CCE_CSTAT 135 registered (null or any other: pending, which blocks new
-- letters of the key). XML_RESPOSTA keeps the processed event (procEventoNFe).
CREATE TABLE NFE_CARTA_CORRECAO (
  COD_EMP INTEGER NOT NULL,
  COD_DIV INTEGER NOT NULL,
  COD_LANC INTEGER NOT NULL,
  CCE_NRO_CORRECAO INTEGER NOT NULL,
  NF INTEGER,
  SERIE VARCHAR(3),
  DATA TIMESTAMP,
  NFE_CHAVEACESSO VARCHAR(50),
  NOME_USER_CADASTRO VARCHAR(30),
  COD_USER_CADASTRO INTEGER,
  DT_CADASTRO TIMESTAMP,
  CCE_CSTAT INTEGER,
  CCE_MSG_RESULTADO VARCHAR(250),
  CCE_TEXTO_CORRECAO VARCHAR(1000),
  CCE_DATA_CORRECAO TIMESTAMP,
  CCE_NRO_PROTOCOLO VARCHAR(20),
  CCE_DH_PROTOCOLO VARCHAR(30),
  CCE_EMAIL_FLAG INTEGER,
  CCE_SIGLAWS VARCHAR(5),
  CCE_TIPOAMBIENTE INTEGER,
  CCE_VERSAO VARCHAR(5),
  CCE_TEXTO_ACENTUADO INTEGER,
  XML_RESPOSTA TEXT,
  PRIMARY KEY (COD_EMP, COD_DIV, COD_LANC, CCE_NRO_CORRECAO)
);
-- The letters of a key, for its next sequence.
CREATE INDEX NFE_CARTA_CORRECAO_CHAVE ON NFE_CARTA_CORRECAO (COD_EMP, NFE_CHAVEACESSO);

-- NF-e issued against the company's branches, as the national distribution gave them (the
-- recipient's manifest). ID_MANIFESTO comes from the counter "NF_MANIFESTO"; one row per
-- company and access key. MANIFESTACAO 'S' once the recipient manifested it, DOWNLOAD 'S'
-- once its full XML is kept; IGNORADA 'S' hides it from the list.
CREATE TABLE NF_MANIFESTO (
  ID_MANIFESTO INTEGER NOT NULL,
  COD_EMP INTEGER NOT NULL,
  COD_DIV INTEGER NOT NULL,
  NF INTEGER,
  SERIE VARCHAR(3),
  CNPJ VARCHAR(20),
  NOME VARCHAR(100),
  EMISSAO TIMESTAMP,
  VALOR NUMERIC(15,2),
  TIPO VARCHAR(20),
  SITUACAO VARCHAR(20),
  CHAVE_ACESSO VARCHAR(44) NOT NULL,
  IE VARCHAR(20),
  PROTOCOLO VARCHAR(30),
  DATA_REC TIMESTAMP,
  MANIFESTACAO CHAR(1),
  TIPO_MANIFESTACAO VARCHAR(100),
  USUARIO_MANIFESTACAO VARCHAR(60),
  DATA_MANIFESTACAO TIMESTAMP,
  DOWNLOAD CHAR(1),
  USUARIO_DOWNLOAD VARCHAR(60),
  DATA_DOWNLOAD TIMESTAMP,
  AMBIENTE CHAR(1),
  NSU BIGINT,
  VISIVEL CHAR(1),
  IGNORADA CHAR(1),
  IGNORADA_USUARIO VARCHAR(60),
  IGNORADA_DATAHORA TIMESTAMP,
  RECUPERADA_USUARIO VARCHAR(60),
  RECUPERADA_DATAHORA TIMESTAMP,
  PRIMARY KEY (ID_MANIFESTO)
);
CREATE UNIQUE INDEX NF_MANIFESTO_CHAVE ON NF_MANIFESTO (COD_EMP, CHAVE_ACESSO);
CREATE INDEX NF_MANIFESTO_EMISSAO ON NF_MANIFESTO (COD_EMP, COD_DIV, EMISSAO);

-- NF-e number ranges voided at the tax authority, per branch and series. A range is reserved
-- (INUT_SITUACAO 'R') under the lock of the branch's NF_CFG_P row before the request goes out,
-- so the invoice-number allocator never gives one of its numbers; the authority's grant
-- confirms it ('C'), any other answer deletes it. INUT_INICIO and INUT_FIM are the typed
-- numbers as integers, for the comparisons; the key refuses a range stored twice.
CREATE TABLE NF_INUTILIZACAO_DADOS (
  INUT_COD_EMP INTEGER NOT NULL,
  INUT_COD_DIV INTEGER NOT NULL,
  INUT_SERIE VARCHAR(3) NOT NULL,
  INUT_INICIO INTEGER NOT NULL,
  INUT_FIM INTEGER NOT NULL,
  INUT_SITUACAO CHAR(1) NOT NULL,
  INUT_DADOS_TITCERTIF VARCHAR(400),
  INUT_TIPO_AMBIENTE INTEGER,
  INUT_UF VARCHAR(2),
  INUT_CNPJ VARCHAR(14),
  INUT_ANO VARCHAR(2),
  INUT_MODELO VARCHAR(2),
  INUT_NUM_INICIAL VARCHAR(9),
  INUT_NUM_FINAL VARCHAR(9),
  INUT_JUSTIFICATIVA VARCHAR(255),
  INUT_PROTOCOLO VARCHAR(15),
  INUT_DTHR_PROTOCOLO TIMESTAMP,
  INUT_XML_RETORNO TEXT,
  INUT_COD_USUARIO INTEGER,
  INUT_NOME_USUARIO VARCHAR(30),
  PRIMARY KEY (INUT_COD_EMP, INUT_COD_DIV, INUT_SERIE, INUT_INICIO)
);
