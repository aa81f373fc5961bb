#pragma once

// The rules of the stock sector types register (CE_TIPO_SETORESTOQUE): the company's types,
// searched by description or code, and their save. A new type's code is the highest of the
// whole table plus one (every company's), reserved inside the save; the description is stored
// trimmed and is required; the insert and the last change carry the user and the server's date
// and time.

#include <QString>
#include <QVariantList>

namespace tarvo::db {
class Database;
class Dataset;
} // namespace tarvo::db

namespace tarvo::catalogue {

enum class OpcaoTipoSetor { Descricao, Codigo };

struct ComandoTipoSetor {
    QString sql;
    QVariantList params;
};

// The company's types; `restrito`: those whose description or code equals the text or, with
// `semelhanca`, contains it (case and accents aside). Ordered by the option's column.
ComandoTipoSetor PesquisaTiposSetor(db::Database &db, int empresa, OpcaoTipoSetor opcao,
                                    const QString &texto, bool semelhanca, bool restrito);

// Whether the key may be typed in the search line with the option.
bool aceitaTeclaTipoSetor(OpcaoTipoSetor opcao, QChar key);

// "Descrição do tipo de setor deve ser preenchido(a) !".
QString mensagemDescricaoTipoSetor();

// Saves the row being inserted or altered in `rows` (a dataset over CE_TIPO_SETORESTOQUE) in
// one transaction: the trimmed description, the code and company of a new row, the user's
// stamps. Returns the refusal (a blank description) or empty; the row stays being edited.
QString SalvaTipoSetor(db::Dataset &rows, int empresa, int codUsuario, const QString &usuario,
                       const QString &descricao);

} // namespace tarvo::catalogue
