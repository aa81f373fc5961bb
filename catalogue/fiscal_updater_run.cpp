#include "catalogue/fiscal_updater_run.h"

#include "framework/app/job_runner.h"
#include "framework/app/ry_db_statements.h"
#include "framework/core/errors.h"
#include "framework/core/messages.h"
#include "framework/db/database.h"
#include "framework/db/dialect.h"
#include "framework/db/db_error.h"
#include "framework/db/transaction.h"
#include "framework/db/like_pattern.h"

#include <QSqlQuery>
#include <QVarLengthArray>

#include <algorithm>
#include <optional>
#include <utility>

namespace tarvo::catalogue {

namespace {

enum class Tipo { Texto, Decimal, Inteiro };

// A tax item of the write routines: the fiscal line's column (and parameter name after "@P"),
// the work row's field and the product list's column it comes from.
struct ItemEscrita {
    const char *coluna;
    QString campo;
    Tipo tipo;
};

// In the routines' parameter order; CEST only in the update (after ORIGEM_MERC).
const QList<ItemEscrita> &itensEscrita()
{
    static const QList<ItemEscrita> itens = {
        {"ALIQ_ICMS", QStringLiteral("ICMS"), Tipo::Decimal},
        {"RED_BC_ICMS", QStringLiteral("BASEICMS"), Tipo::Decimal},
        {"COD_FISCAL", QStringLiteral("COD_FISCAL"), Tipo::Inteiro},
        {"ST_PERC_MVA", QStringLiteral("ST_PERC_MVA"), Tipo::Decimal},
        {"ST_ALIQ_ICMS_INTERNA", QStringLiteral("ST_ALIQ_ICMS_INTERNA"), Tipo::Decimal},
        {"IVA_ST", QStringLiteral("IVA_ST"), Tipo::Decimal},
        {"ST_RED_BC_ICMS_INTERNA", QStringLiteral("ST_RED_BC_ICMS_INTERNA"), Tipo::Decimal},
        {"ALIQ_PIS", QStringLiteral("ALIQ_PIS"), Tipo::Decimal},
        {"ALIQ_COFINS", QStringLiteral("ALIQ_COFINS"), Tipo::Decimal},
        {"CST_PIS", QStringLiteral("CST_PIS"), Tipo::Texto},
        {"CST_COFINS", QStringLiteral("CST_COFINS"), Tipo::Texto},
        {"ALIQ_IPI", QStringLiteral("IPI"), Tipo::Decimal},
        {"CST_IPI", QStringLiteral("CST_IPI"), Tipo::Texto},
        {"UNID_TRIB", QStringLiteral("UNID_TRIB"), Tipo::Texto},
        {"FATOR_QTD_TRIB", QStringLiteral("FATOR_QTD_TRIB"), Tipo::Decimal},
        {"MOD_BC_ICMS", QStringLiteral("MOD_BC_ICMS"), Tipo::Texto},
        {"MOD_BC_ICMS_ST", QStringLiteral("MOD_BC_ICMS_ST"), Tipo::Texto},
        {"VLR_PAUTA_IPI", QStringLiteral("VLR_PAUTA_IPI"), Tipo::Decimal},
        {"ORIGEM_MERC", QStringLiteral("ORIGEM_MERC"), Tipo::Texto},
        {"CEST", QStringLiteral("CEST"), Tipo::Texto},
        {"ALIQ_ICMS_INTERNA", QStringLiteral("ALIQ_ICMS_INTERNA"), Tipo::Decimal},
        {"PERC_FCP", QStringLiteral("PERC_FCP"), Tipo::Decimal},
        {"COD_ENQUAD_IPI", QStringLiteral("COD_ENQUAD_IPI"), Tipo::Texto},
        {"VLR_PAUTA_ICMS_INTERNA", QStringLiteral("VLR_PAUTA_ICMS_INTERNA"), Tipo::Decimal},
        {"VLR_PAUTA_ICMS_ST", QStringLiteral("VLR_PAUTA_ICMS_ST"), Tipo::Decimal},
        {"ALIQ_ICMS_EFETIVO", QStringLiteral("ALIQ_ICMS_EFETIVO"), Tipo::Decimal},
        {"RED_BC_ICMS_EFETIVO", QStringLiteral("RED_BC_ICMS_EFETIVO"), Tipo::Decimal},
        {"CARGA_MEDIA_ST", QStringLiteral("CARGA_MEDIA_ST"), Tipo::Decimal},
        {"ALIQ_ICMS_DESONERADO", QStringLiteral("ALIQ_ICMS_DESONERADO"), Tipo::Decimal},
        {"MOTIVO_DESONERACAO", QStringLiteral("MOTIVO_DESONERACAO"), Tipo::Inteiro},
    };
    return itens;
}

bool ehCest(const ItemEscrita &item)
{
    return qstrcmp(item.coluna, "CEST") == 0;
}

// The fiscal line's columns the write routines set (no CEST: that is the product's).
QStringList colunasLinha()
{
    QStringList colunas;
    for (const ItemEscrita &item : itensEscrita())
        if (!ehCest(item))
            colunas << QLatin1String(item.coluna);
    return colunas;
}

// The summary model's columns of CE_PRODUTOS and the parameter each takes.
const QList<std::pair<const char *, const char *>> &colunasProdutoResumido()
{
    static const QList<std::pair<const char *, const char *>> colunas = {
        {"ICMS", "ALIQ_ICMS"},
        {"BASEICMS", "RED_BC_ICMS"},
        {"IVA_ST", "ST_PERC_MVA"},
        {"COD_FISCAL", "COD_FISCAL"},
        {"ORIG_MERC", "ORIGEM_MERC"},
        {"CST_PIS", "CST_PIS"},
        {"ALIQ_PIS", "ALIQ_PIS"},
        {"CST_COFINS", "CST_COFINS"},
        {"ALIQ_COFINS", "ALIQ_COFINS"},
        {"CST_IPI", "CST_IPI"},
        {"IPI", "ALIQ_IPI"},
        {"COD_ENQUAD_IPI", "COD_ENQUAD_IPI"},
        {"ALIQ_ICMS_INTERNA", "ALIQ_ICMS_INTERNA"},
        {"PERC_FCP", "PERC_FCP"},
    };
    return colunas;
}

// A tax item of the item log: the log's column stem and the list/work field it reads.
struct ItemLog {
    const char *coluna;
    QString campo;
    Tipo tipo;
};

// In the log table's order: the first 21 go "_ANT" block then "_NOVO" block, the rest in pairs.
const QList<ItemLog> &itensLog()
{
    static const QList<ItemLog> itens = {
        {"CFOP", QStringLiteral("CFOP"), Tipo::Texto},
        {"UF", QStringLiteral("UF"), Tipo::Texto},
        {"TEXTO_FISCAL", QStringLiteral("COD_FISCAL"), Tipo::Inteiro},
        {"ALIQ_ICMS", QStringLiteral("ICMS"), Tipo::Decimal},
        {"RED_BC_ICMS", QStringLiteral("BASEICMS"), Tipo::Decimal},
        {"ST_MVA", QStringLiteral("ST_PERC_MVA"), Tipo::Decimal},
        {"ST_ALIQ_ICMS", QStringLiteral("ST_ALIQ_ICMS_INTERNA"), Tipo::Decimal},
        {"ST_RED_BC_ICMS", QStringLiteral("ST_RED_BC_ICMS_INTERNA"), Tipo::Decimal},
        {"ST_IVA", QStringLiteral("IVA_ST"), Tipo::Decimal},
        {"ALIQ_PIS", QStringLiteral("ALIQ_PIS"), Tipo::Decimal},
        {"CST_PIS", QStringLiteral("CST_PIS"), Tipo::Texto},
        {"ALIQ_COFINS", QStringLiteral("ALIQ_COFINS"), Tipo::Decimal},
        {"CST_COFINS", QStringLiteral("CST_COFINS"), Tipo::Texto},
        {"ALIQ_IPI", QStringLiteral("IPI"), Tipo::Decimal},
        {"CST_IPI", QStringLiteral("CST_IPI"), Tipo::Texto},
        {"UNID_TRIB", QStringLiteral("UNID_TRIB"), Tipo::Texto},
        {"FATOR_QTD_TRIB", QStringLiteral("FATOR_QTD_TRIB"), Tipo::Decimal},
        {"MOD_BC_ICMS", QStringLiteral("MOD_BC_ICMS"), Tipo::Texto},
        {"MOD_BC_ICMS_ST", QStringLiteral("MOD_BC_ICMS_ST"), Tipo::Texto},
        {"VLR_PAUTA_IPI", QStringLiteral("VLR_PAUTA_IPI"), Tipo::Decimal},
        {"ORIGEM_MERC", QStringLiteral("ORIGEM_MERC"), Tipo::Texto},
        {"CEST", QStringLiteral("CEST"), Tipo::Texto},
        {"ALIQ_ICMS_INTERNA", QStringLiteral("ALIQ_ICMS_INTERNA"), Tipo::Decimal},
        {"PERC_FCP", QStringLiteral("PERC_FCP"), Tipo::Decimal},
        {"COD_ENQUAD_IPI", QStringLiteral("COD_ENQUAD_IPI"), Tipo::Texto},
        {"VLR_PAUTA_ICMS_INTERNA", QStringLiteral("VLR_PAUTA_ICMS_INTERNA"), Tipo::Decimal},
        {"VLR_PAUTA_ICMS_ST", QStringLiteral("VLR_PAUTA_ICMS_ST"), Tipo::Decimal},
        {"ALIQ_ICMS_EFETIVO", QStringLiteral("ALIQ_ICMS_EFETIVO"), Tipo::Decimal},
        {"RED_BC_ICMS_EFETIVO", QStringLiteral("RED_BC_ICMS_EFETIVO"), Tipo::Decimal},
        {"CARGA_MEDIA_ST", QStringLiteral("CARGA_MEDIA_ST"), Tipo::Decimal},
        {"ALIQ_ICMS_DESONERADO", QStringLiteral("ALIQ_ICMS_DESONERADO"), Tipo::Decimal},
        {"MOTIVO_DESONERACAO", QStringLiteral("MOTIVO_DESONERACAO"), Tipo::Inteiro},
    };
    return itens;
}
constexpr int kItensEmBloco = 21; // CFOP … ORIGEM_MERC

// Log items (and new lines) per insert: 50 rows of 68 values stay well under either engine's
// limit of bound values per statement.
constexpr int kItensPorBloco = 50;

// The log item's columns in order.
QStringList colunasItemLog()
{
    QStringList colunas = {QStringLiteral("COD_EMP"), QStringLiteral("ID"),
                           QStringLiteral("COD_PROD"), QStringLiteral("DESCRICAO_PROD")};
    const QList<ItemLog> &itens = itensLog();
    for (int i = 0; i < kItensEmBloco; ++i)
        colunas << QLatin1String(itens[i].coluna) + QLatin1String("_ANT");
    for (int i = 0; i < kItensEmBloco; ++i)
        colunas << QLatin1String(itens[i].coluna) + QLatin1String("_NOVO");
    for (int i = kItensEmBloco; i < itens.size(); ++i)
        colunas << QLatin1String(itens[i].coluna) + QLatin1String("_ANT")
                << QLatin1String(itens[i].coluna) + QLatin1String("_NOVO");
    return colunas;
}

bool vazio(const QVariant &valor)
{
    return valor.isNull() || (valor.typeId() == QMetaType::QString && valor.toString().isEmpty());
}

QVariant numeroOuZero(const QVariant &valor, Tipo tipo)
{
    if (vazio(valor))
        return tipo == Tipo::Inteiro ? QVariant(0) : QVariant(0.0);
    return tipo == Tipo::Inteiro ? QVariant(valor.toInt()) : QVariant(valor.toDouble());
}

// Operations 0 to 2: numbers with empty as 0, texts as they are.
QVariant valorDireto(const QVariant &valor, Tipo tipo)
{
    // A field the row lacks, and a value that has the type written already, go straight: most
    // of a list read from the database, where the conversions cost more than the write.
    if (!valor.isValid())
        return tipo == Tipo::Texto     ? QVariant(QString())
               : tipo == Tipo::Inteiro ? QVariant(0)
                                       : QVariant(0.0);
    const int tipoValor = valor.typeId();
    const bool jaConvertido = tipo == Tipo::Decimal   ? tipoValor == QMetaType::Double
                              : tipo == Tipo::Inteiro ? tipoValor == QMetaType::Int
                                                      : tipoValor == QMetaType::QString;
    if (jaConvertido && !valor.isNull())
        return valor;
    if (tipo == Tipo::Texto)
        return valor.isNull() ? QVariant(QString()) : QVariant(valor.toString());
    return numeroOuZero(valor, tipo);
}

// Operation 3: an empty value goes as null.
QVariant valorOuNulo(const QVariant &valor, Tipo tipo)
{
    if (vazio(valor))
        return QVariant();
    if (tipo == Tipo::Texto)
        return valor.toString();
    return tipo == Tipo::Inteiro ? QVariant(valor.toInt()) : QVariant(valor.toDouble());
}

QVariant campo(const LinhaAtualizador &linha, const char *nome)
{
    return linha.value(QLatin1String(nome));
}

// The per-product reads go through keys made once: a key made from a literal on every read
// cost more than the write itself on a large catalogue.
QVariant campo(const LinhaAtualizador &linha, const QString &nome)
{
    return linha.value(nome);
}

// The product-list fields the run reads from each row, sorted as a row's map keeps its keys.
const QStringList &camposLidos()
{
    static const QStringList campos = [] {
        QStringList lista = {QStringLiteral("COD_PROD"),      QStringLiteral("DESCRICAO"),
                             QStringLiteral("TIPO_INF_FISC"), QStringLiteral("ORIG_MERC"),
                             QStringLiteral("CFOP"),          QStringLiteral("UF")};
        for (const ItemEscrita &item : itensEscrita())
            lista << item.campo;
        for (const ItemLog &item : itensLog())
            lista << item.campo;
        std::sort(lista.begin(), lista.end());
        lista.erase(std::unique(lista.begin(), lista.end()), lista.end());
        return lista;
    }();
    return campos;
}

// The field's place in camposLidos().
qsizetype lugarLido(const QString &campo)
{
    const QStringList &campos = camposLidos();
    return std::lower_bound(campos.begin(), campos.end(), campo) - campos.begin();
}

qsizetype lugarLido(const char *campo)
{
    return lugarLido(QString::fromLatin1(campo));
}

// The places in camposLidos() of the write's and of the log's fields, in their tables' order.
template <typename Item> QList<qsizetype> lidosDe(const QList<Item> &itens)
{
    QList<qsizetype> lista;
    for (const Item &item : itens)
        lista << lugarLido(item.campo);
    return lista;
}

const QList<qsizetype> &lidosEscrita()
{
    static const QList<qsizetype> lidos = lidosDe(itensEscrita());
    return lidos;
}

const QList<qsizetype> &lidosLog()
{
    static const QList<qsizetype> lidos = lidosDe(itensLog());
    return lidos;
}

// A product-list row's fields in camposLidos()'s order, found in one walk over the row beside
// that list: a look-up by name per field cost more than the product's own writes. An absent
// field reads as null, as the map's look-up gives it.
class ProdutoLidoAtualizador {
public:
    explicit ProdutoLidoAtualizador(const LinhaAtualizador &linha)
        : valores_(camposLidos().size(), nullptr)
    {
        const QStringList &campos = camposLidos();
        auto it = linha.cbegin();
        const auto fim = linha.cend();
        qsizetype i = 0;
        while (it != fim && i < campos.size()) {
            const int ordem = it.key().compare(campos[i]);
            if (ordem < 0) {
                ++it;
            } else if (ordem > 0) {
                ++i;
            } else {
                valores_[i++] = &it.value();
                ++it;
            }
        }
    }

