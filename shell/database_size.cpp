#include "shell/database_size.h"

#include "framework/core/format_float.h"
#include "framework/core/messages.h"
#include "framework/db/database.h"

#include <exception>

namespace tarvo::shell {

double TamanhoBancoGB(db::Database &db)
{
    const QVariant bytes = db.scalar(db.dialect().databaseSizeSql());
    return bytes.toDouble() / 1024.0 / 1000000.0;
}

void VerificaTamanhoBanco(db::Database &db, double editionLimitGb)
{
    if (editionLimitGb <= 0 || !db.isOpen())
        return;
    try {
        const double size = TamanhoBancoGB(db);
        if (size > editionLimitGb - 2)
            TRyMessage::ShowError(
                QStringLiteral("O tamanho do Banco de Dados está próximo do limite referente "
                               "versão suportada pelo SQL Server Express de 10GB. Comunicar "
                               "Suporte Técnico, tamanho atual: ") +
                formatFloat(QStringLiteral("#,##0.0000"), size) + QStringLiteral("GB"));
    } catch (const std::exception &e) {
        TRyMessage::ShowError(QStringLiteral("Erro ao pesquisar alocação do banco de dados. "
                                             "Comunicar Suporte Técnico. Msg Original: ") +
                              QString::fromUtf8(e.what()));
    }
}

} // namespace tarvo::shell
