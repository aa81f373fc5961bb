#include "payables/transferencia_filiais_cp.h"

#include "framework/app/conexao_filial.h"
#include "framework/app/job_runner.h"
#include "framework/app/rights.h"
#include "framework/app/usage_log.h"
#include "framework/core/errors.h"
#include "framework/db/index_lead.h"
#include "framework/db/transaction.h"
#include "payables/numero_titulo_pagar.h"

#include <QHash>
#include <QSet>
#include <QSqlQuery>

namespace tarvo::payables {

using namespace Qt::StringLiterals;

namespace {

QVariant nuloSeVazio(const QVariant &v)
{
    return v.isNull() || v.toString().trimmed().isEmpty() ? QVariant() : v;
}

QVariant textoOuNulo(const QString &s)
{
    return s.trimmed().isEmpty() ? QVariant() : QVariant(s.trimmed());
}

QString texto(const QSqlQuery &q, int i)
{
    return q.value(i).toString().trimmed();
}

// A value of a key as the run compares it: an integer by its digits, anything else as text.
QString textoChave(const QVariant &v)
{
    return v.typeId() == QMetaType::Int ? QString::number(v.toInt()) : v.toString();
}

// The keys the run remembers its findings by, compared field by field: a text made of the
// fields for every lookup cost more than the destination's inserts.
struct ChaveCodigo {
    int empresa = 0;
    QString flag, texto; // the CNPJ of a supplier, the description of an expense
    friend bool operator==(const ChaveCodigo &, const ChaveCodigo &) = default;
    friend size_t qHash(const ChaveCodigo &k, size_t seed = 0)
    {
        return qHashMulti(seed, k.empresa, k.flag, k.texto);
    }
};

struct ChaveConsulta {
    QString sql;
    int empresa = 0;
    QString valor;
    friend bool operator==(const ChaveConsulta &, const ChaveConsulta &) = default;
    friend size_t qHash(const ChaveConsulta &k, size_t seed = 0)
    {
        return qHashMulti(seed, k.sql, k.empresa, k.valor);
    }
};

// A destination title by document, type, flag, species, series and branch (with no document:
// the group of titles asked together).
struct ChaveTitulo {
    int empresa = 0, codigo = 0;
    QString doc, tipo, flag, especie, serie;
    int filial = 0;
    friend bool operator==(const ChaveTitulo &, const ChaveTitulo &) = default;
    friend size_t qHash(const ChaveTitulo &k, size_t seed = 0)
    {
        return qHashMulti(seed, k.empresa, k.codigo, k.doc, k.tipo, k.flag, k.especie, k.serie,
                          k.filial);
    }
};

// A code and type's numbering, with a number the run gave.
struct ChaveNumero {
    int empresa = 0, codigo = 0;
    QString tipo;
    int numero = 0;
    friend bool operator==(const ChaveNumero &, const ChaveNumero &) = default;
    friend size_t qHash(const ChaveNumero &k, size_t seed = 0)
    {
        return qHashMulti(seed, k.empresa, k.codigo, k.tipo, k.numero);
    }
};

// A destination title by its number, with an instalment of it (0 for the title alone).
struct ChaveParcela {
    int empresa = 0, codigo = 0, titulo = 0;
    QString tipo;
    int parcela = 0;
    friend bool operator==(const ChaveParcela &, const ChaveParcela &) = default;
    friend size_t qHash(const ChaveParcela &k, size_t seed = 0)
    {
        return qHashMulti(seed, k.empresa, k.codigo, k.titulo, k.tipo, k.parcela);
    }
};

// What one run has already found or written in the destination: rows of one title share their
// lookups, a title written by the run is found again without a query, and the run, holding the
// numbering's lock from its first title on, numbers the next ones itself.
struct EstadoEnvio {
    QHash<ChaveCodigo, int> codigos;
    QHash<ChaveConsulta, bool> existe;
    QHash<ChaveTitulo, int> titulos;
    QSet<ChaveTitulo> titulosAusentes; // looked up before the rows: not in the destination
    QSet<ChaveParcela> titulosNovos;   // the titles the run wrote
    QSet<ChaveParcela> parcelasNovas;  // the instalments under them
    QHash<QString, int> ultimoNumero;  // per flag
    // Per company, code and type: the lowest number from `desde` on that the destination held
    // when asked (0: none); and the numbers the run gave them.
    struct Ocupado {
        int desde = 0;
        int menor = 0;
    };
    QHash<ChaveNumero, Ocupado> ocupados;
    QSet<ChaveNumero> numerosDaCorrida;
    // Sent rows whose source mark waits for the next few hundred.
    QList<ParcelaTransferir *> pendentes;
    QDateTime agora;
};

ParcelaTransferir linhaDe(const QSqlQuery &q)
{
    ParcelaTransferir p;
    p.COD_EMP = q.value(0).toInt();
    p.COD_FORN = q.value(1).toInt();
    p.TITULO = q.value(2).toInt();
    p.COD_DIV = q.value(3).toInt();
    p.DT_EMISSAO = db::toDate(q.value(4));
    p.VR_TOTAL = q.value(5).toDouble();
    p.CENTRO_CUSTOS = q.value(6);
    p.OBS = texto(q, 7);
    p.FPG = q.value(8);
    p.SITUACAO = texto(q, 9);
    p.FLAG = texto(q, 10);
    p.OPERACAO = texto(q, 11);
    p.DOC = q.value(12);
    p.ESPECIE = texto(q, 13);
    p.SERIE = texto(q, 14);
    p.COD_CUSTOS = q.value(15);
    p.CONTA_RESULTADO_RED = q.value(16);
    p.COD_HIST_PADRAO = q.value(17);
    p.TIPO_INCLUSAO = texto(q, 18);
    p.PARCELA = q.value(19).toInt();
    p.VR_PARCELA = q.value(20).toDouble();
    p.DT_VENCTO = db::toDate(q.value(21));
    p.DT_PAGTO = db::toDate(q.value(22));
    p.BOLETO = texto(q, 23);
    p.VR_PAGO = q.value(24).toDouble();
    p.DT_VENCTO_ORIG = db::toDate(q.value(25));
    p.OBS_PARCELA = texto(q, 26);
    p.DESCRICAO = texto(q, 27);
    p.CNPJ = texto(q, 28);
    p.TIPO_TITULO = texto(q, 29);
    p.FILIAL_DESTINO = q.value(30).toInt();
    p.COD_INT_FILIAL_DESTINO = q.value(31).toInt();
    p.CONDICAO_PAGTO = texto(q, 32);
    return p;
}

// A destination read; its failure ends the run with `erro` and the driver's text.
bool existe(db::Database &d, const QString &sql, const QVariantList &valores, const QString &erro)
{
    try {
        QSqlQuery q = d.exec(sql, valores);
        return q.next();
    } catch (const std::exception &e) {
        throw Error(erro + errorMessage(e));
    }
}

// The same, asked once per run for the same company and value.
bool existeNaCorrida(db::Database &d, EstadoEnvio &e, const QString &sql, int empresa,
                     const QVariant &valor, const QString &erro)
{
    ChaveConsulta k{sql, empresa, textoChave(valor)};
    const auto it = e.existe.constFind(k);
    if (it != e.existe.cend())
        return *it;
    const bool r = existe(d, sql, {empresa, valor}, erro);
    e.existe.insert(std::move(k), r);
    return r;
}

// Supplier by CNPJ or expense account by description, of the title's company; 0 when none.
int codigoDestino(db::Database &d, const ParcelaTransferir &p, EstadoEnvio &e)
{
    const ChaveCodigo k{p.COD_EMP, p.FLAG, p.FLAG == u"F"_s ? p.CNPJ : p.DESCRICAO};
    if (const auto it = e.codigos.constFind(k); it != e.codigos.cend())
        return *it;
    try {
        const QVariant v =
            p.FLAG == u"F"_s
                ? d.scalar(u"SELECT MIN(COD_FORN) FROM TFORNECEDOR WHERE COD_EMP = ? AND"
                           " CNPJ = ?"_s,
                           {p.COD_EMP, p.CNPJ})
                : d.scalar(u"SELECT MIN(COD_CONTA) FROM CP_CONTASDESP WHERE COD_EMP = ? AND"
                           " DESCRICAO = ?"_s,
                           {p.COD_EMP, p.DESCRICAO});
        const int codigo = v.isNull() || (p.CNPJ.isEmpty() && p.FLAG == u"F"_s) ? 0 : v.toInt();
        e.codigos.insert(k, codigo);
        return codigo;
    } catch (const std::exception &e) {
        throw Error(u"Erro ao realizar pesquisa de fornecedor/despesa na base de destino!"
                    " Msg.Original: "_s +
                    errorMessage(e));
    }
}

// The checks of one row, in the order their reasons are logged.
void verificaDestino(db::Database &d, ParcelaTransferir &p, int codigo, EstadoEnvio &e)
{
    if (codigo == 0) {
        p.possuiFornDesp = false;
        p.LOG = p.FLAG == u"F"_s ? u"| Fornecedor não encontrado! "_s
                                 : u"| Despesa não encontrada! "_s;
    }
    if (p.FPG.toInt() > 0 &&
        !existeNaCorrida(d, e, u"SELECT 1 FROM TCPG WHERE COD_EMP = ? AND DESCRICAO = ?"_s,
                p.COD_EMP, p.CONDICAO_PAGTO,
                u"Erro ao pesquisar condição de pagamento na base de destino! Msg.Original: "_s)) {
        p.possuiCpg = false;
        p.LOG += u"| Condição de pagamento não encontrada! "_s;
    }
    if (!nuloSeVazio(p.COD_CUSTOS).isNull() &&
        !existeNaCorrida(d, e, u"SELECT 1 FROM CP_CUSTOS WHERE COD_EMPR = ? AND COD_CUSTOS = ?"_s,
                p.COD_EMP, p.COD_CUSTOS,
                u"Erro ao pesquisar Centro de Custo na base de destino! Msg.Original: "_s)) {
        p.possuiCentroCusto = false;
        p.LOG += u"| Centro de Custo não encontrado! "_s;
    }
    if (!nuloSeVazio(p.CONTA_RESULTADO_RED).isNull() &&
        !existeNaCorrida(d, e, u"SELECT 1 FROM TS_CONTARESULTADO WHERE COD_EMP = ? AND COD_REDUZIDO = ?"_s,
                p.COD_EMP, p.CONTA_RESULTADO_RED,
                u"Erro ao pesquisar Conta de Resultado na base de destino! Msg.Original: "_s)) {
        p.possuiContaResultado = false;
        p.LOG += u"| Conta de Resultado não encontrada! "_s;
    }
    if (!nuloSeVazio(p.COD_HIST_PADRAO).isNull() &&
        !existeNaCorrida(d, e, u"SELECT 1 FROM TS_HISTORICOPADRAO WHERE COD_EMP = ? AND COD_HIST = ?"_s,
                p.COD_EMP, p.COD_HIST_PADRAO,
                u"Erro ao pesquisar Histórico Padrão na base de destino! Msg.Original: "_s)) {
        p.possuiHistoricoPadrao = false;
        p.LOG += u"| Histórico Padrão não encontrado! "_s;
    }
}

// The destination title of the row (same document, type, flag, species, series, branch), 0
// when it is not there yet.
ChaveTitulo chaveTitulo(const ParcelaTransferir &p, int codigo, const QString &doc)
{
    return {p.COD_EMP, codigo,    doc,     p.TIPO_TITULO,
            p.FLAG,    p.ESPECIE, p.SERIE, p.COD_INT_FILIAL_DESTINO};
}

ChaveTitulo chaveTitulo(const ParcelaTransferir &p, int codigo)
{
    return chaveTitulo(p, codigo, textoChave(p.DOC));
}

int tituloDestino(db::Database &d, const ParcelaTransferir &p, int codigo, EstadoEnvio &e)
{
    ChaveTitulo k = chaveTitulo(p, codigo);
    if (const auto it = e.titulos.constFind(k); it != e.titulos.cend())
        return *it;
    if (e.titulosAusentes.contains(k))
        return 0;
    try {
        // Type and flag go in through COALESCE: compared bare with a partial index's condition
        // on those columns, SQLite prepares the statement again at every new value bound.
        const QVariant v = d.scalar(
            u"SELECT MIN(TITULO) FROM CP_TITULOS WHERE COD_EMP = ? AND COD_FORN = ? AND DOC = ?"
            " AND TIPO_TITULO = COALESCE(?, '') AND FLAG = COALESCE(?, '') AND"
            " COALESCE(ESPECIE, '') = ? AND"
            " COALESCE(SERIE, '') = ? AND COD_DIV = ?"_s,
            {p.COD_EMP, codigo, p.DOC, p.TIPO_TITULO, p.FLAG, p.ESPECIE, p.SERIE,
             p.COD_INT_FILIAL_DESTINO});
        if (!v.isNull())
            e.titulos.insert(std::move(k), v.toInt());
        return v.isNull() ? 0 : v.toInt();
    } catch (const std::exception &ex) {
        throw Error(u"Erro ao realizar pesquisa de título na base de destino! Msg.Original: "_s +
                    errorMessage(ex));
    }
}

// The destination titles of the selected rows' documents, asked a few hundred documents at a
// time for each code, type, flag, species, series and branch, as tituloDestino asks one: a row
// then finds its title, or that there is none yet, without a query of its own.
void carregaTitulosDestino(db::Database &d, const QList<ParcelaTransferir> &linhas,
                           EstadoEnvio &e)
{
    struct Grupo {
        const ParcelaTransferir *p = nullptr;
        int codigo = 0;
        QHash<qlonglong, QVariant> docs;
    };
    QHash<ChaveTitulo, Grupo> grupos;
    for (const ParcelaTransferir &p : linhas) {
        if (!p.seleciona || p.DOC.isNull())
            continue;
        const int codigo = codigoDestino(d, p, e);
        if (codigo == 0)
            continue;
        Grupo &g = grupos[chaveTitulo(p, codigo, QString())];
        g.p = &p;
        g.codigo = codigo;
        g.docs.insert(p.DOC.toLongLong(), p.DOC);
    }
    constexpr qsizetype kPorVez = 200;
    for (const Grupo &g : std::as_const(grupos)) {
        const ParcelaTransferir &p = *g.p;
        const QList<QVariant> docs = g.docs.values();
        for (qsizetype i = 0; i < docs.size(); i += kPorVez) {
            const QList<QVariant> parte = docs.mid(i, kPorVez);
            QVariantList valores{p.COD_EMP,  g.codigo, p.TIPO_TITULO, p.FLAG,
                                 p.ESPECIE,  p.SERIE,   p.COD_INT_FILIAL_DESTINO};
            valores += parte;
            QHash<qlonglong, int> achados;
            try {
                // Type and flag through COALESCE, as in tituloDestino.
                QSqlQuery q = d.exec(
                    u"SELECT DOC, MIN(TITULO) FROM CP_TITULOS WHERE COD_EMP = ? AND COD_FORN = ?"
                    " AND TIPO_TITULO = COALESCE(?, '') AND FLAG = COALESCE(?, '') AND"
                    " COALESCE(ESPECIE, '') = ? AND COALESCE(SERIE, '') = ? AND COD_DIV = ? AND"
                    " DOC IN (?"_s +
                        u", ?"_s.repeated(parte.size() - 1) + u") GROUP BY DOC"_s,
                    valores);
                while (q.next())
                    achados.insert(q.value(0).toLongLong(), q.value(1).toInt());
            } catch (const std::exception &ex) {
                throw Error(
                    u"Erro ao realizar pesquisa de título na base de destino! Msg.Original: "_s +
                    errorMessage(ex));
            }
            for (const QVariant &doc : parte) {
                ChaveTitulo k = chaveTitulo(p, g.codigo, textoChave(doc));
                if (const auto a = achados.constFind(doc.toLongLong()); a != achados.cend())
                    e.titulos.insert(std::move(k), *a);
                else
                    e.titulosAusentes.insert(std::move(k));
            }
        }
    }
}

// The payables numbering; once the run holds its lock, the next number of the flag is the
// last one given plus one (no one else can number meanwhile), skipping a key the code and type
// already hold. Asked once, the lowest number the code and type hold from a candidate on serves
// the next candidates below it.
int proximoNumero(db::Database &d, const ParcelaTransferir &p, int codigo, EstadoEnvio &e)
{
    const QString flag = p.FLAG == u"F"_s ? u"F"_s : u"D"_s;
    const auto it = e.ultimoNumero.constFind(flag);
    if (it == e.ultimoNumero.cend())
        return e.ultimoNumero[flag] =
                   ProximoNumeroTituloPagar(d, flag, p.COD_EMP, codigo, p.TIPO_TITULO);
    int numero = *it + 1;
    const ChaveNumero k{p.COD_EMP, codigo, p.TIPO_TITULO};
    for (;; ++numero) {
        if (e.numerosDaCorrida.contains({k.empresa, k.codigo, k.tipo, numero}))
            continue;
        auto o = e.ocupados.find(k);
        if (o == e.ocupados.end() || numero < o->desde || (o->menor != 0 && o->menor < numero)) {
            // The type through COALESCE, as in tituloDestino.
            const QVariant v = d.scalar(
                u"SELECT MIN(TITULO) FROM CP_TITULOS WHERE COD_EMP = ? AND COD_FORN = ? AND"
                " TIPO_TITULO = COALESCE(?, '') AND TITULO >= ?"_s,
                {p.COD_EMP, codigo, p.TIPO_TITULO, numero});
            o = e.ocupados.insert(k, {numero, v.isNull() ? 0 : v.toInt()});
        }
        if (o->menor != numero)
            break;
    }
    return e.ultimoNumero[flag] = numero;
}

int insereTituloDestino(db::Database &d, const ParcelaTransferir &p, int codigo,
                        const QString &usuario, EstadoEnvio &e)
{
    try {
        const int numero = proximoNumero(d, p, codigo, e);
        d.exec(u"INSERT INTO CP_TITULOS (COD_EMP, COD_FORN, TITULO, TIPO_TITULO, COD_DIV,"
               " DT_EMISSAO, VR_TOTAL, CENTRO_CUSTOS, OBS, FPG, SITUACAO, FLAG, OPERACAO, DT_INC,"
               " USUARIO_INC, DOC, ESPECIE, SERIE, COD_CUSTOS, CONTA_RESULTADO_RED,"
               " COD_HIST_PADRAO, TIPO_INCLUSAO) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 'A', ?, ?,"
               " ?, ?, ?, ?, ?, ?, ?, ?, ?)"_s,
               {p.COD_EMP, codigo, numero, p.TIPO_TITULO, p.COD_INT_FILIAL_DESTINO, p.DT_EMISSAO,
                p.VR_TOTAL, p.CENTRO_CUSTOS, textoOuNulo(p.OBS), p.FPG, p.FLAG,
                textoOuNulo(p.OPERACAO), e.agora, usuario.trimmed(), p.DOC,
                textoOuNulo(p.ESPECIE), textoOuNulo(p.SERIE), nuloSeVazio(p.COD_CUSTOS),
                nuloSeVazio(p.CONTA_RESULTADO_RED), nuloSeVazio(p.COD_HIST_PADRAO),
                textoOuNulo(p.TIPO_INCLUSAO)});
        e.titulos.insert(chaveTitulo(p, codigo), numero);
        e.numerosDaCorrida.insert({p.COD_EMP, codigo, p.TIPO_TITULO, numero});
        return numero;
    } catch (const std::exception &ex) {
        throw Error(u"Erro ao inserir título nº"_s + QString::number(p.TITULO) +
                    u", processo abortado! Msg.Original:"_s + errorMessage(ex));
    }
}

// The observation the destination instalment carries: cut to the column's 40 characters.
QString observacaoDestino(const QString &obs)
{
    return (u"Via transf. entre filiais. - "_s + obs).left(40);
}

void insereParcelaDestino(db::Database &d, const ParcelaTransferir &p, int codigo, int titulo)
{
    try {
        d.exec(u"INSERT INTO CP_PARCELAS (COD_EMPR, COD_FORN, COD_TITULO, TIPO, PARCELA,"
               " VR_PARCELA, DT_VENCTO, BOLETO, DT_VENCTO_ORIG, OBS, SITUACAO) VALUES (?, ?, ?,"
               " ?, ?, ?, ?, ?, ?, ?, 'A')"_s,
               {p.COD_EMP, codigo, titulo, p.TIPO_TITULO, p.PARCELA, p.VR_PARCELA, p.DT_VENCTO,
                textoOuNulo(p.BOLETO), p.DT_VENCTO_ORIG, observacaoDestino(p.OBS_PARCELA)});
    } catch (const std::exception &e) {
        throw Error(u"Erro ao inserir parcela nº"_s + QString::number(p.PARCELA) +
                    u" do título de nº"_s + QString::number(p.TITULO) +
                    u", processo abortado! Msg.Original:"_s + errorMessage(e));
    }
}

// The instalment by its whole key (its title's branch and flag were read with it); only while
// it is not marked yet.
constexpr qsizetype kMarcasPorVez = 100;

void marcaParcelaTransferida(db::Database &o, const ParcelaTransferir &p)
{
    const QString erro = u"Erro ao atualizar parcela nº"_s + QString::number(p.PARCELA) +
                         u" do título de nº"_s + QString::number(p.TITULO) +
                         u" na base de origem! Msg.Original: "_s;
    int n = 0;
    try {
        n = o.write(u"UPDATE CP_PARCELAS SET TRANSFERIDO = 'S' WHERE COD_EMPR = ? AND"
                    " COD_FORN = ? AND COD_TITULO = ? AND TIPO = ? AND PARCELA = ? AND"
                    " COALESCE(TRANSFERIDO, 'N') <> 'S'"_s,
                    {p.COD_EMP, p.COD_FORN, p.TITULO, p.TIPO_TITULO, p.PARCELA});
    } catch (const std::exception &e) {
        throw Error(erro + errorMessage(e));
    }
    // Another workstation transferred it meanwhile: the destination must not keep it twice.
    if (n != 1)
        throw Error(erro + u"parcela já transferida."_s);
}

// The source marks of the rows sent since the last ones, then each row's success: in one
// statement under a savepoint; when it marks fewer than all (one was transferred meanwhile) or
// fails, it is undone and the rows are marked one by one, which stops at the first that cannot
// be, with its message, as when each row was marked as it was sent.
void marcaPendentes(db::Database &o, EstadoEnvio &e, ResultadoTransferencia &r)
{
    if (e.pendentes.isEmpty())
        return;
    bool marcadas = false;
    {
        db::Savepoint sp(o);
        QVariantList valores;
        QStringList linhas;
        const bool sqlite = o.engine() == db::Engine::Sqlite;
        for (const ParcelaTransferir *p : std::as_const(e.pendentes)) {
            // SQLite looks each key up only when the keys are terms of an OR; in PostgreSQL's
            // VALUES the first row types the columns (left unknown, they are taken for text).
            linhas << (sqlite ? u"(COD_EMPR = ? AND COD_FORN = ? AND COD_TITULO = ? AND TIPO = ?"
                                " AND PARCELA = ?)"_s
                       : linhas.isEmpty() ? u"(CAST(? AS INTEGER), CAST(? AS INTEGER),"
                                            " CAST(? AS INTEGER), CAST(? AS CHAR(4)),"
                                            " CAST(? AS INTEGER))"_s
                                          : u"(?, ?, ?, ?, ?)"_s);
            valores << p->COD_EMP << p->COD_FORN << p->TITULO << p->TIPO_TITULO << p->PARCELA;
        }
        const QString chaves = sqlite ? u"("_s + linhas.join(u" OR "_s) + u")"_s
                                      : u"(COD_EMPR, COD_FORN, COD_TITULO, TIPO, PARCELA) IN"
                                        " (VALUES "_s + linhas.join(u", "_s) + u")"_s;
        try {
            marcadas = o.write(u"UPDATE CP_PARCELAS SET TRANSFERIDO = 'S' WHERE"
                               " COALESCE(TRANSFERIDO, 'N') <> 'S' AND "_s + chaves,
                               valores) == e.pendentes.size();
        } catch (const std::exception &) {
            marcadas = false;
        }
        if (marcadas)
            sp.release();
    }
    for (ParcelaTransferir *p : std::as_const(e.pendentes)) {
        if (!marcadas)
            marcaParcelaTransferida(o, *p);
        p->LOG = u"Integrado com sucesso!"_s;
        ++r.enviadas;
    }
    e.pendentes.clear();
}

void enviaLinha(db::Database &origem, db::Database &destino, ParcelaTransferir &p,
                const TransferenciaFiliais &t, ResultadoTransferencia &r, EstadoEnvio &e)
{
    const int codigo = codigoDestino(destino, p, e);
    verificaDestino(destino, p, codigo, e);
    if (p.falhouVerificacao()) {
        ++r.naoEnviadas;
        return;
    }
    int titulo = tituloDestino(destino, p, codigo, e);
    bool novo = false;
    if (titulo == 0) {
        titulo = insereTituloDestino(destino, p, codigo, t.nomeUsuario, e);
        novo = true;
    }
    const ChaveParcela chaveParcela{p.COD_EMP, codigo, titulo, p.TIPO_TITULO, p.PARCELA};
    const ChaveParcela chaveDoTitulo{p.COD_EMP, codigo, titulo};
    // Under a title the run wrote, only the run's own instalments can be there.
    const bool doTituloNovo = novo || e.titulosNovos.contains(chaveDoTitulo);
    const bool existeParcela =
        doTituloNovo
            ? e.parcelasNovas.contains(chaveParcela)
            : existe(destino,
                     u"SELECT 1 FROM CP_PARCELAS WHERE COD_EMPR = ? AND COD_FORN = ? AND"
                     " COD_TITULO = ? AND TIPO = ? AND PARCELA = ?"_s,
                     {p.COD_EMP, codigo, titulo, p.TIPO_TITULO, p.PARCELA},
                     u"Erro ao realizar pesquisa de parcela na base de destino! Msg.Original: "_s);
    if (novo)
        e.titulosNovos.insert(chaveDoTitulo);
    if (existeParcela) {
        p.LOG = u"Parcela já existente na base de destino!"_s;
        ++r.naoEnviadas;
        return;
    }
    insereParcelaDestino(destino, p, codigo, titulo);
    if (doTituloNovo)
        e.parcelasNovas.insert(chaveParcela);
    e.pendentes.append(&p);
    if (e.pendentes.size() >= kMarcasPorVez)
        marcaPendentes(origem, e, r);
}

} // namespace

bool ParcelaTransferir::falhouVerificacao() const
{
    return !possuiFornDesp || !possuiCpg || !possuiCentroCusto || !possuiContaResultado ||
           !possuiHistoricoPadrao;
}

// The branch's paid instalments of forms marked for the destination are kept apart first
// (materialised); the titles and instalments are then joined to them by whole keys, the company
// coming from those rows rather than bound beside the codes. Joined in one select with the
// company bound, a database never analysed read the supplier's instalments, or the company's
// titles and batches, again for each title. The supplier by its code's index, the company an
// expression: by the company alone the register's cities' index was read whole for each title.
QList<ParcelaTransferir> CarregaParcelasTransferir(db::Database &db, int empresa,
                                                   int filialOrigem, int filialDestino)
{
    QSqlQuery q = db.exec(
        u"WITH PAGAS AS MATERIALIZED (SELECT RP.COD_EMP, RP.COD_FIL, RP.COD_FORN, RP.TITULO,"
        " RP.TIPO, RP.PARCELA, RP.FLAG, FPG.FILIAL_DESTINO_TRANSF,"
        " FPG.COD_INT_FILIAL_DESTINO_TRANSF FROM CP_RECEBIMENTO_PARCELAS RP"
        " JOIN CP_RECEBIMENTO_PAGTO PG ON PG.COD_EMP = RP.COD_EMP + 0 AND PG.LOTE = RP.LOTE"
        " JOIN PV_FPG FPG ON FPG.COD_EMP = PG.COD_EMP + 0 AND FPG.COD_FPG = PG.COD_FPG"
        " WHERE RP.COD_EMP = ? AND RP.COD_FIL = ? AND FPG.HAB_TRANSF_FILIAIS = 'S' AND"
        " FPG.FILIAL_DESTINO_TRANSF = ?)"
        " SELECT T.COD_EMP, T.COD_FORN, T.TITULO, T.COD_DIV, T.DT_EMISSAO, T.VR_TOTAL,"
        " T.CENTRO_CUSTOS, T.OBS, T.FPG, T.SITUACAO, T.FLAG, T.OPERACAO, T.DOC, T.ESPECIE,"
        " T.SERIE, T.COD_CUSTOS, T.CONTA_RESULTADO_RED, T.COD_HIST_PADRAO, T.TIPO_INCLUSAO,"
        " P.PARCELA, P.VR_PARCELA, P.DT_VENCTO, P.DT_PAGTO, P.BOLETO, P.VR_PAGO,"
        " P.DT_VENCTO_ORIG, P.OBS,"
        " CASE WHEN T.FLAG = 'F' THEN F.FANTASIA ELSE D.DESCRICAO END,"
        " CASE WHEN T.FLAG = 'F' THEN F.CNPJ ELSE '' END, T.TIPO_TITULO,"
        " L.FILIAL_DESTINO_TRANSF, L.COD_INT_FILIAL_DESTINO_TRANSF, C.DESCRICAO"
        " FROM PAGAS L"
        " JOIN CP_TITULOS T ON T.COD_EMP = L.COD_EMP AND T.COD_FORN = L.COD_FORN AND"
        " T.TITULO = L.TITULO AND T.TIPO_TITULO = L.TIPO AND T.COD_DIV = L.COD_FIL AND"
        " T.FLAG = L.FLAG"
        " JOIN CP_PARCELAS P ON P.COD_EMPR = T.COD_EMP AND P.COD_FORN = T.COD_FORN AND"
        " P.COD_TITULO = T.TITULO AND P.TIPO = T.TIPO_TITULO AND P.PARCELA = L.PARCELA"
        " LEFT JOIN TFORNECEDOR F ON "_s +
            db::columnLeadingNoIndex(db, u"F.COD_EMP"_s) +
            u" = T.COD_EMP AND F.COD_FORN = T.COD_FORN"
            " LEFT JOIN CP_CONTASDESP D ON D.COD_EMP = T.COD_EMP AND D.COD_CONTA = T.COD_FORN"
            " LEFT JOIN TCPG C ON C.COD_EMP = T.COD_EMP AND C.COD_PAGTO = T.FPG"
            " WHERE COALESCE(P.TRANSFERIDO, 'N') <> 'S'"
            " ORDER BY T.DT_EMISSAO, T.TITULO, P.PARCELA"_s,
        {empresa, filialOrigem, filialDestino});
    QList<ParcelaTransferir> out;
    while (q.next())
        out.append(linhaDe(q));
    return out;
}

QString MensagemErroConexaoFilial()
{
    return u"Erro ao conectar com banco de dados! Processo abortado!"_s;
}

QString TextoEnviadas(int n)
{
    return QString::number(n) +
           (n == 1 ? u" PARCELA ENVIADA COM SUCESSO!"_s : u" PARCELAS ENVIADAS COM SUCESSO!"_s);
}

QString TextoNaoEnviadas(int n)
{
    return QString::number(n) + (n == 1 ? u" PARCELA NÃO ENVIADA POR ERRO!"_s
                                        : u" PARCELAS NÃO ENVIADAS POR ERRO!"_s);
}

QString RotinaAuditoriaTransferencia(const ResultadoTransferencia &r)
{
    QString s = u"Transferência entre Filiais "_s;
    if (r.enviadas > 0)
        s += QString::number(r.enviadas) + (r.enviadas == 1 ? u"- Parcela enviada com sucesso "_s
                                                            : u"- Parcelas enviadas com sucesso "_s);
    if (r.naoEnviadas > 0)
        s += QString::number(r.naoEnviadas) +
             (r.naoEnviadas == 1 ? u"- Parcela não enviada por erro"_s
                                 : u"- Parcelas não enviadas por erro"_s);
    return s;
}

ResultadoTransferencia TransfereParcelas(
    db::Database &origem, const TransferenciaFiliais &t, QList<ParcelaTransferir> &linhas,
    jobs::JobControl *controle,
    const std::function<std::unique_ptr<db::Database>(const db::ConnectionSettings &)>
        &abreDestino)
{
    app::exigeDireitoRotina(origem, t.empresa, t.usuario, u"Contas a Pagar"_s,
                            u"Transferência entre Filiais - C.P"_s, app::Direito::Incluir);
    const auto settings = app::ConexaoDaFilial(origem, t.empresa, t.filialDestino);
    std::unique_ptr<db::Database> destino;
    if (settings) {
        try {
            destino = abreDestino ? abreDestino(*settings)
                                  : db::Database::open(*settings, u"transferência entre filiais"_s);
        } catch (const std::exception &) {
            // The driver's text may carry the connection's values: only the fixed message.
            destino.reset();
        }
    }
    if (!destino)
        throw Error(MensagemErroConexaoFilial());
    ResultadoTransferencia r;
    {
        // Declared in this order so that a failure rolls the source back first.
        db::Transaction txDestino(*destino);
        db::Transaction txOrigem(origem);
        if (controle) {
            controle->setStatus(u"Transferindo parcelas..."_s);
            controle->setMaximum(int(linhas.size()));
        }
        EstadoEnvio estado;
        estado.agora = destino->serverDateTime();
        carregaTitulosDestino(*destino, linhas, estado);
        for (ParcelaTransferir &p : linhas) {
            if (p.seleciona)
                enviaLinha(origem, *destino, p, t, r, estado);
            if (controle)
                controle->advance();
        }
        marcaPendentes(origem, estado, r);
        try {
            app::GravaAuditoriaRotina(origem, t.nomeUsuario, RotinaAuditoriaTransferencia(r));
        } catch (const std::exception &e) {
            throw Error(u"Erro ao inserir auditoria! Msg.Original: "_s + errorMessage(e));
        }
        txDestino.commit();
        txOrigem.commit();
    }
    destino->close();
    return r;
}

ResultadoTransferencia TransfereParcelasJob(db::Database &origem, const TransferenciaFiliais &t,
                                            QList<ParcelaTransferir> &linhas)
{
    ResultadoTransferencia r;
    QString erro;
    jobs::Job job;
    job.titulo = u"Transferência entre Filiais"_s;
    job.banco = &origem;
    job.cancelavel = false;
    job.trabalho = [&](db::Database &db, jobs::JobControl &c) {
        c.setStatus(u"Iniciando conexão..."_s);
        r = TransfereParcelas(db, t, linhas, &c);
    };
    const jobs::JobOutcome o = jobs::runJob(job);
    if (o.falhou())
        throw Error(o.mensagem);
    return r;
}

} // namespace tarvo::payables
