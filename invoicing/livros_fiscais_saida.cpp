#include "invoicing/livros_fiscais.h"

#include "framework/core/rounding.h"
#include "framework/db/copied_rows.h"
#include "framework/db/database.h"
#include "framework/db/row_set.h"
#include "invoicing/livro_fiscal_periodo.h"
#include "invoicing/situacao_nota.h"

#include <QHash>
#include <QPair>
#include <QSqlQuery>
#include <QThreadPool>
#include <QVarLengthArray>

#include <algorithm>
#include <condition_variable>
#include <deque>
#include <functional>
#include <limits>
#include <memory>
#include <mutex>
#include <set>
#include <thread>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

namespace tarvo::invoicing {

namespace {

// One invoice's items of one CFOP and ICMS rate, summed.
struct LinhaSaida {
    int codDiv = 0;
    int codLanc = 0;
    int nf = 0;
    QString serie;
    QString especie;
    QString cfop;
    QString descricaoCfop;
    QDate data;
    double aliquota = 0;
    int codCli = 0;
    bool fornecedor = false; // addressed to a supplier (payment term 99): codCli is its code
    QString cliente;
    QString uf;
    bool cancelada = false;
    bool denegada = false;
    double vrNf = 0; // the invoice's own total
    double contabil = 0, base = 0, icms = 0, isentas = 0, outras = 0, sitTrib = 0;
    double stBase = 0, stIcms = 0;

    bool valida() const { return !cancelada && !denegada; }
    QString observacao() const
    {
        if (cancelada)
            return QStringLiteral("CANCELADA");
        return denegada ? QStringLiteral("DENEGADA") : QString();
    }
    void soma(const LinhaSaida &o)
    {
        contabil += o.contabil;
        base += o.base;
        icms += o.icms;
        isentas += o.isentas;
        outras += o.outras;
        sitTrib += o.sitTrib;
        stBase += o.stBase;
        stIcms += o.stIcms;
    }
    void arredonda()
    {
        // Most of a line's columns are zero, which rounds to itself.
        for (double *v : {&contabil, &base, &icms, &isentas, &outras, &sitTrib, &stBase, &stIcms})
            if (*v != 0)
                *v = ArredondaValor(*v, 2);
    }
};

// A CFOP text as the items read it, each distinct one once: the line's group key as read, the
// code printed, and its description. Lines point at it instead of holding their own copies:
// a register of tens of thousands of lines counted references on a few texts for each.
struct CfopLido {
    QString lido;
    QString limpo;
    QString descricao;
};

// A line while the items are summed: its CFOP and rate (as read, the group key, and rounded for
// print) and its sums. Its invoice's columns stay in the invoice, taken when its rows are made.
struct LinhaValores {
    const CfopLido *cfop = nullptr;
    double aliquotaLida = 0;
    double aliquota = 0;
    double contabil = 0, base = 0, icms = 0, isentas = 0, outras = 0, sitTrib = 0;
    double stBase = 0, stIcms = 0;
};

// The CFOPs' descriptions, read once (a short table).
QHash<QString, QString> descricoesCfop(db::Database &db)
{
    QHash<QString, QString> out;
    QSqlQuery q = db.exec(QStringLiteral("SELECT CFOP, DESCRICAO FROM NF_CFOP"));
    while (q.next())
        out.insert(CfopLimpo(q.value(0).toString()), q.value(1).toString().trimmed());
    return out;
}

// A book day read as ISO text, of which the few distinct days of a period are parsed once.
QDate dataLivro(QByteArrayView text, QHash<QByteArray, QDate> &parsed)
{
    const QByteArrayView day = text.first(std::min<qsizetype>(text.size(), 10));
    auto it = parsed.constFind(QByteArray::fromRawData(day.data(), day.size()));
    if (it == parsed.constEnd())
        it = parsed.insert(day.toByteArray(),
                           QDate::fromString(QString::fromUtf8(day), Qt::ISODate));
    return *it;
}

// Each distinct text read once as a text (a period's few CFOPs, series and statuses).
class TextosLidos {
public:
    const QString &operator()(QByteArrayView bytes)
    {
        auto it = textos_.constFind(QByteArray::fromRawData(bytes.data(), bytes.size()));
        if (it == textos_.constEnd())
            it = textos_.insert(bytes.toByteArray(), QString::fromUtf8(bytes));
        return *it;
    }
    // The same text's bytes, shared by every one that asks for them.
    QByteArray bytes(QByteArrayView bytes)
    {
        (*this)(bytes);
        return textos_.constFind(QByteArray::fromRawData(bytes.data(), bytes.size())).key();
    }

private:
    QHash<QByteArray, QString> textos_;
};

// What a register held while it was made, freed on a thread of the pool: tens of thousands of
// lines and invoices, whose freeing the caller need not wait for. Only what nothing else
// points into goes there; the texts it shares with the rows are counted, on any thread.
template <typename... Coisas> void liberaDepois(Coisas &&...coisas)
{
    auto *guardadas = new std::tuple<std::decay_t<Coisas>...>(std::move(coisas)...);
    QThreadPool::globalInstance()->start([guardadas] { delete guardadas; });
}

// The filter both statements of the lines share: company, branch, period and numbered notes.
QString filtroNotas(const PeriodoFiscal &p, const QString &alias, QVariantList &params)
{
    const QString data = colunaDataSaida(p.tipoData, alias);
    QString sql = QStringLiteral(" WHERE ") + alias + QStringLiteral(".COD_EMP = ?");
    params << p.empresa;
    if (p.filial != 0) {
        sql += QStringLiteral(" AND ") + alias + QStringLiteral(".COD_DIV = ?");
        params << p.filial;
    }
    filtraPeriodo(sql, params, data, p.inicio, p.fim);
    return sql + QStringLiteral(" AND ") + alias + QStringLiteral(".NF > 0");
}

// Whether a numbered invoice stands in the exit books. An NF-e is an issued document only once
// the authority answered it: authorised, denied (listed as such) or cancelled. Numbered but not
// generated, refused by the checks of its generation, waiting for its answer or rejected, it
// has not been issued, and listing it as a normal exit would book a sale that never took place
// fiscally. Other species (a printed form) are issued when numbered.
bool NotaNosLivros(const QString &especie, const QString &flag, const QString &nfeStatus)
{
    if (especie.trimmed().compare(QLatin1String("NFE"), Qt::CaseInsensitive) != 0)
        return true;
    const QString status = nfeStatus.trimmed();
    return NotaCancelada(flag, nfeStatus) || status == QLatin1String("0") ||
           status == QLatin1String("2");
}

// One invoice of the period as its lines repeat it; `linhas` are its lines' places. An invoice
// the books leave out is kept as such, so that its items are passed over at once. `cfop` is
// the invoice's own, trimmed, which an item without one of its own books under.
struct NotaSaida {
    LinhaSaida cabecalho;
    QVarLengthArray<std::size_t, 4> linhas;
    QByteArray cfop;
    bool nosLivros = false;
    bool livroGravado = false;   // the release wrote the invoice's book values
    bool itemSemValores = false; // an item of it without them, summed by the book view later
    bool fechada = false;        // its register rows are made, until an item is added to it
    bool nomeada = false;        // its addressee's name and state are in its header
};

// An invoice's addressee: a supplier (payment term 99) or a customer, and its code.
using Destinatario = QPair<bool, int>;

// The name and state of the company's customers and suppliers of those codes, a bounded list
// per statement. An invoice to a supplier holds the supplier's code where a customer's would be.
void leDestinatarios(db::Database &db, int company,
                     QHash<Destinatario, QPair<QString, QString>> &destinatarios)
{
    for (const bool fornecedor : {false, true}) {
        QList<int> codes;
        for (auto it = destinatarios.cbegin(); it != destinatarios.cend(); ++it)
            if (it.key().first == fornecedor)
                codes << it.key().second;
        const QString sql = fornecedor ? QStringLiteral("SELECT COD_FORN, RAZAO_SOCIAL, UF"
                                                        " FROM TFORNECEDOR WHERE COD_EMP = ?"
                                                        " AND COD_FORN IN (")
                                       : QStringLiteral("SELECT COD_CLI, RAZAO_SOCIAL, UF"
                                                        " FROM TCLIENTES WHERE COD_EMP = ?"
                                                        " AND COD_CLI IN (");
        constexpr qsizetype kPorVez = 400;
        for (qsizetype from = 0; from < codes.size(); from += kPorVez) {
            QString marks;
            QVariantList params{company};
            for (qsizetype i = from; i < std::min(codes.size(), from + kPorVez); ++i) {
                marks += marks.isEmpty() ? QStringLiteral("?") : QStringLiteral(", ?");
                params << codes.at(i);
            }
            QSqlQuery q = db.exec(sql + marks + QLatin1Char(')'), params);
            while (q.next())
                destinatarios.insert({fornecedor, q.value(0).toInt()},
                                     {q.value(1).toString().trimmed(),
                                      q.value(2).toString().trimmed()});
        }
    }
}

// The branch column of a read of the period, first: of one branch asked, its code is known and
// not sent at all (even a null's mark per row costs the server and the reader).
QString colunaDivisao(const PeriodoFiscal &p, const QString &alias)
{
    return p.filial != 0 ? QString() : alias + QStringLiteral(".COD_DIV, ");
}

// A row of one of the period's reads, its columns counted as if the branch came first: of one
// branch asked it is not sent (colunaDivisao), and the others come one place earlier.
class LinhaLida {
public:
    LinhaLida(const db::RowView &r, bool semDivisao) : r_(r), antes_(semDivisao ? 1 : 0) {}
    int toInt(int coluna) const { return r_.toInt(coluna - antes_); }
    double toDouble(int coluna) const { return r_.toDouble(coluna - antes_); }
    bool isNull(int coluna) const { return r_.isNull(coluna - antes_); }
    QByteArrayView utf8(int coluna) const { return r_.utf8(coluna - antes_); }

private:
    const db::RowView &r_;
    const int antes_;
};

// The period's invoices, one row each: branch, entry, number, series, species, day, customer,
// flag, NF-e status, total, payment term, CFOP and, last, a value only where the release did not
// write the book's values (the register wants no more of them: a number's text per row costs
// the server more than a null). The day comes as a day, its ISO text read as it came and parsed
// once per distinct day: the server writes a day for less than it cuts the timestamp's, and
// less again than it makes a text of the day.
QString sqlNotas(const PeriodoFiscal &p, QVariantList &params)
{
    return QStringLiteral("SELECT ") + colunaDivisao(p, QStringLiteral("N")) +
           QStringLiteral("N.COD_LANC, N.NF, N.SERIE, N.ESPECIE_NF, DATE(") +
           colunaDataSaida(p.tipoData, QStringLiteral("N")) +
           QStringLiteral("), N.COD_CLI, N.FLAG, N.NFE_STATUS, N.VR_NF,"
                          " N.CPG, N.CFOP, CASE WHEN N.VR_LV_CONTABIL IS NULL THEN 1 END"
                          " FROM NF_LANC N") +
           filtroNotas(p, QStringLiteral("N"), params);
}

// A text without the spaces around it, as the engines' TRIM cuts them.
QByteArrayView semEspacos(QByteArrayView s)
{
    while (!s.isEmpty() && s.front() == ' ')
        s = s.sliced(1);
    while (!s.isEmpty() && s.back() == ' ')
        s.chop(1);
    return s;
}

// What the books make of an invoice's species, flag and NF-e status, worked out again only when
// a row's three texts differ from the row's before: a period's invoices mostly repeat them.
class SituacaoDasNotas {
public:
    struct Situacao {
        bool nosLivros = false, cancelada = false, denegada = false;
        QString especie; // trimmed
    };

