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

-- ICMS situation codes of the regular regime (CST, without the origin digit) and of the Simples
-- Nacional (CSOSN), with what each asks of a product or fiscal line: 'S' the value is required,
-- 'N' none may be given, empty either. pICMS the ICMS rate, pRedBC the base reduction, pMVAST
-- the MVA or the average burden, pICMSST the ST rate.
CREATE TABLE NF_CST_ICMS (
  CST VARCHAR(3) NOT NULL,
  DESCRICAO VARCHAR(200),
  pICMS CHAR(1),
  pRedBC CHAR(1),
  pMVAST CHAR(1),
  pICMSST CHAR(1),
  PRIMARY KEY (CST)
);

CREATE TABLE NF_CSOSN (
  CST VARCHAR(3) NOT NULL,
  DESCRICAO VARCHAR(200),
  pICMS CHAR(1),
  pRedBC CHAR(1),
  pMVAST CHAR(1),
  pICMSST CHAR(1),
  PRIMARY KEY (CST)
);

-- Situation codes of PIS/COFINS (IMPOSTO 'PIS/COFINS') and IPI (IMPOSTO 'IPI'), one row per
-- direction in which a code may be used (TIPO as TCFO.EST: 'E' entry, 'S' exit).
-- TRIBUTADA 'S': a rate above zero is required; 'N': the rate must be zero; empty: either.
CREATE TABLE NF_CST_PIS_COFINS_IPI (
  IMPOSTO VARCHAR(10) NOT NULL,
  CST VARCHAR(2) NOT NULL,
  TIPO CHAR(1) NOT NULL,
  DESCRICAO VARCHAR(200),
  TRIBUTADA CHAR(1),
  PRIMARY KEY (IMPOSTO, CST, TIPO)
);
