#pragma once

// Saving a branch's bar-code parameters (LG_CODEBAR_PARAM) with its pallet and forklift tares:
// the defaults of a new row, the checks before the save, and the one transaction that writes
// the row, its release passwords and both tare lists, so a refused row leaves no tare behind.

#include "catalogue/tdm_codebar.h"

#include <QList>
#include <QString>
#include <QVariantMap>

#include <optional>

namespace tarvo::db {
class Database;
}

namespace tarvo::catalogue {

// The values a new row starts with (the others stay null; a null flag reads as 'N').
QVariantMap PadroesParametrosCodeBar();

struct TaraCodeBar {
    QString nome; // TIPO of a pallet, DESCRICAO of a forklift
    double peso = 0;
};

struct GravacaoParametrosCodeBar {
    int empresa = 0;
    std::optional<int> filial;
    bool novo = true;
    // Column → value for the row's other columns (not the key, the passwords nor the audit
    // columns); a name the table lacks, or a text that does not fit, refuses the save.
    QVariantMap valores;
    // What was typed; empty keeps the stored password.
    QString senhaLimparProdPed;
    QString senhaLibItemConfLote;
    // The branch's whole lists, which replace what it had.
    QList<TaraCodeBar> pallets;
    QList<TaraCodeBar> empilhadeiras;
    int usuario = 0;          // checked for the right to include or alter
    QString apelidoUsuario;   // written to USUARIO_CAD / USUARIO_ALT
};

// Where a refusal sends the window's focus.
enum class CampoParametrosCodeBar { Nenhum, Filial, SenhaLimparProdPed };

struct RecusaParametrosCodeBar {
    QString mensagem; // empty: saved
    CampoParametrosCodeBar campo = CampoParametrosCodeBar::Nenhum;
};

// Checks and saves. Returns the refusal of a missing branch ("Informe a Filial.") or of a
// missing clearing password ("Informe a senha para a limpeza de peso - Conf. Peso Produto x
// Pedido"); throws tarvo::Error without the right (menu 1, item 2 of "ZodeZev"), for a value that
// does not fit its column, and the database's error when the write fails (nothing written).
RecusaParametrosCodeBar GravaParametrosCodeBar(db::Database &db,
                                               const GravacaoParametrosCodeBar &gravacao);

// Deletes the branch's row with its tares, after checking the right to delete.
void ExcluiParametrosCodeBar(db::Database &db, int empresa, int filial, int usuario);

// Older versions kept the two release passwords scrambled: each such value becomes the hash of
// its unscrambled text, once, when the database is brought up to date.
void ConverteSenhasCodeBarLegadas(db::Database &db);

} // namespace tarvo::catalogue
