#include "logistics/regras/nota_do_documento.h"

#include "framework/db/index_lead.h"

namespace tarvo::logistics {

using namespace Qt::StringLiterals;

QString JuncaoNotaDoDocumento(const db::Database &db, const QString &nota,
                              const ColunasDocumento &documento)
{
    const QString n = nota + u'.';
    return n + u"NF = "_s + documento.numero + u" AND "_s + n + u"SERIE = "_s + documento.serie +
           u" AND "_s + n + u"COD_DIV = "_s + documento.filial + u" AND "_s +
           db::columnLeadingNoIndex(db, n + u"COD_EMP"_s) + u" = "_s + documento.empresa +
           u" AND "_s + n + u"NF > 0"_s;
}

} // namespace tarvo::logistics
