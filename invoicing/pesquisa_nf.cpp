#include "invoicing/pesquisa_nf.h"

#include "framework/db/database.h"

namespace tarvo::invoicing {

using namespace Qt::StringLiterals;

std::optional<RecusaNf> ValidaPesquisaNF(const PesquisaNf &p, bool paginaChave)
{
    const auto recusa = [](const QString &t) { return RecusaNf{t, QLatin1Char('I')}; };
    if (p.filial <= 0)
        return recusa(u"Informe a Filial"_s);
    if (paginaChave) {
        if (p.chave.trimmed().isEmpty())
            return recusa(u"Informe o número da chave de acesso"_s);
        return std::nullopt;
    }
    if (p.numero.trimmed().isEmpty())
        return recusa(u"Informe o número do documento"_s);
    if (p.serie.trimmed().isEmpty())
        return recusa(u"Informe a Série"_s);
    return std::nullopt;
}

std::optional<int> LocalizaNotaPesquisada(db::Database &db, int empresa, const PesquisaNf &p)
{
    if (p.filial <= 0)
        return std::nullopt;
    if (p.tipo == u"CA"_s) {
        if (p.chave.trimmed().isEmpty())
            return std::nullopt;
        // By the key's own index, the company as an expression on both engines: never analysed,
        // any index led by the company looks as cheap on PostgreSQL, and SQLite takes the one
        // that holds the company's entries in COD_LANC's order to skip the sort.
        return db
            .scalar(u"SELECT COD_LANC FROM NF_LANC WHERE COD_EMP + 0 = ? AND NFE_CHAVEACESSO = ?"
                    " ORDER BY COD_LANC LIMIT 1"_s,
                    {empresa, p.chave.trimmed()})
            .toInt();
    }
    if (p.tipo != u"NF"_s || p.serie.trimmed().isEmpty())
        return std::nullopt;
    bool ok = false;
    const int numero = p.numero.trimmed().toInt(&ok);
    if (!ok || numero == 0)
        return std::nullopt;
    return CodLancDaNota(db, empresa, p.filial, numero, p.serie);
}

} // namespace tarvo::invoicing