    const QVariant &operator[](qsizetype lido) const
    {
        static const QVariant nulo;
        return valores_[lido] ? *valores_[lido] : nulo;
    }

private:
    QVarLengthArray<const QVariant *, 64> valores_;
};

int tipoInfFisc(const ProdutoLidoAtualizador &produto)
{
    static const qsizetype chave = lugarLido("TIPO_INF_FISC");
    return produto[chave].toString().trimmed() == QLatin1String("1") ? 1 : 0;
}

// The value operation 2 writes for a work field: the step-2 value when filled, else the row's.
// `preenchido` says whether step 2 filled the field, when the caller knows it already.
QVariant valorAtualizado(const AtualizacaoFiscal &dados, const ProdutoLidoAtualizador &produto,
                         const LinhaAtualizador &trabalho, const QString &chave,
                         qsizetype campoLido, Tipo tipo,
                         std::optional<bool> preenchido = std::nullopt)
{
    static const qsizetype origem = lugarLido("ORIGEM_MERC");
    static const qsizetype origemProduto = lugarLido("ORIG_MERC");
    if (preenchido ? *preenchido : dados.camposPreenchidos.contains(chave))
        return valorDireto(trabalho.value(chave), tipo);
    // A summary-model row has no line origin (ORIGEM_MERC is empty there): keeping the product's
    // means keeping ORIG_MERC, which is the column the write lands in.
    if (campoLido == origem && tipoInfFisc(produto) == 0)
        return valorDireto(produto[origemProduto], tipo);
    return valorDireto(produto[campoLido], tipo);
}

QString textoErro(const Error &erro)
{
    if (const auto *banco = dynamic_cast<const db::DbError *>(&erro))
        return banco->originalMessage();
    return erro.message();
}

QString textoErro(const std::exception &erro)
{
    if (const auto *nosso = dynamic_cast<const Error *>(&erro))
        return textoErro(*nosso);
    return QString::fromUtf8(erro.what());
}

// Runs a write statement; the rows it touched. The connection keeps the prepared statement, so
// a run over many products binds new values into the same one.
int executa(db::Database &db, const QString &sql, const QVariantList &valores)
{
    return db.write(sql, valores);
}

// A write's values in the routines' terms: the key, the line and the tax items in
// itensEscrita()'s order (CEST's slot included; null where the operation passes none).
using Escrita = PRC_ERP_INSERE_LINHA_FISCAL_PRODUTOS_Args;

qsizetype indiceEscrita(const char *coluna)
{
    const QList<ItemEscrita> &itens = itensEscrita();
    for (qsizetype i = 0; i < itens.size(); ++i)
        if (qstrcmp(itens[i].coluna, coluna) == 0)
            return i;
    return -1;
}

// Appends the fiscal line's values (colunasLinha()'s order); an empty ICMS rate, which the
// line requires, as 0.
void acrescentaLinha(QVariantList &valores, const Escrita &e)
{
    static const qsizetype cest = indiceEscrita("CEST");
    const qsizetype icms = valores.size();
    for (qsizetype i = 0; i < e.tributos.size(); ++i)
        if (i != cest)
            valores << e.tributos[i];
    if (vazio(valores[icms]))
        valores[icms] = 0.0;
}

// The line's values, then those given after them, in one list.
QVariantList valoresLinha(const Escrita &e, std::initializer_list<QVariant> depois = {})
{
    QVariantList valores;
    valores.reserve(e.tributos.size() + qsizetype(depois.size()));
    acrescentaLinha(valores, e);
    for (const QVariant &v : depois)
        valores << v;
    return valores;
}

// --- The routines, and what they write.

// The line's insert: over a line with that UF and CFOP when asked, else none then.
const QString &insereLinhaSql(bool substitui)
{
    static const QString colunas = colunasLinha().join(QStringLiteral(", "));
    static const QString marcas =
        QStringList(colunasLinha().size(), QStringLiteral("?")).join(QStringLiteral(", "));
    static const QString insere =
        QStringLiteral("INSERT INTO CE_PRODUTOS_TRIB (COD_EMP, COD_PROD, UF, CFOP, %1) "
                       "VALUES (?, ?, ?, ?, %2) ON CONFLICT (COD_EMP, COD_PROD, CFOP, UF) ")
            .arg(colunas, marcas);
    static const QString substitui_ = [] {
        QStringList trocas;
        for (const QString &c : colunasLinha())
            trocas << c + QStringLiteral(" = excluded.") + c;
        return insere + QStringLiteral("DO UPDATE SET ") + trocas.join(QStringLiteral(", "));
    }();
    static const QString mantem = insere + QStringLiteral("DO NOTHING");
    return substitui ? substitui_ : mantem;
}

// The same insert of that many new lines, none over a line there (nor over one of the block).
QString insereLinhasSql(int linhas)
{
    static const QString linha =
        QStringLiteral("(?, ?, ?, ?, ") +
        QStringList(colunasLinha().size(), QStringLiteral("?")).join(QStringLiteral(", ")) +
        u')';
    const QString &uma = insereLinhaSql(false);
    const qsizetype valores = uma.indexOf(QStringLiteral(" VALUES ")) + 8;
    const qsizetype conflito = uma.indexOf(QStringLiteral(" ON CONFLICT "));
    return uma.left(valores) + QStringList(linhas, linha).join(QStringLiteral(", ")) +
           uma.mid(conflito);
}

// Its values: the key (empresa, produto, uf, cfop), then valoresLinha()'s.
QVariantList valoresInsercao(const Escrita &e)
{
    QVariantList valores;
    valores.reserve(4 + e.tributos.size());
    valores << e.PCOD_EMP << e.PCOD_PROD << e.PUF << e.PCFOP;
    acrescentaLinha(valores, e);
    return valores;
}

// The line, unless one with that UF and CFOP exists (or over it when asked); true when written.
bool insereLinha(db::Database &db, const Escrita &e)
{
    return executa(db, insereLinhaSql(e.PSUBSTITUI), valoresInsercao(e)) > 0;
}

// Copy and update: onto the line with that UF and CFOP (detailed model) or onto the product's
// own tax columns (summary model). The rows written.
// The detailed model's line update: valoresLinha(), then the key (empresa, produto, uf, cfop).
const QString &atualizaLinhaSql()
{
    static const QString sql = [] {
        QStringList sets;
        for (const QString &c : colunasLinha())
            sets << c + QStringLiteral(" = ?");
        return QStringLiteral("UPDATE CE_PRODUTOS_TRIB SET %1 WHERE COD_EMP = ? AND "
                              "COD_PROD = ? AND UF = ? AND CFOP = ?")
            .arg(sets.join(QStringLiteral(", ")));
    }();
    return sql;
}

int escreveTributacao(db::Database &db, const Escrita &e)
{
    if (e.PTIPO_INF_FISC == 1)
        return executa(db, atualizaLinhaSql(),
                       valoresLinha(e, {e.PCOD_EMP, e.PCOD_PROD, e.PUF, e.PCFOP}));
    static const QString sql = [] {
        QStringList sets;
        for (const auto &[coluna, parametro] : colunasProdutoResumido())
            sets << QLatin1String(coluna) + QStringLiteral(" = ?");
        return QStringLiteral("UPDATE CE_PRODUTOS SET %1 WHERE COD_EMP = ? AND COD_PROD = ?")
            .arg(sets.join(QStringLiteral(", ")));
    }();
    static const QList<qsizetype> indices = [] {
        QList<qsizetype> lista;
        for (const auto &[coluna, parametro] : colunasProdutoResumido())
            lista << indiceEscrita(parametro);
        return lista;
    }();
    QVariantList valores;
    for (const qsizetype i : indices)
        valores << e.tributos[i];
    valores << e.PCOD_EMP << e.PCOD_PROD;
    return executa(db, sql, valores);
}

void atualizaTributacao(db::Database &db, const Escrita &e)
{
    // The CEST is the product's, under either model.
    static const qsizetype cest = indiceEscrita("CEST");
    if (e.PTIPO_INF_FISC == 1 && !db.dialect().readAfterWriteIsCheaper()) {
        // Two tables, one round trip to the server. An unchanged CEST is left as it is, as
        // below: a new version of the wide product row and of its index entries for every
        // product was most of the server's work.
        static const QString sql = QStringLiteral("WITH L AS (") + atualizaLinhaSql() +
                                   QStringLiteral(") UPDATE CE_PRODUTOS SET CEST = ? WHERE "
                                                  "COD_EMP = ? AND COD_PROD = ? AND CEST IS "
                                                  "DISTINCT FROM ?");
        executa(db, sql,
                valoresLinha(e, {e.PCOD_EMP, e.PCOD_PROD, e.PUF, e.PCFOP, e.tributos[cest], e.PCOD_EMP,
                                 e.PCOD_PROD, e.tributos[cest]}));
        return;
    }
    escreveTributacao(db, e);
    // A product whose CEST stays as it is is not written again: rewriting its wide row was a
    // third of each product's time.
    executa(db,
            QStringLiteral("UPDATE CE_PRODUTOS SET CEST = ? WHERE COD_EMP = ? AND COD_PROD = ? "
                           "AND CEST IS DISTINCT FROM ?"),
            {e.tributos[cest], e.PCOD_EMP, e.PCOD_PROD, e.tributos[cest]});
}

const QString &insereItemSql()
{
    static const QString sql = [] {
        const QStringList colunas = colunasItemLog();
        return QStringLiteral(
                   "INSERT INTO CE_ATUALIZADOR_FISCAL_PRODUTOS_ITENS_LOG (%1) VALUES (%2)")
            .arg(colunas.join(QStringLiteral(", ")),
                 QStringList(colunas.size(), QStringLiteral("?")).join(QStringLiteral(", ")));
    }();
    return sql;
}

// The same insert with that many rows, for the block writes on PostgreSQL.
QString insereItensSql(int linhas)
{
    static const QString linha = [] {
        const qsizetype colunas = colunasItemLog().size();
        return u'(' + QStringList(colunas, QStringLiteral("?")).join(QStringLiteral(", ")) + u')';
    }();
    const QString &uma = insereItemSql();
    return uma.left(uma.lastIndexOf(QStringLiteral(" VALUES ")) + 8) +
           QStringList(linhas, linha).join(QStringLiteral(", "));
}


// --- The run's steps.

// A log item's new values in itensLog()'s order, as the log keeps them, from a map of
// work-row fields.
QVariantList novosItemLog(const LinhaAtualizador &novos)
{
    const QList<ItemLog> &itens = itensLog();
    QVariantList valores;
    valores.reserve(itens.size());
    for (const ItemLog &item : itens)
        valores << valorDireto(campo(novos, item.campo), item.tipo);
    return valores;
}

// A log item's values in the columns' order (colunasItemLog()), with the new values from
// novosItemLog().
// The same with the previous and the new values of the item at a place of itensLog() given by
// `anterior` and `novo`.
template <typename Anterior, typename Novo>
QVariantList valoresItemLogDe(int empresa, int id, const ProdutoLidoAtualizador &produto,
                              const Anterior &anterior, const Novo &novo)
{
    static const qsizetype codProd = lugarLido("COD_PROD");
    static const qsizetype descricao = lugarLido("DESCRICAO");
    const QList<ItemLog> &itens = itensLog();
    QVariantList valores;
    valores.reserve(4 + 2 * itens.size());
    valores << empresa << id << produto[codProd] << produto[descricao].toString().left(60);
    for (int i = 0; i < kItensEmBloco; ++i)
        valores << anterior(i);
    for (int i = 0; i < kItensEmBloco; ++i)
        valores << novo(i);
    for (qsizetype i = kItensEmBloco; i < itens.size(); ++i)
        valores << anterior(i) << novo(i);
    return valores;
}

QVariantList valoresItemLog(int empresa, int id, const ProdutoLidoAtualizador &produto,
                            bool comAnteriores, const QVariantList &novos)
{
    const QList<ItemLog> &itens = itensLog();
    const QList<qsizetype> &lidos = lidosLog();
    const auto anterior = [&](qsizetype i) {
        const ItemLog &item = itens[i];
        if (comAnteriores)
            return valorDireto(produto[lidos[i]], item.tipo);
        return item.tipo == Tipo::Texto ? QVariant(QString()) : numeroOuZero(QVariant(), item.tipo);
    };
    return valoresItemLogDe(empresa, id, produto, anterior,
                            [&novos](qsizetype i) -> const QVariant & { return novos[i]; });
}

// The place in itensEscrita() of each log item's field with the same type, or -1.
const QList<qsizetype> &logNaEscrita()
{
    static const QList<qsizetype> indices = [] {
        QList<qsizetype> lista;
        const QList<ItemEscrita> &escritos = itensEscrita();
        for (const ItemLog &item : itensLog()) {
            qsizetype indice = -1;
            for (qsizetype i = 0; i < escritos.size(); ++i)
                if (escritos[i].campo == item.campo && escritos[i].tipo == item.tipo)
                    indice = i;
            lista << indice;
        }
        return lista;
    }();
    return indices;
}

// Operation 2's written value of the log item at a place of itensLog(), in novosItemLog()'s
// terms: the write's own value where the write has the field with the same type, else worked
// out as the write would.
QVariant novoAtualizacao(const AtualizacaoFiscal &dados, const ProdutoLidoAtualizador &produto,
                         const LinhaAtualizador &trabalho, const Escrita &escrita, qsizetype i)
{
    static const qsizetype cfop = lugarLido("CFOP");
    static const qsizetype uf = lugarLido("UF");
    const QList<qsizetype> &naEscrita = logNaEscrita();
    const ItemLog &item = itensLog()[i];
    const qsizetype campoLido = lidosLog()[i];
    // The line written is the row's own.
    if (campoLido == cfop || campoLido == uf)
        return valorDireto(produto[campoLido], item.tipo);
    if (naEscrita[i] >= 0)
        return escrita.tributos[naEscrita[i]];
    return valorAtualizado(dados, produto, trabalho, item.campo, campoLido, item.tipo);
}

[[noreturn]] void falha(db::Transaction &tx, const QString &mensagem, const std::exception &erro)
{
    try {
        tx.rollback();
    } catch (const std::exception &) {
        // The step's own message matters more than a failed rollback of a dead connection.
    }
    throw Error(mensagem + textoErro(erro));
}

} // namespace

PRC_ERP_INSERE_LINHA_FISCAL_PRODUTOS_Result
PRC_ERP_INSERE_LINHA_FISCAL_PRODUTOS(db::Database &db,
                                     const PRC_ERP_INSERE_LINHA_FISCAL_PRODUTOS_Args &args)
{
    return {insereLinha(db, args) ? QStringLiteral("S") : QStringLiteral("N")};
}

PRC_ERP_COPIA_LINHA_FISCAL_PRODUTOS_Result
PRC_ERP_COPIA_LINHA_FISCAL_PRODUTOS(db::Database &db,
                                    const PRC_ERP_COPIA_LINHA_FISCAL_PRODUTOS_Args &args)
{
    return {escreveTributacao(db, args) > 0 ? 1 : 0};
}

void PRC_ERP_ATUALIZA_LINHA_FISCAL_PRODUTOS(db::Database &db,
                                            const PRC_ERP_ATUALIZA_LINHA_FISCAL_PRODUTOS_Args &args)
{
    atualizaTributacao(db, args);
}

void PRC_ERP_INSERE_CE_ATUALIZADOR_FISCAL_PRODUTOS_LOG(
    db::Database &db, const PRC_ERP_INSERE_CE_ATUALIZADOR_FISCAL_PRODUTOS_LOG_Args &args)
{
    executa(db,
            QStringLiteral("INSERT INTO CE_ATUALIZADOR_FISCAL_PRODUTOS_LOG (COD_EMP, ID, DATA, "
                           "USUARIO, OPCAO, PASSO3_FILTRO1, PASSO3_FILTRO2) "
                           "VALUES (?, ?, ?, ?, ?, ?, ?)"),
            {args.PCOD_EMP, args.PID, db.serverDateTime(), args.PUSUARIO, args.POPCAO,
             args.PPASSO3_FILTRO1, args.PPASSO3_FILTRO2});
}

void PRC_ERP_INSERE_CE_ATUALIZADOR_FISCAL_PRODUTOS_ITENS_LOG(db::Database &db,
                                                              const QVariantList &valores)
{
    if (valores.size() != colunasItemLog().size())
        throw Error(QStringLiteral("O item do log do atualizador fiscal tem %1 valores; são "
                                   "esperados %2.")
                        .arg(valores.size())
                        .arg(colunasItemLog().size()));
    executa(db, insereItemSql(), valores);
}

QStringList colunasItemLogAtualizador()
{
    return colunasItemLog();
}

QStringList colunasTributosLinhaFiscal()
{
    QStringList colunas;
    for (const ItemEscrita &item : itensEscrita())
        colunas << QLatin1String(item.coluna);
    return colunas;
}

QString textoValorResumo(const QVariant &valor)
{
    if (valor.isNull())
        return QString();
    switch (valor.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float: {
        QString texto = QString::number(valor.toDouble(), 'f', 4);
        while (texto.endsWith(QLatin1Char('0')))
            texto.chop(1);
        if (texto.endsWith(QLatin1Char('.')))
            texto.chop(1);
        if (texto == QLatin1String("-0"))
            texto = QStringLiteral("0");
        return texto.replace(QLatin1Char('.'), QLatin1Char(','));
    }
    default:
        return valor.toString();
    }
}

QString MontaResumoFiltro(const AtualizacaoFiscal &dados)
{
    const FiltroAtualizador &f = dados.filtro;
    const auto ouNi = [](const QString &texto) {
        return texto.trimmed().isEmpty() ? QStringLiteral("N/I") : texto;
    };
    const QString sep = QStringLiteral("  | ");
    QString texto = QStringLiteral("Produtos: ") +
                    (f.filtrar ? QStringLiteral("Filtrar") : QStringLiteral("TODOS")) + sep +
                    QStringLiteral("Classe: ") + ouNi(f.classe) + sep +
                    QStringLiteral("Cod.Prod: ") + f.codProd + sep +
                    QStringLiteral("Descricao Prod: ") + f.descricao;
    if (dados.operacao != OperacaoFiscal::CopiaTotal)
        texto += sep + QStringLiteral("Filtro CFOP: ") + legendaRegraCfop(f.opcaoRegraCfop) + sep +
                 QStringLiteral("CFOP: ") + ouNi(f.cfopRegra) + sep + QStringLiteral("UF: ") +
                 ouNi(f.ufRegra);
    texto += sep + QStringLiteral("Origem Merc: ") + f.origemTexto + sep +
             QStringLiteral("Texto Fiscal: ") + ouNi(f.textoFiscal);
    return texto.trimmed();
}

QString MontaResumoDados(const AtualizacaoFiscal &dados)
{
    static const QList<std::pair<const char *, const char *>> rotulos = {
        {"CFOP: ", "CFOP"},
        {"UF: ", "UF"},
        {"Texto Fiscal: ", "COD_FISCAL"},
        {"Aliq.ICMS: ", "ICMS"},
        {"Red.BC: ", "BASEICMS"},
        {"ST MVA: ", "ST_PERC_MVA"},
        {"ST. Aliq: ", "ST_ALIQ_ICMS_INTERNA"},
        {"IVA ST: ", "IVA_ST"},
        {"Red.BC.ST: ", "ST_RED_BC_ICMS_INTERNA"},
        {"Aliq.PIS: ", "ALIQ_PIS"},
        {"CST PIS: ", "CST_PIS"},
        {"Aliq.COFINS: ", "ALIQ_COFINS"},
        {"CST COFINS: ", "CST_COFINS"},
        {"Aliq.IPI: ", "IPI"},
        {"CST IPI: ", "CST_IPI"},
        {"Vlr.Pauta IPI: ", "VLR_PAUTA_IPI"},
        {"Unid. Trib.: ", "UNID_TRIB"},
        {"Fator Qtd.Trib.: ", "FATOR_QTD_TRIB"},
        {"Cod Enq Legal IPI: ", "COD_ENQUAD_IPI"},
        {"Mod.BC.ICMS: ", "MOD_BC_ICMS"},
        {"Vlr.Pauta ICMS: ", "VLR_PAUTA_ICMS_INTERNA"},
        {"Mod.BC.ICMS ST: ", "MOD_BC_ICMS_ST"},
        {"Vlr.Pauta ICMS ST: ", "VLR_PAUTA_ICMS_ST"},
        {"Origem Merc: ", "ORIGEM_MERC"},
        {"CEST: ", "CEST"},
        {"Alíquota Interna ICMS: ", "ALIQ_ICMS_INTERNA"},
        {"% Fundo Combate à Pobreza: ", "PERC_FCP"},
        {"Aliq ICMS Efetivo: ", "ALIQ_ICMS_EFETIVO"},
        {"Red BC ICMS Efetivo: ", "RED_BC_ICMS_EFETIVO"},
        {"Carga Média ST: ", "CARGA_MEDIA_ST"},
        {"Alíquota ICMS Desonerado: ", "ALIQ_ICMS_DESONERADO"},
        {"Código Motivo Desoneração: ", "MOTIVO_DESONERACAO"},
    };
    const QString sep = QStringLiteral("  | ");
    QString texto = QStringLiteral("Modelo: ") +
                    (dados.modelo.utilizaModelo ? QStringLiteral("Utilizar modelo")
                                                : QStringLiteral("NÃO utilizar modelo")) +
                    sep + QStringLiteral("Produto: ") + dados.modelo.codigo + QLatin1Char('-') +
                    dados.modelo.descricao;
    QList<LinhaAtualizador> linhas = dados.linhasTrabalho;
    if (dados.operacao != OperacaoFiscal::CopiaTotal && linhas.size() > 1)
        linhas = linhas.mid(0, 1);
    for (const LinhaAtualizador &linha : std::as_const(linhas))
        for (const auto &[rotulo, nome] : rotulos)
            texto += sep + QString::fromUtf8(rotulo) + textoValorResumo(campo(linha, nome));
    return texto.trimmed();
}

namespace {

bool insercao(OperacaoFiscal op)
{
    return op == OperacaoFiscal::CriarNova || op == OperacaoFiscal::CopiaTotal;
}

// What a work row gives every product alike: the insertions' UF and CFOP, and the tax items in
// itensEscrita()'s order (operations 0, 1 and 3 all they take, operation 2 the filled ones; null
// where the product gives the value or the operation passes none).
struct TrabalhoEscrita {
    QVariant uf;
    QVariant cfop;
    QVariantList tributos;
    QList<bool> preenchidos; // operation 2: which items step 2 filled
};

TrabalhoEscrita trabalhoEscrita(const AtualizacaoFiscal &dados, const LinhaAtualizador &trabalho)
{
    const OperacaoFiscal op = dados.operacao;
    TrabalhoEscrita t;
    if (insercao(op)) {
        t.uf = campo(trabalho, "UF").toString().trimmed();
        t.cfop = campo(trabalho, "CFOP").toString().trimmed();
    }
    const QList<ItemEscrita> &itens = itensEscrita();
    t.tributos.reserve(itens.size());
    for (const ItemEscrita &item : itens) {
        QVariant valor;
        const bool preenchido = dados.camposPreenchidos.contains(item.campo);
        if (!ehCest(item) || op == OperacaoFiscal::Atualizar) {
            switch (op) {
            case OperacaoFiscal::CriarNova:
            case OperacaoFiscal::Copiar:
                valor = valorDireto(campo(trabalho, item.campo), item.tipo);
                break;
            case OperacaoFiscal::Atualizar:
                if (preenchido)
                    valor = valorDireto(trabalho.value(item.campo), item.tipo);
                break;
            case OperacaoFiscal::CopiaTotal:
                valor = valorOuNulo(campo(trabalho, item.campo), item.tipo);
                break;
            }
        }
        t.tributos << valor;
        t.preenchidos << preenchido;
    }
    if (op == OperacaoFiscal::CopiaTotal) {
        // Each pair goes with its CST, or not at all.
        const auto par = [&](const char *cst, const char *aliquota) {
            if (vazio(campo(trabalho, cst))) {
                t.tributos[indiceEscrita(cst)] = QVariant();
                t.tributos[indiceEscrita(aliquota)] = QVariant();
            }
        };
        par("CST_PIS", "ALIQ_PIS");
        par("CST_COFINS", "ALIQ_COFINS");
        par("CST_IPI", "ALIQ_IPI");
        if (campo(trabalho, "VLR_PAUTA_IPI").toDouble() <= 0)
            t.tributos[indiceEscrita("VLR_PAUTA_IPI")] = QVariant();
    }
    return t;
}

// What the run writes for a product under the work row, from the product's row and what the
// work row gives every product.
Escrita escritaDe(const AtualizacaoFiscal &dados, int empresa,
                  const ProdutoLidoAtualizador &produto, const LinhaAtualizador &trabalho,
                  const TrabalhoEscrita &doTrabalho)
{
    static const qsizetype codProd = lugarLido("COD_PROD");
    static const qsizetype uf = lugarLido("UF");
    static const qsizetype cfop = lugarLido("CFOP");
    const OperacaoFiscal op = dados.operacao;
    Escrita e;
    e.PCOD_EMP = empresa;
    e.PCOD_PROD = produto[codProd].toInt();
    if (insercao(op)) {
        e.PUF = doTrabalho.uf.toString();
        e.PCFOP = doTrabalho.cfop.toString();
    } else {
        e.PUF = produto[uf].toString().trimmed();
        e.PCFOP = produto[cfop].toString().trimmed();
        e.PTIPO_INF_FISC = tipoInfFisc(produto);
    }
    if (op != OperacaoFiscal::Atualizar) {
        e.tributos = doTrabalho.tributos;
    } else {
        const QList<ItemEscrita> &itens = itensEscrita();
        const QList<qsizetype> &lidos = lidosEscrita();
        e.tributos.reserve(itens.size());
        for (qsizetype i = 0; i < itens.size(); ++i)
            e.tributos << (doTrabalho.preenchidos[i]
                               ? doTrabalho.tributos[i]
                               : valorAtualizado(dados, produto, trabalho, itens[i].campo, lidos[i],
                                                 itens[i].tipo, false));
    }
    e.PSUBSTITUI = op == OperacaoFiscal::CopiaTotal && dados.substitui;
    return e;
}

} // namespace

namespace {

// One run of the updater inside its transaction: the log header, the log items (in blocks of
// rows on PostgreSQL) and the writes of each product.
class ExecucaoAtualizacao {
public:
    ExecucaoAtualizacao(db::Database &db, const AtualizacaoFiscal &dados, int empresa)
        : db_(db), dados_(dados), empresa_(empresa), tx_(db)
    {
    }

