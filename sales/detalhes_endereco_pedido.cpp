/*
 * Builds the address text of an order and reads the instalments defined for it. The e-commerce
 * reader fills an EnderecoPedido from the database and hands it to the same formatter that takes
 * an address from elsewhere, so the layout is decided in one place.
 */
#include "sales/detalhes_endereco_pedido.h"

#include "framework/db/database.h"

#include <QSqlQuery>

namespace tarvo::sales {

using namespace Qt::StringLiterals;

QString TextoDetalhesEndereco(const EnderecoPedido &e)
{
    QStringList linhas{u"Apelido: "_s + e.apelido,
                       QString(),
                       u"Endereço: "_s + e.endereco + u", nº "_s + e.numero,
                       QString(),
                       u"Bairro: "_s + e.bairro,
                       QString(),
                       u"CEP: "_s + e.cep,
                       QString(),
                       u"Cidade: "_s + e.cidade + u"/"_s + e.uf,
                       QString()};
    // The list ends with an empty entry, so the text ends in a line break unless a complement
    // follows as the last line.
    if (!e.complemento.trimmed().isEmpty())
        linhas << u"Complemento: "_s + e.complemento;
    return linhas.join(u'\n');
}

QString DetalhesEnderecoEcommerce(db::Database &db, int company, int order)
{
    // The left join keeps an address whose city code has no match; the city is then empty and the
    // line reads "Cidade: /SP".
    QSqlQuery q = db.exec(u"SELECT E.ENDERECO, E.NUMERO, E.COMPLEMENTO, E.BAIRRO, E.CEP,"
                          " C.DESCRICAO, E.UF FROM PV_PEDIDO_ENDERECO E"
                          " LEFT JOIN TCIDADES C ON C.COD_EMP = E.COD_EMP AND C.COD_CID = E.CIDADE"
                          " WHERE E.COD_EMP = ? AND E.COD_PED = ?"_s,
                          {company, order});
    // Just the first row is used, and an order without an address row gives an empty text, not an
    // empty layout.
    if (!q.next())
        return QString();
    EnderecoPedido e;
    e.apelido = u"PEDIDO ORIGINADO PELO E-COMMERCE"_s;
    e.endereco = q.value(0).toString().trimmed();
    e.numero = q.value(1).toString().trimmed();
    e.complemento = q.value(2).toString().trimmed();
    e.bairro = q.value(3).toString().trimmed();
    e.cep = q.value(4).toString().trimmed();
    e.cidade = q.value(5).toString().trimmed();
    e.uf = q.value(6).toString().trimmed();
    return TextoDetalhesEndereco(e);
}

db::RowSet ParcelasDefinidasPedido(db::Database &db, int company, int order)
{
    // An instalment whose user is not found is still listed, with NOME null.
    QSqlQuery q = db.exec(u"SELECT P.PARCELA, P.DT_VENCTO, U.NOME, P.DATA FROM PV_PEDIDO_PARCELAS P"
                          " LEFT JOIN TUSUARIOS U ON U.COD_EMPRESA = P.COD_EMP AND"
                          " U.COD_USER = P.USUARIO WHERE P.COD_EMP = ? AND P.COD_PED = ?"
                          " ORDER BY P.PARCELA"_s,
                          {company, order});
    return db::RowSet::fromQuery(q);
}

} // namespace tarvo::sales
