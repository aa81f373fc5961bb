#pragma once

// The warehouse addresses of a company (WMS_WAREHOUSE): free text, matched exactly, unique
// within the company.

#include <QString>

#include <optional>

namespace tarvo::db {
class Database;
}

namespace tarvo::catalogue {

struct GravacaoEnderecoWms {
    int empresa = 0;
    std::optional<int> codInt; // none: a new address
    QString endereco;
    QString obs;
    int usuario = 0;        // checked for the right to include or alter
    QString apelidoUsuario; // written to USUARIO_CAD / USUARIO_ALT
};

struct ResultadoEnderecoWms {
    QString mensagem; // empty: saved
    int codInt = 0;
};

// Saves the address. A blank one is refused with "Informe o Endereço."; one the company already
// has under another code with "Endereço já cadastrado!". A new address starts free (OCUPADO 'N').
// Throws tarvo::Error without the right (menu 6, item 1 of "ZodeZev") and for a text that does
// not fit its column.
ResultadoEnderecoWms GravaEnderecoWms(db::Database &db, const GravacaoEnderecoWms &gravacao);

// Whether the company has exactly that address.
bool EnderecoWmsExiste(db::Database &db, int empresa, const QString &endereco);

} // namespace tarvo::catalogue
