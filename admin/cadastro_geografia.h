#pragma once

// The states and cities registers. The states (T_ESTADOS) are the whole database's fixed list:
// only their freight per kilogram is kept here. The cities (TCIDADES) are each company's, with
// their IBGE code, country (TPAISES, shared) and default price list; "EX" is a city abroad.

#include "admin/cadastro_usuario.h"

#include <QString>
#include <QVariant>

#include <optional>

namespace tarvo::db {
class Database;
}

namespace tarvo::admin {

app::MenuRoutine DireitoCadastroEstados();
app::MenuRoutine DireitoCadastroCidades();

// Sets the state's freight per kilogram of net weight (null: none), with its audit row.
void GravaFreteEstado(db::Database &db, const QString &sigla, const QVariant &vrFrete,
                      int empresa, const AutorCadastro &autor);

struct CadastroCidade {
    std::optional<int> codCid; // empty: a new city, numbered at the save
    QString descricao;
    QString uf;
    QString codLstPrc;
    QString codIbge; // as typed
    std::optional<int> codPais;
};

// The code of the country "BRASIL" (30 when the list has none).
int CodigoPaisBrasil(db::Database &db);

// What the state and country ask of the city before it is saved: a message to show and
// whether the save stops there; `cidade` takes BRASIL for a Brazilian state with another
// country, and IBGE 9999999 abroad.
struct ConferenciaUFPais {
    QString mensagem;
    bool para = false;
    QString foco; // "COD_IBGE", "COD_PAIS" or "UF" when it stops
};
ConferenciaUFPais ValidaUFPais(db::Database &db, CadastroCidade &cidade);

// Saves the company's city and returns its code (new: the next of the whole table). The
// state and country are conferred first (ValidaUFPais: a stop is thrown, the BRASIL and
// abroad corrections applied); a change to a city that a freight table uses is refused with
// the deletion's message. Throws tarvo::Error with the refusal.
int GravaCidadeCadastro(db::Database &db, const CadastroCidade &cidade, int empresa,
                        const AutorCadastro &autor);

// Deletes the company's city unless a freight table, supplier or customer of the company
// uses it. Throws tarvo::Error with the refusal.
void ExcluiCidadeCadastro(db::Database &db, int empresa, int codCid, const AutorCadastro &autor);

// The countries with their IBGE (BACEN) codes, kept at every start.
void SemeiaPaises(db::Database &db);

} // namespace tarvo::admin
