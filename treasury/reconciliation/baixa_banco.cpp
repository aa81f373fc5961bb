/*
 * Settles receivable and payable titles against a bank holder's cash entries or statement lines
 * and records the reconciliation batch that joins them. The caller first finds a title for an
 * entry or line through ProcuraTituloConciliacao, then runs VerificaConciliacaoBanco, and then
 * GravaConciliacaoBanco with the same request. Both passes build a Liquidacao for each settlement,
 * which fills the receivables or payables settlement session exactly as it will be saved. The
 * first pass stops at the session's checks; the second locks the entry or line, saves the
 * settlement, links the entry and writes the batch in one transaction. Refusals found while
 * building or saving are thrown as Error, and the checking pass turns the building ones into a
 * result.
 */
#include "treasury/reconciliation/baixa_banco.h"

#include "framework/core/errors.h"
#include "framework/core/rounding.h"
#include "framework/app/release_password_check.h"
#include "framework/db/database.h"
#include "framework/db/dataset.h"
#include "framework/db/row_lock.h"
#include "framework/db/transaction.h"
#include "framework/db/transaction_retry.h"
#include "payables/baixa_sessao_pagar.h"
#include "payables/tdm_pagar.h"
#include "receivables/baixa_titulo_receber.h"
#include "receivables/settlement_work_rows.h"
#include "treasury/livro_caixa.h"
#include "treasury/portador_caixa.h"
#include "treasury/tdm_caixa_e_bancos.h"

#include <QSqlQuery>

#include <limits>
#include <memory>

using namespace Qt::StringLiterals;

namespace tarvo::treasury {

namespace {

// Bank values travel as integers in ten-thousandths and become reais with two decimals here:
// 1234567 is 123.4567 and gives 123.46. Title searches and payments both go through this
// conversion, so a title is found and paid by the same rounded value.
double emReais(std::int64_t dezMilesimos)
{
    return ArredondaValor(double(dezMilesimos) / 10000.0, 2);
}

// Used wherever a statement line needs the branch's settlement events and the branch has no
// CX_PARAMETROS row: building a settlement, checking the request and writing a new entry.
const QString kSemParametros =
    u"A filial não possui parâmetros para Conta de Liquidação de Recebimento e Pagamento"
    " cadastrados!\rPor favor, realize o cadastro dos Parâmetros para a filial!"_s;

// The entry a settlement is linked to: its event and history.
struct LancamentoExistente {
    QString codCta;
    QString historico;
};

// Looks the entry up by company and number alone. That it belongs to the request's branch and
// holder is checked by travaPendente, which the saving pass runs beforehand.
LancamentoExistente lancamento(db::Database &db, int company, int seq)
{
    QSqlQuery q = db.exec(u"SELECT COD_CTA, HISTORICO FROM CX_MOVIMENTO WHERE COD_EMP = ? AND"
                          " SEQ = ?"_s,
                          {company, seq});
    if (!q.next())
        throw Error(u"Lançamento %1 do Caixa e Bancos não encontrado."_s.arg(seq));
    return {q.value(0).toString().trimmed(), q.value(1).toString().trimmed()};
}

// The event's default history for the branch, used for entries born from statement lines; a null
// history comes back as an empty text.
QString historicoPadrao(db::Database &db, int company, int codFil, const QString &codCta)
{
    return db.scalar(u"SELECT HISTORICO_PADRAO FROM CX_CONTAS WHERE COD_EMP = ? AND COD_FIL = ?"
                     " AND COD_CTA = ?"_s,
                     {company, codFil, codCta})
        .toString()
        .trimmed();
}

// The settlement of one title, as the settlement windows fill it: instalment 1 of the title and
// one payment of the whole value on the holder's payment form, dated on the title's date.
class Liquidacao {
public:
    // Keeps references to the request and the settlement, so both must outlive the object.
    // Everything is prepared here, leaving verifica and grava to work on the same filled session.
    Liquidacao(db::Database &db, const PedidoConciliacaoBanco &p, const BaixaBanco &b)
        : db_(db), p_(p), b_(b)
    {
        // The payment form comes from the holder's first posting parameters, not from its FPG_PAD;
        // without parameters it stays 0.
        const TitulosPortador t = TitulosDoPortador(db, p.company, p.codFil, p.codPort);
        codFpg_ = t.codFpg;
        // A nonzero seqExt selects the statement case. For a credit line with seqExt 15 the event
        // is the branch's receipt event with its default history; with seqExt 0 and seq 88 the
        // event and history are those entry 88 already has.
        if (b.seqExt != 0) {
            const auto contas = ContasLiquidacaoFilial(db, p.company, p.codFil);
            if (!contas)
                throw Error(kSemParametros);
            conta_ = b.titulo.credito ? contas->receber : contas->pagar;
            historico_ = historicoPadrao(db, p.company, p.codFil, conta_);
        } else {
            const LancamentoExistente l = lancamento(db, p.company, b.seq);
            conta_ = l.codCta;
            historico_ = l.historico;
        }
        // Runs after the event and history are known, because both builders copy them into the
        // cash link.
        if (b.titulo.credito)
            montaReceber();
        else
            montaPagar();
    }

