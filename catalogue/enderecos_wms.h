#pragma once

// The warehouse addresses of a company (WMS_WAREHOUSE): free text, matched exactly, unique
// within the company.

#include <QDateTime>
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

struct PRC_ERP_GRAVA_ENDERECO_WMS_Args {
    int PCOD_EMP = 0;
    QString PCOD_ETIQUETA; // the storage unit's label
    QString PENDERECO;     // an address of the company's register
    QDateTime PDATA;       // the server's time of the move
    QString PATIVO;        // "S"
    QString PUSUARIO;      // the user's name
};

// Records the address as the storage unit's current one (its label's ENDERECO), in the caller's
// transaction. The new address becomes occupied ('S'); the one it leaves becomes free ('N') when
// no other label of the company is still there. Both addresses are locked, so two desks moving
// units out of one address leave it right. Throws tarvo::Error for an address the company has
// not registered ("Endereço não cadastrado") or a label it does not have. The date, flag and
// user are the callers'; no column keeps them yet.
void PRC_ERP_GRAVA_ENDERECO_WMS(db::Database &db, const PRC_ERP_GRAVA_ENDERECO_WMS_Args &args);

} // namespace tarvo::catalogue
