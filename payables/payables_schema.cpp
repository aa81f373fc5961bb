/*
 * Registers the payables tables and brings the data of older databases into their present form.
 * The migration steps look for the old column, codes or column types before or while they change
 * them, which lets them run again on a converted database.
 */
#include "payables/payables_schema.h"

#include "framework/db/database.h"
#include "framework/db/schema.h"

#include <QSqlRecord>

namespace tarvo::embedded {
// Gives the SQL text as UTF-8, which is how the registration below decodes it.
const char *payables_schema_sql();
}

namespace tarvo::payables {

using namespace Qt::StringLiterals;

void registerPayablesSchema()
{
    db::registerSchema(QStringLiteral("payables"),
                       QString::fromUtf8(embedded::payables_schema_sql()));
}

void MigraDataExclusaoTitulos(db::Database &db)
{
    // PostgreSQL keeps the unquoted name in lower case.
    bool antiga = false;
    // Looks the table up under both spellings, since the driver may know it by either; one hit is
    // enough.
    for (const QString &tabela : {u"CP_TITULOS_EXC"_s, u"cp_titulos_exc"_s}) {
        const QSqlRecord colunas = db.qt().record(tabela);
        for (int i = 0; i < colunas.count(); ++i)
            antiga = antiga || colunas.fieldName(i).compare(u"DT_EXC"_s, Qt::CaseInsensitive) == 0;
    }
    if (!antiga)
        return;
    // Dates already in DATA_EXC are kept, and the copy must precede the drop or the old dates
    // would be lost.
    db.exec(u"UPDATE CP_TITULOS_EXC SET DATA_EXC = DT_EXC WHERE DATA_EXC IS NULL"_s);
    db.exec(u"ALTER TABLE CP_TITULOS_EXC DROP COLUMN DT_EXC"_s);
}

void MigraExtratoVerba(db::Database &db)
{
    // Negating the absolute value gives -50 for both 50 and -50. Converted rows no longer hold the
    // old letter, so a later run does not match them.
    db.exec(u"UPDATE VD_VBEXTRATO SET TIPO = 'S', VLR_MOVTO = -ABS(VLR_MOVTO) WHERE TIPO = 'D'"_s);
    db.exec(u"UPDATE VD_VBEXTRATO SET TIPO = 'E' WHERE TIPO = 'C'"_s);
    db.exec(u"UPDATE VD_VBEXTRATO SET ORIGEM = '0' WHERE ORIGEM = 'P'"_s);
    db.exec(u"UPDATE VD_VBEXTRATO SET STATUS = '0' WHERE STATUS = 'A'"_s);
    if (db.engine() != db::Engine::Postgres)
        return; // SQLite keeps any value in a column of either declared type
    for (const QString &coluna : {u"dt_hr_inc"_s, u"dt_hr_alt"_s}) {
        const QString tipo =
            db.scalar(u"SELECT data_type FROM information_schema.columns WHERE"
                      " table_schema = current_schema() AND table_name = 'vd_vbextrato' AND"
                      " column_name = ?"_s,
                      {coluna})
                .toString();
        // A column that already has another type is left alone. Its name is put into the text
        // because an identifier cannot be bound.
        if (tipo == u"date"_s)
            db.exec(u"ALTER TABLE VD_VBEXTRATO ALTER COLUMN %1 TYPE TIMESTAMP"_s.arg(coluna));
    }
}

void SemeiaParametrosPagar(db::Database &db)
{
    // A row of whatever company is enough to skip the insert.
    if (!db.scalar(u"SELECT 1 FROM CP_PARAMETROS LIMIT 1"_s).isNull())
        return;
    db.exec(u"INSERT INTO CP_PARAMETROS (COD_EMP, HAB_VALIDA_TOTAL_FINANCXNF, OBG_CENTRO_CUSTO,"
            " OBRIGA_CONTA_RESULTADO, OBR_PREE_NUM_DOC, OBRIG_VINC_CXBC)"
            " VALUES (1, 'N', 'N', 'N', 'N', 'N')"_s);
}

} // namespace tarvo::payables
