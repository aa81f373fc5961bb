#pragma once

// The rules of the merchandise hierarchy registers: departments (CC_DEPTOS), sections
// (CC_SECAO), categories/locations (CC_LOCAL) and sub-categories (CC_SUBCATEGORIA), each of one
// company and branch; every level below the department is under a department and the levels
// above it.
//
// Codes of departments, sections and categories/locations are 1..999 under their branch and
// parents; left empty on a new row, the first free one is taken when the save runs. Identifiers are unique in the
// company and come from a counter inside the save's transaction, so two workstations never
// share one. Alterations and deletions leave an audit record ("OV"/"VA" images).
//
// The searches, lists and checks read the current company's rows only; the delete checks look
// at every row that points to the level.

#include <QString>
#include <QVariantList>

namespace tarvo::db {
class Database;
}

namespace tarvo::stock {

enum class NivelHierarquia { Secao, Local, SubCategoria, Departamento };

// One row of a level as the window edits it. Parents that a level lacks stay 0.
struct RegistroHierarquia {
    int empresa = 0;
    int id = 0;     // 0 on a new row
    int filial = 0; // COD_DIV; 0: none chosen
    int idDepto = 0; // departments: their own identifier
    int idSecao = 0; // categories/locations and sub-categories
    int idLocal = 0; // sub-categories
    QString codigo;  // as typed; empty: the first free one (not for sub-categories)
    QString descricao;
    QString abrev;
    QString integrarB2B = QStringLiteral("N");
    QString resumoB2B;
};

// The control a refusal points at.
enum class CampoHierarquia { Nenhum, Codigo, Filial, Descricao, Abreviacao, Depto, Secao, Local };

// A refused save or delete: the message, its kind ("I", or "E" for the exhausted codes) and
// the control to focus. Empty message: accepted.
struct RecusaHierarquia {
    QString mensagem;
    QString tipo = QStringLiteral("I");
    CampoHierarquia campo = CampoHierarquia::Nenhum;
    // Parent checks that failed because the chosen row is not under the chosen parents: the
    // window narrows that level's list to the valid choices.
    bool recarregaLista = false;

    bool recusado() const { return !mensagem.isEmpty(); }
};

// Table, identifier column, code column and the unit name the audit records carry.
QString tabelaNivel(NivelHierarquia nivel);
QString colunaIdNivel(NivelHierarquia nivel);
QString colunaCodigoNivel(NivelHierarquia nivel);
// "UF_frmDeptos", "UF_frmSecao", "UF_frmLocal", "UF_frmSubCategoria"
QString rotinaNivel(NivelHierarquia nivel);

// The first code of 1..999 not used by the company's rows of the level under the branch and
// parents (department: none; section: department; category/location: department and section);
// 0 when all are.
int PrimeiroCodigoLivre(db::Database &db, NivelHierarquia nivel, int empresa, int filial,
                        int idDepto, int idSecao = 0);
// The first free department code of the company's branch; 0 when all 999 are used.
int ProximoCodigoDepartamento(db::Database &db, int empresa, int filial);
// The message of the exhausted codes (kind "E").
QString mensagemCodigosEsgotados(NivelHierarquia nivel);

// The branch's name as the branch lookup shows it (TDIVISAO).
QString nomeFilial(db::Database &db, int empresa, int filial);

// The checks run before a save, in the windows' order. `alterando`: the row exists (its id is
// set) and keeps its branch; a row never collides with itself.
RecusaHierarquia ValidaRegistro(db::Database &db, NivelHierarquia nivel,
                                const RegistroHierarquia &registro, bool alterando);

// Validates and writes the row in one transaction (joining an open one). A new row gets its
// identifier, and its first free code when none was typed (refused with the exhausted-codes
// message when none is left); an altered one writes its editable columns (sections and
// categories/locations: description, abbreviation and the B2B fields; sub-categories also
// their parents) and one audit record of the change. The row's id is set on success.
RecusaHierarquia SalvaRegistro(db::Database &db, NivelHierarquia nivel,
                               RegistroHierarquia &registro, bool alterando,
                               const QString &usuario);

// What still points to the row: the message refusing its deletion, or empty.
RecusaHierarquia VerificaExclusao(db::Database &db, NivelHierarquia nivel, int empresa, int id);
// Deletes the row (after VerificaExclusao) and writes the audit record, in one transaction.
// Throws tarvo::Error when the row no longer exists.
void ExcluiRegistro(db::Database &db, NivelHierarquia nivel, int empresa, int id,
                    const QString &usuario);

// --- Searches of the register lists.

// The search options of each level, in the windows' order (radio captions).
QStringList opcoesPesquisa(NivelHierarquia nivel);
// Whether the option searches a number (only digits and '%' may be typed).
bool opcaoNumerica(NivelHierarquia nivel, int opcao);
// Whether the character may be typed in the search line with the option checked.
bool aceitaTeclaPesquisa(NivelHierarquia nivel, int opcao, QChar key);

struct ComandoHierarquia {
    QString sql;
    QVariantList params;
};

// The list of the level joined to its parents (COD_DEPTO, COD_SECAO, COD_LOCAL added), of the
// company only: every row (`todos`), or the rows whose option column equals the text or, with
// `semelhanca` or a typed '%', is like it (case and accents folded).
ComandoHierarquia ComandoLista(db::Database &db, NivelHierarquia nivel, int empresa, int opcao,
                               const QString &texto, bool semelhanca, bool todos);

} // namespace tarvo::stock
