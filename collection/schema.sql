-- Collection banks and wallets of a company.

CREATE TABLE CB_BANCOB (
  COD_EMP INTEGER NOT NULL,
  COD_BAN VARCHAR(3) NOT NULL,
  NOME VARCHAR(30),
  PRIMARY KEY (COD_EMP, COD_BAN)
);

CREATE TABLE CB_CARCOB (
  COD_EMP INTEGER NOT NULL,
  COD_BAN VARCHAR(3) NOT NULL,
  COD_CAR VARCHAR(3) NOT NULL,
  DESCRICAO VARCHAR(40),
  AGENCIA VARCHAR(15),
  CONTACORRENTE VARCHAR(25),
  TIPO_IMPRESSAO VARCHAR(20),
  -- Boleto issuing cost of the wallet: boletos of VLR_MINCUSEMI or less are charged
  -- VLR_CUSEMIBOL; they take precedence over the payment condition's costs.
  VLR_MINCUSEMI NUMERIC(15,5),
  VLR_CUSEMIBOL NUMERIC(15,5),
  PRIMARY KEY (COD_EMP, COD_BAN, COD_CAR)
);

-- Collection routes: one round of a salesman collecting instalments (ROMID). SITUACAO as on
-- the delivery loads: '0' open, '1' in progress, '2' closed and confirmed, '3' settled in batch.
CREATE TABLE CR_ROMANEIO (
  COD_EMP INTEGER NOT NULL,
  ROMID INTEGER NOT NULL,
  DATA TIMESTAMP,
  SITUACAO CHAR(1),
  COD_VEND INTEGER,
  PRIMARY KEY (COD_EMP, ROMID)
);

-- The instalments a collection route goes to collect (COD_PED the receivable title).
CREATE TABLE CR_ROMANEIO_ITENS (
  COD_EMP INTEGER NOT NULL,
  ROMID INTEGER NOT NULL,
  COD_FIL INTEGER NOT NULL,
  COD_PED INTEGER NOT NULL,
  TIPO_DOCTO CHAR(4) NOT NULL,
  SERIE VARCHAR(3) NOT NULL,
  PARCELA INTEGER NOT NULL,
  PRIMARY KEY (COD_EMP, ROMID, COD_FIL, COD_PED, TIPO_DOCTO, SERIE, PARCELA)
);