    const Situacao &de(const LinhaLida &r, TextosLidos &textos)
    {
        bool mesma = lida_;
        // Each text compared as soon as it is read: a row's next text may take its place.
        const auto confere = [&](int coluna, QByteArray &guardado) {
            const QByteArrayView texto = r.utf8(coluna);
            if (texto != QByteArrayView(guardado)) {
                guardado = texto.toByteArray();
                mesma = false;
            }
        };
        confere(4, especie_);
        confere(7, flag_);
        confere(8, status_);
        if (!mesma) {
            const QString especie = textos(especie_);
            const QString flag = textos(flag_);
            const QString nfeStatus = textos(status_);
            situacao_ = {NotaNosLivros(especie, flag, nfeStatus), NotaCancelada(flag, nfeStatus),
                         nfeStatus.trimmed() == QLatin1String("2"), especie.trimmed()};
            lida_ = true;
        }
        return situacao_;
    }

private:
    QByteArray especie_, flag_, status_;
    bool lida_ = false;
    Situacao situacao_;
};

// An invoice of the period from its row; `filial` is the branch asked (0: every one).
NotaSaida notaDaLinha(const LinhaLida &r, int filial, QHash<QByteArray, QDate> &dias,
                      TextosLidos &textos, SituacaoDasNotas &situacoes)
{
    NotaSaida nota;
    const SituacaoDasNotas::Situacao &situacao = situacoes.de(r, textos);
    nota.nosLivros = situacao.nosLivros;
    if (!nota.nosLivros)
        return nota;
    LinhaSaida &l = nota.cabecalho;
    l.codDiv = filial != 0 ? filial : r.toInt(0);
    l.codLanc = r.toInt(1);
    l.nf = r.toInt(2);
    // Series are a few texts repeated down the period.
    l.serie = textos(r.utf8(3)).trimmed();
    l.especie = situacao.especie;
    l.data = dataLivro(r.utf8(5), dias);
    l.codCli = r.toInt(6);
    l.fornecedor = !r.isNull(10) && r.toInt(10) == 99;
    l.cancelada = situacao.cancelada;
    l.denegada = situacao.denegada;
    // The total's text read as a number straight, not through a text made of it.
    const double vrNf = r.toDouble(9);
    l.vrNf = vrNf == 0 ? 0.0 : ArredondaValor(vrNf, 2);
    nota.cfop = textos.bytes(semEspacos(r.utf8(11)));
    nota.livroGravado = r.isNull(12);
    return nota;
}

// Whether an item's CST (its SIT_TRIB without the origin digit, as the book view cuts it)
// charged the ICMS before; worked out here, where it costs less than in the view's read.
bool cstTributadoAntes(const QString &text)
{
    QStringView s(text);
    while (!s.isEmpty() && s.front() == QLatin1Char(' '))
        s = s.sliced(1);
    while (!s.isEmpty() && s.back() == QLatin1Char(' '))
        s.chop(1);
    if (s.size() != 3)
        return false;
    s = s.sliced(1);
    return s == QLatin1String("10") || s == QLatin1String("30") || s == QLatin1String("60") ||
           s == QLatin1String("70");
}

// The same of the CST's text as read: plain ASCII looked at in place.
bool cstTributadoAntes(QByteArrayView s)
{
    if (std::any_of(s.begin(), s.end(),
                    [](char c) { return static_cast<unsigned char>(c) >= 0x80; }))
        return cstTributadoAntes(QString::fromUtf8(s));
    while (!s.isEmpty() && s.front() == ' ')
        s = s.sliced(1);
    while (!s.isEmpty() && s.back() == ' ')
        s.chop(1);
    if (s.size() != 3)
        return false;
    s = s.sliced(1);
    return s == "10" || s == "30" || s == "60" || s == "70";
}

// `each` over the rows of `sql` (its WHERE last, with `params`) of the entries `lancs`, a
// bounded list per statement. Two branches' invoices may share an entry number: each is asked
// once, and the rows of both come.
void porLancamentos(db::Database &db, const QString &sql, const QVariantList &params,
                    QList<int> lancs, const std::function<void(const db::RowView &)> &each)
{
    std::sort(lancs.begin(), lancs.end());
    lancs.erase(std::unique(lancs.begin(), lancs.end()), lancs.end());
    constexpr qsizetype kPorVez = 400;
    for (qsizetype from = 0; from < lancs.size(); from += kPorVez) {
        QString marks;
        QVariantList todos = params;
        for (qsizetype i = from; i < std::min(lancs.size(), from + kPorVez); ++i) {
            marks += marks.isEmpty() ? QStringLiteral("?") : QStringLiteral(", ?");
            todos << lancs.at(i);
        }
        db::forEachCopiedRow(
            db, sql + QStringLiteral(" AND V.COD_LANC IN (") + marks + QLatin1Char(')'), todos,
            each);
    }
}

// The reversal zeroes a cancelled invoice's book values; the book still shows what the invoice
// was worth, by the rule. Only the period's cancelled invoices are read for it, by entry, with
// the lines' own filter (`de`: FROM and WHERE); `porChave` gives each invoice's place in
// `notas`.
template <typename LinhaDe>
void somaRegraDasCanceladas(db::Database &db, const QString &de, const QVariantList &params,
                            std::vector<NotaSaida> &notas,
                            const QHash<QPair<int, int>, std::size_t> &porChave, LinhaDe linhaDe)
{
    QList<int> lancs;
    for (const std::size_t n : porChave)
        if (notas[n].cabecalho.cancelada)
            lancs.append(notas[n].cabecalho.codLanc);
    porLancamentos(db,
                   QStringLiteral("SELECT V.COD_DIV, V.COD_LANC, V.CFOP, V.ALIQ_ICMS,"
                                  " V.REGRA_CONTABIL - V.SUB_TOTAL") +
                       de,
                   params, lancs, [&](const db::RowView &r) {
                       const auto n = porChave.constFind({r.toInt(0), r.toInt(1)});
                       if (n != porChave.constEnd() && notas[*n].cabecalho.cancelada)
                           linhaDe(notas[*n], r.value(2).toString(), r.toDouble(3)).contabil +=
                               r.toDouble(4);
                   });
}

// Two texts compared, the same shared text at once: a period's few series and CFOPs are each
// read once and shared by every invoice and line that holds them.
int comparaTextos(const QString &a, const QString &b)
{
    return a.constData() == b.constData() && a.size() == b.size() ? 0 : a.compare(b);
}

// Whether two lines print the same CFOP.
bool mesmoCfop(const LinhaValores &a, const LinhaValores &b)
{
    return a.cfop == b.cfop || comparaTextos(a.cfop->limpo, b.cfop->limpo) == 0;
}

// The invoices that have lines, by number, series, branch and entry, as the registers list them
// (most periods are read in their order already).
std::vector<NotaSaida *> notasEmOrdem(std::vector<NotaSaida> &notas)
{
    std::vector<NotaSaida *> ordem;
    ordem.reserve(notas.size());
    for (NotaSaida &n : notas)
        if (!n.linhas.isEmpty())
            ordem.push_back(&n);
    const auto antesNota = [](const NotaSaida *a, const NotaSaida *b) {
        const LinhaSaida &x = a->cabecalho;
        const LinhaSaida &y = b->cabecalho;
        if (x.nf != y.nf)
            return x.nf < y.nf;
        if (const int s = comparaTextos(x.serie, y.serie); s != 0)
            return s < 0;
        if (x.codDiv != y.codDiv)
            return x.codDiv < y.codDiv;
        return x.codLanc < y.codLanc;
    };
    if (!std::is_sorted(ordem.begin(), ordem.end(), antesNota))
        std::sort(ordem.begin(), ordem.end(), antesNota);
    return ordem;
}

// An invoice's few lines by CFOP and rate, sorted by insertion. Lines of one printed CFOP and
// rate (5.102 and 5102) by the CFOP as read, whatever road their items came by.
void ordenaLinhasDaNota(NotaSaida &nota, const LinhaValores *out)
{
    const auto antes = [out](std::size_t a, std::size_t b) {
        const LinhaValores &x = out[a];
        const LinhaValores &y = out[b];
        if (x.cfop != y.cfop)
            if (const int c = comparaTextos(x.cfop->limpo, y.cfop->limpo); c != 0)
                return c < 0;
        if (x.aliquotaLida != y.aliquotaLida)
            return x.aliquotaLida < y.aliquotaLida;
        return x.cfop != y.cfop && x.cfop->lido < y.cfop->lido;
    };
    auto &linhas = nota.linhas;
    for (qsizetype i = 1; i < linhas.size(); ++i)
        for (qsizetype k = i; k > 0 && antes(linhas[k], linhas[k - 1]); --k)
            std::swap(linhas[k], linhas[k - 1]);
}

// A line with its invoice's columns, rounded, as the registers other than the exit register
// take it.
LinhaSaida linhaCompleta(const NotaSaida &nota, const LinhaValores &v)
{
    LinhaSaida l = nota.cabecalho;
    l.cfop = v.cfop->limpo;
    l.descricaoCfop = v.cfop->descricao;
    l.aliquota = v.aliquota;
    l.contabil = v.contabil;
    l.base = v.base;
    l.icms = v.icms;
    l.isentas = v.isentas;
    l.outras = v.outras;
    l.sitTrib = v.sitTrib;
    l.stBase = v.stBase;
    l.stIcms = v.stIcms;
    l.arredonda();
    return l;
}

double seValida(const LinhaSaida &l, double v)
{
    return l.valida() ? v : 0.0;
}

// A row's values, each made in its place: a register of many lines copied each twice.
template <typename... Valores> QVariantList valoresEmLinha(const Valores &...valores)
{
    QVariantList linha;
    linha.reserve(qsizetype(sizeof...(Valores)));
    (linha.emplaceBack(valores), ...);
    return linha;
}

// A thread's own copy of each of the few texts its rows repeat (a branch, a series, a CFOP):
// the rows it makes count their references on it, not on the copy the other threads' rows
// count on at the same moment. Past a few texts, or for an empty one, the text as it is.
class TextosDaFaixa {
public:
    const QString &operator()(const QString &s)
    {
        if (s.isEmpty())
            return s;
        for (const auto &c : copias_)
            if (c.first == s.constData())
                return c.second;
        if (copias_.size() == copias_.capacity())
            return s;
        copias_.append({s.constData(), QString(s.constData(), s.size())});
        return copias_.back().second;
    }

private:
    QVarLengthArray<std::pair<const QChar *, QString>, 32> copias_;
};

// The exit register's columns (SP_ERP_CONS_LIVRO_SAIDA).
QStringList colunasRegistroSaida()
{
    return QStringList{QStringLiteral("RAZAO_FILIAL"),
                       QStringLiteral("IE_FILIAL"),
                       QStringLiteral("CNPJ_FILIAL"),
                       QStringLiteral("NF"),
                       QStringLiteral("SERIE"),
                       QStringLiteral("ESPECIE_NF"),
                       QStringLiteral("CFOP"),
                       QStringLiteral("DT_EMISSAO"),
                       QStringLiteral("UF"),
                       QStringLiteral("FLAG"),
                       QStringLiteral("VALOR_CONTABIL"),
                       QStringLiteral("ICMS"),
                       QStringLiteral("BASE_ICMS"),
                       QStringLiteral("VR_ICMS"),
                       QStringLiteral("OUTRAS"),
                       QStringLiteral("ISENTAS"),
                       QStringLiteral("VR_NF"),
                       QStringLiteral("TOTAL_NF"),
                       QStringLiteral("TOT_CFOP")};
}

// An invoice's rows of the exit register, one per line in the lines' order, each into the place
// of its line in `feitas`: the line's values rounded, beside the invoice's accounting value and
// its CFOP's (the sum of a run of lines, the lines coming by CFOP). `t` gives the texts the rows
// hold.
template <typename Textos>
void linhasDoRegistro(const NotaSaida &nota, const LinhaValores *out, const FilialLivro &filial,
                      Textos &t, QVariantList *feitas)
{
    // Most of a line's columns are zero, which rounds to itself.
    const auto arredondado = [](double v) { return v != 0 ? ArredondaValor(v, 2) : v; };
    const LinhaSaida &h = nota.cabecalho;
    const auto &linhas = nota.linhas;
    QVarLengthArray<double, 8> contabil;
    double total = 0;
    for (const std::size_t i : linhas) {
        contabil.append(seValida(h, arredondado(out[i].contabil)));
        total += contabil.back();
    }
    total = total == 0 ? 0.0 : ArredondaValor(total, 2);
    for (qsizetype from = 0; from < linhas.size();) {
        qsizetype to = from;
        double cfop = 0;
        for (; to < linhas.size() && mesmoCfop(out[linhas[to]], out[linhas[from]]); ++to)
            cfop += contabil[to];
        cfop = cfop == 0 ? 0.0 : ArredondaValor(cfop, 2);
        for (qsizetype k = from; k < to; ++k) {
            const LinhaValores &l = out[linhas[k]];
            feitas[linhas[k]] = valoresEmLinha(
                t(filial.razaoSocial), t(filial.ie), t(filial.cnpj), h.nf, t(h.serie), t(h.especie),
                t(l.cfop->limpo), h.data, t(h.uf), h.observacao(), contabil[k], l.aliquota,
                seValida(h, arredondado(l.base)), seValida(h, arredondado(l.icms)),
                seValida(h, arredondado(l.outras)), seValida(h, arredondado(l.isentas)), total,
                seValida(h, h.vrNf), cfop);
        }
        from = to;
    }
}

// The register's rows made on threads of their own while the items still stream in: the reader
// hands over each invoice whose items are through (its lines in order), a few workers make its
// rows into their lines' places. The reader adds no line to an invoice it handed over, nor any
// line past the room the lines and rows were given, while the workers run (it ends them first).
class ObraDoRegistro {
public:
    ObraDoRegistro(const LinhaValores *linhas, QVariantList *feitas, const FilialLivro &filial)
        : linhas_(linhas), feitas_(feitas), filial_(filial)
    {
        for (int k = 0; k < kObreiros; ++k)
            obreiros_.emplace_back([this] { trabalha(); });
    }
    ~ObraDoRegistro() { termina(false); }
    ObraDoRegistro(const ObraDoRegistro &) = delete;
    ObraDoRegistro &operator=(const ObraDoRegistro &) = delete;

