#pragma once

// The activities (TATIVIDADES: customers' business activities, with their codes in two
// manufacturers' classifications) and banks (CB_BANCOB: the banks of boleto parameters and
// collection wallets) registers, each company's own.

#include "admin/cadastro_usuario.h"

#include <QString>

#include <optional>

namespace tarvo::db {
class Database;
}

namespace tarvo::admin {

app::MenuRoutine DireitoCadastroAtividades();
app::MenuRoutine DireitoCadastroBancos();

struct CadastroAtividade {
    std::optional<int> codAtiv; // empty: a new activity (shown as 0), numbered at the save
    QString descricao;
    std::optional<int> codAtivIntgNeogrid;
    std::optional<int> codAtivIntgDori;
};

// Saves the company's activity and returns its code (new: the next of the whole table).
// Throws tarvo::Error with the refusal.
int GravaAtividade(db::Database &db, const CadastroAtividade &atividade, int empresa,
                   const AutorCadastro &autor);
// Deletes it unless a customer of the company has it. Throws tarvo::Error with the refusal.
void ExcluiAtividade(db::Database &db, int empresa, int codAtiv, const AutorCadastro &autor);

struct CadastroBanco {
    QString numeroAnterior; // the number when "Alterar" was pressed; empty for a new bank
    QString codBan;
    QString nome;
    QString bancoFidc = QStringLiteral("N");
};

// Saves the company's bank and returns its number. A number that boleto parameters or
// collection wallets use is not changed; a number is three characters. Throws tarvo::Error.
QString GravaBanco(db::Database &db, const CadastroBanco &banco, int empresa,
                   const AutorCadastro &autor);
// Deletes it unless boleto parameters or wallets of the company use it. Throws tarvo::Error.
void ExcluiBanco(db::Database &db, int empresa, const QString &codBan, const AutorCadastro &autor);

} // namespace tarvo::admin