    int roda(const QString &usuario, const ProgressoAtualizacao &progresso)
    {
        criaLog(usuario);
        if (progresso.maximo)
            progresso.maximo(int(dados_.produtos.size()));
        if (dados_.operacao == OperacaoFiscal::CopiaTotal)
            copiaTotal(progresso);
        else
            escrevePorProduto(progresso);
        gravaPendentes();
        try {
            tx_.commit();
        } catch (const std::exception &erro) {
            throw Error(QStringLiteral("Erro ao efetivar a atualização! Msg.Original: ") +
                        textoErro(erro));
        }
        return id_;
    }

private:
    void criaLog(const QString &usuario)
    {
        try {
            id_ = app::ProximoCodigo(db_, QStringLiteral("ID"),
                                     QStringLiteral("CE_ATUALIZADOR_FISCAL_PRODUTOS_LOG"));
            PRC_ERP_INSERE_CE_ATUALIZADOR_FISCAL_PRODUTOS_LOG(
                db_, {.PCOD_EMP = empresa_,
                      .PID = id_,
                      .PUSUARIO = usuario.trimmed(),
                      .POPCAO = legendaOperacaoFiscal(dados_.operacao).trimmed(),
                      .PPASSO3_FILTRO1 = MontaResumoFiltro(dados_),
                      .PPASSO3_FILTRO2 = MontaResumoDados(dados_)});
        } catch (const std::exception &erro) {
            falha(tx_, QStringLiteral("Erro ao criar log de atualização! Msg.Original: "), erro);
        }
    }

