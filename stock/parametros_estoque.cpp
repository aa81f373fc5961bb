#include "stock/parametros_estoque.h"

#include "framework/db/database.h"

#include <QSqlQuery>
#include <QSqlRecord>

namespace tarvo::stock {

namespace {

const struct {
    const char *coluna;
    QString ParametrosEstoque::*campo;
} kEstoqueTextos[] = {
    {"ALT_CUSTO_PRODUTO", &ParametrosEstoque::ALT_CUSTO_PRODUTO},
    {"HAB_CUSTOPORFILIAL", &ParametrosEstoque::HAB_CUSTOPORFILIAL},
    {"CONS_VRCOMPRA_IGUAL", &ParametrosEstoque::CONS_VRCOMPRA_IGUAL},
    {"HAB_CAMPOS_ORIG_NF", &ParametrosEstoque::HAB_CAMPOS_ORIG_NF},
};

} // namespace

ParametrosEstoque ParametrosEstoque::le(db::Database &db)
{
    ParametrosEstoque p;
    QSqlQuery q = db.exec(QStringLiteral("SELECT * FROM CE_PARAMETRO"));
    if (!q.next())
        return p;
    p.existe = true;
    const QSqlRecord r = q.record();
    // Lenient like the sales parameters: an older row lacks the newer columns.
    for (const auto &c : kEstoqueTextos) {
        const int i = r.indexOf(QString::fromLatin1(c.coluna));
        p.*c.campo = i < 0 ? QString() : q.value(i).toString().trimmed();
    }
    return p;
}

} // namespace tarvo::stock
