/*
 * Saves and deletes a receivable title with its instalments, and holds the rules that refuse an
 * edit. The functions that work on ParcelaTitulo alone change or test it in memory and return a
 * refusal as text, empty meaning allowed. Saving and deleting check the user's rights first, then
 * run a retried transaction that locks an existing title's row before testing its state, so that
 * the tests and the writes see the same title. Edits made in memory reach the tables through
 * gravaParcelas, which updates instalments in place or rewrites them depending on
 * ParcelasReferenciadas.
 */
#include "receivables/titulo_manual.h"

#include "framework/app/rights.h"
#include "framework/app/ry_db_statements.h"
#include "framework/core/errors.h"
#include "framework/core/rounding.h"
#include "framework/db/database.h"
#include "framework/db/row_lock.h"
#include "framework/db/server_clock.h"
#include "framework/db/transaction.h"
#include "framework/db/transaction_retry.h"
#include "receivables/historico_receber.h"
#include "receivables/insere_parcela_receber.h"
#include "receivables/receivables_menu.h"
#include "receivables/tdm_crp.h"

#include <QSqlQuery>

#include <algorithm>

namespace tarvo::receivables {

using namespace Qt::StringLiterals;

namespace {

// The order matches the placeholders of kOndeTitulo, and the two must change together. Statements
// with SET values bind those first, then this list, then PARCELA where it is used.
QVariantList chaveParams(const ChaveTituloReceber &c)
{
    return {c.company, c.codDiv, c.titulo, c.tipo, c.serie};
}

// Starts with a space so that it can follow a table name or a SET list directly, and ends open so
// that more conditions can be added with AND.
const QString kOndeTitulo =
    u" WHERE COD_EMP = ? AND COD_DIV = ? AND TITULO = ? AND TIPO = ? AND SERIE = ?"_s;

// The key is taken from c and not from t.chave, because on a new title t.chave.titulo is still 0
// and c holds the number just drawn. The user and the time fill both the inclusion and the
// last-change columns, so a new title reads as last changed by whoever created it.
void insereTitulo(db::Database &db, const TituloReceber &t, const ChaveTituloReceber &c,
                  const QString &usuario, const QDateTime &agora)
{
    db.write(u"INSERT INTO CR_TITULO (COD_EMP, COD_DIV, TITULO, TIPO, SERIE, COD_CLI, DATA,"
             " VALOR, COD_PAGTO, COD_VEND, SITUACAO, USUARIO_INC, DT_INC, USUARIO, BC_COMISSAO,"
             " VR_COMISSAO, COD_PORT, CONTA, OBS, DT_ALTERA, OPERACAO) VALUES (?, ?, ?, ?, ?, ?,"
             " ?, ?, ?, ?, 'A', ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"_s,
             {c.company, c.codDiv, c.titulo, c.tipo, c.serie, t.codCli, t.data.startOfDay(),
              t.valor, t.codPagto, t.codVend, usuario, agora, usuario, t.bcComissao,
              t.vrComissao, t.codPort, t.conta, t.obs, agora, t.operacao});
}

// USUARIO_INC, DT_INC and SITUACAO are left out of the SET list, so the record of who created the
// title and its settlement state survive a change. The key columns select the row and are not
// rewritten.
void alteraTitulo(db::Database &db, const TituloReceber &t, const ChaveTituloReceber &c,
                  const QString &usuario, const QDateTime &agora)
{
    QVariantList params{t.codCli,     t.data.startOfDay(), t.valor, t.codPagto, t.codVend,
                        usuario,      t.bcComissao,        t.vrComissao,        t.codPort,
                        t.conta,      t.obs,               agora,       t.operacao};
    params += chaveParams(c);
    db.write(u"UPDATE CR_TITULO SET COD_CLI = ?, DATA = ?, VALOR = ?, COD_PAGTO = ?,"
             " COD_VEND = ?, USUARIO = ?, BC_COMISSAO = ?, VR_COMISSAO = ?, COD_PORT = ?,"
             " CONTA = ?, OBS = ?, DT_ALTERA = ?, OPERACAO = ?"_s
                 + kOndeTitulo,
             params);
}

// The instalments kept by number when another table points at them; otherwise rewritten.
void gravaParcelas(db::Database &db, const ChaveTituloReceber &c,
                   const QList<ParcelaTitulo> &parcelas, bool referenciadas)
{
    QList<int> mantidas;
    for (const ParcelaTitulo &p : parcelas)
        mantidas << p.parcela;
    // The stored numbers are gathered into a list first, so the deletes below do not run while
    // this query is still being read.
    QSqlQuery q = db.exec(u"SELECT PARCELA FROM CR_PARCELAS"_s + kOndeTitulo, chaveParams(c));
    QList<int> gravadas;
    while (q.next())
        gravadas << q.value(0).toInt();
    // With 1, 2 and 3 stored and 1 and 3 to save, a referenced title loses just instalment 2, and
    // the other two are updated in place. Without references all three are deleted and the list is
    // inserted afresh.
    for (int n : gravadas)
        if (!referenciadas || !mantidas.contains(n))
            db.write(u"DELETE FROM CR_PARCELAS"_s + kOndeTitulo + u" AND PARCELA = ?"_s,
                     chaveParams(c) << n);
    Tdm_crp dm(db);
    for (const ParcelaTitulo &p : parcelas) {
        // An instalment added to a referenced title has no stored row and goes to the insert
        // branch. The update sets value, due date, commission and message, so the payment date,
        // BOLID and commission payment marks already on the row are kept.
        if (referenciadas && gravadas.contains(p.parcela)) {
            QVariantList params{p.vrPar, p.dtVecto.startOfDay(), p.vrComissao, p.msgBoleto};
            params += chaveParams(c);
            params << p.parcela;
            db.write(u"UPDATE CR_PARCELAS SET VR_PAR = ?, DT_VECTO = ?, VR_COMISSAO = ?,"
                     " MSG_BOLETO = ?"_s
                         + kOndeTitulo + u" AND PARCELA = ?"_s,
                     params);
        } else {
            InsereParcelaReceber(dm, c.company, c.titulo, c.tipo, p.parcela, p.vrPar, p.dtVecto,
                                 u"A"_s, c.codDiv, p.vrComissao, QVariant(), c.serie);
            // The insert call above is not given the boleto message, so one that is not empty
            // needs its own statement once the row exists.
            if (!p.msgBoleto.isEmpty())
                db.write(u"UPDATE CR_PARCELAS SET MSG_BOLETO = ?"_s + kOndeTitulo
                             + u" AND PARCELA = ?"_s,
                         QVariantList{p.msgBoleto} + chaveParams(c) << p.parcela);
        }
        // Runs after either branch, when the row is sure to be there. An invalid date or a user
        // code of 0 or less is written as null, which is how clearing the date in the commission
        // edit removes an earlier payment mark.
        if (p.baixaComissaoAlterada)
            db.write(u"UPDATE CR_PARCELAS SET DT_BX_COMISSAO = ?, COD_USER_BX_COMISSAO = ?,"
                     " USUARIO_BX_COMISSAO = ?, VR_COMISSAO_ORIG = ?, VR_COMISSAO = ?"_s
                         + kOndeTitulo + u" AND PARCELA = ?"_s,
                     QVariantList{p.dtBxComissao.isValid() ? QVariant(p.dtBxComissao.startOfDay())
                                                           : QVariant(),
                                  p.codUserBxComissao > 0 ? QVariant(p.codUserBxComissao)
                                                          : QVariant(),
                                  p.usuarioBxComissao, p.vrComissaoOrig, p.vrComissao}
                         + chaveParams(c) << p.parcela);
        // The boleto follows its instalment's due date in the same save.
        if (!p.bolid.isNull())
            db.write(u"UPDATE CB_BOLETOCOBRANCA SET DT_VENCTO = ? WHERE COD_EMP = ? AND"
                     " NOSSONUMERO = ?"_s,
                     {p.dtVecto.startOfDay(), c.company, p.bolid});
    }
}

// The window's rights entry, asked again by the rules so that no other road skips it.
void exigeDireitoTitulo(db::Database &db, int company, int user, app::Direito direito)
{
    app::exigeDireito(db, company, user, SistemaContasReceber(), 1, 1, direito);
}

// The flag is read only when some instalment carries a commission edit, so a user without the
// privilege can still save other changes. Anything but S refuses, a null flag included.
void exigePrivilegioComissao(db::Database &db, int company, int user,
                             const QList<ParcelaTitulo> &parcelas)
{
    if (std::none_of(parcelas.begin(), parcelas.end(),
                     [](const ParcelaTitulo &p) { return p.baixaComissaoAlterada; }))
        return;
    if (db.scalar(u"SELECT HAB_ALT_COMISSAO_CR FROM TUSUARIOS WHERE COD_EMPRESA = ? AND"
                  " COD_USER = ?"_s,
                  {company, user})
            .toString()
            .trimmed() != u"S"_s)
        throw Error(MensagemSemPrivilegioComissao());
}

} // namespace

QString MensagemSemPrivilegioComissao()
{
    return u"Usuário não possui privilégio para alterar a comissão das parcelas do título!"_s;
}

// Instalments are numbered by their position in the plan, from 1, and not by the plan's own
// number. The value list is indexed by the same position, so it must have one entry for each
// instalment of the plan. The due date comes from the callback, which keeps this function free of
// the database.
QList<ParcelaTitulo> GeraParcelasTitulo(const commercial::PlanoCondicao &plano, double valor,
                                        double comissao, const VencimentoParcela &vencimento)
{
    const std::vector<double> valores =
        commercial::RateiaPorPercentuais(valor, plano.percentuais());
    QList<ParcelaTitulo> out;
    for (std::size_t i = 0; i < plano.parcelas.size(); ++i) {
        ParcelaTitulo p;
        p.parcela = int(i) + 1;
        p.vrPar = valores[i];
        p.dtVecto = vencimento(plano.parcelas[i]);
        out << p;
    }
    if (comissao != 0)
        RateiaComissaoParcelas(out, comissao);
    return out;
}

// Three instalments of 100.00 with a commission of 10.00 get 3.34, 3.33 and 3.33. If the first was
// already paid 4.00, 6.00 is left for the other two: instalment 3 gets 3.33 and instalment 2, now
// the first open one, gets 2.67, so the total is still 10.00.
void RateiaComissaoParcelas(QList<ParcelaTitulo> &parcelas, double comissao)
{
    double total = 0;
    double paga = 0;
    QList<qsizetype> abertas;
    for (qsizetype i = 0; i < parcelas.size(); ++i) {
        // Paid instalments count in the total too, so an open one is weighed against the whole
        // title and not just against the open part.
        total += parcelas[i].vrPar;
        if (parcelas[i].comissaoAberta())
            abertas << i;
        else
            paga += parcelas[i].vrComissao;
    }
    // Protects the division by total below and the use of abertas[0] and cotas.back(), which need
    // at least one open instalment. The commissions stay as they were in both cases.
    if (abertas.isEmpty() || ArredondaValor(total, 2) == 0)
        return;
    // RateiaCentavos leaves the cents to its last share: the first open instalment goes last.
    std::vector<double> partes;
    for (qsizetype k = 1; k < abertas.size(); ++k)
        partes.push_back(comissao * parcelas[abertas[k]].vrPar / total);
    partes.push_back(comissao * parcelas[abertas[0]].vrPar / total);
    const std::vector<double> cotas = RateiaCentavos(comissao - paga, partes);
    // The shares were pushed from the second open instalment on, so cotas runs one position behind
    // abertas, and its last entry belongs to the first open instalment.
    for (qsizetype k = 1; k < abertas.size(); ++k)
        parcelas[abertas[k]].vrComissao = cotas[std::size_t(k - 1)];
    parcelas[abertas[0]].vrComissao = cotas.back();
}

// The checks run in order and the first that fails gives the text. A due date equal to the title's
// date is accepted, and without a valid title date the comparison is skipped. The value is rounded
// before the test, so 0.004 is refused as zero.
QString RecusaParcelaTitulo(const ParcelaTitulo &p, const QDate &dataTitulo)
{
    if (!p.dtVecto.isValid())
        return u"Data de Vencimento da Parcela obrigatória !"_s;
    if (dataTitulo.isValid() && p.dtVecto < dataTitulo)
        return u"Data de Vencimento da Parcela menor que a Data do título !"_s;
    if (ArredondaValor(p.vrPar, 2) == 0)
        return u"Não é permitido inserir uma parcela zerada!"_s;
    return {};
}

// A refusal leaves p untouched. An invalid c.dtBx passes the date test and is copied, which makes
// the commission open again for RateiaComissaoParcelas.
QString AplicaComissaoParcela(ParcelaTitulo &p, const ComissaoParcela &c, const QDate &hoje)
{
    if (c.dtBx.isValid() && c.dtBx > hoje)
        return u"Data da baixa não pode ser maior que a data atual!"_s;
    // Zero means that no original was kept yet. A commission of 50.00 changed to 40.00 and later
    // to 30.00 keeps 50.00 here, because the second edit finds the field filled.
    if (p.vrComissaoOrig == 0)
        p.vrComissaoOrig = p.vrComissao;
    p.vrComissao = ArredondaValor(c.valor, 2);
    p.dtBxComissao = c.dtBx;
    p.codUserBxComissao = c.codUser > 0 ? c.codUser : 0;
    p.usuarioBxComissao = c.codUser > 0 ? c.nomeUser : QString();
    // This mark makes GravaTituloReceber ask for the commission privilege and gravaParcelas write
    // the payment fields. Without it the edit of date and user would stay in memory.
    p.baixaComissaoAlterada = true;
    return {};
}

QString RecusaEdicaoParcela(const ParcelaTitulo &p, bool excluir, bool alteraTitBol,
                            bool *soVencimento)
{
    const QString acao = excluir ? u"Exclusão"_s : u"Alteração"_s;
    // Cleared before the first return, so the caller never reads an old value after a refusal.
    if (soVencimento)
        *soVencimento = false;
    const QString boleto = u"Parcela relacionada com boleto de cobrança. %1 não permitida !"_s;
    if (p.flagCobreg == u"R"_s && (excluir || !alteraTitBol))
        return boleto.arg(acao);
    if (p.dtPagto.isValid())
        return u"Parcela relacionada liquidada. %1 não permitida !"_s.arg(acao);
    if (!p.bolid.isNull()) {
        if (excluir || !alteraTitBol)
            return boleto.arg(acao);
        // The commission test below can still refuse after this is set, so the caller must look at
        // the returned text before relying on the flag.
        if (soVencimento)
            *soVencimento = true;
    }
    if (p.dtBxComissao.isValid())
        return u"Comissão da Parcela já foi liquidada. %1 não permitida !"_s.arg(acao);
    return {};
}

QString SerieTituloManual(const QString &tipo, const QString &serieFilial)
{
    return tipo.trimmed() == u"NF"_s ? serieFilial : u"0"_s;
}

// Looks at the stored state, so the callers run it inside their transaction after locking the
// title's row. Run earlier, a settlement could be recorded between the test and the writes.
void RecusaTituloLiquidado(db::Database &db, const ChaveTituloReceber &chave, bool excluir)
{
    const QString situacao =
        db.scalar(u"SELECT SITUACAO FROM CR_TITULO"_s + kOndeTitulo, chaveParams(chave))
            .toString()
            .trimmed();
    if (situacao == u"F"_s)
        throw Error(excluir ? u"Não é possível excluir um título já liqüidado!"_s
                            : u"Não é possível alterar um título já liqüidado!"_s);
}

QString RecusaManutencaoTitulo(db::Database &db, const ChaveTituloReceber &chave)
{
    // The order of the rows decides which reason is shown when several apply: payment, then
    // boleto, then paid commission. The conditions are fixed text joined to the statement, with no
    // placeholders of their own, so the parameters stay those of the key.
    const struct {
        const char16_t *condicao;
        const char16_t *mensagem;
    } guardas[] = {
        {u"DT_PAGTO IS NOT NULL",
         u"Título possui parcela(s) paga(s), você deve cancelar a(s) baixa(s) para manutenção do"
         " titulo!"},
        {u"BOLID IS NOT NULL",
         u"Título possui boleto(s) emitido(s) , você deve cancelar o(s) boleto(s) para manutenção"
         " do titulo!"},
        {u"DT_BX_COMISSAO IS NOT NULL",
         u"Título possui parcela(s) de comissão quitada(s)!, não é permitida manutenção do"
         " titulo!"},
    };
    for (const auto &g : guardas)
        if (db.scalar(u"SELECT COUNT(*) FROM CR_PARCELAS"_s + kOndeTitulo + u" AND "_s
                          + QString::fromUtf16(g.condicao),
                      chaveParams(chave))
                .toInt()
            > 0)
            return QString::fromUtf16(g.mensagem);
    return {};
}

bool ParcelasReferenciadas(db::Database &db, const ChaveTituloReceber &c)
{
    // The four queries below bind this same list, although some tables name the columns COD_FIL or
    // TITULO_CR. Each must keep the order company, division, title, type, series.
    const QVariantList k{c.company, c.codDiv, c.titulo, c.tipo, c.serie};
    const int n =
        db.scalar(u"SELECT COUNT(*) FROM CR_RECEBIMENTO_PARCELAS WHERE COD_EMP = ? AND"
                  " COD_FIL = ? AND TITULO = ? AND TIPO = ? AND SERIE = ?"_s,
                  k)
            .toInt()
        + db.scalar(u"SELECT COUNT(*) FROM CB_BOLETOCOBRANCA WHERE COD_EMP = ? AND COD_DIV = ?"
                    " AND TITULO = ? AND TIPO = ? AND SERIE = ?"_s,
                    k)
              .toInt()
        + db.scalar(u"SELECT COUNT(*) FROM CR_PARCELAS"_s + kOndeTitulo
                        + u" AND (BOLID IS NOT NULL OR DT_PAGTO IS NOT NULL OR DT_BX_COMISSAO IS"
                          " NOT NULL)"_s,
                    k)
              .toInt();
    if (n > 0)
        return true;
    // Asked last, and only when the three counts above found nothing.
    return db.scalar(u"SELECT COUNT(*) FROM TS_CHEQUE_TITULO_CR WHERE COD_EMP = ? AND"
                     " COD_FIL = ? AND TITULO_CR = ? AND TIPO = ? AND SERIE = ?"_s,
                     k)
               .toInt()
        > 0;
}

int GravaTituloReceber(db::Database &db, const TituloReceber &titulo,
                       QList<ParcelaTitulo> parcelas, const QString &usuario, int codUsuario)
{
    // The rights are checked outside the transaction and the retries, so a refusal is raised
    // before a lock is taken or a row written.
    exigeDireitoTitulo(db, titulo.chave.company, codUsuario,
                       titulo.chave.titulo == 0 ? app::Direito::Incluir : app::Direito::Alterar);
    exigePrivilegioComissao(db, titulo.chave.company, codUsuario, parcelas);
    int numero = 0;
    // The block may run more than once. Each run starts from its own copy of the key and of the
    // instalments, so a new title begins again at number 0 and draws a number anew instead of
    // being taken for an existing one.
    db::runWithRetries(db, [&] {
        db::Transaction tx(db);
        ChaveTituloReceber c = titulo.chave;
        const QDateTime agora = db::DataHoraServidor(db);
        const bool novo = c.titulo == 0;
        if (novo) {
            c.titulo = app::ProximoCodigoEmpresa(db, u"TITULO"_s, u"CR_TITULO"_s, c.company);
            insereTitulo(db, titulo, c, usuario, agora);
        } else {
            // The title's row first: a settlement may be writing its instalments.
            db::lockRows(db, u"SELECT TITULO FROM CR_TITULO"_s + kOndeTitulo, chaveParams(c));
            RecusaTituloLiquidado(db, c, false);
            alteraTitulo(db, titulo, c, usuario, agora);
        }
        // A new title has no stored instalments to be referenced, so it is not asked and its list
        // is numbered from 1. For a stored title the question comes after the lock and decides
        // both the numbering and how gravaParcelas writes.
        const bool referenciadas = !novo && ParcelasReferenciadas(db, c);
        QList<ParcelaTitulo> ps = parcelas;
        if (!referenciadas)
            for (qsizetype i = 0; i < ps.size(); ++i)
                ps[i].parcela = int(i) + 1;
        gravaParcelas(db, c, ps, referenciadas);
        tx.commit();
        numero = c.titulo;
    });
    return numero;
}

// The order matters: lock, state tests, log, deletes, commit. An error at any step leaves before
// the commit.
void ExcluiTituloReceber(db::Database &db, const ChaveTituloReceber &chave,
                         const QString &usuario, int codUsuario, const QString &justificativa)
{
    exigeDireitoTitulo(db, chave.company, codUsuario, app::Direito::Excluir);
    db::runWithRetries(db, [&] {
        db::Transaction tx(db);
        db::lockRows(db, u"SELECT TITULO FROM CR_TITULO"_s + kOndeTitulo, chaveParams(chave));
        RecusaTituloLiquidado(db, chave, true);
        if (const QString guarda = RecusaManutencaoTitulo(db, chave); !guarda.isEmpty())
            throw Error(guarda);
        // One number goes to both log calls and ties the logged instalments to their logged title.
        const int seq = ProximaSeqTituloExc(db);
        // The log calls receive the key and not the amounts, and run while the rows are still
        // stored; keep them ahead of the deletes.
        SP_ERP_INSERE_TITULO_EXC_CR(db, {.PCOD_EMP = chave.company,
                                         .PCOD_DIV = chave.codDiv,
                                         .PTITULO = chave.titulo,
                                         .PSEQ = seq,
                                         .PTIPO = chave.tipo,
                                         .PSERIE = chave.serie,
                                         .PUSUARIO = usuario,
                                         .PMOTIVO = justificativa});
        SP_ERP_INSERE_PARCELA_EXC_CR(db, {.PCOD_EMP = chave.company,
                                          .PCOD_DIV = chave.codDiv,
                                          .PTITULO = chave.titulo,
                                          .PSEQ = seq,
                                          .PTIPO = chave.tipo,
                                          .PSERIE = chave.serie});
        // The instalments go before the title they belong to.
        db.write(u"DELETE FROM CR_PARCELAS"_s + kOndeTitulo, chaveParams(chave));
        db.write(u"DELETE FROM CR_TITULO"_s + kOndeTitulo, chaveParams(chave));
        tx.commit();
    });
}

} // namespace tarvo::receivables