    // Handed over a batch at a time, so that the lock is taken once for many.
    void entrega(const NotaSaida *nota)
    {
        lote_.push_back(nota);
        if (lote_.size() == kLote) {
            {
                const std::lock_guard<std::mutex> trava(m_);
                entregues_.insert(entregues_.end(), lote_.begin(), lote_.end());
            }
            lote_.clear();
            cv_.notify_one();
        }
    }
    // Returns once every invoice handed over has its rows; the reader makes what is left beside
    // the workers, which on a busy machine may be waiting for a processor.
    void termina(bool ajuda = true)
    {
        {
            const std::lock_guard<std::mutex> trava(m_);
            entregues_.insert(entregues_.end(), lote_.begin(), lote_.end());
            fim_ = true;
        }
        lote_.clear();
        cv_.notify_all();
        if (ajuda && !obreiros_.empty())
            trabalha();
        for (std::thread &t : obreiros_)
            t.join();
        obreiros_.clear();
    }

private:
    static constexpr int kObreiros = 2;
    static constexpr std::size_t kLote = 128;

    void trabalha()
    {
        TextosDaFaixa t;
        std::vector<const NotaSaida *> lote;
        for (;;) {
            {
                std::unique_lock<std::mutex> trava(m_);
                cv_.wait(trava, [this] { return fim_ || tomadas_ < entregues_.size(); });
                if (tomadas_ == entregues_.size())
                    return;
                const std::size_t ate = std::min(entregues_.size(), tomadas_ + kLote);
                lote.assign(entregues_.begin() + std::ptrdiff_t(tomadas_),
                            entregues_.begin() + std::ptrdiff_t(ate));
                tomadas_ = ate;
            }
            for (const NotaSaida *n : lote)
                linhasDoRegistro(*n, linhas_, filial_, t, feitas_);
        }
    }

