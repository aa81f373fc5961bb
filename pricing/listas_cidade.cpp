#include "pricing/listas_cidade.h"

#include "framework/db/database.h"
#include "framework/db/dataset.h"
#include "framework/db/like_pattern.h"
#include "framework/db/text_collation.h"
#include "framework/db/transaction.h"

#include <QVariantList>

namespace tarvo::pricing {

namespace {

QString S(const char *text)
{
    return QString::fromUtf8(text);
}

void label(db::Dataset &d, const char *field, const char *caption, int width)
{
    // The width first: the label's change is what the grids redraw on.
    db::Field &f = d.FieldByName(S(field));
    f.SetDisplayWidth(width);
    f.SetDisplayLabel(S(caption));
}

} // namespace

QString sistemaListasCidade()
{
    return S("Vendas");
}

void PesquisaListasCidade(db::Dataset &links, int empresa, CampoListasCidade campo,
                          const QString &texto, bool semelhanca, bool todos)
{
    QString sql = S("SELECT C.DESCRICAO AS CIDADE, C.UF, M.COD_LSTPRC, L.DESCRICAO AS LISTA,"
                    " M.COD_EMP, M.COD_CID FROM VD_MULTIPLAS_LISTASCIDADE M"
                    " LEFT JOIN VD_LISTAPRECO L ON L.COD_EMP = M.COD_EMP AND"
                    " L.COD_LSTPRC = M.COD_LSTPRC LEFT JOIN TCIDADES C ON C.COD_EMP = M.COD_EMP"
                    " AND C.COD_CID = M.COD_CID WHERE M.COD_EMP = ?");
    QVariantList values{empresa};
    const bool porCidade = campo == CampoListasCidade::Cidade;
    if (!todos) {
        const QString t = texto.trimmed();
        sql += porCidade ? S(" AND C.DESCRICAO") : S(" AND M.COD_LSTPRC");
        if (semelhanca) {
            sql += db::likeOperator();
            values << db::likeContains(t);
        } else {
            sql += S(" = ?");
            values << t;
        }
    }
    sql += porCidade
               ? S(" ORDER BY C.DESCRICAO") + db::textCollationClause(links.database()->engine()) +
                     QStringLiteral(", M.COD_LSTPRC")
               : S(" ORDER BY M.COD_LSTPRC, C.DESCRICAO") +
                     db::textCollationClause(links.database()->engine());
    links.Close();
    links.setSql(sql);
    links.setParams(values);
    links.Open();
    label(links, "CIDADE", "Cidade", 30);
    label(links, "UF", "UF", 4);
    label(links, "COD_LSTPRC", "Código", 10);
    label(links, "LISTA", "Lista de Preço", 40);
    links.FieldByName(S("COD_EMP")).SetVisible(false);
    links.FieldByName(S("COD_CID")).SetVisible(false);
}

QString GravaListaCidade(db::Database &db, int empresa, const NovaListaCidade &link)
{
    QString lista = link.lista.trimmed();
    lista.replace(QLatin1Char(','), QLatin1Char('.'));
    const QVariantList chave{empresa, lista, link.cidade};
    const auto existe = [&db, &chave] {
        return !db.scalar(S("SELECT COD_CID FROM VD_MULTIPLAS_LISTASCIDADE WHERE COD_EMP = ?"
                            " AND COD_LSTPRC = ? AND COD_CID = ?"),
                          chave)
                    .isNull();
    };
    const QString recusa = S("A lista ") + link.descricaoLista + S(" já está vinculada a cidade ") +
                           link.descricaoCidade + S("!");
    db::Transaction tx(db);
    if (existe())
        return recusa;
    {
        // Another workstation may write the same link between the check and the insert: the
        // key refuses the second one, which is then told as a duplicate.
        db::Savepoint sp(db);
        try {
            db.exec(S("INSERT INTO VD_MULTIPLAS_LISTASCIDADE (COD_EMP, COD_LSTPRC, COD_CID)"
                      " VALUES (?, ?, ?)"),
                    chave);
            sp.release();
        } catch (const std::exception &) {
            sp.rollback();
            if (existe())
                return recusa;
            throw;
        }
    }
    tx.commit();
    return {};
}

} // namespace tarvo::pricing
