#pragma once

// The company's Accera settings (VD_PARAM_ACCERA, one row per company) and the sell-out
// file's free-field text per sales movement type (VD_PARAM_ACCERA_MOV_CAMPO_LIVRE). The
// window alters the row; the free-field rows it holds are written in the same transaction.

#include <QList>
#include <QString>

#include <optional>

namespace tarvo::db {
class Database;
}

namespace tarvo::integrations {

struct CampoLivreAccera {
    std::optional<int> tipo; // a sales movement type (VD_TIPOMOVTO.COD_TIPO_OP)
    QString campoLivre;
};

// The save checks when the free field is used ('S'): every problem in one text, empty when
// there is none. Not used ('N' or anything else): nothing is checked.
QString ConfereCampoLivreAccera(const QString &usaCampoLivre, const QString &identificador,
                                const QString &demaisMovimentos,
                                const QList<CampoLivreAccera> &campos);

// The company's free-field rows by movement type.
QList<CampoLivreAccera> LeCamposLivresAccera(db::Database &db, int empresa);

// Replaces the company's free-field rows by these, inside the caller's transaction (the save
// of the parameter row): a row without a movement type is refused, a type given twice too.
void RegravaCamposLivresAccera(db::Database &db, int empresa,
                               const QList<CampoLivreAccera> &campos);

// Creates the company's row when missing, with these lists and no free field.
void GaranteParametrosAccera(db::Database &db, int empresa, const QString &venda,
                             const QString &bonificacao, const QString &devolucao,
                             const QString &transferencia);

} // namespace tarvo::integrations