    void gravaPendentes()
    {
        if (linhasPendentes_ == 0)
            return;
        try {
            if (linhasPendentes_ == kItensPorBloco) {
                static const QString bloco = insereItensSql(kItensPorBloco);
                executa(db_, bloco, pendentes_);
            } else {
                executa(db_, insereItensSql(linhasPendentes_), pendentes_);
            }
        } catch (const std::exception &erro) {
            falha(tx_, mensagemItem(), erro);
        }
        pendentes_.clear();
        linhasPendentes_ = 0;
    }

    void gravaItem(const QVariantList &valores)
    {
        try {
            if (emBlocos_) {
                pendentes_ << valores;
                ++linhasPendentes_;
            } else {
                executa(db_, insereItemSql(), valores);
            }
        } catch (const std::exception &erro) {
            falha(tx_, mensagemItem(), erro);
        }
        if (linhasPendentes_ == kItensPorBloco)
            gravaPendentes();
    }

    static QString mensagemItem()
    {
        return QStringLiteral("Erro ao inserir log de itens! Msg.Original: ");
    }

    // The write routines' bodies, run inside the run's own transaction.
    bool insere(const Escrita &e) { return insereLinha(db_, e); }
    bool copia(const Escrita &e) { return escreveTributacao(db_, e) > 0; }
    void atualiza(const Escrita &e) { atualizaTributacao(db_, e); }

