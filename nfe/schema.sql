-- NF-e parameters, one row per branch (NFE_COD_DIV is the COD_DIV of TDIVISAO; the row has no
-- company column). ID_ULT_LOTE is the last NF-e lot id used.
CREATE TABLE NFE_PARAMETROS (
  NFE_COD_DIV INTEGER NOT NULL,
  UF_EMISSAO VARCHAR(2),
  ID_ULT_LOTE INTEGER,
  PATH_CERTIFICADO_DIGITAL VARCHAR(300),
  PRIMARY KEY (NFE_COD_DIV)
);
