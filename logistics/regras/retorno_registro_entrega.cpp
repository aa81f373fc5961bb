#include "logistics/regras/retorno_registro_entrega.h"

#include "framework/app/audit_log.h"
#include "framework/core/errors.h"
#include "framework/core/format_float.h"
#include "framework/db/database.h"
#include "framework/db/schema.h"
#include "stock/product_helpers.h"

#include <QHash>
#include <QSqlQuery>

namespace tarvo::logistics {

using namespace Qt::StringLiterals;

namespace {

const QString kRotina = u"UF_frmRetornoRegistroEntrega"_s;

QVariantList chaveSql(const ChaveRegistroEntrega &c)
{
    return {c.company, c.divisao, c.lanc};
}

QVariant quantidade(const std::optional<double> &q)
{
    return q ? QVariant(*q) : QVariant(QMetaType(QMetaType::Double));
}

QString numero(const std::optional<double> &q)
{
    return q ? formatFloat(*q, 3) : QString();
}

// The record image the audit keeps: "NAME: value|" per column.
QString imagem(const QList<QPair<const char *, QString>> &campos)
{
    QString s;
    for (const auto &[nome, valor] : campos)
        s += QLatin1String(nome) + u": "_s + valor + u'|';
    return s;
}

QString imagem(const ChaveRegistroEntrega &c, const ConformidadeRegistro &r)
{
    return imagem({{"COD_EMP", QString::number(c.company)},
                   {"COD_DIV", QString::number(c.divisao)},
                   {"COD_LANC", QString::number(c.lanc)},
                   {"ITEM", QString::number(r.item)},
                   {"DESCRICAO", r.descricao},
                   {"COLUNA1", r.coluna1},
                   {"COLUNA2", r.coluna2},
                   {"COLUNA3", r.coluna3}});
}

QString imagem(const ChaveRegistroEntrega &c, const NaoConformidadeRegistro &r)
{
    return imagem({{"COD_EMP", QString::number(c.company)},
                   {"COD_DIV", QString::number(c.divisao)},
                   {"COD_LANC", QString::number(c.lanc)},
                   {"ITEM", QString::number(r.item)},
                   {"COD_PROD", r.codProd},
                   {"QTDE_NF", numero(r.qtdeNf)},
                   {"QTDE_ENTREGUE", numero(r.qtdeEntregue)},
                   {"CONSIDERACAO", r.consideracao}});
}

// A text for a column of the table: refused, naming the field, when longer than the column
// (SQLite would keep it whole, PostgreSQL refuses it).
void cabeNaColuna(const QString &tabela, const char *coluna, const QString &rotulo,
                  const QString &valor, int item)
{
    const db::TableDef *t = db::findTable(tabela);
    const db::ColumnDef *c = t ? t->column(QString::fromLatin1(coluna)) : nullptr;
    if (c && c->length > 0 && valor.size() > c->length)
        throw Error(u"O campo %1 (%2) do item %3 aceita no máximo %4 caracteres!"_s
                        .arg(rotulo, QString::fromLatin1(coluna))
                        .arg(item)
                        .arg(c->length));
}

// Every text of the lists fits its column, checked before anything is written.
void verificaTamanhos(const QList<ConformidadeRegistro> &conformidades,
                      const QList<NaoConformidadeRegistro> &naoConformidades)
{
    const QString foraConf = u"LG_REG_ENTREGAS_ITENS_FORA_CONF"_s;
    for (const NaoConformidadeRegistro &n : naoConformidades) {
        cabeNaColuna(foraConf, "COD_PROD", u"Produto"_s, n.codProd.trimmed(), n.item);
        cabeNaColuna(foraConf, "CONSIDERACAO", u"Considerações"_s, n.consideracao, n.item);
    }
    const QString confor = u"LG_REG_ENTREGAS_ITENS_CONFOR"_s;
    for (const ConformidadeRegistro &c : conformidades) {
        cabeNaColuna(confor, "COLUNA1", u"Coluna 1"_s, c.coluna1, c.item);
        cabeNaColuna(confor, "COLUNA2", u"Coluna 2"_s, c.coluna2, c.item);
        cabeNaColuna(confor, "COLUNA3", u"Coluna 3"_s, c.coluna3, c.item);
    }
}

std::optional<double> lido(const QVariant &v)
{
    return v.isNull() ? std::nullopt : std::optional<double>(v.toDouble());
}

// Audits each row of the list against the stored row of its number.
template <typename Linha>
void audita(db::Database &db, const ChaveRegistroEntrega &chave, const QList<Linha> &antes,
            const QList<Linha> &depois, const QString &tabela, const QString &usuario,
            const QDateTime &quando, const QString &falha)
{
    QHash<int, Linha> porItem;
    for (const Linha &l : antes)
        porItem.insert(l.item, l);
    try {
        for (const Linha &l : depois) {
            const auto it = porItem.constFind(l.item);
            const QString anterior = it == porItem.cend() ? QString() : imagem(chave, *it);
            app::GravaLogTabelaObrigatorio(db, kRotina, tabela, usuario, u"SALVAR"_s, quando,
                                           anterior, imagem(chave, l));
        }
    } catch (const std::exception &e) {
        throw Error(falha + errorMessage(e));
    }
}

} // namespace

QList<ConformidadeRegistro> ConformidadesDoRegistro(db::Database &db,
                                                    const ChaveRegistroEntrega &chave)
{
    QSqlQuery q = db.exec(u"SELECT ITEM, DESCRICAO, COLUNA1, COLUNA2, COLUNA3"
                          " FROM LG_REG_ENTREGAS_ITENS_CONFOR"
                          " WHERE COD_EMP = ? AND COD_DIV = ? AND COD_LANC = ? ORDER BY ITEM"_s,
                          chaveSql(chave));
    QList<ConformidadeRegistro> lista;
    while (q.next())
        lista.append({q.value(0).toInt(), q.value(1).toString(), q.value(2).toString(),
                      q.value(3).toString(), q.value(4).toString()});
    return lista;
}

QList<NaoConformidadeRegistro> NaoConformidadesDoRegistro(db::Database &db,
                                                          const ChaveRegistroEntrega &chave)
{
    QSqlQuery q = db.exec(u"SELECT ITEM, COD_PROD, QTDE_NF, QTDE_ENTREGUE, CONSIDERACAO"
                          " FROM LG_REG_ENTREGAS_ITENS_FORA_CONF"
                          " WHERE COD_EMP = ? AND COD_DIV = ? AND COD_LANC = ? ORDER BY ITEM"_s,
                          chaveSql(chave));
    QList<NaoConformidadeRegistro> lista;
    while (q.next())
        lista.append({q.value(0).toInt(), q.value(1).toString(), lido(q.value(2)), lido(q.value(3)),
                      q.value(4).toString()});
    return lista;
}

QStringList TitulosDoRegistro(db::Database &db, const ChaveRegistroEntrega &chave)
{
    QSqlQuery q =
        db.exec(u"SELECT L.DESCRICAO1, L.DESCRICAO2, L.DESCRICAO3,"
                " CASE WHEN L.COD_DIV = R.COD_DIV THEN 0 ELSE 1 END AS ORDEM"
                " FROM LG_REG_ENTREGAS R JOIN LG_LAYOUT_REG_ENTREGAS L ON L.COD_EMP = R.COD_EMP"
                " AND (L.COD_DIV = R.COD_DIV OR L.COD_LAYOUT = R.COD_LAYOUT)"
                " WHERE R.COD_EMP = ? AND R.COD_DIV = ? AND R.COD_LANC = ?"
                " ORDER BY ORDEM, L.COD_LAYOUT"_s,
                chaveSql(chave));
    if (!q.next())
        return {QString(), QString(), QString()};
    return {q.value(0).toString(), q.value(1).toString(), q.value(2).toString()};
}

RecusaNaoConformidade VerificaNaoConformidade(const NaoConformidadeRegistro &n)
{
    if (n.codProd.trimmed().isEmpty())
        return {u"Necessário preencher um Produto!"_s, u"COD_PROD"_s};
    if (!n.qtdeEntregue)
        return {u"Necessário preencher a Quantidade que foi entregue!"_s, u"QTDE_ENTREGUE"_s};
    if (!n.qtdeNf)
        return {u"Necessário preencher a Quantidade que está na NF!"_s, u"QTDE_NF"_s};
    if (n.consideracao.trimmed().isEmpty())
        return {u"Necessário preencher uma Consideração!"_s, u"CONSIDERACAO"_s};
    return {};
}

int ProximoItemNaoConformidade(const QList<NaoConformidadeRegistro> &lista, int contador)
{
    return (lista.isEmpty() ? contador : lista.last().item) + 1;
}

std::optional<ProdutoRegistro> ProdutoPorCodigoExibicao(db::Database &db, int company,
                                                        const QString &codigo)
{
    const QString texto = codigo.trimmed();
    if (texto.isEmpty())
        return std::nullopt;
    const int interno = stock::RetornaCodigoProdutoInterno(db, company, texto);
    QSqlQuery q = db.exec(u"SELECT DESCRICAO, COD_PROD_STRING FROM CE_PRODUTOS"
                          " WHERE COD_EMP = ? AND COD_PROD = ?"_s,
                          {company, interno});
    // a number that is some product's internal code but not its display code is no product
    if (!q.next() || stock::RetornaCodigoProdutoExibicao(db, company, interno) != texto)
        return std::nullopt;
    return ProdutoRegistro{q.value(0).toString(), q.value(1).toString()};
}

void GravaItensRegistroEntrega(db::Database &db, const ChaveRegistroEntrega &chave,
                               const QList<ConformidadeRegistro> &conformidades,
                               const QList<NaoConformidadeRegistro> &naoConformidades,
                               const QString &usuario, const QDateTime &quando)
{
    if (conformidades.isEmpty() && naoConformidades.isEmpty())
        return;
    verificaTamanhos(conformidades, naoConformidades);
    const QList<NaoConformidadeRegistro> naoAntes = NaoConformidadesDoRegistro(db, chave);
    const QList<ConformidadeRegistro> antes = ConformidadesDoRegistro(db, chave);
    audita(db, chave, naoAntes, naoConformidades, u"RETORNO_REGISTRO_ENTREGA_NCONFOR"_s, usuario,
           quando,
           u"Erro ao salvar log de alterações dos procedimentos não conforme! Msg.Original: "_s);
    try {
        db.exec(u"DELETE FROM LG_REG_ENTREGAS_ITENS_FORA_CONF"
                " WHERE COD_EMP = ? AND COD_DIV = ? AND COD_LANC = ?"_s,
                chaveSql(chave));
        for (const NaoConformidadeRegistro &n : naoConformidades)
            db.exec(u"INSERT INTO LG_REG_ENTREGAS_ITENS_FORA_CONF (COD_EMP, COD_DIV, COD_LANC,"
                    " ITEM, COD_PROD, QTDE_NF, QTDE_ENTREGUE, CONSIDERACAO)"
                    " VALUES (?, ?, ?, ?, ?, ?, ?, ?)"_s,
                    {chave.company, chave.divisao, chave.lanc, n.item, n.codProd.trimmed(),
                     quantidade(n.qtdeNf), quantidade(n.qtdeEntregue), n.consideracao});
    } catch (const std::exception &e) {
        throw Error(u"Erro ao salvar as conformidades. Mensagem Original : "_s + errorMessage(e));
    }
    audita(db, chave, antes, conformidades, u"RETORNO_REGISTRO_ENTREGA_CONFOR"_s, usuario, quando,
           u"Erro ao salvar log de alterações dos procedimentos conforme! Msg.Original: "_s);
    try {
        // The answers keep their procedures: only the columns the store filled change.
        for (const ConformidadeRegistro &c : conformidades)
            db.exec(
                u"UPDATE LG_REG_ENTREGAS_ITENS_CONFOR SET COLUNA1 = ?, COLUNA2 = ?,"
                " COLUNA3 = ? WHERE COD_EMP = ? AND COD_DIV = ? AND COD_LANC = ? AND ITEM = ?"_s,
                {c.coluna1, c.coluna2, c.coluna3, chave.company, chave.divisao, chave.lanc,
                 c.item});
    } catch (const std::exception &e) {
        throw Error(u"Erro ao salvar as conformidades. Mensagem Original : "_s + errorMessage(e));
    }
}

void ExcluiItensRegistroEntrega(db::Database &db, const ChaveRegistroEntrega &chave)
{
    for (const char *tabela : {"LG_REG_ENTREGAS_ITENS_CONFOR", "LG_REG_ENTREGAS_ITENS_FORA_CONF"})
        db.exec(u"DELETE FROM "_s + QLatin1String(tabela) +
                    u" WHERE COD_EMP = ? AND COD_DIV = ? AND COD_LANC = ?"_s,
                chaveSql(chave));
}

} // namespace tarvo::logistics
