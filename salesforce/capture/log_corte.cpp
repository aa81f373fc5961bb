/*
 * Writes the text log of a single automatic stock cut. The target folder is resolved first and
 * created if absent; any failure there is rethrown under one message before a line is written. The
 * lines are then assembled and passed to the shared log writer, which gives back the path returned
 * here.
 */
#include "salesforce/capture/log_corte.h"

#include "framework/app/step_log.h"
#include "framework/core/errors.h"
#include "framework/core/pasta_gravada.h"

#include <QDir>
#include <QFileInfo>

namespace tarvo::salesforce {

QString GravaLogCorte(const LogCorte &log)
{
    // Fixed once, so the printed date and the moment passed to the writer are the same instant
    // even when the caller gave none.
    const QDateTime quando = log.quando.isValid() ? log.quando : QDateTime::currentDateTime();
    const QString ajuste = QStringLiteral("ORIGEM_ARQUIVO");
    QString pasta;
    try {
        // Refused before a path is built from it; the throw lands in the catch below and gets the
        // same prefix as a failed mkdir.
        if (PastaGravada(log.origemArquivo, ajuste).isEmpty())
            throw Error(QStringLiteral("%1 não informada.").arg(ajuste));
        pasta =
            CaminhoPastaGravada(log.origemArquivo, QStringLiteral("LogsCaptura/LogsCorte"), ajuste);
        // One level only: the capture's own log folder must be there.
        if (!QFileInfo(pasta).isDir() && !QDir().mkdir(pasta))
            throw Error(QStringLiteral("Não foi possível criar a pasta %1.")
                            .arg(QDir::toNativeSeparators(pasta)));
    } catch (const std::exception &e) {
        throw Error(QStringLiteral("Erro ao criar diretório de LOG para Corte Automático, LOG não "
                                   "será criado. Msg Orig.: ") +
                    errorMessage(e));
    }
    const CorteCaptura &c = log.corte;
    const QStringList linhas = {
        app::LinhaAsteriscosLog(),
        app::LinhaVersaoLog(),
        QStringLiteral("PDA CAPTURA               : ") + log.pda,
        QStringLiteral("TIPO CAPTURA              : ") + log.tipoCaptura,
        QStringLiteral("USUÁRIO CAPTURA           : ") + log.usuario,
        QStringLiteral("DATA/HORA CAPTURA         : ") +
            quando.toString(QStringLiteral("dd/MM/yyyy HH:mm:ss")),
        app::LinhaAsteriscosLog(),
        QStringLiteral("PEDIDO       : %1").arg(c.pedido),
        QStringLiteral("PRODUTO      : %1").arg(c.produto),
        QStringLiteral("ITEM         : %1").arg(c.item),
        QStringLiteral("QUANTIDADE   : ") + c.quantidade,
        app::LinhaAsteriscosLog(),
    };
    // Outside the try, so an error while writing the file keeps its own message, without the
    // folder prefix.
    return app::GravaLogExecucao(pasta, QStringLiteral("Log_Corte_Item_%1_").arg(c.item), linhas,
                                 quando);
}

} // namespace tarvo::salesforce