    ResultadoVerificacaoBanco verifica()
    {
        // The receivables check returns a state without text, so a refusal from it carries an
        // empty message; the payables session below supplies its own.
        if (b_.titulo.credito) {
            switch (receivables::VerificaBaixaTitulos(db_, p_.company, *linhas_, vinculoCR_,
                                                      VerificacaoSenhasPortadorCaixa())) {
            case receivables::VerificacaoBaixa::Aceita:
                return {};
            case receivables::VerificacaoBaixa::PedeSenha:
                return {VerificacaoBanco::PedeSenha, QString()};
            default:
                return {VerificacaoBanco::Recusada, QString()};
            }
        }
        const auto r = sessao_->Verifica(VerificacaoSenhasPortadorCaixa());
        if (r.estado == payables::SessaoBaixaPagar::Verificacao::PedeSenha)
            return {VerificacaoBanco::PedeSenha, QString()};
        if (r.estado == payables::SessaoBaixaPagar::Verificacao::Recusada)
            return {VerificacaoBanco::Recusada, r.mensagem};
        return {};
    }

    // The settlement's batch, code and the entry it wrote (statement case) or belongs to.
    struct Gravada {
        // Zero when the receivables result lists no batch, since value(0) falls back to the
        // default.
        int lote = 0;
        QString codBaixa;
        // In the entry case this repeats the request's seq. In the statement case it is the number
        // the settlement reports, which GravaConciliacaoBanco requires to be above zero.
        int seq = 0;
    };
    // Expects to run inside the caller's transaction, after travaPendente has locked the entry or
    // line.
    Gravada grava()
    {
        // The windows' check, again inside the transaction.
        const auto fechamento = FechamentoPortador(db_, p_.company, p_.codFil, p_.codPort);
        // The title's date is also the payment date, so it is the one compared. With a closing on
        // the 10th, a title dated the 10th is refused and one dated the 11th passes; a holder with
        // no closing has no limit.
        if (fechamento && b_.titulo.data <= fechamento->data)
            throw Error(u"A data do pagamento deve ser maior que a data do último fechamento!"_s);
        if (b_.titulo.credito) {
            const receivables::ResultadoBaixa r = receivables::GravaBaixaTitulos(
                db_, {p_.company, p_.usuario.apelido, p_.usuario.nome}, *linhas_, vinculoCR_);
            return {r.lotes.value(0), r.codBaixa, b_.seqExt != 0 ? r.seqMovimento : b_.seq};
        }
        const payables::ResultadoBaixaPagar r = sessao_->Grava();
        return {r.lote, r.codBaixa, b_.seqExt != 0 ? r.seqMovimento : b_.seq};
    }

private:
    void montaReceber()
    {
        const TituloConciliacao &t = b_.titulo;
        const int codCli = db_.scalar(u"SELECT COD_CLI FROM CR_TITULO WHERE COD_EMP = ? AND"
                                      " COD_DIV = ? AND TITULO = ? AND TIPO = ? AND SERIE = ?"_s,
                                      {p_.company, t.codFil, t.titulo, t.tipo, t.serie})
                               .toInt();
        // Among the customer's open instalments, keeps the lowest-numbered one of this title: with
        // 2 and 3 open, 2 is settled. Type and series are trimmed on the instalment's side because
        // the title's were trimmed when it was found.
        std::optional<receivables::ParcelaAberta> parcela;
        for (const receivables::ParcelaAberta &a :
             receivables::ParcelasAbertasCliente(db_, p_.company, codCli))
            if (a.codFil == t.codFil && a.titulo == t.titulo && a.tipo.trimmed() == t.tipo
                && a.serie.trimmed() == t.serie && (!parcela || a.parcela < parcela->parcela))
                parcela = a;
        if (!parcela)
            throw Error(u"Título %1 não possui parcela em aberto!"_s.arg(t.titulo));
        // The work rows are opened first, then receive the instalment, then one payment row.
        // CalcVlrPagoBaixa comes after the Post so that the paid totals include that payment.
        linhas_ = std::make_unique<receivables::SettlementWorkRows>(db_, true);
        linhas_->Abre();
        receivables::AcrescentaLinhaBaixa(db_, p_.company, *linhas_, *parcela);
        db::Dataset &pg = linhas_->cds_Exibir_Rec_Parc;
        pg.Append();
        pg.FieldByName(u"Cod_Fpg"_s).SetValue(codFpg_);
        pg.FieldByName(u"Descricao"_s).SetValue(QString());
        pg.FieldByName(u"Lote"_s).SetValue(0);
        pg.FieldByName(u"Valor_Pago"_s).SetValue(emReais(b_.valor));
        // Payment takes the title's date, while the movement date below is the server's current
        // day, so the workstation's clock plays no part in either.
        pg.FieldByName(u"Dt_Pagto"_s).SetValue(t.data);
        pg.FieldByName(u"Dt_Movto"_s).SetValue(db_.serverDateTime().date());
        pg.FieldByName(u"Usuario"_s).SetValue(p_.usuario.apelido);
        pg.Post();
        receivables::CalcVlrPagoBaixa(*linhas_);
        vinculoCR_.portador = p_.codPort;
        vinculoCR_.conta = conta_;
        vinculoCR_.historico = historico_;
        vinculoCR_.senha = p_.senha;
        // Mode "1" goes with a statement line, where the settlement reports the entry it wrote;
        // mode "3" goes with an entry that already exists and that ligaLancamento ties to the
        // settlement afterwards.
        vinculoCR_.modo = b_.seqExt != 0 ? u"1"_s : u"3"_s;
    }

