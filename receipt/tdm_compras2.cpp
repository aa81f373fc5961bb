#include "receipt/tdm_compras2.h"

#include "framework/db/database.h"
#include "framework/db/ry_application_context.h"

namespace tarvo::receipt {

namespace {

const QString kDepto =
    QStringLiteral(" LEFT JOIN CC_DEPTOS D ON D.COD_EMP = T.COD_EMP AND D.ID_DEPTO = T.ID_DEPTO");
const QString kSecao =
    QStringLiteral(" LEFT JOIN CC_SECAO S ON S.COD_EMP = T.COD_EMP AND S.ID_SECAO = T.ID_SECAO");
const QString kLocal =
    QStringLiteral(" LEFT JOIN CC_LOCAL L ON L.COD_EMP = T.COD_EMP AND L.ID_LOCAL = T.ID_LOCAL");

void prepara(db::Dataset &ds, const QString &sql, const QString &tabela)
{
    ds.setSql(sql + QStringLiteral(" WHERE T.COD_EMP = :EMPRESA_ATUAL"));
    ds.setUpdateTable(tabela);
    ds.BeforeOpen = [](db::Dataset &d) {
        if (db::Param *p = d.FindParam(QStringLiteral("EMPRESA_ATUAL")))
            p->SetValue(db::currentCompany());
    };
    ds.AfterInsert = [](db::Dataset &d) {
        d.FieldByName(QStringLiteral("INTEGRAR_B2B")).SetValue(QStringLiteral("N"));
    };
}

QString comoTexto(const char *coluna)
{
    return QStringLiteral("CAST(%1 AS VARCHAR(10)) AS %1").arg(QLatin1String(coluna));
}

} // namespace

Tdm_compras2::Tdm_compras2(db::Database &connection)
    : db_(&connection), adodtsDeptos(connection), adodtsSecao(connection), adodtsLocal(connection),
      adodtsSubCategoria(connection), adodtslckDeptos(connection), adodtslckSecoes(connection),
      adodtslckLocais(connection), adodtslckSubCategorias(connection)
{
    adodtsDeptos.setName(QStringLiteral("adodtsDeptos"));
    adodtsSecao.setName(QStringLiteral("adodtsSecao"));
    adodtsLocal.setName(QStringLiteral("adodtsLocal"));
    adodtsSubCategoria.setName(QStringLiteral("adodtsSubCategoria"));
    adodtslckDeptos.setName(QStringLiteral("adodtslckDeptos"));
    adodtslckSecoes.setName(QStringLiteral("adodtslckSecoes"));
    adodtslckLocais.setName(QStringLiteral("adodtslckLocais"));
    adodtslckSubCategorias.setName(QStringLiteral("adodtslckSubCategorias"));

    prepara(adodtsDeptos, QStringLiteral("SELECT T.* FROM CC_DEPTOS T"),
            QStringLiteral("CC_DEPTOS"));
    prepara(adodtsSecao, QStringLiteral("SELECT T.*, D.COD_DEPTO FROM CC_SECAO T") + kDepto,
            QStringLiteral("CC_SECAO"));
    prepara(adodtsLocal,
            QStringLiteral("SELECT T.*, D.COD_DEPTO, S.COD_SECAO FROM CC_LOCAL T") + kDepto +
                kSecao,
            QStringLiteral("CC_LOCAL"));
    prepara(adodtsSubCategoria,
            QStringLiteral("SELECT T.*, D.COD_DEPTO, S.COD_SECAO, L.COD_LOCAL"
                           " FROM CC_SUBCATEGORIA T") +
                kDepto + kSecao + kLocal,
            QStringLiteral("CC_SUBCATEGORIA"));
}

Tdm_compras2::~Tdm_compras2() = default;

void Tdm_compras2::abreLista(db::Dataset &lista, const QString &select, const QStringList &filtros,
                             const QList<int> &valores, const QString &ordem)
{
    QString sql = select + QStringLiteral(" WHERE COD_EMP = ?");
    QVariantList params{db::currentCompany()};
    // Each filter only while it and the ones before it are given.
    for (qsizetype i = 0; i < filtros.size() && valores.at(i) != 0; ++i) {
        sql += QStringLiteral(" AND ") + filtros.at(i) + QStringLiteral(" = ?");
        params << valores.at(i);
    }
    lista.Close();
    lista.setSql(sql + QStringLiteral(" ORDER BY ") + ordem);
    lista.setParams(params);
    lista.Open();
}

void Tdm_compras2::AbreDepartamentos(int filial)
{
    abreLista(adodtslckDeptos,
              QStringLiteral("SELECT COD_EMP, ") + comoTexto("ID_DEPTO") + QStringLiteral(", ") +
                  comoTexto("COD_DEPTO") +
                  QStringLiteral(", COD_DIV, DESCRICAO, ABREV FROM CC_DEPTOS"),
              {QStringLiteral("COD_DIV")}, {filial}, QStringLiteral("COD_DIV, COD_DEPTO"));
}

void Tdm_compras2::AbreSecoes(int filial, int depto)
{
    abreLista(adodtslckSecoes,
              QStringLiteral("SELECT ") + comoTexto("ID_SECAO") + QStringLiteral(", ") +
                  comoTexto("COD_SECAO") +
                  QStringLiteral(", COD_DIV, ID_DEPTO, DESCRICAO, ABREV FROM CC_SECAO"),
              {QStringLiteral("COD_DIV"), QStringLiteral("ID_DEPTO")}, {filial, depto},
              QStringLiteral("COD_DIV, ID_DEPTO, COD_SECAO"));
}

void Tdm_compras2::AbreLocais(int filial, int depto, int secao)
{
    abreLista(adodtslckLocais,
              QStringLiteral("SELECT ") + comoTexto("ID_LOCAL") + QStringLiteral(", ") +
                  comoTexto("COD_LOCAL") +
                  QStringLiteral(", COD_DIV, ID_DEPTO, ID_SECAO, DESCRICAO, ABREV FROM CC_LOCAL"),
              {QStringLiteral("COD_DIV"), QStringLiteral("ID_DEPTO"), QStringLiteral("ID_SECAO")},
              {filial, depto, secao}, QStringLiteral("COD_DIV, ID_DEPTO, ID_SECAO, COD_LOCAL"));
}

void Tdm_compras2::AbreSubCategorias(int filial, int depto, int secao, int local)
{
    abreLista(adodtslckSubCategorias,
              QStringLiteral("SELECT ") + comoTexto("ID_SUBCATEGORIA") + QStringLiteral(", ") +
                  comoTexto("COD_SUBCATEGORIA") +
                  QStringLiteral(", COD_DIV, ID_DEPTO, ID_SECAO, ID_LOCAL, DESCRICAO, ABREV"
                                 " FROM CC_SUBCATEGORIA"),
              {QStringLiteral("COD_DIV"), QStringLiteral("ID_DEPTO"), QStringLiteral("ID_SECAO"),
               QStringLiteral("ID_LOCAL")},
              {filial, depto, secao, local},
              QStringLiteral("COD_DIV, ID_DEPTO, ID_SECAO, ID_LOCAL, COD_SUBCATEGORIA"));
}

void Tdm_compras2::FechaHierarquia()
{
    for (db::Dataset *ds :
         {&adodtsDeptos, &adodtsSecao, &adodtsLocal, &adodtsSubCategoria, &adodtslckDeptos,
          &adodtslckSecoes, &adodtslckLocais, &adodtslckSubCategorias})
        ds->Close();
}

} // namespace tarvo::receipt
