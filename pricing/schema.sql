-- Pricing: price lists.

-- Price lists (the columns the shared lists read).
CREATE TABLE VD_LISTAPRECO (
  COD_EMP INTEGER NOT NULL,
  COD_LSTPRC VARCHAR(10) NOT NULL,
  DESCRICAO VARCHAR(40),
  ATIVO CHAR(1),
  PRIMARY KEY (COD_EMP, COD_LSTPRC)
);