    const LinhaValores *const linhas_;
    QVariantList *const feitas_;
    const FilialLivro &filial_;
    std::vector<const NotaSaida *> lote_; // the reader's batch, not yet handed over
    std::mutex m_;
    std::condition_variable cv_;
    std::vector<const NotaSaida *> entregues_;
    std::size_t tomadas_ = 0;
    bool fim_ = false;
    std::vector<std::thread> obreiros_;
};

// `faz(from, to)` over [0, count) in a few ranges, one per thread (the caller's the first),
// for work of many rows that share nothing but what they read.
template <typename Faz> void emFaixas(std::size_t count, Faz faz)
{
    constexpr std::size_t kPorFaixa = 8192;
    const std::size_t faixas = std::clamp<std::size_t>(
        count / kPorFaixa, 1, std::max(1u, std::min(4u, std::thread::hardware_concurrency())));
    std::vector<std::thread> outras;
    outras.reserve(faixas - 1);
    for (std::size_t k = 1; k < faixas; ++k)
        outras.emplace_back(faz, count * k / faixas, count * (k + 1) / faixas);
    faz(std::size_t(0), count / faixas);
    for (std::thread &t : outras)
        t.join();
}

// The columns of an item, in this order whichever table they come from: branch (see
// colunaDivisao), entry, CFOP, ICMS rate, the book's accounting, base, ICMS, exempt and other
// values; for the summaries and the synthetic book (`comSt`), the CST and the substitution's
// base and tax; the item's number last (`comItem`). From the items' own table the CFOP is the
// item's as stored and the book values as the release wrote them, null where it did not; from
// the book view, the CFOP as it books it (the invoice's for an item without one) and the values
// written or worked out by the rule.
QString colunasItem(const PeriodoFiscal &p, bool daVista, bool comSt, bool comItem)
{
    QString sql =
        QStringLiteral("SELECT ") +
        colunaDivisao(p, daVista ? QStringLiteral("V") : QStringLiteral("I")) +
        (daVista ? QStringLiteral("V.COD_LANC, V.CFOP, V.ALIQ_ICMS, V.SUB_TOTAL, V.BASE_ICMS,"
                                  " V.VR_ICMS, V.ISENTA_0, V.ISENTA")
                 : QStringLiteral("I.COD_LANC, I.CFOP_NFS, I.ICMS, I.VR_LV_CONTABIL,"
                                  " I.VR_LV_BASE_CALC_ICMS, I.VR_LV_ICMS, I.VR_LV_ISENTAS,"
                                  " I.VR_LV_OUTRAS"));
    if (comSt)
        sql += daVista ? QStringLiteral(", V.SIT_TRIB, V.BC_ST_ITEM, V.VR_ST_ITEM")
                       : QStringLiteral(", I.SIT_TRIB, I.BC_ICMS_ST, I.VR_ICMS_ST");
    // From the table, only an item without its book values needs its number.
    if (comItem)
        sql += daVista ? QStringLiteral(", V.ITEM")
                       : QStringLiteral(", CASE WHEN I.VR_LV_CONTABIL IS NULL THEN I.ITEM END");
    return sql;
}

bool cfopDeSaida(QByteArrayView cfop)
{
    return !cfop.isEmpty() && (cfop.front() == '5' || cfop.front() == '6' || cfop.front() == '7');
}

// The exit lines of the period (one per invoice, CFOP and ICMS rate), by number, CFOP and
// rate. The invoices are read first, one row each; then their items one row each, without
// grouping or order, summed and sorted here: the engines' grouping sort over every item cost
// more than the read. An issued invoice's items hold the book values its release wrote, read
// from their table as they stand, without the view working out per row what they already
// hold; the book view works out the rest (an invoice never released with them, an item added
// after), read only for their invoices, or for the whole period when many of it have none.
class LinhasDoPeriodo {
public:
    LinhasDoPeriodo(db::Database &db, const PeriodoFiscal &p, bool comSt)
        : db_(db), p_(p), comSt_(comSt), cfopPedido_(p.cfop.toUtf8())
    {
        QVariantList params;
        onde_ = filtroNotas(p, QStringLiteral("V"), params);
        if (!p.todosCfops()) {
            onde_ += QStringLiteral(" AND V.CFOP = ?");
            params << p.cfop;
        }
        paramsVista_ = params;
    }

