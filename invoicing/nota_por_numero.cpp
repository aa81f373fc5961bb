#include "invoicing/nota_por_numero.h"

#include "framework/db/index_lead.h"

namespace tarvo::invoicing {

using namespace Qt::StringLiterals;

QString CondicaoNotaPorNumero(const db::Database &db, qint64 nf, bool serieAparada,
                              const QString &alias)
{
    const QString a = alias.isEmpty() ? QString() : alias + u'.';
    const QString serie = serieAparada ? u"TRIM("_s + a + u"SERIE) = ?"_s : a + u"SERIE = ?"_s;
    const QString resto = u" = ? AND "_s + a + u"COD_DIV = ? AND "_s + a + u"NF = ? AND "_s + serie;
    if (nf <= 0)
        return a + u"COD_EMP"_s + resto;
    // "0 < NF" implies the index's condition for PostgreSQL; written "NF > 0", SQLite read the
    // series trimmed by the range of the branch's numbers above 0 rather than by the number.
    return db::columnLeadingNoIndex(db, a + u"COD_EMP"_s) + resto + u" AND 0 < "_s + a + u"NF"_s;
}

QString EmpresaNotaPorChave(const db::Database &db, const QString &alias)
{
    return db::columnLeadingNoIndex(db, alias.isEmpty() ? u"COD_EMP"_s : alias + u".COD_EMP"_s);
}

QString FilialNotaPorChave(const db::Database &db, const QString &alias)
{
    return db::columnLeadingNoIndex(db, alias.isEmpty() ? u"COD_DIV"_s : alias + u".COD_DIV"_s);
}

QString CondicaoNotaPorChave(const db::Database &db, const QString &alias)
{
    return EmpresaNotaPorChave(db, alias) + u" = ? AND "_s + FilialNotaPorChave(db, alias) +
           u" = ? AND "_s + (alias.isEmpty() ? QString() : alias + u'.') + u"COD_LANC = ?"_s;
}

QString ValorDaNotaDoVinculo(const db::Database &db, const QString &link, const QString &filial,
                             const QString &expressao)
{
    return u"(SELECT "_s + expressao + u" FROM NF_LANC L WHERE "_s +
           EmpresaNotaPorChave(db, u"L"_s) + u" = "_s + link + u".COD_EMP AND "_s +
           FilialNotaPorChave(db, u"L"_s) + u" = "_s + link + u'.' + filial +
           u" AND L.COD_LANC = "_s + link + u".COD_LANC)"_s;
}

QString NotaVivaDoVinculo(const db::Database &db, const QString &link, const QString &filial)
{
    return ValorDaNotaDoVinculo(db, link, filial, u"COALESCE(L.FLAG, '')"_s) + u" <> 'C'"_s;
}

} // namespace tarvo::invoicing
