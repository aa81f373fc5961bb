#include "logistics/regras/layout_registro_entrega.h"

#include "framework/core/errors.h"
#include "framework/db/counters.h"
#include "framework/db/database.h"
#include "framework/db/transaction.h"
#include "framework/report/report_template.h"
#include "logistics/registro_entrega.h"

#include <QSqlQuery>

namespace tarvo::logistics {

using namespace Qt::StringLiterals;

LayoutRegistroEntrega LeLayoutRegistroEntrega(db::Database &db, int company, int divisao,
                                              int codigo)
{
    QSqlQuery q = db.exec(u"SELECT NOME_LAYOUT, TEMPLATE, DESCRICAO1, DESCRICAO2, DESCRICAO3"
                          " FROM LG_LAYOUT_REG_ENTREGAS"
                          " WHERE COD_EMP = ? AND COD_DIV = ? AND COD_LAYOUT = ?"_s,
                          {company, divisao, codigo});
    LayoutRegistroEntrega l;
    if (!q.next())
        return l;
    l.company = company;
    l.divisao = divisao;
    l.codigo = codigo;
    l.nome = q.value(0).toString();
    l.modelo = q.value(1).toByteArray();
    l.titulo1 = q.value(2).toString();
    l.titulo2 = q.value(3).toString();
    l.titulo3 = q.value(4).toString();
    return l;
}

LayoutRegistroEntrega CopiaLayoutRegistroEntrega(const LayoutRegistroEntrega &origem)
{
    LayoutRegistroEntrega copia = origem;
    copia.divisao = 0;
    copia.codigo = 0;
    copia.nome = u"CÓPIA DE FILIAL %1 LAYOUT %2"_s.arg(origem.divisao).arg(origem.codigo);
    return copia;
}

QList<ProcedimentoLayout> ProcedimentosDoLayout(db::Database &db, int company, int divisao,
                                                int codigo)
{
    QSqlQuery q = db.exec(u"SELECT CODIGO, DESCRICAO FROM LG_LAYOUT_REG_ENTREGAS_ITENS"
                          " WHERE COD_EMP = ? AND COD_DIV = ? AND COD_LAYOUT = ? ORDER BY CODIGO"_s,
                          {company, divisao, codigo});
    QList<ProcedimentoLayout> lista;
    while (q.next())
        lista.append({q.value(0).toInt(), q.value(1).toString()});
    return lista;
}

int ProximoCodigoProcedimento(const QList<ProcedimentoLayout> &lista, int contador)
{
    return (lista.isEmpty() ? contador : lista.last().codigo) + 1;
}

bool ExisteOutroLayoutDaFilial(db::Database &db, int company, int divisao, int codigo)
{
    return db.scalar(u"SELECT COUNT(*) FROM LG_LAYOUT_REG_ENTREGAS"
                     " WHERE COD_EMP = ? AND COD_DIV = ? AND COD_LAYOUT <> ?"_s,
                     {company, divisao, codigo})
               .toInt() > 0;
}

RecusaLayoutRegistro VerificaLayoutRegistroEntrega(db::Database &db, const LayoutRegistroEntrega &l,
                                                   int procedimentos)
{
    if (l.divisao <= 0)
        return {u"Informe a filial!"_s, u"COD_DIV"_s};
    if (l.nome.trimmed().isEmpty())
        return {u"Informe o nome do layout!"_s, u"NOME_LAYOUT"_s};
    if (procedimentos == 0)
        return {u"Informe pelo menos um procedimento para salvar o layout."_s, QString()};
    if (l.titulo1.trimmed().isEmpty() && l.titulo2.trimmed().isEmpty() &&
        l.titulo3.trimmed().isEmpty())
        return {u"Informe pelo menos 1 título para as colunas do relatório."_s, u"DESCRICAO1"_s};
    if (ExisteOutroLayoutDaFilial(db, l.company, l.divisao, l.codigo))
        return {u"Já existe um layout criado para esta filial!"_s, u"COD_DIV"_s, u"E"_s};
    return {};
}

int ProximoCodigoLayoutRegistro(db::Database &db)
{
    db::lockCounter(db, u"LG_LAYOUT_REG_ENTREGAS"_s);
    return db.scalar(u"SELECT COALESCE(MAX(COD_LAYOUT), 0) + 1 FROM LG_LAYOUT_REG_ENTREGAS"_s)
        .toInt();
}

void GravaProcedimentosLayout(db::Database &db, int company, int divisao, int codigo,
                              const QList<ProcedimentoLayout> &procedimentos)
{
    db.exec(u"DELETE FROM LG_LAYOUT_REG_ENTREGAS_ITENS"
            " WHERE COD_EMP = ? AND COD_DIV = ? AND COD_LAYOUT = ?"_s,
            {company, divisao, codigo});
    for (const ProcedimentoLayout &p : procedimentos)
        db.exec(u"INSERT INTO LG_LAYOUT_REG_ENTREGAS_ITENS (COD_EMP, COD_DIV, COD_LAYOUT, CODIGO,"
                " DESCRICAO) VALUES (?, ?, ?, ?, ?)"_s,
                {company, divisao, codigo, p.codigo, p.descricao});
}

qint64 NotaMaisRecenteDaFilial(db::Database &db, int company, int divisao)
{
    // Dated first, along the branch's exit-date index; the engines order nulls differently.
    QSqlQuery q = db.exec(u"SELECT COD_LANC FROM NF_LANC WHERE COD_EMP = ? AND COD_DIV = ?"
                          " AND NF > 0 AND DT_SAIDA IS NOT NULL"
                          " ORDER BY DT_SAIDA DESC, COD_LANC DESC LIMIT 1"_s,
                          {company, divisao});
    if (q.next())
        return q.value(0).toLongLong();
    QSqlQuery semData = db.exec(u"SELECT MAX(COD_LANC) FROM NF_LANC WHERE COD_EMP = ?"
                                " AND COD_DIV = ? AND NF > 0"_s,
                                {company, divisao});
    return semData.next() ? semData.value(0).toLongLong() : 0;
}

void GravaModeloLayoutRegistro(db::Database &db, int company, int divisao, int codigo,
                               const QByteArray &modelo)
{
    db::Transaction tx(db);
    db.exec(u"UPDATE LG_LAYOUT_REG_ENTREGAS SET TEMPLATE = ?"
            " WHERE COD_EMP = ? AND COD_DIV = ? AND COD_LAYOUT = ?"_s,
            {modelo, company, divisao, codigo});
    tx.commit();
}

report::ReportTemplate ModeloDoLayoutRegistro(const LayoutRegistroEntrega &layout)
{
    if (layout.modelo.trimmed().isEmpty())
        return ModeloRegistroEntregaPadrao();
    try {
        return report::templateFromText(QString::fromUtf8(layout.modelo));
    } catch (const std::exception &e) {
        throw Error(
            u"Layout de Registro de Entregas \"%1\": %2"_s.arg(layout.nome, errorMessage(e)));
    }
}

report::Document PreviewLayoutRegistroEntrega(db::Database &db, const LayoutRegistroEntrega &layout,
                                              const QDateTime &impressao)
{
    const report::ReportTemplate modelo = ModeloDoLayoutRegistro(layout);
    std::vector<report::Row> linhas;
    if (const qint64 lanc = NotaMaisRecenteDaFilial(db, layout.company, layout.divisao)) {
        {
            const db::RowSet rs = PRC_ERP_CONSINF_IMPRESSAO_REG_ENTREGAS(
                db, layout.company, layout.divisao, lanc, u"NF"_s);
            for (qsizetype i = 0; i < rs.size(); ++i) {
                report::Row linha;
                for (qsizetype c = 0; c < rs.columns.size(); ++c)
                    linha.insert(rs.columns.at(c), rs.rows.at(i).value(c));
                linhas.push_back(std::move(linha));
            }
        }
    }
    if (linhas.empty())
        linhas.push_back(report::Row{});
    for (report::Row &l : linhas)
        l.insert(u"IMPRESSAO"_s, impressao);
    return report::runTemplate(modelo, linhas);
}

void ExcluiLayoutRegistroEntrega(db::Database &db, int company, int divisao, int codigo)
{
    db::Transaction tx(db);
    const QVariantList chave{company, divisao, codigo};
    db.exec(u"DELETE FROM LG_LAYOUT_REG_ENTREGAS_ITENS"
            " WHERE COD_EMP = ? AND COD_DIV = ? AND COD_LAYOUT = ?"_s,
            chave);
    db.exec(u"DELETE FROM LG_LAYOUT_REG_ENTREGAS"
            " WHERE COD_EMP = ? AND COD_DIV = ? AND COD_LAYOUT = ?"_s,
            chave);
    tx.commit();
}

} // namespace tarvo::logistics
