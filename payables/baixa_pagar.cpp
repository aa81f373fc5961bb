/*
 * Settles a list of payable instalments against a list of payments as one numbered batch. The
 * dataset readers turn grid rows into those lists, a separate check judges the partial
 * settlements, and the save runs in its own retried transaction or in a savepoint of the caller's.
 * Within it, rows are locked before the batch number is drawn, payments and cheques are written
 * next, then the instalments one by one, and the cash book last. The batch number ties payments,
 * instalments and cash movement together, and the reversal finds them by it.
 */
#include "payables/baixa_pagar.h"

#include "framework/core/errors.h"
#include "framework/core/rounding.h"
#include "framework/db/counters.h"
#include "framework/db/database.h"
#include "framework/db/dataset.h"
#include "framework/db/row_lock.h"
#include "framework/db/ry_application_context.h"
#include "framework/db/transaction.h"
#include "framework/db/transaction_retry.h"
#include "payables/titulo_juros_desconto.h"
#include "treasury/livro_caixa.h"
#include "treasury/tdm_caixa_e_bancos.h"

#include <QDateTime>
#include <QSqlQuery>

#include <algorithm>
#include <tuple>

namespace tarvo::payables {

using namespace Qt::StringLiterals;

namespace {

// An invalid date becomes an empty QVariant, which is bound as SQL NULL.
QVariant dataOuNulo(const QDate &d)
{
    return d.isValid() ? QVariant(d) : QVariant();
}

// A blank settlement type counts as total. Any other text than the total one is treated as partial
// and makes pagaParcela create a remainder.
bool total(const ParcelaBaixaPagar &p)
{
    const QString t = p.tipoLiq.trimmed();
    return t.isEmpty() || t == QStringView(kLiqTotal);
}

// A missing balance reads as 0.00 here, so code that must tell blank from zero has to test vrSaldo
// itself, as ValidaBaixaPagar does.
double saldo(const ParcelaBaixaPagar &p)
{
    return p.vrSaldo ? ArredondaValor(*p.vrSaldo, 2) : 0.0;
}

// A database failure of a batch row, worded as the clerk knows it.
template <class Step> void gravaLote(Step &&step)
{
    // Wraps just the inserts of batch rows. Other refusals, such as an instalment already paid,
    // keep their own wording because they are raised outside this helper.
    try {
        step();
    } catch (const std::exception &e) {
        throw Error(u"Erro ao Incluir os pagamentos das parcelas! \nMensagem Original :"_s +
                    errorMessage(e));
    }
}

// Settings for booking interest and discount as titles of their own. A zero supplier turns off
// both; a zero account or an empty type turns off its own kind.
struct ParametrosBaixaPagar {
    int despesasExtras = 0;
    int contaJuros = 0;
    QString contaJurosTipo;
    int contaDesconto = 0;
    QString contaDescontoTipo;
};

ParametrosBaixaPagar leParametros(db::Database &db, int company)
{
    ParametrosBaixaPagar p;
    p.despesasExtras =
        db.scalar(u"SELECT DESPESAS_EXTRAS FROM TPARAMETROS WHERE COD_EMP = ?"_s, {company})
            .toInt();
    // The one row of the payables parameters.
    QSqlQuery q = db.exec(u"SELECT CONTA_RESULTADO_JUROS_PAGOS, CONTA_RESULTADO_JUROS_PAGOS_TIPO,"
                          " CONTA_RESULTADO_DESC_OBTIDOS, CONTA_RESULTADO_DESC_OBTIDOS_TIPO"
                          " FROM CP_PARAMETROS ORDER BY COD_EMP LIMIT 1"_s);
    // Without a row the defaults stand, and the settlement goes on with no interest or discount
    // titles.
    if (q.next()) {
        p.contaJuros = q.value(0).toInt();
        p.contaJurosTipo = q.value(1).toString().trimmed();
        p.contaDesconto = q.value(2).toInt();
        p.contaDescontoTipo = q.value(3).toString().trimmed();
    }
    return p;
}

// Title and instalment rows of the batch, locked in key order so that two settlements sharing
// rows queue instead of deadlocking.
void travaLinhas(db::Database &db, int company, const QList<ParcelaBaixaPagar> &parcelas)
{
    using Chave = std::tuple<int, int, QString, QString, int>;
    // Both lists share one tuple type so that one loop can sort them. Titles are keyed with their
    // flag and a 0 instalment, instalments with an empty flag because CP_PARCELAS is not keyed by
    // it.
    std::vector<Chave> titulos, linhas;
    for (const ParcelaBaixaPagar &p : parcelas) {
        titulos.emplace_back(p.codForn, p.titulo, p.tipo.trimmed(), p.fornDesp.trimmed(), 0);
        linhas.emplace_back(p.codForn, p.titulo, p.tipo.trimmed(), QString(), p.parcela);
    }
    // Duplicates are dropped after sorting. Instalments 2 and 1 of one title give one title lock,
    // then instalment 1, then instalment 2, whatever order the clerk picked them in.
    for (auto *v : {&titulos, &linhas}) {
        std::sort(v->begin(), v->end());
        v->erase(std::unique(v->begin(), v->end()), v->end());
    }
    // Titles are locked before instalments in every settlement, which keeps the lock order fixed
    // across the two tables as well.
    for (const auto &[forn, titulo, tipo, flag, _] : titulos) {
        if (!db::lockRows(db,
                          u"SELECT SITUACAO FROM CP_TITULOS WHERE COD_EMP = ? AND COD_FORN = ? AND"
                          " TITULO = ? AND TIPO_TITULO = ? AND FLAG = ?"_s,
                          {company, forn, titulo, tipo, flag})
                 .next())
            throw Error(u"Título %1 (%2) não encontrado."_s.arg(titulo).arg(tipo));
    }
    for (const auto &[forn, titulo, tipo, _, parcela] : linhas) {
        QSqlQuery q = db::lockRows(db,
                                   u"SELECT DT_PAGTO FROM CP_PARCELAS WHERE COD_EMPR = ? AND"
                                   " COD_FORN = ? AND COD_TITULO = ? AND TIPO = ? AND"
                                   " PARCELA = ?"_s,
                                   {company, forn, titulo, tipo, parcela});
        if (!q.next())
            throw Error(u"Parcela %1 do título %2 não encontrada."_s.arg(parcela).arg(titulo));
        // A payment date means that another settlement got there first. Since the row is now
        // locked, an instalment found unpaid here stays so until this transaction ends.
        if (!q.value(0).isNull())
            throw Error(u"Titulo já baixado"_s);
    }
}

// The cheque is given only while free; every instalment of the batch is linked to it.
void entregaCheque(db::Database &db, int company, int chequeId,
                   const QList<ParcelaBaixaPagar> &parcelas)
{
    // Testing and taking the cheque in one UPDATE leaves no gap in which two settlements could
    // both see it as free. A NULL status counts as free. No row changed means the cheque is taken
    // or does not exist for the company.
    const int livre = db.write(u"UPDATE TS_CHEQUE SET STATUS = '1' WHERE COD_EMP = ? AND"
                               " CHEQUE_ID = ? AND COALESCE(STATUS, '0') = '0'"_s,
                               {company, chequeId});
    if (livre == 0)
        throw Error(u"Cheque já utilizado"_s);
    // These links are what the reversal follows to free the cheque again, so the key columns must
    // match those of the batch rows.
    for (const ParcelaBaixaPagar &p : parcelas)
        db.write(u"INSERT INTO TS_CHEQUE_TITULO_CP (CHEQUE_ID, COD_EMP, COD_FIL, TITULO_CP, TIPO,"
                 " PARCELA, COD_FORN, FLAG) VALUES (?, ?, ?, ?, ?, ?, ?, ?)"_s,
                 {chequeId, p.codEmp, p.codFil, p.titulo, p.tipo.trimmed(), p.parcela, p.codForn,
                  p.fornDesp.trimmed()});
}

// Highest instalment number of the title, paid or not; 0 when it has none, because the NULL from
// MAX converts to 0.
int ultimaParcela(db::Database &db, int company, int fornecedor, int titulo, const QString &tipo)
{
    return db
        .scalar(u"SELECT MAX(PARCELA) FROM CP_PARCELAS WHERE COD_EMPR = ? AND COD_FORN = ? AND"
                " COD_TITULO = ? AND TIPO = ?"_s,
                {company, fornecedor, titulo, tipo.trimmed()})
        .toInt();
}

void pagaParcela(db::Database &db, int company, int lote, const ParcelaBaixaPagar &p)
{
    // The DT_PAGTO IS NULL condition also catches an instalment listed twice: travaLinhas drops
    // duplicates and lets it through, but a second update finds the date already set and changes
    // no row.
    const int pagas = db.write(
        u"UPDATE CP_PARCELAS SET DT_PAGTO = ?, JUROS = ?, DESCONTOS = ?, VR_PAGO = ?, TIPOLIQ = ?,"
        " VR_SALDO = ?, DT_VENCTO_TRANSP = ?, SITUACAO = 'F' WHERE COD_EMPR = ? AND COD_FORN = ?"
        " AND COD_TITULO = ? AND TIPO = ? AND PARCELA = ? AND DT_PAGTO IS NULL"_s,
        {dataOuNulo(p.dataPagto), ArredondaValor(p.juros, 2), ArredondaValor(p.desconto, 2),
         ArredondaValor(p.valorPago, 2), p.tipoLiq.trimmed(), saldo(p),
         dataOuNulo(p.dtVenctoTransp), company, p.codForn, p.titulo, p.tipo.trimmed(),
         p.parcela});
    if (pagas == 0)
        throw Error(u"Titulo já baixado"_s);
    if (total(p))
        return;
    // The remainder (a credit of zero or less for "LIQ.PAR+") after the title's highest.
    const int nova = ultimaParcela(db, company, p.codForn, p.titulo, p.tipo) + 1;
    // The remainder is born open, with the balance as its value and the agreed date as both due
    // dates. If 60.00 is paid on a 100.00 instalment and the title's highest is 3, instalment 4 is
    // created with 40.00.
    db.write(u"INSERT INTO CP_PARCELAS (COD_EMPR, COD_FORN, COD_TITULO, TIPO, PARCELA, VR_PARCELA,"
             " DT_VENCTO, DT_VENCTO_ORIG, SITUACAO) VALUES (?, ?, ?, ?, ?, ?, ?, ?, 'A')"_s,
             {company, p.codForn, p.titulo, p.tipo.trimmed(), nova, saldo(p),
              dataOuNulo(p.dtVenctoTransp), dataOuNulo(p.dtVenctoTransp)});
    // The reversal finds the remainder by this number.
    db.write(u"UPDATE CP_RECEBIMENTO_PARCELAS SET PARC_TRANSP = ? WHERE COD_EMP = ? AND"
             " COD_FIL = ? AND TITULO = ? AND TIPO = ? AND PARCELA = ? AND COD_FORN = ? AND"
             " LOTE = ?"_s,
             {nova, company, p.codFil, p.titulo, p.tipo.trimmed(), p.parcela, p.codForn, lote});
}

void geraJurosDesconto(db::Database &db, const UsuarioBaixaPagar &u,
                       const ParametrosBaixaPagar &par, const ParcelaBaixaPagar &p)
{
    if (par.despesasExtras <= 0)
        return;
    // The booked title keeps the branch, number and document type of the settled one but belongs
    // to the expense supplier. The reversal fills in the same key, so a change here must be made
    // there too.
    TituloJurosDesconto t;
    t.company = u.company;
    t.branch = p.codFil;
    t.fornecedor = par.despesasExtras;
    t.titulo = p.titulo;
    t.data = p.dataPagto;
    t.tipoDocto = p.tipo;
    t.usuario = u.nome;
    // From one cent: a fraction of a cent books nothing.
    if (EmCentavos(p.juros) > 0 && par.contaJuros > 0 && !par.contaJurosTipo.isEmpty()) {
        t.negativo = false;
        t.valor = p.juros;
        t.natureza = u"JP"_s;
        t.tipo = par.contaJurosTipo;
        t.contaResultado = par.contaJuros;
        GeraTituloJurosDesconto(db, t);
    }
    // Discount is passed as a positive value with the negative mark set, while interest goes
    // without the mark. All fields that differ are assigned again, since the record may still hold
    // the interest data.
    if (EmCentavos(p.desconto) > 0 && par.contaDesconto > 0 && !par.contaDescontoTipo.isEmpty()) {
        t.negativo = true;
        t.valor = p.desconto;
        t.natureza = u"DO"_s;
        t.tipo = par.contaDescontoTipo;
        t.contaResultado = par.contaDesconto;
        GeraTituloJurosDesconto(db, t);
    }
}

void fechaTituloQuitado(db::Database &db, int company, const ParcelaBaixaPagar &p)
{
    const QVariantList chave{company, p.codForn, p.titulo, p.tipo.trimmed()};
    // A null result means that no unpaid instalment is left. A partial settlement has just
    // inserted its remainder, so the title is found open and stays so.
    const bool aberta = !db.scalar(u"SELECT 1 FROM CP_PARCELAS WHERE COD_EMPR = ? AND COD_FORN = ?"
                                   " AND COD_TITULO = ? AND TIPO = ? AND DT_PAGTO IS NULL"
                                   " LIMIT 1"_s,
                                   chave)
                            .isNull();
    if (aberta)
        return;
    // The flag is appended last to match the fifth placeholder; the instalment query above uses
    // the key without it.
    db.write(u"UPDATE CP_TITULOS SET SITUACAO = 'F' WHERE COD_EMP = ? AND COD_FORN = ? AND"
             " TITULO = ? AND TIPO_TITULO = ? AND FLAG = ?"_s,
             chave + QVariantList{p.fornDesp.trimmed()});
}

// Stamps every payment row of the batch with the same cash entry. The reversal reads
// SEQ_LANCTO_CXABCO back to test the entry against the holder's last closing.
void marcaPagamentosCaixa(db::Database &db, int company, int lote, const ResultadoBaixaPagar &r)
{
    db.write(u"UPDATE CP_RECEBIMENTO_PAGTO SET INT_CX = 'S', SEQ_LANCTO_CXABCO = ?, COD_BAIXA = ?"
             " WHERE COD_EMP = ? AND LOTE = ?"_s,
             {r.seqMovimento, r.codBaixa, company, lote});
}

// Mode "1": the holder's movement of the total (and the counterpart's, pointing at each other).
void lancaCaixa(db::Database &db, const UsuarioBaixaPagar &u, double soma,
                const QList<PagamentoBaixaPagar> &pagamentos, const OpcoesBaixaPagar &o,
                ResultadoBaixaPagar &r)
{
    treasury::TdmCaixaeBancos cx(db);
    // The number is appended without padding, so counter value 37 gives BXI37.
    r.codBaixa = u"BXI"_s + QString::number(ProximoCodBaixaCB(db, u.company));
    const auto conta = cx.Conta(u.company, o.conta);
    // A missing account or holder throws here, after the instalments were written, and so undoes
    // the whole batch.
    if (!conta)
        throw Error(u"Conta %1 do Caixa e Bancos não encontrada."_s.arg(o.conta));
    const auto portador = cx.Portador(u.company, o.portador);
    if (!portador)
        throw Error(u"Portador %1 do Caixa e Bancos não encontrado."_s.arg(o.portador));
    // Needs at least one payment, which GravaBaixaPagar guarantees. With several payments the last
    // one dates the single cash movement.
    const PagamentoBaixaPagar &ultimo = pagamentos.last();
    treasury::MovimentoCaixa m;
    m.codEmp = u.company;
    m.codFil = portador->codFil;
    m.codPort = o.portador;
    m.codCta = conta->codCta;
    // The holder's branch decides the date. With payment on 5 March and movement on 7 March, a
    // non-zero dtIntegracao gives 5 March and zero gives 7 March, at the start of the day in both
    // cases.
    m.data =
        (cx.Parametros(u.company, portador->codFil).dtIntegracao != 0 ? ultimo.dtPagto : ultimo.dtMovto).startOfDay();
    m.vrMovim = soma;
    m.debCred = conta->debCred;
    m.usuarioCad = u.nome;
    m.dtHoraCad = QDateTime::currentDateTime();
    m.historico = o.historico;
    // Type 0 and the batch number are the pair by which the reversal finds and deletes this
    // movement; changing either here would leave it behind.
    m.tipoIntegracao = 0;
    m.loteIntegracao = r.lote;
    m.codBaixa = r.codBaixa;
    // The entry and its mirror in the counterpart holder through the cash book's one writer.
    std::optional<treasury::ContrapartidaCaixa> contrapartida;
    // A value below 1 means no counterpart. A given one is looked up first so that the error names
    // the holder that is missing.
    if (o.contrapartida >= 1) {
        if (!cx.Portador(u.company, o.contrapartida))
            throw Error(u"Portador %1 do Caixa e Bancos não encontrado."_s.arg(o.contrapartida));
        contrapartida = treasury::ContrapartidaCaixa{o.contrapartida, QString()};
    }
    const treasury::LancamentoGravado g = treasury::GravaLancamentoCaixa(db, m, contrapartida);
    r.seqMovimento = g.seq;
    if (g.seqContrapartida)
        r.seqContrapartida = *g.seqContrapartida;
    // Must follow the cash entry, because it copies the sequence and settlement code just stored
    // in the result.
    marcaPagamentosCaixa(db, u.company, r.lote, r);
}

ResultadoBaixaPagar gravaLoteBaixa(db::Database &db, const UsuarioBaixaPagar &u,
                                   const QList<ParcelaBaixaPagar> &parcelas,
                                   const QList<PagamentoBaixaPagar> &pagamentos,
                                   const OpcoesBaixaPagar &o)
{
    ResultadoBaixaPagar r;
    const int company = u.company;
    // Locking comes before everything else, so an instalment already paid is refused before a
    // batch number is drawn.
    travaLinhas(db, company, parcelas);
    const ParametrosBaixaPagar par = leParametros(db, company);
    r.lote = GeraLoteCP(db);
    int seq = 0;
    for (const PagamentoBaixaPagar &pg : pagamentos) {
        // The cheque is linked to all instalments of the batch, whatever share it pays. The same
        // cheque on two payments fails at the second, as the first has already marked it used.
        if (pg.chequeId > 0)
            entregaCheque(db, company, pg.chequeId, parcelas);
        IncluiPagamentoLoteCP(db, company, r.lote, ++seq, pg, u.apelido);
    }
    // The total is added in whole cents to avoid binary drift: 0.10 and 0.20 add as 10 and 20 and
    // come back as 0.30. It sums the instalments' paid values, not the payments.
    std::int64_t centavos = 0;
    for (const ParcelaBaixaPagar &p : parcelas) {
        // The batch row must exist before pagaParcela, which writes the remainder's number into
        // it. The title is tested for closing last, once any remainder is in place.
        IncluiParcelaLoteCP(db, company, r.lote, p);
        pagaParcela(db, company, r.lote, p);
        geraJurosDesconto(db, u, par, p);
        fechaTituloQuitado(db, company, p);
        centavos += EmCentavos(p.valorPago);
    }
    const double soma = ArredondaValor(double(centavos) / 100.0, 2);
    // Without a holder the batch is complete as it stands and nothing goes to the cash book.
    if (o.portador <= 0)
        return r;
    if (o.modo == u"1"_s) {
        lancaCaixa(db, u, soma, pagamentos, o, r);
    } else if (o.modo == u"2"_s) {
        r.codBaixa = u"BXI"_s + QString::number(ProximoCodBaixaCB(db, company));
        r.seqMovimento = o.seqLancamentoCaixa;
        marcaPagamentosCaixa(db, company, r.lote, r);
    }
    return r;
}

} // namespace

void IncluiPagamentoLoteCP(db::Database &db, int company, int lote, int seq,
                           const PagamentoBaixaPagar &pg, const QString &apelido)
{
    gravaLote([&] {
        SP_ERP_INCCP_RECEBIMENTO_PAGTO(db, {.PCOD_EMP = company,
                                            .PLOTE = lote,
                                            .PSEQ = seq,
                                            .PCOD_FPG = pg.codFpg,
                                            .PVALOR_PAGO = pg.valorPago,
                                            .PDATA_PAGTO = pg.dtPagto,
                                            .PDATA_MOVTO = pg.dtMovto,
                                            .PUSUARIO = apelido,
                                            .PCMC7 = pg.cmc7});
    });
}

// The remainder's instalment number is not known yet at this point; pagaParcela fills it in
// afterwards.
void IncluiParcelaLoteCP(db::Database &db, int company, int lote, const ParcelaBaixaPagar &p)
{
    gravaLote([&] {
        SP_ERP_INCCP_RECEBIMENTO_PARCELAS(db, {.PCOD_EMP = company,
                                               .PCOD_FIL = p.codFil,
                                               .PTITULO = p.titulo,
                                               .PTIPO = p.tipo,
                                               .PLOTE = lote,
                                               .PPARCELA = p.parcela,
                                               .PFLAG = p.fornDesp,
                                               .PCOD_FORN = p.codForn,
                                               .PTIPOLIQ = p.tipoLiq,
                                               .PVR_SALDO = saldo(p),
                                               .PDT_VENCTO_TRANSP = p.dtVenctoTransp});
    });
}

QString MensagemBaixaGravada()
{
    return u"Titulo baixado com sucesso"_s;
}

// Returns the first failing instalment with its index in the list, so that the caller can point at
// the row, and nullopt when all pass. Total settlements are skipped. GravaBaixaPagar does not
// repeat these checks.
std::optional<FalhaBaixaPagar> ValidaBaixaPagar(const QList<ParcelaBaixaPagar> &parcelas)
{
    for (qsizetype i = 0; i < parcelas.size(); ++i) {
        const ParcelaBaixaPagar &p = parcelas[i];
        if (total(p))
            continue;
        const QString tipo = p.tipoLiq.trimmed();
        if (!p.dtVenctoTransp.isValid())
            return FalhaBaixaPagar{i, u"Informe a Vecto do Saldo"_s};
        // The sign of the balance follows the type: LIQ.PAR+ takes zero or less, a credit from
        // paying too much, and the other partial type takes zero or more. A blank balance fails
        // both.
        if (tipo == QStringView(kLiqParcialMais) && (!p.vrSaldo || EmCentavos(*p.vrSaldo) > 0))
            return FalhaBaixaPagar{i, u"O valor do saldo não pode ser positivo ou está em branco"_s};
        if (tipo == QStringView(kLiqParcialMenos) && (!p.vrSaldo || EmCentavos(*p.vrSaldo) < 0))
            return FalhaBaixaPagar{i, u"O valor do saldo não pode ser negativo ou está em branco"_s};
        // Paid less interest plus discount plus balance must equal the document to the cent. For a
        // 100.00 document paid with 62.00, of which 2.00 is interest, and a 40.00 balance: 6200 -
        // 200 + 0 + 4000 = 10000. An overpayment of 120.00 with a balance of -20.00 gives 12000 -
        // 2000 = 10000.
        const std::int64_t conferido = EmCentavos(p.valorPago) - EmCentavos(p.juros) +
                                       EmCentavos(p.desconto) + EmCentavos(saldo(p));
        if (conferido != EmCentavos(p.valorDocto))
            return FalhaBaixaPagar{i, u"Existe diferença entre o Valor Pago."_s};
    }
    return std::nullopt;
}

ResultadoBaixaPagar GravaBaixaPagar(db::Database &db, const UsuarioBaixaPagar &usuario,
                                    const QList<ParcelaBaixaPagar> &parcelas,
                                    const QList<PagamentoBaixaPagar> &pagamentos,
                                    const OpcoesBaixaPagar &opcoes)
{
    // Tested before the instalments, so two empty lists throw. With payments but no instalments,
    // the default result comes back and nothing is written.
    if (pagamentos.isEmpty())
        throw Error(u"Não há forma de pagamento para efetuar baixa do documento"_s);
    ResultadoBaixaPagar r;
    if (parcelas.isEmpty())
        return r;
    // Inside a caller's transaction a savepoint bounds the batch. There is no retry, because the
    // transaction belongs to the caller, whose commit still decides whether the batch lasts.
    if (db.inTransaction()) {
        db::Savepoint sp(db);
        r = gravaLoteBaixa(db, usuario, parcelas, pagamentos, opcoes);
        sp.release();
        return r;
    }
    // The block may run more than once; every attempt locks again and draws its numbers again, and
    // the result is replaced whole.
    db::runWithRetries(db, [&] {
        db::Transaction tx(db);
        r = gravaLoteBaixa(db, usuario, parcelas, pagamentos, opcoes);
        tx.commit();
    });
    return r;
}

// Draws the next batch number. The floor query has no company filter, so the number lies above the
// stored batches of all companies. When called from gravaLoteBaixa this runs within the
// settlement's transaction.
SP_ERP_ALTPARAMETROLOTECP_Result SP_ERP_ALTPARAMETROLOTECP(db::Database &db)
{
    db::Transaction tx(db);
    SP_ERP_ALTPARAMETROLOTECP_Result r;
    // Above the batches written before the counter existed.
    r.PLOTECP = int(db::nextCounterValueAboveQuery(
        db, u"LOTE_CP"_s, QString(),
        u"SELECT MAX(LOTE) FROM CP_RECEBIMENTO_PAGTO"_s));
    tx.commit();
    return r;
}

int GeraLoteCP(db::Database &db)
{
    return SP_ERP_ALTPARAMETROLOTECP(db).PLOTECP;
}

// Unlike the batch number, this counter is kept per company, in a column of its TPARAMETROS row.
int ProximoCodBaixaCB(db::Database &db, int company)
{
    return int(db::nextColumnCounterValue(db, u"TPARAMETROS"_s, u"COD_BAIXA_CB"_s,
                                          {u"COD_EMP"_s}, {company}));
}

// Rounds the value to cents and trims the texts at the point of writing, so callers may pass them
// raw.
void SP_ERP_INCCP_RECEBIMENTO_PAGTO(db::Database &db,
                                    const SP_ERP_INCCP_RECEBIMENTO_PAGTO_Args &a)
{
    db::Transaction tx(db);
    db.write(u"INSERT INTO CP_RECEBIMENTO_PAGTO (COD_EMP, LOTE, SEQ, COD_FPG, VALOR_PAGO,"
             " DATA_PAGTO, DATA_MOVTO, USUARIO, CMC7) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)"_s,
             {a.PCOD_EMP, a.PLOTE, a.PSEQ, a.PCOD_FPG, ArredondaValor(a.PVALOR_PAGO, 2),
              dataOuNulo(a.PDATA_PAGTO), dataOuNulo(a.PDATA_MOVTO), a.PUSUARIO.trimmed(),
              a.PCMC7.trimmed()});
    tx.commit();
}

// PARC_TRANSP is left out of the insert and stays unset for total settlements, which the reversal
// reads as having no remainder.
void SP_ERP_INCCP_RECEBIMENTO_PARCELAS(db::Database &db,
                                       const SP_ERP_INCCP_RECEBIMENTO_PARCELAS_Args &a)
{
    db::Transaction tx(db);
    db.write(u"INSERT INTO CP_RECEBIMENTO_PARCELAS (COD_EMP, COD_FIL, TITULO, TIPO, PARCELA,"
             " COD_FORN, LOTE, FLAG, TIPOLIQ, VR_SALDO, DT_VENCTO_TRANSP)"
             " VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"_s,
             {a.PCOD_EMP, a.PCOD_FIL, a.PTITULO, a.PTIPO.trimmed(), a.PPARCELA, a.PCOD_FORN,
              a.PLOTE, a.PFLAG.trimmed(), a.PTIPOLIQ.trimmed(), ArredondaValor(a.PVR_SALDO, 2),
              dataOuNulo(a.PDT_VENCTO_TRANSP)});
    tx.commit();
}

// The company comes from the application context and not from an argument. An invalid date is
// returned both when the instalment is missing and when it has no due date.
QDate RetornaVenctoParcelaCP(db::Database &db, int titulo, const QString &tipo, int parcela,
                             int fornecedor)
{
    const QVariant v = db.scalar(u"SELECT DT_VENCTO FROM CP_PARCELAS WHERE COD_EMPR = ? AND"
                                 " COD_TITULO = ? AND TIPO = ? AND PARCELA = ? AND COD_FORN = ?"_s,
                                 {db::currentCompany(), titulo, tipo.trimmed(), parcela,
                                  fornecedor});
    return v.isNull() ? QDate() : db::toDate(v);
}

// Uses the company of the application context, unlike the settlement itself, which passes its own.
int RetornaUltimaParcelaCP(db::Database &db, int fornecedor, int titulo, const QString &tipo)
{
    return ultimaParcela(db, db::currentCompany(), fornecedor, titulo, tipo);
}

namespace {

// Gives the field of the dataset's current row, so a value must be read before the cursor moves
// on.
db::Field &campo(db::Dataset &d, const char *nome)
{
    return d.FieldByName(QString::fromLatin1(nome));
}

} // namespace

// Walks the dataset from the first row and leaves it there, so the caller's position in the grid
// is not kept.
QList<ParcelaBaixaPagar> ParcelasDaBaixaPagar(db::Dataset &d)
{
    QList<ParcelaBaixaPagar> out;
    for (d.First(); !d.Eof(); d.Next()) {
        ParcelaBaixaPagar p;
        p.codEmp = campo(d, "Cod_Emp").AsInteger();
        p.codFil = campo(d, "Cod_Fil").AsInteger();
        p.titulo = campo(d, "Titulo").AsInteger();
        p.tipo = campo(d, "Tipo").AsString().trimmed();
        p.parcela = campo(d, "Parcela").AsInteger();
        p.codForn = campo(d, "Cod_Forn").AsInteger();
        p.fornDesp = campo(d, "FornDesp").AsString().trimmed();
        p.valorDocto = campo(d, "ValorDocto").AsFloat();
        p.valorPago = campo(d, "ValorPago").AsFloat();
        p.juros = campo(d, "Juros").AsFloat();
        p.desconto = campo(d, "Desconto").AsFloat();
        p.dataPagto = campo(d, "DataPagto").AsDate();
        p.tipoLiq = campo(d, "TIPOLIQ").AsString().trimmed();
        // A null balance stays unset instead of becoming 0, since ValidaBaixaPagar refuses a blank
        // but would let a zero pass the sign test.
        if (!campo(d, "VR_SALDO").IsNull())
            p.vrSaldo = campo(d, "VR_SALDO").AsFloat();
        p.dtVenctoTransp = campo(d, "DT_VENCTO_TRANSP").AsDate();
        out << p;
    }
    d.First();
    return out;
}

// Row order matters: it gives the payments their sequence in the batch, and the last row supplies
// the date of the cash movement.
QList<PagamentoBaixaPagar> PagamentosDaBaixaPagar(db::Dataset &d)
{
    QList<PagamentoBaixaPagar> out;
    for (d.First(); !d.Eof(); d.Next()) {
        PagamentoBaixaPagar p;
        p.codFpg = campo(d, "Cod_Fpg").AsInteger();
        p.valorPago = campo(d, "Valor_Pago").AsFloat();
        p.dtPagto = campo(d, "Dt_Pagto").AsDate();
        p.dtMovto = campo(d, "Dt_Movto").AsDate();
        p.cmc7 = campo(d, "CMC7").AsString();
        p.chequeId = campo(d, "Cheque_Id").AsInteger();
        out << p;
    }
    d.First();
    return out;
}

} // namespace tarvo::payables
