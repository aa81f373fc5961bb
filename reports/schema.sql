-- The sales reports' own tables and indexes. The period reads by order or delivery date go
-- through the orders' indexes PV_PEDIDO_EMP_DATA and PV_PEDIDO_EMP_ENTREGA.

-- The invoicing report reads a period of payment dates.
CREATE INDEX PV_PEDIDO_EMP_DT_PG ON PV_PEDIDO (COD_EMP, DT_PG);

-- The seller statistics count each seller's active customers.
CREATE INDEX TCLIENTES_EMP_VENDEDOR ON TCLIENTES (COD_EMP, VENDEDOR, ATIVO);
