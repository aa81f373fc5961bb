-- The warehouse's return tables (schema integraitec), as the partner writes them: one master
-- per document with its status and occurrence, and the items with what was processed.
CREATE TABLE integraitec.entradadocsret (
  id BIGINT NOT NULL PRIMARY KEY,
  numnota VARCHAR(10),
  cnpjcliente VARCHAR(20),
  cnpjfilial VARCHAR(20),
  cnpjfornecedor VARCHAR(20),
  cnpjtransportadora VARCHAR(20),
  divisao_nfe VARCHAR(10),
  serie VARCHAR(5),
  subserie VARCHAR(5),
  cfop VARCHAR(8),
  dt_emissao DATE,
  dt_entrada DATE,
  valortotal NUMERIC(15,2),
  obs VARCHAR(2000),
  obslog TEXT,
  usuario_log VARCHAR(50),
  operacao VARCHAR(30),
  dataoperacao TIMESTAMP,
  ipmaquina VARCHAR(50),
  sis_origem SMALLINT,
  sis_destino SMALLINT,
  sis_status SMALLINT,
  sis_erro VARCHAR(2000),
  tipo_ocorr SMALLINT
);
CREATE TABLE integraitec.entradadocsretitens (
  id BIGINT NOT NULL PRIMARY KEY,
  fk_entradadocsret BIGINT NOT NULL,
  produto VARCHAR(30),
  qtdeorigem NUMERIC(15,3),
  qtde NUMERIC(15,3),
  tipo VARCHAR(40),
  valorunitario NUMERIC(15,4)
);
CREATE TABLE integraitec.saidadocsret (
  id BIGINT NOT NULL PRIMARY KEY,
  numnota VARCHAR(10),
  cnpjcliente VARCHAR(20),
  cnpjdestinatario VARCHAR(20),
  cnpjfilial VARCHAR(20),
  cnpjtransportadora VARCHAR(20),
  divisao_nfs VARCHAR(6),
  serie INTEGER,
  dt_emissao DATE,
  valortot NUMERIC(15,2),
  obs VARCHAR(2000),
  usuario_log VARCHAR(50),
  operacao VARCHAR(30),
  dataoperacao TIMESTAMP,
  ipmaquina VARCHAR(50),
  livre01 VARCHAR(256),
  livre04 DOUBLE PRECISION,
  sis_origem SMALLINT,
  sis_destino SMALLINT,
  sis_status SMALLINT,
  sis_erro VARCHAR(2000),
  tipo_ocorr SMALLINT
);
CREATE TABLE integraitec.saidadocsretitens (
  id BIGINT NOT NULL PRIMARY KEY,
  fk_saidadocsret BIGINT NOT NULL,
  produto VARCHAR(30),
  qtde NUMERIC(15,3),
  qtde_processada NUMERIC(15,3),
  resultado VARCHAR(40),
  valorunitario NUMERIC(15,4)
);
