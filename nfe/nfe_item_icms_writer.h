#pragma once

// The ICMS groups of an ordinary invoice item and its interstate destination group, chosen by
// the issuer's tax regime and the item's tax situation. The values come finished from the item
// row; these writers only select, format and order them.

#include <QString>

namespace tarvo::nfe {

class ContextoGeracaoNFe;
class LinhaNFe;

// The default modBC: "3" for an import by a branch with imports enabled, else "0".
QString RetornaModBCPadrao(const LinhaNFe &l);

// The content of the item's ICMS element; empty when the tax situation has no group.
QString GrupoICMS(ContextoGeracaoNFe &c);

// ICMSUFDest for an interstate sale to a final consumer who does not contribute ICMS; else "".
QString GrupoICMSUFDest(const LinhaNFe &l);

} // namespace tarvo::nfe
