#pragma once

// Positions (RH_CARGOS) and sectors (RH_SETORES) of the company, which the employee register
// assigns. Codes are unique over all companies, reserved at the save. Rights: "Departamento
// Pessoal" 1/3 for positions, 1/2 for sectors. Lists show the current company only.

#include "hr/rh_comum.h"

#include "framework/db/row_set.h"

#include <QStringList>

#include <optional>

namespace tarvo::hr {

// The remuneration types, stored by their index: "Mensalísta " 0 … "Por Tarefa " 4.
QStringList TiposRemuneracao();

struct Cargo {
    int codigo = 0; // 0: new, coded at its save
    QString descricao;
    std::optional<double> salarioPiso;
    QString horasTrabalho; // "90:00"
    QString tipoHoras;     // "0" … "4"
};

struct Setor {
    int codigo = 0;
    QString descricao;
};

// ValidaDados: description, floor salary, type; empty hours become "00:00" unless the type is
// "0" («nickname», informe o Total de Horas Mensalísta. ). Names in capitals.
RecusaRH ValidaCargo(Cargo &cargo, const QString &apelido);
// ValidaDadosRH.
RecusaRH ValidaSetor(Setor &setor, const QString &apelido);

// Checks, right checked again, stamps; a new row gets the next code. The refusal of the check
// when it fails (nothing written).
RecusaRH GravaCargo(db::Database &db, Cargo &cargo, const UsuarioRH &quem);
RecusaRH GravaSetor(db::Database &db, Setor &setor, const UsuarioRH &quem);

// True when an employee of any company holds the position (sector).
bool CargoEmUso(db::Database &db, int codigo);
bool SetorEmUso(db::Database &db, int codigo);

// Refused (kind "E") while an employee uses the row; the company's row otherwise deleted.
RecusaRH ExcluiCargo(db::Database &db, int codigo, const UsuarioRH &quem);
RecusaRH ExcluiSetor(db::Database &db, int codigo, const UsuarioRH &quem);

// The company's rows: code or name equal to the text, or containing it (semelhanca); all of
// the company's rows with `todos`. By code (porCodigo) or by name.
db::RowSet PesquisaCargos(db::Database &db, int empresa, bool porCodigo, const QString &texto,
                          bool semelhanca, bool todos);
db::RowSet PesquisaSetores(db::Database &db, int empresa, bool porCodigo, const QString &texto,
                           bool semelhanca, bool todos);

// The same statements, for the windows' lists.
ConsultaRH ConsultaCargos(int empresa, bool porCodigo, const QString &texto, bool semelhanca,
                          bool todos);
ConsultaRH ConsultaSetores(int empresa, bool porCodigo, const QString &texto, bool semelhanca,
                           bool todos);

// The company's position (sector) of that name; nullopt when there is none.
std::optional<Cargo> CargoPorNome(db::Database &db, int empresa, const QString &descricao);
std::optional<Setor> SetorPorNome(db::Database &db, int empresa, const QString &descricao);
std::optional<Cargo> CargoPorCodigo(db::Database &db, int empresa, int codigo);

} // namespace tarvo::hr
