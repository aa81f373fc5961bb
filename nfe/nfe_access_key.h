#pragma once

// The NF-e access key and the contingency barcode of the national layout.

#include <QDate>
#include <QString>

namespace tarvo::nfe {

// Modulo 11 over the digits, weights 2 to 9 from the right; a remainder of 0 or 1 gives 0,
// any other 11 minus the remainder.
int DigitoModulo11(const QString &digits);

struct ChaveAcessoNFe {
    QString cNF; // 8 digits
    int cDV = 0;
    QString chave; // 44 digits
};

// cUF(2) AAMM(4) CNPJ(14) mod(2) serie(3) nNF(9) tpEmis(1) cNF(8) cDV(1). Throws Error when a
// part is not digits or does not fit.
ChaveAcessoNFe MontaChaveAcessoNFe(const QString &cUF, const QString &ano, const QString &mes,
                                   const QString &cnpj, const QString &modelo, const QString &serie,
                                   const QString &numero, const QString &tipoEmissao,
                                   const QString &cNF);

// A key's fields at the widths MontaChaveAcessoNFe writes them, in the key's order; a short key
// leaves its last fields short or empty.
struct PartesChaveAcessoNFe {
    QString cUF, ano, mes, cnpj, modelo, serie, numero, tipoEmissao, cNF, cDV;
};
PartesChaveAcessoNFe PartesDaChaveAcessoNFe(const QString &chave);

// MontaChaveAcessoNFe over the fields (cDV aside).
ChaveAcessoNFe MontaChaveAcessoNFe(const PartesChaveAcessoNFe &partes);

// A random 8-digit numeric code other than the invoice number (as 8 digits).
QString SorteiaCodigoNumericoNFe(const QString &numero);

// 36 digits: cUF(2) tpEmis(1) CNPJ(14) vNF in cents(14) own ICMS(1) ST(1) day of issue(2)
// check digit(1, modulo 11). Throws Error when a part does not fit.
QString CodigoBarrasContingenciaNFe(const QString &cUF, int tipoEmissao, const QString &cnpj,
                                    double total, int icmsProprio, int icmsST,
                                    const QDate &emissao);

} // namespace tarvo::nfe
