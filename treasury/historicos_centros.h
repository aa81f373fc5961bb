#pragma once

// The registers the payables refer to by code: standard histories (TS_HISTORICOPADRAO, numbered
// over the whole table) and cost centres (CP_CUSTOS, company column COD_EMPR). Each save and
// delete checks first and writes in one transaction; a refusal throws tarvo::Error with the
// clerk's message.

#include <QString>

namespace tarvo::db {
class Database;
}

namespace tarvo::treasury {

struct HistoricoPadrao {
    int codEmp = 0;
    int codHist = 0; // 0: a new history, numbered above the highest of any company
    QString descricao, apelido;
};

// "Informe a descrição!", a text longer than its column refused by name; stores upper case and
// returns the code.
int GravaHistoricoPadrao(db::Database &db, const HistoricoPadrao &h);
// The first reference that keeps the history (expense accounts, unprocessed titles, payable
// titles), empty when none.
QString RecusaExclusaoHistorico(db::Database &db, int codEmp, int codHist);
void ExcluiHistoricoPadrao(db::Database &db, int codEmp, int codHist);

struct CentroCusto {
    int codEmp = 0;
    QString codigo;         // as typed: digits only
    QString flagSintAnalit; // "S" synthetic, "A" analytic
    QString descricao, apelido;
};

// The save's refusal and the field to focus ("codigo", "tipo", "descricao"); `tipo` "E" for a
// code already used by the company, else "I".
struct RecusaCentroCusto {
    QString mensagem, campo, tipo = QStringLiteral("I");
    explicit operator bool() const { return !mensagem.isEmpty(); }
};
RecusaCentroCusto ValidaCentroCusto(db::Database &db, const CentroCusto &c, bool novo);
// Checks, then inserts (novo) or updates the company's row of that code.
void GravaCentroCusto(db::Database &db, const CentroCusto &c, bool novo);
// The older register's save: a description only; a new centre (codCustos 0) numbered above the
// highest code of any company, reserved. Returns the code.
int GravaCentroCustoSimples(db::Database &db, int codEmp, int codCustos, const QString &descricao);
// The first reference that keeps the centre (unprocessed titles, payable titles), empty when none.
QString RecusaExclusaoCentroCusto(db::Database &db, int codEmp, int codCustos);
void ExcluiCentroCusto(db::Database &db, int codEmp, int codCustos);

} // namespace tarvo::treasury