    // The lines in the registers' order, each with its invoice's columns.
    std::vector<LinhaSaida> le();
    // The exit register's rows (SP_ERP_CONS_LIVRO_SAIDA) of the lines, in their order.
    db::RowSet registro(const FilialLivro &filial);

private:
    // Of the invoices read, the one of an item row's branch and entry; none when the books
    // leave it out. An invoice's items mostly come one after another: the last is kept at hand,
    // and while the items stream in for the register, its rows are made when the next begins.
    NotaSaida *notaDe(const LinhaLida &r)
    {
        const QPair<int, int> chave{divisao(r), r.toInt(1)};
        if (chave != ultima_) {
            if (obra_ && ultimaNota_)
                fechaNota(*ultimaNota_);
            ultima_ = chave;
            const auto n = notas_.constFind(chave);
            ultimaNota_ = n == notas_.constEnd() ? nullptr : &lidas_[*n];
        }
        return ultimaNota_;
    }
    // An item row's branch (see colunasItem).
    int divisao(const LinhaLida &r) const { return p_.filial != 0 ? p_.filial : r.toInt(0); }
    // The line of an invoice's CFOP and rate, made on its first item.
    LinhaValores &linhaDe(NotaSaida &nota, const CfopLido &cfop, double aliquota);
    // A CFOP text as read, by its text or by its bytes.
    const CfopLido &cfopLido(const QString &lido);
    const CfopLido &cfopLido(QByteArrayView lido);
    void somaItem(const LinhaLida &r, QByteArrayView cfop, NotaSaida &nota);
    void fechaNota(NotaSaida &nota);
    void comecaObra();
    void terminaObra();
    void leItens();
    void leNotas();
    void nomeiaDestinatarios();
    void nomeia(NotaSaida &nota);
    void leItensDaVista(const QString &sql, const QVariantList &params);
    QString itensDasNotas(QVariantList &params) const;

