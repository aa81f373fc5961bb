#pragma once

// The checks a keyed stock movement (TF_movim_est) runs on what identifies its document: the
// electronic access key against the header (ValidaChaveAcesso, before a save) and the boleto's
// digitable line the clerk confirms in the "Boleto Anexo" panel. Each returns the refusal, an
// information message the window shows, or nothing when the text passes.

#include "receipt/entrada/nfe_entrada_dados.h"

#include <QDate>
#include <QString>

#include <optional>

namespace tarvo::db {
class Database;
}

namespace tarvo::receipt {

// The header's CHAVE_FISCAL_ELETRONICA (ChaveAcesso) against its MODELO, the issuer's state
// (ufParceiro, read again from the partner's record of `empresa` while an existing movement is
// altered), the issue month (DtEmissao), CNPJ_FORN (an 11-character CPF as "000" + CPF from
// 1 October 2018, by `hoje`, the workstation's date), the series and the number (NF), each at
// the widths of the NF-e key, and the key's check digit. Only model "55" carries a key.
std::optional<QString> ValidaChaveAcesso(db::Database &db, int empresa,
                                         const CabecalhoXMLEntrada &cabecalho,
                                         QString &ufParceiro, bool alterando, const QDate &hoje);

// The digitable line as the panel's edit holds it: four blocks of eleven digits. Shorter (once
// trimmed, 43 characters or fewer) or with a blank inside a block it is refused with the
// user's name; a bank's line (not starting with "8") must also carry its barcode's check
// digit at the fifth position.
std::optional<QString> ConfereLinhaDigitavelBoleto(const QString &texto, const QString &usuario);

} // namespace tarvo::receipt
