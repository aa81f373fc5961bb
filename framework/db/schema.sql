-- Framework tables.

-- Counters of codes and numbers (see counters.h).
CREATE TABLE TARVO_CONTADORES (
  NOME VARCHAR(60) NOT NULL,
  CHAVE VARCHAR(120) NOT NULL,
  VALOR BIGINT NOT NULL,
  PRIMARY KEY (NOME, CHAVE)
);
