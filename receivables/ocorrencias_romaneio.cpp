#include "receivables/ocorrencias_romaneio.h"

#include "framework/db/database.h"
#include "framework/db/dataset.h"
#include "framework/db/like_pattern.h"
#include "framework/db/text_collation.h"

namespace tarvo::receivables {

using namespace Qt::StringLiterals;

void PesquisaOcorrencias(db::Dataset &ocorrencias, int empresa, bool porCodigo,
                         const QString &texto, bool semelhanca, bool todos)
{
    QString sql = u"SELECT * FROM CR_OCORRENCIAROMANEIO"_s;
    QVariantList values;
    if (!todos) {
        const QString t = texto.trimmed();
        sql += u" WHERE COD_EMP = ?"_s;
        values << empresa;
        if (porCodigo) {
            if (semelhanca) {
                sql += u" AND CAST(COD_ORM AS VARCHAR(12))"_s + db::likeOperator();
                values << db::likeContains(t);
            } else {
                sql += u" AND COD_ORM = ?"_s;
                values << t.toInt();
            }
        } else if (semelhanca) {
            sql += u" AND UPPER(DESCRICAO)"_s + db::likeOperator();
            values << db::likeContains(t.toUpper());
        } else {
            sql += u" AND UPPER(DESCRICAO) = ?"_s;
            values << t.toUpper();
        }
    }
    sql += porCodigo ? u" ORDER BY COD_ORM"_s
                     : u" ORDER BY DESCRICAO"_s +
                           db::textCollationClause(ocorrencias.database()->engine());
    ocorrencias.Close();
    ocorrencias.setSql(sql);
    ocorrencias.setParams(values);
    ocorrencias.Open();
}

bool OcorrenciaUtilizada(db::Database &db, int codOrm)
{
    return db.scalar(u"SELECT COUNT(*) FROM CR_ROMANEIO_ITENS WHERE COD_ORM = ?"_s, {codOrm})
               .toInt() > 0;
}

} // namespace tarvo::receivables
