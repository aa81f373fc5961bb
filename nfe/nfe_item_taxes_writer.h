#pragma once

// The IPI, import tax (II), PIS, COFINS and returned-tax groups of an ordinary invoice item.

#include <QString>

namespace tarvo::nfe {

class ContextoGeracaoNFe;
class LinhaNFe;

// The IPI group; "" when CST_IPI is "XX" or empty.
QString GrupoIPI(const LinhaNFe &l);
// The II group of an import by a branch with imports enabled; else "".
QString GrupoII(const LinhaNFe &l);
// The contents of the PIS and COFINS elements.
QString GrupoPIS(const LinhaNFe &l);
QString GrupoCOFINS(const LinhaNFe &l);
// impostoDevol when the invoice returns earlier NF-e documents and the item returns IPI.
QString GrupoImpostoDevol(const ContextoGeracaoNFe &c);

} // namespace tarvo::nfe
