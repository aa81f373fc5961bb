#pragma once

// An item's ICMS, IPI, PIS and COFINS as the supplier's document states them, copied into the
// receipt's item: the own-operation credit zeroed where the receiver takes none (deferred or
// substituted ICMS) and kept apart in the "original" fields, the Simples Nacional credit moved
// into the rate and value, and the ST base reduction derived for two groups.

#include "nfe/xml_nfe_proc.h"
#include "receipt/entrada/nfe_entrada_dados.h"

namespace tarvo::receipt {

// The ICMS group's element name: the first child of imposto/ICMS ("ICMS00", "ICMSSN102").
QString GrupoIcmsDoItem(const nfe::proc::TXMLImpostoType &imposto);

// The ICMS fields by the group; a group outside the fifteen known sets no ICMS field.
// `destacaCreditoSN` is the receipt's DestacaCreditoICMSSN "S".
void CopiaIcmsDoDocumento(const nfe::proc::TXMLImpostoType &imposto, const QString &vProd,
                          bool destacaCreditoSN, ItemXMLEntrada &item);
void CopiaIpiDoDocumento(const nfe::proc::TXMLImpostoType &imposto,
                         const nfe::proc::TXMLProdType &prod, ItemXMLEntrada &item);
void CopiaPisCofinsDoDocumento(const nfe::proc::TXMLImpostoType &imposto, ItemXMLEntrada &item);

} // namespace tarvo::receipt
