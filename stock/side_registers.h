#pragma once

// The stock side registers: product types, packagings, scale sectors (CE_LOCAL) and stock
// sectors. The four work alike and differ only in what SideRegisterInfo says: table, code
// column, routine in the rights catalogue and the texts of their windows.
//
// Codes are numbered per company. The next code never falls below the company's largest code
// plus one and is drawn from a counter inside the saving transaction, so two workstations
// saving at the same moment never store one code twice. The catalogue's registers of the same
// tables number across companies instead (catalogue/side_registers.h); both numberings take
// one lock per code column (framework/app/ry_db_statements.h), so they never meet on a code.

#include <QList>
#include <QPair>
#include <QString>

namespace tarvo::db {
class Database;
class Dataset;
} // namespace tarvo::db

namespace tarvo::stock {

class Tdm_est;

enum class SideRegister { Tipos, Embalagem, Local, SetorEstoque };

struct SideRegisterInfo {
    SideRegister kind;
    QString table;             // CE_TIPOS
    QString codeColumn;        // COD_TIPO
    QString routine;           // caption in the rights catalogue ("Tipos")
    QString className;         // TF_tipos
    QString formName;          // F_tipos
    QString caption;           // ":: Tipos ::"
    QString unitName;          // shown in the status bar ("UF_Tipos")
    QString duplicateMessage;  // "Tipo já cadastrado!"
    QString deleteQuestion;    // "Deseja realmente excluir este registro?"
    bool plainDescriptionEdit; // the description is typed in an unbound upper-case edit
};

const SideRegisterInfo &sideRegisterInfo(SideRegister kind);
QList<SideRegister> sideRegisters();

// The rights catalogue's system of the four routines.
QString sideRegisterSystem(); // "Estoques"

// The stock data module's dataset of the register (tbTipos, tbEmbalagem, tbLocal,
// tbSetorEstoque).
db::Dataset &sideRegisterDataset(Tdm_est &est, SideRegister kind);

// What the window lists: the current company's rows (":EMPRESA_ATUAL") by description.
QString sideRegisterListSql(SideRegister kind);

// The company's largest code plus one, 1 when it has none.
int proximoCodigoRegistroAuxiliar(db::Database &db, SideRegister kind, int company);

// Whether the company has a row whose description is this one (blanks at the ends aside).
bool descricaoRegistroAuxiliarExiste(db::Database &db, SideRegister kind, int company,
                                     const QString &description);

enum class SaveOutcome { Saved, EmptyDescription, Duplicate };

// Posts the dataset's row, which is being inserted or altered and already holds what was typed
// (DESCRICAO and the register's other columns), in one transaction. A new row is refused when
// the company has the description already; it gets the company's next code. An altered row
// keeps its code and may take another row's description. The description is stored without
// blanks at its ends. Refused: the row stays as it was, being inserted or altered, and nothing
// is written. The user must hold the routine's insert or alter right in the company. Database
// errors reach the caller with the row still being inserted or altered.
SaveOutcome SalvaRegistroAuxiliar(db::Dataset &rows, SideRegister kind, int company, int user);

// Deletes the dataset's current row in one transaction; the user must hold the routine's delete
// right in the company.
void ExcluiRegistroAuxiliar(db::Dataset &rows, SideRegister kind, int company, int user);

// The branches of the company for the stock sectors' branch list: (COD_DIV, "00" + code + "-" +
// name), by code.
QList<QPair<int, QString>> filiaisRegistroAuxiliar(db::Database &db, int company);

} // namespace tarvo::stock