    // Every selected work row inserted into every product.
    void copiaTotal(const ProgressoAtualizacao &progresso)
    {
        // The selected work rows, what they write and their log values, the same for every
        // product.
        struct SelecionadaCopiaTotal {
            const LinhaAtualizador *linha;
            TrabalhoEscrita escrita;
            QVariantList novos;
        };
        QList<SelecionadaCopiaTotal> selecionadas;
        for (const LinhaAtualizador &trabalho : dados_.linhasTrabalho)
            if (campo(trabalho, "SELECIONA").toString() == QLatin1String("S"))
                selecionadas.append(
                    {&trabalho, trabalhoEscrita(dados_, trabalho), novosItemLog(trabalho)});
        int numero = 0;
        for (const LinhaAtualizador &linhaProduto : dados_.produtos) {
            if (progresso.posicao)
                progresso.posicao(++numero);
            const ProdutoLidoAtualizador produto(linhaProduto);
            for (const SelecionadaCopiaTotal &selecionada : std::as_const(selecionadas)) {
                const LinhaAtualizador &trabalho = *selecionada.linha;
                bool inseriu = false;
                try {
                    inseriu = insere(
                        escritaDe(dados_, empresa_, produto, trabalho, selecionada.escrita));
                } catch (const std::exception &erro) {
                    falha(tx_,
                          QStringLiteral("Erro ao inserir linha fiscal CFOP ") +
                              campo(trabalho, "CFOP").toString() + QStringLiteral(" e UF ") +
                              campo(trabalho, "UF").toString() +
                              QStringLiteral(" na cópia total no produto ") +
                              campo(linhaProduto, "COD_PROD").toString() +
                              QStringLiteral("! Msg.Original: "),
                          erro);
                }
                if (inseriu)
                    gravaItem(valoresItemLog(empresa_, id_, produto, false, selecionada.novos));
            }
        }
    }