    void montaPagar()
    {
        const TituloConciliacao &t = b_.titulo;
        // The data module is created before the session that is built on it.
        dm_ = std::make_unique<payables::Tdm_pagar>(db_);
        sessao_ = std::make_unique<payables::SessaoBaixaPagar>(
            db_, *dm_, payables::UsuarioBaixaPagar{p_.company, p_.usuario.apelido, p_.usuario.nome},
            p_.usuario.codUser);
        // Unlike the receivables side, instalment 1 is requested outright, and the result is
        // narrowed to the title's supplier and branch because number, type and flag can be shared
        // by others.
        std::optional<payables::ParcelaLocalizadaCP> parcela;
        for (const payables::ParcelaLocalizadaCP &a : sessao_->LocalizaParcela(t.titulo, t.tipo, 1,
                                                                               t.flag))
            if (a.codForn == t.codForn && a.codFil == t.codFil)
                parcela = a;
        if (!parcela)
            throw Error(u"Titulo não encontrado"_s);
        // Paid from the bank, a forecast title is no forecast any more.
        sessao_->IncluiParcela(*parcela, true);
        sessao_->IncluiPagamento({.codFpg = codFpg_,
                                  .valorPago = emReais(b_.valor),
                                  .dtPagto = t.data,
                                  .dtMovto = db_.serverDateTime().date()});
        payables::VinculoCaixaPagar v;
        // A statement line needs a link made from the holder and the branch's event. An existing
        // entry supplies its own link through the session, so conta_ and historico_ go unused for
        // payables in that case.
        if (b_.seqExt != 0) {
            v.portador = p_.codPort;
            v.conta = conta_;
            v.historico = historico_;
        } else {
            v = sessao_->VinculoDoLancamento(b_.seq);
            v.modo = u"2"_s;
            v.seqLancamentoCaixa = b_.seq;
        }
        // Set after the branch above, since the entry case replaces the whole link and would drop
        // a password set earlier.
        v.senha = p_.senha;
        sessao_->DefineVinculo(v);
    }

