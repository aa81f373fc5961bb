// The entries window's reconciliation by hand and the titles and settlements it makes.

#include "framework/core/errors.h"
#include "framework/core/format_float.h"
#include "framework/core/messages.h"
#include "framework/core/rounding.h"
#include "framework/db/database.h"
#include "framework/db/ry_application_context.h"
#include "treasury/leitor_ofx.h"
#include "treasury/ui/frm_cx_lancamentos.h"

#include <QComboBox>
#include <QLineEdit>
#include <QTableWidget>

#include <algorithm>
#include <cmath>

namespace tarvo::treasury {

using namespace Qt::StringLiterals;

// Hooks that open the titles windows. geraLanc() and geraLancGeral() take the receivable or
// payable one according to the direction, and an empty hook means that no title is created.
TfrmCXLancamentos::Ganchos &ganchosConciliacao();

namespace {

const QString kFalhaProcesso = u"Não foi possível finalizar o processo! "_s;

// Amounts are compared and added as whole ten-thousandths, which avoids the small errors of
// double: 12.34 becomes 123400. llround is needed because the product may fall just below the
// whole number, and a plain cast would then lose a unit.
std::int64_t dezMilesimos(double valor)
{
    return std::llround(ArredondaValor(valor, 4) * 10000.0);
}

// The amount of a statement line in ten-thousandths, without its sign: minus 150.25 gives 1502500.
// The direction is taken from debCred instead. Text that is not a number throws an Error, which
// btnConciliacaoClick() catches around the whole process.
std::int64_t valorTransacao(const LinhaExtratoCaixa &l)
{
    std::int64_t v = 0;
    if (!ValorOFX(l.valorTrans, v))
        throw Error(u"'%1' não é um valor válido"_s.arg(l.valorTrans.trimmed()));
    return v < 0 ? -v : v;
}

// Turns ten-thousandths back into an amount for messages, so 1502500 is shown as 150.25 in the
// number format in use.
QString reais(std::int64_t v)
{
    return formatFloat(u"#,##0.00"_s, double(v) / 10000.0);
}

} // namespace

// Fills in what every request shares: company, branch, holder, direction, user and the holder's
// password. The callers add the statement lines, entries and settlements.
PedidoConciliacaoBanco TfrmCXLancamentos::pedidoConciliacao(bool credito) const
{
    db::TRyApplicationContextUserData u;
    db::TRyApplicationContext::GetUserData(u);
    PedidoConciliacaoBanco p;
    p.company = db::currentCompany();
    p.codFil = filial();
    p.codPort = portador();
    p.credito = credito;
    p.usuario = {u.userCode, u.nickname.trimmed(), NomeUsuarioCaixa()};
    p.senha = senhaPortador_;
    return p;
}

// The settlements' checks first (a missing password brings the panel up), then one
// transaction. False when nothing was written.
bool TfrmCXLancamentos::gravaConciliacaoBanco(const PedidoConciliacaoBanco &p)
{
    // Emptied first, so that after a refusal the caller does not find the entries of an earlier
    // settlement here.
    lancamentosGravados_.clear();
    const ResultadoVerificacaoBanco v = VerificaConciliacaoBanco(db_, p);
    // The request is not kept while the panel is open; once the password is given, the
    // reconciliation has to be started again.
    if (v.estado == VerificacaoBanco::PedeSenha) {
        senha.edtSenha->clear();
        senha.pnlSenha->show();
        senha.edtSenha->setFocus();
        return false;
    }
    // A refusal may come without a message, and then nothing is shown here.
    if (v.estado == VerificacaoBanco::Recusada) {
        if (!v.mensagem.isEmpty())
            MensagemSistema(v.mensagem, u"I"_s);
        return false;
    }
    ResultadoConciliacaoBanco r;
    try {
        r = GravaConciliacaoBanco(db_, p);
    } catch (const Error &e) {
        MensagemSistema(u"Não foi possível realizar a baixa! "_s + e.message(), u"E"_s);
        return false;
    }
    // Only a notice: the writing went through, so the result is still true.
    if (r.tituloNaoEncontrado)
        MensagemSistema(u"Título com vínculo ao Caixa e Bancos não encontrado!"_s, u"I"_s);
    lancamentosGravados_ = r.lancamentosGravados;
    return true;
}

// Reconciliation for a holder that does not work with bank statements: the ticked entries are
// marked without being matched to anything.
void TfrmCXLancamentos::conciliaCaixa()
{
    if (!carregado_)
        return;
    // SEQs are collected and not row numbers, because the search below reads the list again and
    // the rows may change. Entries already marked "S" are skipped.
    QList<qint64> seqs;
    for (int r = 0; r < lista_.saldo.linhas.size(); ++r)
        if (lancamentoMarcado(r) && lista_.saldo.linhas[r].flagConciliacao.trimmed() != u"S"_s)
            seqs << lista_.saldo.linhas[r].seq;
    // Reset before the early return, so the statement-only mode does not remain on from an earlier
    // run.
    somenteExtrato = false;
    if (seqs.isEmpty())
        return;
    try {
        GravaConciliacao(db_, {db::currentCompany(), filial(), portador(), seqs, {},
                               NomeUsuarioCaixa()});
    } catch (const Error &e) {
        MensagemSistema(kFalhaProcesso + e.message(), u"E"_s);
        // The cursor goes to the last ticked entry after a failure as well as after a success.
        posicionaLancamento(int(seqs.last()));
        return;
    }
    actPesquisarExecute();
    posicionaLancamento(int(seqs.last()));
}

// One direction for every ticked row, lines first; the list goes to the first row of the other.
bool TfrmCXLancamentos::confereSelecao(const QList<int> &lancs, const QList<int> &trans,
                                       QString &direcao)
{
    // The first row checked sets the direction and the others must equal it: with C, C and D, the
    // third row stops the check. direcao has to arrive empty and carries the common direction back
    // to the caller.
    const auto confere = [&](const QString &dc) {
        if (direcao.isEmpty())
            direcao = dc;
        return dc == direcao;
    };
    for (int r : trans)
        if (!confere(extrato_[r].debCred.trimmed())) {
            wwdbgrdConciliacao->setCurrentCell(r, 0);
            MensagemSistema(u"Não é possível conciliar uma operação de crédito com uma de débito,"
                            " por favor, tente novamente!"_s,
                            u"I"_s);
            return false;
        }
    for (int r : lancs)
        if (!confere(lista_.saldo.linhas[r].debCred.trimmed())) {
            wwdbgrdPrincipal->setCurrentCell(r, 0);
            MensagemSistema(u"Não é possível conciliar uma operação de crédito com uma de débito,"
                            " por favor, tente novamente!"_s,
                            u"I"_s);
            return false;
        }
    return true;
}

// Collects the ticked rows and takes one of three paths: a holder without statements goes to
// conciliaCaixa(); in statement-only mode each line is settled by itself; otherwise entries and
// lines are reconciled together, provided their totals agree.
void TfrmCXLancamentos::btnConciliacaoClick()
{
    if (filial() <= 0 || portador() <= 0) {
        MensagemSistema(u"Os campos filial e portador são obrigatórios"_s, u"I"_s);
        dblckFilial->setFocus();
        return;
    }
    if (concPort() != u"S"_s) {
        conciliaCaixa();
        return;
    }
    if (!carregado_)
        return;
    somenteExtrato = LancTransacoes();
    QList<int> lancs;
    QList<int> trans;
    // Rows already reconciled are left out even when ticked, so they count neither for the
    // selection nor for the totals.
    for (int r = 0; r < extrato_.size(); ++r)
        if (transacaoMarcada(r) && !extrato_[r].conciliada)
            trans << r;
    for (int r = 0; r < lista_.saldo.linhas.size(); ++r)
        if (lancamentoMarcado(r) && lista_.saldo.linhas[r].flagConciliacao.trimmed() != u"S"_s)
            lancs << r;
    if (!somenteExtrato && (trans.isEmpty() || lancs.isEmpty())) {
        MensagemSistema(NomeUsuarioCaixa()
                            + u", selecione pelo menos um LANÇAMENTO e uma TRANSAÇÃO BANCÁRIA"
                              " para realizar o processo de Conciliação."_s,
                        u"I"_s);
        return;
    }
    if (somenteExtrato && trans.isEmpty()) {
        MensagemSistema(NomeUsuarioCaixa()
                            + u", selecione pelo menos uma TRANSAÇÃO BANCÁRIA para realizar o"
                              " processo de Conciliação."_s,
                        u"I"_s);
        return;
    }
    QString direcao;
    // In statement-only mode ticked entries are ignored, so an empty list is passed and they
    // cannot cause a conflict of direction.
    if (!confereSelecao(somenteExtrato ? QList<int>() : lancs, trans, direcao))
        return;
    try {
        if (somenteExtrato) {
            // Each line settled and reconciled with its own entry.
            int criado = 0;
            // Each line has its own request and is written by itself. If a later line is refused,
            // the loop ends but the lines before it stay written.
            for (int r : trans) {
                // Moves the cursor to the line, so the user can see which one the questions are
                // about.
                wwdbgrdConciliacao->setCurrentCell(r, 0);
                const Geracao g = geraLanc(-1, r);
                // Nothing to write for this line, for example because the user declined the title.
                // The remaining lines are still handled.
                if (!g.baixa && !g.lancamento)
                    continue;
                PedidoConciliacaoBanco p = pedidoConciliacao(direcao == u"C"_s);
                p.transacoes = {extrato_[r].seqExt};
                if (g.baixa)
                    p.baixas = {*g.baixa};
                p.lancamento = g.lancamento;
                if (!gravaConciliacaoBanco(p))
                    break;
                // Keeps the previous entry when this settlement wrote none, so the cursor can
                // still go to the last one written.
                criado = lancamentosGravados_.value(0, criado);
            }
            // Read before the search, which may put other lines in these rows. trans has at least
            // one row here, as the empty case was refused above.
            const qint64 volta = extrato_.value(trans.last()).seqExt;
            actPesquisarExecute();
            posicionaTransacao(volta);
            // The entry the last settlement wrote.
            if (criado != 0)
                posicionaLancamento(criado);
            return;
        }
        // Both sums are whole ten-thousandths, so they can be compared exactly. Entries of 100.00
        // and 50.25 give 1000000 + 502500 = 1502500 and match a single line of 150.25; a
        // difference of 0.0001 is already refused.
        std::int64_t totalLanc = 0;
        std::int64_t totalTran = 0;
        for (int r : lancs)
            totalLanc += dezMilesimos(lista_.saldo.linhas[r].vrMovim);
        for (int r : trans)
            totalTran += valorTransacao(extrato_[r]);
        if (totalLanc != totalTran) {
            MensagemSistema(u"Os valores dos Lançamentos e Transações selecionados para conciliação"
                            " não são compatíveis!\rLançamentos: R$"_s
                                + reais(totalLanc) + u"\rTransações: R$"_s + reais(totalTran),
                            u"I"_s);
            return;
        }
        // Unlike the statement-only path, all rows go in one request and are written or refused
        // together.
        PedidoConciliacaoBanco p = pedidoConciliacao(direcao == u"C"_s);
        for (int r : trans)
            p.transacoes << extrato_[r].seqExt;
        for (int r : lancs) {
            const LinhaSaldoCaixa &l = lista_.saldo.linhas[r];
            p.lancamentos << l.seq;
            // Just these two kinds of entry are offered a title. Every ticked entry is already in
            // the request, so it is reconciled even if geraLanc() gives no settlement for it.
            if (l.tipoMovto.trimmed() == u"N"_s || l.tipoMovto.trimmed() == u"T"_s) {
                wwdbgrdPrincipal->setCurrentCell(r, 0);
                if (const Geracao g = geraLanc(r, -1); g.baixa)
                    p.baixas << *g.baixa;
            }
        }
        p.conferirTituloDoUltimo = true;
        // Taken before the search; the cursor returns to this entry whether or not anything was
        // written.
        const int volta = int(p.lancamentos.last());
        if (gravaConciliacaoBanco(p)) {
            actPesquisarExecute();
            escreveLabel();
        }
        posicionaLancamento(volta);
    } catch (const Error &e) {
        MensagemSistema(kFalhaProcesso + e.message(), u"E"_s);
    }
}

// The title an entry or statement line stands for: an open one of a bound holder is settled;
// none is offered to the titles windows; declined on a holder not bound, a statement line
// gets a plain entry on the branch's settlement event.
TfrmCXLancamentos::Geracao TfrmCXLancamentos::geraLanc(int linhaLancamento, int linhaTransacao)
{
    const TitulosPortador t = TitulosDoPortador(db_, db::currentCompany(), filial(), portador());
    // The payment form and the document type and series go into the title, so without these
    // settings no search or creation is tried. The empty result tells the caller to leave this row
    // without a settlement.
    if (t.fpgPad == 0) {
        MensagemSistema(u"O portador não possui uma Forma de Pagamento padrão para lançamento de"
                        " títulos no Financeiro. Por favor, informe uma forma de pagamento padrão"
                        " no cadastro do Portador!"_s,
                        u"I"_s);
        return {};
    }
    if (!t.temParametros) {
        MensagemSistema(u"O portador não possui Forma de Pagamento padrão para realizar o"
                        " lançamento.\rPor favor, cadastre uma forma de pagamento padrão para o"
                        " portador nos Parâmetros de Lançamento!"_s,
                        u"I"_s);
        return {};
    }
    // The caller passes one row and -1 for the other; a line number of zero or more selects the
    // statement side.
    const bool daTransacao = linhaTransacao >= 0;
    BaixaBanco b;
    NovoTituloConciliacao novo{.codFil = filial(),
                               .codPort = portador(),
                               .tipoDocto = t.tipoDocto,
                               .serie = t.serie,
                               .fpgPad = t.fpgPad};
    bool credito = true;
    if (daTransacao) {
        const LinhaExtratoCaixa &l = extrato_[linhaTransacao];
        // For a statement line the title number comes from the transaction's identifier. If none
        // can be read, the line is reported and skipped.
        const std::optional<int> numero = NumeroTituloTransacao(l.idTrans);
        if (!numero) {
            MensagemSistema(u"A transação %1 não tem um número de título válido!"_s.arg(
                                l.idTrans.trimmed()),
                            u"I"_s);
            return {};
        }
        novo.titulo = *numero;
        b.valor = valorTransacao(l);
        b.seqExt = l.seqExt;
        novo.data = l.dtTransacao.date();
        credito = l.debCred.trimmed() == u"C"_s;
    } else {
        const LinhaSaldoCaixa &l = lista_.saldo.linhas[linhaLancamento];
        // An entry has no title number of its own, so its SEQ serves as one. It is also kept as
        // seq, in the new title and in the settlement.
        novo.titulo = l.seq;
        novo.seq = l.seq;
        b.valor = dezMilesimos(l.vrMovim);
        b.seq = l.seq;
        novo.data = l.data.date();
        credito = l.debCred.trimmed() == u"C"_s;
    }
    // The title takes a plain amount while the settlement keeps ten-thousandths: 1502500 becomes
    // 150.25.
    novo.valor = double(b.valor) / 10000.0;
    // Credits depend on the link to receivables, debits on the link to payables; a holder may have
    // one without the other.
    const bool vinculado = credito ? t.integraCR : t.integraCP;
    if (const auto achado = ProcuraTituloConciliacao(db_, db::currentCompany(), filial(), credito,
                                                     novo.titulo, t.serie, t.tipoDocto, b.valor)) {
        // A title already exists, so no second one is offered. It is settled only if its situation
        // is "A" and the holder is bound for this direction; otherwise the row gets nothing.
        if (achado->situacao != u"A"_s || !vinculado)
            return {};
        b.titulo = *achado;
        return {b, std::nullopt};
    }
    const QString numeroTexto = QString::number(novo.titulo);
    const bool sim = ConfirmacaoSistema(
        credito ? u"O lançamento "_s + numeroTexto
                      + u" não possui registro no Contas a Receber(CR).\r Deseja inserir o"
                        " lançamento no CR e finalizar a Conciliação?"_s
                : u"O lançamento "_s + numeroTexto
                      + u" não possui registro no Contas a Pagar(CP).\r Deseja inserir o"
                        " lançamento no CP e finalizar a Conciliação?"_s,
        u"S"_s);
    if (sim) {
        const CriaTitulo &cria =
            credito ? ganchosConciliacao().criaTituloReceber : ganchosConciliacao().criaTituloPagar;
        std::optional<TituloConciliacao> criado;
        try {
            // An empty hook leaves criado without a value, which is handled like a title that was
            // not created.
            if (cria)
                criado = cria(this, novo);
        } catch (const Error &e) {
            MensagemSistema(u"Não foi possível realizar o lançamento! "_s + e.message(), u"E"_s);
            return {};
        }
        if (!criado)
            return {};
        b.titulo = *criado;
        return {b, std::nullopt};
    }
    // Reached when the user said no. The plain entry is limited to statement lines, in
    // statement-only mode, of a holder not bound for this direction; in the other cases nothing is
    // made.
    if (vinculado || !somenteExtrato || !daTransacao)
        return {};
    // The settlement stays empty and the entry takes its place; the caller copies both into the
    // request and tells them apart by which one is set.
    return {std::nullopt, LancamentoLiquidacao{b.seqExt, credito, b.valor, novo.data}};
}

// Creates and settles the title of one entry given by its SEQ. Unlike geraLanc(), it does not
// search for an existing title, and a holder already bound is not asked for confirmation.
void TfrmCXLancamentos::geraLancGeral(int seq)
{
    const TitulosPortador t = TitulosDoPortador(db_, db::currentCompany(), filial(), portador());
    if (t.fpgPad == 0) {
        MensagemSistema(u"O portador não possui uma Forma de Pagamento padrão para lançamento de"
                        " títulos no Financeiro. Por favor, informe uma forma de pagamento padrão"
                        " no cadastro do Portador!"_s,
                        u"I"_s);
        return;
    }
    if (!t.temParametros) {
        MensagemSistema(u"O portador não possui Forma de Pagamento padrão para realizar o"
                        " lançamento.\rPor favor, cadastre uma forma de pagamento padrão para o"
                        " portador nos Parâmetros de Lançamento!"_s,
                        u"I"_s);
        return;
    }
    // The entry must be in the list now loaded, which supplies its direction, amount and date. A
    // SEQ that is not there ends the call without a message.
    const auto linha = std::find_if(lista_.saldo.linhas.cbegin(), lista_.saldo.linhas.cend(),
                                    [seq](const LinhaSaldoCaixa &l) { return l.seq == seq; });
    if (linha == lista_.saldo.linhas.cend())
        return;
    const bool credito = linha->debCred.trimmed() == u"C"_s;
    const QString pergunta =
        credito ? u"O lançamento %1 não possui registro no Contas a Receber(CR).\r Deseja inserir"
                  " o lançamento no CR e finalizar a Conciliação?"_s
                : u"O lançamento %1 não possui registro no Contas a Pagar(CP).\r Deseja inserir o"
                  " lançamento no CP e finalizar a Conciliação?"_s;
    // A bound holder asks nothing.
    if (!(credito ? t.integraCR : t.integraCP)
        && !ConfirmacaoSistema(pergunta.arg(seq), u"S"_s))
        return;
    const CriaTitulo &cria =
        credito ? ganchosConciliacao().criaTituloReceber : ganchosConciliacao().criaTituloPagar;
    // Checked before the call, because calling an empty std::function would throw.
    if (!cria)
        return;
    BaixaBanco b;
    b.seq = seq;
    b.valor = dezMilesimos(linha->vrMovim);
    std::optional<TituloConciliacao> criado;
    try {
        // The entry's SEQ is used as the title number, as in geraLanc(), and is also passed as the
        // link to the entry.
        criado = cria(this, {.codFil = filial(),
                             .codPort = portador(),
                             .titulo = seq,
                             .tipoDocto = t.tipoDocto,
                             .serie = t.serie,
                             .valor = double(b.valor) / 10000.0,
                             .data = linha->data.date(),
                             .fpgPad = t.fpgPad,
                             .seq = seq});
    } catch (const Error &e) {
        MensagemSistema(u"Não foi possível realizar o lançamento! "_s + e.message(), u"E"_s);
        return;
    }
    // No title was created, so there is nothing to settle and the entry stays as it was.
    if (!criado)
        return;
    b.titulo = *criado;
    PedidoConciliacaoBanco p = pedidoConciliacao(credito);
    // The request holds just this settlement, with no statement lines and no list of entries.
    p.baixas = {b};
    // The list is read again only after a successful write. When the password is asked for or the
    // settlement is refused, the screen stays as it was.
    if (gravaConciliacaoBanco(p)) {
        carrega();
        escreveLabel();
    }
}

} // namespace tarvo::treasury
