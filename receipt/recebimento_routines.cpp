#include "receipt/recebimento_routines.h"

#include "framework/db/database.h"
#include "framework/db/dialect.h"
#include "framework/db/routines.h"

#include <QStringList>
#include <QVariantList>

namespace tarvo::receipt {

namespace {

using T = QMetaType::Type;

QVariant textoOuNulo(const QVariant &v, int largura)
{
    if (v.isNull())
        return QVariant();
    return v.toString().trimmed().left(largura);
}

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

const char *const colunasRecebimento[] = {
    "COD_EMP", "COD_PED_CC", "IT_COD_PED_CC", "UNID", "COD_PROD", "COD_LANC_CE",
    "IT_COD_LANC_CE", "QTD_REC", "VR_UNIT", "OBS", "FLAG", "SITUACAO", "COD_PED_CC_NOVO",
    "IT_COD_PED_CC_NOVO", "QTD_IT_COD_PED_CC_NOVO", "USUARIO", "DATAHORA"};

QList<db::RoutineParameter> parametrosRecebimento()
{
    QList<db::RoutineParameter> p;
    for (const char *c : colunasRecebimento)
        p.append({QStringLiteral("@P") + QString::fromLatin1(c), QMetaType::QVariant});
    return p;
}

void insereRecebimento(db::RoutineContext &call, const QString &tabela)
{
    QStringList colunas;
    QStringList marcas;
    QVariantList valores;
    for (const char *c : colunasRecebimento) {
        const QString coluna = QString::fromLatin1(c);
        colunas << coluna;
        marcas << QStringLiteral("?");
        QVariant v = call.param(QStringLiteral("@P") + coluna);
        if (coluna == QLatin1String("OBS"))
            v = textoOuNulo(v, 200);
        else if (coluna == QLatin1String("USUARIO"))
            v = textoOuNulo(v, 40);
        valores << v;
    }
    call.db().exec(QStringLiteral("INSERT INTO ") + tabela + QStringLiteral(" (") +
                       colunas.join(QStringLiteral(", ")) + QStringLiteral(") VALUES (") +
                       marcas.join(QStringLiteral(", ")) + QStringLiteral(")"),
                   valores);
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
    db::registerRoutine({QStringLiteral("PRC_ERP_INSERE_CC_PEDCOMP_RECEBTO_NPROC"),
                         parametrosRecebimento(), [](db::RoutineContext &call) {
                             insereRecebimento(call, QStringLiteral("CC_PEDCOMP_RECEBTO_NPROC"));
                         }});
    db::registerRoutine({QStringLiteral("PRC_ERP_INSERE_CC_PEDCOMP_RECEBTO"),
                         parametrosRecebimento(), [](db::RoutineContext &call) {
                             insereRecebimento(call, QStringLiteral("CC_PEDCOMP_RECEBTO"));
                         }});
}

} // namespace tarvo::receipt
