#pragma once

// The cash book's small registers: groups of events (CX_GRUPO), the parameters of each branch
// (CX_PARAMETROS) and the posting parameters' delete (CX_PARAMLANCTO). A change of an existing
// row and every delete are written to the audit trail in the change's transaction; a new row is
// not.

#include <QString>
#include <QVariant>

#include <optional>

namespace tarvo::db {
class Database;
}

namespace tarvo::treasury {

struct GrupoCaixa {
    int codEmp = 0;
    int codFil = 1;
    QVariant codGrupo; // null: not typed
    QString descricao;
    int tipo = 0; // 0 simple, 1 transfers, 2 investments
};

// The first refusal of the save, or empty: the code not typed, a text longer than its column,
// a type outside 0-2.
QString RecusaGrupoCaixa(const GrupoCaixa &grupo);
// Inserts the group (`novo`, refused when the key exists) or changes its description and type.
void GravaGrupoCaixa(db::Database &db, const GrupoCaixa &grupo, bool novo,
                     const QString &usuario);
void ExcluiGrupoCaixa(db::Database &db, int company, int codFil, int codGrupo,
                      const QString &usuario);

struct ParametrosFilialCaixa {
    int codEmp = 0;
    int codFil = 0;
    QString codCtaLiqRec;
    QString codCtaLiqPag;
    QString habLancPartidaDobrada = QStringLiteral("N");
    int dtIntegracao = 0; // 0 the movement date, 1 the payment date
};

// How the branch selector names a branch: "001-NOME".
QString NomeFilialCaixa(db::Database &db, int company, int codFil);
// The first refusal, or empty: an event missing or not of the company and branch, a
// double-entry flag other than "S"/"N", an integration date other than 0/1, and for a new row a
// branch that already has its parameters ("Já existe um parâmetro cadastrado para a filial …").
QString RecusaParametrosCaixa(db::Database &db, const ParametrosFilialCaixa &p, bool novo);
void GravaParametrosCaixa(db::Database &db, const ParametrosFilialCaixa &p, bool novo,
                          const QString &usuario);
// Deletes the branch's row only; the events it names stay.
void ExcluiParametrosCaixa(db::Database &db, int company, int codFil, const QString &usuario);

struct ParametroLancamentoCaixa {
    int codEmp = 0;
    std::optional<int> codParam; // empty: a new row
    int codFil = 0;
    QString tipoDocto;
    int codFpg = 0;
    int codPort = 0;
    QString descricao;
};

// Saves the row and returns its COD_PARAM; refuses a holder that is not of the row's company and
// branch, and a second row of one company, branch, document type and payment form.
int GravaParametroLancamentoCaixa(db::Database &db, const ParametroLancamentoCaixa &p,
                                  const QString &usuario);
// Deletes the posting parameter only; its document type, payment form and holder stay.
void ExcluiParametroLancamentoCaixa(db::Database &db, int company, int codParam,
                                    const QString &usuario);

} // namespace tarvo::treasury
