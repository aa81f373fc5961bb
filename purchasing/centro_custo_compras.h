#pragma once

// The rules of the purchase cost centre register without its window: the composed code, the
// required fields, the chain and duplicate checks, the rule that active cost centres of one
// branch never overlap along the department, section and location chain, the save and the
// deletion. Every read and write is scoped to the company given.

#include <QString>

namespace tarvo::db {
class Database;
}

namespace tarvo::purchasing {

// One cost centre as typed. 0 stands for "none" in the branch and the three levels.
struct CentroCusto {
    int empresa = 0;
    int id = 0; // ID_CENTRO_CUSTO, the reduced code; 0 while none was typed
    bool idInformado = false;
    int filial = 0;
    int depto = 0;
    int secao = 0;
    int local = 0;
    bool ativo = true;
    QString abrev;
    QString codigo; // CENTRO_CUSTO, filled by MontaCodigoCentroCusto
};

enum class CampoCentroCusto { Nenhum, CodReduzido, Filial, Departamento, Secao, Local };

struct RecusaCentroCusto {
    QString mensagem;
    CampoCentroCusto campo = CampoCentroCusto::Nenhum;
    explicit operator bool() const { return !mensagem.isEmpty(); }
};

// One group of the composed code: the value padded on the left with "0" to three characters, a
// longer one cut to its first three, an empty one "000".
QString GrupoCentroCusto(const QString &valor);
// The composed code from the codes of company, branch, department, section and location (empty
// for none): "EEE.FFF.DDD.SSS.LLL"; without a branch the company group and ".000.000.000.000".
QString ComporCodigoCentroCusto(int empresa, int filial, const QString &depto, const QString &secao,
                                const QString &local);
// Fills `centro.codigo` from the levels' codes read from CC_DEPTOS, CC_SECAO and CC_LOCAL.
void MontaCodigoCentroCusto(db::Database &db, CentroCusto &centro);

// Required fields, in the register's order.
RecusaCentroCusto ValidaCentroCusto(const CentroCusto &centro);
// Reduced code in use (inserting), section of another department, location of another section
// (or without a section) and the exact duplicate within the branch, active or not.
RecusaCentroCusto VerificaDuplicidadeCentroCusto(db::Database &db, const CentroCusto &centro,
                                                 bool inserindo);
// For an active cost centre: no other active one of the branch overlaps it along the chain.
RecusaCentroCusto VerificaHierarquiaCentroCusto(db::Database &db, const CentroCusto &centro);

// Whether the company already uses the reduced code.
bool CodigoReduzidoEmUso(db::Database &db, int empresa, int id);

// Checks and writes the cost centre in one transaction, one writer of the company's cost
// centres at a time, so that two workstations cannot store overlapping ones. A refusal writes
// nothing; a database failure throws (rolled back).
RecusaCentroCusto GravaCentroCusto(db::Database &db, CentroCusto &centro, bool inserindo);

// Deletes the company's cost centre unless a requisition line uses it; returns the refusal.
QString ExcluiCentroCusto(db::Database &db, int empresa, int id);

} // namespace tarvo::purchasing
