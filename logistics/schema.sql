-- Delivery itineraries of a company; ITNCOD is unique in the whole table.
CREATE TABLE LG_ITINERARIO (
  COD_EMP INTEGER NOT NULL,
  ITNCOD INTEGER NOT NULL,
  ITNDES VARCHAR(50),
  PRIMARY KEY (COD_EMP, ITNCOD)
);
