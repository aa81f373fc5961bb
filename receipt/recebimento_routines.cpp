#include "receipt/recebimento_routines.h"

#include "framework/db/database.h"
#include "framework/db/dialect.h"
#include "framework/db/routines.h"

#include <QStringList>
#include <QVariantList>

namespace tarvo::receipt {

namespace {

using T = QMetaType::Type;

void relacionaProdutoFornecedor(db::RoutineContext &call)
{
    static const QStringList chaves{QStringLiteral("COD_EMP"), QStringLiteral("COD_DIV"),
                                    QStringLiteral("COD_PROD"), QStringLiteral("COD_FORN")};
    static const QStringList colunas{QStringLiteral("COD_EMP"),       QStringLiteral("COD_DIV"),
                                     QStringLiteral("COD_PROD"),      QStringLiteral("COD_FORN"),
                                     QStringLiteral("COD_PROD_FORN"), QStringLiteral("UNID_FORN"),
                                     QStringLiteral("UNID_PROD")};
    db::Database &db = call.db();
    QVariantList valores;
    for (const QString &c : colunas)
        valores << call.param(QStringLiteral("@P") + c);
    db.exec(db.dialect().upsertSql(QStringLiteral("CC_REL_PROD_FORN"), chaves, colunas), valores);
}

} // namespace

void registerRecebimentoRoutines()
{
    db::registerRoutine({QStringLiteral("PRC_ERP_EXEC_RELAC_PRODXFORN"),
                         {{QStringLiteral("@PCOD_EMP"), T::Int},
                          {QStringLiteral("@PCOD_DIV"), T::Int},
                          {QStringLiteral("@PCOD_PROD"), T::Int},
                          {QStringLiteral("@PCOD_FORN"), T::Int},
                          {QStringLiteral("@PCOD_PROD_FORN"), T::QString},
                          {QStringLiteral("@PUNID_FORN"), T::QString},
                          {QStringLiteral("@PUNID_PROD"), T::QString}},
                         relacionaProdutoFornecedor});
}

} // namespace tarvo::receipt
