/*
 * Holds the rules the order entry window applies to the related document and to a change of
 * movement type. AvaliaTrocaTipoMovimento() tells whether the user must confirm; once the change
 * goes ahead, AplicaTrocaTipoMovimento() clears the old release and sets the new block in the
 * header record.
 */
#include "sales/acoes_pedido.h"

#include "framework/db/dataset.h"

namespace tarvo::sales {

QString ValidaDocumentoRelacionado(const QString &resposta)
{
    if (resposta.trimmed().size() > kTamanhoMaximoDocumentoRelacionado)
        return QStringLiteral("Número do documento não pode conter mais de 15 caracteres!");
    return QString();
}

std::optional<int> NumeroItemDocumento(const QString &resposta)
{
    bool ok = false;
    // toInt() refuses empty text and "1.5" but accepts a sign, so "-2" gives -2.
    const int numero = resposta.trimmed().toInt(&ok);
    if (!ok)
        return std::nullopt;
    return numero;
}

TrocaTipoMovimento AvaliaTrocaTipoMovimento(int anterior, int atual,
                                            const QString &justificativaLiberacao)
{
    // Compared first, so an unchanged type asks for nothing even when a release is written.
    if (atual == anterior)
        return TrocaTipoMovimento::Nenhuma;
    // A justification made of blanks alone counts as no release.
    return justificativaLiberacao.trimmed().isEmpty() ? TrocaTipoMovimento::Direta
                                                      : TrocaTipoMovimento::Confirmar;
}

QString PerguntaTrocaTipoMovimento()
{
    return QStringLiteral("Pedido possui informações para desbloqueio do tipo\r"
                          "de movimento escolhido anteriormente. Confirma Alteração?");
}

const QStringList &ColunasLiberacaoTipoMovimento()
{
    static const QStringList colunas{
        QStringLiteral("NOME_USER_DESBLOQ_TPMOVTO"), QStringLiteral("DT_DESBLOQ_TPMOVTO"),
        QStringLiteral("COD_USER_DESBLOQ_TPMOVTO"),  QStringLiteral("IP_DESBLOQ_TPMOVTO"),
        QStringLiteral("ESTACAO_DESBLOQ_TPMOVTO"),   QStringLiteral("JUSTIF_DESBLOQ_TPMOVTO")};
    return colunas;
}

QString BloqueioTipoMovimento(const QString &exigeLiberacaoFaturamento)
{
    // Null, blank and a lower-case "s" all give "N".
    return exigeLiberacaoFaturamento.trimmed() == QLatin1String("S") ? QStringLiteral("S")
                                                                     : QStringLiteral("N");
}

QString AplicaTrocaTipoMovimento(db::Dataset &pedido, const QString &exigeLiberacaoFaturamento)
{
    // Changes only the fields; posting the record is left to the caller.
    for (const QString &coluna : ColunasLiberacaoTipoMovimento())
        pedido.FieldByName(coluna).Clear();
    const QString bloqueio = BloqueioTipoMovimento(exigeLiberacaoFaturamento);
    pedido.FieldByName(QStringLiteral("PED_BLOQUEADO_TPMOVTO")).SetValue(bloqueio);
    return bloqueio;
}

} // namespace tarvo::sales
