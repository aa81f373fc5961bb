/*
 * Reads a company's purchasing parameters into a typed struct and creates the missing rows with
 * default values. Both paths are driven by one table that ties each column name to a struct
 * member, so the SELECT list, the INSERT list and the bound values share the same order. The
 * defaults live only in the struct's initialisers: the reader starts from them and the seeding
 * writes them.
 */
#include "purchasing/parametros_compras.h"

#include "framework/db/database.h"

#include <QSqlQuery>
#include <QStringList>
#include <QVariantList>

namespace tarvo::purchasing {

namespace {

// Each parameter's column with the member that holds it, so that the reader and the seeding
// never disagree on a name or a default.
struct Coluna {
    const char *nome;
    // One of the three pointers is set per column. The loops test texto, then inteiro, and
    // otherwise use decimal, so an entry with none set would dereference a null member pointer.
    QString ParametrosCompras::*texto = nullptr;
    int ParametrosCompras::*inteiro = nullptr;
    double ParametrosCompras::*decimal = nullptr;
};

// A new parameter needs its struct member and one entry here; reading and seeding then pick it up.
const Coluna kColunas[] = {
    {"OBG_PEDIDO_NO_RECEBTO", &ParametrosCompras::obrigaPedidoNoRecebto},
    {"DIVERGENCIA_COMPRAS_RECEBTO", nullptr, &ParametrosCompras::divergenciaRecebto},
    {"PERC_ACEITE_QTD", nullptr, nullptr, &ParametrosCompras::percAceiteQtd},
    {"ACEITA_QTD_INF_PERC_ACEITE", &ParametrosCompras::aceitaQtdInferior},
    {"PERC_ACEITE_VLR", nullptr, nullptr, &ParametrosCompras::percAceiteVlr},
    {"ACEITA_VLR_INF_PERC_ACEITE", &ParametrosCompras::aceitaVlrInferior},
    {"PERM_FORN_MESMA_BASE_CNPJ", &ParametrosCompras::fornMesmaBaseCnpj},
    {"VALIDA_FINANC_PEDIDO_RECEBTO", &ParametrosCompras::validaFinanceiro},
    {"DIAS_ACEITE_PARCELAS", nullptr, &ParametrosCompras::diasAceiteParcelas},
    {"TIPO_VALOR", nullptr, &ParametrosCompras::tipoValor},
    {"RECEBTO_PARCIAL_PADRAO", &ParametrosCompras::recebtoParcialPadrao},
    {"CONSIDERA_PED_EMPROCESSO", &ParametrosCompras::consideraEmProcesso},
    {"SIT_IT_PED_COMPRA", &ParametrosCompras::situacaoItens},
    {"MULT_SELECAO_FILIAL_SUG_COMP", &ParametrosCompras::multiplasFiliaisSugestao},
    {"EXIBE_ESTOQUE_CD", &ParametrosCompras::exibeEstoqueCd},
    {"EXIBE_PROD_SEM_ESTOQUE_CD", &ParametrosCompras::exibeSemEstoqueCd},
    {"BLOQ_PED_SEM_ESTOQUE_CD", &ParametrosCompras::bloqueiaSemEstoqueCd},
    {"QTD_MAX_ITENS_PEDIDO", nullptr, &ParametrosCompras::maxItensPedido},
    {"BLOQ_IT_REPETIDO_PD_CMP", &ParametrosCompras::bloqueiaItemRepetido},
};

QStringList nomes()
{
    QStringList out;
    for (const Coluna &c : kColunas)
        out << QLatin1String(c.nome);
    return out;
}

} // namespace

ParametrosCompras LeParametrosCompras(db::Database &db, int company)
{
    ParametrosCompras p;
    QSqlQuery q = db.exec(QStringLiteral("SELECT %1 FROM CC_PARAMETROS WHERE COD_EMP = ?")
                              .arg(nomes().join(QStringLiteral(", "))),
                          {company});
    // Without a row, p still holds the struct's defaults.
    if (!q.next())
        return p;
    // Position i in the result matches kColunas[i] because nomes() built the SELECT list from the
    // same array.
    for (int i = 0; i < int(std::size(kColunas)); ++i) {
        const QVariant v = q.value(i);
        // Skipping a null keeps the default; converting it would give an empty text or zero, wrong
        // for "N", "S" or "T".
        if (v.isNull())
            continue;
        const Coluna &c = kColunas[i];
        if (c.texto)
            p.*c.texto = v.toString().trimmed();
        else if (c.inteiro)
            p.*c.inteiro = v.toInt();
        else
            p.*c.decimal = v.toDouble();
    }
    return p;
}

void SemeiaParametrosCompras(db::Database &db)
{
    const ParametrosCompras padrao;
    QVariantList valores;
    // Starts with one marker for COD_EMP, which is not in kColunas: 19 columns give 20 markers.
    QStringList marcas{QStringLiteral("?")};
    for (const Coluna &c : kColunas) {
        marcas << QStringLiteral("?");
        if (c.texto)
            valores << padrao.*c.texto;
        else if (c.inteiro)
            valores << padrao.*c.inteiro;
        else
            valores << padrao.*c.decimal;
    }
    // The companies are collected before any insert, as the query tests the very table being
    // filled. Those with a row are left out, so running this again adds nothing for them.
    QList<int> empresas;
    QSqlQuery q = db.exec(QStringLiteral(
        "SELECT E.COD_EMP FROM TEMPRESA E WHERE NOT EXISTS (SELECT 1 FROM CC_PARAMETROS P "
        "WHERE P.COD_EMP = E.COD_EMP)"));
    while (q.next())
        empresas << q.value(0).toInt();
    const QString insert = QStringLiteral("INSERT INTO CC_PARAMETROS (COD_EMP, %1) VALUES (%2)")
                               .arg(nomes().join(QStringLiteral(", ")),
                                    marcas.join(QStringLiteral(", ")));
    // The company goes first, matching COD_EMP at the head of the column list.
    for (int empresa : empresas)
        db.exec(insert, QVariantList{empresa} + valores);
}

} // namespace tarvo::purchasing
