#pragma once

// Server routines of the delivery loads.
//
// SP_ERP_ATRIBUIROCORR_ROMLG (@PCOD_EMP, @PROMID, @PCOD_ORM; out @PQTD): the occurrence for
// every document of the load that has none; @PQTD the documents changed.
//
// SP_ERP_CONSPESOBRUTOPESOLIQUIDOPORROMID (@PROMID; out @PPESOBRUTO, @PPESOLIQUIDO): the
// load's weight, Σ QTD × the product's PESO_BRUTO / PESO_LIQ over the items of its orders
// ("PD", items not cancelled) and of its invoices ("NF", by branch, number and series); titles
// weigh nothing. Three decimals.
//
// SP_ERP_COPIA_CARGA_PARA_CARGA (@PROMID, @PROMCOBID): the documents of load @PROMCOBID of the
// same company that load @PROMID does not hold yet (by number, type and series) join @PROMID
// with their branch, kind and note, without occurrence, in @PROMCOBID's sequence order; their
// SEQ continues after @PROMID's highest.
// SP_ERP_COPIA_COB_PARA_CARGA (@PROMID, @PROMCOBID): the same from collection route @PROMCOBID
// (CR_ROMANEIO_ITENS, one document per title whatever its instalments), in branch and number
// order.
//
// The delivery-occurrence statistics (@PCOD_EMP, @PDT_INI, @PDT_FIM, @PTIPO_DATA): the
// company's load documents that carry an occurrence, of the loads whose date lies in the
// period (both days included; @PTIPO_DATA 1 the departure DATHORSAI, 2 the arrival DATHORCHG,
// otherwise the composition DATA), grouped by occurrence DESCRICAO: FREQ the number of loads
// it happened on, SOMAPED the number of documents.
// SP_ERP_CONSOCORR_ENTREGA_PORITINERARIO groups also by ITNDES (the load's itinerary),
// …PORMOTORISTA by the driver's NOME, …PORVEICULO by the vehicle's MODELO,
// …PORVENDEDOR by the order's seller NOME (order documents only), and
// PRC_ERP_CONSOCORR_ENTREGA_TOTAL by nothing more. Rows come ordered by group and occurrence.

namespace tarvo::logistics {

void registerRotinasRomaneio();

} // namespace tarvo::logistics
