#include "treasury/ui/registros_caixa_ui.h"

#include "framework/db/database.h"
#include "framework/db/like_pattern.h"
#include "framework/db/ry_application_context.h"

#include <QComboBox>
#include <QSqlQuery>

namespace tarvo::treasury {

using namespace Qt::StringLiterals;

void PreencheFiliaisCaixa(db::Database &db, QComboBox *combo)
{
    combo->clear();
    QSqlQuery q = db.exec(u"SELECT COD_DIV, NOME_FANTASIA FROM TDIVISAO WHERE COD_EMP = ?"
                          " ORDER BY COD_DIV"_s,
                          {db::currentCompany()});
    while (q.next())
        combo->addItem(QString::number(q.value(0).toInt()).rightJustified(3, u'0') + u"-"_s
                           + q.value(1).toString().trimmed(),
                       q.value(0).toInt());
}

QString NomeUsuarioCaixa()
{
    db::TRyApplicationContextUserData user;
    db::TRyApplicationContext::GetUserData(user);
    return user.name;
}

void acrescentaPesquisa(QString &sql, QVariantList &params, const QString &coluna,
                        const QString &texto, bool semelhanca, bool numero)
{
    if (numero) {
        bool ok = false;
        const int valor = texto.toInt(&ok);
        if (!ok) {
            sql += u" AND 1 = 0"_s;
            return;
        }
        sql += u" AND %1 = ?"_s.arg(coluna);
        params << valor;
        return;
    }
    if (semelhanca) {
        sql += u" AND %1"_s.arg(coluna) + db::likeOperator();
        params << db::likeContains(texto);
        return;
    }
    sql += u" AND %1 = ?"_s.arg(coluna);
    params << texto;
}

} // namespace tarvo::treasury
