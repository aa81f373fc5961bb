#include "nfe/liberacao_nf_falha.h"

#include "framework/db/db_error.h"

namespace tarvo::nfe {

FalhaLiberacaoNF FalhaDeExcecaoLiberacaoNF(const QString &texto, const std::exception &causa)
{
    if (const auto *banco = dynamic_cast<const db::DbError *>(&causa)) {
        const QString original = banco->originalMessage();
        return FalhaLiberacaoNF(texto, original.isEmpty() ? banco->message() : original,
                                QStringLiteral("DbError"));
    }
    if (const auto *falha = dynamic_cast<const FalhaLiberacaoNF *>(&causa))
        return FalhaLiberacaoNF(texto, falha->texto(), falha->classe());
    if (dynamic_cast<const ConversionError *>(&causa))
        return FalhaLiberacaoNF(texto, errorMessage(causa), QStringLiteral("ConversionError"));
    if (dynamic_cast<const Error *>(&causa))
        return FalhaLiberacaoNF(texto, errorMessage(causa), QStringLiteral("Error"));
    return FalhaLiberacaoNF(texto, errorMessage(causa), QStringLiteral("std::exception"));
}

} // namespace tarvo::nfe
