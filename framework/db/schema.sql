-- Framework tables.

-- Counters of codes and numbers (see counters.h).
CREATE TABLE TARVO_CONTADORES (
  NOME VARCHAR(60) NOT NULL,
  CHAVE VARCHAR(120) NOT NULL,
  VALOR BIGINT NOT NULL,
  PRIMARY KEY (NOME, CHAVE)
);

-- Work locks held by one workstation while it runs a step that must not run twice at once
-- (see named_lock.h). Stands in for the server's advisory locks on engines without them.
CREATE TABLE TARVO_TRAVAS (
  NOME VARCHAR(120) NOT NULL,
  DONO VARCHAR(120) NOT NULL,
  DESDE TIMESTAMP,
  PRIMARY KEY (NOME)
);

-- The schema version the database was last brought up to date to (one row).
CREATE TABLE TARVO_ESQUEMA (
  VERSAO VARCHAR(64) NOT NULL
);

-- The id of the installation's secret key (see installation_secrets.h), recorded by the first
-- workstation that made the key; never the key itself. One row.
CREATE TABLE TARVO_CHAVE_SEGREDOS (
  ID INTEGER NOT NULL,
  ID_CHAVE VARCHAR(64) NOT NULL,
  PRIMARY KEY (ID)
);
