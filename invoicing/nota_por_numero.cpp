#include "invoicing/nota_por_numero.h"

#include "framework/db/index_lead.h"

namespace tarvo::invoicing {

using namespace Qt::StringLiterals;

QString CondicaoNotaPorNumero(const db::Database &db, qint64 nf, bool serieAparada)
{
    const QString serie = serieAparada ? u"TRIM(SERIE) = ?"_s : u"SERIE = ?"_s;
    if (nf <= 0)
        return u"COD_EMP = ? AND COD_DIV = ? AND NF = ? AND "_s + serie;
    return db::columnLeadingNoIndex(db, u"COD_EMP"_s) + u" = ? AND COD_DIV = ? AND NF = ? AND "_s +
           serie + u" AND NF > 0"_s;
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