    // A new line is the work row's in every product, and so is its log item but for the
    // product's code and description: both are made once, and each product puts only its own
    // in them (made again for each product, they cost more than the writes). Lines and items
    // go a block of products per insert on both engines: the writes run on SQLite's own handle,
    // whose cost for a block grows with its rows alone.
    void criaLinhas(const ProgressoAtualizacao &progresso, const LinhaAtualizador &trabalho,
                    const TrabalhoEscrita &doTrabalho, const QVariantList &novosTrabalho)
    {
        static const qsizetype codProd = lugarLido("COD_PROD");
        static const qsizetype descricao = lugarLido("DESCRICAO");
        const LinhaAtualizador semProduto;
        const QVariantList linha =
            valoresInsercao(escritaDe(dados_, empresa_, ProdutoLidoAtualizador(semProduto),
                                      trabalho, doTrabalho));
        const QVariantList item = valoresItemLog(
            empresa_, id_, ProdutoLidoAtualizador(semProduto), false, novosTrabalho);
        // A block's rows start as the product-less ones; each product sets its own places:
        // the line's product (after the company) and the item's product and description.
        const qsizetype porLinha = linha.size();
        const qsizetype porItem = item.size();
        QVariantList linhas;
        QVariantList itens;
        for (int i = 0; i < kItensPorBloco; ++i) {
            linhas << linha;
            itens << item;
        }
        const QString mensagemLinha =
            QStringLiteral("Erro ao inserir linha fiscal no produto! Msg.Original: ");
        const auto grava = [&](int n) {
            if (n == 0)
                return;
            static const QString linhasCheias = insereLinhasSql(kItensPorBloco);
            static const QString itensCheios = insereItensSql(kItensPorBloco);
            const bool cheio = n == kItensPorBloco;
            try {
                executa(db_, cheio ? linhasCheias : insereLinhasSql(n),
                        cheio ? linhas : linhas.mid(0, n * porLinha));
            } catch (const std::exception &erro) {
                falha(tx_, mensagemLinha, erro);
            }
            try {
                executa(db_, cheio ? itensCheios : insereItensSql(n),
                        cheio ? itens : itens.mid(0, n * porItem));
            } catch (const std::exception &erro) {
                falha(tx_, mensagemItem(), erro);
            }
        };
        int numero = 0;
        int noBloco = 0;
        for (const LinhaAtualizador &linhaProduto : dados_.produtos) {
            if (progresso.posicao)
                progresso.posicao(++numero);
            const ProdutoLidoAtualizador produto(linhaProduto);
            linhas[noBloco * porLinha + 1] = produto[codProd].toInt();
            itens[noBloco * porItem + 2] = produto[codProd];
            itens[noBloco * porItem + 3] = produto[descricao].toString().left(60);
            if (++noBloco == kItensPorBloco) {
                grava(noBloco);
                noBloco = 0;
            }
        }
        grava(noBloco);
    }

