-- The product catalogue's own tables. The side registers a product points to (groups, brands,
-- classes, units, makers, types, packaging, sectors) are declared with the product in stock/.

-- Fiscal texts: the fiscal class products and their fiscal lines name by COD_FISCAL. Codes run
-- in one sequence across companies, which the unique index keeps.
CREATE TABLE CE_FISCAL (
  COD_EMP INTEGER NOT NULL,
  COD_FISCAL INTEGER NOT NULL,
  DESCRICAO VARCHAR(250),
  APL_TXT_FIS_TODOS_CLI VARCHAR(1),
  TOT_AUXILIAR VARCHAR(1),
  CFOP_AUX VARCHAR(5),
  ESCRITURACAO_LV_ICMS VARCHAR(1),
  TRIB_ICMS_ECF VARCHAR(2),
  TRIB_ICMS VARCHAR(5),
  PRIMARY KEY (COD_EMP, COD_FISCAL)
);
CREATE UNIQUE INDEX CE_FISCAL_CODIGO ON CE_FISCAL (COD_FISCAL);

-- ICMS situation codes (CST and CSOSN) the tax windows list, in SEQ order.
CREATE TABLE CE_CST (
  COD_CST CHAR(5) NOT NULL,
  DESCRICAO VARCHAR(200),
  SEQ INTEGER,
  PRIMARY KEY (COD_CST)
);
