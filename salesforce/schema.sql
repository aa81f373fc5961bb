-- Handhelds of the sales force.
CREATE TABLE PDAS_PDA (
  COD_EMP INTEGER NOT NULL,
  ID_PDA VARCHAR(5) NOT NULL,
  MODELO VARCHAR(40),
  ATIVO VARCHAR(1),
  FTP_SINCRON VARCHAR(40),
  PRIMARY KEY (COD_EMP, ID_PDA)
);

-- Handheld configuration, one row per company.
CREATE TABLE PDAS_CONFIG (
  COD_EMP INTEGER NOT NULL,
  ID_AUTENTICACAO_CLI VARCHAR(60),
  -- Payment term of the credit counter-entries made from the handhelds.
  COD_PAGTO_CONTRA_PARTIDA_CRED INTEGER,
  PRIMARY KEY (COD_EMP)
);