    // The one work row written into every product by the operation chosen.
    void escrevePorProduto(const ProgressoAtualizacao &progresso)
    {
        const LinhaAtualizador trabalho =
            dados_.linhasTrabalho.isEmpty() ? LinhaAtualizador() : dados_.linhasTrabalho.first();
        const QVariantList novosTrabalho = novosItemLog(trabalho);
        // What the work row gives every product, worked out once for the whole run.
        const TrabalhoEscrita doTrabalho = trabalhoEscrita(dados_, trabalho);
        if (dados_.operacao == OperacaoFiscal::CriarNova) {
            criaLinhas(progresso, trabalho, doTrabalho, novosTrabalho);
            return;
        }
        // The log items of operation 2 whose previous value is the value written, since step 2
        // left the field empty and the write keeps the row's own: their places in the write.
        // The origin is read from another column for a summary-model row, so it is read again.
        QList<qsizetype> anterioresNaEscrita;
        for (const qsizetype k : logNaEscrita())
            anterioresNaEscrita << (k >= 0 && !doTrabalho.preenchidos[k] &&
                                            itensEscrita()[k].campo != QLatin1String("ORIGEM_MERC")
                                        ? k
                                        : -1);
        int numero = 0;
        for (const LinhaAtualizador &linhaProduto : dados_.produtos) {
            if (progresso.posicao)
                progresso.posicao(++numero);
            const ProdutoLidoAtualizador produto(linhaProduto);
            const Escrita escrita = escritaDe(dados_, empresa_, produto, trabalho, doTrabalho);
            const bool comAnteriores = escreveProduto(escrita);
            if (dados_.operacao == OperacaoFiscal::Atualizar)
                gravaItem(valoresItemLogDe(
                    empresa_, id_, produto,
                    [&](qsizetype i) {
                        const qsizetype k = anterioresNaEscrita[i];
                        return k >= 0 ? escrita.tributos[k]
                                      : valorDireto(produto[lidosLog()[i]], itensLog()[i].tipo);
                    },
                    [&](qsizetype i) {
                        return novoAtualizacao(dados_, produto, trabalho, escrita, i);
                    }));
            else
                gravaItem(valoresItemLog(empresa_, id_, produto, comAnteriores, novosTrabalho));
        }
    }

    // Whether the log keeps the product's previous values.
    bool escreveProduto(const Escrita &escrita)
    {
        bool comAnteriores = false;
        try {
            switch (dados_.operacao) {
            case OperacaoFiscal::CriarNova:
                insere(escrita);
                break;
            case OperacaoFiscal::Copiar:
                comAnteriores = copia(escrita);
                break;
            case OperacaoFiscal::Atualizar:
                atualiza(escrita);
                comAnteriores = true;
                break;
            case OperacaoFiscal::CopiaTotal:
                break;
            }
        } catch (const std::exception &erro) {
            QString mensagem;
            switch (dados_.operacao) {
            case OperacaoFiscal::CriarNova:
                mensagem = QStringLiteral("Erro ao inserir linha fiscal no produto! ");
                break;
            case OperacaoFiscal::Copiar:
                mensagem = QStringLiteral("Erro ao copiar linha fiscal entre produtos! ");
                break;
            default:
                mensagem = QStringLiteral("Erro ao atualizar linha fiscal dos produtos! ");
                break;
            }
            falha(tx_, mensagem + QStringLiteral("Msg.Original: "), erro);
        }
        return comAnteriores;
    }