    db::Database &db_;
    const PeriodoFiscal &p_;
    const bool comSt_;
    const QByteArray cfopPedido_;
    QString onde_; // the book view's filter (alias V): period, branch, numbered, CFOP asked
    QVariantList paramsVista_;
    // The invoices as read, and each one's place among them by its key.
    std::vector<NotaSaida> lidas_;
    QHash<QPair<int, int>, std::size_t> notas_;
    // The period's addressees (each invoice's, empty until read) and their name and state.
    QHash<Destinatario, QPair<QString, QString>> destinatarios_;
    // Each distinct CFOP text is cleaned once (and described once, for the registers that
    // print the description), kept where the lines point at it
    // (a deque: one added leaves the others in place, for the workers that read them); its
    // bytes as the items read them, a few at hand.
    std::deque<CfopLido> cfopsLidos_;
    QHash<QString, const CfopLido *> cfops_;
    QVarLengthArray<std::pair<QByteArray, const CfopLido *>, 16> cfopsPorBytes_;
    // The lines as they are made, put in order at the end.
    std::vector<LinhaValores> out_;
    QHash<QByteArray, QDate> dias_;
    TextosLidos textos_;
    QPair<int, int> ultima_{-1, -1};
    NotaSaida *ultimaNota_ = nullptr;
    bool algumaCancelada_ = false;
    // For the register: its branch, and each line's row in the line's place, made while the
    // items stream in (`obra_`) for the invoices whose items are through. Last, so that its
    // workers end before what they read is freed.
    const FilialLivro *filial_ = nullptr;
    std::vector<QVariantList> feitas_;
    std::unique_ptr<ObraDoRegistro> obra_;
};

const CfopLido &LinhasDoPeriodo::cfopLido(const QString &lido)
{
    auto c = cfops_.constFind(lido);
    if (c == cfops_.constEnd()) {
        const QString limpo = CfopLimpo(lido);
        const CfopLido &novo = cfopsLidos_.emplace_back(CfopLido{lido, limpo, QString()});
        c = cfops_.insert(lido, &novo);
    }
    return **c;
}

const CfopLido &LinhasDoPeriodo::cfopLido(QByteArrayView lido)
{
    for (const auto &[bytes, cfop] : std::as_const(cfopsPorBytes_))
        if (QByteArrayView(bytes) == lido)
            return *cfop;
    const CfopLido &cfop = cfopLido(QString::fromUtf8(lido));
    if (cfopsPorBytes_.size() < cfopsPorBytes_.capacity())
        cfopsPorBytes_.append({lido.toByteArray(), &cfop});
    return cfop;
}

LinhaValores &LinhasDoPeriodo::linhaDe(NotaSaida &nota, const CfopLido &cfop, double aliquota)
{
    // Every change to an invoice's lines comes through here: one handed over to the workers
    // ends them, and its rows are made again after.
    if (nota.fechada) {
        terminaObra();
        nota.fechada = false;
    }
    for (const std::size_t i : std::as_const(nota.linhas))
        if (out_[i].aliquotaLida == aliquota && out_[i].cfop == &cfop)
            return out_[i];
    // A line past the room given moves the lines the workers read.
    if (out_.size() == out_.capacity() || feitas_.size() == feitas_.capacity())
        terminaObra();
    if (!nota.nomeada)
        nomeia(nota);
    nota.linhas.append(out_.size());
    if (filial_)
        feitas_.emplace_back();
    LinhaValores &l = out_.emplace_back();
    l.cfop = &cfop;
    l.aliquotaLida = aliquota;
    l.aliquota = ArredondaValor(aliquota, 2);
    return l;
}

// An item's values added to its line; `cfop` is the one it books under. Exit CFOPs only.
void LinhasDoPeriodo::somaItem(const LinhaLida &r, QByteArrayView cfop, NotaSaida &nota)
{
    if (!cfopDeSaida(cfop) || (!p_.todosCfops() && cfop != QByteArrayView(cfopPedido_)))
        return;
    LinhaValores &l = linhaDe(nota, cfopLido(cfop), r.toDouble(3));
    double *values[] = {&l.contabil, &l.base, &l.icms, &l.isentas, &l.outras};
    for (int i = 0; i < 5; ++i)
        *values[i] += r.toDouble(4 + i);
    if (comSt_) {
        if (cstTributadoAntes(r.utf8(9)))
            l.sitTrib += r.toDouble(4);
        l.stBase += r.toDouble(10);
        l.stIcms += r.toDouble(11);
    }
    algumaCancelada_ = algumaCancelada_ || nota.cabecalho.cancelada;
}

// The register rows of an invoice whose items are through; an invoice whose lines later passes
// add to (its items without book values, a cancelled one's rule) is left to the end.
void LinhasDoPeriodo::fechaNota(NotaSaida &nota)
{
    if (nota.fechada || nota.linhas.isEmpty() || nota.itemSemValores || nota.cabecalho.cancelada)
        return;
    ordenaLinhasDaNota(nota, out_.data());
    nota.fechada = true;
    obra_->entrega(&nota);
}

void LinhasDoPeriodo::comecaObra()
{
    if (filial_ && std::thread::hardware_concurrency() > 1)
        obra_ = std::make_unique<ObraDoRegistro>(out_.data(), feitas_.data(), *filial_);
}

void LinhasDoPeriodo::terminaObra()
{
    if (obra_)
        obra_->termina();
    obra_.reset();
}

void LinhasDoPeriodo::leNotas()
{
    QVariantList params;
    SituacaoDasNotas situacoes;
    Destinatario ultimoDestinatario;
    db::forEachCopiedRow(db_, sqlNotas(p_, params), params, [&](const db::RowView &linha) {
        const LinhaLida r(linha, p_.filial != 0);
        NotaSaida nota = notaDaLinha(r, p_.filial, dias_, textos_, situacoes);
        if (!nota.nosLivros)
            return;
        // The period's invoices mostly repeat their addressee from one to the next.
        const Destinatario destinatario{nota.cabecalho.fornecedor, nota.cabecalho.codCli};
        if (destinatarios_.isEmpty() || destinatario != ultimoDestinatario) {
            destinatarios_.insert(destinatario, {});
            ultimoDestinatario = destinatario;
        }
        notas_.insert({nota.cabecalho.codDiv, nota.cabecalho.codLanc}, lidas_.size());
        lidas_.push_back(std::move(nota));
    });
}

// The name and state of the period's few addressees, read once before the items; each invoice
// takes them when its first line is made (nomeia), while the items stream in, not in a pass
// over every invoice between the two reads.
void LinhasDoPeriodo::nomeiaDestinatarios()
{
    leDestinatarios(db_, p_.empresa, destinatarios_);
}

void LinhasDoPeriodo::nomeia(NotaSaida &nota)
{
    LinhaSaida &l = nota.cabecalho;
    const auto nome = std::as_const(destinatarios_).constFind({l.fornecedor, l.codCli});
    if (nome != destinatarios_.constEnd()) {
        l.cliente = nome->first;
        l.uf = nome->second;
    }
    nota.nomeada = true;
}

// The FROM and WHERE of the items of the invoices read. One branch's entries are numbered in
// the order they were made, so a month's invoices mostly hold one run of entries: their items
// are read by that run along the key, without the server joining them to the invoices again
// (a fifth of the read), and an item of an entry in the run but not among them (another
// month's, or one out of the books) is passed over here. When the run holds many entries that
// are not among them, or for every branch, the items by their invoices' filter.
QString LinhasDoPeriodo::itensDasNotas(QVariantList &params) const
{
    int primeira = std::numeric_limits<int>::max(), ultima = std::numeric_limits<int>::min();
    for (const NotaSaida &n : lidas_) {
        primeira = std::min(primeira, n.cabecalho.codLanc);
        ultima = std::max(ultima, n.cabecalho.codLanc);
    }
    const qint64 lidas = qint64(lidas_.size());
    if (p_.filial != 0 && lidas > 0 && qint64(ultima) - primeira < lidas + lidas / 4 + 100) {
        params << p_.empresa << p_.filial << primeira << ultima;
        return QStringLiteral(" FROM NF_LANC_ITEM I WHERE I.COD_EMP = ? AND I.COD_DIV = ?"
                              " AND I.COD_LANC >= ? AND I.COD_LANC <= ?");
    }
    return QStringLiteral(" FROM NF_LANC N JOIN NF_LANC_ITEM I ON I.COD_EMP = N.COD_EMP"
                          " AND I.COD_DIV = N.COD_DIV AND I.COD_LANC = N.COD_LANC") +
           filtroNotas(p_, QStringLiteral("N"), params);
}

void LinhasDoPeriodo::leItensDaVista(const QString &sql, const QVariantList &params)
{
    db::forEachCopiedRow(db_, sql, params, [&](const db::RowView &linha) {
        const LinhaLida r(linha, p_.filial != 0);
        if (NotaSaida *nota = notaDe(r))
            somaItem(r, r.utf8(2), *nota);
    });
}

void LinhasDoPeriodo::leItens()
{
    leNotas();
    nomeiaDestinatarios();
    // Room for a few lines an invoice, so that the lines are not moved as they grow: what an
    // invoice of one line leaves unused is never touched.
    out_.reserve(lidas_.size() * 4);
    if (filial_)
        feitas_.reserve(lidas_.size() * 4);
    qsizetype semLivro = 0;
    for (const NotaSaida &n : lidas_)
        semLivro += n.livroGravado ? 0 : 1;
    comecaObra();
    // More than one in ten of the period's invoices without their book values (never released
    // with them): the book view for every item, one read.
    if (semLivro * 10 > qsizetype(lidas_.size())) {
        leItensDaVista(colunasItem(p_, true, comSt_, false) +
                           QStringLiteral(" FROM VW_ERP_LIVRO_SAIDA V") + onde_,
                       paramsVista_);
        terminaObra();
    } else {
        const int item = comSt_ ? 12 : 9;
        // The items without them, by branch, entry and number.
        std::set<std::tuple<int, int, int>> semValores;
        QList<int> lancs;
        QVariantList params;
        const QString sql = colunasItem(p_, false, comSt_, true) + itensDasNotas(params);
        // Streamed: the items are summed while the server makes and sends the ones after.
        db::forEachCopiedRow(db_, sql, params, [&](const db::RowView &linha) {
            const LinhaLida r(linha, p_.filial != 0);
            NotaSaida *nota = notaDe(r);
            if (!nota)
                return;
            if (r.isNull(4)) {
                nota->itemSemValores = true;
                semValores.insert({divisao(r), r.toInt(1), r.toInt(item)});
                lancs.append(r.toInt(1));
                return;
            }
            // The item's CFOP as the view books it: its own, or else its invoice's.
            QByteArrayView cfop = semEspacos(r.utf8(2));
            somaItem(r, cfop.isEmpty() ? QByteArrayView(nota->cfop) : cfop, *nota);
        });
        terminaObra();
        // Those by the book view, as it stands now: an item written since by a refresh of the
        // book is taken with its written values, never left out.
        porLancamentos(db_,
                       colunasItem(p_, true, comSt_, true) +
                           QStringLiteral(" FROM VW_ERP_LIVRO_SAIDA V") + onde_,
                       paramsVista_, lancs, [&](const db::RowView &linha) {
                           const LinhaLida r(linha, p_.filial != 0);
                           NotaSaida *nota = notaDe(r);
                           if (nota && semValores.count({divisao(r), r.toInt(1), r.toInt(item)}))
                               somaItem(r, r.utf8(2), *nota);
                       });
    }
    // Exit CFOPs only: the cancelled invoices' read takes them in the statement.
    if (algumaCancelada_)
        somaRegraDasCanceladas(
            db_,
            QStringLiteral(" FROM VW_ERP_LIVRO_SAIDA V") + onde_ +
                QStringLiteral(" AND SUBSTR(V.CFOP, 1, 1) IN ('5', '6', '7')"),
            paramsVista_, lidas_, notas_,
            [this](NotaSaida &nota, const QString &cfop, double aliquota) -> LinhaValores & {
                return linhaDe(nota, cfopLido(cfop), aliquota);
            });
}

std::vector<LinhaSaida> LinhasDoPeriodo::le()
{
    leItens();
    const QHash<QString, QString> descricoes = descricoesCfop(db_);
    for (CfopLido &c : cfopsLidos_)
        c.descricao = descricoes.value(c.limpo);
    std::vector<LinhaSaida> linhas;
    linhas.reserve(out_.size());
    for (NotaSaida *n : notasEmOrdem(lidas_)) {
        ordenaLinhasDaNota(*n, out_.data());
        for (const std::size_t i : std::as_const(n->linhas))
            linhas.push_back(linhaCompleta(*n, out_[i]));
    }
    liberaDepois(std::move(lidas_), std::move(notas_), std::move(out_));
    return linhas;
}

db::RowSet LinhasDoPeriodo::registro(const FilialLivro &filial)
{
    filial_ = &filial;
    leItens();
    const std::vector<NotaSaida *> ordem = notasEmOrdem(lidas_);
    // What the stream left: its last invoice, and those the passes after it added to.
    std::vector<NotaSaida *> abertas;
    for (NotaSaida *n : ordem)
        if (!n->fechada)
            abertas.push_back(n);
    // Each range of invoices made by a thread of its own, into its own places.
    emFaixas(abertas.size(), [&](std::size_t from, std::size_t to) {
        TextosDaFaixa t;
        for (std::size_t i = from; i < to; ++i) {
            ordenaLinhasDaNota(*abertas[i], out_.data());
            linhasDoRegistro(*abertas[i], out_.data(), filial, t, feitas_.data());
        }
    });
    db::RowSet rows;
    rows.columns = colunasRegistroSaida();
    rows.rows.reserve(qsizetype(out_.size()));
    for (const NotaSaida *n : ordem)
        for (const std::size_t i : n->linhas)
            rows.rows.append(std::move(feitas_[i]));
    liberaDepois(std::move(lidas_), std::move(notas_), std::move(out_), std::move(feitas_));
    return rows;
}

std::vector<LinhaSaida> linhasSaida(db::Database &db, const PeriodoFiscal &p, bool comSt)
{
    return LinhasDoPeriodo(db, p, comSt).le();
}

// The lines summed by a key, in the order each key first appears.
template <typename KeyOf>
std::vector<LinhaSaida> somaPor(const std::vector<LinhaSaida> &linhas, KeyOf keyOf, bool soValidas)
{
    std::vector<LinhaSaida> out;
    QHash<QString, std::size_t> index;
    for (const LinhaSaida &l : linhas) {
        if (soValidas && !l.valida())
            continue;
        const QString key = keyOf(l);
        const auto it = index.constFind(key);
        if (it == index.constEnd()) {
            index.insert(key, out.size());
            out.push_back(l);
        } else {
            out[*it].soma(l);
        }
    }
    for (LinhaSaida &l : out)
        l.arredonda();
    return out;
}

QString chaveNotaCfop(const LinhaSaida &l)
{
    return QString::number(l.codDiv) + QLatin1Char('|') + QString::number(l.codLanc) +
           QLatin1Char('|') + l.cfop;
}

} // namespace

db::RowSet SP_ERP_CONSRELLIVSAI(db::Database &db, const SP_ERP_CONSRELLIVSAI_Args &args)
{
    const PeriodoFiscal p = PeriodoFiscal::de(db, args.PCOD_EMP, args.PCOD_DIV, args.PDT_INI,
                                              args.PDT_FIM, args.PTIPO_DATA);
    std::vector<LinhaSaida> notas = somaPor(linhasSaida(db, p, false), chaveNotaCfop, false);
    std::stable_sort(notas.begin(), notas.end(), [](const LinhaSaida &a, const LinhaSaida &b) {
        if (a.descricaoCfop != b.descricaoCfop)
            return a.descricaoCfop < b.descricaoCfop;
        return a.data < b.data;
    });
    db::RowSet rows;
    rows.columns = QStringList{
        QStringLiteral("DT_EMISSAO"), QStringLiteral("NF"),        QStringLiteral("VR_NF"),
        QStringLiteral("VR_ICMS"),    QStringLiteral("BASE_ICMS"), QStringLiteral("DESCRICAO"),
        QStringLiteral("COD_CLI"),    QStringLiteral("STATUS"),    QStringLiteral("TOT_CAN"),
        QStringLiteral("TOT_NF"),     QStringLiteral("TOT_ICMS"),  QStringLiteral("TOT_BASE_ICMS"),
        QStringLiteral("SERIE")};
    for (const LinhaSaida &l : notas) {
        const QString status = l.valida() ? QStringLiteral("NORMAL") : l.observacao();
        const QString cliente =
            (QString::number(l.codCli) + QStringLiteral(" - ") + l.cliente).left(40);
        rows.rows.append(QVariantList{
            l.data, l.nf, l.contabil, seValida(l, l.icms), seValida(l, l.base),
            l.descricaoCfop.left(40), cliente, status, l.cancelada ? l.contabil : 0.0,
            seValida(l, l.contabil), seValida(l, l.icms), seValida(l, l.base), l.serie});
    }
    return rows;
}

db::RowSet SP_ERP_CONS_LIVRO_SAIDA(db::Database &db, const SP_ERP_CONS_LIVRO_SAIDA_Args &args)
{
    const PeriodoFiscal p = PeriodoFiscal::de(db, args.PCOD_EMP, args.PCOD_DIV, args.PDT_INI,
                                              args.PDT_FIM, args.PTIPO_DATA, args.PCFOP);
    const FilialLivro filial = LeFilialLivro(db, p.empresa, p.filial);
    return LinhasDoPeriodo(db, p, false).registro(filial);
}

db::RowSet SP_ERP_LIVRO_FISCAL_SAIDA_SINT(db::Database &db, int PCOD_EMP, int PCOD_DIV,
                                          const QDate &PDT_INI, const QDate &PDT_FIM)
{
    const PeriodoFiscal p =
        PeriodoFiscal::de(db, PCOD_EMP, PCOD_DIV, PDT_INI, PDT_FIM, std::nullopt);
    std::vector<LinhaSaida> notas = somaPor(linhasSaida(db, p, true), chaveNotaCfop, false);
    std::stable_sort(notas.begin(), notas.end(), [](const LinhaSaida &a, const LinhaSaida &b) {
        if (a.cfop != b.cfop)
            return a.cfop < b.cfop;
        return a.data < b.data;
    });
    db::RowSet rows;
    rows.columns = QStringList{
        QStringLiteral("COD_LANC"),  QStringLiteral("DT_EMISSAO"),   QStringLiteral("NF"),
        QStringLiteral("SERIE"),     QStringLiteral("RAZAO_SOCIAL"), QStringLiteral("CFOP"),
        QStringLiteral("DESCRICAO"), QStringLiteral("VLR_CONTABIL"), QStringLiteral("BASE_ICMS"),
        QStringLiteral("VR_ICMS"),   QStringLiteral("BASE_ICMS_ST"), QStringLiteral("VR_ST")};
    for (const LinhaSaida &l : notas)
        rows.rows.append(QVariantList{l.codLanc, l.data, l.nf, l.serie, l.cliente.left(100), l.cfop,
                                      l.descricaoCfop.left(40), seValida(l, l.contabil),
                                      seValida(l, l.base), seValida(l, l.icms),
                                      seValida(l, l.stBase), seValida(l, l.stIcms)});
    return rows;
}

namespace {

// The summary columns, which the layouts bind by their accented names.
QStringList colunasResumo(const QStringList &chave, const QStringList &extra)
{
    QStringList c = chave;
    c << QStringLiteral("RAZAO_SOCIAL") << QStringLiteral("IE") << QStringLiteral("CNPJ")
      << QStringLiteral("VALOR_CONTÁBIL") << QStringLiteral("BASE_CÁLCULO")
      << QStringLiteral("IMPOSTO") << QStringLiteral("OUTRAS") << QStringLiteral("ISENTAS");
    return c + extra;
}

QVariantList valoresResumo(const FilialLivro &f, const LinhaSaida &l)
{
    return QVariantList{f.razaoSocial, f.ie,   f.cnpj,   l.contabil,
                        l.base,        l.icms, l.outras, l.isentas};
}

} // namespace

db::RowSet
SP_ERP_RESUMO_LIVRO_SAIDA_POR_COD_FISC(db::Database &db,
                                       const SP_ERP_RESUMO_LIVRO_SAIDA_POR_COD_FISC_Args &args)
{
    const PeriodoFiscal p = PeriodoFiscal::de(db, args.PCOD_EMP, args.PCOD_DIV, args.PDT_INI,
                                              args.PDT_FIM, args.PTIPO_DATA);
    const FilialLivro filial = LeFilialLivro(db, p.empresa, p.filial);
    std::vector<LinhaSaida> cfops = somaPor(
        linhasSaida(db, p, true), [](const LinhaSaida &l) { return l.cfop; }, true);
    std::sort(cfops.begin(), cfops.end(),
              [](const LinhaSaida &a, const LinhaSaida &b) { return a.cfop < b.cfop; });
    db::RowSet rows;
    rows.columns = colunasResumo(
        {QStringLiteral("SUB_CFOP"), QStringLiteral("DESCR_SUB_CFOP"), QStringLiteral("CFOP")},
        {QStringLiteral("VR_SIT_TRIB"), QStringLiteral("ST_VR_ICMS"),
         QStringLiteral("ST_BASE_ICMS")});
    for (const LinhaSaida &l : cfops)
        rows.rows.append(QVariantList{l.cfop.left(1), DescricaoSubCfop(l.cfop), l.cfop} +
                         valoresResumo(filial, l) + QVariantList{l.sitTrib, l.stIcms, l.stBase});
    return rows;
}

db::RowSet SP_ERP_RESUMO_LIVRO_SAIDA_POR_UF(db::Database &db,
                                            const SP_ERP_RESUMO_LIVRO_SAIDA_POR_UF_Args &args)
{
    const PeriodoFiscal p = PeriodoFiscal::de(db, args.PCOD_EMP, args.PCOD_DIV, args.PDT_INI,
                                              args.PDT_FIM, args.PTIPO_DATA, args.PCFOP);
    const FilialLivro filial = LeFilialLivro(db, p.empresa, p.filial);
    std::vector<LinhaSaida> ufs = somaPor(
        linhasSaida(db, p, true), [](const LinhaSaida &l) { return l.uf; }, true);
    std::sort(ufs.begin(), ufs.end(),
              [](const LinhaSaida &a, const LinhaSaida &b) { return a.uf < b.uf; });
    db::RowSet rows;
    rows.columns = colunasResumo({QStringLiteral("UF")},
                                 {QStringLiteral("VR_SIT_TRIB"), QStringLiteral("ST_VR_ICMS")});
    for (const LinhaSaida &l : ufs)
        rows.rows.append(QVariantList{l.uf} + valoresResumo(filial, l) +
                         QVariantList{l.sitTrib, l.stIcms});
    return rows;
}

} // namespace tarvo::invoicing
