#include "taxbooks/mix_fiscal_relacao.h"

#include "framework/core/errors.h"
#include "framework/db/database.h"
#include "framework/db/dialect.h"
#include "framework/db/identifier_guard.h"
#include "framework/db/transaction.h"

#include <QSqlQuery>

namespace tarvo::taxbooks {

namespace {

struct Coluna {
    const char *nome;
    const char *tipo;
};

// The correction tables the service fills, one row per product (CODIGO_PRODUTO = COD_PROD).
const QList<Coluna> &colunasPisCofins()
{
    static const QList<Coluna> c{
        {"NCM", "VARCHAR(10)"},          {"NCM_EX", "VARCHAR(3)"},
        {"COD_NATUREZA_RECEITA", "VARCHAR(4)"},
        {"PIS_CST_E", "VARCHAR(3)"},     {"PIS_ALQ_E", "NUMERIC(7,3)"},
        {"COFINS_CST_E", "VARCHAR(3)"},  {"COFINS_ALQ_E", "NUMERIC(7,3)"},
        {"PIS_CST_S", "VARCHAR(3)"},     {"PIS_ALQ_S", "NUMERIC(7,3)"},
        {"COFINS_CST_S", "VARCHAR(3)"},  {"COFINS_ALQ_S", "NUMERIC(7,3)"},
        {"FUNDAMENTO_LEGAL", "VARCHAR(500)"}};
    return c;
}

const QList<Coluna> &colunasIcmsSaida()
{
    static const QList<Coluna> c{
        {"CEST", "VARCHAR(10)"},      {"TIPO_MVA", "VARCHAR(2)"},
        {"MVA", "NUMERIC(7,3)"},      {"FECP", "NUMERIC(7,3)"},
        {"SAC_CST", "VARCHAR(3)"},    {"SAC_ALQ", "NUMERIC(7,3)"},
        {"SAC_RBC", "NUMERIC(7,3)"},  {"SAC_ALQST", "NUMERIC(7,3)"},
        {"SAC_RBCST", "NUMERIC(7,3)"}, {"SAS_CST", "VARCHAR(3)"},
        {"SAS_ALQ", "NUMERIC(7,3)"},  {"SAS_RBC", "NUMERIC(7,3)"},
        {"SAS_ALQST", "NUMERIC(7,3)"}, {"SAS_RBCST", "NUMERIC(7,3)"},
        {"SVC_CST", "VARCHAR(3)"},    {"SVC_ALQ", "NUMERIC(7,3)"},
        {"SVC_RBC", "NUMERIC(7,3)"},  {"SVC_ALQST", "NUMERIC(7,3)"},
        {"SVC_RBCST", "NUMERIC(7,3)"}, {"SNC_CST", "VARCHAR(3)"},
        {"SNC_ALQ", "NUMERIC(7,3)"},  {"SNC_RBC", "NUMERIC(7,3)"},
        {"SNC_ALQST", "NUMERIC(7,3)"}, {"SNC_RBCST", "NUMERIC(7,3)"},
        {"SN_SSS_CSOSN", "VARCHAR(4)"}, {"SN_SVC_CSOSN", "VARCHAR(4)"},
        {"SN_SNC_CSOSN", "VARCHAR(4)"}, {"FUNDAMENTO_LEGAL", "VARCHAR(500)"}};
    return c;
}

const QList<Coluna> &colunasIcmsEntrada()
{
    static const QList<Coluna> c{{"CST", "VARCHAR(3)"},      {"ALQ", "NUMERIC(7,3)"},
                                 {"RBC", "NUMERIC(7,3)"},    {"ALQST", "NUMERIC(7,3)"},
                                 {"RBCST", "NUMERIC(7,3)"},  {"MVA", "NUMERIC(7,3)"},
                                 {"FUNDAMENTO_LEGAL", "VARCHAR(500)"}};
    return c;
}

const char *prefixo(ObjetoMXF tipo)
{
    switch (tipo) {
    case ObjetoMXF::TmpPisCofins:
        return "MXF_TMP_PIS_COFINS";
    case ObjetoMXF::TmpIcmsEntrada:
        return "MXF_TMP_ICMS_ENTRADA";
    case ObjetoMXF::TmpIcmsSaida:
        return "MXF_TMP_ICMS_SAIDA";
    case ObjetoMXF::ViewPisCofins:
        return "MXF_VW_PIS_COFINS";
    case ObjetoMXF::ViewIcms:
        return "MXF_VW_ICMS";
    }
    return "";
}

QString criaTabelaSql(const db::Database &db, const QString &nome, const QList<Coluna> &colunas)
{
    QStringList itens{QStringLiteral("CODIGO_PRODUTO INTEGER NOT NULL")};
    for (const Coluna &c : colunas)
        itens << QLatin1String(c.nome) + QLatin1Char(' ') +
                     db.dialect().ddlType(QLatin1String(c.tipo));
    itens << QStringLiteral("PRIMARY KEY (CODIGO_PRODUTO)");
    return QStringLiteral("CREATE TABLE %1 (%2)")
        .arg(nome, itens.join(QStringLiteral(", ")));
}

// A view of the pending corrections with their product of the company, for the service's own
// checks; the company is an integer of the branch's row, never a text.
QString criaViewSql(const QString &nome, const QString &tabela, const QList<Coluna> &colunas,
                    int empresa)
{
    QStringList itens{QStringLiteral("P.COD_EMP"), QStringLiteral("P.COD_PROD"),
                      QStringLiteral("P.DESCRICAO"), QStringLiteral("P.CODBARRAS")};
    for (const Coluna &c : colunas)
        itens << QStringLiteral("T.") + QLatin1String(c.nome);
    return QStringLiteral("CREATE VIEW %1 AS SELECT %2 FROM %3 T INNER JOIN CE_PRODUTOS P"
                          " ON P.COD_EMP = %4 AND P.COD_PROD = T.CODIGO_PRODUTO")
        .arg(nome, itens.join(QStringLiteral(", ")), tabela, QString::number(empresa));
}

} // namespace

void PRC_ERP_MXF_CRIA_OBJETOS_FILIAL(db::Database &db, int PCOD_EMP, int PCOD_DIV)
{
    db::Transaction tx(db);
    const int empresa = PCOD_EMP;
    const int filial = PCOD_DIV;
    if (empresa < 1 || filial < 0)
        throw Error(QStringLiteral("Empresa e filial devem ser informadas."));
    const auto nome = [&](ObjetoMXF t) { return NomeObjetoMXF(t, empresa, filial); };
    const auto quoted = [&](ObjetoMXF t) {
        return db::quotedNewIdentifier(db, nome(t), PadraoObjetoMXF(t));
    };
    struct Tabela {
        ObjetoMXF tipo;
        const QList<Coluna> &colunas;
    };
    for (const Tabela &t : {Tabela{ObjetoMXF::TmpPisCofins, colunasPisCofins()},
                            Tabela{ObjetoMXF::TmpIcmsEntrada, colunasIcmsEntrada()},
                            Tabela{ObjetoMXF::TmpIcmsSaida, colunasIcmsSaida()}})
        if (!db::catalogueHasObject(db, nome(t.tipo)))
            db.exec(criaTabelaSql(db, quoted(t.tipo), t.colunas));
    if (!db::catalogueHasObject(db, nome(ObjetoMXF::ViewPisCofins)))
        db.exec(criaViewSql(quoted(ObjetoMXF::ViewPisCofins), quoted(ObjetoMXF::TmpPisCofins),
                            colunasPisCofins(), empresa));
    if (!db::catalogueHasObject(db, nome(ObjetoMXF::ViewIcms)))
        db.exec(criaViewSql(quoted(ObjetoMXF::ViewIcms), quoted(ObjetoMXF::TmpIcmsSaida),
                            colunasIcmsSaida(), empresa));
    db.exec(QStringLiteral("UPDATE MXF_RELACAO_CFOP SET TMP_PIS_COFINS = ?, TMP_ICMS_ENTRADA = ?,"
                           " TMP_ICMS_SAIDA = ?, VIEW_PIS_COFINS = ?, VIEW_ICMS = ?"
                           " WHERE COD_EMP = ? AND COD_DIV = ?"),
            {nome(ObjetoMXF::TmpPisCofins), nome(ObjetoMXF::TmpIcmsEntrada),
             nome(ObjetoMXF::TmpIcmsSaida), nome(ObjetoMXF::ViewPisCofins),
             nome(ObjetoMXF::ViewIcms), empresa, filial});
    tx.commit();
}

void PRC_ERP_MXF_REMOVE_OBJETOS_FILIAL(db::Database &db, int PCOD_EMP, int PCOD_DIV)
{
    db::Transaction tx(db);
    const int empresa = PCOD_EMP;
    const int filial = PCOD_DIV;
    // The views first: they stand on the tables.
    for (ObjetoMXF t : {ObjetoMXF::ViewPisCofins, ObjetoMXF::ViewIcms}) {
        const QString nome = NomeObjetoMXF(t, empresa, filial);
        if (db::catalogueHasObject(db, nome))
            db.exec(QStringLiteral("DROP VIEW %1").arg(db::checkedIdentifier(db, nome,
                                                                             PadraoObjetoMXF(t))));
    }
    for (ObjetoMXF t : {ObjetoMXF::TmpPisCofins, ObjetoMXF::TmpIcmsEntrada, ObjetoMXF::TmpIcmsSaida}) {
        const QString nome = NomeObjetoMXF(t, empresa, filial);
        if (db::catalogueHasObject(db, nome))
            db.exec(QStringLiteral("DROP TABLE %1").arg(db::checkedIdentifier(db, nome,
                                                                              PadraoObjetoMXF(t))));
    }
    tx.commit();
}

namespace {

const char *colunaTratamento(int i)
{
    static const char *nomes[QtdCenariosMXF] = {
        "TRAT_FISC_SAC",    "TRAT_FISC_SAS",    "TRAT_FISC_SVC",   "TRAT_FISC_SNC",
        "TRAT_FISC_SN_SSS", "TRAT_FISC_SN_SVC", "TRAT_FISC_SN_SNC"};
    return nomes[i];
}

QString selectRelacao()
{
    // The CFOP of each scenario comes from the company's own treatment.
    QString sql = QStringLiteral("SELECT R.COD_EMP, R.COD_DIV");
    QString joins;
    for (int i = 0; i < QtdCenariosMXF; ++i) {
        sql += QStringLiteral(", R.%1, T%2.COD_FISCAL AS CFOP_%2")
                   .arg(QLatin1String(colunaTratamento(i)), QString::number(i));
        joins += QStringLiteral(" LEFT JOIN NF_TRAT_FISC T%1 ON T%1.COD_EMP = R.COD_EMP AND"
                                " T%1.COD_TRAT_FISC = R.%2")
                     .arg(QString::number(i), QLatin1String(colunaTratamento(i)));
    }
    sql += QStringLiteral(", R.TMP_PIS_COFINS, R.TMP_ICMS_ENTRADA, R.TMP_ICMS_SAIDA,"
                          " R.VIEW_PIS_COFINS, R.VIEW_ICMS, D.RAZAO_SOCIAL"
                          " FROM MXF_RELACAO_CFOP R");
    sql += joins;
    sql += QStringLiteral(" LEFT JOIN TDIVISAO D ON D.COD_EMP = R.COD_EMP AND D.COD_DIV = R.COD_DIV"
                          " WHERE R.COD_EMP = ?");
    return sql;
}

RelacaoMXF leLinha(const QSqlQuery &q)
{
    RelacaoMXF r;
    r.empresa = q.value(0).toInt();
    r.filial = q.value(1).toInt();
    for (int i = 0; i < QtdCenariosMXF; ++i) {
        r.tratamento[i] = q.value(2 + 2 * i).isNull() ? QVariant() : QVariant(q.value(2 + 2 * i).toInt());
        r.cfop[i] = q.value(3 + 2 * i).toString().trimmed();
    }
    const int base = 2 + 2 * QtdCenariosMXF;
    r.tmpPisCofins = q.value(base).toString();
    r.tmpIcmsEntrada = q.value(base + 1).toString();
    r.tmpIcmsSaida = q.value(base + 2).toString();
    r.viewPisCofins = q.value(base + 3).toString();
    r.viewIcms = q.value(base + 4).toString();
    if (r.filial > 0)
        r.captionFilial = QStringLiteral("00%1-%2").arg(r.filial).arg(q.value(base + 5).toString());
    return r;
}

void executaObjetos(db::Database &db, void (*procedimento)(db::Database &, int, int),
                    const QString &verbo, int empresa, int filial)
{
    try {
        procedimento(db, empresa, filial);
    } catch (const std::exception &e) {
        throw Error(QStringLiteral("ERRO ao %1 objetos para integração MXF por filial!\n"
                                   "Msg.Original: %2")
                        .arg(verbo, QString::fromUtf8(e.what())));
    }
}

} // namespace

const std::array<CenarioMXF, QtdCenariosMXF> &CenariosMXF()
{
    static const std::array<CenarioMXF, QtdCenariosMXF> c{
        CenarioMXF{QStringLiteral("SAC"), QStringLiteral("Saída do Atacado para Contribuinte"), false},
        CenarioMXF{QStringLiteral("SAS"),
                   QStringLiteral("Saída do Atacado para Contribuinte no Simples Nacional"), false},
        CenarioMXF{QStringLiteral("SVC"), QStringLiteral("Saída do Varejo para Contribuinte"), false},
        CenarioMXF{QStringLiteral("SNC"),
                   QStringLiteral("Saída do Atacado ou Varejo para Não Contribuinte"), false},
        CenarioMXF{QStringLiteral("SN_SSS"), QStringLiteral("Saída para Simples Nacional"), true},
        CenarioMXF{QStringLiteral("SN_SVC"), QStringLiteral("Saída para Varejo Contribuinte"), true},
        CenarioMXF{QStringLiteral("SN_SNC"), QStringLiteral("Saída para Consumidor Final"), true}};
    return c;
}

const QRegularExpression &PadraoObjetoMXF(ObjetoMXF tipo)
{
    static const auto padrao = [](ObjetoMXF t) {
        return QRegularExpression(QLatin1String(prefixo(t)) +
                                  QStringLiteral("_E[1-9][0-9]{0,8}_F(0|[1-9][0-9]{0,8})"));
    };
    static const std::array<QRegularExpression, 5> padroes{
        padrao(ObjetoMXF::TmpPisCofins), padrao(ObjetoMXF::TmpIcmsEntrada),
        padrao(ObjetoMXF::TmpIcmsSaida), padrao(ObjetoMXF::ViewPisCofins),
        padrao(ObjetoMXF::ViewIcms)};
    return padroes[static_cast<int>(tipo)];
}

QString NomeObjetoMXF(ObjetoMXF tipo, int empresa, int filial)
{
    return QStringLiteral("%1_E%2_F%3").arg(QLatin1String(prefixo(tipo))).arg(empresa).arg(filial);
}

bool MxfPorFilial(db::Database &db, int empresa)
{
    return db.scalar(QStringLiteral("SELECT MXF_FILIAL FROM NF_PARAMETROS WHERE COD_EMP = ?"),
                     {empresa})
               .toString()
               .trimmed() == QStringLiteral("S");
}

QList<RelacaoMXF> ListaRelacoesMXF(db::Database &db, int empresa)
{
    QList<RelacaoMXF> linhas;
    QSqlQuery q = db.exec(selectRelacao() + QStringLiteral(" ORDER BY R.COD_DIV"), {empresa});
    while (q.next())
        linhas << leLinha(q);
    return linhas;
}

std::optional<RelacaoMXF> LeRelacaoMXF(db::Database &db, int empresa, int filial)
{
    QSqlQuery q = db.exec(selectRelacao() + QStringLiteral(" AND R.COD_DIV = ?"), {empresa, filial});
    if (!q.next())
        return std::nullopt;
    return leLinha(q);
}

QList<int> FiliaisComRelacaoMXF(db::Database &db, int empresa)
{
    QList<int> filiais;
    QSqlQuery q = db.exec(QStringLiteral("SELECT COD_DIV FROM MXF_RELACAO_CFOP WHERE COD_EMP = ?"
                                         " AND COD_DIV > 0 ORDER BY COD_DIV"),
                          {empresa});
    while (q.next())
        filiais << q.value(0).toInt();
    return filiais;
}

QString SalvaRelacaoMXF(db::Database &db, const RelacaoMXF &linha,
                        std::optional<int> filialAnterior, bool porFilial)
{
    if (porFilial && linha.filial == 0)
        return QStringLiteral("Informe a filial!");
    db::Transaction tx(db);
    try {
        QStringList colunas{QStringLiteral("COD_EMP"), QStringLiteral("COD_DIV")};
        QVariantList valores{linha.empresa, linha.filial};
        for (int i = 0; i < QtdCenariosMXF; ++i) {
            colunas << QLatin1String(colunaTratamento(i));
            valores << (linha.tratamento[i].isNull() ? QVariant() : linha.tratamento[i]);
        }
        if (!filialAnterior) {
            db.exec(QStringLiteral("INSERT INTO MXF_RELACAO_CFOP (%1) VALUES (%2)")
                        .arg(colunas.join(QStringLiteral(", ")),
                             QStringList(colunas.size(), QStringLiteral("?")).join(QStringLiteral(", "))),
                    valores);
        } else {
            valores.removeFirst();
            valores << linha.empresa << *filialAnterior;
            colunas.removeFirst();
            db.exec(QStringLiteral("UPDATE MXF_RELACAO_CFOP SET %1 = ? WHERE COD_EMP = ? AND COD_DIV = ?")
                        .arg(colunas.join(QStringLiteral(" = ?, "))),
                    valores);
        }
    } catch (const std::exception &e) {
        throw Error(QStringLiteral("Erro ao salvar o registro! Msg.Original: %1")
                        .arg(QString::fromUtf8(e.what())));
    }
    // The company-wide row (branch 0) gets the company's objects at its first save.
    const bool objetos =
        linha.filial >= 1
            ? linha.filial != filialAnterior.value_or(0)
            : !porFilial && db.scalar(QStringLiteral("SELECT COALESCE(TMP_PIS_COFINS, '') FROM"
                                                     " MXF_RELACAO_CFOP WHERE COD_EMP = ? AND"
                                                     " COD_DIV = 0"),
                                      {linha.empresa})
                                .toString()
                                .isEmpty();
    if (objetos)
        executaObjetos(db, &PRC_ERP_MXF_CRIA_OBJETOS_FILIAL, QStringLiteral("criar"), linha.empresa,
                       linha.filial);
    tx.commit();
    return QString();
}

void ExcluiRelacaoMXF(db::Database &db, int empresa, int filial)
{
    db::Transaction tx(db);
    if (filial >= 1)
        executaObjetos(db, &PRC_ERP_MXF_REMOVE_OBJETOS_FILIAL, QStringLiteral("remover"), empresa,
                       filial);
    try {
        db.exec(QStringLiteral("DELETE FROM MXF_RELACAO_CFOP WHERE COD_EMP = ? AND COD_DIV = ?"),
                {empresa, filial});
    } catch (const std::exception &e) {
        throw Error(QStringLiteral("ERRO ao excluir o registro!\nMsg.Original: %1")
                        .arg(QString::fromUtf8(e.what())));
    }
    tx.commit();
}

} // namespace tarvo::taxbooks