    db::Database &db_;
    const PedidoConciliacaoBanco &p_;
    const BaixaBanco &b_;
    int codFpg_ = 0;
    QString conta_;
    QString historico_;
    std::unique_ptr<receivables::SettlementWorkRows> linhas_;
    receivables::VinculoCaixaBaixa vinculoCR_;
    // Declared before the session so that it is destroyed after it: members are destroyed in
    // reverse order, and the session was built on this module.
    std::unique_ptr<payables::Tdm_pagar> dm_;
    std::unique_ptr<payables::SessaoBaixaPagar> sessao_;
};

// The entry or line still waiting, under its lock: another workstation may have settled or
// reconciled it since the list was read.
void travaPendente(db::Database &db, const PedidoConciliacaoBanco &p, const BaixaBanco &b)
{
    if (b.seqExt != 0) {
        QSqlQuery q = db::lockRows(db,
                                   u"SELECT FLAG FROM CX_EXTRATO WHERE COD_EMP = ? AND COD_FIL = ?"
                                   " AND COD_PORT = ? AND SEQ_EXT = ?"_s,
                                   {p.company, p.codFil, p.codPort, b.seqExt});
        // A line that no longer exists gets the same refusal as one already flagged "S".
        if (!q.next() || q.value(0).toString().trimmed() == u"S"_s)
            throw Error(u"A transação do extrato já está conciliada!"_s);
        return;
    }
    // The key includes branch and holder, so an entry number from another holder counts as not
    // found.
    QSqlQuery q = db::lockRows(db,
                               u"SELECT TIPO_MOVTO, FLAG_CONCILIACAO FROM CX_MOVIMENTO WHERE"
                               " COD_EMP = ? AND COD_FIL = ? AND COD_PORT = ? AND SEQ = ?"_s,
                               {p.company, p.codFil, p.codPort, b.seq});
    if (!q.next())
        throw Error(u"Lançamento %1 do Caixa e Bancos não encontrado."_s.arg(b.seq));
    // Kind "A" marks an entry already tied to a settlement, which is what ligaLancamento sets.
    // Testing it under the lock stops a second settlement of the same entry.
    if (q.value(0).toString().trimmed() == u"A"_s)
        throw Error(u"O lançamento %1 já está integrado!"_s.arg(b.seq));
    if (q.value(1).toString().trimmed() == u"S"_s)
        throw Error(u"O lançamento %1 já está conciliado!"_s.arg(b.seq));
}

// Turns the entry into kind "A" and stores the settlement's code and batch on it. TIPO_INTEGRACAO
// is 1 for a receivable and 0 for a payable.
void ligaLancamento(db::Database &db, const PedidoConciliacaoBanco &p, const BaixaBanco &b,
                    const Liquidacao::Gravada &g)
{
    QSqlQuery q = db.exec(u"UPDATE CX_MOVIMENTO SET TIPO_MOVTO = 'A', TIPO_INTEGRACAO = ?,"
                          " COD_BAIXA = ?, LOTE_INTEGRACAO = ? WHERE COD_EMP = ? AND COD_FIL = ?"
                          " AND COD_PORT = ? AND SEQ = ? AND TIPO_MOVTO <> 'A'"_s,
                          {b.titulo.credito ? 1 : 0, g.codBaixa, g.lote, p.company, p.codFil,
                           p.codPort, b.seq});
    // The update excludes entries already of kind "A", so zero affected rows means the link was
    // not made; the throw then abandons the settlement saved just before it.
    if (q.numRowsAffected() != 1)
        throw Error(u"O lançamento %1 já está integrado!"_s.arg(b.seq));
}

// Writes the entry for a statement line that has no title to settle and returns its number, which
// the caller adds to the batch.
int gravaLancamentoLiquidacao(db::Database &db, const PedidoConciliacaoBanco &p,
                              const LancamentoLiquidacao &l)
{
    const auto contas = ContasLiquidacaoFilial(db, p.company, p.codFil);
    if (!contas)
        throw Error(kSemParametros);
    MovimentoCaixa m;
    m.codEmp = p.company;
    m.codFil = p.codFil;
    m.codPort = p.codPort;
    m.codCta = l.credito ? contas->receber : contas->pagar;
    m.data = l.data.startOfDay();
    // The amount is stored without its sign and the direction goes to debCred: a debit line of
    // -1500000 becomes 150.00 with "D".
    m.vrMovim = emReais(l.valor < 0 ? -l.valor : l.valor);
    m.debCred = l.credito ? u"C"_s : u"D"_s;
    m.tipoMovto = u"N"_s;
    m.historico = historicoPadrao(db, p.company, p.codFil, m.codCta);
    m.usuarioCad = p.usuario.apelido;
    m.dtHoraCad = QDateTime::currentDateTime();
    m.tipoIntegracao = 0;
    return GravaLancamentoCaixa(db, m).seq;
}

// The batch's title check, on the last entry as it stands after the settlements.
bool tituloDoUltimoBaixado(db::Database &db, const PedidoConciliacaoBanco &p, bool &naoEncontrado)
{
    // Requires a nonempty list, which the caller tests first. It looks at the request's own
    // entries, not at those just written for statement lines.
    const int seq = int(p.lancamentos.last());
    QSqlQuery e = db.exec(u"SELECT TIPO_MOVTO, VR_MOVIM FROM CX_MOVIMENTO WHERE COD_EMP = ? AND"
                          " SEQ = ?"_s,
                          {p.company, seq});
    if (!e.next())
        return false;
    // An entry settled earlier in this same transaction already reads "A" here, so it passes
    // without any title search.
    if (e.value(0).toString().trimmed() == u"A"_s)
        return true;
    const TitulosPortador t = TitulosDoPortador(db, p.company, p.codFil, p.codPort);
    // When the holder does not integrate this direction with titles, there is no title to demand
    // and the batch is accepted.
    if (!(p.credito ? t.integraCR : t.integraCP))
        return true;
    const double valor = e.value(1).toDouble();
    // The title is sought by the entry's own number and value. The receivables query selects NULL
    // as its second column so that one loop can read both results.
    QSqlQuery q = p.credito
                      ? db.exec(u"SELECT SITUACAO, NULL FROM CR_TITULO WHERE COD_EMP = ? AND"
                                " TITULO = ? AND VALOR = ?"_s,
                                {p.company, seq, valor})
                      : db.exec(u"SELECT SITUACAO, DT_EMISSAO FROM CP_TITULOS WHERE COD_EMP = ?"
                                " AND TITULO = ? AND VR_TOTAL = ?"_s,
                                {p.company, seq, valor});
    // The newest payable of that number (see ProcuraTituloConciliacao: no ORDER BY on the date).
    std::optional<QString> situacao;
    QDateTime emissao;
    while (q.next()) {
        const QDateTime esta = db::toDateTime(q.value(1));
        // Issue dates of 3, 7 and 5 May leave the title of the 7th, and equal dates keep the first
        // row read. Receivables bring no date to compare, so their first row stays.
        if (situacao && !(esta > emissao))
            continue;
        emissao = esta;
        situacao = q.value(0).toString().trimmed();
    }
    if (situacao)
        return *situacao == u"F"_s;
    // With no title under the entry's number, tries the payments recorded against this entry and
    // pairs them with a title of equal value and matching date. The first row decides.
    q = p.credito ? db.exec(u"SELECT T.SITUACAO FROM CR_RECEBIMENTO_PAGTO G JOIN CR_TITULO T ON"
                            " T.COD_EMP = G.COD_EMP AND T.VALOR = G.VALOR_PAGO AND T.DATA ="
                            " G.DATA_PAGTO WHERE G.COD_EMP = ? AND G.SEQ_LANCTO_CXABCO = ? AND"
                            " T.VALOR = ?"_s,
                            {p.company, seq, valor})
                  : db.exec(u"SELECT T.SITUACAO FROM CP_RECEBIMENTO_PAGTO G JOIN CP_TITULOS T ON"
                            " T.COD_EMP = G.COD_EMP AND T.VR_TOTAL = G.VALOR_PAGO AND"
                            " T.DT_EMISSAO = G.DATA_MOVTO WHERE G.COD_EMP = ? AND"
                            " G.SEQ_LANCTO_CXABCO = ? AND T.VR_TOTAL = ?"_s,
                            {p.company, seq, valor});
    if (!q.next()) {
        // Set just here, so the caller can tell a missing title from one that was found but is not
        // settled.
        naoEncontrado = true;
        return false;
    }
    return q.value(0).toString().trimmed() == u"F"_s;
}

// The holder's password, before any lock is taken: a settlement from the bank moves its money.
void exigeSenhaPortador(db::Database &db, const PedidoConciliacaoBanco &p)
{
    // A null or blank SENHA means the holder has no password and the settlement goes on without
    // one.
    const QString hash = db.scalar(u"SELECT SENHA FROM CX_PORTADOR WHERE COD_EMP = ? AND"
                                   " COD_FIL = ? AND COD_PORT = ?"_s,
                                   {p.company, p.codFil, p.codPort})
                             .toString()
                             .trimmed();
    if (hash.isEmpty())
        return;
    // An empty typed password is refused before the check is called. The check's key joins company
    // and holder, for example "PORTADOR 1 5", so tries for one holder are kept apart from those
    // for another.
    if (p.senha.isEmpty()
        || VerificacaoSenhasPortadorCaixa().check(
               db, u"PORTADOR %1 %2"_s.arg(p.company).arg(p.codPort), [&] { return hash; },
               p.senha, u"(portador %1 na conciliação)"_s.arg(p.codPort))
               != app::ResultadoLiberacao::Concedida)
        throw Error(u"Senha do portador não confere!"_s);
}

} // namespace

// A missing holder leaves the defaults: no payment form, empty series and no integration in either
// direction.
TitulosPortador TitulosDoPortador(db::Database &db, int company, int codFil, int codPort)
{
    TitulosPortador t;
    QSqlQuery q = db.exec(u"SELECT FPG_PAD, TIT_SERIE, INTEGRA_CR, INTEGRA_CP FROM CX_PORTADOR"
                          " WHERE COD_EMP = ? AND COD_FIL = ? AND COD_PORT = ?"_s,
                          {company, codFil, codPort});
    if (q.next()) {
        t.fpgPad = q.value(0).toInt();
        t.serie = q.value(1).toString().trimmed();
        t.integraCR = q.value(2).toString().trimmed() == u"S"_s;
        t.integraCP = q.value(3).toString().trimmed() == u"S"_s;
    }
    // Posting parameters are read by company and holder, without the branch, and the lowest
    // COD_PARAM wins.
    QSqlQuery p = db.exec(u"SELECT TIPO_DOCTO, COD_FPG FROM CX_PARAMLANCTO WHERE COD_EMP = ? AND"
                          " COD_PORT = ? ORDER BY COD_PARAM"_s,
                          {company, codPort});
    if (p.next()) {
        t.temParametros = true;
        t.tipoDocto = p.value(0).toString().trimmed();
        t.codFpg = p.value(1).toInt();
    }
    return t;
}

// No value means the branch has no row. A row with null events still returns a value, holding
// empty texts.
std::optional<ContasLiquidacao> ContasLiquidacaoFilial(db::Database &db, int company, int codFil)
{
    QSqlQuery q = db.exec(u"SELECT COD_CTA_LIQREC, COD_CTA_LIQPAG FROM CX_PARAMETROS WHERE"
                          " COD_EMP = ? AND COD_FIL = ?"_s,
                          {company, codFil});
    if (!q.next())
        return std::nullopt;
    return ContasLiquidacao{q.value(0).toString().trimmed(), q.value(1).toString().trimmed()};
}

std::optional<int> NumeroTituloTransacao(const QString &idTrans)
{
    const QString t = idTrans.trimmed();
    // A short identifier is used whole: "000123" gives 123. A longer one loses its first four
    // characters: "20240000004567XY" yields "0000004567", hence 4567. With 11 to 13 characters
    // fewer than ten remain, and those are used.
    const QString numero = t.size() <= 10 ? t : t.mid(4, 10);
    if (numero.isEmpty())
        return std::nullopt;
    // Compared with the ASCII digits because toLongLong would also accept a leading sign.
    for (const QChar c : numero)
        if (c < u'0' || c > u'9')
            return std::nullopt;
    bool ok = false;
    const qlonglong n = numero.toLongLong(&ok);
    // Ten digits can exceed an int, so the number is read in 64 bits first: 2147483647 is accepted
    // and 2147483648 gives none.
    if (!ok || n > std::numeric_limits<int>::max())
        return std::nullopt;
    return int(n);
}

std::optional<TituloConciliacao> ProcuraTituloConciliacao(db::Database &db, int company,
                                                          int codFil, bool credito, int titulo,
                                                          const QString &serie,
                                                          const QString &tipoDocto,
                                                          std::int64_t valor)
{
    // Both queries take the same six parameters in this order and return eight columns in the same
    // positions; receivables fill the supplier and flag with 0 and an empty text.
    const QVariantList params{company, codFil, titulo, serie, tipoDocto, emReais(valor)};
    QSqlQuery q =
        credito ? db.exec(u"SELECT COD_DIV, TITULO, SERIE, TIPO, SITUACAO, DATA, 0, '' FROM"
                          " CR_TITULO WHERE COD_EMP = ? AND COD_DIV = ? AND TITULO = ? AND"
                          " SERIE = ? AND TIPO = ? AND VALOR = ?"_s,
                          params)
                : db.exec(u"SELECT COD_DIV, TITULO, SERIE, TIPO_TITULO, SITUACAO, DT_EMISSAO,"
                          " COD_FORN, FLAG FROM CP_TITULOS WHERE COD_EMP = ? AND COD_DIV = ? AND"
                          " TITULO = ? AND SERIE = ? AND TIPO_TITULO = ? AND VR_TOTAL = ?"_s,
                          params);
    // The newest issue of the few rows the key gives, chosen here: an ORDER BY on the issue
    // date lets a database without statistics walk the company's titles by that index.
    std::optional<TituloConciliacao> achado;
    QDateTime emissao;
    while (q.next()) {
        const QDateTime esta = db::toDateTime(q.value(5));
        // Replaces the kept title only for a strictly later date, so on a tie the first row read
        // stays. Settled titles are returned too, and the caller tells them apart by situacao.
        if (achado && !(esta > emissao))
            continue;
        emissao = esta;
        TituloConciliacao t;
        t.credito = credito;
        t.codFil = q.value(0).toInt();
        t.titulo = q.value(1).toInt();
        t.serie = q.value(2).toString().trimmed();
        t.tipo = q.value(3).toString().trimmed();
        t.situacao = q.value(4).toString().trimmed();
        t.data = esta.date();
        t.codForn = q.value(6).toInt();
        t.flag = q.value(7).toString().trimmed();
        achado = t;
    }
    return achado;
}

ResultadoVerificacaoBanco VerificaConciliacaoBanco(db::Database &db,
                                                   const PedidoConciliacaoBanco &p)
{
    for (const BaixaBanco &b : p.baixas) {
        // Held by pointer because it is built inside the try and used after it. Only errors from
        // building become a refusal here; one thrown by verifica reaches the caller.
        std::unique_ptr<Liquidacao> l;
        try {
            l = std::make_unique<Liquidacao>(db, p, b);
        } catch (const Error &e) {
            return {VerificacaoBanco::Recusada, e.message()};
        }
        // The first settlement not accepted ends the check, so later ones are not examined.
        if (const ResultadoVerificacaoBanco v = l->verifica(); v.estado != VerificacaoBanco::Aceita)
            return v;
    }
    // Tested now because gravaLancamentoLiquidacao would otherwise throw during the save, after
    // the settlements had been done.
    if (p.lancamento && !ContasLiquidacaoFilial(db, p.company, p.codFil))
        return {VerificacaoBanco::Recusada, kSemParametros};
    return {};
}

ResultadoConciliacaoBanco GravaConciliacaoBanco(db::Database &db, const PedidoConciliacaoBanco &p)
{
    ResultadoConciliacaoBanco r;
    // Asked for when there are settlements, and outside the retried block so that a repeated
    // transaction does not count the same password try again.
    if (!p.baixas.isEmpty())
        exigeSenhaPortador(db, p);
    db::runWithRetries(db, [&] {
        // The block may run more than once; without this reset, entry numbers from an abandoned
        // attempt would remain in the result.
        r = {};
        db::Transaction tx(db);
        LoteConciliacao lote{p.company, p.codFil, p.codPort, p.lancamentos, p.transacoes,
                             p.usuario.nome};
        for (const BaixaBanco &b : p.baixas) {
            // The lock comes before Liquidacao is built, so the entry's event and history are read
            // while no other workstation can change the row.
            travaPendente(db, p, b);
            Liquidacao l(db, p, b);
            const Liquidacao::Gravada g = l.grava();
            if (b.seqExt != 0) {
                // Without an entry number the statement line would have nothing to be reconciled
                // with, so the whole transaction is given up.
                if (g.seq <= 0)
                    throw Error(u"A baixa não gerou o lançamento do Caixa e Bancos!"_s);
                // The new entry joins the batch beside the statement lines. An existing entry is
                // not added here: it takes part in the batch when the request's lancamentos
                // already lists it.
                lote.lancamentos << g.seq;
                r.lancamentosGravados << g.seq;
            } else {
                ligaLancamento(db, p, b, g);
            }
        }
        if (p.lancamento) {
            const int seq = gravaLancamentoLiquidacao(db, p, *p.lancamento);
            lote.lancamentos << seq;
            r.lancamentosGravados << seq;
        }
        const bool grava = !lote.lancamentos.isEmpty() || !lote.transacoes.isEmpty();
        // The title check runs last and only when requested for a nonempty entry list, because it
        // must see the links made above. When it fails no batch is recorded and idConc stays 0.
        if (grava && (!p.conferirTituloDoUltimo || p.lancamentos.isEmpty()
                      || tituloDoUltimoBaixado(db, p, r.tituloNaoEncontrado)))
            r.idConc = GravaConciliacao(db, lote);
        // Reached even when the title check fails, so the settlements and new entries are kept
        // without a batch.
        tx.commit();
    });
    return r;
}

} // namespace tarvo::treasury
