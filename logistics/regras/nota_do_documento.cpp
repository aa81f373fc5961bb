#include "logistics/regras/nota_do_documento.h"

#include "framework/core/errors.h"
#include "framework/db/database.h"
#include "framework/db/index_lead.h"
#include "framework/db/statistics.h"

#include <exception>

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

QString JuncaoPedidoDoDocumento(const db::Database &db, const QString &pedido,
                                const QString &empresa, const QString &codigo)
{
    return pedido + u".COD_PED = "_s + codigo + u" AND "_s +
           db::columnLeadingNoIndex(db, pedido + u".COD_EMP"_s) + u" = "_s + empresa;
}

void ConfereEstatisticasDosCadastros(db::Database &db, const QStringList &cadastros)
{
    if (db.inTransaction())
        return;
    try {
        db::gatherMissingStatistics(db, cadastros);
    } catch (const std::exception &e) {
        qWarning("Estatísticas dos cadastros não atualizadas: %s",
                 qUtf8Printable(errorMessage(e)));
    }
}

} // namespace tarvo::logistics
