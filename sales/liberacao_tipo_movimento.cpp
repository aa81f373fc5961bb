/*
 * Records in an order header that its movement-type block was lifted, by whom, when, from where
 * and why. The justification is checked before the dataset is touched, so a refusal leaves the
 * record and its state as they were. The dataset's state on entry then decides whether the change
 * is posted here or left to the caller.
 */
#include "sales/liberacao_tipo_movimento.h"

#include "framework/core/errors.h"
#include "framework/db/database.h"
#include "framework/db/dataset.h"
#include "framework/db/schema.h"
#include "framework/db/ry_application_context.h"
#include "framework/db/server_clock.h"

namespace tarvo::sales {

QString ValidaJustificativaLiberacao(const QString &justificativa)
{
    // Counted after trimming, so padding a short text with blanks does not help: "  abc  " counts
    // as 3.
    if (justificativa.trimmed().size() < kTamanhoMinimoJustificativa)
        return QStringLiteral("Justificativa deve ter mais de 10 caracteres!");
    return {};
}

QString EstacaoLiberacao(const QString &nomeComputador)
{
    const QString nome = nomeComputador.trimmed();
    if (nome.isEmpty())
        return QStringLiteral("Não Definido/Não Encontrado");
    return nome.left(30);
}

void GravaLiberacaoTipoMovimento(db::Database &db, db::Dataset &pedido,
                                 const db::TRyApplicationContextUserData &usuario,
                                 const QString &justificativa, const QString &enderecoIP,
                                 const QString &nomeComputador)
{
    const QString recusa = ValidaJustificativaLiberacao(justificativa);
    if (!recusa.isEmpty())
        throw Error(recusa);
    // Kept as typed: one that does not fit is refused, not cut.
    db::requireFitsColumn(QStringLiteral("PV_PEDIDO"), QStringLiteral("JUSTIF_DESBLOQ_TPMOVTO"),
                          justificativa.trimmed(), QStringLiteral("Justificativa"));
    const QDateTime agora = db::DataHoraServidor(db);
    // Remembered before Edit() changes the state, because the end of the method must know who
    // began the edit.
    const bool navegando = pedido.State() == db::DatasetState::Browse;
    if (navegando)
        pedido.Edit();
    // Names and address are cut to a fixed length, unlike the justification, which is refused when
    // too long.
    pedido.FieldByName(QStringLiteral("NOME_USER_DESBLOQ_TPMOVTO"))
        .SetAsString(usuario.name.left(30));
    pedido.FieldByName(QStringLiteral("DT_DESBLOQ_TPMOVTO")).SetAsDateTime(agora);
    pedido.FieldByName(QStringLiteral("COD_USER_DESBLOQ_TPMOVTO")).SetAsInteger(usuario.userCode);
    pedido.FieldByName(QStringLiteral("PED_BLOQUEADO_TPMOVTO")).SetAsString(QStringLiteral("N"));
    pedido.FieldByName(QStringLiteral("IP_DESBLOQ_TPMOVTO")).SetAsString(enderecoIP.left(50));
    pedido.FieldByName(QStringLiteral("ESTACAO_DESBLOQ_TPMOVTO"))
        .SetAsString(EstacaoLiberacao(nomeComputador));
    pedido.FieldByName(QStringLiteral("JUSTIF_DESBLOQ_TPMOVTO"))
        .SetAsString(justificativa.trimmed());
    // Posting an edit begun by the caller would save an order still being filled in, so only an
    // edit started here is posted.
    if (navegando)
        pedido.Post();
}

} // namespace tarvo::sales