    db::Database &db_;
    const AtualizacaoFiscal &dados_;
    const int empresa_;
    db::Transaction tx_;
    int id_ = 0;
    // On PostgreSQL every statement is a round trip, so the items go a block of rows per insert,
    // the last one before the commit. SQLite keeps one row per statement: its driver's cost for
    // a block grows with the square of the block's values.
    const bool emBlocos_ = db_.engine() == db::Engine::Postgres;
    QVariantList pendentes_;
    int linhasPendentes_ = 0;
};

} // namespace

int ExecutaAtualizacaoFiscal(db::Database &db, const AtualizacaoFiscal &dados, int empresa,
                             const QString &usuario, const ProgressoAtualizacao &progresso)
{
    ExecucaoAtualizacao execucao(db, dados, empresa);
    return execucao.roda(usuario, progresso);
}

ResultadoAtualizacao EfetivaAtualizacaoFiscal(db::Database &db, const AtualizacaoFiscal &dados,
                                              bool passosConcluidos, int empresa,
                                              const QString &usuario,
                                              const ProgressoAtualizacao &progresso)
{
    if (!passosConcluidos) {
        MensagemSistema(
            usuario +
                QStringLiteral(" ATENÇÃO! Não foi possível efetivar a alteração! É necessária a "
                               "navegação por cada uma das guias pelo botão \"Avançar\" para as "
                               "validações necessárias! Processo será retornado a guia \"Dados "
                               "Tributários!\""),
            QStringLiteral("I"));
        return ResultadoAtualizacao::PassosPendentes;
    }
    if (!ConfirmacaoSistema(QStringLiteral("Deseja realmente efetivar a operação vigente?"),
                            QStringLiteral("S")))
        return ResultadoAtualizacao::Cancelada;
    if (!dados.listaProdutosAberta) {
        MensagemSistema(QStringLiteral("Não existem registros para atualizar"),
                        QStringLiteral("E"));
        return ResultadoAtualizacao::SemDados;
    }
    if (dados.linhasTrabalho.isEmpty()) {
        MensagemSistema(QStringLiteral("Não existem registros de atualização"),
                        QStringLiteral("E"));
        return ResultadoAtualizacao::SemDados;
    }
    // One transaction over every listed product: as a job its progress shows, and a cancel
    // between products rolls the whole run back.
    jobs::Job job;
    job.titulo = QStringLiteral("Atualizador Fiscal de Produtos");
    job.banco = &db;
    job.trabalho = [&](db::Database &banco, jobs::JobControl &controle) {
        ProgressoAtualizacao doJob;
        doJob.maximo = [&](int maximo) {
            controle.setMaximum(maximo);
            if (progresso.maximo)
                progresso.maximo(maximo);
        };
        doJob.posicao = [&](int posicao) {
            controle.checkCancel();
            controle.advance();
            if (progresso.posicao)
                progresso.posicao(posicao);
        };
        ExecutaAtualizacaoFiscal(banco, dados, empresa, usuario, doJob);
    };
    const jobs::JobOutcome fim = jobs::runJob(job);
    if (fim.cancelado()) {
        MensagemSistema(QStringLiteral("Atualização cancelada: nenhum produto foi alterado."),
                        QStringLiteral("I"));
        return ResultadoAtualizacao::Falhou;
    }
    if (fim.falhou()) {
        MensagemSistema(fim.mensagem, QStringLiteral("E"));
        return ResultadoAtualizacao::Falhou;
    }
    MensagemSistema(QStringLiteral("Operação efetuada com sucesso!"), QStringLiteral("I"));
    return ResultadoAtualizacao::Concluida;
}

namespace {

struct TituloItemLog {
    const char *stem;
    const char *anterior;
    const char *novo;
    bool decimal;
};

const QList<TituloItemLog> &titulosItemLog()
{
    static const QList<TituloItemLog> titulos = {
        {"CFOP", "CFOP Ant.", "CFOP Novo", false},
        {"UF", "UF Ant.", "UF Novo", false},
        {"TEXTO_FISCAL", "Texto Fiscal Ant.", "Texto Fiscal Novo", false},
        {"ALIQ_ICMS", "Aliq.ICMS Ant.", "Aliq.ICMS Novo", true},
        {"RED_BC_ICMS", "Red.BC.ICMS Ant.", "Red.BC.ICMS Novo", true},
        {"ST_MVA", "ST.MVA Ant.", "St.MVA Novo", true},
        {"ST_ALIQ_ICMS", "ST.Aliq.ICMS Ant.", "St.Aliq.ICMS Novo", true},
        {"ST_RED_BC_ICMS", "ST.Red.BC.ICMS Ant.", "ST.Red.BC.ICMS Novo", true},
        {"ST_IVA", "ST.IVA Ant.", "ST.IVA Novo", true},
        {"ALIQ_PIS", "Aliq.PIS Ant.", "Aliq.PIS Novo", true},
        {"CST_PIS", "CST PIS Ant.", "CST PIS Novo", false},
        {"ALIQ_COFINS", "Aliq.COFINS Ant.", "Aliq.COFINS Novo", true},
        {"CST_COFINS", "CST COFINS Ant.", "CST COFINS Novo", false},
        {"ALIQ_IPI", "Aliq.IPI Ant.", "Aliq.IPI Novo", true},
        {"CST_IPI", "CST IPI Ant.", "CST IPI Novo", false},
        {"UNID_TRIB", "Unid.Trib. Ant.", "Unid.Trib.Novo", false},
        {"FATOR_QTD_TRIB", "Fator Qtd.Trib Ant.", "Fator Qtd.Trib. Novo", true},
        {"COD_ENQUAD_IPI", "Cod Enq Legal IPI Ant", "Cod Enq Legal IPI Novo", false},
        {"MOD_BC_ICMS", "Mod.BC.ICMS Ant.", "Mod.BC.ICMS Novo", false},
        {"MOD_BC_ICMS_ST", "Mod.BC.ICMS ST Ant.", "Mod.BC.ICMS ST Novo", false},
        {"VLR_PAUTA_IPI", "Vlr.Pauta IPI Ant.", "Vlr.Pauta IPI Novo", true},
        {"ORIGEM_MERC", "Origem Merc. Ant.", "Origem Merc. Novo", false},
        {"CEST", "CEST Ant", "CEST Novo", false},
        {"ALIQ_ICMS_INTERNA", "Aliq ICMS Interna Ant", "Aliq Interna ICMS Novo", true},
        {"PERC_FCP", "% Fundo Combate à Pobreza Ant", "% Fundo de Combate à Pobreza Novo", true},
        {"VLR_PAUTA_ICMS_INTERNA", "Vlr.Pauta ICMS Ant", "Vlr.Pauta ICMS Novo", true},
        {"VLR_PAUTA_ICMS_ST", "Vlr.Pauta ICMS ST Ant", "Vlr.Pauta ICMS ST Novo", true},
        {"ALIQ_ICMS_EFETIVO", "Aliq ICMS Efetivo Ant.", "Aliq ICMS Efetivo Novo", true},
        {"RED_BC_ICMS_EFETIVO", "Red BC ICMS Efetivo Ant.", "Red BC ICMS Efetivo Novo", true},
        {"CARGA_MEDIA_ST", "Carga Média ST Ant.", "Carga Média ST Novo", true},
        {"ALIQ_ICMS_DESONERADO", "Aliq ICMS Desonerado Ant.", "Aliq. ICMS Desonerado Novo", true},
        {"MOTIVO_DESONERACAO", "Motivo Desoneração Ant.", "Motivo Desoneração Novo", false},
    };
    return titulos;
}

} // namespace

const QList<ColunaItemLog> &colunasAuditoriaItens()
{
    static const QList<ColunaItemLog> colunas = [] {
        QList<ColunaItemLog> lista;
        for (const TituloItemLog &t : titulosItemLog())
            lista.append({QLatin1String(t.stem) + QLatin1String("_ANT"),
                          QString::fromUtf8(t.anterior), true, t.decimal});
        for (const TituloItemLog &t : titulosItemLog())
            lista.append({QLatin1String(t.stem) + QLatin1String("_NOVO"), QString::fromUtf8(t.novo),
                          false, t.decimal});
        return lista;
    }();
    return colunas;
}

db::RowSet PesquisaLogAtualizacaoFiscal(db::Database &db, int empresa,
                                        const PesquisaLogAtualizacao &pesquisa)
{
    QString sql = QStringLiteral("SELECT ID, DATA, USUARIO, OPCAO, PASSO3_FILTRO1, PASSO3_FILTRO2 "
                                 "FROM CE_ATUALIZADOR_FISCAL_PRODUTOS_LOG WHERE COD_EMP = ?");
    QVariantList valores = {empresa};
    const QString texto = pesquisa.texto.trimmed();
    const auto porTexto = [&](const QString &expressao) {
        if (pesquisa.porSemelhanca) {
            sql += QStringLiteral(" AND ") + db.dialect().foldExpression(expressao) +
                   db::likeOperator(db.dialect().foldExpression(QStringLiteral("?")));
            valores << db::likeContains(texto);
        } else {
            sql += QStringLiteral(" AND ") + db.dialect().foldExpression(expressao) +
                   QStringLiteral(" = ") + db.dialect().foldExpression(QStringLiteral("?"));
            valores << texto;
        }
    };
    QString ordem;
    switch (pesquisa.opcao) {
    case OpcaoPesquisaLog::Id:
        ordem = QStringLiteral("ID, DATA, OPCAO");
        if (!pesquisa.todos && !texto.isEmpty()) {
            if (pesquisa.porSemelhanca) {
                sql += QStringLiteral(" AND CAST(ID AS VARCHAR(20))") + db::likeOperator();
                valores << db::likeContains(texto);
            } else {
                bool numero = false;
                const qlonglong id = texto.toLongLong(&numero);
                sql += QStringLiteral(" AND ID = ?");
                valores << (numero ? QVariant(id) : QVariant(-1));
            }
        }
        break;
    case OpcaoPesquisaLog::Usuario:
        ordem = QStringLiteral("USUARIO, DATA, OPCAO");
        if (!pesquisa.todos && !texto.isEmpty())
            porTexto(QStringLiteral("USUARIO"));
        break;
    case OpcaoPesquisaLog::Data: {
        ordem = QStringLiteral("DATA, OPCAO");
        if (pesquisa.todos)
            break;
        QDate de = pesquisa.de;
        QDate ate = pesquisa.ate;
        if (!de.isValid())
            de = ate;
        if (!ate.isValid())
            ate = de;
        if (de.isValid()) {
            sql += QStringLiteral(" AND DATA >= ? AND DATA < ?");
            valores << QDateTime(de, QTime(0, 0)) << QDateTime(ate.addDays(1), QTime(0, 0));
        }
        break;
    }
    case OpcaoPesquisaLog::Operacao:
        ordem = QStringLiteral("OPCAO, DATA");
        if (!pesquisa.todos && !pesquisa.operacao.isEmpty()) {
            sql += QStringLiteral(" AND OPCAO = ?");
            valores << pesquisa.operacao;
        }
        break;
    }
    QSqlQuery q = db.exec(sql + QStringLiteral(" ORDER BY ") + ordem, valores);
    return db::RowSet::fromQuery(q);
}

db::RowSet ItensLogAtualizacaoFiscal(db::Database &db, int empresa, int id)
{
    QStringList colunas = {QStringLiteral("COD_PROD"), QStringLiteral("DESCRICAO_PROD")};
    for (const ColunaItemLog &c : colunasAuditoriaItens())
        colunas << c.coluna;
    QSqlQuery q = db.exec(
        QStringLiteral("SELECT %1 FROM CE_ATUALIZADOR_FISCAL_PRODUTOS_ITENS_LOG WHERE COD_EMP = ? "
                       "AND ID = ? ORDER BY COD_PROD")
            .arg(colunas.join(QStringLiteral(", "))),
        {empresa, id});
    return db::RowSet::fromQuery(q);
}

} // namespace tarvo::catalogue
