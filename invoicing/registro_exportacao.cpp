#include "invoicing/registro_exportacao.h"

#include "framework/app/ry_db_statements.h"
#include "framework/core/errors.h"
#include "framework/db/database.h"
#include "framework/db/transaction.h"

#include <QSqlQuery>
#include <QSqlRecord>

#include <algorithm>

namespace tarvo::invoicing {

using namespace Qt::StringLiterals;

namespace {

QString aparado(const QVariant &v)
{
    return v.toString().trimmed();
}

RecusaRegistro recusa(const QString &mensagem, const QString &campo)
{
    return {mensagem, campo, {}};
}

const QStringList kAuditoria{u"USUARIO_CAD"_s, u"DATAHORA_CAD"_s, u"USUARIO_ALT"_s,
                             u"DATAHORA_ALT"_s};

std::vector<QVariantMap> linhas(db::Database &db, const TabelaRegistro &t, const QString &ordem,
                                int codExportacao)
{
    QSqlQuery q = db.exec(u"SELECT "_s + t.colunas.join(u", "_s) + u" FROM "_s + t.nome +
                              u" WHERE COD_EXPORTACAO = ? ORDER BY "_s + ordem,
                          {codExportacao});
    std::vector<QVariantMap> out;
    while (q.next()) {
        QVariantMap l;
        for (int i = 0; i < t.colunas.size(); ++i)
            l.insert(t.colunas.at(i), q.value(i));
        out.push_back(std::move(l));
    }
    return out;
}

int proximo(const std::vector<QVariantMap> &rows, const QString &coluna,
            const std::function<bool(const QVariantMap &)> &filtro = {})
{
    int maior = 0;
    for (const QVariantMap &r : rows)
        if (!filtro || filtro(r))
            maior = std::max(maior, r.value(coluna).toInt());
    return maior + 1;
}

// A row's audit: creation for a new one, alteration for one already listed.
void audita(QVariantMap &linha, bool nova, const QString &usuario, const QDateTime &agora)
{
    linha[nova ? u"USUARIO_CAD"_s : u"USUARIO_ALT"_s] = usuario;
    linha[nova ? u"DATAHORA_CAD"_s : u"DATAHORA_ALT"_s] = agora;
}

std::optional<RecusaRegistro> chaveModelo55(const QVariantMap &l)
{
    if (aparado(l.value(u"MODELO"_s)) == u"55"_s && aparado(l.value(u"CHAVE_NFE"_s)).size() != 44)
        return recusa(u"Chave da NFe deve possuir 44 dígitos!"_s, u"CHAVE_NFE"_s);
    return std::nullopt;
}

void removeFilhos(db::Database &db, int codExportacao)
{
    db.exec(u"DELETE FROM NF_EXPORTACAO_INDIRETA WHERE COD_EXPORTACAO = ?"_s, {codExportacao});
    db.exec(u"DELETE FROM NF_EXPORTACAO_DOCUMENTOS WHERE COD_EXPORTACAO = ?"_s, {codExportacao});
}

} // namespace

const TabelaRegistro &TabelaExportacao()
{
    static const TabelaRegistro t{
        u"NF_EXPORTACAO"_s,
        {u"COD_EXPORTACAO"_s},
        {u"COD_EXPORTACAO"_s, u"COD_EMP"_s, u"COD_DIV"_s, u"NUMERO_DE"_s, u"DATA_DE"_s,
         u"IND_DOC"_s, u"TIPO_EXPORTACAO"_s, u"NUM_REGISTRO"_s, u"DATA_RE"_s, u"NUM_CHC_EMB"_s,
         u"TIPO_CHC_EMB"_s, u"DATA_CHC_EMB"_s, u"DATA_AVB"_s, u"CODIGO_PAIS"_s, u"USUARIO_CAD"_s,
         u"DATAHORA_CAD"_s, u"USUARIO_ALT"_s, u"DATAHORA_ALT"_s}};
    return t;
}

const TabelaRegistro &TabelaDocumentosExportacao()
{
    static const TabelaRegistro t{u"NF_EXPORTACAO_DOCUMENTOS"_s,
                                  {u"COD_EXPORTACAO"_s, u"COD_EXP_DOC"_s},
                                  QStringList{u"COD_EXPORTACAO"_s, u"COD_EXP_DOC"_s, u"NUM_DOC"_s,
                                              u"SERIE"_s, u"MODELO"_s, u"CHAVE_NFE"_s, u"DATA"_s,
                                              u"COD_PROD"_s} +
                                      kAuditoria};
    return t;
}

const TabelaRegistro &TabelaExportacaoIndireta()
{
    static const TabelaRegistro t{u"NF_EXPORTACAO_INDIRETA"_s,
                                  {u"COD_EXPORTACAO"_s, u"COD_EXP_DOC"_s, u"COD_EXP_IND"_s},
                                  QStringList{u"COD_EXPORTACAO"_s, u"COD_EXP_DOC"_s,
                                              u"COD_EXP_IND"_s, u"NUM_DOC"_s, u"SERIE"_s,
                                              u"DATA_DOC"_s, u"MODELO"_s, u"COD_FORN"_s,
                                              u"CHAVE_NFE"_s, u"QTD"_s, u"UNID"_s, u"NUM_MEMO"_s} +
                                      kAuditoria};
    return t;
}

DeclaracaoExportacao NovaDeclaracaoExportacao(int empresa, const QDate &hoje)
{
    DeclaracaoExportacao d;
    d.cabecalho = {
        {u"COD_EXPORTACAO"_s, 0},     {u"COD_EMP"_s, empresa}, {u"COD_DIV"_s, 1},
        {u"DATA_DE"_s, hoje},         {u"IND_DOC"_s, 0},       {u"TIPO_EXPORTACAO"_s, 0},
        {u"TIPO_CHC_EMB"_s, u"01"_s}, {u"DATA_AVB"_s, hoje},   {u"CODIGO_PAIS"_s, u"13"_s}};
    return d;
}

std::optional<DeclaracaoExportacao> CarregaDeclaracaoExportacao(db::Database &db, int empresa,
                                                                int codExportacao)
{
    QVariantMap cabecalho =
        leRegistro(db, TabelaExportacao(), {{u"COD_EXPORTACAO"_s, codExportacao}});
    if (cabecalho.isEmpty() || cabecalho.value(u"COD_EMP"_s).toInt() != empresa)
        return std::nullopt;
    DeclaracaoExportacao d;
    d.cabecalho = std::move(cabecalho);
    d.documentos = linhas(db, TabelaDocumentosExportacao(), u"COD_EXP_DOC"_s, codExportacao);
    d.indiretas =
        linhas(db, TabelaExportacaoIndireta(), u"COD_EXP_DOC, COD_EXP_IND"_s, codExportacao);
    return d;
}

std::optional<RecusaRegistro> ValidaRegistroExportacao(const QVariantMap &c)
{
    const bool declaracao = c.value(u"IND_DOC"_s).toInt() == 0;
    if (aparado(c.value(u"NUMERO_DE"_s)).isEmpty())
        return recusa(u"Informe o número da declaração!"_s, u"NUMERO_DE"_s);
    if (!db::toDate(c.value(u"DATA_DE"_s)).isValid())
        return recusa(u"Informe a data da declaração!"_s, u"DATA_DE"_s);
    if (declaracao && aparado(c.value(u"NUM_REGISTRO"_s)).isEmpty())
        return recusa(u"Nº do registro de exportação deve ser preenchido quando o tipo de"
                      " documento for \"Declaração de Exportação\" !"_s,
                      u"NUM_REGISTRO"_s);
    if (declaracao && !db::toDate(c.value(u"DATA_RE"_s)).isValid())
        return recusa(u"Data do registro de exportação deve ser preenchido quando o tipo de"
                      " documento for \"Declaração de Exportação\" !"_s,
                      u"DATA_RE"_s);
    if (!db::toDate(c.value(u"DATA_AVB"_s)).isValid())
        return recusa(u"Informe a data da averbação!"_s, u"DATA_AVB"_s);
    return std::nullopt;
}

std::optional<RecusaRegistro> ValidaDocumentoExportacao(const QVariantMap &l)
{
    if (l.value(u"NUM_DOC"_s).toInt() == 0)
        return recusa(u"Informe o número da nota fiscal!"_s, u"NUM_DOC"_s);
    if (!db::toDate(l.value(u"DATA"_s)).isValid())
        return recusa(u"Informe a data da nota fiscal!"_s, u"DATA"_s);
    if (std::optional<RecusaRegistro> r = chaveModelo55(l))
        return r;
    if (l.value(u"COD_PROD"_s).toInt() == 0)
        return recusa(u"Informe o produto!"_s, u"COD_PROD"_s);
    return std::nullopt;
}

std::optional<RecusaRegistro> ValidaExportacaoIndireta(const QVariantMap &l)
{
    if (l.value(u"NUM_DOC"_s).toInt() == 0)
        return recusa(u"Informe o número da nota fiscal!"_s, u"NUM_DOC"_s);
    if (!db::toDate(l.value(u"DATA_DOC"_s)).isValid())
        return recusa(u"Informe a data da nota fiscal!"_s, u"DATA_DOC"_s);
    if (l.value(u"COD_FORN"_s).toInt() == 0)
        return recusa(u"Informe o fornecedor!"_s, u"COD_FORN"_s);
    if (std::optional<RecusaRegistro> r = chaveModelo55(l))
        return r;
    // Only 0 is refused: a negative quantity passes, as the register has always taken it.
    if (l.value(u"QTD"_s).toDouble() == 0)
        return recusa(u"Informe a quantidade!"_s, u"QTD"_s);
    if (aparado(l.value(u"UNID"_s)).isEmpty())
        return recusa(u"Informe a unidade!"_s, u"UNID"_s);
    return std::nullopt;
}

QVariantMap NovoDocumentoExportacao(const DeclaracaoExportacao &d)
{
    return {{u"COD_EXPORTACAO"_s, d.cabecalho.value(u"COD_EXPORTACAO"_s)},
            {u"COD_EXP_DOC"_s, proximo(d.documentos, u"COD_EXP_DOC"_s)},
            {u"MODELO"_s, u"55"_s}};
}

QVariantMap NovaExportacaoIndireta(const DeclaracaoExportacao &d, int codExpDoc)
{
    return {{u"COD_EXPORTACAO"_s, d.cabecalho.value(u"COD_EXPORTACAO"_s)},
            {u"COD_EXP_DOC"_s, codExpDoc},
            {u"COD_EXP_IND"_s, proximo(d.indiretas, u"COD_EXP_IND"_s,
                                       [codExpDoc](const QVariantMap &r) {
                                           return r.value(u"COD_EXP_DOC"_s).toInt() == codExpDoc;
                                       })},
            {u"MODELO"_s, u"55"_s}};
}

std::optional<RecusaRegistro> SalvaDocumentoExportacao(DeclaracaoExportacao &d, int indice,
                                                       QVariantMap documento,
                                                       const QString &usuario,
                                                       const QDateTime &agora)
{
    if (std::optional<RecusaRegistro> r = ValidaDocumentoExportacao(documento))
        return r;
    const bool listado = indice >= 0 && indice < int(d.documentos.size());
    audita(documento, !listado, usuario, agora);
    if (listado)
        d.documentos[std::size_t(indice)] = std::move(documento);
    else
        d.documentos.push_back(std::move(documento));
    return std::nullopt;
}

std::optional<RecusaRegistro> SalvaExportacaoIndireta(DeclaracaoExportacao &d, int indice,
                                                      QVariantMap nota, const QString &usuario,
                                                      const QDateTime &agora)
{
    if (std::optional<RecusaRegistro> r = ValidaExportacaoIndireta(nota))
        return r;
    const bool listada = indice >= 0 && indice < int(d.indiretas.size());
    audita(nota, !listada, usuario, agora);
    if (listada)
        d.indiretas[std::size_t(indice)] = std::move(nota);
    else
        d.indiretas.push_back(std::move(nota));
    return std::nullopt;
}

void RemoveDocumentoExportacao(DeclaracaoExportacao &d, int indice)
{
    if (indice < 0 || indice >= int(d.documentos.size()))
        return;
    const int codigo = d.documentos[std::size_t(indice)].value(u"COD_EXP_DOC"_s).toInt();
    d.documentos.erase(d.documentos.begin() + indice);
    d.indiretas.erase(std::remove_if(d.indiretas.begin(), d.indiretas.end(),
                                     [codigo](const QVariantMap &r) {
                                         return r.value(u"COD_EXP_DOC"_s).toInt() == codigo;
                                     }),
                      d.indiretas.end());
}

std::optional<QString> AdicionaDocumentosNFEmitida(db::Database &db, int empresa, int filial,
                                                   const QString &numero, const QString &serie,
                                                   const QString &chave, DeclaracaoExportacao &d,
                                                   const QString &usuario, const QDateTime &agora)
{
    const bool porNumero = !numero.trimmed().isEmpty() && !serie.trimmed().isEmpty();
    if (!porNumero && chave.trimmed().isEmpty())
        return std::nullopt;
    const int nf = numero.trimmed().toInt();
    // A numbered invoice through the numbered invoices' index (see CondicaoNotaPorNumero), the
    // company an expression on both engines: joined, SQLite too took the key's company and branch
    // over the number. The invoice is kept apart before its items are joined by its whole key:
    // joined in one select, PostgreSQL's reused plan may look the invoice up once per item
    // through an index led by the company, the number's index being deeper at real size.
    const bool numerada = porNumero && nf > 0;
    QString sql = u"WITH NOTAS AS MATERIALIZED (SELECT L.COD_EMP, L.COD_DIV, L.COD_LANC, L.NF,"
                  " L.SERIE, L.NFE_CHAVEACESSO, L.DATA FROM NF_LANC L WHERE "_s +
                  (numerada ? u"L.COD_EMP + 0"_s : u"L.COD_EMP"_s) +
                  u" = ? AND L.COD_DIV = ? AND COALESCE(TRIM(L.NFE_PROTOCOLO_NFE), '') <> ''"_s;
    QVariantList params{empresa, filial};
    if (porNumero) {
        sql +=
            u" AND L.NF = ? AND TRIM(L.SERIE) = ?"_s + (numerada ? u" AND L.NF > 0"_s : QString());
        params << nf << serie.trimmed();
    } else {
        sql += u" AND TRIM(L.NFE_CHAVEACESSO) = ?"_s;
        params << chave.trimmed();
    }
    sql += u") SELECT N.NF, N.SERIE, N.NFE_CHAVEACESSO, N.DATA, I.PRODUTO FROM NOTAS N JOIN"
           " NF_LANC_ITEM I ON I.COD_EMP = N.COD_EMP AND I.COD_DIV = N.COD_DIV AND"
           " I.COD_LANC = N.COD_LANC ORDER BY N.COD_LANC, I.ITEM"_s;
    QSqlQuery q = db.exec(sql, params);
    bool algum = false;
    while (q.next()) {
        algum = true;
        QVariantMap doc = NovoDocumentoExportacao(d);
        doc[u"SERIE"_s] = aparado(q.value(1));
        doc[u"NUM_DOC"_s] = q.value(0).toInt();
        doc[u"CHAVE_NFE"_s] = aparado(q.value(2));
        doc[u"DATA"_s] = db::toDate(q.value(3));
        doc[u"COD_PROD"_s] = aparado(q.value(4)).toInt();
        audita(doc, true, usuario, agora);
        d.documentos.push_back(std::move(doc));
    }
    if (!algum)
        return u"Nota fiscal não encontrada!"_s;
    return std::nullopt;
}

int GravaDeclaracaoExportacao(db::Database &db, int empresa, DeclaracaoExportacao &d,
                              const QString &usuario, const std::function<void()> &antesIndiretas)
{
    if (std::optional<RecusaRegistro> r = ValidaRegistroExportacao(d.cabecalho))
        throw Error(r->mensagem);
    QVariantMap &c = d.cabecalho;
    c[u"COD_EMP"_s] = empresa;
    db::Transaction tx(db);
    const QDateTime agora = db.serverDateTime();
    int codigo = c.value(u"COD_EXPORTACAO"_s).toInt();
    const bool nova = codigo <= 0 ||
                      leRegistro(db, TabelaExportacao(), {{u"COD_EXPORTACAO"_s, codigo}}).isEmpty();
    if (nova) {
        // A counter, not the largest code plus one: a deleted declaration's code is never
        // handed out again, so nothing it left behind can come back under a new one.
        codigo = app::ProximoCodigo(db, u"COD_EXPORTACAO"_s, TabelaExportacao().nome);
        c[u"COD_EXPORTACAO"_s] = codigo;
        audita(c, true, usuario, agora);
        insereRegistro(db, TabelaExportacao(), c);
    } else {
        const QVariantMap antes =
            leRegistro(db, TabelaExportacao(), {{u"COD_EXPORTACAO"_s, codigo}});
        if (antes.value(u"COD_EMP"_s).toInt() != empresa)
            throw Error(u"Registro de exportação não encontrado!"_s);
        audita(c, false, usuario, agora);
        atualizaRegistro(db, TabelaExportacao(), c);
        removeFilhos(db, codigo);
    }
    for (QVariantMap &doc : d.documentos) {
        doc[u"COD_EXPORTACAO"_s] = codigo;
        insereRegistro(db, TabelaDocumentosExportacao(), doc);
    }
    if (antesIndiretas)
        antesIndiretas();
    for (QVariantMap &ind : d.indiretas) {
        ind[u"COD_EXPORTACAO"_s] = codigo;
        insereRegistro(db, TabelaExportacaoIndireta(), ind);
    }
    tx.commit();
    return codigo;
}

void ExcluiDeclaracaoExportacao(db::Database &db, int empresa, int codExportacao)
{
    db::Transaction tx(db);
    const QVariant dona =
        db.scalar(u"SELECT COD_EMP FROM NF_EXPORTACAO WHERE COD_EXPORTACAO = ?"_s, {codExportacao});
    if (dona.isNull() || dona.toInt() != empresa)
        return;
    removeFilhos(db, codExportacao);
    db.exec(u"DELETE FROM NF_EXPORTACAO WHERE COD_EXPORTACAO = ?"_s, {codExportacao});
    tx.commit();
}

} // namespace tarvo::invoicing
