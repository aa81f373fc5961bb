#pragma once

// The release of an order whose movement type must be released before invoicing: instead of a
// password, a written justification, recorded in the order header with who released it, when
// (the server's clock) and from which workstation.

#include <QString>

namespace tarvo::db {
class Database;
class Dataset;
struct TRyApplicationContextUserData;
} // namespace tarvo::db

namespace tarvo::sales {

// At least this many characters, blanks at both ends not counted.
constexpr int kTamanhoMinimoJustificativa = 10;

// "Justificativa deve ter mais de 10 caracteres!" when the trimmed text is shorter than the
// minimum; empty when it will do.
QString ValidaJustificativaLiberacao(const QString &justificativa);

// The workstation name as the header keeps it: cut to 30 characters, "Não Definido/Não
// Encontrado" when the name is blank.
QString EstacaoLiberacao(const QString &nomeComputador);

// Writes the release into the current record of the order header dataset (PV_PEDIDO's
// columns): the user's NOME and COD_USER, the server date and time, PED_BLOQUEADO_TPMOVTO 'N',
// the workstation's address and name and the trimmed justification. A record being edited or
// inserted keeps the values for the order's save; a browsed one is edited and posted. Throws
// the justification message when it will not do.
void GravaLiberacaoTipoMovimento(db::Database &db, db::Dataset &pedido,
                                 const db::TRyApplicationContextUserData &usuario,
                                 const QString &justificativa, const QString &enderecoIP,
                                 const QString &nomeComputador);

} // namespace tarvo::sales
