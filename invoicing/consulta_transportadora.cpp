#include "invoicing/consulta_transportadora.h"

#include "framework/db/database.h"
#include "framework/db/text_collation.h"

#include <QSqlQuery>

namespace tarvo::invoicing {

using namespace Qt::StringLiterals;

QList<LinhaConsultaTransp> ConsultaTransportadoras(db::Database &db, int empresa,
                                                   ColunaConsultaTransp coluna,
                                                   const QString &texto, bool semelhanca)
{
    QList<LinhaConsultaTransp> out;
    const QString termo = texto.trimmed().toUpper();
    if (termo.isEmpty())
        return out;
    // The column comes from this fixed list; the text is bound.
    const QString campo = coluna == ColunaConsultaTransp::Cidade  ? u"CIDADE"_s
                          : coluna == ColunaConsultaTransp::Placa ? u"PLACA"_s
                                                                  : u"RAZAO_SOCIAL"_s;
    // The clerk's text matches as typed: its own % and _ are not wildcards.
    QString literal = termo;
    literal.replace(u"\\"_s, u"\\\\"_s).replace(u"%"_s, u"\\%"_s).replace(u"_"_s, u"\\_"_s);
    const QString padrao = (semelhanca ? u"%"_s : QString()) + literal + u"%"_s;
    QSqlQuery q = db.exec(u"SELECT COD_TRANSP, RAZAO_SOCIAL, CNPJ, PLACA, CIDADE, UF, ENDERECO,"
                          " TELEFONE FROM NF_TRANSP WHERE COD_EMP = ? AND UPPER("_s +
                              campo + u") LIKE ? ESCAPE '\\' ORDER BY "_s + campo +
                              db::textCollationClause(db.engine()) + u", COD_TRANSP"_s,
                          {empresa, padrao});
    while (q.next()) {
        LinhaConsultaTransp l;
        l.codigo = q.value(0).toInt();
        l.razaoSocial = q.value(1).toString().trimmed();
        l.cnpj = q.value(2).toString().trimmed();
        l.placa = q.value(3).toString().trimmed();
        l.cidade = q.value(4).toString().trimmed();
        l.uf = q.value(5).toString().trimmed();
        l.endereco = q.value(6).toString().trimmed();
        l.telefone = q.value(7).toString().trimmed();
        out.append(l);
    }
    return out;
}

} // namespace tarvo::invoicing
