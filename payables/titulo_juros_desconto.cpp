/*
 * Books the interest or discount of a settlement as a settled expense title with one instalment,
 * and removes it again. Booking takes a number and writes both rows under it. The removal is not
 * given that number: it finds the title by what booking stored about its source and by the amount.
 * Both directions must therefore prepare texts with texto and the amount with valorLancado; a
 * change made in one direction alone can leave booked titles that the removal no longer finds.
 */
#include "payables/titulo_juros_desconto.h"

#include "framework/core/errors.h"
#include "framework/core/rounding.h"
#include "framework/db/database.h"
#include "framework/db/row_lock.h"
#include "framework/db/transaction.h"
#include "payables/despesa_pedido.h"
#include "payables/numero_titulo_pagar.h"

#include <QSqlQuery>

#include <algorithm>
#include <optional>

namespace tarvo::payables {

using namespace Qt::StringLiterals;

namespace {

// Never null, so that an empty series compares equal on both engines.
QString texto(const QString &s)
{
    // A null string would bind as SQL NULL, and an equality with NULL is never true, so the
    // removal would miss a title without a series.
    const QString t = s.trimmed();
    return t.isNull() ? u""_s : t;
}

double valorLancado(const TituloJurosDesconto &t)
{
    // A valor of 12.5 with negativo gives -12.50. Booking stores this figure and the removal
    // searches for it, so both have to take it from here.
    return ArredondaValor(t.negativo ? -t.valor : t.valor, 2);
}

void insereTitulo(db::Database &db, const TituloJurosDesconto &t, int numero, double valor)
{
    // PDOC, PESPECIE and PSERIE name the source title and are what the removal later searches by,
    // with branch and amount. The remark is built along with these arguments, so an unknown
    // natureza throws before a row is written.
    PRC_ERP_INSERE_CP_TITULOS(db, {.PCOD_EMP = t.company,
                                   .PCOD_FORN = t.fornecedor,
                                   .PTITULO = numero,
                                   .PTIPO_TITULO = texto(t.tipo),
                                   .PCOD_DIV = t.branch,
                                   .PDT_EMISSAO = t.data,
                                   .PVR_TOTAL = valor,
                                   .POBS = ObservacaoJurosDesconto(t),
                                   .PSITUACAO = u"F"_s,
                                   .PFLAG = u"D"_s,
                                   // The settlement's date, not the clock.
                                   .PDT_INC = t.data.startOfDay(),
                                   .PUSUARIO_INC = t.usuario.trimmed(),
                                   .PDOC = t.titulo,
                                   .PESPECIE = texto(t.tipoDocto),
                                   .PSERIE = texto(t.serie),
                                   .PCONTA_RESULTADO_RED = t.contaResultado});
}

void insereParcela(db::Database &db, const TituloJurosDesconto &t, int numero, double valor)
{
    // A single instalment carries the full amount. Company, account, number and type must equal
    // those given to the title, because the removal deletes the instalment by these four.
    PRC_ERP_INSERE_CP_PARCELAS(db, {.PCOD_EMP = t.company,
                                    .PCOD_FORN = t.fornecedor,
                                    .PTITULO = numero,
                                    .PTIPO_TITULO = texto(t.tipo),
                                    .PPARCELA = 1,
                                    .PVR_PARCELA = valor,
                                    .PDT_VENCTO = t.data,
                                    .PDT_PAGTO = t.data,
                                    .PDT_VENCTO_ORIG = t.data});
}

// Raises a failure of `step` to the caller with `mensagem` before the database's own text.
template <class Step> void grava(const QString &mensagem, Step &&step)
{
    // The step runs at once, inside the caller's transaction. What it throws is replaced by an
    // Error, so the original exception type is lost and the prefix is what tells which step
    // failed.
    try {
        step();
    } catch (const std::exception &e) {
        throw Error(mensagem + errorMessage(e));
    }
}

} // namespace

QString ObservacaoJurosDesconto(const TituloJurosDesconto &t)
{
    // serie says whether the remark names the source's series; the two payable kinds go without
    // it.
    struct Natureza {
        const char16_t *codigo;
        const char16_t *texto;
        bool serie;
    };
    static constexpr Natureza naturezas[] = {
        {u"DC", u"REF. A DESCONTO CONCEDIDO AO TIT.: ", true},
        {u"DO", u"REF. A DESCONTO OBTIDO AO TIT.: ", false},
        {u"JP", u"REF. A JUROS PAGOS AO TIT.: ", false},
        {u"JC", u"REF. A JUROS COBRADOS AO TIT.: ", true},
    };
    const QString codigo = t.natureza.trimmed();
    // The code is compared exactly after trimming, so one in small letters matches no row and ends
    // in the error below.
    for (const Natureza &n : naturezas) {
        if (codigo != QStringView(n.codigo))
            continue;
        QString obs = QString::fromUtf16(n.texto) + QString::number(t.titulo);
        if (n.serie)
            obs += u"-SÉRIE: "_s + texto(t.serie);
        // For JC, title 123, series 1 and type DP the remark is REF. A JUROS COBRADOS AO TIT.:
        // 123-SÉRIE: 1-TIPO: DP; for JP the series part is absent. The cut takes from the end, so
        // an overlong series costs the type first.
        return (obs + u"-TIPO: "_s + texto(t.tipoDocto)).left(80);
    }
    throw Error(u"Tipo de lançamento de juros/desconto inválido: "_s + codigo);
}

int ProximoTituloJurosDesconto(db::Database &db, const TituloJurosDesconto &t)
{
    return ProximoNumeroTituloPagar(db, u"D"_s, t.company, t.fornecedor, texto(t.tipo));
}

int GeraTituloJurosDesconto(db::Database &db, const TituloJurosDesconto &t)
{
    // Opened before the number is taken, because the numbering throws outside a transaction, and
    // committed after both rows are in, so a title is not committed here without its instalment.
    db::Transaction tx(db);
    const int numero = ProximoTituloJurosDesconto(db, t);
    const double valor = valorLancado(t);
    grava(u"Erro na gravação do título. Msg Orig.: "_s,
          [&] { insereTitulo(db, t, numero, valor); });
    grava(u"Erro na gravação da parcela. Msg Orig.: "_s,
          [&] { insereParcela(db, t, numero, valor); });
    tx.commit();
    return numero;
}

PRC_ERP_DELETE_TIT_DESC_JUROS_Result
PRC_ERP_DELETE_TIT_DESC_JUROS(db::Database &db, const PRC_ERP_DELETE_TIT_DESC_JUROS_Args &args)
{
    db::Transaction tx(db);
    PRC_ERP_DELETE_TIT_DESC_JUROS_Result result;
    // Later code picks these by position: 0 company, 1 branch, 2 account, 3 source number, 4
    // series, 5 source type, 6 generated type, 7 amount. The query binds all but 6, which the loop
    // checks, so inserting a value in the middle shifts the bindings.
    const QVariantList chave{args.PCOD_EMP,      args.PCOD_DIV,
                             args.PDESP,         args.PTITULO,
                             texto(args.PSERIE), texto(args.PTIPO_ORIG),
                             texto(args.PTIPO),  ArredondaValor(args.PVALOR, 2)};
    // Of the titles of that source, the last numbered of that amount (a cent apart counts). The
    // source's few titles are read by its creditor and document (CP_TITULOS_ORIGEM_DOCUMENTO),
    // their type and flag checked here: named in the statement, they let a database without
    // statistics take CP_TITULOS_DESPESA_NUMERO for a handful of rows and walk all of the
    // company's expense titles instead.
    QSqlQuery q = db::lockRows(
        db,
        u"SELECT TITULO, TIPO_TITULO, FLAG FROM CP_TITULOS WHERE COD_EMP = ? AND COD_DIV = ? AND"
        " COD_FORN = ? AND DOC = ? AND COALESCE(SERIE, '') = ? AND COALESCE(ESPECIE, '') = ?"
        " AND ABS(VR_TOTAL - ?) < 0.005"_s,
        {chave[0], chave[1], chave[2], chave[3], chave[4], chave[5], chave[7]});
    // The query sets no order, so the loop keeps the highest number: 41, 57 and 49 give 57.
    // Staying unset means that no row passed the type and flag check.
    std::optional<int> ultimo;
    while (q.next())
        if (q.value(1).toString().trimmed() == chave[6].toString().trimmed() &&
            q.value(2).toString().trimmed() == u"D"_s)
            ultimo = std::max(ultimo.value_or(q.value(0).toInt()), q.value(0).toInt());
    // Ends the read before the deletes run on the same database.
    q.finish();
    if (!ultimo) {
        // Finding nothing is a normal result, not an error: PEXCLUIDOS stays 0 and the transaction
        // is still committed.
        tx.commit();
        return result;
    }
    const int numero = *ultimo;
    // Account, number and type within the company pick out the generated title; the branch served
    // the search alone. Both deletes bind this list, so their conditions must keep the same order
    // although the column names differ.
    const QVariantList titulo{chave[0], chave[2], numero, chave[6]};
    db.write(u"DELETE FROM CP_PARCELAS WHERE COD_EMPR = ? AND COD_FORN = ? AND COD_TITULO = ?"
             " AND TIPO = ?"_s,
             titulo);
    db.write(u"DELETE FROM CP_TITULOS WHERE COD_EMP = ? AND COD_FORN = ? AND TITULO = ? AND"
             " TIPO_TITULO = ?"_s,
             titulo);
    result.PEXCLUIDOS = 1;
    tx.commit();
    return result;
}

bool EstornaTituloJurosDesconto(db::Database &db, const TituloJurosDesconto &t)
{
    db::Transaction tx(db);
    // natureza, data and usuario take no part in the search. Two bookings that agree in the rest
    // are told apart by number alone, and one call removes the higher. The amount is passed with
    // its sign, so a title booked as -12.50 is not matched by 12.50.
    const PRC_ERP_DELETE_TIT_DESC_JUROS_Result r =
        PRC_ERP_DELETE_TIT_DESC_JUROS(db, {.PCOD_EMP = t.company,
                                           .PCOD_DIV = t.branch,
                                           .PDESP = t.fornecedor,
                                           .PTITULO = t.titulo,
                                           .PSERIE = texto(t.serie),
                                           .PTIPO_ORIG = texto(t.tipoDocto),
                                           .PTIPO = texto(t.tipo),
                                           .PVALOR = valorLancado(t)});
    tx.commit();
    return r.PEXCLUIDOS > 0;
}

} // namespace tarvo::payables
