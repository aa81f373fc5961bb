#include "logistics/regras/layouts_etiqueta.h"

#include "framework/app/ry_db_statements.h"
#include "framework/db/database.h"
#include "framework/db/db_error.h"
#include "framework/db/ry_application_context.h"
#include "framework/db/server_clock.h"
#include "framework/db/transaction.h"

#include <QSqlQuery>

using namespace Qt::StringLiterals;

namespace tarvo::logistics {

namespace {

const QString layoutRepetido = u"Já existe um layout criado para esta filial!"_s;

bool outroLayoutPeso(db::Database &db, const LayoutEtiqueta &l)
{
    return db.scalar(u"SELECT COUNT(*) FROM VD_LAYOUT_ETIQUETAS WHERE COD_EMP = ? AND COD_DIV = ?"
                     " AND TIPO_ETIQUETA = 0 AND COD_LAYOUT <> ?"_s,
                     {db::currentCompany(), l.codDiv, l.codLayout})
               .toInt() > 0;
}

} // namespace

QStringList TiposEtiquetaLayout()
{
    return {u"Etiqueta Peso Item - Separação Automatizada(F12)"_s,
            u"Etiqueta Descr. Produto - PCP Apontamento de Produção"_s,
            u"Personalizada - Relatório de Etiquetas (Estoques)"_s,
            u"Gôndola - Relatório de Etiquetas (Estoques) + Precificação"_s,
            u"Etiqueta Volumes - Separação Automatizada"_s};
}

commercial::Recusa GravaLayoutEtiqueta(db::Database &db, LayoutEtiqueta &l)
{
    if (l.codDiv.isNull() || l.codDiv.toInt() == 0)
        return {u"Informe a filial!"_s, u"COD_DIV"_s};
    l.nome = l.nome.trimmed().toUpper();
    if (l.nome.isEmpty())
        return {u"Informe o nome do layout!"_s, u"NOME_LAYOUT"_s};
    const commercial::Recusa repetido{layoutRepetido, u"TIPO_ETIQUETA"_s, u"E"_s};
    db::Transaction tx(db);
    if (l.tipo == 0 && outroLayoutPeso(db, l))
        return repetido;
    const QVariant agora = db::DataHoraServidor(db);
    const QString usuario = db::currentNickname().left(40);
    const bool novo = l.codLayout == 0;
    const int codigo =
        novo ? app::ProximoCodigo(db, u"COD_LAYOUT"_s, u"VD_LAYOUT_ETIQUETAS"_s) : l.codLayout;
    try {
        db::Savepoint sp(db);
        if (novo)
            db.exec(u"INSERT INTO VD_LAYOUT_ETIQUETAS (COD_EMP, COD_DIV, COD_LAYOUT, NOME_LAYOUT,"
                    " TIPO_ETIQUETA, USUARIO_CAD, DATA_CAD) VALUES (?, ?, ?, ?, ?, ?, ?)"_s,
                    {db::currentCompany(), l.codDiv, codigo, l.nome, l.tipo, usuario, agora});
        else
            db.exec(u"UPDATE VD_LAYOUT_ETIQUETAS SET COD_DIV = ?, NOME_LAYOUT = ?,"
                    " TIPO_ETIQUETA = ?, USUARIO_ALT = ?, DATA_ALT = ? WHERE COD_EMP = ?"
                    " AND COD_LAYOUT = ?"_s,
                    {l.codDiv, l.nome, l.tipo, usuario, agora, db::currentCompany(), codigo});
        sp.release();
    } catch (const db::DbError &) {
        // The unique index stopped the item-weight layout another desk saved meanwhile.
        if (l.tipo == 0 && outroLayoutPeso(db, l))
            return repetido;
        throw;
    }
    tx.commit();
    l.codLayout = codigo;
    return {};
}

void GravaDesignLayoutEtiqueta(db::Database &db, int codLayout, const QString &modelo)
{
    db.exec(u"UPDATE VD_LAYOUT_ETIQUETAS SET TEMPLATE = ? WHERE COD_EMP = ? AND COD_LAYOUT = ?"_s,
            {modelo.toUtf8(), db::currentCompany(), codLayout});
}

QString DesignLayoutEtiqueta(db::Database &db, int codLayout)
{
    return QString::fromUtf8(
        db.scalar(
              u"SELECT TEMPLATE FROM VD_LAYOUT_ETIQUETAS WHERE COD_EMP = ? AND COD_LAYOUT = ?"_s,
              {db::currentCompany(), codLayout})
            .toByteArray());
}

} // namespace tarvo::logistics
