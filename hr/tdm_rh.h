#pragma once

// The personnel data modules. Tdm_RH holds the lists the employee register and the position
// and sector windows share (positions, sectors, the histories of one employee, its notes);
// TdmDeptoPessoal the department-personnel lists (employees, expense types, the sheet, the
// orders of an employee's customer account). Each list is one dataset over the current
// company's rows; writes go through the rules (colaboradores.h, cargos_setores.h,
// depto_pessoal.h), never through these datasets.

#include "framework/db/dataset.h"

class QObject;

namespace tarvo::db {
class Database;
}

namespace tarvo::hr {

class Tdm_RH {
public:
    explicit Tdm_RH(db::Database &db);

    // The company's positions and sectors, by name.
    void AbreCargos(int empresa);
    void AbreSetores(int empresa);

    db::Dataset adodtsCargos;
    db::Dataset adodtsSetores;
};

// Makes the program's module (dm_RH) on the connection and keeps it with `owner` (the main
// window); nullptr from dmRH before it is made and after it is destroyed.
Tdm_RH &CriaDmRH(db::Database &connection, QObject &owner);
Tdm_RH *dmRH();

class TdmDeptoPessoal {
public:
    explicit TdmDeptoPessoal(db::Database &db);

    void AbreColaboradores(int empresa);
    void AbreTiposDespesa(int empresa);
    // The sheet of one employee (see PesquisaFicha); company 0 leaves it empty.
    void AbreFicha(int empresa, int filial, int colaborador, int status, const QDate &de,
                   const QDate &ate);

    // The orders of the employee's customer account (see PedidosDoColaborador).
    void AbrePedidos(int empresa, int filial, int codCli, const QDate &de, const QDate &ate,
                     const QString &status);

    db::Dataset cdsColaborador;
    db::Dataset cdsTipoDesp;
    db::Dataset cdsFichaFinanc;
    db::Dataset sqlqryColabCli;
};

} // namespace tarvo::hr
